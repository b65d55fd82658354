#pragma once
// The calendar control's state without the widget: date state, published properties, the holiday
// table, the calendar vocabulary and every navigation step. TKWCalendar owns one and forwards to
// it; drawing stays in the widget.
//
// "Repaint" and "refresh" are requests to the host (see Hooks). Before each request the core runs
// the layout pass itself (a pure function of the view metrics given by SetViewMetrics), so
// FDateTop/FDateLast are up to date the moment a navigation call returns, with or without a widget.
#include "calendar/CalendarColors.h"
#include "calendar/CalendarGeometry.h"
#include "calendar/CalendarTypes.h"
#include "calendar/Diary.h"
#include "calendar/Holidays.h"
#include "calendar/Schedules.h"

#include <QString>

#include <functional>

namespace zt {

enum TKWCalendarType { sstRectangle, sstSquare, sstRoundRect, sstRoundSquare, sstEllipse, sstCircle };
enum TKWGradationType { alTop, alLeft, alNone };

// Properties that nothing in this program reads (a large single-month layout, a picture panel and a
// day-picture list that are never turned on); kept as plain values so settings and forms can set
// them.
struct KWCalendarStoredProps {
    int ImageShow = 0;
    bool ImageShowList = false;
    bool Big = false;
    QString MonthBigFormat = QStringLiteral("yyyy/mm");
    QString ImageFormat = QStringLiteral("m/d(aaa)");
    QString FileNameJpeg;
    QString FileNameComment;
    QString FileNameFont;
    int PictureMonth = 0;
    bool FrameWeek = true;
    bool MonthBigNameShow = false;
    bool MonthBigName = true;
    bool ShadowBigNo = true;
    int SchedulePosX = 10;
    int SchedulePosY = 50;
    int ImageSize = 300;
    int BigMenuSize = 43;
    int BigMenuSub = 1;
    int HintHidePause = 2500;
    qint32 ColorFrameMonth = clSilver;
    qint32 ColorMonthBig = clMaroon;
};

class KWCalendarCore {
public:
    // What the core asks of its host. Every member may be empty.
    struct Hooks {
        std::function<void()> repaint;  // draw everything anew (background and layout)
        std::function<void()> refresh;  // draw the layout again over the last picture, then show it
        std::function<void(qint32)> monthFontColorChanged;  // ColorMonth was set: FontMonth follows
        // ---- diary (plugged in by the diary store) ------------------------------------------
        std::function<void(TDateTime)> writeDiary;  // save the diary of that day
        std::function<void(TDateTime)> readDiary;   // show the diary of that day (sets DiaryRead)
        std::function<void(const QString &)> diaryFolderChanged;  // rescan the diary folder
        // A diary could not be saved (or read) while the day changed: tell the user. The editor
        // keeps its text and still belongs to the day it shows.
        std::function<void(const DiaryResult &)> diaryError;
    };

    KWCalendarCore();
    virtual ~KWCalendarCore() = default;
    KWCalendarCore(const KWCalendarCore &) = delete;
    KWCalendarCore &operator=(const KWCalendarCore &) = delete;

    Hooks &hooks() { return mHooks; }

    // ---- layout ---------------------------------------------------------------------------------
    // The widget's size and the pixel height of its Font; the layout pass derives the rest.
    // nMinXLen: the narrowest grid column the drawing font's day numbers and marks need.
    void SetViewMetrics(int nWidth, int nHeight, int nFontHeight, int nMinXLen = 0);
    int MinXLen() const { return mnMinXLen; }
    // Metrics, the FDateTop rule (the current date's month is never before the first shown month)
    // and FDateLast. Run by every repaint and refresh; the widget's drawing may run it again.
    void LayoutPass();
    int ViewWidth() const { return mnViewWidth; }
    int ViewHeight() const { return mnViewHeight; }
    int Height() const { return mnHeight; }   // mnHeight
    int XLen() const { return mnXLen; }       // mnXLen: column width
    int YLen() const { return mnYLen; }       // mnYLen: row height
    int MonthColumns() const { return mnColumns; }
    int MonthRows() const { return mnRows; }
    // The blocks and metrics of the last layout pass, for the drawing and the hit test.
    const CalendarLayout &Layout() const { return mLayout; }

