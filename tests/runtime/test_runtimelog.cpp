// The run-time log and its recorder: what a start, a tick, a restart and midnight write, with the
// program clock fixed by the test; what a hand-edited or unwritable log does.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include "app/Globals.h"
#include "fakes/FakeClock.h"
#include "runtime/RunTimeRecorder.h"

using namespace zt;

namespace {

// 2024-05-15 is day 739021.
constexpr qint64 kMay15 = 739021;

// A file that can't be opened gives the same empty array as an empty one, so a comparison with
// real content fails cleanly when the log is missing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file. The QFile goes out of scope on return, which flushes and closes it, so
// the bytes are on disk before the caller's next step. A failed open leaves this helper only; the
// calling test is marked failed but runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QDateTime at(int y, int m, int d, int hh, int nn, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, nn, ss));
}

}  // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each data
// row. A slot ending in _data fills the table for the slot of the same name. All tests use one
// folder and one log name, so each depends on init() to start without a log.
class TestRunTimeLog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dayNumbers();
    void recordRunTime_data();
    void recordRunTime();
    void midnightCrossing();
    void eachWriteIsTheWholeFileAsComposed_data();
    void eachWriteIsTheWholeFileAsComposed();
    void heldTicksWriteNothing();
    void unchangedValuesAreNotWritten();
    void handEditKeptBetweenTicks_data();
    void handEditKeptBetweenTicks();
    void unreadableLogIsNeverWrittenOver();
    void fullDiskKeepsTheOldLog_data();
    void fullDiskKeepsTheOldLog();
    void memoStaysOneLine_data();
    void memoStaysOneLine();
    void daysReadFromAHandEditedLog();

private:
    QTemporaryDir mDir;
    // Shared by all tests and not reset by init(), so it still shows the time the last test left.
    // A test whose result depends on the moment has to set it first.
    FakeClock mClock;
    QString logPath() const { return mDir.filePath(QStringLiteral("zetto.zdt")); }
};

void TestRunTimeLog::init()
{
    // The log path may hold a plain file or, after unreadableLogIsNeverWrittenOver(), a folder.
    // QFile::remove() clears the first and removeRecursively() the second. A log left behind would
    // become the starting content of the next test.
    QFile::remove(logPath());
    QDir(logPath()).removeRecursively();
    setClock(&mClock);
    gbTimerHold = false;
}

void TestRunTimeLog::cleanup()
{
    // Runs after a failed test as well. A QCOMPARE that fails leaves its test at once, so write
    // faults or a held timer set there would otherwise spill into the next test.
    setClock(nullptr);
    setAtomicWriteFaultsForTest({});
    gbTimerHold = false;
}

void TestRunTimeLog::dayNumbers()
{
    // Pins the numbering with dates far apart: January 1 to May 15 of a leap year is 31 + 29 + 31
    // + 30 + 14 = 135 days, and 738886 + 135 = 739021. The 23:59 in the second line shows that the
    // time of day doesn't round the day up.
    QCOMPARE(DayNumberOf(at(1899, 12, 30, 0, 0)), qint64(693594));
    QCOMPARE(DayNumberOf(at(2024, 1, 1, 23, 59)), qint64(738886));
    QCOMPARE(DayNumberOf(at(2024, 5, 15, 8, 30)), kMay15);
    // Times are milliseconds since midnight: 8.5 hours * 3600000 = 30600000. The largest value is
    // 86399999, so 86400000 already lies outside the day, which a row of recordRunTime_data()
    // relies on.
    QCOMPARE(TimeOfDayOf(at(2024, 5, 15, 8, 30)), 30600000);
    QCOMPARE(TimeOfDayOf(QDateTime(QDate(2024, 5, 15), QTime(23, 59, 59, 999))), 86399999);
}

