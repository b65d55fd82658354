// Every file of the bad-input corpus (tests/data/bad), plus a 10 MB line and a FIFO made here, is
// loaded by every reader of the program: the memo store, the settings store, the schedule store,
// the schedule list, the holiday table, the holiday list, the diary, the reference files, the
// balloon list and the run-time log. Each must return (a FIFO must never block), keep every line it
// can read, and leave the file byte for byte as it was after a load and a save with no edit.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

#include "backup/BackUpEngine.h"
#include "fakes/FakeDiaryMemo.h"
#include "balloon/BalloonHintBook.h"
#include "calendar/Diary.h"
#include "calendar/Holidays.h"
#include "calendar/Schedules.h"
#include "holiday/HolidayList.h"
#include "memo/MemoFakes.h"
#include "memo/MemoStore.h"
#include "memo/RefFiles.h"
#include "runtime/RunTimeLog.h"
#include "runtime/RunTimeReport.h"
#include "calendar/KWCalendarCore.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "schedule/ScheduleList.h"
#include "settings/IniFile.h"
#include "settings/ZTIniFile.h"

using namespace zt;

namespace {

enum class Reader { Memo, Settings, Schedule, ScheduleList, Holiday, HolidayList, Diary, Reference, Balloon, RunTimeLog,
                    BackUpTabNames };

const char *readerName(Reader r)
{
    switch (r) {
    case Reader::Memo: return "memo";
    case Reader::Settings: return "settings";
    case Reader::Schedule: return "schedule";
    case Reader::ScheduleList: return "schedule list";
    case Reader::Holiday: return "holiday";
    case Reader::HolidayList: return "holidaylist";
    case Reader::Diary: return "diary";
    case Reader::Reference: return "reference";
    case Reader::Balloon: return "balloon";
    case Reader::RunTimeLog: return "runtime";
    case Reader::BackUpTabNames: return "backup tab names";
    }
    return "?";
}

// Special rows: made by the test rather than kept in the corpus.
const QString kHugeLine = QStringLiteral("<10 MB line>");
const QString kFifo = QStringLiteral("<fifo>");

QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isFifo(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

QStringList caseInsensitiveSorted(QStringList lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return lines;
}

QStringList goodLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines) {
        if (l.contains(QStringLiteral("good")))
            out << l;
    }
    return out;
}

class StoreMemoSettings : public IMemoSettings {
public:
    explicit StoreMemoSettings(SettingsStore &s) : m(s) {}
    qint32 readInteger(int n) override { return m.ReadSettingInteger(n); }
    QString readString(int n) override { return m.ReadSettingString(n); }
    bool readFont(int n, FontSpec &f) override { return m.ReadSettingFont(n, f); }
    bool writeInteger(int n, qint32 v) override { return m.WriteSettingInteger(n, v); }
    bool writeString(int n, const QString &s) override { return m.WriteSettingString(n, s); }
    bool writeFont(int n, const FontSpec &f) override { return m.WriteSettingFont(n, f); }

private:
    SettingsStore &m;
};

}  // namespace

Q_DECLARE_METATYPE(Reader)

class TestBadInput : public QObject {
    Q_OBJECT

private slots:
    void load_data();
    void load();
    // A settings write into each file of the corpus reads back, and no other setting changes.
    void settingsEdit_data();
    void settingsEdit();

private:
    // Each reader loads `path` and saves with no edit. `bytes` is what the file held (empty for
    // the FIFO); `readable` false for the FIFO.
    void memo(const QString &path, const QByteArray &bytes, bool readable);
    void settingsStore(const QString &path, const QByteArray &bytes, bool readable, const QString &file);
    void schedule(const QString &path, const QByteArray &bytes, bool readable, const QString &file);
    void scheduleList(const QString &path, const QByteArray &bytes, bool readable);
    void holiday(const QString &path, const QByteArray &bytes, bool readable, const QString &file);
    void holidayList(const QString &path, const QByteArray &bytes, bool readable);
    void diary(const QString &root, const QString &path, const QByteArray &bytes, bool readable);
    void reference(const QString &path, const QByteArray &bytes, bool readable);
    void balloon(const QString &path, const QByteArray &bytes, bool readable, const QString &file);
    void runTimeLog(const QString &path, const QByteArray &bytes, bool readable);
    void backUpTabNames(const QString &path, const QByteArray &bytes, bool readable);
};

