#pragma once
// The editor of one user holiday: a long-lived modal dialog that writes one row of the holiday
// list (a new one, or the row SetNo names). Every rule is in holiday/HolidayList.h.
#include <QDialog>
#include <memory>

#include "holiday/HolidayList.h"
#include "platform/Seams.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zt {

struct HolidayEditorSeams {
    IMessageBoxes *boxes = nullptr;  // null: real message boxes
    HolidayList *list = nullptr;     // the rows it reads and writes (the list window's)
};

class TfrmHoliday : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHoliday(const HolidayEditorSeams &seams, QWidget *parent = nullptr);
    ~TfrmHoliday() override;

    // Row to edit (a row of the list), or < 0 for a new holiday; sets the captions.
    void SetNo(int nNo);
    int No() const { return mnNo; }
    QString CaptionText() const { return msCaption; }
    QString AddButtonText() const { return msAddCaption; }
    // The row the last save wrote (-1 when the dialog was closed without saving).
    int SavedRow() const { return mnSaved; }

    // The controls' contents as one value, and back (the year boxes widen to hold the years).
    HolidayEntry Entry() const;
    void SetEntry(const HolidayEntry &e);

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();
    void cmdAddClick();
    void cmdNewClick();
    void cmdCloseClick();
    void spinMMChange(QSpinBox *spin, const QString &sText);  // spinMM and spinDD while typing
    void spinYearExit(QSpinBox *spin);                         // spinStart and spinEnd when left

    QSpinBox *spinMM = nullptr, *spinDD = nullptr, *spinStart = nullptr, *spinEnd = nullptr;
    QLineEdit *txtName = nullptr;
    QPushButton *cmdNew = nullptr, *cmdAdd = nullptr, *cmdClose = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IMessageBoxes &boxes();

    HolidayEditorSeams mSeams;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    int mnNo = -1;
    int mnSaved = -1;
    QString msCaption, msAddCaption;
};

}  // namespace zt
