// The calendar core: layout metrics, navigation, property defaults and clamps, day texts.
#include <QtTest>

#include "calendar/KWCalendarCore.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"

using namespace zt;

namespace {

// Checks KWCalendarCore without a window, with time frozen at noon on 15 May 2024. A Fixture
// installs the fake clock, builds the core, counts its repaint and refresh requests through hooks
// and lays out the view. The tests then set dates or properties and read the resulting state back
// through the getters. In the data-driven tests a _data slot supplies the rows, and the slot of
// the same name runs once per row with a new Fixture. The clock has to be in place before the core
// exists, and the counters have to be cleared after setup that may ask for drawing.
const QDateTime kNow(QDate(2024, 5, 15), QTime(12, 0));

// Drops the time of day, so dates that differ only in their clock time compare equal.
QDate dateOf(TDateTime dt) { return DateTimeToQDate(dt); }

// A core laid out as 2 × 2 months: 400 × 276 pixels with a 12-pixel font.
struct ClockScope {
    FakeClock clock{kNow};
    ClockScope() { setClock(&clock); }
    // The destructor body runs before the clock member is destroyed, so the global pointer is
    // cleared while the clock still exists.
    ~ClockScope() { setClock(nullptr); }
};

// The first shown month follows the current date whenever that lies in it or before it, so a
// start inside the first month makes the current date the first shown day.
struct Fixture {
    ClockScope clockScope;  // before the core: it reads "now" when it is made
    KWCalendarCore core;
    int repaints = 0;
    int refreshes = 0;
    Fixture()
    {
        // The hooks capture this, so a Fixture has to stay where it was built; a copy would go on
        // counting in the old object.
        core.hooks().repaint = [this] { ++repaints; };
        core.hooks().refresh = [this] { ++refreshes; };
        core.SetViewMetrics(400, 276, 12);
    }
    // Current date fdate, first shown month from top.
    void start(const QDate &fdate, const QDate &top)
    {
        core.SetDate(CalendarDate(fdate));
        core.SetDateTop(CalendarDate(top));
        core.Repaint();
        // Cleared last, so that requests made by the three calls above don't count towards the
        // operation under test.
        repaints = refreshes = 0;
    }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each test with its
// _data slot by name, so renaming one without the other leaves the test without rows.
class TestKWCalendarCore : public QObject {
    Q_OBJECT
private slots:
    void layoutMetrics_data();
    void layoutMetrics();
    void navigation_data();
    void navigation();
    void isChangeCalendar_data();
    void isChangeCalendar();
    void clickDateAndDiary();
    void defaults();
    void setterClamps_data();
    void setterClamps();
    void repaintOnlyOnChange();
    void daySpan_data();
    void daySpan();
    void dateColorAndCurrentHoliday();
};

void TestKWCalendarCore::layoutMetrics_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("showWeekNo");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("xLen");
    QTest::addColumn<int>("yLen");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("grid 400 x 276") << false << true << 400 << 276 << 22 << 16 << 2 << 2;
    // A height of 275 is one pixel short of the 276 that holds two rows of months in the case
    // above.
    QTest::newRow("grid just too small") << false << true << 355 << 275 << 22 << 16 << 1 << 1;
    // Without the week column two months fit in 334 pixels, while 355 pixels with the column hold
    // one.
    QTest::newRow("no week column gives room") << false << false << 334 << 138 << 22 << 16 << 2 << 1;
    // The view has room for far more months than this; the result stops at 12 columns and 10 rows.
    QTest::newRow("grid at most 12 x 10") << false << true << 10000 << 10000 << 22 << 16 << 12 << 10;
    // An empty view still counts as one month, so DateLast falls in the same month as DateTop and
    // the month arithmetic never works with zero.
    QTest::newRow("no size") << false << true << 0 << 0 << 22 << 16 << 1 << 1;
    QTest::newRow("list") << true << true << 400 << 276 << 22 << 16 << 2 << 1;
    // In the list layout the row height follows the view height: 16 at 276 pixels, as in the grid,
    // but 30 at 990.
    QTest::newRow("list tall rows") << true << true << 182 << 990 << 22 << 30 << 1 << 1;
}

void TestKWCalendarCore::layoutMetrics()
{
    QFETCH(bool, list);
    QFETCH(bool, showWeekNo);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, xLen);
    QFETCH(int, yLen);
    QFETCH(int, columns);
    QFETCH(int, rows);
    Fixture f;
    // Both modes are set before the metrics, so the pass that yields the checked values already
    // sees them.
    f.core.SetList(list);
    f.core.SetShowWeekNo(showWeekNo);
    f.core.SetViewMetrics(width, height, 12);
    QCOMPARE(f.core.XLen(), xLen);
    QCOMPARE(f.core.YLen(), yLen);
    QCOMPARE(f.core.MonthColumns(), columns);
    QCOMPARE(f.core.MonthRows(), rows);
    const QDate top = dateOf(f.core.DateTop());
    // DateLast is the first day of the last shown month. With May 2024 on top and 2 × 2 months it
    // is May plus 3, 1 August 2024.
    QCOMPARE(dateOf(f.core.DateLast()), QDate(top.year(), top.month(), 1).addMonths(columns * rows - 1));
}

