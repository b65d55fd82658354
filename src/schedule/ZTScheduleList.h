#pragma once
// The list of all schedules ("予定一覧"): one row per record with its nearest occurrence; new,
// modify and delete through the schedule editor; the file is written back when the list closes.
// Every rule lives in ScheduleListModel; the window shows the grid and asks the program for the
// editor.
#include <QDialog>

#include <functional>
#include <memory>

#include "platform/Seams.h"
#include "schedule/ScheduleEditorLogic.h"
#include "schedule/ScheduleList.h"

class QTableWidget;
class QToolBar;
class QToolButton;

namespace zt {

struct ScheduleListSeams {
    IMessageBoxes *boxes = nullptr;  // null: real message boxes
    HolidayPredicate isHoliday;      // the calendar's holidays, for the month-end days
    // The schedule editor in list mode for a new record, shown modally; its save comes back
    // through SetSchedule2.
    std::function<void()> newSchedule;
    // The same, preloaded with a row's record (f.nLine is the row).
    std::function<void(const ScheduleFields &f)> modifySchedule;
    // Where the schedule file is (null: the data folder's).
    std::function<QString()> fileName;
};

class TfrmScheduleList : public QDialog, public IScheduleRows {
    Q_OBJECT
public:
    explicit TfrmScheduleList(QWidget *parent = nullptr);
    explicit TfrmScheduleList(const ScheduleListSeams &seams, QWidget *parent = nullptr);
    ~TfrmScheduleList() override;

    // Fills one row of the list from a record (the schedule editor's save in mode 1).
    void SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                      int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                      const QString &sName, const QString &sURL, bool bAllDay) override;

    ScheduleListModel &Model() { return mModel; }
    const ScheduleListModel &Model() const { return mModel; }

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();               // clears the grid and reads the file
    void ToolButton1Click();       // new
    void EditCurrentSchedule();    // ToolButton2, double-click
    void ToolButton3Click();       // delete
    void ToolButton6Click();       // nearest first
    void ToolButton5Click();       // farthest first
    void ToolButton8Click();       // close
    // Shows the model's grid and current row.
    void RefreshGrid();

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
                *ToolButton6 = nullptr, *ToolButton5 = nullptr, *ToolButton8 = nullptr;
    // Data rows only: grid row r shows the model's row r + 1; the titles are the header.
    QTableWidget *Grid1 = nullptr;

    // Every close (閉じる, the close box, Esc) comes here: the file is written first, and a failed
    // write keeps the window open unless the user gives the changes up.
    void done(int r) override;

Q_SIGNALS:
    // The list wrote the schedule file: whoever shows schedules reloads them.
    void scheduleFileWritten();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void BuildWindow();
    int ColumnWidthFor(int nCol) const;
    void centreOnDesktop();
    void gridCurrentChanged(int nRow);

    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    IMessageBoxes *mBoxes = nullptr;
    std::function<void()> mNewSchedule;
    std::function<void(const ScheduleFields &)> mModifySchedule;
    std::function<QString()> mFileName;
    ScheduleListModel mModel;
    bool mbFilling = false;
};

}  // namespace zt
