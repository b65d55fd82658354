// Data files changed by another program while the program runs (a sync tool, another editor):
// the memo, schedule, holiday and diary stores take a new version in when they have no edit of
// their own, keep both versions when they have, and never write over a file they did not see.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "fakes/FakeClock.h"
#include "calendar/Diary.h"
#include "calendar/Holidays.h"
#include "calendar/Schedules.h"
#include "memo/MemoFakes.h"
#include "memo/MemoStore.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileStamp.h"

using namespace zt;
using zt::test::FakeBoxes;
using zt::test::FakeMemoSettings;

namespace {

// Fixture bytes go through the program's own encoder, so the stores read code page 932 files and
// the byte for byte comparisons in stores() have a fixed expected value.
QByteArray cp932(const QString &s) { return encodeText(s, TextEncoding::Cp932); }

// One store as the table drives it.
class StoreUnderTest {
public:
    // makeStore() hands the wrappers out as pointers to this base, so deleting one has to reach
    // the derived destructor.
    virtual ~StoreUnderTest() = default;
    virtual QString path() const = 0;
    // Has to contain "元の": stores() looks for it after load() to know that the file was read at
    // all.
    virtual QByteArray initialBytes() const = 0;
    virtual QByteArray outsideBytes() const = 0;
    // Text found in outsideBytes() but not in initialBytes(), so its presence in shown() or on
    // disk tells which version won.
    virtual QString outsideMarker() const = 0;
    virtual void load() = 0;
    // An edit inside the program; schedules and holidays are written with their edit.
    virtual void edit() = 0;
    virtual void save() = 0;
    // The look the window takes on a watcher signal, on activation and before an autosave.
    virtual void look() = 0;
    virtual QString shown() const = 0;
    // Everything told since the wrapper was made, not just the latest call; stores() reads it
    // several times and expects the count to stay at 1.
    virtual QStringList notices() = 0;
};

class MemoUnderTest : public StoreUnderTest {
public:
    explicit MemoUnderTest(const QString &dir) : m_dir(dir)
    {
        // The lambda keeps this and reads m_dir at each call, so the wrapper must stay at one
        // address. Slot 0 has no number in its name, while slot 1 gives zetto1.zte.
        m_store.setFileNameFunction([this](int i) {
            return m_dir + (i == 0 ? QStringLiteral("/zetto.zte") : QStringLiteral("/zetto%1.zte").arg(i));
        });
    }
    QString path() const override { return m_store.fileName(0); }
    QByteArray initialBytes() const override { return cp932(QStringLiteral("元の内容\r\n二行目")); }
    QByteArray outsideBytes() const override { return cp932(QStringLiteral("別の端末で書いた内容\r\n")); }
    QString outsideMarker() const override { return QStringLiteral("別の端末で書いた内容"); }
    void load() override { m_store.LoadMemos(); }
    // Each wrapper's edit brings in the word "内側", which stores() searches for on disk to prove
    // that the program's own text was saved.
    void edit() override { m_store.setText(0, m_store.text(0) + QStringLiteral("\n内側の追記")); }
    void save() override { m_store.SaveMemos(kMemoSlots); }
    void look() override { m_store.ReloadChangedMemos(); }
    QString shown() const override { return m_store.text(0); }
    QStringList notices() override { return m_boxes.shown; }

private:
    QString m_dir;
    FakeMemoSettings m_settings;
    FakeBoxes m_boxes;
    // Takes the addresses of m_settings and m_boxes, so it is declared after them: they are built
    // before the store and destroyed after it.
    MemoStore m_store{&m_settings, &m_boxes};
};

// This store has no unsaved state to drive: changing a record writes the file at once. The edit is
// therefore only noted in m_edit and carried out by save(), which lets a test change the file in
// between.
class ScheduleUnderTest : public StoreUnderTest {
public:
    explicit ScheduleUnderTest(const QString &dir) : m_path(dir + QStringLiteral("/Schedule.dat")) {}
    QString path() const override { return m_path; }
    QByteArray initialBytes() const override
    {
        // Two records, so that replacing record 0 still leaves one untouched line from the file.
        return cp932(QStringLiteral("202405010900,00,0,0,0,20240501,元の予定\r\n202405020900,00,0,0,0,20240502,二つ目\r\n"));
    }
    QByteArray outsideBytes() const override
    {
        return cp932(QStringLiteral("202405030900,00,0,0,0,20240503,外の予定\r\n"));
    }
    QString outsideMarker() const override { return QStringLiteral("外の予定"); }
    void load() override { m_store.LoadScheduleFile(m_path); }
    void edit() override { m_edit = true; }
    void save() override
    {
        // Reading the flag also clears it. A save without a pending edit writes nothing, and so
        // does a second save after one edit, as the "both sides" case needs.
        if (!std::exchange(m_edit, false))
            return;
        // Replacing the first line: an edit of what the program showed.
        m_store.CreateScheduleRecord(0, QStringLiteral("20240501"), 9, 0, 0, 0, 0, 0, 2024, 5, 1,
                                     QStringLiteral("内側の予定"), QString(), false);
        // Notices are gathered right after the write and appended to the running list; an empty
        // list adds nothing.
        m_notices << m_store.TakeNotices();
    }
    void look() override
    {
        // The list is loaded again only when the store reports a change. After a deletion the old
        // records must still be shown, whichever way this test goes.
        if (m_store.IsScheduleFileChangedOutside())
            m_store.LoadScheduleFile(m_path);
        m_notices << m_store.TakeNotices();
    }
    QString shown() const override { return m_store.ScheduleDatas().join(u'\n'); }
    QStringList notices() override { return m_notices; }

private:
    QString m_path;
    ScheduleStore m_store;
    bool m_edit = false;
    QStringList m_notices;
};

// Works like the schedule wrapper: edit() sets a flag, and save() changes the table and writes it
// in one go.
class HolidayUnderTest : public StoreUnderTest {
public:
    explicit HolidayUnderTest(const QString &dir) : m_path(dir + QStringLiteral("/Holiday.dat")) {}
    QString path() const override { return m_path; }
    QByteArray initialBytes() const override
    {
        return cp932(QStringLiteral("0601,2000,2100,元の休日\r\n0602,2000,2100,二つ目\r\n"));
    }
    QByteArray outsideBytes() const override { return cp932(QStringLiteral("0505,2000,2100,外の休日\r\n")); }
    QString outsideMarker() const override { return QStringLiteral("外の休日"); }
    void load() override { m_table.LoadHolidayFile(m_path); }
    void edit() override { m_edit = true; }
    void save() override
    {
        if (!std::exchange(m_edit, false))
            return;
        // Writes through the list the table hands out, so no setter is involved. Entry 0 must
        // exist, which means load() has to come first with at least one line in the file.
        m_table.HolidayDatas()[0] = QStringLiteral("0601,2000,2100,内側の休日");
        m_table.SaveHolidayFile();
        m_notices << m_table.TakeNotices();
    }
    void look() override
    {
        if (m_table.IsHolidayFileChangedOutside())
            m_table.LoadHolidayFile(m_path);
        m_notices << m_table.TakeNotices();
    }
    QString shown() const override { return m_table.HolidayDatas().join(u'\n'); }
    QStringList notices() override { return m_notices; }

private:
    QString m_path;
    HolidayTable m_table;
    bool m_edit = false;
    QStringList m_notices;
};

// The wrapper also plays the diary's text field: the store fetches the text with diaryText() and
// puts a newly read one in with setDiaryText(), both working on m_text.
class DiaryUnderTest : public StoreUnderTest, private IDiaryMemo {
public:
    explicit DiaryUnderTest(const QString &dir) : m_root(dir + QStringLiteral("/Diary"))
    {
        // Has to be set before load(), because the text read from the file reaches m_text only
        // through this interface.
        m_store.SetDiaryMemo(this);
    }
    // The path comes from the program's own naming function, so the fixture is written exactly
    // where the store will look for the day.
    QString path() const override { return DiaryFileName(m_root, kDay); }
    QByteArray initialBytes() const override { return cp932(QStringLiteral("元の日記\r\n二行目\r\n")); }
    QByteArray outsideBytes() const override { return cp932(QStringLiteral("外の日記\r\n")); }
    QString outsideMarker() const override { return QStringLiteral("外の日記"); }
    void load() override
    {
        // The folder goes first, since ReadDiary() is given just the day.
        m_store.SetDiaryFolder(m_root);
        m_store.ReadDiary(kDay);
    }
    // Only the field's text changes here; the store is not told and has to find the edit itself
    // when UpdateDiary() runs.
    void edit() override { m_text += QStringLiteral("\n内側の追記"); }
    void save() override
    {
        m_store.UpdateDiary();
        m_notices << m_store.TakeNotices();
    }
    void look() override
    {
        m_store.ReloadIfChangedOutside();
        m_notices << m_store.TakeNotices();
    }
    QString shown() const override { return m_text; }
    QStringList notices() override { return m_notices; }

private:
    QString diaryText() const override { return m_text; }
    void setDiaryText(const QString &text) override { m_text = text; }
    void setDiaryReadOnly(bool) override {}

