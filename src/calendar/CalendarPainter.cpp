/*
 * Draws the calendar, as month grids or as list columns, from a finished layout onto an abstract
 * canvas. Paint lays the background shape and hands over to DrawLayout, which sends every block to
 * DrawMonth or DrawListMonth. These go through a block day by day: background, number, frame and
 * then marks, with the month title last. Pen, brush, font and font colour are state of the canvas
 * shared by all steps, so a step sets what it needs and later steps rely on the order. The file
 * also builds a day's hint text and the small cross picture.
 */
#include "calendar/CalendarPainter.h"

#include "app/FormatDateTime.h"
#include "calendar/CalendarColors.h"
#include "calendar/CalendarNames.h"
#include "calendar/Diary.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/Schedules.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zt {

// Draws two diagonals, each two pixels thick, on white. White matters because the picture is laid
// on with AND, where white leaves the surface unchanged. Pixel (12, 1) has x + y = 13 and so lies
// on the cross; ColorDelLineS reads the mark colour from that position, so a changed shape must
// keep it covered.
CalendarPicture SmallCrossPicture(qint32 nColor)
{
    CalendarPicture p;
    p.pixels.fill(clWhite);
    for (int y = 1; y <= 14; ++y) {
        for (int x = 1; x <= 14; ++x) {
            const int a = x - y;
            const int b = x + y;
            if (a == 0 || a == 1 || b == 14 || b == 13)
                p.setPixel(x, y, nColor);
        }
    }
    p.bLoaded = true;
    return p;
}

// Builds the hint line by line, joined with CR LF. The day span and the rokuyō are present for
// every day; the holiday, run-time and schedule parts are added when they apply.
QString DayHintText(const KWCalendarCore &core, const CalendarPaintData &data, const QDate &d)
{
    static const QString crlf = QStringLiteral("\r\n");
    const TDateTime dt = CalendarDate(d);
    const QString key = YYYYMMDDtoKey(d);
    QString s = core.GetDaySpan2(dt);
    s += crlf + QStringLiteral("六曜=") + core.GetRokuyou(dt);
    const QString holiday = core.GetHolidayName(key);
    if (!holiday.isEmpty())
        s += crlf + QStringLiteral("休日=") + holiday;
    if (core.PcRunTime()) {
        // With run times switched on but no table given, an empty table answers, so the line is
        // built in the same way.
        const PcRunTimeTable empty;
        s += crlf + (data.runTimes ? data.runTimes : &empty)->GetPcRunInfoString(key);
    }
    QString list = data.schedules ? data.schedules->GetScheduleList(d.year(), d.month(), d.day()) : QString();
    if (!list.isEmpty()) {
        // The last line break is removed so that the hint does not end in a blank line.
        if (list.endsWith(crlf))
            list.chop(2);
        s += crlf + QString(13, QChar(0x2500)) + crlf + list;
    }
    return s;
}

CalendarPainter::CalendarPainter(const KWCalendarCore &core, const CalendarLayout &layout,
                                 ICalendarCanvas &canvas, CalendarPaintData data,
                                 CalendarPictures &pictures, const QDate &today)
    : mCore(core), mLayout(layout), mCanvas(canvas), mData(data), mPictures(pictures), mToday(today),
      mCurrent(DateTimeToQDate(core.Date())), mnPenColor(clBlack)
{
    // The weekday names are fetched once per painter, because every weekday band and list row
    // needs them.
    for (int u = 0; u <= 6; ++u)
        mWeekNames[size_t(u)] = core.GetWeekName(u, true);
}

// With times hidden, "09:30  Meeting" becomes "Meeting", cut to at most 64 characters. The size
// test comes first, so that shorter lines are not indexed past their end; a line without the time
// pattern is returned whole.
QString CalendarPainter::ListScheduleLine(const QString &sLine, bool bScheduleTime)
{
    if (bScheduleTime)
        return sLine;
    // "hh:mm" and two spaces; an all-day line starts with "終日" and keeps its text.
    const bool timed = sLine.size() >= 7 && sLine[0].isDigit() && sLine[1].isDigit() && sLine[2] == u':'
                       && sLine[3].isDigit() && sLine[4].isDigit() && sLine[5] == u' ' && sLine[6] == u' ';
    return timed ? sLine.mid(7, 64) : sLine;
}