// From a current date and first shown month, one operation, then the current date and the first
// and last shown months (2 × 2 layout).
void TestKWCalendarCore::navigation_data()
{
    QTest::addColumn<QDate>("fdate");
    QTest::addColumn<QDate>("top");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QDate>("expDate");
    QTest::addColumn<QDate>("expTop");
    QTest::addColumn<QDate>("expLast");
    auto d = [](int y, int m, int dd) { return QDate(y, m, dd); };

    // April to July are shown afterwards, so 20 August drops out at the end and the date moves to
    // the first day of the new last month.
    QTest::newRow("PrevMonth, date in the last month") << d(2024, 8, 20) << d(2024, 5, 1) << "PrevMonth"
        << d(2024, 7, 1) << d(2024, 4, 1) << d(2024, 7, 1);
    QTest::newRow("PrevMonth, date stays") << d(2024, 6, 10) << d(2024, 5, 1) << "PrevMonth"
        << d(2024, 6, 10) << d(2024, 4, 1) << d(2024, 7, 1);
    QTest::newRow("PrevMonth over a year") << d(2024, 2, 10) << d(2024, 1, 1) << "PrevMonth"
        << d(2024, 2, 10) << d(2023, 12, 1) << d(2024, 3, 1);
    // The mirror case: May drops out at the front, so the date moves to the first day of the new
    // first month instead of keeping its day 31.
    QTest::newRow("NextMonth, date in the first month") << d(2024, 5, 31) << d(2024, 5, 1) << "NextMonth"
        << d(2024, 6, 1) << d(2024, 6, 1) << d(2024, 9, 1);
    QTest::newRow("NextMonth over a year") << d(2024, 12, 15) << d(2024, 11, 1) << "NextMonth"
        << d(2024, 12, 15) << d(2024, 12, 15) << d(2025, 3, 1);
    // PrevYear goes to January of the shown year, or to January of the year before if January is
    // already on top. Here January 2025 leads to January 2024; in the next case March 2025 leads
    // to January 2025.
    QTest::newRow("PrevYear from January") << d(2025, 2, 10) << d(2025, 1, 1) << "PrevYear"
        << d(2024, 1, 1) << d(2024, 1, 1) << d(2024, 4, 1);
    QTest::newRow("PrevYear from March") << d(2025, 4, 10) << d(2025, 3, 1) << "PrevYear"
        << d(2025, 1, 1) << d(2025, 1, 1) << d(2025, 4, 1);
    QTest::newRow("NextYear") << d(2025, 9, 9) << d(2025, 8, 1) << "NextYear"
        << d(2026, 1, 1) << d(2026, 1, 1) << d(2026, 4, 1);
    // May is already among the shown months March to June, yet ShowToday still brings it to the
    // top.
    QTest::newRow("ShowToday, today after the first month") << d(2024, 4, 10) << d(2024, 3, 1) << "ShowToday"
        << d(2024, 5, 15) << d(2024, 5, 15) << d(2024, 8, 1);
    QTest::newRow("ShowToday, today before the first month") << d(2024, 9, 1) << d(2024, 8, 1) << "ShowToday"
        << d(2024, 5, 15) << d(2024, 5, 15) << d(2024, 8, 1);
    // The months shift just far enough to make September the last one, so June becomes the first;
    // the new date does not go to the top.
    QTest::newRow("NextDay leaves the shown months") << d(2024, 8, 31) << d(2024, 5, 1) << "NextDay"
        << d(2024, 9, 1) << d(2024, 6, 1) << d(2024, 9, 1);
    // Going backwards, the date's own month becomes the first one, and the top takes the date's
    // day, 30 April.
    QTest::newRow("PrevDay into the month before") << d(2024, 5, 1) << d(2024, 5, 1) << "PrevDay"
        << d(2024, 4, 30) << d(2024, 4, 30) << d(2024, 7, 1);
    QTest::newRow("NextWeek inside") << d(2024, 5, 3) << d(2024, 5, 1) << "NextWeek"
        << d(2024, 5, 10) << d(2024, 5, 10) << d(2024, 8, 1);
    QTest::newRow("PrevWeek into the month before") << d(2024, 5, 3) << d(2024, 5, 1) << "PrevWeek"
        << d(2024, 4, 26) << d(2024, 4, 26) << d(2024, 7, 1);
    // The start date 3 May lies in the first month, so the top has already become 3 May. August is
    // shown, so SetDate leaves the top alone.
    QTest::newRow("SetDate inside") << d(2024, 5, 3) << d(2024, 5, 1) << "SetDate 2024-08-31"
        << d(2024, 8, 31) << d(2024, 5, 3) << d(2024, 8, 1);
    // January to April are shown and May is needed, so the top moves on one month. 31 January plus
    // one month is cut to 29 February, the last day of that month in 2024.
    QTest::newRow("SetDate shifts a first month on the 31st") << d(2024, 1, 31) << d(2024, 1, 31)
        << "SetDate 2024-05-10" << d(2024, 5, 10) << d(2024, 2, 29) << d(2024, 5, 1);
    // January 2025 lies five months after August 2024, so the top moves by five months as well,
    // from 3 May to 3 October.
    QTest::newRow("SetDate far ahead") << d(2024, 5, 3) << d(2024, 5, 1) << "SetDate 2025-01-20"
        << d(2025, 1, 20) << d(2024, 10, 3) << d(2025, 1, 1);
    QTest::newRow("click then MoveDay") << d(2024, 5, 3) << d(2024, 5, 1) << "Click 2024-07-04"
        << d(2024, 7, 4) << d(2024, 5, 3) << d(2024, 8, 1);
}

