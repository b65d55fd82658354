#pragma once
// The main window: memo tabs, reference pane, calendar column, toolbars, clock panel and status
// bar. It keeps the window's state and handlers; the rules live in the memo store (MemoStore.h)
// and the command helpers (MemoCommands.h).
#include <QFont>
#include <QKeyCombination>
#include <QList>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "memo/MemoStore.h"
#include "platform/Seams.h"
#include "settings/ZTIniFile.h"

class QAction;
class QFileSystemWatcher;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace zt {

class IHotKeyBackend;
class TMultiRowTabBar;
class TrayController;
// Calendar pane (ZTMainCalendar.cpp)
class TKWCalendar;
struct DiaryResult;
struct ScheduleFields;
struct WriteResult;

// ---- Program-wide state of the main-window unit (the settings dialog changes it too) ----
extern QString gsFormatDate;       // REG_EnvFormatDate, "yyyy/mm/dd(aaa)" when empty
extern QString gsFormatDateTime;   // REG_EnvFormatDateTime, "yyyy/mm/dd(aaa) hh:nn:ss" when empty
extern QString gsFormatHHNN;       // REG_BalloonHintHHNN, "hh:nn" when empty
extern QString gsSeparationMark;   // REG_EnvSeparationMark
extern bool gbSeparationBefore;    // REG_EnvSeparationBefor = 1
extern bool gbSeparationAfter;     // REG_EnvSeparationAfter = 1
extern qint32 gnScheduleOldColor;  // REG_ScheduleOldColor
extern bool gbMultiLineMemo;       // REG_MultiLineMemo = 1
extern bool gbWordWrapMemo;        // REG_WordWrapMemo = 1
extern QString gsCalendarMonthFormat;  // REG_CalendarMonthFormat (calendar pane)
extern int gnGradationType;            // REG_CalendarGradationType, 0 ... 3 (calendar pane)
extern bool gbMessageShowing;      // a schedule message box of the reminder loop is open

constexpr int kRefSlots = 10;

// ---- Colours and fonts as the settings file keeps them ----
// 0x00BBGGRR, or 0xFF0000nn for system colour nn (mapped to the desktop palette).
QColor ColorFromValue(qint32 nColor);
qint32 ColorToValue(const QColor &color);
// The stored font as a QFont. A Windows face that is not installed ("ＭＳ ゴシック") is replaced by
// an installed face of the same kind (fixed-pitch CJK gothic, proportional gothic, mincho) at the
// stored size; the stored name itself is never changed by this.
QFont FontFromSpec(const FontSpec &fontSpec);
// A dialog's choice back into the stored form. When the chosen family is the face that stood in
// for the preset's name, the preset's stored name is kept.
FontSpec SpecFromFont(const QFont &font, qint32 nColor, const FontSpec &preset);

// ---- Keyboard of the window ----
enum class MainKeyAction {
    None,
    CalendarPrevMonth,  // Alt+PageUp
    CalendarNextMonth,  // Alt+PageDown
    PrevTab,            // Ctrl+PageUp
    NextTab,            // Ctrl+PageDown
    MoveMemoPrev,       // Ctrl+Shift+PageUp, Ctrl+Alt+PageUp
    MoveMemoNext,       // Ctrl+Shift+PageDown, Ctrl+Alt+PageDown
    CalendarToday,      // Alt+Home
};
// The modifier set must match exactly (keypad state does not count as a modifier).
MainKeyAction MainKeyActionFor(int nKey, Qt::KeyboardModifiers mods);

// ---- Stored window rectangle ----
// The rectangle to use, or nothing when the stored one is to be ignored: top or left at 0 or
// below, a size that is not positive, or a top-left corner on no current screen (a monitor that
// is gone would put the title bar out of reach).
std::optional<QRect> StoredWindowRect(int nTop, int nLeft, int nHeight, int nWidth,
                                      const QList<QRect> &screens);

// ---- Dialogs the window asks, behind a seam so tests script them ----
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;
    // Save dialog for text files; empty when cancelled. The window asks about overwriting itself.
    virtual QString saveTextFileName(QWidget *parent) = 0;
    // Input box: returns the default when cancelled.
    virtual QString inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                             const QString &sDefault) = 0;
    virtual bool chooseFont(QWidget *parent, QFont &font) = 0;
    virtual bool chooseColor(QWidget *parent, QColor &color) = 0;
};