void TestBadInput::load_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("file");
    QStringList files = QDir(QStringLiteral(ZETTO_TEST_DATA "/bad")).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 10);
    files << kHugeLine << kFifo;
    for (Reader r : {Reader::Memo, Reader::Settings, Reader::Schedule, Reader::ScheduleList, Reader::Holiday,
                     Reader::HolidayList, Reader::Diary, Reader::Reference, Reader::Balloon, Reader::RunTimeLog, Reader::BackUpTabNames}) {
        for (const QString &f : files)
            QTest::addRow("%s %s", readerName(r), qPrintable(f)) << r << f;
    }
}

void TestBadInput::load()
{
    QFETCH(Reader, reader);
    QFETCH(QString, file);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("Diary"));
    QString path;
    switch (reader) {
    case Reader::Memo: path = dir.filePath(QStringLiteral("zetto.zte")); break;
    case Reader::Settings: path = dir.filePath(QStringLiteral("zetto.ini")); break;
    case Reader::Schedule:
    case Reader::ScheduleList: path = dir.filePath(QStringLiteral("Schedule.dat")); break;
    case Reader::Holiday:
    case Reader::HolidayList: path = dir.filePath(QStringLiteral("Holiday.dat")); break;
    case Reader::Balloon: path = dir.filePath(QStringLiteral("BalloonHint.dat")); break;
    case Reader::Diary:
        QVERIFY(QDir().mkpath(root + QStringLiteral("/202412")));
        path = DiaryFileName(root, QDate(2024, 12, 15));
        break;
    case Reader::Reference: path = dir.filePath(QStringLiteral("reference.txt")); break;
    case Reader::RunTimeLog: path = dir.filePath(QStringLiteral("zetto.zdt")); break;
    case Reader::BackUpTabNames: path = dir.filePath(QStringLiteral("TabName.txt")); break;
    }

    QByteArray bytes;
    const bool fifo = file == kFifo;
    if (fifo) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        if (file == kHugeLine)
            bytes = "good first\r\n" + QByteArray(10 * 1024 * 1024, 'a') + "\r\ngood last\r\n";
        else
            bytes = readRaw(QStringLiteral(ZETTO_TEST_DATA "/bad/") + file);
        QVERIFY(!bytes.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }

    switch (reader) {
    case Reader::Memo: memo(path, bytes, !fifo); break;
    case Reader::Settings: settingsStore(path, bytes, !fifo, file); break;
    case Reader::Schedule: schedule(path, bytes, !fifo, file); break;
    case Reader::ScheduleList: scheduleList(path, bytes, !fifo); break;
    case Reader::Holiday: holiday(path, bytes, !fifo, file); break;
    case Reader::HolidayList: holidayList(path, bytes, !fifo); break;
    case Reader::Diary: diary(root, path, bytes, !fifo); break;
    case Reader::Reference: reference(path, bytes, !fifo); break;
    case Reader::Balloon: balloon(path, bytes, !fifo, file); break;
    case Reader::RunTimeLog: runTimeLog(path, bytes, !fifo); break;
    case Reader::BackUpTabNames: backUpTabNames(path, bytes, !fifo); break;
    }
    if (QTest::currentTestFailed())
        return;

    // Nothing replaced the FIFO, and no temporary file was left beside the data file.
    if (fifo) {
        QVERIFY(isFifo(path));
    } else {
        QCOMPARE(readRaw(path), bytes);
    }
    // (The memo store makes the files of its other, empty slots.)
    const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(name == QFileInfo(path).fileName() || name.startsWith(QStringLiteral("other.zte")), qPrintable(name));
}