    // ---- date state -----------------------------------------------------------------------------
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime dt);  // FDate := dt, then refresh
    void SetSelectDate(TDateTime dt) { SetDate(dt); }
    TDateTime GetSelectDate() const { return FDate; }
    TDateTime DateTop() const { return FDateTop; }
    TDateTime DateLast() const { return FDateLast; }
    void SetDateTop(TDateTime dt) { FDateTop = dt; }  // for the widget's layout routines
    void SetDateLast(TDateTime dt) { FDateLast = dt; }

    // Hit-test state (the widget's ClickDay/MoveMouseDay fill it).
    TDateTime DateClick() const { return mdDateClick; }
    void SetDateClickValue(TDateTime dt) { mdDateClick = dt; }
    int DateClickCode() const { return mnDateClick; }
    void SetDateClickCode(int n) { mnDateClick = n; }
    bool XYToDate() const { return mbXYToDate; }
    void SetXYToDate(bool b) { mbXYToDate = b; }
    int XClick() const { return mnXClick; }
    int YClick() const { return mnYClick; }
    void SetMousePosition(int nX, int nY)
    {
        mnXClick = nX;
        mnYClick = nY;
    }
    int XClick2() const { return mnXClick2; }
    int YClick2() const { return mnYClick2; }
    void SetClick2(int nX, int nY, TDateTime dt)
    {
        mnXClick2 = nX;
        mnYClick2 = nY;
        mdDateClick2 = dt;
    }
    // The day found under the mouse by the last mouse-move pass (0: none).
    TDateTime GetClickDate() const { return mdDateClick2; }
    TDateTime GetDblClickDate() const { return mdDateClick2; }
    TDateTime DiaryRead() const { return mdtDiaryRead; }
    void SetDiaryRead(TDateTime dt) { mdtDiaryRead = dt; }

    // ---- navigation -----------------------------------------------------------------------------
    // Moves FDateTop and FDateLast (the fields, not the arguments) so that dtCurrent's month is
    // shown; true when they moved.
    bool IsChangeCalendar(TDateTime dtCurrent, TDateTime dtTop, TDateTime dtLast);
    void PrevMonth();
    void NextMonth();
    void PrevYear();  // to January of the first shown year, or of the year before from January
    void NextYear();  // to January of the year after the first shown one
    void ShowToday();
    void PrevWeek();
    void NextWeek();
    void PrevDay();
    void NextDay();
    // Makes the click date the current date.
    void MoveDay();
    // Saves the diary shown so far, takes dt as click date and shows its diary.
    void SetClickDate(TDateTime dt);

    // ---- day texts ------------------------------------------------------------------------------
    // d := FDate's day − today; sSpan "N日前" / "本日" / "N日後"; sYYYYMMDD := FDate in SpanFormat.
    int GetDaySpan(QString &sYYYYMMDD, QString &sSpan) const;
    // "<dt in SpanFormat>は、<span>", e.g. "2024/05/01は、3日後".
    QString GetDaySpan2(TDateTime dt) const;
    // Text colour of a date: holiday, Sunday, Saturday or weekday colour.
    qint32 GetDateColor(TDateTime dt) const;

    // ---- holidays -------------------------------------------------------------------------------
    HolidayTable &Holidays() { return mHolidays; }
    const HolidayTable &Holidays() const { return mHolidays; }
    bool LoadHolidayFile(const QString &sFileName);  // rebuilds the table, then repaints
    WriteResult SaveHolidayFile() { return mHolidays.SaveHolidayFile(); }
    bool IsHoliday(const QString &sKey) const { return mHolidays.IsHoliday(sKey); }
    QString GetHolidayName(const QString &sKey) const { return mHolidays.GetHolidayName(sKey); }
    bool IsCurrentHoliday() const;
    QString GetCurrentHolidayName() const;

