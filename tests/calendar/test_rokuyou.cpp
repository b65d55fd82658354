// Rokuyō from the lunisolar calendar, old month names, weekday names and week numbers.
#include <QtTest>

#include "calendar/CalendarNames.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/LunarCalendar.h"

using namespace zt;

namespace {

// Checks the lunisolar table and the names and week numbers built on it, for the years 2001 to
// 2039. The rokuyō of a day follows from its lunar month and day as (month + day - 2) % 6, so the
// tests first settle the month starts and then the names derived from them. Expected values come
// from rows in the code or from tab-separated reference files, which readTable splits into fields.
// Many checks go through the free functions and again through KWCalendarCore, whose properties
// choose the script, the language and the way weeks are counted.
QList<QStringList> readTable(const QString &name)
{
    QFile f(QStringLiteral(ZETTO_TEST_DATA "/calendar/") + name);
    // An unreadable file gives an empty list, and the callers' checks on the row count turn that
    // into a failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
        // Skips comments and blank lines, including the empty piece after the final newline.
        // Splitting is on '\n' alone, so Windows line ends would leave a '\r' in the last field.
        if (!line.isEmpty() && !line.startsWith('#'))
            rows << line.split('\t');
    }
    return rows;
}

QDate iso(const QString &s) { return QDate::fromString(s, Qt::ISODate); }

}  // namespace

class TestRokuyou : public QObject {
    Q_OBJECT
private slots:
    void generatedTableIsCurrent();
    void edgeCases_data();
    void edgeCases();
    void firstDaysOfMonth1_data();
    void firstDaysOfMonth1();
    void leapMonths_data();
    void leapMonths();
    void samplesAcrossTheRange();
    void cycleWithinMonths();
    void showRokuAndKana();
    void monthNames_data();
    void monthNames();
    void weekdayNames_data();
    void weekdayNames();
    void standardWeekNumbers_data();
    void standardWeekNumbers();
    void weekNoMin3MatchesIsoTable();
    void weekNoMin1CountsFromJanuary1();
    void weekNoFrom_data();
    void weekNoFrom();
};

