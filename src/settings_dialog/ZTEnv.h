#pragma once
// The settings dialog (環境設定): seven pages through which every setting is edited. Almost every
// control acts at once: the change is applied to the main window or its calendar and written to the
// settings file in the same step; closing stores the separator and the memo count. The rules that
// are not widgets (item lists, ranges, fallbacks, the sound rows) live in EnvRules.h.
#include <QDialog>
#include <QSpinBox>
#include <array>
#include <functional>
#include <memory>

#include "platform/Seams.h"
#include "settings_dialog/EnvRules.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace zt {

class HotKeyService;
class IMainDialogs;
class ReminderSoundChoice;
class TKWCalendar;
class TfrmMemo;
class TrayController;
struct FontSpec;

// What the dialog reaches of the main window and the desktop. Null seams get the real ones.
struct EnvSeams {
    TKWCalendar *calendar = nullptr;             // the main window's calendar
    HotKeyService *hotKeys = nullptr;            // the show/hide hot key
    ReminderSoundChoice *reminderSounds = nullptr;  // the files the reminder loop plays
    std::function<int()> showMemoCount;          // the main window's visible memo count
    std::function<void()> multiLineChanged;      // lay the memo tab row out again
    std::function<void()> refLookChanged;        // the reference tabs take the stored font and colour
    std::function<void()> balloonFormatChanged;  // the balloon list shows the new time format
    std::function<void(const QString &)> playSound;  // plays a wave file without waiting
    // Open dialog for a wave file; empty when cancelled.
    std::function<QString(QWidget *, const QString &title, const QString &fileName,
                          const QString &folder)> openWaveFile;
    IMessageBoxes *boxes = nullptr;
    IMainDialogs *dialogs = nullptr;  // font and colour dialogs
    IUrlOpener *urls = nullptr;
    TrayController *tray = nullptr;  // its menu also switches starting with the session
};

// The seams that tie the dialog to this main window (its calendar, hot key, sound choice, tabs,
// reference tabs and sound player).
EnvSeams EnvSeamsFor(TfrmMemo &memo);

// A spin box that takes a fixed value when it is left empty (the value is then applied as any
// other change), or its previous value when that value is -1.
class TEnvSpinBox : public QSpinBox {
    Q_OBJECT
public:
    TEnvSpinBox(const SpinRule &rule, QWidget *parent = nullptr);

protected:
    void fixup(QString &input) const override;

private:
    int mnEmpty;
};