// One recording over a given log: the whole file afterwards.
void TestRunTimeLog::recordRunTime_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QDateTime>("now");
    // True goes through the timer's tick, false through a start of the program. The two differ in
    // one rule: a start may move S earlier, a tick may not.
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QByteArray>("after");

    const QByteArray started = "[739021]\r\nS=30600000\r\nE=30600000\r\n";
    QTest::newRow("first record of the day: S = E = now")
        << QByteArray() << at(2024, 5, 15, 8, 30) << false << started;
    QTest::newRow("first record by a tick")
        << QByteArray() << at(2024, 5, 15, 8, 30) << true << started;
    QTest::newRow("later tick moves E only")
        << started << at(2024, 5, 15, 9, 0) << true << QByteArray("[739021]\r\nS=30600000\r\nE=32400000\r\n");
    QTest::newRow("second start later the same day keeps S")
        << started << at(2024, 5, 15, 14, 0) << false << QByteArray("[739021]\r\nS=30600000\r\nE=50400000\r\n");
    // 07:00 is 25200000, less than the stored 30600000, so S follows it down. E takes the current
    // time even when that is earlier than before.
    QTest::newRow("restart after the clock was set back moves S earlier")
        << started << at(2024, 5, 15, 7, 0) << false << QByteArray("[739021]\r\nS=25200000\r\nE=25200000\r\n");
    QTest::newRow("a tick never moves S")
        << started << at(2024, 5, 15, 7, 0) << true << QByteArray("[739021]\r\nS=30600000\r\nE=25200000\r\n");
    // As text "30600000" sorts before "9000000"; as numbers 02:30 is the earlier start.
    QTest::newRow("S compared as a number")
        << QByteArray("[739021]\r\nS=9000000\r\nE=9000000\r\n") << at(2024, 5, 15, 8, 30) << false
        << QByteArray("[739021]\r\nS=9000000\r\nE=30600000\r\n");
    // An S that can't be read counts as no S, so even a tick may fill it in. The old E=1000 plays
    // no part in choosing the new start.
    QTest::newRow("non-numeric S at a tick: the day gets a start, E goes on")
        << QByteArray("[739021]\r\nS=abc\r\nE=1000\r\n") << at(2024, 5, 15, 8, 30) << true << started;
    QTest::newRow("non-numeric S at start-up")
        << QByteArray("[739021]\r\nS=--:--\r\nE=1000\r\n") << at(2024, 5, 15, 8, 30) << false << started;
    QTest::newRow("S beyond the day counts as none")
        << QByteArray("[739021]\r\nS=86400000\r\nE=1000\r\n") << at(2024, 5, 15, 8, 30) << true << started;
    QTest::newRow("a new day goes after the days before it, which stay as they were")
        << QByteArray("[739020]\r\nS=1\r\nE=2\r\nM=メモ\r\n") << at(2024, 5, 15, 8, 30) << true
        << QByteArray("[739020]\r\nS=1\r\nE=2\r\nM=メモ\r\n[739021]\r\nS=30600000\r\nE=30600000\r\n");
    // The section is matched by its number, not its text. Its header keeps the old spelling and no
    // second section for the day is added.
    QTest::newRow("a section written with leading zeros is the same day")
        << QByteArray("[0739021]\r\nS=30600000\r\nE=30600000\r\n") << at(2024, 5, 15, 9, 0) << true
        << QByteArray("[0739021]\r\nS=30600000\r\nE=32400000\r\n");
    // Missing keys go to the end of the section, after the memo that is already there, with S
    // before E.
    QTest::newRow("a day without S gets one before its E")
        << QByteArray("[739021]\r\nM=x\r\n") << at(2024, 5, 15, 8, 30) << true
        << QByteArray("[739021]\r\nM=x\r\nS=30600000\r\nE=30600000\r\n");
    // Neither a header that isn't a number nor a number too large for a day stops the recording.
    // Both stay byte for byte, and today's section follows them.
    QTest::newRow("garbage sections are kept")
        << QByteArray("[abc]\r\nS=1\r\n[99999999999]\r\nE=2\r\n") << at(2024, 5, 15, 8, 30) << false
        << QByteArray("[abc]\r\nS=1\r\n[99999999999]\r\nE=2\r\n[739021]\r\nS=30600000\r\nE=30600000\r\n");
}

void TestRunTimeLog::recordRunTime()
{
    QFETCH(QByteArray, before);
    QFETCH(QDateTime, now);
    QFETCH(bool, timer);
    QFETCH(QByteArray, after);
    // An empty "before" means no file at all, so the first rows cover a log that has to be
    // created.
    if (!before.isEmpty())
        writeAll(logPath(), before);
    mClock.set(now);
    RunTimeRecorder recorder(logPath());
    QStringList problems;
    // Collects what the user would be told. The test ends by requiring that nothing was, since odd
    // content in the log is no reason for a message.
    recorder.SetProblemReporter([&](const QString &s) { problems << s; });
    if (timer)
        recorder.Timer1Timer();
    else
        recorder.RecordRunTime(false);
    QCOMPARE(readAll(logPath()), after);
    QVERIFY(problems.isEmpty());
}

