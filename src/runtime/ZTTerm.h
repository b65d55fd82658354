#pragma once
// Chooses the period the run-time report shows: two dates, checked before they are taken.
#include <QDialog>

#include <memory>

#include "platform/Seams.h"
#include "runtime/RunTimeReport.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace zt {

class TfrmTerm : public QDialog {
    Q_OBJECT
public:
    // boxes: where the check's errors are said (null: real message boxes).
    explicit TfrmTerm(QWidget *parent = nullptr, IMessageBoxes *boxes = nullptr);
    ~TfrmTerm() override;

    // The period the dialog starts from and, after 設定, the one chosen (the stored settings too).
    void SetPeriod(RunTimePeriod period) { mPeriod = period; }
    RunTimePeriod Period() const { return mPeriod; }

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();
    void ShowTermDays();
    void cmdOKClick();
    void cmdCloseClick();

    QDateEdit *DateTimePicker1 = nullptr;  // start
    QDateEdit *DateTimePicker2 = nullptr;  // end
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *StatusPanel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    IMessageBoxes *mBoxes;
    RunTimePeriod mPeriod;
};

}  // namespace zt