    // ---- rokuyō, month names, weekday names, week numbers ---------------------------------------
    // Empty when ShowRoku is false; "----" outside 2001 ... 2039; kanji or hiragana by Rokuyou.
    QString GetRokuyou(TDateTime dt) const;
    QString GetMonthName(int nMonth, bool bKanji) const;
    // Weekday 0 = Sunday ... 6; Japanese or English by WeekName; bShort: the drawing's short form.
    QString GetWeekName(int nWeek, bool bShort) const;
    // The number a month block of year nYYYY shows for the week holding day (standard numbering
    // with WeekNoMin, or counted from WeekNoMonth/WeekNoDay when WeekNoEx is set — then labelled
    // by the week's Saturday in that Saturday's own year).
    int GetWeekNo(const QDate &day, int nYYYY) const;

    // ---- schedules (plugged in by the schedule store) -------------------------------------------
    // The tables mSchedules, mSchedules2, mSchedules3 and the line store live in ScheduleStore.
    // Month-end days follow the holiday table of the moment the file is loaded.
    ScheduleStore &Schedules() { return mScheduleStore; }
    const ScheduleStore &Schedules() const { return mScheduleStore; }
    void SetScheduleFileName(const QString &s) { mScheduleStore.SetScheduleFileName(s); }
    bool LoadScheduleFile(const QString &sFileName);  // rebuilds the tables, then repaints
    WriteResult SaveScheduleFile() { return mScheduleStore.SaveScheduleFile(); }
    // Adds (nLine < 0) or replaces line nLine, saves, reloads and repaints; false (with the
    // reason) when the file could not be written, and then nothing changed.
    WriteResult CreateScheduleRecord(int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                                     int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2,
                                     int nMM2, int nDD2, const QString &sName, const QString &sURL,
                                     bool bAllDay);
    int GetScheduleCount(int nYYYY, int nMM, int nDD) const
    {
        return mScheduleStore.GetScheduleCount(nYYYY, nMM, nDD);
    }
    QString GetScheduleList(int nYYYY, int nMM, int nDD) const
    {
        return mScheduleStore.GetScheduleList(nYYYY, nMM, nDD);
    }
    QString GetScheduleName(const QString &sKey, int &nOpen, QString &sURL) const
    {
        return mScheduleStore.GetScheduleName(sKey, nOpen, sURL);
    }
    QString GetScheduleNameAlarm(const QString &sKey, int &nAlarm, QString &sHHNN) const
    {
        return mScheduleStore.GetScheduleNameAlarm(sKey, nAlarm, sHHNN);
    }
    bool IsPrevMonthSchedule(int nYYYY, int nMM, int nDD, int nLeft, int nY1, int nY2) const
    {
        return mScheduleStore.IsPrevMonthSchedule(nYYYY, nMM, nDD, nLeft, nY1, nY2, mnHeight);
    }

    // ---- diary and run-time overlay (plugged in by the diary store) ----------------------------
    DiaryStore &Diary() { return mDiaryStore; }
    const DiaryStore &Diary() const { return mDiaryStore; }
    IDiaryTitle *DiaryTitle() const { return mDiaryStore.DiaryTitle(); }
    void SetDiaryTitle(IDiaryTitle *p) { mDiaryStore.SetDiaryTitle(p); }
    IDiaryMemo *DiaryMemo() const { return mDiaryStore.DiaryMemo(); }
    void SetDiaryMemo(IDiaryMemo *p) { mDiaryStore.SetDiaryMemo(p); }
    void InitDiary() { mDiaryStore.InitDiary(); }
    bool IsDiary(const QString &sKey) const { return mDiaryStore.IsDiary(sKey); }
    // Shows dt's title and text (DiaryRead := dt).
    DiaryResult ReadDiary(TDateTime dt);
    // Saves the editor's text as dt's diary.
    DiaryResult WriteDiary(TDateTime dt);
    // Saves the day the editor shows (the 30-second timer, focus loss, closing).
    DiaryResult UpdateDiary() { return WriteDiary(mdtDiaryRead); }
    PcRunTimeTable &PcRunTimes() { return mPcRunTimes; }
    bool IsPcRunTime(const QString &sKey) const { return mPcRunTimes.IsPcRunTime(sKey); }
    int GetPcRunTimeNN(int nYYYY, int nMM, int nDD) const
    {
        return mPcRunTimes.GetPcRunTimeNN(nYYYY, nMM, nDD);
    }
    QString GetPcRunInfoString(const QString &sKey) const
    {
        return mPcRunTimes.GetPcRunInfoString(sKey);
    }

