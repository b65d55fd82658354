#pragma once
// The list of the user's own holidays: a long-lived modal window that reads Holiday.dat when it
// opens and writes it back when it closes, when something changed. Every rule is in
// holiday/HolidayList.h; the editor is opened through what the program hands in.
#include <QDialog>
#include <functional>
#include <memory>

#include "holiday/HolidayList.h"
#include "platform/Seams.h"

class QTableWidget;
class QToolBar;
class QToolButton;

namespace zt {

struct HolidayListSeams {
    IMessageBoxes *boxes = nullptr;     // null: real message boxes
    std::function<QString()> fileName;  // the holiday file's path (made empty when missing)
    // Shows the editor for row nNo (< 0: a new holiday) modally; returns the row it saved, or -1.
    std::function<int(int nNo)> editHoliday;
};

class TfrmHolidayList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHolidayList(const HolidayListSeams &seams, QWidget *parent = nullptr);
    ~TfrmHolidayList() override;

    HolidayList &Model() { return mList; }
    // The current data row (0-based), -1 for none.
    int CurrentRow() const;
    void SetCurrentRow(int nRow);

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();              // LoadHolidayList, first row current, ascending sort
    void ToolButton1Click();      // add
    void EditCurrentHoliday();    // ToolButton2, double-click
    void ToolButton3Click();      // delete
    void ToolButton5Click();      // sort descending
    void ToolButton6Click();      // sort ascending
    // Writes the file when something changed. False when the write failed and the user chose to
    // stay (the window then stays open).
    bool SaveHolidayList();
    // Fills the grid from the rows.
    void ShowGrid();

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr,
                *ToolButton5 = nullptr, *ToolButton6 = nullptr, *ToolButton8 = nullptr;
    QTableWidget *StringGrid1 = nullptr;

signals:
    // Holiday.dat was written: the calendar takes it in.
    void holidayFileWritten();

public slots:
    // Closing (tool button, close box, Escape) writes first; a failed write may keep it open.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    IMessageBoxes &boxes();
    void afterEdit(int nSaved);

    HolidayListSeams mSeams;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    HolidayList mList;
};

}  // namespace zt
