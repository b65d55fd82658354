// The main window: construction, start-up, showing and closing, timers, keyboard and the stored
// window layout. The memo commands are in ZTMainMemo.cpp.
#include "memo/ZTMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "app/DataLocations.h"
#include "app/FormatDateTime.h"
#include "app/Globals.h"
#include "calendar/KWCalendar.h"
#include "memo/CalendarPane.h"
#include "memo/ClockPanel.h"
#include "memo/MainLayout.h"
#include "memo/MemoFontBar.h"
#include "memo/MemoCommands.h"
#include "memo/RefPane.h"
#include "memo/TabPage.h"
#include "memo/TextSearch.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainTabs.h"
#include "memo/ZTMainTray.h"
#include "platform/Clock.h"
#include "schedule/ReminderDriver.h"

namespace zt {

QString gsFormatDate = QStringLiteral("yyyy/mm/dd(aaa)");
QString gsFormatDateTime = QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss");
QString gsFormatHHNN = QStringLiteral("hh:nn");
QString gsSeparationMark = QString(40, u'-');
bool gbSeparationBefore = false;
bool gbSeparationAfter = true;
qint32 gnScheduleOldColor = 12632256;
bool gbMultiLineMemo = false;
bool gbWordWrapMemo = false;

// ---- Construction ----

TfrmMemo::TfrmMemo(QWidget *parent) : TfrmMemo(MainWindowSeams{}, parent) {}

// No minimise button: the window is shown and hidden, not iconified.
TfrmMemo::TfrmMemo(const MainWindowSeams &seams, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint),
      mSeams(seams, this)
{
    mpStore = std::make_unique<MemoStore>(nullptr, mSeams.boxes, static_cast<IMemoView *>(this));
    mpSearch = std::make_unique<MemoSearch>();

    setWindowTitle(QStringLiteral("Zetto"));
    setObjectName(QStringLiteral("frmMemo"));
    BuildWindow();
    // The tray controller exists from here on, even when the caller runs start-up itself.
    InstallAppMessage();
    mpReminders = std::make_unique<ReminderDriver>(
        mpCalendarPane->Calendar()->Core(), *mSeams.openBoxes, *mSeams.sounds, *mSeams.urls,
        mSeams.notifier ? mSeams.notifier : static_cast<INotifier *>(mpTray.get()));
    if (mSeams.runFormCreate)
        FormCreate();
}

TfrmMemo::~TfrmMemo()
{
    FormDestroy();
    // The store must not call back into a half-destroyed window.
    if (mpStore)
        mpStore->setView(nullptr);
}

void TfrmMemo::BuildWindow()
{
    auto *central = new QWidget(this);
    // Built first: its buttons go on the main toolbar.
    mpRefPane = new TRefPane(
        mSeams.boxes, mSeams.urls, [this](QWidget *parent) { return mSeams.dialogs->openTextFileName(parent); }, nullptr,
        central);
    auto *vbox = new QVBoxLayout(central);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);

    auto *top = new QWidget(central);
    auto *topBox = new QHBoxLayout(top);
    topBox->setContentsMargins(0, 0, 2, 0);
    topBox->setSpacing(0);
    BuildToolBar();
    topBox->addWidget(ToolBar1, 1);
    mpClock = new TClockPanel(this);
    connect(mpClock, &TClockPanel::insertAtCaretRequested, this, &TfrmMemo::InsertDateTimeAtCaret);
    connect(mpClock, &TClockPanel::insertAtEndRequested, this, &TfrmMemo::InsertDateTimeAtEnd);
    connect(mpClock, &TClockPanel::copyRequested, this, &TfrmMemo::CopyDateTimeToClipboard);
    topBox->addWidget(mpClock, 0);
    vbox->addWidget(top, 0);

    splMain = new QSplitter(Qt::Horizontal, central);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    splLeft = new QSplitter(Qt::Vertical, splMain);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setChildrenCollapsible(false);
    BuildMemoArea();
    memDayInfo = new QPlainTextEdit(splLeft);
    memDayInfo->setObjectName(QStringLiteral("memDayInfo"));
    memDayInfo->setReadOnly(true);
    memDayInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memDayInfo->setMinimumHeight(24);
    memDayInfo->hide();
    splLeft->addWidget(pnlMemo);
    splLeft->addWidget(mpRefPane);
    splLeft->addWidget(memDayInfo);
    splLeft->setStretchFactor(0, 1);
    splLeft->setStretchFactor(1, 0);
    splLeft->setStretchFactor(2, 0);
    BuildCalendarColumn();
    splMain->addWidget(splLeft);
    splMain->addWidget(mpCalendarPane);
    // The calendar column keeps its width when the window is resized.
    splMain->setStretchFactor(0, 1);
    splMain->setStretchFactor(1, 0);
    vbox->addWidget(splMain, 1);
    setCentralWidget(central);