// ---- The memo editor ----
class TMemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemoEdit(QWidget *parent = nullptr);

    // The text with every character kept (U+00A0 included) and '\n' line breaks.
    QString memoText() const;
    // Replaces the text without counting as a user edit.
    void setMemoText(const QString &text);
    // Changed by the user since the last takeDirty().
    bool takeDirty();
    bool isDirty() const { return mbDirty; }

    // First visible line. A scroll asked for before the editor was laid out waits for its first
    // showing; until then it is also what firstVisibleLine() answers.
    void setFirstVisibleLine(int nLine);
    int firstVisibleLine() const;
    // Whether the editor has been shown with a size at least once.
    bool wasLaidOut() const { return mbLaidOut; }

    // Tab stops every nChars average characters of the editor's font.
    void SetTabStops(int nChars);
    void setWordWrap(bool bWrap);

    // Keys the editor hands to the window instead of acting on them itself (Ctrl+K is the
    // platform's delete-to-end-of-line in the text control and must reach the separator command).
    void setCommandKeys(const QList<QKeyCombination> &keys) { mCommandKeys = keys; }

Q_SIGNALS:
    void commandKey(QKeyCombination key);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool isCommandKey(const QKeyEvent *e) const;
    void applyPendingScroll(bool bFinal = false);

    QList<QKeyCombination> mCommandKeys;
    bool mbDirty = false;
    bool mbSettingText = false;
    bool mbLaidOut = false;
    int mnPendingTop = -1;
    int mnTabChars = 4;
};

// ---- The main window ----
struct MainWindowSeams {
    IMessageBoxes *boxes = nullptr;        // null: real message boxes
    IMainDialogs *dialogs = nullptr;       // null: real dialogs
    IUrlOpener *urls = nullptr;            // null: the desktop's browser
    IProgramLauncher *programs = nullptr;  // null: PATH lookup and a detached start
    bool runFormCreate = true;             // false: the caller runs FormCreate() itself
    IHotKeyBackend *hotKeys = nullptr;     // null: the X11 listener of the display
};

class TfrmMemo : public QMainWindow, private IMemoView {
    Q_OBJECT
public:
    explicit TfrmMemo(QWidget *parent = nullptr);
    explicit TfrmMemo(const MainWindowSeams &seams, QWidget *parent = nullptr);
    ~TfrmMemo() override;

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

    // First showing after start-up: hidden when REG_ZettoHide = 1.
    void ShowAtStartUp();
    bool startsHidden() const { return mbStartHidden; }

    // ---- Showing, hiding, closing ----
    void ShowMainWindow();
    void HideMainWindow();
    // The close request; true when the program may end.
    bool FormCloseQuery();
    void FormShow();
    void FormDestroy();
    // Tray icon, hot key and window visibility (null until FormCreate's step 5).
    TrayController *tray() const { return mpTray.get(); }

    // ---- Paths (the data locations of the program) ----
    QString GetPathNameRoot(bool bData = false) const;
    QString GetPathNameRootData() const;
    QString ExtractFileDirEx(const QString &exeName) const;
    QString ChangeFileExtEx(const QString &exeName, const QString &extName) const;
    QString GetFileNameMemo(int nNo, bool bData = false) const;
    QString GetFileNameSchedule(bool bData = false) const;
    QString GetFileNameHoliday(bool bData = false) const;
    QString GetFileNameBalloonHint(bool bData = false) const;
    QString GetDiaryFolder(bool bData = false) const;
    QString GetPathNameBackUp(bool bData = false) const;

    // ---- Memo store ----
    MemoStore &store() { return *mpStore; }
    int CurrentMemo() const;     // gnCurrentMemo
    int ShowMemoCount() const;   // gnShowMemoCount
    TMemoEdit *memo(int i) const;
    TMemoEdit *currentMemoEdit() const;
    void SelectMemo(int i);      // tab change as the user does it
    void AutoSaveMemos();
    void AppDeactivate();
    void SaveMemos(int n);
    void ApplyMemoCount();
    void ReadTabNames();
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
    void FontSizeUp();
    void FontSizeDown();
    void FontSizeReset();
    void ChooseMemoFont();
    void ChooseMemoBackColor();
    void ResetMemoFont();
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
    void SaveWindowLayout();
    int CalendarPaneWidth() const;
    int RefPaneHeight() const;
    // The diary pane lives in the calendar column; its height is kept here until the pane
    // reports its own.
    int DiaryHeight() const { return mnDiaryHeight; }
    void SetDiaryHeight(int n) { mnDiaryHeight = n; }
    void SetAlwaysOnTop(bool bOn);           // ToolButton26

