#pragma once
// The main window: memo tabs, the main toolbar and the status bar; it places the reference pane
// (RefPane.h), the calendar column (CalendarPane.h), the clock panel (ClockPanel.h) and the font
// toolbar (MemoFontBar.h). It keeps the window's state and handlers; the rules live in the memo
// store (MemoStore.h), the command helpers (MemoCommands.h), the search (TextSearch.h) and the
// reminder driver (schedule/ReminderDriver.h); the stored layout in MainLayout.h.
#include <QFont>
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QString>
#include <array>
#include <memory>

#include "memo/MainSeams.h"
#include "memo/MemoStore.h"
#include "memo/TMemoEdit.h"
#include "memo/ZTMainShared.h"
#include "platform/SecondsPeriod.h"
#include "platform/Seams.h"
#include "settings/ZTIniFile.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace zt {

class IHotKeyBackend;
class MainWindowLayout;
class MemoSearch;
class ReminderDriver;
struct SearchHit;
class TMultiRowTabBar;
class TrayController;
class TCalendarPane;
class TClockPanel;
class TMemoFontBar;
class TRefPane;
class TTabPage;

class TfrmMemo : public QMainWindow, private IMemoView {
    Q_OBJECT
public:
    explicit TfrmMemo(QWidget *parent = nullptr);
    explicit TfrmMemo(const MainWindowSeams &seams, QWidget *parent = nullptr);
    ~TfrmMemo() override;

Q_SIGNALS:
    // Windows the main window asks the program to open. Each is modal: when the signal returns,
    // the window has closed and the main window applies what it may have changed.
    void settingsRequested();
    void balloonListRequested();
    void runTimeReportRequested();
    // The search dialog, its field preset with this text; when it is confirmed the program runs
    // SearchNextClick().
    void searchRequested(const QString &sPreset);
    void scheduleListRequested();
    void holidayListRequested();
    // A new schedule on this day (a double-click in the calendar).
    void scheduleEditorRequested(const QDate &day);
    // Once a second, on the wake of the clock's tick, after it: the program's other periodic work
    // (run-time recorder, backups) counts its period in these, so that one wake serves it all.
    void secondTicked();

public:
    // ---- Start-up (in this order) ----
    void FormCreate();
    void InitDataFolder();                 // 1
    void InstallAppDeactivate();           // 2
    void StartTimers();                    // 3
    void ClearMessageShowing();            // 4
    void InstallAppMessage();              // 5 (hot key)
    void BuildEditorTables();              // 6
    void ClearExitFlags();                 // 7
    void InitRefButtons();                 // 8
    void LoadMainSettings();               // 9
    void LoadMemos();                      // 10
    void ApplyMemoCountAndNames();         // 11
    void LoadWindowLayout();               // 12
    void ReloadHolidays();                 // 13
    void ReloadSchedules();                // 14
    void ShowTodaySchedule();              // 15
    void UpdateDayInfo();                  // 16
    void ApplyCalendarSettings();          // 17
    void ReadSearchState();                // 18
    void CreateMissingMemoFiles();         // 19
    void InitCalendarDiary();              // 20 (diary folder, today's month)
    void WatchDataFiles();                 // 21 (and again at every look)

    // ---- Files changed by other programs ----
    // Memos, Schedule.dat, Holiday.dat and the shown diary day: each changed outside is taken in
    // when the program has no edit of its own, else both versions are kept (the stores decide).
    // Runs on the watcher, when the program becomes active and before every autosave.
    void CheckOutsideChanges();
    // A folder of the data files changed: a look follows only when a file the look reads was
    // added, removed or replaced there since the last look (the program's own run-time log and
    // settings live in the same folder and change all the time).
    void DataFolderChanged(const QString &dir);
    QFileSystemWatcher *dataWatcher() const { return mpWatcher; }
    QTimer *watchDelay() const { return mpWatchDelay; }
    int outsideLookCount() const { return mnOutsideLooks; }

    // First showing after start-up: hidden when REG_ZettoHide = 1.
    void ShowAtStartUp();
    // Once the window has been painted: the memo positions start-up left to their first use are
    // worked out, and those memos' bytes let go.
    void SettleMemoPositions();
    bool startsHidden() const { return mbStartHidden; }