// The committed table is exactly what the astronomy gives today.
void TestRokuyou::generatedTableIsCurrent()
{
    QString error;
    // An empty result signals failure, with the reason in error.
    const auto months = ComputeLunarMonths(RokuyouFirstDay(), RokuyouLastDay(), &error);
    QVERIFY2(!months.empty(), qPrintable(error));
    // The sizes must agree before the loop, which uses one index for both tables.
    QCOMPARE(months.size(), LunarMonthTable().size());
    for (size_t i = 0; i < months.size(); ++i)
        QVERIFY2(months[i] == LunarMonthTable()[i], qPrintable(months[i].first.toString(Qt::ISODate)));
    QFile f(QStringLiteral(ZETTO_TEST_DATA "/../../src/calendar/LunarMonthTable.inc"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares the source text itself, so even a change of layout in the .inc file fails; it has
    // to be written from LunarMonthTableSource.
    QCOMPARE(QString::fromUtf8(f.readAll()), LunarMonthTableSource(months));
    // 39 years of 365 days plus 9 leap days make 14244; the + 1 counts both the first and the last
    // day.
    QCOMPARE(RokuyouFirstDay().daysTo(RokuyouLastDay()) + 1, 14244);
}

void TestRokuyou::edgeCases_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("name");
    QTest::newRow("before the range") << QDate(2000, 12, 31) << "----";
    QTest::newRow("after the range") << QDate(2040, 1, 1) << "----";
    QTest::newRow("first day") << QDate(2001, 1, 1) << "赤口";
    QTest::newRow("last day") << QDate(2039, 12, 31) << "友引";
    QTest::newRow("month 1 of 2001") << QDate(2001, 1, 24) << "先勝";
    // Month 12, day 30 gives (12 + 30 - 2) % 6 = 4, 大安. The next day starts month 1, so the index
    // jumps to 0, 先勝, instead of going on to 5.
    QTest::newRow("day 30 of month 12") << QDate(2027, 2, 6) << "大安";
    QTest::newRow("2027 month 1 (after midnight)") << QDate(2027, 2, 7) << "先勝";
    QTest::newRow("2028 month 1 (after midnight)") << QDate(2028, 1, 27) << "先勝";
    QTest::newRow("2028 day before") << QDate(2028, 1, 26) << "大安";
    // A lunar month starts on the Japanese calendar day of its new moon. At 00:01 on 2 December a
    // few minutes' error in the astronomy would move the start to 1 December and change the names
    // of the whole month.
    QTest::newRow("new moon 00:01 JST, day before") << QDate(2005, 12, 1) << "先負";
    QTest::newRow("new moon 00:01 JST") << QDate(2005, 12, 2) << "大安";
    QTest::newRow("new moon 23:58 JST") << QDate(2017, 2, 26) << "友引";
    QTest::newRow("new moon 00:02 JST") << QDate(2012, 6, 20) << "大安";
    // A leap month counts with the number it repeats: both months 11 give (11 + 1 - 2) % 6 = 4,
    // 大安.
    QTest::newRow("leap month 11 of 2033") << QDate(2033, 12, 22) << "大安";
    QTest::newRow("month 11 of 2033") << QDate(2033, 11, 22) << "大安";
    QTest::newRow("month 12 of 2034") << QDate(2034, 1, 20) << "赤口";
    QTest::newRow("month 1 of 2034") << QDate(2034, 2, 19) << "先勝";
    QTest::newRow("invalid date") << QDate() << "----";
}

void TestRokuyou::edgeCases()
{
    QFETCH(QDate, day);
    QFETCH(QString, name);
    QCOMPARE(RokuyouOf(day, true), name);
    KWCalendarCore core;
    // CalendarDate needs a real date, so the invalid row is replaced by a day in year 1, which
    // lies outside the range and gives the same dashes.
    QCOMPARE(core.GetRokuyou(CalendarDate(day.isValid() ? day : QDate(1, 1, 1))),
             day.isValid() ? name : QStringLiteral("----"));
}

void TestRokuyou::firstDaysOfMonth1_data()
{
    QTest::addColumn<QDate>("first");
    // One date for each year from 2001 to 2039, the range of the table.
    const char *days[] = {"2001-01-24", "2002-02-12", "2003-02-01", "2004-01-22", "2005-02-09", "2006-01-29",
                          "2007-02-18", "2008-02-07", "2009-01-26", "2010-02-14", "2011-02-03", "2012-01-23",
                          "2013-02-10", "2014-01-31", "2015-02-19", "2016-02-08", "2017-01-28", "2018-02-16",
                          "2019-02-05", "2020-01-25", "2021-02-12", "2022-02-01", "2023-01-22", "2024-02-10",
                          "2025-01-29", "2026-02-17", "2027-02-07", "2028-01-27", "2029-02-13", "2030-02-03",
                          "2031-01-23", "2032-02-11", "2033-01-31", "2034-02-19", "2035-02-08", "2036-01-28",
                          "2037-02-15", "2038-02-04", "2039-01-24"};
    for (const char *d : days)
        QTest::newRow(d) << iso(QString::fromLatin1(d));
}

void TestRokuyou::firstDaysOfMonth1()
{
    QFETCH(QDate, first);
    int month = 0, day = 0;
    // Starts as true, so the check below passes only if LunarDateOf really writes the flag.
    bool leap = true;
    QVERIFY(LunarDateOf(first, month, day, leap));
    QCOMPARE(month, 1);
    QCOMPARE(day, 1);
    QVERIFY(!leap);
    QCOMPARE(RokuyouOf(first, true), QStringLiteral("先勝"));
    // The day before ends month 12 (29 or 30 days).
    QVERIFY(LunarDateOf(first.addDays(-1), month, day, leap));
    QCOMPARE(month, 12);
    QVERIFY(day == 29 || day == 30);
}

void TestRokuyou::leapMonths_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("first");
    const struct {
        int month;
        const char *first;
    } leaps[] = {{4, "2001-05-23"}, {2, "2004-03-21"},  {7, "2006-08-24"}, {5, "2009-06-23"}, {3, "2012-04-21"},
                 {9, "2014-10-24"}, {5, "2017-06-24"},  {4, "2020-05-23"}, {2, "2023-03-22"}, {6, "2025-07-25"},
                 {5, "2028-06-23"}, {3, "2031-04-22"}, {11, "2033-12-22"}, {6, "2036-07-23"}, {5, "2039-06-22"}};
    for (const auto &l : leaps)
        QTest::newRow(l.first) << l.month << iso(QString::fromLatin1(l.first));
}