    mpLayout = new MainWindowLayout(*this, splMain, splLeft, mpCalendarPane, mpRefPane);

    BuildStatusBar();
    BuildMemoMenu();

    // One wake a second serves the clock, the reminders and the program's periodic work: an idle
    // program then wakes once a second, and each wake costs far more than the little it does. A
    // coarse timer, as the text controls' caret blink is: Qt lets such timers fire together, so
    // while the caret blinks the tick comes on one of its wakes.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::CoarseTimer);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMemo::SecondTick);

    resize(820, 580);
}

void TfrmMemo::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);

    ToolButton1 = AddToolButton(ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("環境設定..."),
                                MainIcon(MainIconId::Settings));
    connect(ToolButton1, &QToolButton::clicked, this, [this] {
        // Settings dialog; afterwards everything it may have changed is applied.
        emit settingsRequested();
        UpdateDayInfo();
        mpStore->SaveActiveTab();
        ApplyMemoCount();
        ReadTabNames();
        ApplyWordWrap();
    });
    ToolButton26 = AddToolButton(ToolBar1, QStringLiteral("ToolButton26"), QStringLiteral("常に手前に表示"),
                                 MainIcon(MainIconId::StayOnTop), true);
    connect(ToolButton26, &QToolButton::clicked, this, [this](bool b) { SetAlwaysOnTop(b); });
    ToolBar1->addSeparator();
    ToolButton30 = AddToolButton(ToolBar1, QStringLiteral("ToolButton30"), QStringLiteral("文字列検索..."),
                                 MainIcon(MainIconId::Search));
    connect(ToolButton30, &QToolButton::clicked, this, &TfrmMemo::StartSearch);
    ToolButton3 = AddToolButton(ToolBar1, QStringLiteral("ToolButton3"), QStringLiteral("カレンダー非表示"),
                                MainIcon(MainIconId::Calendar), true);
    ToolButton3->setChecked(true);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmMemo::ApplyCalendarPane);
    ToolButton2 = AddToolButton(ToolBar1, QStringLiteral("ToolButton2"),
                                QStringLiteral("選択文字列(数式)をコピーし電卓を起動する..."),
                                MainIcon(MainIconId::Calculator));
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmMemo::StartCalculator);
    ToolButton28 = AddToolButton(ToolBar1, QStringLiteral("ToolButton28"),
                                 QStringLiteral("バルーンヒント一覧の表示...(毎日、定刻にメッセージを表示）"),
                                 MainIcon(MainIconId::BalloonList));
    connect(ToolButton28, &QToolButton::clicked, this, [this] { emit balloonListRequested(); });
    ToolBar1->addSeparator();
    ToolButton31 = AddToolButton(ToolBar1, QStringLiteral("ToolButton31"), QStringLiteral("カレントのメモを削除"),
                                 MainIcon(MainIconId::MemoDelete));
    connect(ToolButton31, &QToolButton::clicked, this, &TfrmMemo::DeleteButtonClick);
    ToolBar1->addSeparator();
    mpRefPane->AddToolButtons(ToolBar1);
    ToolBar1->addSeparator();
    ToolButton18 = AddToolButton(ToolBar1, QStringLiteral("ToolButton18"), QStringLiteral("PC起動実績..."),
                                 MainIcon(MainIconId::RunTime));
    connect(ToolButton18, &QToolButton::clicked, this, [this] { emit runTimeReportRequested(); });
    ToolButton17 = AddToolButton(ToolBar1, QStringLiteral("ToolButton17"), QString(),
                                 MainIcon(MainIconId::Help));
    connect(ToolButton17, &QToolButton::clicked, this, [] {
        // The help file beside the program, opened by whatever the desktop opens it with.
        const QString path = dataFolderFacts().programFolder + QStringLiteral("/Zetto.chm");
        if (QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
}

void TfrmMemo::BuildMemoArea()
{
    pnlMemo = new QWidget(splLeft);
    pnlMemo->setObjectName(QStringLiteral("pnlMemo"));
    auto *box = new QHBoxLayout(pnlMemo);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    mpFontBar = new TMemoFontBar(*mpStore, *mSeams.dialogs, pnlMemo);
    connect(mpFontBar, &TMemoFontBar::insertDateTimeRequested, this, &TfrmMemo::InsertDateTimeAtCaret);
    box->addWidget(mpFontBar, 0);

    auto *tabArea = new QWidget(pnlMemo);
    auto *tabBox = new QVBoxLayout(tabArea);
    tabBox->setContentsMargins(0, 0, 0, 0);
    tabBox->setSpacing(0);
    PageControl2 = new QTabWidget(tabArea);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // The tabs in several rows when they do not fit in one (the tab widget's own bar has one).
    mpTabRows = new TMultiRowTabBar(PageControl2, tabArea);
    mpTabRows->setObjectName(QStringLiteral("TabRows"));
    mpTabRows->hide();
    tabBox->addWidget(mpTabRows, 0);
    tabBox->addWidget(PageControl2, 1);
    PageControl2->setUsesScrollButtons(true);
    // One page per memo; its editor is built when the page is first shown or a command needs it.
    for (int i = 0; i < kMemoSlots; ++i) {
        auto *page = new TTabPage([this, i](TTabPage *p) { return buildMemoEditor(i, p); }, PageControl2);
        mMemoPage[i] = page;
        PageControl2->addTab(page, QString());
    }
    connect(PageControl2, &QTabWidget::currentChanged, this, &TfrmMemo::PageControl2Change);
    connect(PageControl2, &QTabWidget::currentChanged, mpTabRows, [this] { mpTabRows->update(); });
    box->addWidget(tabArea, 1);
}

void TfrmMemo::BuildCalendarColumn()
{
    // The calendar toolbar, the calendar and the diary pane are placed here by the calendar pane.
    mpCalendarPane = new TCalendarPane(
        mSeams.boxes, [this](QWidget *parent, QColor &c) { return mSeams.dialogs->chooseColor(parent, c); },
        splMain);
    mpCalendarPane->SetDayInfoPanel(memDayInfo, splLeft);
    TCalendarPane *pane = mpCalendarPane;
    connect(pane, &TCalendarPane::statusText, this, [this](int i, const QString &s, int width) {
        if (width > 0 && i >= 0 && i < int(mnStatusWidth.size()))
            mnStatusWidth[i] = width;
        SetStatusPanel(i, s);
    });
    connect(pane, &TCalendarPane::insertTextRequested, this, [this](const QString &s, bool bAtEnd) {
        if (bAtEnd)
            InsertTextAtEnd(s);
        else
            InsertTextAtCaret(s);
    });
    connect(pane, &TCalendarPane::scheduleListRequested, this, &TfrmMemo::scheduleListRequested);
    connect(pane, &TCalendarPane::holidayListRequested, this, &TfrmMemo::holidayListRequested);
    connect(pane, &TCalendarPane::scheduleEditorRequested, this, &TfrmMemo::scheduleEditorRequested);
    connect(pane, &TCalendarPane::shownDayChanged, this, [this] {
        if (mbCreated)
            WatchDataFiles();
    });
}

void TfrmMemo::BuildStatusBar()
{
    static const int widths[6] = {180, 60, 60, 180, 60, 50};
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment((i == 1 ? Qt::AlignRight : i == 2 ? Qt::AlignHCenter : Qt::AlignLeft)
                        | Qt::AlignVCenter);
        if (i < 5) {
            mnStatusWidth[i] = widths[i];
            l->setFixedWidth(widths[i]);
            bar->addWidget(l, 0);
        } else {
            // The last panel takes what is left, as a status bar's last panel does.
            l->setMinimumWidth(widths[i]);
            bar->addWidget(l, 1);
        }
        mStatus[i] = l;
    }
}

// ---- Start-up ----

void TfrmMemo::FormCreate()
{
    mbCreating = true;
    InitDataFolder();          // 1
    InstallAppDeactivate();    // 2
    StartTimers();             // 3
    ClearMessageShowing();     // 4
    InstallAppMessage();       // 5
    BuildEditorTables();       // 6
    ClearExitFlags();          // 7
    InitRefButtons();          // 8
    LoadMainSettings();        // 9
    LoadMemos();               // 10
    ApplyMemoCountAndNames();  // 11
    LoadWindowLayout();        // 12
    ReloadHolidays();          // 13
    ReloadSchedules();         // 14
    ShowTodaySchedule();       // 15
    UpdateDayInfo();           // 16
    ApplyCalendarSettings();   // 17
    ReadSearchState();         // 18
    CreateMissingMemoFiles();  // 19
    InitCalendarDiary();       // 20
    WatchDataFiles();          // 21
    mpCalendarPane->ShowCalendarNotices();
    // The shown memo's editor is there before the window is laid out for its first showing (the
    // other memos' are built when they are first needed).
    memoEditor(CurrentMemo());
    mbCreating = false;
    mbCreated = true;
    // Shown before the program first waits for events, the window finds the day information just
    // worked out above; shown later (started hidden), it works it out afresh.
    mbDayInfoFresh = true;
    QTimer::singleShot(0, this, [this] { mbDayInfoFresh = false; });
}

void TfrmMemo::InitDataFolder()
{
    const InitDataFolderResult r = zt::InitDataFolder();
    if (!r.failedCopies.isEmpty()) {
        mSeams.boxes->show(QStringLiteral("次のファイルを新しいデータフォルダへコピーできませんでした。\r\n"
                                    "次回の起動時にもう一度コピーします。\r\n\r\n")
                         + r.failedCopies.join(QStringLiteral("\r\n")),
                     QString(), BoxIcon::Warning, BoxButtons::Ok);
    }
    mpCalendarPane->SetDataFiles(GetFileNameHoliday(false), GetFileNameSchedule(false),
                                 GetDiaryFolder(false));
}

void TfrmMemo::InstallAppDeactivate()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            if (s != Qt::ApplicationActive)
                AppDeactivate();
            else
                CheckOutsideChanges();
        });
    }
}

