#pragma once
// The schedule editor: one long-lived modal dialog that creates or modifies one schedule record.
// Opened from the main calendar (mode 0: the record goes straight into the schedule file) and from
// the schedule list (mode 1: the record goes into the list's grid).
#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "calendar/CalendarTypes.h"
#include "platform/Seams.h"
#include "schedule/ScheduleEditorLogic.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace zt {

struct ScheduleEditorSeams {
    IMessageBoxes *boxes = nullptr;  // null: real message boxes
    IUrlOpener *urls = nullptr;      // null: the desktop's browser
    IScheduleRows *rows = nullptr;   // mode 1: the schedule list's grid (null: nowhere)
    // Mode 0: files the record through the main calendar (the program wires its main window's).
    std::function<WriteResult(const ScheduleFields &)> createRecord;
};

class TfrmSchedule : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSchedule(QWidget *parent = nullptr);
    explicit TfrmSchedule(const ScheduleEditorSeams &seams, QWidget *parent = nullptr);
    ~TfrmSchedule() override;

    // ---- What the callers use ----
    void SetMode(int nMode);
    void SetCurentDate(const QDate &dt);
    void SetCurentDate(TDateTime dt) { SetCurentDate(DateTimeToQDate(dt)); }
    void SetScheduleData(int nLine, const QString &sYYYYMMDD, int nHH, int nNN, int nAlarm,
                         int nOpen, int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                         const QString &sName, const QString &sURL, bool bAllDay);

    // ---- State ----
    int Mode() const { return mnMode; }
    QDate CurrentDate() const { return mdtCurrent; }
    int Line() const { return mnLine; }
    QString CaptionText() const { return msCaption; }
    QString AddButtonText() const { return msAddCaption; }
    // The record fields as the last SetScheduleData or save left them.
    const ScheduleFields &Fields() const { return mFields; }

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();
    void cmdAddClick();
    void cmdNewClick();
    void cmdCloseClick();
    void cmdURLClick();
    void chkLoopClick();
    void chkAllDayClick();
    void RepeatKindClick();
    void Timer1Timer();
    void ShowRepeatCount();
    void ShowAlarmTime();
    void EnableRepeatControls(bool bOn);
    void ResetRepeat(bool bOn);
    void EnableRepeatKindControls();
    void EnableTimeControls(bool bAllDay);

    // The controls' contents as one value, and back.
    ScheduleForm Form() const;
    void SetForm(const ScheduleForm &form);
    RepeatChoice Repeat() const;
    void SetRepeat(const RepeatChoice &c);

    // ---- Controls ----
    QDateEdit *dtDate = nullptr;
    QPushButton *Button8 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    QCheckBox *chkLoop = nullptr;
    QRadioButton *rdoDay = nullptr, *rdoWeek = nullptr, *rdoTwoWeeks = nullptr,
                 *rdoMonth = nullptr, *rdoYear = nullptr, *rdoDaySpan = nullptr;
    QSpinBox *spinDaySpan = nullptr;
    QLabel *Label12 = nullptr;
    QCheckBox *chkMonthKind = nullptr;
    QComboBox *cmbMonthKind = nullptr;
    QLabel *Label9 = nullptr;
    QDateEdit *dtEnd = nullptr;
    QPushButton *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr;
    QLabel *lblLoop = nullptr;
    QCheckBox *chkAllDay = nullptr;
    QLabel *lblTime = nullptr, *lblHH = nullptr, *lblNN = nullptr, *lblArrow = nullptr;
    QSpinBox *spinHH = nullptr, *spinNN = nullptr;
    QPushButton *Button9 = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr,
                *Button4 = nullptr, *Button5 = nullptr;
    QLabel *lblAlarm = nullptr, *lblAlarmNote = nullptr;
    QSpinBox *spinAlarm = nullptr;
    QLabel *lblAlarmTime = nullptr;
    QLabel *lblName = nullptr;
    QLineEdit *txtName = nullptr;
    QCheckBox *chkURL = nullptr;
    QLabel *lblURL = nullptr;
    QLineEdit *txtURL = nullptr;
    QPushButton *cmdURL = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdClose = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void BuildWindow();
    void ConnectControls();
    void SaveSchedule();
    void StartDateShortcut(int nDays, bool bToday);
    void EndDateShortcut(int nDays, bool bToday);
    void AddHours(int nHours);
    void centreOnDesktop();

    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    std::unique_ptr<IUrlOpener> mOwnUrls;
    IMessageBoxes *mBoxes = nullptr;
    IUrlOpener *mUrls = nullptr;
    IScheduleRows *mRows = nullptr;
    std::function<WriteResult(const ScheduleFields &)> mCreateRecord;

    QButtonGroup *grpKind = nullptr;

    int mnMode = 0;
    QDate mdtCurrent;
    int mnLine = -1;
    QString msCaption;
    QString msAddCaption;
    ScheduleFields mFields;
};

}  // namespace zt
