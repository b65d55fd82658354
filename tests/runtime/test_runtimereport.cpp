// The report's rows over a small log and calendar, the rules of the display period and of the
// period dialog.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "calendar/KWCalendarCore.h"
#include "runtime/RunTimeReport.h"

using namespace zt;

namespace {

// Sunday 2024-05-05 (a holiday) is day 739011.
constexpr qint64 kMay05 = 739011;

// Builds a log entry without a file. S and E are optional, as a day in the log may lack either.
RunTimeDay logDay(qint64 day, std::optional<qint32> s, std::optional<qint32> e, const QString &memo = {})
{
    RunTimeDay d;
    d.day = day;
    d.start = s;
    d.end = e;
    d.memo = memo;
    return d;
}

}  // namespace

// The calendar and the log days are set up once in initTestCase() and shared by the tests that
// follow. A test that needs them different makes its own calendar or a copy of the list.
class TestRunTimeReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void detailColumnsFollowTheCalendar();
    void formatHHNN_data();
    void formatHHNN();
    void periodOnShow_data();
    void periodOnShow();
    void reportPeriod_data();
    void reportPeriod();
    void rowOfDay_data();
    void rowOfDay();
    void termCheck_data();
    void termCheck();
    void daysTexts();

private:
    QTemporaryDir mDir;
    KWCalendarCore mCalendar;
    QList<RunTimeDay> mDays;
};

// The fixture: three days of the log in Golden Week, a schedule on one of them, a period of five
// days around them.
void TestRunTimeReport::initTestCase()
{
    const QString schedule = mDir.filePath(QStringLiteral("Schedule.dat"));
    QFile f(schedule);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Both schedules are on May 7. The all-day one stands second in the file but is expected first
    // in the cell, so the rows also check the order in which schedules are shown.
    f.write("202405071000,0,0,0,0,20240507,Meeting,\r\n202405070000,0,0,0,-1,20240507,All day,\r\n");
    // Closing flushes the buffered bytes; without it the calendar could load an empty or
    // incomplete file.
    f.close();
    QVERIFY(mCalendar.LoadScheduleFile(schedule));
    // May 6, 7 and 8, each for a different case of the time span, and May 14, which must not
    // appear in a report that ends on May 9.
    mDays = {logDay(kMay05 + 1, 32400000, 34200000),        // 09:00 - 09:30
             logDay(kMay05 + 2, 43200000, 43230000, QStringLiteral("会議")),  // thirty seconds
             logDay(kMay05 + 3, 50000000, 40000000),        // the clock set back
             logDay(kMay05 + 9, 1, 2)};                     // outside the period
}

void TestRunTimeReport::rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cells");  // columns 0-8 joined by "|"
    QTest::addColumn<bool>("red");
    QTest::newRow("Sunday holiday without a record")
        << 0 << QStringLiteral("1|2024/05/05(日)|大安|こどもの日|||||") << true;
    QTest::newRow("substitute holiday, 09:00 to 09:30")
        << 1 << QStringLiteral("2|2024/05/06(月)|赤口|振替休日|||09:00|09:30|00:30") << true;
    // 12:00:00 to 12:00:30 is a real span that shows as 00:00, unlike the empty cell of a day
    // without a record. The two schedules share one cell, split by a line break.
    QTest::newRow("weekday with schedules and a memo, a span under a minute")
        << 2 << QStringLiteral("3|2024/05/07(火)|先勝||終日  All day\n10:00  Meeting|会議|12:00|12:00|00:00")
        << false;
    // 50000000 is 13:53:20 and 40000000 is 11:06:40. Both times are shown as recorded, but a
    // negative span has no meaningful length and appears as dashes.
    QTest::newRow("E before S")
        << 3 << QStringLiteral("4|2024/05/08(水)|仏滅||||13:53|11:06|--:--") << false;
    QTest::newRow("a day of the period the program did not run")
        << 4 << QStringLiteral("5|2024/05/09(木)|大安||||||") << false;
}

void TestRunTimeReport::rows()
{
    QFETCH(int, row);
    QFETCH(QString, cells);
    QFETCH(bool, red);
    RunTimeReport report(mCalendar);
    // Both ends belong to the period, so May 5 to May 5 + 4 gives five rows. Days missing from the
    // log get a row too.
    report.Build({kMay05, kMay05 + 4}, mDays);
    QCOMPARE(report.RowCount(), 5);
    const RunTimeRow r = report.Row(row);
    QStringList got;
    for (int c = 0; c < RunTimeReport::colCount; ++c)
        got << RunTimeReport::Cell(r, c);
    QCOMPARE(got.join(u'|'), cells);
    QCOMPARE(r.red, red);
    QCOMPARE(r.day, kMay05 + row);
}