    // ---- Showing, hiding, closing ----
    void ShowMainWindow();
    void HideMainWindow();
    // The close request; true when the program may end.
    bool FormCloseQuery();
    void FormShow();
    void FormDestroy();
    // Tray icon, hot key and window visibility.
    TrayController *tray() const { return mpTray.get(); }

    // ---- Memo store ----
    MemoStore &store() { return *mpStore; }
    int CurrentMemo() const;     // gnCurrentMemo
    int ShowMemoCount() const;   // gnShowMemoCount
    // The editor of memo i, built and filled from the store when it was not yet.
    TMemoEdit *memo(int i) const;
    // The editor of memo i as it stands: null while its tab has never been shown and no command
    // has needed it.
    TMemoEdit *builtMemo(int i) const;
    TMemoEdit *currentMemoEdit() const;
    void SelectMemo(int i);      // tab change as the user does it
    void AutoSaveMemos();
    void AppDeactivate();
    void SaveMemos(int n);
    void ApplyMemoCount();
    void ReadTabNames();
    // The memo tab row in one line or several, as gbMultiLineMemo says.
    void ApplyMultiLineTabs();
    // After the settings dialog closed: the day information, the memo count (keeping the active
    // tab when it is still shown), the tab names and word wrap.
    void AfterSettingsDialog();
    bool UpdateDeleteButton();
    void MoveMemo(int nFrom, int nTo);
    // Restore dialog interface.
    bool WriteMemoOne(int nNo, const QString &sMemo);
    bool IsUpdateMemo(int nNo, const QString &sMemo);

    // ---- Memo commands ----
    void InsertDateTimeAtCaret();            // algorithm 1
    void InsertDateTimeAtEnd();              // algorithm 2
    void InsertTextAtCaret(const QString &s);   // '\n' breaks; replaces the selection
    void InsertTextAtEnd(const QString &s);     // the end-insertion rule (calendar menu too)
    void InsertSeparator();                  // Ctrl+K
    void FileOutputAll();                    // Ctrl+S
    void FileOutputSelection();
    void OpenUrl();
    void StartCalculator();
    void RenameTab();                        // N18Click
    void DeleteButtonClick();                // ToolButton31Click
    void CopyDateTimeToClipboard();
    void ApplyWordWrap();
    void ShowMemoStatus();
    void SetTabStops(int nChars);

    // ---- Keyboard ----
    // The window's key handler; true when the key did something here (it still reaches the
    // focused control).
    bool FormKeyDown(int nKey, Qt::KeyboardModifiers mods);

    // ---- Window layout ----
    // The stored frame rectangle and pane sizes.
    MainWindowLayout &windowLayout() const { return *mpLayout; }
    void SetAlwaysOnTop(bool bOn);           // ToolButton26

    // ---- Calendar column (the calendar pane, its toolbar and menu, the diary, the day
    // information) ----
    TCalendarPane *calendarPane() const { return mpCalendarPane; }
    void ApplyCalendarPane();                // ToolButton3

    // ---- Reference pane (its toolbar buttons, editors, files and positions) ----
    TRefPane *refPane() const { return mpRefPane; }

    // ---- Search ----
    MemoSearch &search() { return *mpSearch; }
    void StartSearch();                      // ToolButton30, Ctrl+F
    void SearchNextClick();                  // F3

    // ---- Status bar ----
    void SetStatusPanel(int i, const QString &s);
    QString StatusPanel(int i) const;
    QLabel *statusPanel(int i) const;

    // ---- Timers ----
    void Timer1Timer();                      // the clock panel and the reminders of the tick
    void Timer2_DiaryTimer();                // every 30 s, on the clock's tick
    void Timer3_MemoTimer();                 // every 300 s, on the clock's tick
    // What the reminders play and show (sounds, balloon hints, the schedule message).
    ReminderDriver &reminders() { return *mpReminders; }
    QTimer *timer1() const { return Timer1; }