void TestBadInput::memo(const QString &path, const QByteArray &bytes, bool readable)
{
    test::FakeMemoSettings settings;
    test::FakeBoxes boxes;
    MemoStore store(&settings, &boxes);
    const QString other = QFileInfo(path).dir().filePath(QStringLiteral("other.zte"));
    store.setFileNameFunction([&](int i) { return i == 0 ? path : other + QString::number(i); });
    store.LoadMemos();
    if (!readable) {
        QCOMPARE(store.fileState(0), MemoFileState::LoadFailed);
        QVERIFY(!boxes.shown.isEmpty());  // said, not silently empty
    } else {
        QCOMPARE(store.fileState(0), MemoFileState::Loaded);
        const QString text = store.text(0);
        QCOMPARE(text, MemoStore::normalizeLineBreaks(decodeText(bytes).text));
        for (const QString &l : goodLines(splitLines(decodeText(bytes).text)))
            QVERIFY(text.contains(l));
    }
    store.SaveMemos(kMemoSlots);
    QCOMPARE(store.ReloadChangedMemos(), 0);
}

// A reference file is only read: its text is every line of the file, and it is never written.
void TestBadInput::reference(const QString &path, const QByteArray &bytes, bool readable)
{
    test::FakeMemoSettings settings;
    RefFileSet files(&settings);
    const RefFileText r = files.Open(0, path);
    if (!readable) {
        QVERIFY(!r.ok);
        QVERIFY(!r.missing);
        QVERIFY(!r.error.isEmpty());  // said, not silently empty
        QVERIFY(!files.isOpen(0));
        return;
    }
    QVERIFY(r.ok);
    QCOMPARE(r.text, MemoStore::normalizeLineBreaks(decodeText(bytes).text));
    for (const QString &l : goodLines(splitLines(decodeText(bytes).text)))
        QVERIFY(r.text.contains(l));
}

void TestBadInput::settingsStore(const QString &path, const QByteArray &bytes, bool readable,
                                 const QString &file)
{
    SettingsStore store(path);
    QStringList warnings;
    store.setErrorReporter([&](const QString &m) { warnings << m; });
    const IniFile ini = IniFile::fromBytes(bytes);
    // Every setting of the catalog reads; texts that the file holds are written back as read,
    // as the settings dialog does on OK (a value the file already holds must write nothing).
    for (int n = 1; n <= 460; ++n) {
        SettingDef def;
        if (!LookupSetting(n, def))
            continue;
        store.ReadSettingInteger(n);
        FontSpec f;
        store.ReadSettingFont(n, f);
        QVERIFY(f.style >= 0 && f.style <= 15);
        const QString s = store.ReadSettingString(n);
        QVERIFY(s.size() <= kSettingTextMax);
        if (def.nKind == skString && readable && ini.contains(def.sSection, def.sKey)
            && ini.value(def.sSection, def.sKey)->size() <= kSettingTextMax)
            QVERIFY(store.WriteSettingString(n, s));
    }
    if (!readable) {
        // Reads give the defaults; a write must not replace what could not be read.
        QCOMPARE(store.ReadSettingString(REG_ShowTabName), QStringLiteral("メモ１"));
        QVERIFY(!store.WriteSettingString(REG_ShowTabName, QStringLiteral("x")));
        QCOMPARE(warnings.size(), 1);
        return;
    }
    // Only the notice of undecodable bytes (once), never a failed write.
    QVERIFY2(warnings.isEmpty() || (warnings.size() == 1 && ini.hadInvalidBytes()), qPrintable(warnings.join(u'\n')));
    if (file.startsWith(QStringLiteral("ini_"))) {
        // The good lines of the corpus files, whatever the encoding of the rest of the file.
        QCOMPARE(store.ReadSettingString(REG_ShowTabName), QStringLiteral("good tab"));
        QCOMPARE(store.ReadSettingString(REG_ShowTabName + 1), QStringLiteral("仕事"));
        QCOMPARE(store.ReadSettingString(REG_ShowTabName + 2), QStringLiteral("日記"));
    }
    // Stored positions always land inside the memo; the corrupt ones of the corpus (caret and
    // selection of +-2^31) never select text: the caret goes to the start.
    StoreMemoSettings adapter(store);
    MemoStore memos(&adapter);
    for (int i = 0; i < kMemoSlots; ++i)
        memos.setText(i, QStringLiteral("abc\ndef"));
    memos.RestoreMemoPositions();
    for (int i = 0; i < kMemoSlots; ++i) {
        const MemoPosition p = memos.position(i);
        QVERIFY(p.selStart >= 0 && p.selLength >= 0 && p.selStart + p.selLength <= 7);
    }
    if (file.startsWith(QStringLiteral("ini_"))) {
        QCOMPARE(memos.position(0).selStart, 0);
        QCOMPARE(memos.position(0).selLength, 0);
    }
}

