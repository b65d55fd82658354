#pragma once
// The run-time report window "PC起動実績": the log as a table with one row per day of a display
// period, a calendar of its own kept in step with the selected row, and the day memo. Recording is
// not done here: the program's recorder (runtime/RunTimeRecorder.h) runs from start-up whether or
// not this window was ever built; the window reads its log and writes memos through it.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "calendar/CalendarTypes.h"
#include "platform/Seams.h"
#include "runtime/RunTimeReport.h"

class QAction;
class QLabel;
class QSplitter;
class QTableView;
class QToolBar;
class QToolButton;

namespace zt {

class RunTimeRecorder;
class TKWCalendar;
class RunTimeGridModel;

struct DateTimeWindowSeams {
    RunTimeRecorder *recorder = nullptr;  // the program's recorder: its log is the one shown
    IMessageBoxes *boxes = nullptr;       // null: real message boxes
    // The period dialog, shown modally from the period given; true (and the new period) when the
    // user confirmed one.
    std::function<bool(RunTimePeriod &)> choosePeriod;
    // An input box: caption, prompt and the text to edit; false when cancelled. Null: a real one.
    std::function<bool(const QString &, const QString &, QString &)> inputText;
    // The files the window's calendar reads (empty: the program's).
    QString holidayFile, scheduleFile;
};

class TfrmDateTime : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDateTime(const DateTimeWindowSeams &seams, QWidget *parent = nullptr);
    ~TfrmDateTime() override;

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();          // each time the window opens
    void BuildReport();       // ToolButton1, and after a period change
    void UpdateStatusBar();
    void SelectDayRow(TDateTime dt);
    void ToolButton2Click();  // period dialog
    void ToolButton27Click(); // "詳": the detail columns
    void GridClick();         // a row chosen: the calendar follows
    void CalendarMouseDown(int nX, int nY);
    void CalendarPrevYear();
    void CalendarPrevMonth();
    void CalendarToday();
    void CalendarNextMonth();
    void CalendarNextYear();
    void mnuMemoInputClick();
    void mnuMemoDeleteClick();
    void SaveWindowLayout();

    // ---- State, for the program and its tests ----
    RunTimePeriod Period() const { return mPeriod; }
    const RunTimeReport &Report() const { return *mReport; }
    int CurrentRow() const;  // 0-based data row, -1 without rows
    void SetCurrentRow(int row);
    QString StatusPanel(int i) const;
    TKWCalendar *Calendar() const { return KWCalendar1; }
    QTableView *Grid() const { return StringGrid1; }
    QToolButton *DetailButton() const { return ToolButton27; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWindow();
    void RestoreWindowLayout();
    void ReloadCalendarFiles();
    void ApplyDetail();
    void ApplyColumnWidths();
    // Reads the log and fills the rows again, keeping the current row.
    void RefreshRows();
    void AfterCalendarMove();

    DateTimeWindowSeams mSeams;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    IMessageBoxes *mBoxes = nullptr;
    RunTimePeriod mPeriod;
    std::unique_ptr<RunTimeReport> mReport;
    RunTimeGridModel *mModel = nullptr;
    bool mbFollowing = false;  // the table follows the calendar: the calendar must not follow back

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *StringGrid1 = nullptr;
    QWidget *pnlCalendar = nullptr;
    QToolButton *ToolButton5 = nullptr, *ToolButton16 = nullptr, *ToolButton20 = nullptr,
                *ToolButton21 = nullptr, *ToolButton22 = nullptr, *ToolButton27 = nullptr;
    TKWCalendar *KWCalendar1 = nullptr;
    QLabel *mStatus[6] = {};
    QAction *mnuMemoInput = nullptr, *mnuMemoDelete = nullptr;
};

}  // namespace zt