// The tick before midnight ends the old day; the first tick after it starts the new one.
// The recorder keeps the bytes of the log it wrote and encodes again only the lines a tick changed.
// Whatever the log looks like, each write must be byte for byte the file composed whole from the
// same edits.
void TestRunTimeLog::eachWriteIsTheWholeFileAsComposed_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("steps");  // "tick|start ISO-time" or "memo TEXT" (of May 15)

    // In milliseconds the ticks are 9990000, 9999999, 10000000 and 10010000 twice, so E goes from
    // seven to eight digits and one step changes nothing. The start at 01:00 then pulls S and E
    // back to 3600000, a digit shorter, and the last tick makes E eight digits again.
    const QStringList ticks{"tick 2024-05-15T02:46:30", "tick 2024-05-15T02:46:39.999",
                            // E grows by a digit: the lines after it move.
                            "tick 2024-05-15T02:46:40", "tick 2024-05-15T02:46:50",
                            "tick 2024-05-15T02:46:50", "start 2024-05-15T01:00:00", "tick 2024-05-15T02:47:00"};
    QByteArray years;
    // 3650 sections, with a memo on the days divisible by 7. The memo's bytes aren't valid UTF-8,
    // so a log read or written back as UTF-8 would not come out the same.
    for (qint64 d = kMay15 - 3650; d < kMay15; ++d)
        years += "[" + QByteArray::number(d) + "]\r\nS=30600000\r\nE=64800000\r\n"
                 + (d % 7 == 0 ? QByteArray("M=\x89\xef\x8b\x63\r\n") : QByteArray());
    const QByteArray today = "[739021]\r\nS=9000000\r\nE=9999000\r\n";
    QTest::newRow("ten years, today last") << years + today << ticks;
    // With today at the top, a longer E shifts the bytes of all ten years behind it, while in the
    // row above nothing follows today's section.
    QTest::newRow("today first, the other days after it") << today + years << ticks;
    QTest::newRow("no log yet") << QByteArray() << ticks;
    // Two things must survive the edits here: the bare LF line ends, and a last line that is
    // itself edited though no break follows it.
    QTest::newRow("LF line ends, no break after the last line")
        << QByteArray("[739020]\nS=1\nE=2\n[739021]\nS=9000000\nE=9999000") << ticks;
    QTest::newRow("comments, blank lines, odd spacing and case")
        << QByteArray("; run times\r\n\r\n[ 739021 ]\r\n  s = 9000000 \r\ne=9999000\r\n\r\n[739022]\r\nS=1\r\n")
        << ticks;
    QTest::newRow("the day twice, first with leading zeros")
        << QByteArray("[0739021]\r\nS=9000000\r\nE=9999000\r\n[739021]\r\nS=1\r\nE=2\r\n") << ticks;
    // Both memos have three characters, but in code page 932 the first takes six bytes and the
    // half-width one three. A position counted in characters would go wrong after the change.
    QTest::newRow("code page 932 memos, then a memo typed in between")
        << years + today
        << QStringList{"tick 2024-05-15T02:46:30", "memo 打合せ", "tick 2024-05-15T02:46:40",
                       "tick 2024-05-15T02:46:50", "memo ﾃｽﾄ", "tick 2024-05-15T02:47:00"};
    QTest::newRow("UTF-8 with a mark")
        << QByteArray("\xef\xbb\xbf[739020]\r\nM=\xe3\x83\xa1\xe3\x83\xa2\r\n") + today
        << ticks + QStringList{"memo メモ", "tick 2024-05-15T02:48:00"};
    const QString utf16 = QStringLiteral("[739020]\r\nM=メモ\r\n[739021]\r\nS=9000000\r\nE=9999000\r\n");
    // utf16() gives the units in the machine's own byte order, which agrees with the little-endian
    // mark in front on a little-endian machine. Each unit is two bytes, hence size() * 2.
    QTest::newRow("UTF-16 with a mark")
        << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
        << ticks;
    // The extra byte can't form a UTF-16 unit. What is expected after a write is whatever the
    // model makes of the same bytes.
    QTest::newRow("UTF-16, an odd last byte")
        << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2) + "x"
        << ticks;
    // The third step falls on day 739022, so a section is added at the end and the later ticks
    // must edit that one instead of the May 15 section.
    QTest::newRow("midnight adds a day between ticks")
        << years + today
        << QStringList{"tick 2024-05-15T23:59:40", "tick 2024-05-15T23:59:50", "tick 2024-05-16T00:00:00",
                       "tick 2024-05-16T00:00:10", "tick 2024-05-16T00:00:20"};
}