void TestBadInput::schedule(const QString &path, const QByteArray &bytes, bool readable,
                            const QString &file)
{
    ScheduleStore store;
    store.SetHolidayPredicate([](const QDate &) { return false; });
    const bool loaded = store.LoadScheduleFile(path);
    QCOMPARE(loaded, readable);
    if (!readable) {
        QVERIFY(!store.SaveScheduleFile().ok);
        // The reason the calendar tells the user (once, at start-up).
        const ReadResult why = readFile(path);
        QVERIFY(why.exists && !why.ok && !why.error.isEmpty());
        return;
    }
    const QStringList lines = splitLines(decodeText(bytes).text);
    QCOMPARE(store.ScheduleDatas(), lines);
    int goodRecords = 0;
    for (const QString &l : goodLines(lines)) {
        ScheduleLine rec;
        if (!ParseScheduleLine(l, &rec))
            continue;
        ++goodRecords;
        QVERIFY2(store.GetScheduleCount(rec.nYYYY, rec.nMM, rec.nDD) >= 1, qPrintable(l));
    }
    if (file.startsWith(QStringLiteral("Schedule_bad")))
        QCOMPARE(goodRecords, 4);
    // A save sorts the lines; a file already in that order is written back as it was.
    if (caseInsensitiveSorted(lines) == lines) {
        QVERIFY(store.SaveScheduleFile().ok);
        QCOMPARE(store.ScheduleDatas(), lines);
    }
}

// The list opens every file it can read, shows each record once with its nearest occurrence, keeps
// every other line, and writes nothing on a close with no edit; an unreadable file it never writes.
void TestBadInput::scheduleList(const QString &path, const QByteArray &bytes, bool readable)
{
    ScheduleListModel list([](const QDate &) { return false; });
    QCOMPARE(list.Open(path), readable);
    if (!readable) {
        QVERIFY(!list.LoadError().isEmpty());
        list.SetSchedule2(true, -1, QStringLiteral("20240101"), 0, 0, 0, 0, 0, 0, 2024, 1, 1,
                          QStringLiteral("x"), QString(), false);
        QVERIFY(!list.Save().ok);
        return;
    }
    const QStringList lines = splitLines(decodeText(bytes).text);
    QCOMPARE(caseInsensitiveSorted(list.FileLines()), caseInsensitiveSorted(lines));
    int records = 0;
    for (const QString &l : lines) {
        ScheduleLine rec;
        records += ParseScheduleLine(l, &rec);
    }
    QCOMPARE(list.DataRowCount(), records);
    for (int r = 1; r < list.RowCount(); ++r)
        QVERIFY2(!list.Cell(r, slcNext).isEmpty(), qPrintable(list.Cell(r, slcName)));
    const ScheduleListModel::SaveResult saved = list.Save();
    QVERIFY(saved.ok && !saved.written);
}

void TestBadInput::holiday(const QString &path, const QByteArray &bytes, bool readable,
                           const QString &file)
{
    HolidayTable table;
    QCOMPARE(table.LoadHolidayFile(path), readable);
    QCOMPARE(table.GetHolidayName(QStringLiteral("20240101")), QStringLiteral("元日"));
    if (!readable) {
        QVERIFY(table.HolidayDatas().isEmpty());
        QVERIFY(!table.LastReadError().isEmpty());  // said, not silently empty
        return;
    }
    const QStringList lines = splitLines(decodeText(bytes).text);
    QCOMPARE(table.HolidayDatas(), lines);
    // Well-formed rules with "good" in the name: their day is a holiday in the first and last
    // year (years outside 1 ... 9999 clamped; the day need not exist).
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)(\\d\\d),(-?\\d+),(-?\\d+),.*good"));
    int good = 0;
    for (const QString &l : lines) {
        const QRegularExpressionMatch m = re.match(l);
        if (!m.hasMatch())
            continue;
        ++good;
        const int first = int(std::clamp<qint64>(m.captured(3).toLongLong(), 1, 9999));
        const int last = int(std::clamp<qint64>(m.captured(4).toLongLong(), 1, 9999));
        for (int y : {first, last}) {
            const QString key = QString::asprintf("%04d", y) + m.captured(1) + m.captured(2);
            QVERIFY2(table.IsHoliday(key), qPrintable(key + u' ' + l));
        }
    }
    if (file.startsWith(QStringLiteral("Holiday_bad")))
        QCOMPARE(good, 6);
    if (caseInsensitiveSorted(lines) == lines)
        QVERIFY(table.SaveHolidayFile().ok);
}