// Another date pattern and no rokuyō: the rows follow the calendar and the pattern given.
void TestRunTimeReport::detailColumnsFollowTheCalendar()
{
    // A calendar of its own, because turning off the rokuyō on the shared one would change what
    // rows() expects. It has no schedule loaded either.
    KWCalendarCore calendar;
    calendar.SetShowRoku(false);
    RunTimeReport report(calendar);
    report.SetDateFormat(QStringLiteral("m/d aaaa"));
    report.Build({kMay05, kMay05}, {});
    const RunTimeRow r = report.Row(0);
    QCOMPARE(r.dateText, QStringLiteral("5/5 日曜日"));
    QCOMPARE(r.rokuyou, QString());
    QCOMPARE(r.schedules, QString());
    // With no log days given, the red mark can only come from the calendar.
    QVERIFY(r.red);
    QCOMPARE(report.Row(1).no, QString());  // past the last row: an empty row, no crash
}

void TestRunTimeReport::formatHHNN_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << qint64(0) << QStringLiteral("00:00");
    QTest::newRow("under a minute") << qint64(59999) << QStringLiteral("00:00");
    // 30659000 is 08:30:59. Seconds are cut off, not rounded, so the text never runs ahead of the
    // clock, and the last moment of a day stays 23:59 instead of becoming 24:00.
    QTest::newRow("seconds dropped") << qint64(30659000) << QStringLiteral("08:30");
    QTest::newRow("last moment of a day") << qint64(86399999) << QStringLiteral("23:59");
}

void TestRunTimeReport::formatHHNN()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(FormatHHNN(ms), text);
}

void TestRunTimeReport::periodOnShow_data()
{
    // -1 stands for "none" in the kept and the stored values alike.
    QTest::addColumn<qint64>("keptStart");
    QTest::addColumn<qint64>("keptEnd");
    QTest::addColumn<qint64>("storedStart");
    QTest::addColumn<qint64>("storedEnd");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<bool>("endMoved");
    const qint64 today = kMay05;
    // Only the end is filled in. The start stays -1, which ReportPeriod() later turns into the
    // first day of the log.
    QTest::newRow("first opening, nothing stored: end becomes today")
        << qint64(-1) << qint64(-1) << qint64(-1) << qint64(-1) << qint64(-1) << today << true;
    // An end after today is left alone; the end moves only when it is missing or already past.
    QTest::newRow("first opening takes the stored period")
        << qint64(-1) << qint64(-1) << today - 10 << today + 3 << today - 10 << today + 3 << false;
    QTest::newRow("a kept period wins over the stored one")
        << today - 5 << today << today - 10 << today + 3 << today - 5 << today << false;
    QTest::newRow("opened on a later day: the end follows")
        << today - 5 << today - 2 << qint64(-1) << qint64(-1) << today - 5 << today << true;
}

void TestRunTimeReport::periodOnShow()
{
    QFETCH(qint64, keptStart);
    QFETCH(qint64, keptEnd);
    QFETCH(qint64, storedStart);
    QFETCH(qint64, storedEnd);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(bool, endMoved);
    // Starts as the opposite of the expected value, so a function that never set the flag would
    // fail in either case.
    bool moved = !endMoved;
    const RunTimePeriod p = PeriodOnShow({keptStart, keptEnd}, storedStart, storedEnd, kMay05, &moved);
    QCOMPARE(p.start, start);
    QCOMPARE(p.end, end);
    QCOMPARE(moved, endMoved);
}

void TestRunTimeReport::reportPeriod_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<bool>("withLog");
    QTest::addColumn<qint64>("wantStart");
    QTest::addColumn<qint64>("wantEnd");
    const qint64 today = kMay05 + 20;
    QTest::newRow("no period: the log's first to last day, in any file order")
        << qint64(-1) << today << true << kMay05 + 1 << kMay05 + 9;
    QTest::newRow("no period and an empty log: today") << qint64(-1) << today << false << today << today;
    QTest::newRow("a chosen period stays") << kMay05 << today << true << kMay05 << today;
    // The start is pulled back to the end, giving one day; the two are not swapped.
    QTest::newRow("start after end (hand-edited): one day")
        << today + 100 << today << true << today << today;
    // -7 is not the "none" mark, so the log's days don't come into it: each end is moved to the
    // nearest valid day.
    QTest::newRow("days before year 1 and after 9999 are brought in")
        << qint64(-7) << qint64(99999999) << true << kFirstDayNumber << kLastDayNumber;
}

