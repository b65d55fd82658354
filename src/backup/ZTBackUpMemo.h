#pragma once
// Restores memos from a dated backup: a backup memo (upper pane) beside the current memo (lower
// pane, editable); the whole backup memo or parts of it are copied into the current memo, which
// is written through the memo store when the user says so.
//
// The lower pane starts from the memo's current text in the main window (unsaved typing
// included), at every showing. Before the first overwrite of a memo in each showing an on-demand
// backup is taken, so a restore can itself be undone.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "backup/BackUpEngine.h"
#include "platform/Seams.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class QToolButton;

namespace zt {

struct BackUpMemoSeams {
    BackUpEngine *engine = nullptr;
    IMessageBoxes *boxes = nullptr;                           // null: real message boxes
    std::function<QString(int)> currentText;                  // memo n's text in the main window
    std::function<QString(int)> tabName;                      // the stored tab name of memo n
    std::function<bool(int, const QString &)> writeMemo;      // WriteMemoOne
    std::function<bool(int, const QString &)> isUpdateMemo;   // IsUpdateMemo
    std::function<BackUpResult()> safetyBackUp;               // an on-demand backup
    std::function<QDateTime()> now;                           // null: the program clock
};

class TfrmBackUpMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackUpMemo(BackUpMemoSeams seams, QWidget *parent = nullptr);
    ~TfrmBackUpMemo() override;

    // What each showing does (showEvent calls it): the list, the tab names, the current memo.
    void FormShow();
    void LoadBackUpList();
    void LoadTabNames();
    void ShowBackUpMemo();
    void ShowCurrentMemo();
    // Asks whether to save the lower pane into memo n when it differs from that memo.
    void ConfirmSaveCurrentMemo(int n);

    void ToolButton2Click();  // the whole backup memo into the lower pane
    void ToolButton5Click();  // copy the upper selection
    void ToolButton6Click();  // paste into the lower pane
    void cmdUpdateClick();    // 更新
    void cmdCancelClick();    // 元に戻す
    void TabControl1Change(int nIndex);
    void TabControl2Change(int nIndex);

    // The panes' texts ('\n' line breaks, every character kept).
    QString upperText() const;
    QString lowerText() const;
    QString StatusPanel(int i) const;
    QString backUpFileName() const { return msFileNameOld; }
    int currentMemoIndex() const { return mnFileNameNow; }

    static QString WarningLine() { return QStringLiteral("【警告】バックアップファイルが削除されています!!"); }

    QToolButton *ToolButton2 = nullptr, *ToolButton5 = nullptr, *ToolButton6 = nullptr, *cmdSynchro = nullptr;
    QLabel *Panel13 = nullptr, *Panel6 = nullptr, *Panel8 = nullptr;
    QListWidget *lstBackUpDir = nullptr;
    QTabBar *TabControl1 = nullptr, *TabControl2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QPushButton *cmdUpdate = nullptr, *cmdCancel = nullptr, *cmdClose = nullptr;
    QLabel *StatusBar1[4] = {};

public Q_SLOTS:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool overwrite(int n, const QString &text);
    void followTab(QTabBar *other, int nIndex, void (TfrmBackUpMemo::*show)());
    void setLowerText(const QString &text);
    QDateTime now() const;

    BackUpMemoSeams mSeams;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    QString msFileNameOld;     // the backup memo file in the upper pane; empty when none
    bool mbOldMissing = false; // the upper pane shows the warning line
    int mnFileNameNow = -1;    // the memo in the lower pane
    QStringList msTabList;     // the upper row's own captions
    bool mbSafetyTaken = false;
    bool mbShowing = false;    // inside FormShow / a coupled tab change
};

}  // namespace zt
