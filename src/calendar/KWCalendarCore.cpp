/*
 * Keeps the state of a calendar view: a selected date FDate, a visible range from FDateTop to
 * FDateLast, and a clicked day mdDateClick that can differ from FDate. Navigation changes the
 * dates, then goes through Repaint or Refresh, which recompute the layout before they tell the
 * owner through an optional hook. A clicked day also drives the diary: SetClickDate saves the day
 * held in mdtDiaryRead before it reads the next one. Holidays, schedules and diary live in their
 * own stores, and the last two query the holiday table through callbacks set in the constructor.
 */
#include "calendar/KWCalendarCore.h"

#include "app/FormatDateTime.h"
#include "calendar/CalendarNames.h"
#include "calendar/LunarCalendar.h"

#include <algorithm>

namespace zt {

KWCalendarCore::KWCalendarCore()
{
    const TDateTime now = NowDateTime();
    // One clock reading serves all the dates, so FDate and mdDateClick start exactly equal and
    // MoveDay has nothing to do until a day is clicked.
    FDate = FDateTop = FDateLast = mdDateClick2 = now;
    // The holiday table starts with the built-in holidays (HolidayTable's constructor).
    mdDateClick = FDate;
    mnDateClick = 0;
    // Zero means no diary day has been read yet, so the first SetClickDate skips the save.
    mdtDiaryRead = 0;

    // Schedules and the diary title read the holiday table as it is at the time they ask.
    mScheduleStore.SetHolidayPredicate([this](const QDate &d) { return mHolidays.IsHoliday(d); });
    // The callbacks capture this, so they are valid only while this object exists.
    mDiaryStore.SetDayInfo({[this](const QDate &d) { return GetRokuyou(CalendarDate(d)); },
                            [this](const QDate &d) { return mHolidays.GetHolidayName(d); },
                            [this](const QDate &d) { return GetDateColor(CalendarDate(d)); }});
}

// ---- layout ---------------------------------------------------------------------------------------

void KWCalendarCore::SetViewMetrics(int nWidth, int nHeight, int nFontHeight, int nMinXLen)
{
    // Sizes are floored at 0 and the font height at 1. Only the layout is recomputed here; no hook
    // asks for drawing.
    mnViewWidth = std::max(0, nWidth);
    mnViewHeight = std::max(0, nHeight);
    mnFontHeight = std::max(1, nFontHeight);
    mnMinXLen = std::max(0, nMinXLen);
    LayoutPass();
}

void KWCalendarCore::LayoutPass()
{
    // Geometry and the FDateTop/FDateLast rule live in CalendarGeometry, shared with the drawing
    // and the hit test.
    CalendarLayoutParams p;
    p.nWidth = mnViewWidth;
    p.nHeight = mnViewHeight;
    p.nFontHeight = mnFontHeight;
    p.nOffsetX = FOffsetX;
    p.nOffsetY = FOffsetY;
    p.bList = FList;
    p.bShowWeekNo = FShowWeekNo;
    p.nMinXLen = mnMinXLen;
    // FDateTop goes in as the wanted first date and is replaced below by the one the layout
    // settled on. FDateLast is purely a result, so a value set by navigation lasts only until this
    // pass.
    mLayout = LayoutCalendar(p, FDate, FDateTop);
    mnHeight = mLayout.metrics.mnHeight;
    mnXLen = mLayout.metrics.mnXLen;
    mnYLen = mLayout.metrics.mnYLen;
    mnColumns = mLayout.nColumns;
    mnRows = mLayout.nRows;
    FDateTop = mLayout.dtTop;
    FDateLast = mLayout.dtLast;
}

void KWCalendarCore::Repaint()
{
    LayoutPass();
    if (mHooks.repaint)
        mHooks.repaint();
}

void KWCalendarCore::Refresh()
{
    // The call is not a pure test: when FDate lies outside the visible months it also shifts the
    // range. That needs the repaint hook; a move inside the range only needs the refresh hook.
    if (IsChangeCalendar(FDate, FDateTop, FDateLast)) {
        Repaint();
        return;
    }
    LayoutPass();
    if (mHooks.refresh)
        mHooks.refresh();
}

int KWCalendarCore::monthIndex(TDateTime dt)
{
    const QDate d = DateTimeToQDate(dt);
    // Numbers months without a gap at New Year, so differences count months: December 2023 gives
    // 24288 and January 2024 gives 24289.
    return d.year() * 12 + d.month();
}

// ---- navigation -----------------------------------------------------------------------------------

bool KWCalendarCore::IsChangeCalendar(TDateTime dtCurrent, TDateTime dtTop, TDateTime dtLast)
{
    // Finds the smallest shift that brings the month back into view. With March to May visible,
    // July gives a shift of 2 and the range becomes May to July; February gives -1 and February to
    // April.
    const int c = monthIndex(dtCurrent);
    const int t = monthIndex(dtTop);
    const int l = monthIndex(dtLast);
    int shift = 0;
    if (c < t)
        shift = c - t;
    else if (c > l)
        shift = c - l;
    else
        return false;
    FDateTop = IncMonth(FDateTop, shift);
    FDateLast = IncMonth(FDateLast, shift);
    return true;
}

void KWCalendarCore::SetDate(TDateTime dt)
{
    // Leaves mdDateClick and the diary alone; only SetClickDate changes those.
    FDate = dt;
    Refresh();
}

void KWCalendarCore::PrevMonth()
{
    const QDate top = DateTimeToQDate(FDateTop);
    const QDate last = DateTimeToQDate(FDateLast);
    // Going through the first of the month keeps the step independent of month lengths.
    FDateTop = CalendarDate(QDate(top.year(), top.month(), 1).addMonths(-1));
    FDateLast = CalendarDate(QDate(last.year(), last.month(), 1).addMonths(-1));
    // Keeps the selection in view. Going back from March to May, a selected 20 May becomes 1
    // April, the first day of the new last month.
    if (monthIndex(FDate) > monthIndex(FDateLast))
        FDate = FDateLast;
    Repaint();
}

void KWCalendarCore::NextMonth()
{
    const QDate top = DateTimeToQDate(FDateTop);
    const QDate last = DateTimeToQDate(FDateLast);
    FDateTop = CalendarDate(QDate(top.year(), top.month(), 1).addMonths(1));
    FDateLast = CalendarDate(QDate(last.year(), last.month(), 1).addMonths(1));
    // Mirror of PrevMonth: going on from March to May, a selected 20 March becomes 1 April.
    if (monthIndex(FDate) < monthIndex(FDateTop))
        FDate = FDateTop;
    Repaint();
}

void KWCalendarCore::PrevYear()
{
    const QDate top = DateTimeToQDate(FDateTop);
    int y = top.year();
    // From May 2024 the first step goes to January 2024; only a top already in January goes to the
    // year before.
    if (top.month() == 1)
        --y;
    FDateTop = FDate = CalendarDate(y, 1, 1);
    Repaint();
}

void KWCalendarCore::NextYear()
{
    const int y = DateTimeToQDate(FDateTop).year() + 1;
    FDateTop = FDate = CalendarDate(y, 1, 1);
    Repaint();
}

void KWCalendarCore::ShowToday()
{
    FDate = NowDateTime();
    const QDate today = DateTimeToQDate(FDate);
    if (monthIndex(FDate) >= monthIndex(FDateTop))
        FDateTop = CalendarDate(today.year(), today.month(), 1);
    Repaint();
    // Passing FDate itself makes the clicked day equal to it, time of day included.
    SetClickDate(FDate);
}

void KWCalendarCore::PrevWeek()
{
    // The diary is switched first, while FDate still holds the old day, so diary hooks see the old
    // selection. MoveDay then copies the clicked day into FDate. The week and day steps all work
    // this way.
    SetClickDate(FDate - 7);
    MoveDay();
}

void KWCalendarCore::NextWeek()
{
    SetClickDate(FDate + 7);
    MoveDay();
}

void KWCalendarCore::PrevDay()
{
    SetClickDate(FDate - 1);
    MoveDay();
}

void KWCalendarCore::NextDay()
{
    SetClickDate(FDate + 1);
    MoveDay();
}

void KWCalendarCore::MoveDay()
{
    if (mdDateClick == FDate)
        return;
    FDate = mdDateClick;
    Refresh();
}

void KWCalendarCore::SetClickDate(TDateTime dt)
{
    if (mdtDiaryRead != 0) {
        // The save must come before ReadDiary, which overwrites mdtDiaryRead. The writeDiary hook
        // runs whatever the result, and before any error is reported.
        const DiaryResult w = WriteDiary(mdtDiaryRead);
        if (mHooks.writeDiary)
            mHooks.writeDiary(mdtDiaryRead);
        if (!w.ok() && mHooks.diaryError)
            mHooks.diaryError(w);
        // Unsaved text stays in the editor with its own day, so the next save can store it.
        if (w.status == DiaryStatus::Failed) {
            // The click moves on but mdtDiaryRead does not. If saving the 5th fails on a click on
            // the 6th, the next click tries the 5th again.
            mdDateClick = dt;
            return;
        }
    }
    mdDateClick = dt;
    const DiaryResult r = ReadDiary(dt);
    if (!r.ok() && mHooks.diaryError)
        mHooks.diaryError(r);
    if (mHooks.readDiary)
        mHooks.readDiary(dt);
}

// ---- schedules and diary --------------------------------------------------------------------------

bool KWCalendarCore::LoadScheduleFile(const QString &sFileName)
{
    const bool ok = mScheduleStore.LoadScheduleFile(sFileName);
    Repaint();
    return ok;
}

WriteResult KWCalendarCore::CreateScheduleRecord(int nLine, const QString &sYYYYMMDD, int nHH,
                                                 int nNN, int nAlarm, int nOpen, int nLoop,
                                                 int nKind, int nYYYY2, int nMM2, int nDD2,
                                                 const QString &sName, const QString &sURL,
                                                 bool bAllDay)
{
    const WriteResult r = mScheduleStore.CreateScheduleRecord(
        nLine, sYYYYMMDD, nHH, nNN, nAlarm, nOpen, nLoop, nKind, nYYYY2, nMM2, nDD2, sName, sURL,
        bAllDay);
    if (r.ok)
        Repaint();
    return r;
}

DiaryResult KWCalendarCore::ReadDiary(TDateTime dt)
{
    mdtDiaryRead = dt;
    // Handing over the format before each read lets a changed FDiaryFormat take effect at the next
    // read.
    mDiaryStore.SetDiaryFormat(FDiaryFormat);
    return mDiaryStore.ReadDiary(DateTimeToQDate(dt));
}

DiaryResult KWCalendarCore::WriteDiary(TDateTime dt)
{
    // Zero is the "no day read" mark, so the store is not called for it.
    if (dt == 0)
        return {};
    return mDiaryStore.WriteDiary(DateTimeToQDate(dt));
}

// ---- day texts ------------------------------------------------------------------------------------

QString KWCalendarCore::spanText(TDateTime dt, int *days) const
{
    // Counts calendar days, not elapsed hours: from 23:50 today to 00:10 tomorrow is 1. Past days
    // are negative, so -3 is shown as 3 with the "ago" suffix.
    const qint64 d = DateTimeToQDate(NowDateTime()).daysTo(DateTimeToQDate(dt));
    if (days)
        *days = int(d);
    if (d < 0)
        return QString::number(-d) + QStringLiteral("日前");
    if (d == 0)
        return QStringLiteral("本日");
    return QString::number(d) + QStringLiteral("日後");
}

int KWCalendarCore::GetDaySpan(QString &sYYYYMMDD, QString &sSpan) const
{
    int d = 0;
    sSpan = spanText(FDate, &d);
    sYYYYMMDD = FormatDateTime(FSpanFormat, DateTimeToQDateTime(FDate));
    return d;
}

QString KWCalendarCore::GetDaySpan2(TDateTime dt) const
{
    return FormatDateTime(FSpanFormat, DateTimeToQDateTime(dt)) + QStringLiteral("は、") + spanText(dt, nullptr);
}

qint32 KWCalendarCore::GetDateColor(TDateTime dt) const
{
    const QDate d = DateTimeToQDate(dt);
    // Tested before the weekday, so a holiday on a Sunday gets the holiday colour.
    if (mHolidays.IsHoliday(YYYYMMDDtoKey(d)))
        return FColorHoliday;
    // Qt numbers weekdays from Monday as 1 to Sunday as 7.
    switch (d.dayOfWeek()) {
    case 7:
        return FColorSunday;
    case 6:
        return FColorSaturday;
    default:
        return FColorWeekday;
    }
}

// ---- holidays -------------------------------------------------------------------------------------

bool KWCalendarCore::LoadHolidayFile(const QString &sFileName)
{
    // Loading comes first so that the schedule store, when told of the change, asks the new table.
    // The steps after it run even if the load returns false.
    const bool read = mHolidays.LoadHolidayFile(sFileName);
    mScheduleStore.HolidaysChanged();  // month-end days move with the holidays
    Repaint();
    return read;
}

bool KWCalendarCore::IsCurrentHoliday() const
{
    return mHolidays.IsHoliday(YYYYMMDDtoKey(DateTimeToQDate(FDate)));
}

QString KWCalendarCore::GetCurrentHolidayName() const
{
    return mHolidays.GetHolidayName(YYYYMMDDtoKey(DateTimeToQDate(FDate)));
}

// ---- vocabulary -----------------------------------------------------------------------------------

QString KWCalendarCore::GetRokuyou(TDateTime dt) const
{
    if (!FShowRoku)
        return QString();
    return RokuyouOf(DateTimeToQDate(dt), FRokuyou);
}

QString KWCalendarCore::GetMonthName(int nMonth, bool bKanji) const
{
    // The zt:: prefix is needed: without it the name would find this method and recurse.
    return zt::GetMonthName(nMonth, bKanji);
}

QString KWCalendarCore::GetWeekName(int nWeek, bool bShort) const
{
    return WeekdayName(nWeek, FWeekName, bShort);
}

int KWCalendarCore::GetWeekNo(const QDate &day, int nYYYY) const
{
    if (FWeekNoEx) {
        // Moves to the Saturday that ends a Sunday-to-Saturday week; % 7 turns Sunday into 0.
        // Sunday 29 December 2024 moves 6 days to 4 January 2025, so the whole week is numbered
        // with 2025. nYYYY is not used in this branch.
        const QDate saturday = day.addDays(6 - day.dayOfWeek() % 7);
        return GetWeekNoFrom(saturday.year(), FWeekNoMonth, FWeekNoDay, saturday.year(), saturday.month(),
                             saturday.day());
    }
    return StandardWeekNoOfDay(day, nYYYY, FWeekNoMin);
}

// ---- properties -----------------------------------------------------------------------------------

void KWCalendarCore::SetList(bool b)
{
    if (FList == b)
        return;
    FList = b;
    // After a mode switch the layout starts from the selected date instead of the old top.
    FDateTop = FDate;
    Repaint();
}

void KWCalendarCore::SetDiaryFolder(const QString &s)
{
    FDiaryFolder = s;
    mDiaryStore.SetDiaryFolder(s);
    if (mHooks.diaryFolderChanged)
        mHooks.diaryFolderChanged(s);
}

void KWCalendarCore::SetDiaryFolderDeferred(const QString &s)
{
    FDiaryFolder = s;
    mDiaryStore.SetDiaryFolderDeferred(s);
    if (mHooks.diaryFolderChanged)
        mHooks.diaryFolderChanged(s);
}

void KWCalendarCore::SetWeekNoMin(int n)
{
    setProp(FWeekNoMin, std::clamp(n, 1, 7));
}

void KWCalendarCore::SetWeekNoMonth(int n)
{
    n = std::clamp(n, 1, 12);
    if (FWeekNoMonth == n)
        return;
    FWeekNoMonth = n;
    // The start month and day affect week numbers only while FWeekNoEx is on, so otherwise no
    // repaint is needed.
    if (FWeekNoEx)
        Repaint();
}

void KWCalendarCore::SetWeekNoDay(int n)
{
    n = std::clamp(n, 1, 31);
    // The month lengths of the setting ignore leap years: February is 28.
    static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The limit depends on the current FWeekNoMonth, so set the month before the day: with month
    // 2, a day of 31 becomes 28. The index relies on the month being 1 to 12.
    n = std::min(n, kLength[FWeekNoMonth - 1]);
    if (FWeekNoDay == n)
        return;
    FWeekNoDay = n;
    if (FWeekNoEx)
        Repaint();
}

void KWCalendarCore::SetColorMonth(qint32 c)
{
    const bool changed = FColorMonth != c;
    FColorMonth = c;
    // The hook is called even when the colour is the same; only the repaint depends on a change.
    if (mHooks.monthFontColorChanged)
        mHooks.monthFontColorChanged(c);
    if (changed)
        Repaint();
}

}  // namespace zt
