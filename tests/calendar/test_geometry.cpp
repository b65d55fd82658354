// Calendar layout: metrics, blocks, week rows, the layout pass's first and last month, hit tests.
#include <QtTest>

#include "calendar/CalendarGeometry.h"
#include "calendar/KWCalendarCore.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"

using namespace zt;

namespace {

CalendarLayoutParams params(int w, int h, bool list = false, bool weekNo = true, int font = 12)
{
    CalendarLayoutParams p;
    p.nWidth = w;
    p.nHeight = h;
    p.nFontHeight = font;
    p.nOffsetX = 5;
    p.nOffsetY = 2;
    p.bList = list;
    p.bShowWeekNo = weekNo;
    return p;
}

TDateTime day(int y, int m, int d) { return CalendarDate(y, m, d); }

}  // namespace

class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void metrics_data();
    void metrics();
    void weekRows_data();
    void weekRows();
    void cellDates();
    void layoutPassMovesTopAndLast();
    void hitTest_data();
    void hitTest();
    void hitTestAgreesWithCells();
    void coreLayoutFollowsProperties();
};

void TestGeometry::metrics_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("weekNo");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("xlen");
    QTest::addColumn<int>("ylen");
    QTest::addColumn<int>("blockWidth");
    QTest::addColumn<int>("blockHeight");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    // 2 × 178 = 356 fits into 400, 3 × 178 does not.
    QTest::newRow("grid 400x300") << 400 << 300 << false << true << 12 << 22 << 16 << 178 << 138 << 2 << 2;
    QTest::newRow("grid just two") << 356 << 138 << false << true << 12 << 22 << 16 << 178 << 138 << 2 << 1;
    QTest::newRow("grid one short") << 355 << 137 << false << true << 12 << 22 << 16 << 178 << 138 << 1 << 1;
    // Without week numbers the freed column counts: 340 + 22 = 362 holds two blocks.
    QTest::newRow("no week numbers") << 340 << 300 << false << false << 12 << 22 << 16 << 178 << 138 << 2 << 2;
    QTest::newRow("at most 12 x 10") << 5000 << 5000 << false << true << 12 << 22 << 16 << 178 << 138 << 12 << 10;
    QTest::newRow("tiny is one block") << 10 << 10 << false << true << 12 << 22 << 16 << 178 << 138 << 1 << 1;
    // A font that reports no height still gives a finite layout (1-pixel text, 11 × 5 cells).
    QTest::newRow("font height 0") << 400 << 300 << false << true << 0 << 11 << 5 << 90 << 50 << 4 << 6;
    // List: columns of 8 × 22 + 6 = 182; rows stretch to a 33rd of the height.
    QTest::newRow("list 400x300") << 400 << 300 << true << true << 12 << 22 << 16 << 178 << 0 << 2 << 1;
    QTest::newRow("list tall rows") << 400 << 660 << true << true << 12 << 22 << 20 << 178 << 0 << 2 << 1;
    QTest::newRow("list at most 12") << 9000 << 300 << true << true << 12 << 22 << 16 << 178 << 0 << 12 << 1;
}

void TestGeometry::metrics()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, list);
    QFETCH(bool, weekNo);
    QFETCH(int, font);
    const CalendarLayout L = LayoutCalendar(params(width, height, list, weekNo, font), day(2024, 5, 15),
                                            day(2024, 5, 1));
    QTEST(L.metrics.mnXLen, "xlen");
    QTEST(L.metrics.mnYLen, "ylen");
    QTEST(L.nBlockWidth, "blockWidth");
    QTEST(L.nBlockHeight, "blockHeight");
    QTEST(L.nColumns, "columns");
    QTEST(L.nRows, "rows");
    QCOMPARE(int(L.blocks.size()), L.nColumns * L.nRows);
    QVERIFY(L.metrics.mnHeight >= 1);
}

void TestGeometry::weekRows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("rows");
    QTest::newRow("2015-02 starts Sunday, 28 days") << 2015 << 2 << 4;
    QTest::newRow("2021-05 starts Saturday") << 2021 << 5 << 6;
    QTest::newRow("2024-05") << 2024 << 5 << 5;
    QTest::newRow("2026-02 starts Sunday") << 2026 << 2 << 4;
    QTest::newRow("2024-03 31 days from Friday") << 2024 << 3 << 6;
    QTest::newRow("2020-02 leap, Saturday") << 2020 << 2 << 5;
}