    // ---- published properties -------------------------------------------------------------------
    // Setters store the value and repaint when it changed, unless noted.
    bool List() const { return FList; }
    void SetList(bool b);  // also FDateTop := FDate when it changes
    TKWCalendarType Shape() const { return FShape; }
    void SetShape(TKWCalendarType v) { setProp(FShape, v); }
    TKWGradationType GradationDirection() const { return FGradationDirection; }
    void SetGradationDirection(TKWGradationType v) { setProp(FGradationDirection, v); }
    qint32 BrushColor() const { return FBrushColor; }
    void SetBrushColor(qint32 c) { setProp(FBrushColor, c); }
    qint32 BrushCurrentColor() const { return FBrushCurrentColor; }
    void SetBrushCurrentColor(qint32 c) { setProp(FBrushCurrentColor, c); }

    QString MonthFormat() const { return FMonthFormat; }
    void SetMonthFormat(const QString &s) { setProp(FMonthFormat, s); }
    QString SpanFormat() const { return FSpanFormat; }
    void SetSpanFormat(const QString &s) { FSpanFormat = s; }  // no repaint
    QString DiaryFolder() const { return FDiaryFolder; }
    void SetDiaryFolder(const QString &s);  // rescans the diaries; no repaint
    // Start-up: the months shown are scanned when asked, the rest by CompleteDiaryScan (true when
    // it found more marks: repaint). See DiaryStore.
    void SetDiaryFolderDeferred(const QString &s);
    bool CompleteDiaryScan() { return mDiaryStore.CompleteDiaryScan(); }
    QString DiaryFormat() const { return FDiaryFormat; }
    void SetDiaryFormat(const QString &s) { setProp(FDiaryFormat, s); }

    bool MarkPastDay() const { return FMarkPastDay; }
    void SetMarkPastDay(bool b) { setProp(FMarkPastDay, b); }
    bool FrameMonth() const { return FFrameMonth; }
    void SetFrameMonth(bool b) { setProp(FFrameMonth, b); }
    bool FrameDay() const { return FFrameDay; }
    void SetFrameDay(bool b) { setProp(FFrameDay, b); }
    bool Frame3D() const { return FFrame3D; }
    void SetFrame3D(bool b) { setProp(FFrame3D, b); }
    bool Rokuyou() const { return FRokuyou; }
    void SetRokuyou(bool b) { FRokuyou = b; }  // no repaint
    bool ShowRoku() const { return FShowRoku; }
    void SetShowRoku(bool b) { setProp(FShowRoku, b); }
    bool ShowRokuList() const { return FShowRokuList; }
    void SetShowRokuList(bool b) { setProp(FShowRokuList, b); }
    bool MonthNameShow() const { return FMonthNameShow; }
    void SetMonthNameShow(bool b) { setProp(FMonthNameShow, b); }
    bool MonthName() const { return FMonthName; }
    void SetMonthName(bool b) { setProp(FMonthName, b); }
    bool WeekName() const { return FWeekName; }
    void SetWeekName(bool b) { setProp(FWeekName, b); }
    bool Shadow() const { return FShadow; }
    void SetShadow(bool b) { setProp(FShadow, b); }
    bool ShowWeekNo() const { return FShowWeekNo; }
    void SetShowWeekNo(bool b) { setProp(FShowWeekNo, b); }
    int WeekNoMin() const { return FWeekNoMin; }
    void SetWeekNoMin(int n);  // clamped to 1 ... 7
    bool WeekNoEx() const { return FWeekNoEx; }
    void SetWeekNoEx(bool b) { setProp(FWeekNoEx, b); }
    int WeekNoMonth() const { return FWeekNoMonth; }
    void SetWeekNoMonth(int n);  // clamped to 1 ... 12; repaints only with WeekNoEx
    int WeekNoDay() const { return FWeekNoDay; }
    void SetWeekNoDay(int n);  // clamped to 1 ... 31, then to WeekNoMonth's length (February 28)
    bool HintShowPop() const { return FHintShowPop; }
    void SetHintShowPop(bool b) { FHintShowPop = b; }  // no repaint
    bool PcRunTime() const { return FPcRunTime; }
    void SetPcRunTime(bool b) { setProp(FPcRunTime, b); }
    bool ScheduleTime() const { return FScheduleTime; }
    void SetScheduleTime(bool b) { setProp(FScheduleTime, b); }