// Digits 14 pixels wide with an offset of 1, the 3-D ring and a shadow need (1 + 3) + 14 + 2 + 3 +
// (1 + 1) = 25 pixels. Unknown ink gives 0, which as the layout's nMinXLen leaves the column to
// the rule from the font height.
int CalendarPainter::DayColumnWidth(int nDigitsInk, int nOffsetWX, bool bFrame3D, bool bShadow)
{
    // Left: the frame and its 3-D ring (DrawMonth's first free column); the glyphs (both copies
    // with a shadow); the 3-pixel mark; the ring and the frame on the right.
    if (nDigitsInk <= 0)
        return 0;
    const int wx = std::max(0, nOffsetWX);
    return (wx + (bFrame3D ? 3 : 2)) + nDigitsInk + (bShadow ? 2 : 0) + 3 + (wx + 1);
}

// Tries the mark where it is, then to the right of the digits, then below them, and falls back to
// the original place when neither fits. For a mark at 17 to 20 in a cell ending at 22 with inset
// 1, ink up to pixel 17 moves it to 18 to 21. With ink up to pixel 20 no width remains on the
// right, and the space below is tried.
CellRect CalendarPainter::MarkClearOf(const CellRect &mark, const QRect &ink, const CellRect &cell, int nInset)
{
    auto clear = [&](const CellRect &m) {
        // QRect's right() and bottom() are the last covered pixels, while a CellRect's edges lie
        // just outside; hence the mix of strict and non-strict comparisons.
        return ink.isEmpty() || m.left > ink.right() || m.right <= ink.left() || m.top > ink.bottom()
               || m.bottom <= ink.top();
    };
    if (clear(mark))
        return mark;
    CellRect m = mark;
    m.left = ink.right() + 1;
    // The mark keeps its width as far as the inset allows, and its right edge is not drawn in from
    // where it was.
    m.right = std::max(mark.right, std::min(m.left + (mark.right - mark.left), cell.right - nInset));
    if (m.right > m.left && m.left >= mark.left)
        return m;
    m = mark;
    m.top = ink.bottom() + 1;
    m.bottom = std::max(mark.bottom, std::min(m.top + (mark.bottom - mark.top), cell.bottom - nInset));
    if (m.bottom > m.top && m.top >= mark.top)
        return m;
    return mark;
}

// A grid cell's day number, a single digit after a space. Literals: the grid shows thousands,
// and a copy of a literal costs no reference count.
static const QString &dayNumberText(int nDay)
{
    static const std::array<QString, 32> texts{
        QString(),         QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3"), QStringLiteral(" 4"),
        QStringLiteral(" 5"), QStringLiteral(" 6"), QStringLiteral(" 7"), QStringLiteral(" 8"), QStringLiteral(" 9"),
        QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
        QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19"),
        QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"),
        QStringLiteral("25"), QStringLiteral("26"), QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29"),
        QStringLiteral("30"), QStringLiteral("31")};
    // The clamp keeps the index within the 32 entries: 0 and below give an empty text, anything
    // above 31 gives "31".
    return texts[size_t(std::clamp(nDay, 0, 31))];
}

// Gives the colour by weekday alone (0 is Sunday). Callers replace it for holidays and, in the
// grid, for trailing days.
qint32 CalendarPainter::weekdayColor(int nWeekday) const
{
    if (nWeekday == 0)
        return mCore.ColorSunday();
    if (nWeekday == 6)
        return mCore.ColorSaturday();
    return mCore.ColorWeekday();
}

// ---- whole control ------------------------------------------------------------------------------

void CalendarPainter::Paint(int nWidth, int nHeight)
{
    // Pen and brush share one colour, so the shape shows no outline. The normal pen colour is put
    // back before the months are drawn.
    mCanvas.setPenColor(mCore.BrushColor());
    mCanvas.setBrushColor(mCore.BrushColor());
    switch (mCore.Shape()) {
    case sstRoundRect:
    case sstRoundSquare:
        mCanvas.roundRect(0, 0, nWidth, nHeight, nWidth / 4, nHeight / 4);
        break;
    case sstEllipse:
    case sstCircle:
        mCanvas.ellipse(0, 0, nWidth, nHeight);
        break;
    case sstRectangle:
    case sstSquare:
    default:
        mCanvas.rectangle(0, 0, nWidth, nHeight);
        break;
    }
    mCanvas.setPenColor(mnPenColor);
    DrawLayout();
}

void CalendarPainter::DrawLayout()
{
    if (mLayout.bList)
        DrawList();
    else
        DrawCalendar();
}