void TestRunTimeLog::eachWriteIsTheWholeFileAsComposed()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, steps);
    // Only the row without a log has a null array, and for it no file is created.
    if (!before.isNull())
        writeAll(logPath(), before);
    RunTimeLog log(logPath());
    // The model and the log start from the same bytes and get the same edits. The model is
    // composed whole after a change, while the log writes in its own way, so any difference in the
    // file points to the log's shorter path.
    IniFile model = IniFile::fromBytes(before);
    QByteArray expected = before;
    for (const QString &step : steps) {
        // Splits at the first blank only. The second part takes all the rest, so a memo with
        // blanks in it would stay in one piece.
        const QString verb = step.section(u' ', 0, 0), arg = step.section(u' ', 1);
        bool changed = false;
        WriteResult w;
        if (verb == QLatin1String("memo")) {
            changed = WriteDayMemoIn(model, kMay15, arg);
            w = log.WriteDayMemo(kMay15, arg);
        } else {
            const QDateTime t = QDateTime::fromString(arg, Qt::ISODateWithMs);
            QVERIFY(t.isValid());
            changed = RecordRunTimeIn(model, DayNumberOf(t), TimeOfDayOf(t), verb == QLatin1String("tick"));
            w = log.RecordRunTime(t, verb == QLatin1String("tick"));
        }
        QVERIFY2(w.ok, qPrintable(step));
        // A step that changes nothing must leave the file as it was, so "expected" keeps its
        // earlier bytes. Composing it anew could already differ from a hand-written file.
        if (changed)
            expected = model.toBytesChecked();
        QVERIFY2(readAll(logPath()) == expected, qPrintable(step));
    }
}

void TestRunTimeLog::midnightCrossing()
{
    RunTimeRecorder recorder(logPath());
    // 23:59:45 is 86385000. One interval of ten seconds gives E=86395000, and the next lands on
    // 00:00:05 of the new day, where S and E are both 5000. The old day keeps the E of its last
    // tick and isn't stretched to midnight.
    mClock.set(at(2024, 5, 15, 23, 59, 45));
    recorder.RecordRunTime(false);
    mClock.advanceMs(RunTimeRecorder::kIntervalMs);
    recorder.Timer1Timer();
    mClock.advanceMs(RunTimeRecorder::kIntervalMs);
    recorder.Timer1Timer();
    QCOMPARE(readAll(logPath()), QByteArray("[739021]\r\nS=86385000\r\nE=86395000\r\n"
                                            "[739022]\r\nS=5000\r\nE=5000\r\n"));
    const QList<RunTimeDay> days = recorder.Log().Days();
    QCOMPARE(days.size(), 2);
    QCOMPARE(days[1].day, kMay15 + 1);
}

void TestRunTimeLog::heldTicksWriteNothing()
{
    RunTimeRecorder recorder(logPath());
    mClock.set(at(2024, 5, 15, 8, 30));
    // A held tick is dropped, not saved up: after the release nothing is written until the next
    // tick, which records the day as if it were the first.
    gbTimerHold = true;
    recorder.Timer1Timer();
    QVERIFY(!QFile::exists(logPath()));
    gbTimerHold = false;
    recorder.Timer1Timer();
    QCOMPARE(readAll(logPath()), QByteArray("[739021]\r\nS=30600000\r\nE=30600000\r\n"));
}

