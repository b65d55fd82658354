/*
 * Turns the control's size, font height and offsets into month blocks, and turns a point back into
 * a day. LayoutCalendar must run first: its result holds the metrics and block origins that the
 * rectangle functions and the hit test read. GetCellDate and MonthWeekRows decide which date a
 * grid cell carries and how many weeks a month gets, so cell drawing and hit testing agree.
 * Nothing is kept between calls.
 */
#include "calendar/CalendarGeometry.h"

#include <algorithm>

namespace zt {

namespace {

// Numbers months consecutively across years, so that two dates compare by month alone: December
// 2023 gives 24288 and January 2024 gives 24289.
int monthIndex(TDateTime dt)
{
    const QDate d = DateTimeToQDate(dt);
    return d.year() * 12 + d.month();
}

}  // namespace

// With a font height of 12 and offsets 5 and 2, a grid cell is 12 + 2 × 5 = 22 wide and 12 + 2 × 2
// = 16 high.
CalendarMetrics ComputeCalendarMetrics(int nFontHeight, int nOffsetX, int nOffsetY, bool bList,
                                       int nViewHeight, int nMinXLen)
{
    CalendarMetrics m;
    // A font that reports no height would make every cell empty and the block count divide by
    // nothing; one pixel keeps the layout finite.
    m.mnHeight = std::max(1, nFontHeight);
    m.mnXLen = m.mnHeight + 2 * nOffsetX;
    m.mnYLen = m.mnHeight + 2 * nOffsetY;
    // In the list the rows stretch with the view: a height of 660 gives 660 / 33 = 20, so day 31
    // ends at 10 + 32 × 20 = 650, still inside. The grid instead widens its columns to nMinXLen.
    if (bList)
        m.mnYLen = std::max(m.mnYLen, nViewHeight / 33);
    else
        m.mnXLen = std::max(m.mnXLen, nMinXLen);
    return m;
}

CalendarLayout LayoutCalendar(const CalendarLayoutParams &p, TDateTime dtDate, TDateTime dtTop)
{
    CalendarLayout L;
    L.bList = p.bList;
    L.bShowWeekNo = p.bShowWeekNo;
    L.nOffsetX = p.nOffsetX;
    L.nOffsetY = p.nOffsetY;
    L.metrics = ComputeCalendarMetrics(p.nFontHeight, p.nOffsetX, p.nOffsetY, p.bList, p.nHeight, p.nMinXLen);
    const int xlen = L.metrics.mnXLen;
    const int ylen = L.metrics.mnYLen;
    const int width = std::max(0, p.nWidth);
    const int height = std::max(0, p.nHeight);

    // Negative offsets can shrink a cell below nothing; the divisors stay positive regardless.
    L.nBlockWidth = 8 * xlen + 2;
    if (p.bList) {
        L.nColumns = std::clamp(width / std::max(1, 8 * xlen + 6), 1, 12);
        L.nRows = 1;
        L.nBlockHeight = 0;
    } else {
        L.nBlockHeight = 8 * ylen + 10;
        // Without week numbers their column is not needed in the leftmost block, so its width
        // counts as extra room. With 22-pixel columns a block is 178 wide: a width of 512 holds
        // 512 / 178 = 2 blocks with week numbers, but (512 + 22) / 178 = 3 without, the last one
        // ending at exactly 512.
        const int available = width + (p.bShowWeekNo ? 0 : xlen);
        L.nColumns = std::clamp(available / std::max(1, L.nBlockWidth), 1, 12);
        L.nRows = std::clamp(height / std::max(1, L.nBlockHeight), 1, 10);
    }

    // The current date's month is never before the first month shown.
    L.dtTop = monthIndex(dtDate) <= monthIndex(dtTop) ? dtDate : dtTop;

    const QDate top = DateTimeToQDate(L.dtTop);
    QDate month(top.year(), top.month(), 1);
    L.blocks.reserve(size_t(L.nColumns * L.nRows));
    for (int r = 0; r < L.nRows; ++r) {
        for (int c = 0; c < L.nColumns; ++c) {
            MonthBlock b;
            b.nYYYY = month.year();
            b.nMM = month.month();
            b.x = c * L.nBlockWidth + xlen + 2;
            b.y0 = p.bList ? 10 : r * L.nBlockHeight + 10;
            L.blocks.push_back(b);
            // Overwritten for every block, so it ends as the 1st of the last month laid out.
            L.dtLast = CalendarDate(month);
            month = month.addMonths(1);
        }
    }
    return L;
}

// Qt numbers Sunday 7, and the remainder makes it 0 days back. May 1, 2024 is a Wednesday (3), so
// cell 1 is April 28 and cell 4 is May 1.
CellDate GetCellDate(int nYYYY, int nMM, int n)
{
    const QDate first(nYYYY, nMM, 1);
    const QDate sunday = first.addDays(-(first.dayOfWeek() % 7));
    CellDate c;
    c.date = sunday.addDays(n - 1);
    c.bTrailing = c.date.month() != nMM || c.date.year() != nYYYY;
    return c;
}

int MonthWeekRows(int nYYYY, int nMM)
{
    int rows = 0;
    for (int t = 2; t <= 7; ++t) {
        const CellDate c = GetCellDate(nYYYY, nMM, 7 * (t - 2) + 1);
        // A row from the fifth on that begins with a day below 14 lies in the next month. February
        // 2026 starts on a Sunday, its fifth row would begin on March 1, and 4 rows remain.
        // Earlier rows are exempt because they may rightly begin on a low day.
        if (t >= 6 && c.date.day() < 14)
            break;
        ++rows;
    }
    return rows;
}

int BlockX0(const CalendarLayout &layout, const MonthBlock &block)
{
    return layout.bShowWeekNo ? block.x : block.x - layout.metrics.mnXLen;
}

CellRect DayCellRect(const CalendarLayout &layout, const MonthBlock &block, int t, int u)
{
    CellRect r;
    r.left = BlockX0(layout, block) + layout.metrics.mnXLen * u;
    r.right = r.left + layout.metrics.mnXLen;
    r.top = block.y0 + layout.metrics.mnYLen * t;
    r.bottom = r.top + layout.metrics.mnYLen;
    return r;
}

std::vector<DayCell> MonthDayCells(const CalendarLayout &layout, const MonthBlock &block)
{
    std::vector<DayCell> cells;
    const int rows = MonthWeekRows(block.nYYYY, block.nMM);
    cells.reserve(size_t(rows * 7));
    for (int t = 2; t < 2 + rows; ++t) {
        for (int u = 0; u <= 6; ++u) {
            const CellDate c = GetCellDate(block.nYYYY, block.nMM, 7 * (t - 2) + u + 1);
            cells.push_back(DayCell{t, u, DayCellRect(layout, block, t, u), c.date, c.bTrailing});
        }
    }
    return cells;
}

// The bottom edge stops one pixel short of the first day row, which leaves the frame's bottom line
// a pixel row of its own above the cells.
CellRect WeekBandRect(const CalendarLayout &layout, const MonthBlock &block)
{
    const int x0 = BlockX0(layout, block);
    const CalendarMetrics &m = layout.metrics;
    return CellRect{x0, block.y0 + m.mnYLen, x0 + 7 * m.mnXLen, block.y0 + 2 * m.mnYLen - 1};
}

CellRect TitleBandRect(const CalendarLayout &layout, const MonthBlock &block)
{
    const int x0 = layout.bList ? block.x : BlockX0(layout, block);
    const CalendarMetrics &m = layout.metrics;
    return CellRect{x0, block.y0, x0 + 7 * m.mnXLen, block.y0 + m.mnYLen - 1};
}

// Row 0 of a list column is the title, so day 1 starts one row height below y0.
CellRect ListRowRect(const CalendarLayout &layout, const MonthBlock &block, int nDD)
{
    const CalendarMetrics &m = layout.metrics;
    CellRect r;
    r.left = block.x - 6;
    r.right = block.x + 7 * m.mnXLen;
    r.top = block.y0 + nDD * m.mnYLen;
    r.bottom = r.top + m.mnYLen;
    return r;
}

CalendarHit HitTestCalendar(const CalendarLayout &layout, int nX, int nY)
{
    CalendarHit hit;
    const CalendarMetrics &m = layout.metrics;
    if (m.mnXLen <= 0 || m.mnYLen <= 0)
        return hit;
    for (const MonthBlock &b : layout.blocks) {
        if (layout.bList) {
            const int days = DaysInMonth(b.nYYYY, b.nMM);
            const CellRect first = ListRowRect(layout, b, 1);
            if (nX < first.left || nX >= first.right || nY < first.top)
                continue;
            // With rows of 20 pixels and day 1 starting at 30, a point at 75 gives (75 - 30) / 20
            // + 1 = day 3, whose row covers 70 to 89. Days past the month's end are refused below.
            const int d = (nY - first.top) / m.mnYLen + 1;
            const CellRect row = ListRowRect(layout, b, d);
            if (d <= days && row.contains(nX, nY)) {
                hit.nCode = 3;
                hit.date = QDate(b.nYYYY, b.nMM, d);
                hit.rect = row;
            }
            continue;
        }
        const int x0 = BlockX0(layout, b);
        const int top = b.y0 + 2 * m.mnYLen;
        if (nX < x0 || nX >= x0 + 7 * m.mnXLen || nY < top)
            continue;
        const int u = (nX - x0) / m.mnXLen;
        // Rows count from the title, and points above row 2 have already been skipped, so t - 2 is
        // the week's index within the month.
        const int t = (nY - b.y0) / m.mnYLen;
        if (t - 2 >= MonthWeekRows(b.nYYYY, b.nMM))
            continue;
        const CellRect cell = DayCellRect(layout, b, t, u);
        if (!cell.contains(nX, nY))
            continue;
        hit.nCode = 1;
        hit.rect = cell;
        hit.date = GetCellDate(b.nYYYY, b.nMM, 7 * (t - 2) + u + 1).date;
    }
    return hit;
}

}  // namespace zt