void CalendarPainter::DrawCalendar()
{
    for (const MonthBlock &b : mLayout.blocks)
        DrawMonth(b);
}

void CalendarPainter::DrawList()
{
    for (const MonthBlock &b : mLayout.blocks)
        DrawListMonth(b);
}

// ---- month grid ---------------------------------------------------------------------------------

void CalendarPainter::DrawMonth(const MonthBlock &block)
{
    // Draws the day rows first, then the weekday band with its names, then the title. The week
    // number of a row waits for Saturday, when the row's last day of this month is known.
    const CalendarMetrics &m = mLayout.metrics;
    const int x0 = BlockX0(mLayout, block);
    const int offX = mCore.OffsetX();
    const int offY = mCore.OffsetY();
    const int wx = mCore.OffsetWX();
    const int wy = mCore.OffsetWY();
    const bool shadow = mCore.Shadow();
    const bool frameDay = mCore.FrameDay();
    const bool showWeekNo = mCore.ShowWeekNo();

    mCanvas.setPenColor(mnPenColor);
    mCanvas.setBrushColor(mCore.BrushColor());
    mCanvas.setFont(CalendarFont::Day);

    // Both positions are taken at the Sunday cell and used at the Saturday cell of the same row.
    int weekX = 0;
    int sepX = 0;
    QDate lastInMonth;  // the row's latest own-month day: its week number labels the row
    const int rows = MonthWeekRows(block.nYYYY, block.nMM);
    // The cells' days counted from the month's first (GetCellDate's days, without taking each
    // one's date apart again).
    const QDate first(block.nYYYY, block.nMM, 1);
    const qint64 firstJd = first.toJulianDay();
    const int days = first.daysInMonth();
    const qint64 sundayJd = firstJd - first.dayOfWeek() % 7;
    const int daysBefore = first.addDays(-1).day();
    for (int t = 2; t < 2 + rows; ++t) {
        for (int u = 0; u <= 6; ++u) {
            const qint64 jd = sundayJd + 7 * (t - 2) + u;
            const QDate d = QDate::fromJulianDay(jd);
            const bool trailing = jd < firstJd || jd >= firstJd + days;
            // For May 2024, which starts on a Wednesday, the first cell lies 3 days before the 1st
            // and gives 30 - 3 + 1 = 28, for April 28. The cell after May 31 is 31 days past the
            // 1st, and 31 % 31 + 1 = 1.
            const int cd = jd < firstJd ? daysBefore - int(firstJd - jd) + 1 : int((jd - firstJd) % days) + 1;
            const CellRect r = DayCellRect(mLayout, block, t, u);
            const int tx = r.left + offX;
            const int ty = r.top + offY + 1;

            // The current date is matched by this block's month and the cell's day number.
            const bool current = !trailing && IsCurrentDate(d);
            if (u == 0) {
                weekX = tx;
                sepX = x0 - wx;
            }
            if (!trailing)
                lastInMonth = d;

            // The standard number is counted in the year of the row's last day in this month, so a
            // week across New Year reads differently in its two months. With a minimum of 1 day,
            // the week of December 29, 2024 is 53 in the December block and 1 in the January
            // block. The extended count takes the Saturday itself and its own year, even when that
            // day is trailing.
            if (u == 6 && showWeekNo) {
                int w = 0;
                if (mCore.WeekNoEx())
                    w = mCore.GetWeekNo(d, d.year());
                else if (lastInMonth.isValid())
                    w = StandardWeekNoOfDay(lastInMonth, lastInMonth.year(), mCore.WeekNoMin());
                // The number goes one column left of the Sunday text. A single digit moves right
                // by half the font height, which roughly lines it up with the units of two-digit
                // numbers.
                weekX = w >= 10 ? weekX - m.mnXLen : weekX - m.mnXLen + m.mnHeight / 2;
                mCanvas.setFontColor(mCore.ColorWeekNo());
                mCanvas.setPenColor(mCore.ColorFrameDay());
                // The separator line stands in for the day frames, which draw their own left edge
                // when they are on.
                if (!frameDay)
                    mCanvas.line(sepX, r.top, sepX, r.bottom);
                mCanvas.textOut(weekX, ty, QString::number(w));
            }

            // Code 12 draws a raised frame, and 112, for the current day, a sunken one.
            int frameCode = 12;
            if (current) {
                mCanvas.setBrushColor(mCore.BrushCurrentColor());
                mCanvas.setPenColor(mCore.BrushCurrentColor());
                DrawGradation(r.left, r.top, r.right, r.bottom - wy, mCore.ColorCurrent(), mCore.ColorCurrentE());
                frameCode = 112;
            } else {
                mCanvas.setBrushColor(mCore.BrushColor());
                mCanvas.fillRect(r.left, r.top, r.right, r.bottom);
            }

            // This goes over the plain fill above and starts 2 pixels in, so a strip of background
            // stays visible at the left. The current day's own gradient takes precedence.
            if (!current && !trailing && IsToday(d)) {
                mCanvas.setBrushColor(mCore.ColorToday());
                mCanvas.setPenColor(mCore.ColorToday());
                DrawGradation(r.left + 2, r.top, r.right, r.bottom - wy, mCore.ColorToday(), mCore.ColorTodayE());
            }

            // A trailing day takes its own colour even on a holiday, and a holiday outranks the
            // weekday colour.
            qint32 color = weekdayColor(u);
            if (trailing)
                color = mCore.ColorTrailingText();
            else if (mCore.Holidays().IsHoliday(d))
                color = mCore.ColorHoliday();
            mCanvas.setFontColor(color);
            mCanvas.setPenColor(color);

            const QString &text = dayNumberText(cd);
            // The glyphs as drawn (both copies with a shadow). A face wider than the cell was
            // made for moves the number left, as far as the frame allows, to keep it clear of
            // the marks at the right edge.
            int textX = tx;
            QRect ink;
            if (!trailing) {
                ink = mCanvas.textInk(text);
                if (!ink.isEmpty()) {
                    // The offsets must match those of the text call below: with a shadow, one copy
                    // lies at (+1, +1) and the other at (-1, 0).
                    ink = shadow ? ink.translated(tx + 1, ty + 1).united(ink.translated(tx - 1, ty))
                                 : ink.translated(tx, ty);
                    // In a cell from 0 to 22 with offset 1 and a 3-D frame, marks begin at 17 and
                    // the free space at 4. Ink from 6 to 18 is 2 pixels over with 2 pixels of
                    // room, so the number moves left by 2. With less room the rest of the overlap
                    // is left to MarkClearOf, and a negative value on either side means no move.
                    const int over = ink.right() + 1 - (r.right - wx - 4);
                    const int room = ink.left() - (r.left + wx + (mCore.Frame3D() ? 3 : 2));
                    const int shift = std::max(0, std::min(over, room));
                    textX -= shift;
                    ink.translate(-shift, 0);
                }
            }
            if (shadow && !trailing) {
                mCanvas.shadowedTextOut(textX - 1, ty, textX + 1, ty + 1, clSilver, color, text);
            } else {
                mCanvas.textOut(textX, ty, text);
            }

            if (!trailing) {
                if (frameDay)
                    DrawFrame(frameCode, r.left + wx, r.top + wy, r.right - wx, r.bottom - wy);
                // The marks come after the number and the frame and get the ink as finally placed,
                // so that they avoid the number where it really stands.
                dayMarks(r, d, block.nYYYY, block.nMM, cd, true, ink);
            }
            mCanvas.setBrushColor(mCore.BrushColor());
        }
    }

    // Weekday band.
    const CellRect band = WeekBandRect(mLayout, block);
    // The gradient also paints the band's bottom pixel row, so the frame has to follow it.
    DrawGradation(band.left + wx, band.top + wy, band.right, band.bottom, mCore.ColorFillWeek(),
                  mCore.ColorFillWeekE());
    DrawFrame(22, band.left, band.top, band.right, band.bottom);

    // Weekday names.
    for (int u = 0; u <= 6; ++u) {
        const int tx = x0 + m.mnXLen * u + offX;
        const int ty = block.y0 + m.mnYLen + offY;
        const QString &name = mWeekNames[size_t(u)];
        const qint32 color = weekdayColor(u);
        if (shadow) {
            mCanvas.shadowedTextOut(tx, ty, tx + 2, ty + 1, clSilver, color, name);
        } else {
            mCanvas.setFontColor(color);
            mCanvas.textOut(tx, ty, name);
        }
    }

    monthTitle(x0, block.y0, block.nYYYY, block.nMM);
}