void TestKWCalendarCore::navigation()
{
    QFETCH(QDate, fdate);
    QFETCH(QDate, top);
    QFETCH(QString, op);
    QFETCH(QDate, expDate);
    QFETCH(QDate, expTop);
    QFETCH(QDate, expLast);
    Fixture f;
    f.start(fdate, top);
    QCOMPARE(dateOf(f.core.DateLast()), QDate(top.year(), top.month(), 1).addMonths(3));
    // Taken before the operation, because the moves that must leave the click date alone are
    // compared with it at the end.
    const TDateTime clickBefore = f.core.DateClick();

    // Only the SetDate and Click rows carry a second word, so parts[1] may be read in those two
    // branches alone.
    const QStringList parts = op.split(' ');
    const QString name = parts[0];
    // Names are matched as text, and one that fits no branch ends in QFAIL, so a misspelt row
    // cannot pass by doing nothing.
    if (name == "PrevMonth") f.core.PrevMonth();
    else if (name == "NextMonth") f.core.NextMonth();
    else if (name == "PrevYear") f.core.PrevYear();
    else if (name == "NextYear") f.core.NextYear();
    else if (name == "ShowToday") f.core.ShowToday();
    else if (name == "PrevDay") f.core.PrevDay();
    else if (name == "NextDay") f.core.NextDay();
    else if (name == "PrevWeek") f.core.PrevWeek();
    else if (name == "NextWeek") f.core.NextWeek();
    else if (name == "SetDate") f.core.SetDate(CalendarDate(QDate::fromString(parts[1], Qt::ISODate)));
    else if (name == "Click") {
        // SetClickDate records the clicked day and MoveDay then makes it the current date, so the
        // order matters.
        f.core.SetClickDate(CalendarDate(QDate::fromString(parts[1], Qt::ISODate)));
        f.core.MoveDay();
    } else QFAIL("unknown operation");

    QCOMPARE(dateOf(f.core.Date()), expDate);
    QCOMPARE(dateOf(f.core.DateTop()), expTop);
    QCOMPARE(dateOf(f.core.DateLast()), expLast);
    // The two counters are added because a move may use either hook; which one it uses is not
    // fixed here.
    QCOMPARE(f.repaints + f.refreshes, 1);  // exactly one drawing request

    // Dates the control builds carry 01:01:01.001; "now" and steps keep their own time of day.
    const QTime expTime = name == "ShowToday" ? kNow.time() : QTime(1, 1, 1, 1);
    // PrevDay, NextDay and the week steps also expect 01:01:01.001, since start() built the date
    // they step from with CalendarDate.
    QCOMPARE(DateTimeToQTime(f.core.Date()), expTime);

    // Month and year moves and SetDate leave the click date; the others set it.
    const bool movesClick = QStringList{"ShowToday", "PrevDay", "NextDay", "PrevWeek", "NextWeek", "Click"}.contains(name);
    // Compares the full values, so the click date has to take over the time of day as well as the
    // day.
    if (movesClick)
        QCOMPARE(f.core.DateClick(), f.core.Date());
    else
        QCOMPARE(f.core.DateClick(), clickBefore);
}