    int OffsetX() const { return FOffsetX; }
    void SetOffsetX(int n) { setProp(FOffsetX, n); }
    int OffsetY() const { return FOffsetY; }
    void SetOffsetY(int n) { setProp(FOffsetY, n); }
    int OffsetWX() const { return FOffsetWX; }
    void SetOffsetWX(int n) { setProp(FOffsetWX, n); }
    int OffsetWY() const { return FOffsetWY; }
    void SetOffsetWY(int n) { setProp(FOffsetWY, n); }
    int OffsetMonthX() const { return FOffsetMonthX; }
    void SetOffsetMonthX(int n) { setProp(FOffsetMonthX, n); }
    int OffsetMonthY() const { return FOffsetMonthY; }
    void SetOffsetMonthY(int n) { setProp(FOffsetMonthY, n); }

    qint32 ColorMonth() const { return FColorMonth; }
    void SetColorMonth(qint32 c);  // FontMonth's colour follows
    qint32 ColorSunday() const { return FColorSunday; }
    void SetColorSunday(qint32 c) { setProp(FColorSunday, c); }
    qint32 ColorSaturday() const { return FColorSaturday; }
    void SetColorSaturday(qint32 c) { setProp(FColorSaturday, c); }
    qint32 ColorWeekday() const { return FColorWeekday; }
    void SetColorWeekday(qint32 c) { setProp(FColorWeekday, c); }
    qint32 ColorHoliday() const { return FColorHoliday; }
    void SetColorHoliday(qint32 c) { setProp(FColorHoliday, c); }
    qint32 ColorSchedule() const { return FColorSchedule; }
    void SetColorSchedule(qint32 c) { setProp(FColorSchedule, c); }
    qint32 ColorPcRunTime() const { return FColorPcRunTime; }
    void SetColorPcRunTime(qint32 c) { setProp(FColorPcRunTime, c); }
    qint32 ColorDiary() const { return FColorDiary; }
    void SetColorDiary(qint32 c) { setProp(FColorDiary, c); }
    qint32 ColorWeekNo() const { return FColorWeekNo; }
    void SetColorWeekNo(qint32 c) { setProp(FColorWeekNo, c); }
    qint32 ColorCurrent() const { return FColorCurrent; }
    void SetColorCurrent(qint32 c) { setProp(FColorCurrent, c); }
    qint32 ColorCurrentE() const { return FColorCurrentE; }
    void SetColorCurrentE(qint32 c) { setProp(FColorCurrentE, c); }
    qint32 ColorToday() const { return FColorToday; }
    void SetColorToday(qint32 c) { setProp(FColorToday, c); }
    qint32 ColorTodayE() const { return FColorTodayE; }
    void SetColorTodayE(qint32 c) { setProp(FColorTodayE, c); }
    qint32 ColorTrailingText() const { return FColorTrailingText; }
    void SetColorTrailingText(qint32 c) { setProp(FColorTrailingText, c); }
    qint32 ColorMarkPastDay() const { return FColorMarkPastDay; }
    void SetColorMarkPastDay(qint32 c) { setProp(FColorMarkPastDay, c); }
    qint32 ColorFrameDay() const { return FColorFrameDay; }
    void SetColorFrameDay(qint32 c) { setProp(FColorFrameDay, c); }
    qint32 ColorFrameWeek() const { return FColorFrameWeek; }
    void SetColorFrameWeek(qint32 c) { setProp(FColorFrameWeek, c); }
    qint32 ColorFillWeek() const { return FColorFillWeek; }
    void SetColorFillWeek(qint32 c) { setProp(FColorFillWeek, c); }
    qint32 ColorFillWeekE() const { return FColorFillWeekE; }
    void SetColorFillWeekE(qint32 c) { setProp(FColorFillWeekE, c); }
    qint32 ColorFillMonth() const { return FColorFillMonth; }
    void SetColorFillMonth(qint32 c) { setProp(FColorFillMonth, c); }
    qint32 ColorFillMonthE() const { return FColorFillMonthE; }
    void SetColorFillMonthE(qint32 c) { setProp(FColorFillMonthE, c); }

