// The per-day diary: folder scan, reading and writing through the editor, the title.
#include <QtTest>

#include "fakes/FakeDiaryMemo.h"
#include "calendar/Diary.h"
#include "calendar/KWCalendarCore.h"
#include "platform/TextCodec.h"

using namespace zt;

namespace {

class FakeTitle : public IDiaryTitle {
public:
    QString text;
    qint32 colour = -1;
    void setDiaryTitle(const QString &t, qint32 c) override
    {
        text = t;
        colour = c;
    }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

class TestDiary : public QObject {
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void scanIgnoresLinks();
    void writeReadDelete();
    void unchangedTextIsNotRewritten();
    void failedWriteKeepsText();
    void unreadableDayIsNotDeleted();
    void daysBefore2000AreRefused();
    void lossless_data();
    void lossless();
    void title_data();
    void title();
    void runTimeInfo();
    void throughTheCalendar();
    void deferredScan_data();
    void deferredScan();
};

void TestDiary::scan_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");  // empty: not a diary
    QTest::newRow("month folder") << "202401/20240101.txt" << "20240101";
    QTest::newRow("any depth") << "old/2023/202312/20231224.txt" << "20231224";
    QTest::newRow("directly in the root") << "20240102.txt" << "20240102";
    QTest::newRow("upper-case extension") << "202401/20240103.TXT" << "";
    QTest::newRow("no such date") << "202402/20240230.txt" << "";
    QTest::newRow("not digits") << "202401/2024010a.txt" << "";
    QTest::newRow("longer name") << "202401/20240104.txt.bak" << "";
    QTest::newRow("year 0") << "000001/00000101.txt" << "";
}

void TestDiary::scan()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QTemporaryDir root;
    QVERIFY(writeAll(root.filePath(file), "x\r\n"));
    DiaryStore d;
    d.SetDiaryFolder(root.path());
    QCOMPARE(d.DiaryCount(), key.isEmpty() ? 0 : 1);
    if (!key.isEmpty()) {
        QVERIFY(d.IsDiary(key));
        // The calendar asks by the day's parts.
        const int y = key.left(4).toInt(), m = key.mid(4, 2).toInt(), dd = key.mid(6).toInt();
        QVERIFY(d.IsDiary(y, m, dd));
        QVERIFY(!d.IsDiary(y, m, dd + 1));
        QVERIFY(!d.IsDiary(y + 1, m, dd));
    }

    // A root that does not exist leaves the marks as they were.
    d.SetDiaryFolder(root.filePath("missing"));
    QCOMPARE(d.DiaryCount(), key.isEmpty() ? 0 : 1);
}

void TestDiary::scanIgnoresLinks()
{
    QTemporaryDir root, outside;
    QVERIFY(writeAll(root.filePath("202401/20240101.txt"), "a\r\n"));
    QVERIFY(writeAll(outside.filePath("202402/20240201.txt"), "b\r\n"));
    // A link back to the root would make a walk that follows links endless.
    QVERIFY(QFile::link(root.path(), root.filePath("202401/loop")));
    QVERIFY(QFile::link(outside.path(), root.filePath("elsewhere")));
    QVERIFY(QFile::link(outside.filePath("202402/20240201.txt"), root.filePath("20240202.txt")));
    DiaryStore d;
    d.SetDiaryFolder(root.path());
    QCOMPARE(d.DiaryCount(), 1);
    QVERIFY(d.IsDiary("20240101"));
}

