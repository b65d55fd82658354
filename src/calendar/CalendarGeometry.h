#pragma once
// Where the calendar control puts its months, days and rows, and which day lies under a point.
// Pure functions of the control's size, its font height and a few properties, so the drawing and
// the hit test share one geometry and both are tested without a widget.
//
// Rectangles are [left, right) × [top, bottom): right and bottom lie just outside, as the drawing
// primitives and the hit test treat them.
#include "calendar/CalendarTypes.h"

#include <QDate>

#include <vector>

namespace zt {

struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool operator==(const CellRect &) const = default;
};

// Cell size derived from the font: column width mnXLen, row height mnYLen.
struct CalendarMetrics {
    int mnHeight = 1;  // absolute pixel height of Font (at least 1)
    int mnXLen = 1;
    int mnYLen = 1;
    bool operator==(const CalendarMetrics &) const = default;
};

// What a layout pass reads from the control.
struct CalendarLayoutParams {
    int nWidth = 0;
    int nHeight = 0;
    int nFontHeight = 12;  // a height of 0 or less counts as 1
    int nOffsetX = 5;
    int nOffsetY = 2;
    bool bList = false;
    bool bShowWeekNo = true;
    // Grid: the narrowest column the day numbers of the drawing font and their marks need (0:
    // the rule from the font height alone). A column is never narrower than the rule.
    int nMinXLen = 0;
};

// One month block (grid) or month column (list). x and y0 are the origin the routines get: in the
// grid the week-number column lies left of x0 (x0 = x, or x - mnXLen without week numbers).
struct MonthBlock {
    int nYYYY = 0, nMM = 0;
    int x = 0, y0 = 0;
};

struct CalendarLayout {
    bool bList = false;
    bool bShowWeekNo = true;
    int nOffsetX = 5, nOffsetY = 2;
    CalendarMetrics metrics;
    int nBlockWidth = 0;   // grid: 8 × mnXLen + 2; list: the column pitch, also 8 × mnXLen + 2
    int nBlockHeight = 0;  // grid: 8 × mnYLen + 10; list: unused
    int nColumns = 1;      // 1 ... 12
    int nRows = 1;         // grid 1 ... 10; list 1
    TDateTime dtTop = 0;   // FDateTop after the pass (the current month is never before it)
    TDateTime dtLast = 0;  // FDateLast: the 1st of the last month shown
    std::vector<MonthBlock> blocks;  // row by row, left to right
};

CalendarMetrics ComputeCalendarMetrics(int nFontHeight, int nOffsetX, int nOffsetY, bool bList,
                                       int nViewHeight, int nMinXLen = 0);

// One layout pass: metrics, the number of blocks, FDateTop and FDateLast, the block origins.
CalendarLayout LayoutCalendar(const CalendarLayoutParams &p, TDateTime dtDate, TDateTime dtTop);

// Cell n (1 ... 42) of a month block: the Sunday on or before the 1st, plus n - 1 days. Trailing
// cells belong to the neighbouring months.
struct CellDate {
    QDate date;
    bool bTrailing = false;
};
CellDate GetCellDate(int nYYYY, int nMM, int n);

// Week rows a month block shows (4 ... 6): a fifth or sixth row that would begin in the next
// month is left out.
int MonthWeekRows(int nYYYY, int nMM);

// A day cell of the grid: t is the row (2 ... 7; 0 is the title, 1 the weekday band), u the
// weekday column (0 Sunday ... 6 Saturday).
struct DayCell {
    int t = 2, u = 0;
    CellRect rect;
    QDate date;
    bool bTrailing = false;
};

// x0 of a block (left edge of the Sunday column).
int BlockX0(const CalendarLayout &layout, const MonthBlock &block);
// The day cells of one block in drawing order (rows top down, Sunday to Saturday).
std::vector<DayCell> MonthDayCells(const CalendarLayout &layout, const MonthBlock &block);
CellRect DayCellRect(const CalendarLayout &layout, const MonthBlock &block, int t, int u);
// Weekday band and month title band of a grid block.
CellRect WeekBandRect(const CalendarLayout &layout, const MonthBlock &block);
CellRect TitleBandRect(const CalendarLayout &layout, const MonthBlock &block);

// Row of day nDD in a list column.
CellRect ListRowRect(const CalendarLayout &layout, const MonthBlock &block, int nDD);

// Result of a hit test: code 0 nothing, 1 a day cell of the grid (trailing cells included), 3 a
// day row of the list.
struct CalendarHit {
    int nCode = 0;
    QDate date;
    CellRect rect;  // the cell or row that was hit
};
CalendarHit HitTestCalendar(const CalendarLayout &layout, int nX, int nY);

}  // namespace zt