    const QDate kDay{2024, 5, 15};
    QString m_root;
    DiaryStore m_store;
    QString m_text;
    QStringList m_notices;
};

// A kind that is none of the three named ones gives the diary, so a misspelt row would test the
// diary without failing here.
std::unique_ptr<StoreUnderTest> makeStore(const QString &kind, const QString &dir)
{
    if (kind == u"memo")
        return std::make_unique<MemoUnderTest>(dir);
    if (kind == u"schedule")
        return std::make_unique<ScheduleUnderTest>(dir);
    if (kind == u"holiday")
        return std::make_unique<HolidayUnderTest>(dir);
    return std::make_unique<DiaryUnderTest>(dir);
}

// Rewrites the file in place, unlike replaceByRename(). A failed check in this helper leaves only
// the helper; the calling test runs on and fails at its own checks.
void writePlain(const QString &path, const QByteArray &bytes)
{
    // The diary's folder does not exist yet in a new temporary directory, and opening a file does
    // not create folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Another program's version, written as sync tools do: a new file renamed over the old one.
void replaceByRename(const QString &path, const QByteArray &bytes)
{
    // Next to the target, so the rename stays within one file system; the suffix does not match
    // the pattern of outsideCopies().
    const QString tmp = path + QStringLiteral(".synctmp");
    writePlain(tmp, bytes);
    // QFile::rename() refuses to replace an existing file, whereas the C function replaces it on
    // POSIX systems, which is the step being imitated.
    QCOMPARE(std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()), 0);
}

// Gives bare file names without the folder, which is why the callers compare with
// QFileInfo(copy).fileName().
QStringList outsideCopies(const QString &path)
{
    const QFileInfo fi(path);
    return QDir(fi.absolutePath()).entryList({fi.fileName() + QStringLiteral(".outside-*")}, QDir::Files);
}

}  // namespace