void TestGeometry::weekRows()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QTEST(MonthWeekRows(year, month), "rows");
    // The cells run without a gap and cover every day of the month exactly once.
    CalendarLayout L = LayoutCalendar(params(400, 300), day(year, month, 1), day(year, month, 1));
    const std::vector<DayCell> cells = MonthDayCells(L, L.blocks.front());
    QFETCH(int, rows);
    QCOMPARE(int(cells.size()), rows * 7);
    int own = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            QCOMPARE(cells[i - 1].date.addDays(1), cells[i].date);
        QCOMPARE(cells[i].bTrailing, cells[i].date.month() != month);
        own += cells[i].bTrailing ? 0 : 1;
    }
    QCOMPARE(own, QDate(year, month, 1).daysInMonth());
}

void TestGeometry::cellDates()
{
    // May 2024 begins on a Wednesday: cells 1-3 are April 28-30, cell 4 is May 1.
    QCOMPARE(GetCellDate(2024, 5, 1).date, QDate(2024, 4, 28));
    QVERIFY(GetCellDate(2024, 5, 1).bTrailing);
    QCOMPARE(GetCellDate(2024, 5, 4).date, QDate(2024, 5, 1));
    QVERIFY(!GetCellDate(2024, 5, 4).bTrailing);
    // A month that begins on a Sunday starts in cell 1; December's trailing days cross the year.
    QCOMPARE(GetCellDate(2015, 2, 1).date, QDate(2015, 2, 1));
    QCOMPARE(GetCellDate(2024, 12, 42).date, QDate(2025, 1, 11));
    QVERIFY(GetCellDate(2024, 12, 42).bTrailing);
}

void TestGeometry::layoutPassMovesTopAndLast()
{
    // Four blocks from May: the last is August. The current date in the first month becomes the
    // first month's day.
    CalendarLayout L = LayoutCalendar(params(400, 300), day(2024, 5, 15), day(2024, 5, 1));
    QVERIFY(SameDate(L.dtTop, day(2024, 5, 15)));
    QVERIFY(SameDate(L.dtLast, day(2024, 8, 1)));
    QCOMPARE(L.blocks[3].nMM, 8);
    QCOMPARE(L.blocks[3].x, 178 + 24);
    QCOMPARE(L.blocks[3].y0, 138 + 10);
    // The current date before the first month: the first month becomes the current date's.
    L = LayoutCalendar(params(400, 300), day(2024, 2, 20), day(2024, 5, 1));
    QVERIFY(SameDate(L.dtTop, day(2024, 2, 20)));
    QVERIFY(SameDate(L.dtLast, day(2024, 5, 1)));
    // Within the shown months (even in the same month) the first month stays.
    L = LayoutCalendar(params(400, 300), day(2024, 7, 9), day(2024, 5, 3));
    QVERIFY(SameDate(L.dtTop, day(2024, 5, 3)));
    // List columns over a year end.
    L = LayoutCalendar(params(800, 300, true), day(2024, 11, 2), day(2024, 11, 1));
    QCOMPARE(L.nColumns, 4);
    QVERIFY(SameDate(L.dtLast, day(2025, 2, 1)));
    QCOMPARE(L.blocks[1].x, 178 + 24);
    QCOMPARE(L.blocks[1].y0, 10);
}