void TestDiary::writeReadDelete()
{
    QTemporaryDir tmp;
    const QString root = tmp.filePath("Diary");  // not made yet: the first write makes it
    FakeDiaryMemo memo;
    DiaryStore d;
    d.SetDiaryMemo(&memo);
    d.SetDiaryFolder(root);

    const QDate may15(2024, 5, 15), may16(2024, 5, 16);
    QCOMPARE(d.ChangeDiaryDate(may15).status, DiaryStatus::Read);
    QCOMPARE(memo.text, QString());
    QVERIFY(!memo.readOnly);
    memo.text = QStringLiteral("晴れ\n散歩");
    // Moving on writes the day in code page 932 with CR LF and marks it.
    QCOMPARE(d.ChangeDiaryDate(may16).status, DiaryStatus::Read);
    const QString file = root + "/202405/20240515.txt";
    QCOMPARE(readAll(file), encodeText(QStringLiteral("晴れ\r\n散歩\r\n"), TextEncoding::Cp932));
    QVERIFY(d.IsDiary("20240515"));
    QCOMPARE(memo.text, QString());  // May 16 has no diary
    QCOMPARE(d.DiaryReadDate(), may16);

    // Back to May 15: its text returns.
    QCOMPARE(d.ChangeDiaryDate(may15).status, DiaryStatus::Read);
    QCOMPARE(memo.text, QStringLiteral("晴れ\n散歩"));

    // Emptied: file and mark go.
    memo.text.clear();
    QCOMPARE(d.UpdateDiary().status, DiaryStatus::Deleted);
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!d.IsDiary("20240515"));
    QCOMPARE(d.DiaryCount(), 0);

    // A fresh scan agrees with what the writes left.
    memo.text = QStringLiteral("雨");
    QCOMPARE(d.WriteDiary(may16).status, DiaryStatus::Written);
    DiaryStore rescan;
    rescan.SetDiaryFolder(root);
    QCOMPARE(rescan.DiaryCount(), 1);
    QVERIFY(rescan.IsDiary("20240516"));

    // Text whose code page 932 bytes would read back as other (UTF-8) text.
    memo.text = QStringLiteral("譌･譛ｬ");
    QCOMPARE(d.WriteDiary(QDate(2024, 5, 17)).status, DiaryStatus::Written);
    memo.text.clear();
    d.ReadDiary(QDate(2024, 5, 17));
    QCOMPARE(memo.text, QStringLiteral("譌･譛ｬ"));
}

void TestDiary::unchangedTextIsNotRewritten()
{
    QTemporaryDir root;
    const QString file = root.filePath("202405/20240515.txt");
    // A UTF-8 file with a mark: a rewrite would change its bytes.
    const QByteArray bytes = "\xEF\xBB\xBF" + QStringLiteral("①☃\r\n二行目\r\n").toUtf8();
    QVERIFY(writeAll(file, bytes));
    FakeDiaryMemo memo;
    DiaryStore d;
    d.SetDiaryMemo(&memo);
    d.SetDiaryFolder(root.path());
    QCOMPARE(d.ReadDiary(QDate(2024, 5, 15)).status, DiaryStatus::Read);
    QCOMPARE(memo.text, QStringLiteral("①☃\n二行目"));
    QCOMPARE(d.UpdateDiary().status, DiaryStatus::Unchanged);
    QCOMPARE(readAll(file), bytes);
    // Changed text is written back in the encoding the file was in.
    memo.text += QStringLiteral("\n三行目");
    QCOMPARE(d.UpdateDiary().status, DiaryStatus::Written);
    QCOMPARE(readAll(file), "\xEF\xBB\xBF" + QStringLiteral("①☃\r\n二行目\r\n三行目\r\n").toUtf8());
}

void TestDiary::failedWriteKeepsText()
{
    QTemporaryDir root;
    // A plain file where the month folder belongs: the folder cannot be made.
    QVERIFY(writeAll(root.filePath("202405"), "in the way"));
    FakeDiaryMemo memo;
    FakeTitle title;
    DiaryStore d;
    d.SetDiaryMemo(&memo);
    d.SetDiaryTitle(&title);
    d.SetDiaryFolder(root.path());
    d.ReadDiary(QDate(2024, 5, 15));
    const QString shownTitle = title.text;
    memo.text = QStringLiteral("大事なこと");

    const DiaryResult r = d.ChangeDiaryDate(QDate(2024, 5, 16));
    QCOMPARE(r.status, DiaryStatus::Failed);
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());
    // The editor still holds the text and still belongs to May 15.
    QCOMPARE(memo.text, QStringLiteral("大事なこと"));
    QCOMPARE(d.DiaryReadDate(), QDate(2024, 5, 15));
    QCOMPARE(title.text, shownTitle);
    QVERIFY(!d.IsDiary("20240515"));

    // Once the way is clear the next save stores it for the right day.
    QVERIFY(QFile::remove(root.filePath("202405")));
    QCOMPARE(d.UpdateDiary().status, DiaryStatus::Written);
    QCOMPARE(readAll(root.filePath("202405/20240515.txt")),
             encodeText(QStringLiteral("大事なこと\r\n"), TextEncoding::Cp932));
    QVERIFY(d.IsDiary("20240515"));
}