class TestOutsideChanges : public QObject {
    Q_OBJECT
    FakeClock m_clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0, 0))};

private slots:
    // The fixed time of 12:00:00 on 15 May 2024 makes the names of kept copies predictable: they
    // end in 20240515-120000.
    void initTestCase() { setClock(&m_clock); }
    void cleanupTestCase() { setClock(nullptr); }
    // Runs after each row, also after a failed one. The hook refers to local variables of
    // stores(), so it must not outlive the row that set it.
    void cleanup() { setWriteRaceHookForTests({}); }

    void stores_data();
    void stores();
    void stampAndCopyName();
};

void TestOutsideChanges::stores_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");
    // Four stores times five kinds of change give 20 rows, each with its own temporary directory.
    for (const char *kind : {"memo", "schedule", "holiday", "diary"}) {
        for (const char *change : {"outside only", "replaced by rename", "both sides", "deleted outside",
                                   "changed during the save"})
            QTest::addRow("%s: %s", kind, change) << QString::fromLatin1(kind) << QString::fromLatin1(change);
    }
}

void TestOutsideChanges::stores()
{
    QFETCH(QString, kind);
    QFETCH(QString, change);
    QTemporaryDir dir;
    // Declared after dir, so the store is destroyed before its folder is removed.
    auto store = makeStore(kind, dir.path());
    const QString path = store->path();
    writePlain(path, store->initialBytes());
    store->load();
    QVERIFY(store->shown().contains(QStringLiteral("元の")));
    const QString copy = path + QStringLiteral(".outside-20240515-120000");

    if (change == u"outside only" || change == u"replaced by rename") {
        // No edit inside: the new version is taken in and nothing is written.
        if (change == u"outside only")
            writePlain(path, store->outsideBytes());
        else
            replaceByRename(path, store->outsideBytes());
        store->look();
        QVERIFY2(store->shown().contains(store->outsideMarker()), qPrintable(store->shown()));
        // A save after taking the new version in must leave the file alone: the bytes compared
        // next are still the other program's.
        store->save();
        QCOMPARE(readFileBytes(path), store->outsideBytes());
        QCOMPARE(outsideCopies(path), QStringList());
        QCOMPARE(store->notices(), QStringList());
    } else if (change == u"both sides") {
        // The save comes before any look (the watcher has not spoken yet).
        store->edit();
        writePlain(path, store->outsideBytes());
        store->save();
        // Decoded before the search, because the stored bytes are not in the encoding of the
        // literals.
        const QString onDisk = decodeText(readFileBytes(path)).text;
        QVERIFY2(onDisk.contains(QStringLiteral("内側")), qPrintable(onDisk));
        QVERIFY(!onDisk.contains(store->outsideMarker()));
        QCOMPARE(outsideCopies(path), QStringList{QFileInfo(copy).fileName()});
        QCOMPARE(readFileBytes(copy), store->outsideBytes());
        // Told once, naming both files.
        QCOMPARE(store->notices().size(), 1);
        QVERIFY(store->notices().first().contains(QFileInfo(path).fileName()));
        QVERIFY(store->notices().first().contains(QFileInfo(copy).fileName()));
        // Nothing more to tell or keep at the next look and save.
        store->look();
        store->save();
        QCOMPARE(store->notices().size(), 1);
        QCOMPARE(outsideCopies(path).size(), 1);
    } else if (change == u"deleted outside") {
        // The program's text makes the file again at its next save; nothing else is told.
        QVERIFY(QFile::remove(path));
        store->look();
        // Either line will do, since what counts is that the text read before the deletion was not
        // cleared.
        QVERIFY(store->shown().contains(QStringLiteral("元の")) || store->shown().contains(QStringLiteral("二つ目")));
        store->edit();
        store->save();
        QVERIFY(QFile::exists(path));
        QVERIFY(decodeText(readFileBytes(path)).text.contains(QStringLiteral("内側")));
        QCOMPARE(outsideCopies(path), QStringList());
        QCOMPARE(store->notices(), QStringList());
    } else {
        // Another program writes the file between our look and our rename: its version is kept.
        store->edit();
        const QByteArray outside = store->outsideBytes();
        int raced = 0;
        setWriteRaceHookForTests([&](const QString &p) {
            // The counter moves only for this path. The first call writes the other version and
            // makes it 1; the second writes nothing and makes it 2, so the retry can succeed.
            if (p == path && raced++ == 0)
                writePlain(p, outside);
        });
        store->save();
        QCOMPARE(raced, 2);  // the write was tried again after the race
        QVERIFY(decodeText(readFileBytes(path)).text.contains(QStringLiteral("内側")));
        QCOMPARE(readFileBytes(copy), outside);
        QCOMPARE(store->notices().size(), 1);
    }
}