void TfrmMemo::StartTimers()
{
    gbTimerHold = true;
    Timer1->start();
    mDiaryPeriod.counted = 0;
    mMemoPeriod.counted = 0;
}

void TfrmMemo::ClearMessageShowing() { mpReminders->ClearMessageShowing(); }

void TfrmMemo::InstallAppMessage()
{
    // The tray icon and the hot-key listener; the key itself is registered once the program has
    // created all its windows. Built once: every showing and hiding goes through it.
    if (!mpTray)
        mpTray = std::make_unique<TrayController>(this, mSeams.hotKeys);
}

void TfrmMemo::BuildEditorTables()
{
    // Each editor is built when its memo is first shown or needed; the current memo starts at 0.
    mpStore->setCurrentMemo(0);
}

void TfrmMemo::ClearExitFlags()
{
    gbExitRequested = false;
    gbSessionEnding = false;
}

void TfrmMemo::InitRefButtons()
{
    mpRefPane->InitRefButtons();
}

void TfrmMemo::LoadMainSettings()
{
    SetSettingsFileName(zt::GetSettingsFileName());

    // Reference files and the reference pane.
    mpRefPane->LoadRefFiles();
    mpRefPane->LoadPaneToggle();

    mpStore->LoadMemoLooks();
    mpRefPane->ApplyRefLook();

    gbMultiLineMemo = ReadSettingInteger(REG_MultiLineMemo) == 1;
    ApplyWordWrap();

    gsSeparationMark = ReadSettingString(REG_EnvSeparationMark);
    gbSeparationBefore = ReadSettingInteger(REG_EnvSeparationBefor) == 1;
    gbSeparationAfter = ReadSettingInteger(REG_EnvSeparationAfter) == 1;

    ReadFormatSettings();

    gnScheduleOldColor = ReadSettingInteger(REG_ScheduleOldColor);

    ToolButton3->setChecked(ReadSettingInteger(REG_ShowCalendar) == 1);
    ApplyCalendarPane();

    const bool bTop = ReadSettingInteger(REG_WinTop) == 1;
    ToolButton26->setChecked(bTop);
    setWindowFlag(Qt::WindowStaysOnTopHint, bTop);
}