// The holiday list shows some lines and keeps all of them: closed without an edit, it writes
// nothing; what it cannot read it never writes.
void TestBadInput::holidayList(const QString &path, const QByteArray &bytes, bool readable)
{
    HolidayList list;
    QCOMPARE(list.Load(path), readable);
    if (!readable) {
        QVERIFY(list.IsReadOnly());
        QVERIFY(!list.LastReadError().isEmpty());
        list.SetRow(-1, HolidayEntry{1, 2, 2024, 2024, QStringLiteral("x")});
    } else {
        QCOMPARE(list.FileLines(), splitLines(decodeText(bytes).text));
        QVERIFY(!list.IsModified());
    }
    const HolidayList::SaveResult r = list.Save(QDateTime::currentDateTime());
    QVERIFY(r.write.ok);
    QVERIFY(!r.written);
}

void TestBadInput::balloon(const QString &path, const QByteArray &bytes, bool readable, const QString &file)
{
    BalloonHintBook book;
    QCOMPARE(book.Load(path), readable);
    if (!readable) {
        QCOMPARE(book.RowCount(), 0);
        QVERIFY(!book.LastReadError().isEmpty());  // said, not silently empty
        QVERIFY(!book.SaveBalloonHintList().ok || !book.IsModified());
        return;
    }
    // Every line is kept, entries or not (entries come in time order, so compare as sets).
    QStringList kept = book.Lines();
    QStringList lines = splitLines(decodeText(bytes).text);
    kept.sort();
    lines.sort();
    QCOMPARE(kept, lines);
    int good = 0;
    for (int r = 1; r <= book.RowCount(); ++r) {
        QVERIFY(book.Row(r).sMsg.size() <= kBalloonHintMaxMessage);
        good += book.Row(r).sMsg.contains(QStringLiteral("good"));
    }
    if (file.startsWith(QStringLiteral("BalloonHint_bad"))) {
        QCOMPARE(good, 9);
        QCOMPARE(book.ShowBalloonHint(12, 0), QString());  // the hidden entry comes first
        QCOMPARE(book.ShowBalloonHint(7, 0), QStringLiteral("good morning, with commas"));
        QCOMPARE(book.ShowBalloonHint(23, 0), QStringLiteral("good last without a break"));
        QCOMPARE(book.ShowBalloonHint(13, 0), QString());
    }
    QVERIFY(book.SaveBalloonHintList().ok);
}

void TestBadInput::diary(const QString &root, const QString &path, const QByteArray &bytes,
                         bool readable)
{
    Q_UNUSED(path);
    DiaryStore store;
    FakeDiaryMemo memo;
    store.SetDiaryMemo(&memo);
    store.SetDiaryFolder(root);
    const QDate day(2024, 12, 15);
    const DiaryResult r = store.ReadDiary(day);
    QCOMPARE(r.ok(), readable);
    if (!readable) {
        QVERIFY(memo.readOnly);  // nothing typed there could be lost
        store.WriteDiary(day);
        return;
    }
    QCOMPARE(memo.text, splitLines(decodeText(bytes).text).join(u'\n'));
    QVERIFY(store.WriteDiary(day).ok());
}