void TestDiary::unreadableDayIsNotDeleted()
{
    QTemporaryDir root;
    // The day file's path exists but is not a readable file.
    QVERIFY(QDir().mkpath(root.filePath("202405/20240515.txt")));
    FakeDiaryMemo memo;
    DiaryStore d;
    d.SetDiaryMemo(&memo);
    d.SetDiaryFolder(root.path());
    memo.text = QStringLiteral("前の日");
    QCOMPARE(d.ReadDiary(QDate(2024, 5, 15)).status, DiaryStatus::Failed);
    QVERIFY(memo.readOnly);
    QCOMPARE(memo.text, QString());
    QCOMPARE(d.ChangeDiaryDate(QDate(2024, 5, 16)).status, DiaryStatus::Read);
    QVERIFY(QFileInfo(root.filePath("202405/20240515.txt")).isDir());
    QVERIFY(!memo.readOnly);
}

void TestDiary::daysBefore2000AreRefused()
{
    QTemporaryDir root;
    QVERIFY(writeAll(root.filePath("199912/19991231.txt"), "old\r\n"));
    FakeDiaryMemo memo;
    DiaryStore d;
    d.SetDiaryMemo(&memo);
    d.SetDiaryFolder(root.path());
    QVERIFY(d.IsDiary("19991231"));

    // Shown, read-only, and saved as it was.
    QCOMPARE(d.ReadDiary(QDate(1999, 12, 31)).status, DiaryStatus::Read);
    QCOMPARE(memo.text, QStringLiteral("old"));
    QVERIFY(memo.readOnly);
    QVERIFY(d.UpdateDiary().ok());

    // Text that cannot be kept is refused out loud instead of dropped.
    QCOMPARE(d.ReadDiary(QDate(1999, 12, 30)).status, DiaryStatus::Read);
    QVERIFY(memo.readOnly);
    memo.text = QStringLiteral("typed anyway");
    const DiaryResult r = d.UpdateDiary();
    QCOMPARE(r.status, DiaryStatus::Refused);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(!QFileInfo::exists(root.filePath("199912/19991230.txt")));

    QCOMPARE(d.ChangeDiaryDate(QDate(2000, 1, 1)).status, DiaryStatus::Refused);
    QVERIFY(!memo.readOnly);
}

void TestDiary::lossless_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QByteArray>("afterEdit");  // "Q" typed at the very start

    const QByteArray bad932 = encodeText(QStringLiteral("晴れ"), TextEncoding::Cp932) + "\x81\x20\xff\r\n" + "end\r\n";
    const QByteArray strayFF = QStringLiteral("日本語").toUtf8() + "\xff\r\n" + QStringLiteral("二行目\r\n").toUtf8();
    QTest::newRow("code page 932 with 81 20 and FF") << bad932 << "Q" + bad932;
    QTest::newRow("UTF-8 with a stray FF") << strayFF << "Q" + strayFF;
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArray("Qa\r\nb\n");
    QTest::newRow("no final line break") << QByteArray("a\r\nb") << QByteArray("Qa\r\nb");
    QTest::newRow("empty last line") << QByteArray("a\r\n\r\n") << QByteArray("Qa\r\n\r\n");
    QTest::newRow("lone CR, CR LF then LF at the end") << QByteArray("a\rb\r\n\n") << QByteArray("Qa\r\nb\r\n\n");
    QTest::newRow("half-width katakana") << QByteArray("\xc3\xbd\xc4\xb1 ok\r\n") << QByteArray("Q\xc3\xbd\xc4\xb1 ok\r\n");
}