void ReadFormatSettings()
{
    gsFormatDate = ReadSettingString(REG_EnvFormatDate);
    if (gsFormatDate.isEmpty())
        gsFormatDate = QStringLiteral("yyyy/mm/dd(aaa)");
    gsFormatDateTime = ReadSettingString(REG_EnvFormatDateTime);
    if (gsFormatDateTime.isEmpty())
        gsFormatDateTime = QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss");
    gsFormatHHNN = ReadSettingString(REG_BalloonHintHHNN);
    if (gsFormatHHNN.isEmpty())
        gsFormatHHNN = QStringLiteral("hh:nn");
}

void TfrmMemo::LoadMemos()
{
    mpStore->LoadMemos();
}

void TfrmMemo::ApplyMemoCountAndNames()
{
    ApplyMemoCount();
    ReadTabNames();
    ApplyMultiLineTabs();
}

void TfrmMemo::LoadWindowLayout()
{
    mpLayout->Load();
    mbStartHidden = ReadSettingInteger(REG_ZettoHide) == 1;
}

void TfrmMemo::ShowTodaySchedule()
{
    mpReminders->ShowTodaySchedule(gsFormatDate);
}

void TfrmMemo::ReadSearchState()
{
    mpSearch->ReadSettings();
}

void TfrmMemo::CreateMissingMemoFiles()
{
    mpStore->CreateMissingMemoFiles();
}