    // ---- Calendar column and day information (filled by the calendar pane) ----
    QWidget *CalendarPane() const { return pnlCalendar; }
    QPlainTextEdit *DayInfoEdit() const { return memDayInfo; }
    void ApplyCalendarPane();                // ToolButton3
    void UpdateDiary();                      // the diary editor's text of the selected day
    void CalendarPrevMonth();
    void CalendarNextMonth();
    void CalendarToday();
    // Calendar pane (ZTMainCalendar.cpp)
    TKWCalendar *Calendar() const { return KWCalendar1; }
    QMenu *calendarMenu() const { return mnuCalendar; }
    QPlainTextEdit *DiaryEdit() const { return memDiary; }
    QLabel *DiaryTitlePanel() const { return lblDiaryTitle; }
    QWidget *DiaryPane() const { return pnlDiary; }
    bool IsDayInfoShown() const;
    bool IsDiaryShown() const;
    void CalendarPrevYear();                 // ToolButton5
    void CalendarNextYear();                 // ToolButton22
    void ToggleCalendarList();               // ToolButton32
    void ShowScheduleList();                 // ToolButton24
    void ShowHolidayList();                  // ToolButton25
    void DayInfoButtonClick();               // ToolButton27 (stores the choice)
    void DayInfoMenuClick();                 // menu item (does not store it)
    void DiaryButtonClick();                 // ToolButton23 (stores the choice)
    void DiaryMenuClick();                   // menu item (does not store it)
    void ApplyPaneToggles();                 // on showing: both toggles from their settings
    void CalendarMouseDown(int nX, int nY);
    void CalendarMouseMove(int nX, int nY);
    void CalendarDblClick();
    void InsertCalendarDateAtCaret();
    void InsertCalendarDateAtEnd();
    void CopyCalendarDate();
    void ChangeCalendarBackColor();
    void ChangePastDayMarkColor();
    void TogglePastDayMark();
    QString CalendarDateText() const;
    // The schedule editor's save from the calendar: into the schedule file, then the marks.
    WriteResult AddScheduleRecord(const ScheduleFields &f);

    // ---- Reference pane (filled by the reference files) ----
    void LoadRefFiles();                     // stored reference files, at start-up
    void ApplyRefPane();                     // ToolButton4
    void ShowRefPane();
    void ToggleRefFile(int i);
    void SaveRefPositions();
    void RestoreRefPositions();
    QPlainTextEdit *refMemo(int i) const;
    QToolButton *refButton(int i) const;
    QTabWidget *refTabs() const { return PageControlRef; }

    // ---- Search (filled by the text search) ----
    void StartSearch();                      // ToolButton30, Ctrl+F
    void SearchNextClick();                  // F3

    // ---- Status bar ----
    void SetStatusPanel(int i, const QString &s);
    QString StatusPanel(int i) const;
    QLabel *statusPanel(int i) const;

    // ---- Timers ----
    void Timer1Timer();
    void Timer2_DiaryTimer();
    void Timer3_MemoTimer();
    void CheckReminders();
    QTimer *timer1() const { return Timer1; }
    QTimer *timer2Diary() const { return Timer2_Diary; }
    QTimer *timer3Memo() const { return Timer3_Memo; }

    // ---- Widgets other parts reach ----
    QTabWidget *memoTabs() const { return PageControl2; }
    TMultiRowTabBar *memoTabRows() const { return mpTabRows; }
    QMenu *memoMenu() const { return mnuMemo; }
    QMenu *moveMenu() const { return mnuMove; }
    QMenu *clockMenu() const { return mnuClock; }
    QToolButton *deleteButton() const { return ToolButton31; }
    QToolButton *toolButton(const QString &name) const;
    QLabel *clockLabel() const { return lblClock; }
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
    void memoLookChanged(int i) override;
    void memoTabNameChanged(int i) override;
    void memoPositionChanged(int i) override;
    void memoCurrentChanged(int i) override;
    void memoCountChanged(int n) override;
    void memoDeleteModeChanged(bool bDeleteMode) override;