void TestGeometry::hitTest_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("weekNo");
    QTest::addColumn<QDate>("top");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("code");
    QTest::addColumn<QDate>("date");

    // 400 × 300 grid from May 2024: blocks at x = 24 and 202, y0 = 10 and 148. Cells are 22 × 16;
    // the first week row of a block spans y0 + 32 ... y0 + 47.
    const QDate may(2024, 5, 1);
    QTest::newRow("May 1, first pixel") << false << true << may << 24 + 66 << 42 << 1 << QDate(2024, 5, 1);
    QTest::newRow("May 1, last pixel") << false << true << may << 24 + 87 << 57 << 1 << QDate(2024, 5, 1);
    QTest::newRow("May 8 below it") << false << true << may << 24 + 66 << 58 << 1 << QDate(2024, 5, 8);
    QTest::newRow("trailing April 28") << false << true << may << 24 << 42 << 1 << QDate(2024, 4, 28);
    QTest::newRow("trailing June 1") << false << true << may << 24 + 154 - 1 << 42 + 4 * 16 << 1
                                     << QDate(2024, 6, 1);
    QTest::newRow("right of Saturday") << false << true << may << 24 + 154 << 50 << 0 << QDate();
    QTest::newRow("week-number column") << false << true << may << 10 << 50 << 0 << QDate();
    QTest::newRow("title band") << false << true << may << 40 << 12 << 0 << QDate();
    QTest::newRow("weekday band") << false << true << may << 40 << 30 << 0 << QDate();
    QTest::newRow("below five rows") << false << true << may << 40 << 42 + 5 * 16 << 0 << QDate();
    QTest::newRow("second block June 3") << false << true << may << 202 + 22 << 58 << 1 << QDate(2024, 6, 3);
    QTest::newRow("fourth block Aug 31") << false << true << may << 202 + 6 * 22 << 148 + 32 + 4 * 16 << 1
                                         << QDate(2024, 8, 31);
    // Without week numbers the grid starts one column further left.
    QTest::newRow("no week numbers") << false << false << may << 2 << 42 << 1 << QDate(2024, 4, 28);
    // February 2015 shows four rows; the fifth would begin on March 1 and is not there.
    QTest::newRow("skipped fifth row") << false << true << QDate(2015, 2, 1) << 30 << 42 + 4 * 16 << 0 << QDate();
    QTest::newRow("fourth row Feb 28") << false << true << QDate(2015, 2, 1) << 24 + 132 << 42 + 3 * 16 << 1
                                       << QDate(2015, 2, 28);
    // May 2021 shows six rows.
    QTest::newRow("sixth row May 30 2021") << false << true << QDate(2021, 5, 1) << 30 << 42 + 5 * 16 << 1
                                           << QDate(2021, 5, 30);

    // List: columns at x = 24 and 202; day d spans y 10 + 16d ... 25 + 16d, x from x - 6 to x + 154.
    QTest::newRow("list May 1") << true << true << may << 18 << 26 << 3 << QDate(2024, 5, 1);
    QTest::newRow("list left of row") << true << true << may << 17 << 26 << 0 << QDate();
    QTest::newRow("list title row") << true << true << may << 60 << 20 << 0 << QDate();
    QTest::newRow("list May 31") << true << true << may << 177 << 10 + 31 * 16 + 15 << 3 << QDate(2024, 5, 31);
    QTest::newRow("list below May 31") << true << true << may << 60 << 10 + 32 * 16 << 0 << QDate();
    QTest::newRow("list June 30") << true << true << may << 196 << 10 + 30 * 16 << 3 << QDate(2024, 6, 30);
    QTest::newRow("list gap") << true << true << may << 185 << 40 << 0 << QDate();
}

void TestGeometry::hitTest()
{
    QFETCH(bool, list);
    QFETCH(bool, weekNo);
    QFETCH(QDate, top);
    QFETCH(int, x);
    QFETCH(int, y);
    const CalendarLayout L = LayoutCalendar(params(400, 300, list, weekNo), CalendarDate(top), CalendarDate(top));
    const CalendarHit hit = HitTestCalendar(L, x, y);
    QTEST(hit.nCode, "code");
    QTEST(hit.date, "date");
}

void TestGeometry::hitTestAgreesWithCells()
{
    // Every pixel of every drawn cell finds that cell's date, and no other pixel finds a day.
    const CalendarLayout L = LayoutCalendar(params(400, 300), day(2021, 5, 1), day(2021, 5, 1));
    QHash<QPoint, QDate> expected;
    for (const MonthBlock &b : L.blocks)
        for (const DayCell &c : MonthDayCells(L, b))
            for (int y = c.rect.top; y < c.rect.bottom; ++y)
                for (int x = c.rect.left; x < c.rect.right; ++x)
                    expected.insert(QPoint(x, y), c.date);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const CalendarHit hit = HitTestCalendar(L, x, y);
            const QDate want = expected.value(QPoint(x, y));
            if (hit.date != want || (hit.nCode == 1) != want.isValid())
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(hit.date.toString(Qt::ISODate), want.toString(Qt::ISODate))));
        }
    }
}

void TestGeometry::coreLayoutFollowsProperties()
{
    FakeClock clock(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    setClock(&clock);
    KWCalendarCore core;
    core.SetViewMetrics(400, 300, 12);
    QCOMPARE(core.XLen(), 22);
    QCOMPARE(core.MonthColumns(), 2);
    QCOMPARE(core.Layout().blocks.size(), size_t(4));
    QVERIFY(SameDate(core.DateLast(), day(2024, 8, 1)));
    // Switching to the list relayouts at once: one row of two columns.
    core.SetList(true);
    QCOMPARE(core.Layout().blocks.size(), size_t(2));
    QVERIFY(SameDate(core.DateLast(), day(2024, 6, 1)));
    // A wider cell margin shrinks the grid to one column.
    core.SetList(false);
    core.SetOffsetX(10);
    QCOMPARE(core.XLen(), 32);
    QCOMPARE(core.MonthColumns(), 1);
    setClock(nullptr);
}

QTEST_GUILESS_MAIN(TestGeometry)
#include "test_geometry.moc"