void TestKWCalendarCore::isChangeCalendar_data()
{
    QTest::addColumn<QDate>("current");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QDate>("expTop");
    QTest::addColumn<QDate>("expLast");
    // Shown: 2024-05-31 ... 2024-08-01.
    QTest::newRow("inside, first day of the first month") << QDate(2024, 5, 1) << false << QDate(2024, 5, 31) << QDate(2024, 8, 1);
    // Whether a date is inside depends on its month, not its day: 31 August counts as shown
    // although DateLast is 1 August.
    QTest::newRow("inside, last day of the last month") << QDate(2024, 8, 31) << false << QDate(2024, 5, 31) << QDate(2024, 8, 1);
    // Both ends move by the same distance: March is two months before May, so 31 May becomes 31
    // March and 1 August becomes 1 June.
    QTest::newRow("two months before") << QDate(2024, 3, 9) << true << QDate(2024, 3, 31) << QDate(2024, 6, 1);
    QTest::newRow("one month before, day clamped") << QDate(2024, 4, 9) << true << QDate(2024, 4, 30) << QDate(2024, 7, 1);
    // Beyond the end, the distance is measured from the last month: August to November is three
    // months, which takes 31 May to 31 August.
    QTest::newRow("three months after") << QDate(2024, 11, 1) << true << QDate(2024, 8, 31) << QDate(2024, 11, 1);
    // From May 2024 back to February 2023 is 15 months; day 31 is cut to 28, and 1 August 2024
    // becomes 1 May 2023.
    QTest::newRow("into February") << QDate(2023, 2, 1) << true << QDate(2023, 2, 28) << QDate(2023, 5, 1);
}

void TestKWCalendarCore::isChangeCalendar()
{
    QFETCH(QDate, current);
    QFETCH(bool, changed);
    QFETCH(QDate, expTop);
    QFETCH(QDate, expLast);
    Fixture f;
    f.core.SetDateTop(CalendarDate(2024, 5, 31));
    f.core.SetDateLast(CalendarDate(2024, 8, 1));
    // The same two dates are passed as arguments and stored in the core. The arguments are const,
    // so the shift shows up in the core's own DateTop and DateLast.
    const TDateTime argTop = CalendarDate(2024, 5, 31), argLast = CalendarDate(2024, 8, 1);
    QCOMPARE(f.core.IsChangeCalendar(CalendarDate(current), argTop, argLast), changed);
    QCOMPARE(dateOf(f.core.DateTop()), expTop);
    QCOMPARE(dateOf(f.core.DateLast()), expLast);
    // IsChangeCalendar moves the months without asking for drawing. The counters were not cleared
    // here, so this also covers the Fixture's setup and the two setters.
    QCOMPARE(f.repaints + f.refreshes, 0);
}

