#pragma once
// Draws the calendar control onto a canvas: the background shape, then the month grids or the
// list layout with every mark. The geometry comes from the layout pass (CalendarGeometry.h); the
// properties, holidays and calendar vocabulary from the control's core; schedules, diaries and run
// times from their stores.
#include "calendar/CalendarCanvas.h"
#include "calendar/CalendarGeometry.h"

#include <QDate>
#include <QString>

#include <array>

namespace zt {

class KWCalendarCore;
class ScheduleStore;
class DiaryStore;
class PcRunTimeTable;

// The day data the marks read. Any member may be null: that kind of mark is then never drawn.
struct CalendarPaintData {
    const ScheduleStore *schedules = nullptr;
    const DiaryStore *diary = nullptr;
    const PcRunTimeTable *runTimes = nullptr;
};

// The control's pictures. SetPictureDelLineS fills both the picture and its base copy.
struct CalendarPictures {
    CalendarPicture delLineS;      // the small past-day cross, recoloured by ColorDelLineS
    CalendarPicture delLineSBase;  // its colours as loaded
    CalendarPicture schedule;      // list layout schedule mark (no host loads one)
};

// A 16 × 16 cross for the past-day mark: white (transparent under AND) with two diagonal strokes
// in the given colour. Pixel (12, 1) lies on a stroke, so ColorDelLineS can recolour it.
CalendarPicture SmallCrossPicture(qint32 nColor = 0x0000FF);

// The mouse-over hint of a day: the day span, "六曜=" and the rokuyō name, the holiday, the run
// time (with PcRunTime) and, below a rule, the day's schedule lines. Lines end in CR LF.
QString DayHintText(const KWCalendarCore &core, const CalendarPaintData &data, const QDate &d);

class CalendarPainter {
public:
    // core's layout pass must have run (layout is its result). today is the day that counts as
    // today for the today highlight and the past-day marks.
    CalendarPainter(const KWCalendarCore &core, const CalendarLayout &layout, ICalendarCanvas &canvas,
                    CalendarPaintData data, CalendarPictures &pictures, const QDate &today);

    void SetPenColor(qint32 c) { mnPenColor = c; }

    // Background shape over (0, 0)–(nWidth, nHeight), then the layout.
    void Paint(int nWidth, int nHeight);
    // The layout alone, over what is already there.
    void DrawLayout();

    void DrawCalendar();
    void DrawMonth(const MonthBlock &block);
    void DrawList();
    void DrawListMonth(const MonthBlock &block);
    void DrawListText(int xt, int top, int right, int bottom, int nYYYY, int nMM, int nDD);
    void DrawGradation(int X1, int Y1, int X2, int Y2, qint32 C, qint32 CE);
    void DrawFrame(int nCode, int X1, int Y1, int X2, int Y2);
    void ColorDelLineS();

    bool IsCurrentDate(const QDate &d) const { return d == mCurrent; }
    bool IsToday(const QDate &d) const { return d == mToday; }
    bool IsPastDay(const QDate &d) const { return d < mToday; }

    // The schedule line a list row shows: with ScheduleTime off, timed lines lose their
    // "hh:mm  " prefix (all-day lines have none to lose).
    static QString ListScheduleLine(const QString &sLine, bool bScheduleTime);

    // Where a day mark goes when the day number's glyphs (ink, drawn pixels inclusive) might lie
    // under it: its own place while they do not meet; else narrowed to the right of
    // the glyphs, up to the cell's inner edge (cell.right - nInset); else below the glyphs; else
    // its own place. mark and cell have their right and bottom just outside.
    // The narrowest grid column in which a day number whose glyphs are nDigitsInk pixels wide
    // (the widest two-digit number) leaves the marks at the cell's right edge their full width.
    static int DayColumnWidth(int nDigitsInk, int nOffsetWX, bool bFrame3D, bool bShadow);
    static CellRect MarkClearOf(const CellRect &mark, const QRect &ink, const CellRect &cell, int nInset);

private:
    void monthTitle(int x0, int y0, int nYYYY, int nMM);
    // ink: the day number's glyphs (empty when not measured); the marks keep clear of them.
    // y, mo and dd are d's parts, which the callers know already.
    void dayMarks(const CellRect &r, const QDate &d, int y, int mo, int dd, bool bScheduleBar,
                  const QRect &ink = QRect());
    qint32 weekdayColor(int nWeekday) const;

    const KWCalendarCore &mCore;
    const CalendarLayout &mLayout;
    ICalendarCanvas &mCanvas;
    CalendarPaintData mData;
    CalendarPictures &mPictures;
    QDate mToday;
    QDate mCurrent;
    qint32 mnPenColor = 0;  // clBlack, the platform's default pen
    std::array<QString, 7> mWeekNames;  // short names, Sunday first: every month shows them
};

}  // namespace zt