// The band reaches 5 pixels above y0, into the 10-pixel gap between block rows. A six-week month
// ends at y0 + 8 × mnYLen, which leaves 5 pixels free above the title band of the block below.
void CalendarPainter::monthTitle(int x0, int y0, int nYYYY, int nMM)
{
    const CalendarMetrics &m = mLayout.metrics;
    const int left = x0;
    const int top = y0;
    const int right = x0 + 7 * m.mnXLen;
    const int bottom = y0 + m.mnYLen - 1;
    mCanvas.setBrushColor(mCore.ColorFillMonth());
    mCanvas.setPenColor(mCore.ColorFillMonth());
    if (mCore.FrameMonth()) {
        mCanvas.rectangle(left, top - 5, right, bottom);
        DrawGradation(left, top - 5, right, bottom, mCore.ColorFillMonth(), mCore.ColorFillMonthE());
        DrawFrame(23, left, top - 5, right, bottom);
    }

    QString text = FormatDateTime(mCore.MonthFormat(), QDate(nYYYY, nMM, 1));
    if (mCore.MonthNameShow())
        text += QStringLiteral("(") + mCore.GetMonthName(nMM, mCore.MonthName()) + QStringLiteral(")");
    // The month font has to be set before elidedText, which measures in the current font.
    mCanvas.setFont(CalendarFont::Month);
    const int tx = x0 + mCore.OffsetMonthX() * (m.mnXLen / 2);
    const int ty = y0 + mCore.OffsetMonthY() + 1;
    // A title may reach over its band up to half a column before the next month's title; one
    // wider than that (a long format, an era, a large title font) is shortened with an ellipsis
    // rather than run into the next month.
    const int limit = x0 + mLayout.nBlockWidth + mCore.OffsetMonthX() * (m.mnXLen / 2) - m.mnXLen / 2;
    text = mCanvas.elidedText(text, limit - tx - (mCore.Shadow() ? 2 : 0));
    if (mCore.Shadow()) {
        mCanvas.shadowedTextOut(tx, ty - 5, tx + 2, ty - 4, clSilver, mCore.ColorMonth(), text);
    } else {
        mCanvas.setFontColor(mCore.ColorMonth());
        mCanvas.textOut(tx, ty - 5, text);
    }
    mCanvas.setFont(CalendarFont::Day);
    mCanvas.setBrushColor(mCore.BrushColor());
}