    void BuildWindow();
    void BuildToolBar();
    void BuildClockPanel();
    void BuildMemoArea();
    void BuildRefPane();
    void BuildCalendarColumn();
    // Calendar pane (ZTMainCalendar.cpp)
    void BuildCalendarPane();
    void BuildCalendarMenu();
    void applyDiaryHeight();
    void applyDayInfoHeight();
    void ShowDayInfoPanel(bool bShow);
    void ShowDiaryPane(bool bShow);
    void ReportDiaryChange();
    void ReportDiaryResult(const DiaryResult &r);
    // Messages of the calendar's files (another version kept, undecodable bytes), each once.
    void ShowCalendarNotices();
    void ReportUnreadableDataFile(const QString &path, bool bLoaded, bool &bReported);
    void BuildStatusBar();
    void BuildMemoMenu();
    void BuildClockMenu();
    QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &hint,
                               const QIcon &icon, bool bCheckable = false);
    void PageControl2Change(int nIndex);
    void memoCommandKey(QKeyCombination key);
    void applyMultiLineTabs();
    void applyPaneSizes();
    void installKeyFilter();
    void reportError(const QString &text);
    void WriteFileOutput(const QString &path, const QString &text, bool bAskAppend);
    void openModalWindow(QWidget *w);
    void runAfterStoreCommand();

    // Seams
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    std::unique_ptr<IMainDialogs> mOwnDialogs;
    std::unique_ptr<IUrlOpener> mOwnUrls;
    std::unique_ptr<IProgramLauncher> mOwnPrograms;
    IMessageBoxes *mBoxes = nullptr;
    // Failures already told to the user, so a run of them is told once.
    bool mbHolidayUnreadable = false;
    bool mbScheduleUnreadable = false;
    QString msDiaryFailure;
    IMainDialogs *mDialogs = nullptr;
    IUrlOpener *mUrls = nullptr;
    IProgramLauncher *mPrograms = nullptr;

    std::unique_ptr<MemoStore> mpStore;
    IHotKeyBackend *mHotKeys = nullptr;
    std::unique_ptr<TrayController> mpTray;

    // Widgets
    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton26 = nullptr, *ToolButton30 = nullptr,
                *ToolButton3 = nullptr, *ToolButton2 = nullptr, *ToolButton28 = nullptr,
                *ToolButton31 = nullptr, *ToolButton4 = nullptr, *ToolButton18 = nullptr,
                *ToolButton17 = nullptr;
    std::array<QToolButton *, kRefSlots> mRefButtons{};
    QList<QAction *> mRefButtonActions;
    QToolBar *ToolBar2 = nullptr;  // font toolbar
    QToolButton *ToolButton33 = nullptr, *ToolButton34 = nullptr, *ToolButton35 = nullptr,
                *ToolButton36 = nullptr;
    QFrame *pnlClock = nullptr;
    QLabel *lblClock = nullptr;
    QToolButton *btnClockCaret = nullptr, *btnClockEnd = nullptr;
    QSplitter *splMain = nullptr;      // left column | calendar column
    QSplitter *splLeft = nullptr;      // memo area / reference pane / day information
    QWidget *pnlMemo = nullptr;
    QTabWidget *PageControl2 = nullptr;
    TMultiRowTabBar *mpTabRows = nullptr;
    std::array<TMemoEdit *, kMemoSlots> mMemo{};
    QTabWidget *PageControlRef = nullptr;
    std::array<QPlainTextEdit *, kRefSlots> mRefMemo{};
    QPlainTextEdit *memDayInfo = nullptr;
    QWidget *pnlCalendar = nullptr;
    // Calendar pane (ZTMainCalendar.cpp)
    QToolBar *ToolBar3 = nullptr;
    QToolButton *ToolButton32 = nullptr, *ToolButton5 = nullptr, *ToolButton16 = nullptr,
                *ToolButton20 = nullptr, *ToolButton21 = nullptr, *ToolButton22 = nullptr,
                *ToolButton24 = nullptr, *ToolButton25 = nullptr, *ToolButton27 = nullptr,
                *ToolButton23 = nullptr;
    QSplitter *splCalendar = nullptr;  // calendar / diary pane
    TKWCalendar *KWCalendar1 = nullptr;
    QWidget *pnlDiary = nullptr;
    QLabel *lblDiaryTitle = nullptr;
    QPlainTextEdit *memDiary = nullptr;
    QMenu *mnuCalendar = nullptr;
    QAction *mnuCalDayInfo = nullptr, *mnuCalDiary = nullptr, *mnuCalMarkPastDay = nullptr;
    bool mbDayInfoSizePending = false;
    std::array<QLabel *, 6> mStatus{};
    QMenu *mnuMemo = nullptr;
    QMenu *mnuMove = nullptr;
    std::array<QAction *, kMemoSlots> mMoveItems{};
    QMenu *mnuClock = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2_Diary = nullptr;
    QTimer *Timer3_Memo = nullptr;
    QFileSystemWatcher *mpWatcher = nullptr;
    QTimer *mpWatchDelay = nullptr;

    // State
    bool mbStartHidden = false;
    bool mbEverShown = false;
    bool mbPaneSizesPending = false;
    bool mbSelectingTab = false;   // the program selects a tab: not a user's tab change
    int mnStoreCommand = 0;        // a store command with a modal question runs
    bool mbAutoSavePending = false;
    bool mbCreated = false;
    int mnCalendarWidth = 185;
    int mnRefHeight = 145;
    int mnDiaryHeight = 135;
    std::optional<QRect> mStoredRect;
    int mnStoredTop = 0, mnStoredLeft = 0, mnStoredHeight = 0, mnStoredWidth = 0;
};

}  // namespace zt
