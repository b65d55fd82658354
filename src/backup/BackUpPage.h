#pragma once
// The page "データ・バックアップ" of the settings dialog: when the automatic backups run and how many
// are kept, an on-demand backup, the list of backups with delete and restore. Every change is
// written to the settings file at once and used by the backup clock's next tick.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/Seams.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace zt {

class BackUpClock;

struct BackUpPageSeams {
    IMessageBoxes *boxes = nullptr;      // null: real message boxes
    std::function<void()> showInfo;      // TfrmBackUpInfo, modal
    std::function<void()> showRestore;   // TfrmBackUpMemo, modal
};

class TBackUpPage : public QWidget {
    Q_OBJECT
public:
    explicit TBackUpPage(BackUpClock &clock, BackUpPageSeams seams = {}, QWidget *parent = nullptr);
    ~TBackUpPage() override;

    // Reads the settings into the controls (at creation and at every showing).
    void LoadBackUpSettings();
    // Which of the weekday and day boxes shows, and where the time panel sits.
    void ShowBackUpControls();
    // Every backup, newest first.
    void ShowBackUpList();

    void Button1Click();          // 現在の状態をバックアップ
    void cmdBackUpDelDirClick();  // 削除(日時)
    void cmdBackUpRestClick();    // 復元...
    void cmdBackUpInfoClick();    // 補足説明

    QComboBox *cmbBackUp1 = nullptr;   // 毎日 / 毎週 / 毎月
    QComboBox *cmbBackUp11 = nullptr;  // 日曜日 .. 土曜日
    QComboBox *cmbBackUp12 = nullptr;  // 1日 .. 28日
    QLabel *Label25 = nullptr;         // の
    QWidget *pnlBackUpTime = nullptr;  // time box, spin box and Label26
    QComboBox *cmbBackUp20 = nullptr;  // 00:00 .. 23:30
    QSpinBox *spnBackUp30 = nullptr;   // 5 .. 99
    QLabel *Label26 = nullptr;
    QPushButton *cmdBackUpInfo = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Panel13 = nullptr;
    QListWidget *lstBackUpDir = nullptr;
    QPushButton *cmdBackUpRest = nullptr;
    QPushButton *cmdBackUpDelDir = nullptr;
    QPushButton *cmdBackUpUpdate = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void writeSetting(int nNo, int nValue);

    BackUpClock &mClock;
    BackUpPageSeams mSeams;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    bool mbLoading = false;
};

}  // namespace zt