// Schedule bar (or picture), run-time and diary marks and the past-day cross of one day.
void CalendarPainter::dayMarks(const CellRect &r, const QDate &d, int y, int mo, int dd, bool bScheduleBar,
                               const QRect &ink)
{
    // Serves both layouts: the grid asks for a schedule bar and passes the number's ink, while the
    // list prefers the schedule picture and passes no ink.
    const int wx = mCore.OffsetWX();
    const int wy = mCore.OffsetWY();
    // Passes each bar or small mark through MarkClearOf, with the cell as its bounds. An empty ink
    // leaves the mark in place.
    auto mark = [&](int l, int t, int rr, int b) {
        const CellRect m = MarkClearOf(CellRect{l, t, rr, b}, ink, r, wx);
        mCanvas.rectangle(m.left, m.top, m.right, m.bottom);
    };

    if (mData.schedules && mData.schedules->GetScheduleCount(y, mo, dd) > 0) {
        if (!bScheduleBar && mPictures.schedule.bLoaded) {
            mCanvas.setFontColor(mCore.ColorSchedule());
            mCanvas.andBlit(r.right - 15, r.top - 2, mPictures.schedule);
        } else {
            if (!bScheduleBar)
                mCanvas.setFontColor(mCore.ColorSchedule());
            // The bar takes the upper half of the cell. With a cell of 0 to 16 and offset 1 it
            // runs from 3 to 3 + (15 - 3) / 2 = 9, and the lower marks run from 10 to 14, so the
            // two do not meet.
            const int s = r.top + wy + 2;
            mCanvas.setPenColor(mCore.ColorSchedule());
            mCanvas.setBrushColor(mCore.ColorSchedule());
            mark(r.right - wx - 4, s, r.right - wx - 1, s + (r.bottom - wy - s) / 2);
        }
    }
    if (mCore.PcRunTime() && mData.runTimes && mData.runTimes->GetPcRunTimeNN(y, mo, dd) > 0) {
        mCanvas.setPenColor(mCore.ColorPcRunTime());
        mCanvas.setBrushColor(mCore.ColorPcRunTime());
        mark(r.right - wx - 4, r.bottom - wy - 5, r.right - wx - 1, r.bottom - wy - 1);
    }
    if (!mCore.DiaryFolder().isEmpty() && mData.diary && mData.diary->IsDiary(y, mo, dd)) {
        mCanvas.setPenColor(mCore.ColorDiary());
        mCanvas.setBrushColor(mCore.ColorDiary());
        // This is the same place as the run-time mark, so on a day with both, the diary colour
        // covers it.
        mark(r.right - wx - 4, r.bottom - wy - 5, r.right - wx - 1, r.bottom - wy - 1);
    }
    // The cross comes last and lies over the number and the marks. Without a loaded picture, two
    // crossing lines take its place.
    if (mCore.MarkPastDay() && IsPastDay(d)) {
        if (mPictures.delLineS.bLoaded) {
            // The picture must carry the present mark colour before it is laid on.
            ColorDelLineS();
            mCanvas.andBlit(r.left + wx + 3, r.top + wy, mPictures.delLineS);
        } else {
            mCanvas.setPenColor(mCore.ColorMarkPastDay());
            mCanvas.line(r.left + wx + 3, r.top + wy + 3, r.right - wx - 3, r.bottom - wy - 3);
            mCanvas.line(r.right - wx - 3, r.top + wy + 3, r.left + wx + 3, r.bottom - wy - 3);
        }
    }
}