void TestRokuyou::leapMonths()
{
    QFETCH(int, month);
    QFETCH(QDate, first);
    int m = 0, d = 0;
    bool leap = false;
    QVERIFY(LunarDateOf(first, m, d, leap));
    QCOMPARE(m, month);
    QCOMPARE(d, 1);
    QVERIFY(leap);
    // A leap month starts with the rokuyō of the month it repeats.
    QCOMPARE(RokuyouIndex(first), (month - 1) % 6);
    // Exactly these 15 months are leap months.
    const auto &table = LunarMonthTable();
    // The count leaves out the table's last entry, and end() - 1 requires a table that is not
    // empty.
    QCOMPARE(std::count_if(table.begin(), table.end() - 1, [](const LunarMonthStart &s) { return s.leap; }), 15);
}

// Independent reference values (computed with another ephemeris) for the first and last day of
// every lunar month and the 1st and 15th of every month of the range.
void TestRokuyou::samplesAcrossTheRange()
{
    const auto rows = readTable(QStringLiteral("rokuyou_samples.tsv"));
    // The 39 years have 468 months with two samples each, and about 482 lunar months with two
    // each, roughly 1900 rows before shared days. A truncated file falls below the limit.
    QVERIFY(rows.size() > 1800);
    for (const QStringList &r : rows)
        QVERIFY2(RokuyouOf(iso(r[0]), true) == r[1], qPrintable(r[0] + " expected " + r[1]));
}

// Every month runs 29 or 30 days and the index rises by one a day inside it.
void TestRokuyou::cycleWithinMonths()
{
    // -1 means no previous day yet, as on the first day of the range.
    int prevIndex = -1;
    for (QDate d = RokuyouFirstDay(); d <= RokuyouLastDay(); d = d.addDays(1)) {
        int month, day;
        bool leap;
        QVERIFY(LunarDateOf(d, month, day, leap));
        QVERIFY2(day >= 1 && day <= 30, qPrintable(d.toString(Qt::ISODate)));
        const int index = RokuyouIndex(d);
        QCOMPARE(index, (month + day - 2) % 6);
        // Day 1 is left out because the index restarts there from the new month's number rather
        // than continuing.
        if (day > 1 && prevIndex >= 0)
            QCOMPARE(index, (prevIndex + 1) % 6);
        prevIndex = index;
    }
}

void TestRokuyou::showRokuAndKana()
{
    KWCalendarCore core;
    const TDateTime d = CalendarDate(2001, 1, 24);
    QCOMPARE(core.GetRokuyou(d), QStringLiteral("先勝"));
    core.SetRokuyou(false);
    const QStringList kana = {"せんしょう", "ともびき", "さきまけ", "ぶつめつ", "たいあん", "じゃっこう"};
    // d is day 1 of month 1, so adding 0 to 5 days runs through the indexes 0 to 5 in order.
    // Adding 1 to a TDateTime moves it one day.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(core.GetRokuyou(d + i), kana[i]);
    QCOMPARE(core.GetRokuyou(CalendarDate(2040, 1, 1)), QStringLiteral("----"));
    // ShowRoku takes precedence over the other outcomes: the text is empty even for 1990, which
    // would otherwise give dashes.
    core.SetShowRoku(false);
    QCOMPARE(core.GetRokuyou(d), QString());
    QCOMPARE(core.GetRokuyou(CalendarDate(1990, 1, 1)), QString());
}