void TestRunTimeReport::reportPeriod()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(bool, withLog);
    QFETCH(qint64, wantStart);
    QFETCH(qint64, wantEnd);
    QList<RunTimeDay> days = mDays;
    // Puts the latest day of the log first and the earliest last. Taking the first and last
    // entries would give a reversed period, so the range has to come from the smallest and largest
    // day.
    std::swap(days[0], days[3]);
    const RunTimePeriod p = ReportPeriod({start, end}, withLog ? days : QList<RunTimeDay>{}, kMay05 + 20);
    QCOMPARE(p.start, wantStart);
    QCOMPARE(p.end, wantEnd);
    // Even the longest period builds at once: rows are made when asked for.
    RunTimeReport report(mCalendar);
    report.Build(p, days);
    // The widest row covers years 1 to 9999, more than 3.6 million days. Asking for the last one
    // checks that a row far into the period still gets the right day.
    QCOMPARE(report.RowCount(), int(wantEnd - wantStart + 1));
    QCOMPARE(report.Row(report.RowCount() - 1).day, wantEnd);
}

void TestRunTimeReport::rowOfDay_data()
{
    QTest::addColumn<qint64>("day");
    QTest::addColumn<int>("row");
    QTest::newRow("before the period: the first row") << kMay05 - 30 << 0;
    QTest::newRow("first day") << kMay05 << 0;
    QTest::newRow("inside") << kMay05 + 3 << 3;
    QTest::newRow("last day") << kMay05 + 4 << 4;
    QTest::newRow("after the period: the last row") << kMay05 + 400 << 4;
}

void TestRunTimeReport::rowOfDay()
{
    QFETCH(qint64, day);
    QFETCH(int, row);
    RunTimeReport report(mCalendar);
    report.Build({kMay05, kMay05 + 4}, mDays);
    QCOMPARE(report.RowOfDay(day), row);
    // A report that was never built has no rows to fall back on, so it answers -1 instead of the
    // nearest row.
    RunTimeReport empty(mCalendar);
    QCOMPARE(empty.RowOfDay(day), -1);
}

void TestRunTimeReport::termCheck_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // Held as int, so the enum needn't be registered as a type for the data table.
    QTest::addColumn<int>("check");
    const QDate today(2024, 5, 15);
    QTest::newRow("today alone") << today << today << int(TermCheck::Ok);
    QTest::newRow("past to future") << today.addYears(-2) << today.addDays(30) << int(TermCheck::Ok);
    QTest::newRow("reversed") << today.addDays(2) << today.addDays(1) << int(TermCheck::Reversed);
    // Both rules are broken here, and the reversal is the one reported. A start in the past is
    // allowed, as the row from two years ago shows; only the end is held against today.
    QTest::newRow("reversed and in the past: reversal first")
        << today.addDays(-1) << today.addDays(-2) << int(TermCheck::Reversed);
    QTest::newRow("end yesterday") << today.addDays(-9) << today.addDays(-1) << int(TermCheck::EndBeforeToday);
}

void TestRunTimeReport::termCheck()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, check);
    // The date passed as today must be the one termCheck_data() builds its rows around.
    QCOMPARE(int(CheckTerm(start, end, QDate(2024, 5, 15))), check);
}

void TestRunTimeReport::daysTexts()
{
    // Both ends count: 366 + 365 + 365 = 1096 days, with 2024 a leap year. The same date twice is
    // therefore one day, not zero.
    QCOMPARE(TermDaysText(QDate(2024, 1, 1), QDate(2026, 12, 31)), QStringLiteral("表示期間は、1,096日間です"));
    QCOMPARE(TermDaysText(QDate(2024, 1, 1), QDate(2024, 1, 1)), QStringLiteral("表示期間は、1日間です"));
    QCOMPARE(TermCheckMessage(TermCheck::Reversed), QStringLiteral("期間が逆転しています。\r\n正しく設定してください。"));
    QCOMPARE(TermCheckMessage(TermCheck::EndBeforeToday), QStringLiteral("表示終了日付に本日より前の日付は指定出来ません"));
    RunTimeReport report(mCalendar);
    // 1233 days after the start makes 1234 rows, enough to bring out the thousands separator.
    report.Build({kMay05, kMay05 + 1233}, mDays);
    QCOMPARE(report.DaysText(), QStringLiteral("表示日数=1,234日間"));
}

QTEST_GUILESS_MAIN(TestRunTimeReport)
#include "test_runtimereport.moc"