    // ---- Widgets other parts reach ----
    QTabWidget *memoTabs() const { return PageControl2; }
    TMultiRowTabBar *memoTabRows() const { return mpTabRows; }
    QMenu *memoMenu() const { return mnuMemo; }
    QMenu *moveMenu() const { return mnuMove; }
    QToolButton *deleteButton() const { return ToolButton31; }
    QToolButton *toolButton(const QString &name) const;
    TClockPanel *clockPanel() const { return mpClock; }
    // The memo font toolbar and its font and colour commands.
    TMemoFontBar *fontBar() const { return mpFontBar; }
    // Refreshes the move submenu as when the context menu opens.
    void UpdateMoveMenu();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // IMemoView
    void memoSyncToStore() override;
    void memoTextChanged(int i) override;
    void memoTextReloaded(int i) override;
    void fillMemo(int i);  // the editor's first filling from the store
    TMemoEdit *buildMemoEditor(int i, QWidget *page);
    TMemoEdit *memoEditor(int i) const;  // built, not filled
    void memoLookChanged(int i) override;
    void memoTabNameChanged(int i) override;
    void memoPositionChanged(int i) override;
    void memoCurrentChanged(int i) override;
    void memoCountChanged(int n) override;
    void memoDeleteModeChanged(bool bDeleteMode) override;

    void BuildWindow();
    void BuildToolBar();
    void BuildMemoArea();
    void BuildCalendarColumn();
    void BuildStatusBar();
    void BuildMemoMenu();
    void PageControl2Change(int nIndex);
    void memoCommandKey(QKeyCombination key);
    void applyPaneSizes();
    void installKeyFilter();
    void reportError(const QString &text);
    void selectSearchHit(const SearchHit &hit);
    void runAfterStoreCommand();

    MainWindowServices mSeams;  // first: everything below uses them
    std::unique_ptr<MemoStore> mpStore;
    std::unique_ptr<MemoSearch> mpSearch;
    std::unique_ptr<TrayController> mpTray;
    std::unique_ptr<ReminderDriver> mpReminders;

    // Widgets
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton26 = nullptr, *ToolButton30 = nullptr,
                *ToolButton3 = nullptr, *ToolButton2 = nullptr, *ToolButton28 = nullptr,
                *ToolButton31 = nullptr, *ToolButton18 = nullptr, *ToolButton17 = nullptr;
    TMemoFontBar *mpFontBar = nullptr;
    TClockPanel *mpClock = nullptr;
    MainWindowLayout *mpLayout = nullptr;
    QSplitter *splMain = nullptr;      // left column | calendar column
    QSplitter *splLeft = nullptr;      // memo area / reference pane / day information
    QWidget *pnlMemo = nullptr;
    QTabWidget *PageControl2 = nullptr;
    TMultiRowTabBar *mpTabRows = nullptr;
    std::array<TTabPage *, kMemoSlots> mMemoPage{};
    std::array<TMemoEdit *, kMemoSlots> mMemo{};  // null until built
    int mnMemoTabChars = 4;
    TRefPane *mpRefPane = nullptr;
    QPlainTextEdit *memDayInfo = nullptr;
    TCalendarPane *mpCalendarPane = nullptr;
    std::array<QLabel *, 6> mStatus{};
    std::array<int, 6> mnStatusWidth{};  // the designed widths; a panel grows past it for its text
    QMenu *mnuMemo = nullptr;
    QMenu *mnuMove = nullptr;
    std::array<QAction *, kMemoSlots> mMoveItems{};
    // The one wake a second: the clock, the reminders, and every period counted in seconds.
    void SecondTick();
    QTimer *Timer1 = nullptr;
    SecondsPeriod mDiaryPeriod{30};
    SecondsPeriod mMemoPeriod{300};
    QFileSystemWatcher *mpWatcher = nullptr;
    QTimer *mpWatchDelay = nullptr;
    // The files a look reads as they stood when the last look began (see DataFolderChanged).
    struct SeenFile {
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        bool operator==(const SeenFile &) const = default;
    };
    QHash<QString, SeenFile> mWatchSeen;
    int mnOutsideLooks = 0;
    static SeenFile seenFile(const QString &path);
    QStringList watchedDataFiles() const;
    void rememberWatchedFiles();

    // State
    bool mbStartHidden = false;
    bool mbSelectingTab = false;   // the program selects a tab: not a user's tab change
    int mnStoreCommand = 0;        // a store command with a modal question runs
    bool mbAutoSavePending = false;
    bool mbCreating = false;       // FormCreate runs
    bool mbCreated = false;
    bool mbDayInfoFresh = false;   // worked out by FormCreate, no event handled since
    bool mbReadingTabNames = false;  // the tab rows are laid out once, after the last name
};

}  // namespace zt