// The log is read, reported over whole and recorded into: the report never fails, a recording
// keeps every line and every day the file had, and reading alone writes nothing.
void TestBadInput::runTimeLog(const QString &path, const QByteArray &bytes, bool readable)
{
    RunTimeLog log(path);
    QCOMPARE(log.Load(), readable);
    const QDateTime now(QDate(2024, 12, 15), QTime(9, 30));
    if (!readable) {
        QVERIFY(!log.RecordRunTime(now, false).ok);
        return;
    }
    const QList<RunTimeDay> days = log.Days();
    KWCalendarCore calendar;
    RunTimeReport report(calendar);
    report.Build(ReportPeriod({}, days, DayNumberOf(now)), days);
    QVERIFY(report.RowCount() >= 1);
    QVERIFY(report.Row(0).date.isValid());
    QVERIFY(report.Row(report.RowCount() - 1).date.isValid());

    QTemporaryDir other;
    const QString copy = other.filePath(QStringLiteral("zetto.zdt"));
    QVERIFY(copyFileAtomic(path, copy).ok);
    RunTimeLog recorded(copy);
    QVERIFY(recorded.RecordRunTime(now, false).ok);
    RunTimeLog again(copy);
    QVERIFY(again.Load());
    // Every line as it was, in its order (but a stray last byte of UTF-16, which moves).
    const bool oddUtf16 = (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) && bytes.size() % 2;
    if (!oddUtf16) {
        const QStringList &was = log.Ini().lines();
        const QStringList &written = again.Ini().lines();
        qsizetype at = 0;
        for (const QString &line : was) {
            while (at < written.size() && written[at] != line)
                ++at;
            QVERIFY2(at < written.size(), qPrintable(line.left(80)));
            ++at;
        }
    }
    QList<qint64> after;
    for (const RunTimeDay &d : again.Days())
        after << d.day;
    for (const RunTimeDay &d : days)
        QVERIFY2(after.contains(d.day), qPrintable(QString::number(d.day)));
    QVERIFY(after.contains(DayNumberOf(now)));
}

// The tab names of a backup (the folder holding the file stands for a backup folder): 30 names,
// each of the file's first 30 lines kept as it is, the names of the rows' own for lines it lacks;
// a file that cannot be read gives those names at once.
void TestBadInput::backUpTabNames(const QString &path, const QByteArray &bytes, bool readable)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    BackUpSources sources;
    sources.root = folder.absolutePath();
    const QStringList defaults = DefaultBackUpTabCaptions();
    const QStringList names = BackUpEngine(sources).ReadTabNames(folder.fileName(), defaults);
    QCOMPARE(names.size(), 30);
    if (!readable) {
        QCOMPARE(names, defaults);
        return;
    }
    const QStringList lines = splitLines(decodeText(bytes).text);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(names[i], i < lines.size() ? lines[i] : defaults[i]);
}

void TestBadInput::settingsEdit_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &f : QDir(QStringLiteral(ZETTO_TEST_DATA "/bad")).entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(f)) << f;
}

void TestBadInput::settingsEdit()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zetto.ini"));
    const QByteArray bytes = readRaw(QStringLiteral(ZETTO_TEST_DATA "/bad/") + file);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    SettingsStore store(path);
    QStringList before;
    for (int n = 1; n <= 460; ++n)
        before << store.ReadSettingString(n) + u'|' + QString::number(store.ReadSettingInteger(n));

    // A tab name the file did not hold, and one it did (replaced).
    const QString added = QStringLiteral("新しいタブ");
    const QString replaced = QStringLiteral("置き換え");
    QVERIFY(store.WriteSettingString(REG_ShowTabName + 9, added));
    QVERIFY(store.WriteSettingString(REG_ShowTabName, replaced));
    QCOMPARE(store.ReadSettingString(REG_ShowTabName + 9), added);
    QCOMPARE(store.ReadSettingString(REG_ShowTabName), replaced);
    for (int n = 1; n <= 460; ++n) {
        if (n == REG_ShowTabName || n == REG_ShowTabName + 9)
            continue;
        QCOMPARE(store.ReadSettingString(n) + u'|' + QString::number(store.ReadSettingInteger(n)),
                 before[n - 1]);
    }
}

QTEST_GUILESS_MAIN(TestBadInput)
#include "test_badinput.moc"