void TestRunTimeLog::unchangedValuesAreNotWritten()
{
    RunTimeRecorder recorder(logPath());
    mClock.set(at(2024, 5, 15, 8, 30));
    recorder.RecordRunTime(false);
    recorder.Timer1Timer();  // the same moment: nothing new
    // The start wrote once. The tick at the same moment finds S and E already in place and leaves
    // the count at 1; ten seconds later E differs and the count becomes 2.
    QCOMPARE(recorder.Log().WriteCount(), 1);
    mClock.advanceMs(RunTimeRecorder::kIntervalMs);
    recorder.Timer1Timer();
    QCOMPARE(recorder.Log().WriteCount(), 2);
}

// What another program wrote between two ticks is what the next tick edits: a memo typed by hand
// survives, and the day's section is found again however the file now spells or places it.
void TestRunTimeLog::handEditKeptBetweenTicks_data()
{
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("a memo and a comment typed by hand")
        << QByteArray("; my notes\r\n[739021]\r\nS=30600000\r\nE=30600000\r\nM=by hand\r\n")
        << QByteArray("; my notes\r\n[739021]\r\nS=30600000\r\nE=30620000\r\nM=by hand\r\n");
    QTest::newRow("the day's section spelled with leading zeros")
        << QByteArray("[739020]\r\nS=1\r\nE=2\r\n[0739021]\r\nS=30600000\r\nE=30600000\r\n")
        << QByteArray("[739020]\r\nS=1\r\nE=2\r\n[0739021]\r\nS=30600000\r\nE=30620000\r\n");
    // The new S is the time of the tick, 30620000, not the 30600000 recorded before the edit. The
    // file alone decides, and nothing is restored from memory.
    QTest::newRow("the day's section taken out")
        << QByteArray("[739020]\r\nS=1\r\nE=2\r\n")
        << QByteArray("[739020]\r\nS=1\r\nE=2\r\n[739021]\r\nS=30620000\r\nE=30620000\r\n");
}

void TestRunTimeLog::handEditKeptBetweenTicks()
{
    QFETCH(QByteArray, edited);
    QFETCH(QByteArray, after);
    RunTimeRecorder recorder(logPath());
    mClock.set(at(2024, 5, 15, 8, 30));
    recorder.RecordRunTime(false);
    mClock.advanceMs(RunTimeRecorder::kIntervalMs);
    // This tick lets the recorder write twice before the file changes under it, so the edit meets
    // a recorder that already works from its own last bytes. The tick after the edit comes at
    // 08:30:20, which is 30620000.
    recorder.Timer1Timer();
    writeAll(logPath(), edited);
    mClock.advanceMs(RunTimeRecorder::kIntervalMs);
    recorder.Timer1Timer();
    QCOMPARE(readAll(logPath()), after);
}

// A folder where the log should be: told once, however many ticks fail, and never replaced.
void TestRunTimeLog::unreadableLogIsNeverWrittenOver()
{
    // A folder at the log's path can't be opened as a file, so the start and the three ticks all
    // fail to read. Four failures must give one message.
    QVERIFY(QDir().mkpath(logPath()));
    RunTimeRecorder recorder(logPath());
    QStringList problems;
    recorder.SetProblemReporter([&](const QString &s) { problems << s; });
    recorder.RecordRunTime(false);
    for (int i = 0; i < 3; ++i) {
        mClock.advanceMs(RunTimeRecorder::kIntervalMs);
        recorder.Timer1Timer();
    }
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems[0].contains(QStringLiteral("「zetto.zdt」を読み込めません")));
    QVERIFY(QFileInfo(logPath()).isDir());
}

// A full disk (or a write refused at the last step): the old log keeps its bytes, the user is
// told once, why in Japanese; once the write can go through again the waiting values are written.
void TestRunTimeLog::fullDiskKeepsTheOldLog_data()
{
    QTest::addColumn<int>("freeBytes");
    QTest::addColumn<int>("renameError");
    QTest::addColumn<QString>("reason");
    // Ten bytes hold just the header line "[739021]" with its break, out of a log of 34 bytes, so
    // the write can't be completed.
    QTest::newRow("full disk") << 10 << 0 << QStringLiteral("ディスクの空き容量がありません");
    QTest::newRow("no permission") << -1 << EACCES << QStringLiteral("書き込む権限がありません");
}