// ---- list layout --------------------------------------------------------------------------------

void CalendarPainter::DrawListMonth(const MonthBlock &block)
{
    // Draws one row per day, from the background up to the marks, and the title at the end. Rows
    // start from block.x whether or not week numbers are shown.
    const CalendarMetrics &m = mLayout.metrics;
    const int offX = mCore.OffsetX();
    const int offY = mCore.OffsetY();
    const int wx = mCore.OffsetWX();
    const int wy = mCore.OffsetWY();
    const bool shadow = mCore.Shadow();

    mCanvas.setPenColor(mnPenColor);
    mCanvas.setBrushColor(mCore.BrushColor());
    mCanvas.setFont(CalendarFont::Day);

    const int days = DaysInMonth(block.nYYYY, block.nMM);
    for (int dd = 1; dd <= days; ++dd) {
        const QDate d(block.nYYYY, block.nMM, dd);
        const CellRect r = ListRowRect(mLayout, block, dd);
        const int tx = offX + r.left;
        const int ty = offY + r.top;
        const bool current = IsCurrentDate(d);

        if (mCore.ShowWeekNo()) {
            const int w = mCore.GetWeekNo(d, d.year());
            // Placed as in the grid: a single digit moves right by half the font height.
            const int xw = w >= 10 ? tx - m.mnXLen : tx + m.mnHeight / 2 - m.mnXLen;
            mCanvas.setFontColor(mCore.ColorWeekNo());
            mCanvas.setPenColor(mCore.ColorFrameDay());
            // The previous month's column writes its "+" count into this gap.
            const bool prevCount = mData.schedules
                                   && mData.schedules->IsPrevMonthSchedule(block.nYYYY, block.nMM, dd, xw, r.top,
                                                                           r.bottom, m.mnHeight);
            if (!prevCount)
                mCanvas.textOut(xw + 2, ty + 1, QString::number(w));
        }

        int frameCode = 12;
        if (current) {
            mCanvas.setBrushColor(mCore.BrushCurrentColor());
            DrawGradation(r.left, r.top, r.right, r.bottom - wy, mCore.ColorCurrent(), mCore.ColorCurrentE());
            frameCode = 112;
        } else {
            mCanvas.setBrushColor(mCore.BrushColor());
            mCanvas.fillRect(r.left, r.top, r.right, r.bottom);
        }
        if (!current && IsToday(d)) {
            mCanvas.setBrushColor(mCore.ColorToday());
            mCanvas.setPenColor(mCore.ColorToday());
            DrawGradation(r.left + 2, r.top, r.right, r.bottom - wy, mCore.ColorToday(), mCore.ColorTodayE());
        }

        const int weekday = d.dayOfWeek() % 7;
        qint32 color = weekdayColor(weekday);
        if (mCore.Holidays().IsHoliday(d))
            color = mCore.ColorHoliday();
        mCanvas.setFontColor(color);
        mCanvas.setPenColor(color);

        // Days below 10 get a leading space so that the weekday names start at about the same
        // position, as in " 5 " followed by the name.
        const QString text = (dd < 10 ? QStringLiteral(" ") : QString()) + QString::number(dd) + QStringLiteral(" ")
                             + mWeekNames[size_t(weekday)];
        if (shadow) {
            mCanvas.shadowedTextOut(tx - 1, ty + 1, tx + 1, ty + 2, clSilver, color, text);
        } else {
            mCanvas.textOut(tx, ty + 1, text);
        }

        // The text starts two columns into the row, after the day number and the weekday. The
        // frame and the marks follow and stay on top of it.
        DrawListText(2 * m.mnXLen + r.left, r.top, r.right, r.bottom, block.nYYYY, block.nMM, dd);

        if (mCore.FrameDay())
            DrawFrame(frameCode, r.left + wx, r.top + wy, r.right - wx, r.bottom - wy);
        dayMarks(r, d, block.nYYYY, block.nMM, dd, false);
        mCanvas.setBrushColor(mCore.BrushColor());
    }

    monthTitle(block.x, block.y0, block.nYYYY, block.nMM);
}