void TestRokuyou::monthNames_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("kanji");
    QTest::addColumn<QString>("kana");
    const QStringList kanji = {"睦月", "如月", "弥生", "卯月", "皐月", "水無月", "文月", "葉月", "長月", "神無月", "霜月", "師走"};
    const QStringList kana = {"むつき", "きさらぎ", "やよい", "うつき", "さつき", "みなづき",
                              "ふつき", "はつき", "ながつき", "かんなづき", "しもつき", "しわす"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("%d", m) << m << kanji[m - 1] << kana[m - 1];
    // 0 and 13 lie just outside the valid months and must give dashes rather than read past the
    // name list.
    QTest::newRow("0") << 0 << "----" << "----";
    QTest::newRow("13") << 13 << "----" << "----";
}

void TestRokuyou::monthNames()
{
    QFETCH(int, month);
    QFETCH(QString, kanji);
    QFETCH(QString, kana);
    QCOMPARE(GetMonthName(month, true), kanji);
    QCOMPARE(GetMonthName(month, false), kana);
}

void TestRokuyou::weekdayNames_data()
{
    QTest::addColumn<int>("week");
    QTest::addColumn<QString>("japanese");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("jaShort");
    QTest::addColumn<QString>("enShort");
    QTest::newRow("Sunday") << 0 << "日曜" << "Sunday" << "日" << "Su";
    QTest::newRow("Wednesday") << 3 << "水曜" << "Wednesday" << "水" << "We";
    QTest::newRow("Saturday") << 6 << "土曜" << "Saturday" << "土" << "Sa";
    // Weekdays run from 0 for Sunday to 6 for Saturday. Outside that, the number of dashes depends
    // on the form: four for Japanese, six for English and two for either short form.
    QTest::newRow("7") << 7 << "----" << "------" << "--" << "--";
    QTest::newRow("-1") << -1 << "----" << "------" << "--" << "--";
}

void TestRokuyou::weekdayNames()
{
    QFETCH(int, week);
    QFETCH(QString, japanese);
    QFETCH(QString, english);
    QFETCH(QString, jaShort);
    QFETCH(QString, enShort);
    KWCalendarCore core;
    // A new core has WeekName on, which selects the Japanese names; the second argument selects
    // the short form.
    QCOMPARE(core.GetWeekName(week, false), japanese);
    QCOMPARE(core.GetWeekName(week, true), jaShort);
    core.SetWeekName(false);
    QCOMPARE(core.GetWeekName(week, false), english);
    QCOMPARE(core.GetWeekName(week, true), enShort);
}

void TestRokuyou::standardWeekNumbers_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("year");  // the year of the month block
    QTest::addColumn<int>("weekNoMin");
    QTest::addColumn<int>("week");
    QTest::newRow("Sunday 2023-01-01") << QDate(2023, 1, 1) << 2023 << 3 << 1;
    QTest::newRow("Sunday 2022-01-02") << QDate(2022, 1, 2) << 2022 << 3 << 1;
    QTest::newRow("Saturday 2022-01-01") << QDate(2022, 1, 1) << 2022 << 3 << 52;
    // This day and 3 January 2026 share one Sunday-to-Saturday row. The year of the month block
    // decides: 53 under December 2025, but 1 under January 2026.
    QTest::newRow("2025-12-28 in December") << QDate(2025, 12, 28) << 2025 << 3 << 53;
    QTest::newRow("2026-01-03 in January") << QDate(2026, 1, 3) << 2026 << 3 << 1;
    // WeekNoMin is the number of January days a row needs to be week 1. The row ending on 1
    // January 2022 has one, enough for 1 but not for 3, which gave 52 above.
    QTest::newRow("min 1: week of Jan 1") << QDate(2022, 1, 1) << 2022 << 1 << 1;
    QTest::newRow("min 7: Jan 1 Sunday") << QDate(2023, 1, 7) << 2023 << 7 << 1;
    // The row from 31 December to 6 January has six January days, one short of seven, so it still
    // belongs to the old year.
    QTest::newRow("min 7: Jan 1 Monday") << QDate(2024, 1, 6) << 2024 << 7 << 53;
    QTest::newRow("min 7: 2024-01-07") << QDate(2024, 1, 7) << 2024 << 7 << 1;
}