void TestKWCalendarCore::clickDateAndDiary()
{
    Fixture f;
    QStringList log;
    // The write hook receives the day that was read before, not the newly clicked one, as the
    // expected log shows.
    f.core.hooks().writeDiary = [&](TDateTime dt) { log << "write " + dateOf(dt).toString(Qt::ISODate); };
    f.core.hooks().readDiary = [&](TDateTime dt) {
        log << "read " + dateOf(dt).toString(Qt::ISODate);
        // Tells the core which day's diary is loaded. The next click relies on this to know what
        // to write back.
        f.core.SetDiaryRead(dt);
    };
    f.core.SetClickDate(CalendarDate(2024, 5, 1));   // nothing read before: nothing to write
    f.core.SetClickDate(CalendarDate(2024, 5, 2));
    // The old day is written before the new one is read, otherwise the entry being left would be
    // replaced before it was stored. The extra parentheses keep the macro from splitting the list
    // at its commas.
    QCOMPARE(log, (QStringList{"read 2024-05-01", "write 2024-05-01", "read 2024-05-02"}));

    // MoveDay with the click date equal to the current date asks for nothing.
    f.start(QDate(2024, 5, 2), QDate(2024, 5, 1));
    f.core.SetClickDate(f.core.Date());
    f.core.MoveDay();
    QCOMPARE(f.repaints + f.refreshes, 0);
    // GetClickDate is separate from DateClick: three SetClickDate calls have been made by now and
    // it still gives the time of creation.
    QCOMPARE(f.core.GetClickDate(), QDateTimeToDateTime(kNow));  // mouse-over date: creation time
}

void TestKWCalendarCore::defaults()
{
    Fixture f;
    // A const reference limits the checks to const members, so reading one default cannot change
    // another.
    const KWCalendarCore &c = f.core;
    QCOMPARE(c.Date(), QDateTimeToDateTime(kNow));
    // Zero stands for no diary read yet, which is why a first click writes nothing.
    QCOMPARE(c.DiaryRead(), 0.0);
    QCOMPARE(c.DateClickCode(), 0);
    QVERIFY(!c.List());
    QCOMPARE(c.Shape(), sstRectangle);
    QCOMPARE(c.GradationDirection(), alTop);
    QCOMPARE(c.MonthFormat(), QStringLiteral("yyyy/mm"));
    QCOMPARE(c.SpanFormat(), QStringLiteral("yyyy/mm/dd"));
    QCOMPARE(c.DiaryFormat(), QStringLiteral("yyyy/mm/dd(aaa)"));
    QCOMPARE(c.DiaryFolder(), QString());
    const QList<bool> flags = {c.MarkPastDay(), c.FrameMonth(), c.FrameDay(), c.Frame3D(), c.Rokuyou(),
                               c.ShowRoku(), c.ShowRokuList(), c.MonthNameShow(), c.MonthName(), c.WeekName(),
                               c.Shadow(), c.ShowWeekNo(), c.WeekNoEx(), c.HintShowPop(), c.PcRunTime(),
                               c.ScheduleTime()};
    // Values are matched by position, so a new flag has to be inserted at the same place in both
    // lists.
    QCOMPARE(flags, (QList<bool>{true, false, true, false, true, true, false, false, true, true, true, true, false,
                                 true, false, true}));
    QCOMPARE((QList<int>{c.WeekNoMin(), c.WeekNoMonth(), c.WeekNoDay(), c.OffsetX(), c.OffsetY(), c.OffsetWX(),
                         c.OffsetWY(), c.OffsetMonthX(), c.OffsetMonthY()}),
             (QList<int>{3, 1, 1, 5, 2, 1, 1, 2, 2}));
    // Also matched by position. The casts are needed because 0xFF00000D and 0xFF00001B exceed the
    // range of qint32, and a braced list does not allow such a narrowing.
    QCOMPARE((QList<qint32>{c.ColorMonth(), c.ColorSunday(), c.ColorSaturday(), c.ColorWeekday(), c.ColorHoliday(),
                            c.ColorSchedule(), c.ColorPcRunTime(), c.ColorDiary(), c.ColorWeekNo(), c.ColorCurrent(),
                            c.ColorCurrentE(), c.ColorToday(), c.ColorTodayE(), c.ColorTrailingText(),
                            c.ColorMarkPastDay(), c.ColorFrameDay(), c.ColorFrameWeek(), c.ColorFillWeek(),
                            c.ColorFillWeekE(), c.ColorFillMonth(), c.ColorFillMonthE(), c.BrushCurrentColor()}),
             (QList<qint32>{0x000080, 0x0000FF, 0xFF0000, 0x000000, 0x0000FF, 0x008000, 0x00FF00, 0xFF0000,
                            qint32(0xFF00000D), 0x00FFFF, 0xFFFFFF, 0x00FF00, 0xFFFFFF, 0xC0C0C0, 0x0000FF,
                            0x808080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, qint32(0xFF00001B)}));
    QVERIFY(c.ColorWeekNo() < 0);  // system colours are negative
    QCOMPARE(c.Stored().HintHidePause, 2500);
    QCOMPARE(c.Stored().ImageFormat, QStringLiteral("m/d(aaa)"));
    // Built-in holidays are there from the start.
    QCOMPARE(c.GetHolidayName("20250101"), QStringLiteral("元日"));
}