void TestRunTimeLog::fullDiskKeepsTheOldLog()
{
    QFETCH(int, freeBytes);
    QFETCH(int, renameError);
    QFETCH(QString, reason);
    RunTimeRecorder recorder(logPath());
    QStringList problems;
    recorder.SetProblemReporter([&](const QString &s) { problems << s; });
    mClock.set(at(2024, 5, 15, 8, 30));
    // Must come before the faults are set: it puts a good log on disk for the failed writes to
    // spare.
    recorder.RecordRunTime(false);
    const QByteArray good = readAll(logPath());
    setAtomicWriteFaultsForTest({freeBytes, 0, renameError});
    for (int i = 0; i < 3; ++i) {
        mClock.advanceMs(RunTimeRecorder::kIntervalMs);
        recorder.Timer1Timer();
        QCOMPARE(readAll(logPath()), good);
    }
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].startsWith(QStringLiteral("「zetto.zdt」を保存できませんでした。") + reason), qPrintable(problems[0]));
    // Once the fault is lifted, the fourth tick writes its own time, 30600000 + 4 * 10000 =
    // 30640000. The E values of the three failed ticks are not made up for.
    setAtomicWriteFaultsForTest({});
    mClock.advanceMs(RunTimeRecorder::kIntervalMs);
    recorder.Timer1Timer();
    QCOMPARE(readAll(logPath()), QByteArray("[739021]\r\nS=30600000\r\nE=30640000\r\n"));
}

void TestRunTimeLog::memoStaysOneLine_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("会議 3件") << QStringLiteral("会議 3件");
    // CR LF counts as one break and becomes one blank, while a lone CR or LF becomes a blank of
    // its own.
    QTest::newRow("CR LF") << QStringLiteral("一行目\r\n二行目") << QStringLiteral("一行目 二行目");
    QTest::newRow("lone breaks") << QStringLiteral("a\nb\rc") << QStringLiteral("a b c");
    QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
    QTest::newRow("empty") << QString() << QString();
}

void TestRunTimeLog::memoStaysOneLine()
{
    QFETCH(QString, memo);
    QFETCH(QString, stored);
    RunTimeRecorder recorder(logPath());
    mClock.set(at(2024, 5, 15, 8, 30));
    recorder.RecordRunTime(false);
    QVERIFY(recorder.WriteDayMemo(kMay15, memo).ok);
    const QList<QByteArray> lines = readAll(logPath()).split('\n');
    // Header, S, E, M and the empty rest after the last break; clearing a memo the day never had
    // writes no M.
    QCOMPARE(lines.size(), memo.isEmpty() ? 4 : 5);
    // A second log object reads the file afresh, so the memo compared is the one on disk and not
    // one held by the recorder.
    RunTimeLog again(logPath());
    QVERIFY(again.Load());
    QCOMPARE(again.Days().value(0).memo, stored);
}

void TestRunTimeLog::daysReadFromAHandEditedLog()
{
    // Only two sections count. "x" is no number, 0 lies before the first day, and 3652060 is one
    // past 9999-12-31. The second [739021] is ignored, as the first one for a day wins.
    writeAll(logPath(), "[739021]\r\nS=30600000\r\nE=oops\r\nM=a\r\n"
                        "[x]\r\nS=1\r\n"
                        "[0]\r\nS=1\r\n"
                        "[3652060]\r\nS=1\r\n"
                        "[738886]\r\nS=1000\r\nE=2000\r\n"
                        "[739021]\r\nS=5\r\nE=6\r\n");
    RunTimeLog log(logPath());
    QVERIFY(log.Load());
    const QList<RunTimeDay> days = log.Days();
    QCOMPARE(days.size(), 2);
    QCOMPARE(days[0].day, kMay15);
    QCOMPARE(days[0].start, std::optional<qint32>(30600000));
    // An unreadable E leaves just the end unset; the day, its start and its memo still count.
    QCOMPARE(days[0].end, std::nullopt);
    QCOMPARE(days[0].memo, QStringLiteral("a"));
    // January 1 comes after May 15 here: the days are in file order, not sorted, so callers must
    // not take the first and last entries as the range.
    QCOMPARE(days[1].day, qint64(738886));
    QCOMPARE(days[1].end, std::optional<qint32>(2000));
}

QTEST_GUILESS_MAIN(TestRunTimeLog)
#include "test_runtimelog.moc"