// Fills a list row with the day's schedules or, when there are none, with the rokuyō and the
// holiday name. Schedules therefore displace both.
void CalendarPainter::DrawListText(int xt, int top, int right, int bottom, int nYYYY, int nMM, int nDD)
{
    const int height = mLayout.metrics.mnHeight;
    const QString list = mData.schedules ? mData.schedules->GetScheduleList(nYYYY, nMM, nDD) : QString();
    if (!list.isEmpty()) {
        QStringList lines = list.split(QStringLiteral("\r\n"));
        // The text may end in a line break, and the empty piece that split leaves after it would
        // inflate the "+" count.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        mCanvas.setFontColor(mCore.ColorSchedule());
        // Counts the lines that fit whole. A 16-pixel row with a font height of 12 holds (16 - 3)
        // / 12 = 1. With three lines, the second starts at 12, is cut off at the row's bottom and
        // shows in the trailing colour, the third is not drawn, and "+2" follows the row. The
        // metrics keep the height at 1 or more, so the division holds.
        const int fit = (bottom - top - 3) / height;
        for (int i = 0, yy = top; yy < bottom; ++i, yy = top + i * height) {
            if (i >= lines.size())
                break;  // the remaining lines are empty
            if (i >= fit)
                mCanvas.setFontColor(mCore.ColorTrailingText());
            mCanvas.textRect(xt - 6, yy, right, bottom, xt - 6, yy + 3,
                             ListScheduleLine(lines[i], mCore.ScheduleTime()));
        }
        if (fit < lines.size()) {
            mCanvas.setFontColor(mCore.ColorSchedule());
            mCanvas.textOut(right + 1, top + 3, QStringLiteral("+") + QString::number(lines.size() - fit));
        }
        return;
    }

    QString r;
    if (mCore.ShowRokuList()) {
        const QString roku = mCore.GetRokuyou(CalendarDate(nYYYY, nMM, nDD));
        // An unknown rokuyō leaves a single space, so the dashes do not appear in front of the
        // holiday name.
        r = roku == QStringLiteral("----") ? QStringLiteral(" ") : roku + QStringLiteral(" ");
    }
    const QString text = r + mCore.GetHolidayName(YYYYMMDDtoKey(nYYYY, nMM, nDD));
    if (!text.isEmpty())
        mCanvas.textRect(xt - 6, top, right, bottom, xt - 6, top + 3, text);
}

// ---- gradients, frames, pictures ----------------------------------------------------------------

void CalendarPainter::DrawGradation(int X1, int Y1, int X2, int Y2, qint32 C, qint32 CE)
{
    // System colours are resolved first: their index is not a red value.
    const qint32 c = mCanvas.rgbOf(C);
    // Without a direction the end colour equals the start colour, and the loop below paints a flat
    // area.
    const qint32 e = mCore.GradationDirection() == alNone ? c : mCanvas.rgbOf(CE);
    const bool left = mCore.GradationDirection() == alLeft;
    // The number of lines is the extent along the gradient: columns when it runs from the left,
    // rows otherwise. For an empty or reversed area the loop does not run, so nothing is divided
    // by zero.
    const int n = left ? X2 - X1 : Y2 - Y1;
    int start[3], diff[3];
    bool up[3];
    for (int k = 0; k < 3; ++k) {
        start[k] = (c >> (8 * k)) & 0xFF;
        const int end = (e >> (8 * k)) & 0xFF;
        diff[k] = std::abs(end - start[k]);
        up[k] = end > start[k];
    }
    for (int i = 1; i <= n; ++i) {
        qint32 color = 0;
        for (int k = 0; k < 3; ++k) {
            // The colour channels are interpolated separately in whole numbers. From 200 to 100
            // over 20 lines, the first line gets 200 - 5 = 195 and the last exactly 100. Lines run
            // from 1 to n, so the first pixel row or column stays unpainted and the one at the far
            // coordinate is painted.
            const int step = i * diff[k] / n;
            const int v = up[k] ? start[k] + step : start[k] - step;
            color |= qint32(v & 0xFF) << (8 * k);
        }
        mCanvas.setPenColor(color);
        if (left)
            mCanvas.line(X1 + i, Y1, X1 + i, Y2);
        else
            mCanvas.line(X1, Y1 + i, X2, Y1 + i);
    }
}

