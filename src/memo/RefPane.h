#pragma once
// The main window's reference pane as a widget of its own: the ten read-only editors on their tab
// set with its menu (再読込み, 開く, コピー), and the toolbar buttons that belong to it (the pane
// toggle and the slot buttons ① … ⑩, which the host places on its toolbar). The rules (which file a
// slot holds, reading, stored positions) are the core's RefFileSet; the host places the pane and
// calls the few steps of start-up, saving and shut-down below.
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "memo/RefFiles.h"
#include "platform/Seams.h"

class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace zt {

class TMemoEdit;
class TTabPage;

class TRefPane : public QWidget {
    Q_OBJECT
public:
    // boxes: file errors are said here. urls: "開く" hands the file's URL to it. chooseFile: the
    // open dialog for a text file (empty when cancelled). settings null: the program's settings.
    TRefPane(IMessageBoxes *boxes, IUrlOpener *urls, std::function<QString(QWidget *)> chooseFile,
             IMemoSettings *settings = nullptr, QWidget *parent = nullptr);

    // Places the pane toggle and the ten slot buttons on the host's toolbar, in that order.
    void AddToolButtons(QToolBar *bar);

    // ---- Start-up (the host's steps, in this order) ----
    void InitRefButtons();      // every slot closed, buttons with their plain hints
    void LoadRefFiles();        // the stored files, their positions and the active tab
    void LoadPaneToggle();      // the pane toggle from REG_ShowRefFile, applied
    void ApplyRefLook();        // REG_EnvFontRef and REG_EnvRefBackColor on all ten editors
    void ApplyWordWrap();       // REG_WordWrapRef

    // ---- Slots ----
    // Reads files().path(i) into slot i and shows it as the active tab; false (slot closed) when
    // the file cannot be read.
    bool OpenRefFile(int i);
    void ToggleRefFile(int i);  // button i, after it changed its state
    void ApplyRefPane();        // ToolButton4
    // The pane is shown exactly when the toggle is down and a slot is open.
    void ShowRefPane();
    bool HasOpenSlot() const;

    // ---- Tab menu ----
    void ReloadActive();        // 再読込み(&R)
    void OpenActive();          // 開く(&O)...
    void CopySelection();       // コピー(&C)
    int ActiveSlot() const;     // the shown tab when its slot is open, else -1

    // ---- Saving (autosave and the final close) ----
    void SaveRefPositions();
    void RestoreRefPositions();
    void SaveActiveTab();

    // ---- Widgets and the rules (tests and the host) ----
    RefFileSet &files() { return mFiles; }
    TMemoEdit *refMemo(int i) const;  // built when it was not yet
    QToolButton *refButton(int i) const;
    QToolButton *paneButton() const { return ToolButton4; }
    QTabWidget *refTabs() const { return PageControlRef; }
    QMenu *tabMenu() const { return mnuRef; }

private:
    void BuildPane();
    void BuildTabMenu();
    TMemoEdit *buildEditor(int i, QWidget *page);
    TMemoEdit *editor(int i) const;  // slot i's editor, built when it was not yet
    void applyLook(TMemoEdit *e) const;
    void showSlot(int i, const RefFileText &r);
    void closeSlot(int i);

    IMessageBoxes *mBoxes;
    IUrlOpener *mUrls;
    std::function<QString(QWidget *)> mChooseFile;
    RefFileSet mFiles;
    // What each editor shows (its positions are counted against it).
    std::array<QString, kRefSlots> mTexts;

    QTabWidget *PageControlRef = nullptr;
    std::array<TTabPage *, kRefSlots> mRefPage{};
    std::array<TMemoEdit *, kRefSlots> mRefMemo{};  // null until built
    // What ApplyRefLook and ApplyWordWrap last read, for editors built later.
    FontSpec mLookFont = MemoStore::defaultMemoFont();
    qint32 mnLookBack = 0;
    bool mbLookLoaded = false;
    bool mbWordWrap = false;
    QToolButton *ToolButton4 = nullptr;
    std::array<QToolButton *, kRefSlots> mRefButtons{};
    QList<QAction *> mRefButtonActions;
    QMenu *mnuRef = nullptr;
};

}  // namespace zt