    KWCalendarStoredProps &Stored() { return mStored; }
    const KWCalendarStoredProps &Stored() const { return mStored; }

    // ---- the host's drawing requests ------------------------------------------------------------
    void Repaint();  // layout pass, then hooks.repaint
    void Refresh();  // repaint when the current date left the shown months, else layout + refresh

private:
    template <class T>
    void setProp(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Repaint();
    }
    static int monthIndex(TDateTime dt);  // year × 12 + month
    QString spanText(TDateTime dt, int *days) const;

    Hooks mHooks;
    HolidayTable mHolidays;
    ScheduleStore mScheduleStore;
    DiaryStore mDiaryStore;
    PcRunTimeTable mPcRunTimes;
    KWCalendarStoredProps mStored;

    // date state
    TDateTime FDate = 0;
    TDateTime FDateTop = 0;
    TDateTime FDateLast = 0;
    TDateTime mdDateClick = 0;
    int mnDateClick = 0;
    bool mbXYToDate = false;
    int mnXClick = 0, mnYClick = 0;
    int mnXClick2 = 0, mnYClick2 = 0;
    TDateTime mdDateClick2 = 0;
    TDateTime mdtDiaryRead = 0;

    // layout
    int mnViewWidth = 0, mnViewHeight = 0, mnFontHeight = 12, mnMinXLen = 0;
    int mnHeight = 12, mnXLen = 22, mnYLen = 16;
    int mnColumns = 1, mnRows = 1;
    CalendarLayout mLayout;

    // properties
    bool FList = false;
    TKWCalendarType FShape = sstRectangle;
    TKWGradationType FGradationDirection = alTop;
    qint32 FBrushColor = clWhite;
    qint32 FBrushCurrentColor = clGradientActiveCaption;
    QString FMonthFormat = QStringLiteral("yyyy/mm");
    QString FSpanFormat = QStringLiteral("yyyy/mm/dd");
    QString FDiaryFolder;
    QString FDiaryFormat = QStringLiteral("yyyy/mm/dd(aaa)");
    bool FMarkPastDay = true;
    bool FFrameMonth = false;
    bool FFrameDay = true;
    bool FFrame3D = false;
    bool FRokuyou = true;
    bool FShowRoku = true;
    bool FShowRokuList = false;
    bool FMonthNameShow = false;
    bool FMonthName = true;
    bool FWeekName = true;
    bool FShadow = true;
    bool FShowWeekNo = true;
    int FWeekNoMin = 3;
    bool FWeekNoEx = false;
    int FWeekNoMonth = 1;
    int FWeekNoDay = 1;
    bool FHintShowPop = true;
    bool FPcRunTime = false;
    bool FScheduleTime = true;
    int FOffsetX = 5, FOffsetY = 2;
    int FOffsetWX = 1, FOffsetWY = 1;
    int FOffsetMonthX = 2, FOffsetMonthY = 2;
    qint32 FColorMonth = clMaroon;
    qint32 FColorSunday = clRed;
    qint32 FColorSaturday = clBlue;
    qint32 FColorWeekday = clBlack;
    qint32 FColorHoliday = clRed;
    qint32 FColorSchedule = clGreen;
    qint32 FColorPcRunTime = clLime;
    qint32 FColorDiary = clBlue;
    qint32 FColorWeekNo = clHighlight;
    qint32 FColorCurrent = clYellow;
    qint32 FColorCurrentE = clWhite;
    qint32 FColorToday = clLime;
    qint32 FColorTodayE = clWhite;
    qint32 FColorTrailingText = clSilver;
    qint32 FColorMarkPastDay = clRed;
    qint32 FColorFrameDay = clGray;
    qint32 FColorFrameWeek = clGray;
    qint32 FColorFillWeek = clSilver;
    qint32 FColorFillWeekE = clWhite;
    qint32 FColorFillMonth = clWhite;
    qint32 FColorFillMonthE = clWhite;
};

}  // namespace zt