void TestDiary::lossless()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(QByteArray, afterEdit);
    QTemporaryDir root;
    const QString file = root.filePath("202405/20240515.txt");
    QVERIFY(writeAll(file, fileBytes));
    FakeDiaryMemo memo;
    DiaryStore d;
    d.SetDiaryMemo(&memo);
    d.SetDiaryFolder(root.path());
    d.ReadDiary(QDate(2024, 5, 15));
    // Saved with no edit: not written, whatever its bytes and line ends.
    QCOMPARE(d.UpdateDiary().status, DiaryStatus::Unchanged);
    QCOMPARE(readAll(file), fileBytes);
    // One edit: only that line's bytes change.
    memo.text.prepend(u'Q');
    QCOMPARE(d.UpdateDiary().status, DiaryStatus::Written);
    QCOMPARE(readAll(file), afterEdit);
}

void TestDiary::title_data()
{
    QTest::addColumn<QString>("rokuyou");
    QTest::addColumn<QString>("holiday");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rokuyou and holiday") << "先負" << "元日" << "【日記】2024/01/01(月) [先負] 元日";
    QTest::newRow("rokuyou only") << "先負" << "" << "【日記】2024/01/01(月) [先負] ";
    QTest::newRow("holiday only") << "" << "元日" << "【日記】2024/01/01(月) 元日";
    QTest::newRow("neither") << "" << "" << "【日記】2024/01/01(月) ";
}

void TestDiary::title()
{
    QFETCH(QString, rokuyou);
    QFETCH(QString, holiday);
    QFETCH(QString, expected);
    FakeTitle title;
    DiaryStore d;
    d.SetDiaryTitle(&title);
    d.SetDayInfo({[&](const QDate &) { return rokuyou; }, [&](const QDate &) { return holiday; },
                  [](const QDate &dt) { return dt.dayOfWeek() == 1 ? qint32(0x0000FF) : 0; }});
    // No folder and no editor: the title is still shown.
    QCOMPARE(d.ReadDiary(QDate(2024, 1, 1)).status, DiaryStatus::Nothing);
    QCOMPARE(title.text, expected);
    QCOMPARE(title.colour, qint32(0x0000FF));
    QCOMPARE(d.DiaryReadDate(), QDate(2024, 1, 1));
}

void TestDiary::runTimeInfo()
{
    PcRunTimeTable t;
    QCOMPARE(t.GetPcRunInfoString("20240101"), QStringLiteral("PC稼動時間=未起動"));
    t.SetPcRunTime("20240101", 95);
    QVERIFY(t.IsPcRunTime("20240101"));
    QCOMPARE(t.GetPcRunTimeNN(2024, 1, 1), 95);
    QCOMPARE(t.GetPcRunInfoString("20240101"), QStringLiteral("PC稼動時間=95分間"));
}

void TestDiary::throughTheCalendar()
{
    QTemporaryDir root;
    FakeDiaryMemo memo;
    FakeTitle title;
    KWCalendarCore core;
    QList<DiaryResult> errors;
    core.hooks().diaryError = [&](const DiaryResult &r) { errors << r; };
    core.SetDiaryMemo(&memo);
    core.SetDiaryTitle(&title);
    core.SetDiaryFolder(root.filePath("Diary"));

    // The title from the calendar's rokuyō, holiday table and holiday colour.
    core.SetClickDate(CalendarDate(2024, 1, 1));
    QCOMPARE(title.text, QStringLiteral("【日記】2024/01/01(月) [赤口] 元日"));
    QCOMPARE(title.colour, core.ColorHoliday());

    memo.text = QStringLiteral("初詣");
    QVERIFY(QDir().mkpath(root.filePath("Diary")));
    QVERIFY(writeAll(root.filePath("Diary/202401"), "in the way"));
    core.SetClickDate(CalendarDate(2024, 1, 2));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().status, DiaryStatus::Failed);
    QCOMPARE(memo.text, QStringLiteral("初詣"));
    QCOMPARE(DateTimeToQDate(core.DiaryRead()), QDate(2024, 1, 1));

    QVERIFY(QFile::remove(root.filePath("Diary/202401")));
    QCOMPARE(core.UpdateDiary().status, DiaryStatus::Written);
    QVERIFY(core.IsDiary("20240101"));
    core.SetClickDate(CalendarDate(2024, 1, 2));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(memo.text, QString());
    QCOMPARE(DateTimeToQDate(core.DiaryRead()), QDate(2024, 1, 2));
}

