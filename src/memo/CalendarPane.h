#pragma once
// The main window's calendar column as a widget of its own: the calendar control with its toolbar
// and menu, the diary pane under it, and the day information (the panel the host places in its
// left column, and status panels 0 to 4, which the pane reports through statusText).
// The host gives it the data files and places it; everything the pane cannot do itself (insert
// text into a memo, open the schedule and holiday windows) it asks for through signals.
#include <QColor>
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/AtomicFile.h"
#include "platform/Seams.h"

class QAction;
class QFontMetrics;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QToolButton;

namespace zt {

class TKWCalendar;
struct DiaryResult;
struct ScheduleFields;

// A title shortened to nWidth pixels: whole when it fits; else the part before sKeepEnd (which the
// title ends with) shortened with an ellipsis and sKeepEnd whole; else all of it shortened.
QString FitTitleKeepingEnd(const QString &sText, const QString &sKeepEnd, const QFontMetrics &fm, int nWidth);

class TCalendarPane : public QWidget {
    Q_OBJECT
public:
    // boxes: diary problems are said here. chooseColor: the colour dialog (scripted in tests).
    TCalendarPane(IMessageBoxes *boxes, std::function<bool(QWidget *, QColor &)> chooseColor,
                  QWidget *parent = nullptr);

    // The day-information panel lives in the host's left column (splitter column); the pane
    // fills, shows and sizes it.
    void SetDayInfoPanel(QPlainTextEdit *panel, QSplitter *column);
    // Where the holiday file, the schedule file and the diary folder are.
    void SetDataFiles(const QString &sHolidayFile, const QString &sScheduleFile,
                      const QString &sDiaryFolder);

    // ---- Start-up steps of the host ----
    void ReloadHolidays();
    void ReloadSchedules();
    void UpdateDayInfo();
    void ApplyCalendarSettings();
    void InitCalendarDiary();   // diary folder, today's month
    void ApplyPaneToggles();    // on showing: both toggles from their settings

    // ---- Widgets ----
    TKWCalendar *Calendar() const { return KWCalendar1; }
    QMenu *calendarMenu() const { return mnuCalendar; }
    QPlainTextEdit *DiaryEdit() const { return memDiary; }
    QLabel *DiaryTitlePanel() const { return lblDiaryTitle; }
    QWidget *DiaryPane() const { return pnlDiary; }
    QPlainTextEdit *DayInfoEdit() const { return memDayInfo; }
    bool IsDayInfoShown() const;
    bool IsDiaryShown() const;
    // The diary pane's height, kept while the pane is hidden and stored with the window layout.
    int DiaryHeight() const { return mnDiaryHeight; }
    void SetDiaryHeight(int n) { mnDiaryHeight = n; }
    // Hides the day information (the host hides the whole column).
    void HideDayInfo();

    // ---- Commands (toolbar, menu, keys) ----
    void CalendarPrevYear();                 // ToolButton5
    void CalendarPrevMonth();                // ToolButton16
    void CalendarToday();                    // ToolButton20
    void CalendarNextMonth();                // ToolButton21
    void CalendarNextYear();                 // ToolButton22
    void ToggleCalendarList();               // ToolButton32
    void ShowScheduleList();                 // ToolButton24
    void ShowHolidayList();                  // ToolButton25
    void DayInfoButtonClick();               // ToolButton27 (stores the choice)
    void DayInfoMenuClick();                 // menu item (does not store it)
    void DiaryButtonClick();                 // ToolButton23 (stores the choice)
    void DiaryMenuClick();                   // menu item (does not store it)
    void CalendarMouseDown(int nX, int nY);
    void CalendarMouseMove(int nX, int nY);
    void CalendarDblClick();
    void InsertCalendarDateAtCaret();
    void InsertCalendarDateAtEnd();
    void CopyCalendarDate();
    void ChangeCalendarBackColor();
    void ChangePastDayMarkColor();
    void TogglePastDayMark();
    QString CalendarDateText() const;
    // The schedule editor's save from the calendar: into the schedule file, then the marks.
    WriteResult AddScheduleRecord(const ScheduleFields &f);

    // ---- Diary ----
    void UpdateDiary();         // the diary editor's text of the selected day, written when changed
    void ReportDiaryChange();   // a failed write of the last day change, said once

    // ---- Files changed by other programs ----
    // The shown day's diary file (empty before a day is shown), for the host's watcher.
    QString ShownDiaryFile() const;
    // Takes in Holiday.dat, Schedule.dat and the shown day's diary when another program changed
    // them, and repaints.
    void CheckOutsideChanges();
    // What the calendar's files have to tell (another version kept, undecodable bytes), once.
    void ShowCalendarNotices();

Q_SIGNALS:
    // Status panel i (0 date, 1 span, 2 rokuyō, 3 holiday, 4 schedule count) shows this text;
    // width > 0 also sets the panel's width.
    void statusText(int panel, const QString &text, int width = 0);
    // Text for the current memo, at the caret or by the end-insertion rule.
    void insertTextRequested(const QString &text, bool bAtEnd);
    void scheduleListRequested();
    void holidayListRequested();
    void scheduleEditorRequested(const QDate &day);
    // Another day's diary is shown (its file is the one to watch now).
    void shownDayChanged();

private:
    void BuildPane();
    void BuildCalendarMenu();
    void applyDiaryHeight();
    void applyDayInfoHeight();
    void ShowDayInfoPanel(bool bShow);
    void ShowDiaryPane(bool bShow);
    void ReportDiaryResult(const DiaryResult &r);
    void ReportUnreadableDataFile(const QString &path, bool bLoaded, bool &bReported);

    IMessageBoxes *mBoxes;
    // Failures already told to the user, so a run of them is told once.
    bool mbHolidayUnreadable = false;
    bool mbScheduleUnreadable = false;
    QString msDiaryFailure;
    std::function<bool(QWidget *, QColor &)> mChooseColor;
    QString msHolidayFile, msScheduleFile, msDiaryFolder;

    QToolBar *ToolBar3 = nullptr;
    QToolButton *ToolButton32 = nullptr, *ToolButton5 = nullptr, *ToolButton16 = nullptr,
                *ToolButton20 = nullptr, *ToolButton21 = nullptr, *ToolButton22 = nullptr,
                *ToolButton24 = nullptr, *ToolButton25 = nullptr, *ToolButton27 = nullptr,
                *ToolButton23 = nullptr;
    QSplitter *splCalendar = nullptr;  // calendar / diary pane
    TKWCalendar *KWCalendar1 = nullptr;
    QWidget *pnlDiary = nullptr;
    QLabel *lblDiaryTitle = nullptr;
    QPlainTextEdit *memDiary = nullptr;
    QMenu *mnuCalendar = nullptr;
    QAction *mnuCalDayInfo = nullptr, *mnuCalDiary = nullptr, *mnuCalMarkPastDay = nullptr;
    QPlainTextEdit *memDayInfo = nullptr;  // the host's
    QSplitter *splLeft = nullptr;          // the host's left column
    bool mbDayInfoSizePending = false;
    int mnDiaryHeight = 135;
};

}  // namespace zt