// The code picks the style. 22, 23, 122 and 123 use the week colour and closed corners, other
// codes the day colour with the four corner pixels left open. X2 and Y2 are themselves drawn on,
// unlike the outer edges of a CellRect.
void CalendarPainter::DrawFrame(int nCode, int X1, int Y1, int X2, int Y2)
{
    if (nCode == 22 || nCode == 23 || nCode == 122 || nCode == 123) {
        mCanvas.setPenColor(mCore.ColorFrameWeek());
        mCanvas.line(X1, Y1, X1, Y2);
        mCanvas.line(X1, Y1, X2, Y1);
        mCanvas.line(X1, Y2, X2, Y2);
        // A line leaves out its end point, so the extra pixel is needed to close the bottom right
        // corner.
        mCanvas.line(X2, Y1, X2, Y2 + 1);
    } else {
        mCanvas.setPenColor(mCore.ColorFrameDay());
        mCanvas.line(X1, Y1 + 1, X1, Y2);
        mCanvas.line(X1 + 1, Y1, X2, Y1);
        mCanvas.line(X1 + 1, Y2, X2, Y2);
        mCanvas.line(X2, Y1 + 1, X2, Y2);
    }
    if (!mCore.Frame3D())
        return;
    // A raised ring is white at the top and left and silver at the bottom and right. The codes
    // from 112 up swap the two, which makes the frame look pressed in.
    const bool raised = nCode == 12 || nCode == 13 || nCode == 22 || nCode == 23;
    const qint32 light = raised ? clWhite : clSilver;
    const qint32 dark = raised ? clSilver : clWhite;
    mCanvas.setPenColor(light);
    mCanvas.line(X1 + 1, Y1 + 1, X1 + 1, Y2 - 1);
    mCanvas.line(X1 + 1, Y1 + 1, X2 - 1, Y1 + 1);
    mCanvas.setPenColor(dark);
    mCanvas.line(X1 + 1, Y2 - 1, X2 - 1, Y2 - 1);
    mCanvas.line(X2 - 1, Y1 + 1, X2 - 1, Y2);
    // Codes ending in 3 get a second ring, one pixel further in and with the same light and dark
    // sides.
    if (nCode == 13 || nCode == 113 || nCode == 23 || nCode == 123) {
        const bool raised2 = nCode == 13 || nCode == 23;
        mCanvas.setPenColor(raised2 ? clWhite : clSilver);
        mCanvas.line(X1 + 2, Y1 + 2, X1 + 2, Y2 - 2);
        mCanvas.line(X1 + 2, Y1 + 2, X2 - 2, Y1 + 2);
        mCanvas.setPenColor(raised2 ? clSilver : clWhite);
        mCanvas.line(X1 + 2, Y2 - 2, X2 - 2, Y2 - 2);
        mCanvas.line(X2 - 2, Y1 + 2, X2 - 2, Y2 - 1);
    }
}

// Recolours the cross when the mark colour has changed. Pixel (12, 1) stands for the cross, so one
// comparison is enough to skip the work for the next past days. The colour is resolved to RGB
// first, because the picture holds RGB values.
void CalendarPainter::ColorDelLineS()
{
    const qint32 mark = mCanvas.rgbOf(mCore.ColorMarkPastDay());
    CalendarPicture &pic = mPictures.delLineS;
    if (pic.pixel(12, 1) == mark)
        return;
    // The shape is read from the untouched base picture. The drawn copy could lose it: once
    // coloured white, its cross would no longer differ from its background.
    const CalendarPicture &base = mPictures.delLineSBase;
    const qint32 p = base.pixel(12, 1);
    for (size_t i = 0; i < pic.pixels.size(); ++i) {
        if (base.pixels[i] == p)
            pic.pixels[i] = mark;
    }
}

}  // namespace zt