void TestKWCalendarCore::setterClamps_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("month");  // WeekNoMonth before setting WeekNoDay
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    // WeekNoMin is held within 1 to 7: 0 is raised to 1, 9 is lowered to 7 and 5 stays as it is.
    QTest::newRow("WeekNoMin 0") << "WeekNoMin" << 1 << 0 << 1;
    QTest::newRow("WeekNoMin 9") << "WeekNoMin" << 1 << 9 << 7;
    QTest::newRow("WeekNoMin 5") << "WeekNoMin" << 1 << 5 << 5;
    QTest::newRow("WeekNoMonth 0") << "WeekNoMonth" << 1 << 0 << 1;
    QTest::newRow("WeekNoMonth 13") << "WeekNoMonth" << 1 << 13 << 12;
    // The upper limit of WeekNoDay comes from the month set before it. The setting has no year, so
    // February ends at 28 and 29 is cut as well.
    QTest::newRow("WeekNoDay 31 in February") << "WeekNoDay" << 2 << 31 << 28;
    QTest::newRow("WeekNoDay 29 in February") << "WeekNoDay" << 2 << 29 << 28;
    QTest::newRow("WeekNoDay 31 in April") << "WeekNoDay" << 4 << 31 << 30;
    QTest::newRow("WeekNoDay 40 in January") << "WeekNoDay" << 1 << 40 << 31;
    QTest::newRow("WeekNoDay 0") << "WeekNoDay" << 12 << 0 << 1;
}

void TestKWCalendarCore::setterClamps()
{
    QFETCH(QString, property);
    QFETCH(int, month);
    QFETCH(int, value);
    QFETCH(int, stored);
    Fixture f;
    if (property == "WeekNoMin") {
        f.core.SetWeekNoMin(value);
        QCOMPARE(f.core.WeekNoMin(), stored);
    } else if (property == "WeekNoMonth") {
        f.core.SetWeekNoMonth(value);
        QCOMPARE(f.core.WeekNoMonth(), stored);
    } else {
        // The month goes first because the day is clamped against the month in force at that
        // moment; in the other order 31 would be checked against January.
        f.core.SetWeekNoMonth(month);
        f.core.SetWeekNoDay(value);
        QCOMPARE(f.core.WeekNoDay(), stored);
    }
}

void TestKWCalendarCore::repaintOnlyOnChange()
{
    Fixture f;
    f.repaints = 0;
    f.core.SetShadow(true);  // unchanged
    QCOMPARE(f.repaints, 0);
    f.core.SetShadow(false);
    QCOMPARE(f.repaints, 1);
    f.core.SetSpanFormat("yyyy");  // never repaints
    // This and the next call do change their values, since both are true by default, so the
    // unchanged count shows that these properties don't trigger drawing.
    f.core.SetRokuyou(false);
    f.core.SetHintShowPop(false);
    QCOMPARE(f.repaints, 1);
    // The week-number start matters only while WeekNoEx is on; until then new values are stored
    // silently.
    f.core.SetWeekNoMonth(4);  // WeekNoEx off: no repaint
    f.core.SetWeekNoDay(10);
    QCOMPARE(f.repaints, 1);
    f.core.SetWeekNoEx(true);
    f.core.SetWeekNoMonth(5);
    f.core.SetWeekNoDay(11);
    // One repaint from before plus three: switching WeekNoEx on, month 4 to 5 and day 10 to 11.
    QCOMPARE(f.repaints, 4);

    qint32 fontColor = 0;
    // The owner of the month font learns of the new colour through this hook; fontColor starts at
    // 0, so a missing call would show.
    f.core.hooks().monthFontColorChanged = [&](qint32 c) { fontColor = c; };
    f.core.SetColorMonth(clNavy);
    QCOMPARE(fontColor, clNavy);

    // Switching to the list layout starts the shown months at the current date.
    f.start(QDate(2024, 7, 20), QDate(2024, 5, 1));
    f.core.SetList(true);
    QCOMPARE(dateOf(f.core.DateTop()), QDate(2024, 7, 20));
    QCOMPARE(f.repaints, 1);
}