void TestRokuyou::standardWeekNumbers()
{
    QFETCH(QDate, day);
    QFETCH(int, year);
    QFETCH(int, weekNoMin);
    QFETCH(int, week);
    QCOMPARE(StandardWeekNoOfDay(day, year, weekNoMin), week);
    KWCalendarCore core;
    core.SetWeekNoMin(weekNoMin);
    QCOMPARE(core.GetWeekNo(day, year), week);
}

// Reference built with Python's isocalendar(): with WeekNoMin 3 a row is labelled with the ISO week
// of its Monday, except December rows whose Sunday is 28-31 December (53 there).
void TestRokuyou::weekNoMin3MatchesIsoTable()
{
    const auto rows = readTable(QStringLiteral("weekno_min3.tsv"));
    QVERIFY(rows.size() > 4000);
    for (const QStringList &r : rows) {
        const QDate d = iso(r[0]);
        QVERIFY2(StandardWeekNoOfDay(d, d.year(), 3) == r[1].toInt(), qPrintable(r[0]));
    }
}

void TestRokuyou::weekNoMin1CountsFromJanuary1()
{
    for (int y = 2001; y <= 2039; ++y) {
        const QDate jan1(y, 1, 1);
        // Qt numbers Sunday 7, and % 7 turns that into 0, so this is the Sunday on or before 1
        // January. In 2022, 1 January is a Saturday, 6, which leads back to 26 December 2021.
        const QDate firstSunday = jan1.addDays(-(jan1.dayOfWeek() % 7));
        for (QDate d = jan1; d.year() == y; d = d.addDays(1))
            QCOMPARE(StandardWeekNoOfDay(d, y, 1), int(firstSunday.daysTo(d) / 7) + 1);
    }
}

void TestRokuyou::weekNoFrom_data()
{
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<int>("startDay");
    QTest::addColumn<QDate>("saturday");
    QTest::addColumn<int>("week");
    QTest::newRow("April 1, 2024-04-06") << 4 << 1 << QDate(2024, 4, 6) << 1;
    QTest::newRow("April 1, 2024-04-13") << 4 << 1 << QDate(2024, 4, 13) << 2;
    // The Saturday lies before 1 April 2024, so counting starts at 1 April 2023, itself a
    // Saturday. 364 days later is 52 full weeks on, hence week 53.
    QTest::newRow("April 1, 2024-03-30 from 2023") << 4 << 1 << QDate(2024, 3, 30) << 53;
    QTest::newRow("January 1, 2022-01-01") << 1 << 1 << QDate(2022, 1, 1) << 1;
    QTest::newRow("April 31 counts as April 30") << 4 << 31 << QDate(2024, 5, 4) << 1;
    QTest::newRow("February 29 in a common year") << 2 << 29 << QDate(2025, 3, 1) << 1;
}

void TestRokuyou::weekNoFrom()
{
    QFETCH(int, startMonth);
    QFETCH(int, startDay);
    QFETCH(QDate, saturday);
    QFETCH(int, week);
    QCOMPARE(GetWeekNoFrom(saturday.year(), startMonth, startDay, saturday.year(), saturday.month(), saturday.day()),
             week);
    // The rows with day 29 or 31 are left out because SetWeekNoDay would clamp the day before it
    // is used.
    if (startDay <= 28) {
        KWCalendarCore core;
        core.SetWeekNoEx(true);
        // The month is set before the day, since the limit for the day depends on it.
        core.SetWeekNoMonth(startMonth);
        core.SetWeekNoDay(startDay);
        // Any day of the row gives the Saturday's label.
        QCOMPARE(core.GetWeekNo(saturday.addDays(-6), saturday.addDays(-6).year()), week);
    }
}

QTEST_APPLESS_MAIN(TestRokuyou)
#include "test_rokuyou.moc"