QTEST_GUILESS_MAIN(TestDiary)
#include "test_diary.moc"

// Start-up's scan: the months asked are scanned when asked, the rest of the root only when the
// scan is completed; every mark is there in the end.
void TestDiary::deferredScan_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("before");       // IsDiary(asked) before completion
    QTest::addColumn<int>("countBefore");   // marks known before completion
    QTest::addColumn<bool>("completionFindsMore");
    QTest::addColumn<int>("countAfter");
    const QStringList tenYears = {u"201601/20160105.txt"_qs, u"202001/20200101.txt"_qs,
                                  u"202412/20241215.txt"_qs, u"202412/20241201.txt"_qs};
    QTest::newRow("only the month asked") << tenYears << u"20241215"_qs << true << 2 << true << 4;
    QTest::newRow("a day without a diary") << tenYears << u"20241216"_qs << false << 2 << true << 4;
    QTest::newRow("deeper in the month folder") << QStringList{u"202412/old/20241215.txt"_qs} << u"20241215"_qs << true << 1 << false << 1;
    QTest::newRow("elsewhere under the root") << QStringList{u"old/2024/20241215.txt"_qs} << u"20241215"_qs << false << 0 << true << 1;
    QTest::newRow("directly in the root") << QStringList{u"20241215.txt"_qs} << u"20241215"_qs << false << 0 << true << 1;
    QTest::newRow("no month folder") << QStringList{} << u"20241215"_qs << false << 0 << false << 0;
    QTest::newRow("a year before 1000") << QStringList{u"099912/09991231.txt"_qs, u"202412/20241215.txt"_qs}
                                        << u"09991231"_qs << true << 1 << true << 2;
}

void TestDiary::deferredScan()
{
    QFETCH(QStringList, files);
    QFETCH(QString, asked);
    QFETCH(bool, before);
    QFETCH(int, countBefore);
    QFETCH(bool, completionFindsMore);
    QFETCH(int, countAfter);
    QTemporaryDir root;
    for (const QString &f : files)
        QVERIFY(writeAll(root.filePath(f), "x\r\n"));
    DiaryStore d;
    d.SetDiaryFolderDeferred(root.path());
    QVERIFY(d.DiaryScanPending());
    QCOMPARE(d.IsDiary(asked), before);
    QCOMPARE(d.DiaryCount(), countBefore);
    // Asked by the day's parts (as the calendar asks), the same month is scanned.
    DiaryStore byParts;
    byParts.SetDiaryFolderDeferred(root.path());
    QCOMPARE(byParts.IsDiary(asked.left(4).toInt(), asked.mid(4, 2).toInt(), asked.mid(6).toInt()), before);
    QCOMPARE(byParts.DiaryCount(), countBefore);
    QCOMPARE(d.CompleteDiaryScan(), completionFindsMore);
    QVERIFY(!d.DiaryScanPending());
    QCOMPARE(d.DiaryCount(), countAfter);
    QCOMPARE(d.IsDiary(asked), before || (completionFindsMore && files.join(u' ').contains(asked)));
    // Done once: a second completion scans nothing.
    QVERIFY(!d.CompleteDiaryScan());
    // The eager form, for comparison, knows every mark at once.
    DiaryStore eager;
    eager.SetDiaryFolder(root.path());
    QCOMPARE(eager.DiaryCount(), countAfter);
}