void TfrmMemo::ShowAtStartUp()
{
    mpTray->ShowAtStartUp(mbStartHidden);
}

// ---- Showing, hiding, closing ----

void TfrmMemo::ShowMainWindow()
{
    mpTray->ShowMainWindow();
}

void TfrmMemo::HideMainWindow()
{
    mpTray->HideMainWindow();
}

void TfrmMemo::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    installKeyFilter();
    if (!e->spontaneous())
        FormShow();
}

void TfrmMemo::SettleMemoPositions() { mpStore->SettlePendingPositions(); }

void TfrmMemo::FormShow()
{
    SetTabStops(4);
    if (TMemoEdit *m = currentMemoEdit())
        m->setFocus();
    mpCalendarPane->ApplyPaneToggles();
    ShowMemoStatus();
    if (mbDayInfoFresh)
        mbDayInfoFresh = false;
    else
        UpdateDayInfo();
}

void TfrmMemo::closeEvent(QCloseEvent *e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

bool TfrmMemo::FormCloseQuery()
{
    mpCalendarPane->UpdateDiary();
    const MemoStore::SaveResult saved = mpStore->SaveMemos(kMemoSlots);
    if (gbExitRequested && !gbSessionEnding && saved.failed > 0) {
        // The user asked to quit but a memo could not be written: ending now would lose its
        // text, so the program stays, visible, and the user can try again.
        gbExitRequested = false;
        ShowMainWindow();
        mSeams.boxes->show(QStringLiteral("メモファイルに書き込めないため、終了を取り止めました。\r\n"
                                    "メモの内容は画面に残っています。"),
                     QString(), BoxIcon::Warning, BoxButtons::Ok);
        return false;
    }
    if (gbExitRequested || gbSessionEnding) {
        gbTimerHold = true;
        mpStore->SaveMemoPositions();
        mpRefPane->SaveRefPositions();
        mpStore->SaveActiveTab();
        mpRefPane->SaveActiveTab();
        mpLayout->Save();
        hide();  // the program ends: no closing animation
        return true;
    }
    // Into the tray, or minimised where there is none, so the window can always be reached.
    mpTray->HideAfterRefusedClose();
    return false;
}

void TfrmMemo::FormDestroy()
{
    mpTray.reset();  // gives the hot key back
}

// ---- Timers ----

void TfrmMemo::Timer1Timer()
{
    const QString sClock = mpReminders->Tick(gbTimerHold);
    if (!sClock.isEmpty())
        mpClock->SetTime(sClock);
}

void TfrmMemo::SecondTick()
{
    Timer1Timer();
    if (mDiaryPeriod.tick())
        Timer2_DiaryTimer();
    if (mMemoPeriod.tick())
        Timer3_MemoTimer();
    Q_EMIT secondTicked();
}

void TfrmMemo::Timer2_DiaryTimer()
{
    mpCalendarPane->UpdateDiary();
}

void TfrmMemo::Timer3_MemoTimer()
{
    // Watchers miss a file replaced by a rename on some file systems and with some sync tools.
    CheckOutsideChanges();
    AutoSaveMemos();
}

// ---- Keyboard ----

void TfrmMemo::installKeyFilter()
{
    // The native window sees each key press exactly once, before the focused control does; a
    // filter on the widgets would see it again at every parent it propagates to.
    if (QWindow *w = windowHandle())
        w->installEventFilter(this);
}

bool TfrmMemo::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o == windowHandle()) {
        const auto *ke = static_cast<QKeyEvent *>(e);
        FormKeyDown(ke->key(), ke->modifiers());
        // Not consumed: the focused control receives the key as well.
    }
    return QMainWindow::eventFilter(o, e);
}