void TestKWCalendarCore::daySpan_data()
{
    QTest::addColumn<QDate>("fdate");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("span");
    QTest::newRow("yesterday") << QDate(2024, 5, 14) << -1 << "1日前";
    QTest::newRow("today") << QDate(2024, 5, 15) << 0 << "本日";
    QTest::newRow("in three days") << QDate(2024, 5, 18) << 3 << "3日後";
    // The span is 366 days rather than 365 because 29 February 2024 lies in between.
    QTest::newRow("a year back") << QDate(2023, 5, 15) << -366 << "366日前";
}

void TestKWCalendarCore::daySpan()
{
    QFETCH(QDate, fdate);
    QFETCH(int, days);
    QFETCH(QString, span);
    Fixture f;
    f.core.SetDate(CalendarDate(fdate));
    QString text, spanText;
    // The count goes by calendar days, not elapsed time. From noon on 15 May to 01:01 on 18 May is
    // only about 2.5 days, yet the result is 3.
    QCOMPARE(f.core.GetDaySpan(text, spanText), days);
    QCOMPARE(spanText, span);
    // The core's format writes the month as mm, while Qt needs MM, as mm would mean minutes there.
    QCOMPARE(text, fdate.toString("yyyy/MM/dd"));
    QCOMPARE(f.core.GetDaySpan2(CalendarDate(fdate)), fdate.toString("yyyy/MM/dd") + "は、" + span);
    // Single letters give no leading zero, so May appears as 5 and not 05, which the arg() calls
    // below reproduce.
    f.core.SetSpanFormat("yyyy年m月d日");
    QCOMPARE(f.core.GetDaySpan2(CalendarDate(fdate)),
             QString("%1年%2月%3日は、").arg(fdate.year()).arg(fdate.month()).arg(fdate.day()) + span);
}

void TestKWCalendarCore::dateColorAndCurrentHoliday()
{
    Fixture f;
    KWCalendarCore &c = f.core;
    QCOMPARE(c.GetDateColor(CalendarDate(2024, 5, 3)), c.ColorHoliday());   // a Friday holiday
    QCOMPARE(c.GetDateColor(CalendarDate(2024, 5, 5)), c.ColorHoliday());   // a Sunday holiday
    QCOMPARE(c.GetDateColor(CalendarDate(2024, 5, 12)), c.ColorSunday());
    QCOMPARE(c.GetDateColor(CalendarDate(2024, 5, 11)), c.ColorSaturday());
    QCOMPARE(c.GetDateColor(CalendarDate(2024, 5, 13)), c.ColorWeekday());
    // The colour is looked up at each call, so a changed property shows at once for the same
    // Saturday.
    c.SetColorSaturday(clRed);
    QCOMPARE(c.GetDateColor(CalendarDate(2024, 5, 11)), clRed);

    // 5 May 2024 is a holiday on a Sunday, so Monday 6 May becomes the substitute holiday.
    c.SetDate(CalendarDate(2024, 5, 6));
    QVERIFY(c.IsCurrentHoliday());
    QCOMPARE(c.GetCurrentHolidayName(), QStringLiteral("振替休日"));
    c.SetDate(CalendarDate(2024, 5, 7));
    QVERIFY(!c.IsCurrentHoliday());
    QCOMPARE(c.GetCurrentHolidayName(), QString());

    QTemporaryDir dir;
    QFile file(dir.filePath("Holiday.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0507,2024,2024,my day\r\n");
    // Closing flushes the buffered line to disk; before that the loader could find an empty file.
    file.close();
    // The SetDate calls above may have asked for drawing, so the counter restarts here and the
    // next check sees the load alone.
    f.repaints = 0;
    QVERIFY(c.LoadHolidayFile(file.fileName()));
    QCOMPARE(f.repaints, 1);
    // The current date is still 7 May, which had no holiday name a moment ago, so the name must
    // come from the loaded line.
    QCOMPARE(c.GetCurrentHolidayName(), QStringLiteral("my day"));
}

// Creates a main() without an application object, so the core has to work without an event loop.
// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestKWCalendarCore)
#include "test_kwcalendarcore.moc"