void TestOutsideChanges::stampAndCopyName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zetto.zte"));
    QCOMPARE(FileStamp::of(path), FileStamp::missing());
    writePlain(path, "abc");
    const FileStamp a = FileStamp::of(path);
    QVERIFY(a.exists);
    // Counted in bytes of the file.
    QCOMPARE(a.size, 3);
    QVERIFY(a.looksUnchanged(path));
    // Same size, new content: the stat moves (time), the bytes tell.
    writePlain(path, "xyz");
    QVERIFY(FileStamp::of(path) != a);
    // The file now holds "xyz", yet a stamp made from the old bytes equals the old stamp: equality
    // follows the content given and not the file's present time.
    QCOMPARE(FileStamp::ofBytes("abc", path), a);
    // An emptied file is there, and neither missing nor the old content.
    writePlain(path, "");
    QVERIFY(FileStamp::of(path) != FileStamp::missing());
    QVERIFY(FileStamp::of(path) != a);
    // A stamp made from empty bytes is that of an existing, empty file, so emptied and deleted
    // files can be told apart.
    QCOMPARE(FileStamp::of(path), FileStamp::ofBytes(QByteArray(), path));

    const QDateTime t(QDate(2026, 12, 15), QTime(14, 30, 0));
    QCOMPARE(QFileInfo(outsideCopyName(path, t)).fileName(), QStringLiteral("zetto.zte.outside-20261215-143000"));
    // Occupying the first name makes the next call for the same second add "-2", so an earlier
    // copy is not overwritten.
    writePlain(outsideCopyName(path, t), "taken");
    QCOMPARE(QFileInfo(outsideCopyName(path, t)).fileName(), QStringLiteral("zetto.zte.outside-20261215-143000-2"));
}

QTEST_GUILESS_MAIN(TestOutsideChanges)
#include "test_outsidechanges.moc"