class TfrmEnv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEnv(const EnvSeams &seams, QWidget *parent = nullptr);
    ~TfrmEnv() override;

    // The backup page's content (tab 6 of 7); the dialog takes ownership. Until it is given, the
    // tab says that backups are not available.
    void setBackUpPage(QWidget *page);
    QTabWidget *pages() const { return PageControl1; }

    // Each showing: the memo page from the main window and the settings, the sound fields, the
    // calendar and balloon hint pages.
    void FormShow();
    // Closing (閉じる, the close box, Esc): the separator and the memo count are stored.
    void FormClose();
    void LoadCalendarSettings();
    void LoadSoundFields();
    // The autostart box from the autostart entry (the tray menu or a desktop tool may have
    // changed it); writes nothing but a setting that disagreed with the entry.
    void LoadAutoStart();

    // Where the wave-file dialog starts.
    QString GetMediaFolderName() const { return MediaFolderName(); }
    // The schedule sound of the selected pattern, as its field holds it now.
    QString GetSoundFileNameSchedule() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void BuildMemoPage();
    void BuildRefPage();
    void BuildCalendarPage();
    void BuildSchedulePage();
    void BuildBalloonPage();
    void BuildBackUpPage();
    void BuildVersionPage();
    QWidget *waveRow(const WaveRow &row, QWidget *parent, QRadioButton *radio);

    // Actions (a change of the control, by the user or by loading).
    void chkMultiLineMemoClick(bool b);
    void cmbDateChange(int i);
    void cmbDateTimeChange(int i);
    void chkAutoStartClick(bool bOn);
    void rdoPauseClick(int nKind);
    void txtPauseChange(int n);
    void cmdRefFontClick();
    void cmdRefBackColorClick();
    void cmbGradationChange(int i);
    void spinWeekNoChange(int n);
    void rdoWeekNoExClick(bool bEx);
    void cmdCalendarFontClick(bool bMonth);
    void cmbFormatCalendarChange(int i);
    void chkMonthNameClick(bool b);
    void chkShowRokuClick(bool b);
    void cmdColorClick(const ColorButtonRow &row);
    void cmdColor01Click();
    void cmdScheduleOldColorClick();
    void cmbBalloonHintChange(int i);
    void SelectWaveFile(const WaveRow &row);
    void PlayWaveFile(const WaveRow &row);
    void cmdHPClick();
    void showPreviews();

    // Sets a control from a stored value, then runs its action once, whether or not the control
    // changed: a corrected value is applied and written back even when the control already
    // showed it (Qt sends no change signal then).
    void loadSpin(QSpinBox *box, const SpinRule &rule, int nStored);
    void loadCheck(QCheckBox *box, bool bTicked);
    // The first button's action takes whether the first is the one selected.
    void loadRadioPair(QRadioButton *first, QRadioButton *second, bool bFirst);
    // A calendar flag: the property and its setting (1/0).
    QCheckBox *calendarCheck(const char *name, const char *caption, int nSetting,
                             void (KWCalendarCore::*set)(bool));
    void connectCalendarFlag(QAbstractButton *box, int nSetting, void (KWCalendarCore::*set)(bool));
    void connectCalendarSpin(QSpinBox *box, int nSetting, void (KWCalendarCore::*set)(int));
    bool chooseColor(qint32 &nColor);
    bool chooseFont(FontSpec &chosen);

    EnvSeams mSeams;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    std::unique_ptr<IMainDialogs> mOwnDialogs;
    std::unique_ptr<IUrlOpener> mOwnUrls;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabBackUp = nullptr;
    QVBoxLayout *mBackUpLayout = nullptr;
    QLabel *lblBackUpMissing = nullptr;
    QPushButton *cmdClose = nullptr;

    // メモ
    TEnvSpinBox *txtShowCount = nullptr;
    QCheckBox *chkMultiLineMemo = nullptr, *chkWordWrapMemo = nullptr;
    QLineEdit *txtSepa = nullptr;
    QLabel *lblLength = nullptr;
    QCheckBox *chkSepaBefor = nullptr, *chkSepaAfter = nullptr;
    QComboBox *cmbDate = nullptr, *cmbDateTime = nullptr;
    QLabel *lblDate = nullptr, *lblDateTime = nullptr;
    QCheckBox *chkHide = nullptr, *chkAnimation = nullptr, *chkAutoStart = nullptr;
    QButtonGroup *grpPause = nullptr;
    TEnvSpinBox *txtPause = nullptr;
    // 参照ファイル
    QPushButton *cmdRefFont = nullptr, *cmdRefBackColor = nullptr;
    QCheckBox *chkRefFont = nullptr, *chkWordWrapRef = nullptr;
    // カレンダー
    QComboBox *cmbGradation = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *chkCalendar3D = nullptr;
    TEnvSpinBox *spinWeekNo = nullptr, *spinWeekNoMonth = nullptr, *spinWeekNoDay = nullptr;
    QLabel *lblWeekNo = nullptr;
    QRadioButton *rdoWeekNo = nullptr, *rdoWeekNoEx = nullptr;
    QCheckBox *chkShowWeekNo = nullptr;
    QComboBox *cmbFormatCalendar = nullptr;
    QLabel *lblFormatCalendar = nullptr;
    QCheckBox *chkMonthName = nullptr, *chkShowRoku = nullptr;
    QRadioButton *rdoMonth01 = nullptr, *rdoMonth02 = nullptr, *rdoRoku01 = nullptr, *rdoRoku02 = nullptr,
                 *rdoWeek01 = nullptr, *rdoWeek02 = nullptr;
    TEnvSpinBox *spinOffsetX = nullptr, *spinOffsetY = nullptr;
    QCheckBox *chkHintShow = nullptr, *chkCalendarTextShadow = nullptr;
    // 予定
    QCheckBox *chkBallonHint = nullptr;
    TEnvSpinBox *spinAlarm = nullptr;
    QRadioButton *rdoWav21 = nullptr, *rdoWav22 = nullptr, *rdoWav23 = nullptr;
    std::array<QLineEdit *, 7> txtWav{};
    // バルーンヒント
    QComboBox *cmbBalloonHint = nullptr;
    QLabel *lblBalloonHint = nullptr;
    // バージョン情報
    QLabel *lblVer = nullptr;
    QPushButton *cmdHP = nullptr;
};

}  // namespace zt