bool TfrmMemo::FormKeyDown(int nKey, Qt::KeyboardModifiers mods)
{
    const MainKeyAction a = MainKeyActionFor(nKey, mods);
    const int cur = CurrentMemo();
    const int count = ShowMemoCount();
    switch (a) {
    case MainKeyAction::None:
        return false;
    case MainKeyAction::CalendarPrevMonth:
        mpCalendarPane->CalendarPrevMonth();
        break;
    case MainKeyAction::CalendarNextMonth:
        mpCalendarPane->CalendarNextMonth();
        break;
    case MainKeyAction::CalendarToday:
        mpCalendarPane->CalendarToday();
        return true;
    case MainKeyAction::PrevTab:
        if (cur > 0)
            SelectMemo(cur - 1);
        break;
    case MainKeyAction::NextTab:
        if (cur < count - 1)
            SelectMemo(cur + 1);
        break;
    case MainKeyAction::MoveMemoPrev:
        if (cur > 0)
            MoveMemo(cur, cur - 1);
        break;
    case MainKeyAction::MoveMemoNext:
        if (cur < count - 1)
            MoveMemo(cur, cur + 1);
        break;
    }
    // After every PageUp / PageDown combination the current memo follows the selected tab.
    const int sel = PageControl2->currentIndex();
    if (sel >= 0 && sel < kMemoSlots)
        mpStore->setCurrentMemo(sel);
    ShowMemoStatus();
    return true;
}

// ---- Window layout ----

void TfrmMemo::SetAlwaysOnTop(bool bOn)
{
    ToolButton26->setChecked(bOn);
    mpTray->SetAlwaysOnTop(bOn);
}

// ---- Calendar column ----

void TfrmMemo::ReloadHolidays() { mpCalendarPane->ReloadHolidays(); }
void TfrmMemo::ReloadSchedules() { mpCalendarPane->ReloadSchedules(); }
void TfrmMemo::UpdateDayInfo() { mpCalendarPane->UpdateDayInfo(); }
void TfrmMemo::ApplyCalendarSettings() { mpCalendarPane->ApplyCalendarSettings(); }
void TfrmMemo::InitCalendarDiary() { mpCalendarPane->InitCalendarDiary(); }

void TfrmMemo::ApplyCalendarPane()
{
    if (ToolButton3->isChecked()) {
        WriteSettingInteger(REG_ShowCalendar, 1);
        mpCalendarPane->show();
        ToolButton3->setToolTip(QStringLiteral("カレンダー非表示"));
        // At start-up the day information follows once the schedules are read.
        if (!mbCreating)
            UpdateDayInfo();
    } else {
        WriteSettingInteger(REG_ShowCalendar, 0);
        mpCalendarPane->hide();
        ToolButton3->setToolTip(QStringLiteral("カレンダー表示"));
        for (int i = 0; i < 3; ++i)
            SetStatusPanel(i, QString());
        mpCalendarPane->HideDayInfo();
    }
}


void TfrmMemo::AfterSettingsDialog()
{
    UpdateDayInfo();
    mpStore->SaveActiveTab();
    ApplyMemoCount();
    ReadTabNames();
    ApplyWordWrap();
}

// ---- Status bar ----

void TfrmMemo::SetStatusPanel(int i, const QString &s)
{
    if (i < 0 || i >= int(mStatus.size()))
        return;
    mStatus[i]->setText(s);
    // The panels of fixed width keep it while their text fits and grow when it does not: a day
    // count of five digits or a long date format in a wide substitute font must not lose a digit.
    if (i < 5)
        mStatus[i]->setFixedWidth(StatusPanelWidth(*mStatus[i], mnStatusWidth[i]));
}

QString TfrmMemo::StatusPanel(int i) const
{
    return (i >= 0 && i < int(mStatus.size())) ? mStatus[i]->text() : QString();
}

QLabel *TfrmMemo::statusPanel(int i) const
{
    return (i >= 0 && i < int(mStatus.size())) ? mStatus[i] : nullptr;
}

// ---- Helpers ----

QToolButton *TfrmMemo::toolButton(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

void TfrmMemo::reportError(const QString &text)
{
    mSeams.boxes->show(text, QString(), BoxIcon::Error, BoxButtons::Ok);
}

}  // namespace zt
