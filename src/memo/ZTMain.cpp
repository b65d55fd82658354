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
#include "memo/CalendarPane.h"
#include "memo/MemoCommands.h"
#include "memo/RefPane.h"
#include "memo/TextSearch.h"
#include "memo/ZTMainDialogs.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainTabs.h"
#include "memo/ZTMainTray.h"
#include "platform/Clock.h"
#include "platform/SoundPlayer.h"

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
bool gbMessageShowing = false;

// ---- Construction ----

TfrmMemo::TfrmMemo(QWidget *parent) : TfrmMemo(MainWindowSeams{}, parent) {}

TfrmMemo::TfrmMemo(const MainWindowSeams &seams, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint)
{
    // No minimise button: the window is shown and hidden, not iconified.
    mBoxes = seams.boxes;
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    mDialogs = seams.dialogs;
    if (!mDialogs) {
        mOwnDialogs = std::make_unique<QtMainDialogs>();
        mDialogs = mOwnDialogs.get();
    }
    mUrls = seams.urls;
    if (!mUrls) {
        mOwnUrls = std::make_unique<DesktopUrlOpener>();
        mUrls = mOwnUrls.get();
    }
    mPrograms = seams.programs;
    if (!mPrograms) {
        mOwnPrograms = std::make_unique<PathProgramLauncher>();
        mPrograms = mOwnPrograms.get();
    }
    mBoxOpener = seams.openBoxes;
    if (!mBoxOpener) {
        mOwnBoxOpener = std::make_unique<QtBoxOpener>(this);
        mBoxOpener = mOwnBoxOpener.get();
    }
    mSounds = seams.sounds;
    if (!mSounds) {
        mOwnSounds = std::make_unique<QtSoundPlayer>();
        mSounds = mOwnSounds.get();
    }
    mNotifier = seams.notifier;
    mpStore = std::make_unique<MemoStore>(nullptr, mBoxes, static_cast<IMemoView *>(this));
    mpSearch = std::make_unique<MemoSearch>();
    mHotKeys = seams.hotKeys;

    setWindowTitle(QStringLiteral("Zetto"));
    setObjectName(QStringLiteral("frmMemo"));
    BuildWindow();
    // The tray controller exists from here on, even when the caller runs start-up itself.
    InstallAppMessage();
    if (seams.runFormCreate)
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
        mBoxes, mUrls, [this](QWidget *parent) { return mDialogs->openTextFileName(parent); }, nullptr,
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
    BuildClockPanel();
    topBox->addWidget(pnlClock, 0);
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

    splMain->installEventFilter(this);
    splLeft->installEventFilter(this);
    connect(splMain, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = splMain->sizes();
        if (s.size() == 2 && mpCalendarPane->isVisible() && s[1] > 0)
            mnCalendarWidth = s[1];
    });
    connect(splLeft, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = splLeft->sizes();
        if (s.size() == 3 && mpRefPane->isVisible())
            mnRefHeight = s[1];
    });

    BuildStatusBar();
    BuildMemoMenu();
    BuildClockMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMemo::Timer1Timer);
    Timer2_Diary = new QTimer(this);
    Timer2_Diary->setObjectName(QStringLiteral("Timer2_Diary"));
    Timer2_Diary->setInterval(30000);
    connect(Timer2_Diary, &QTimer::timeout, this, &TfrmMemo::Timer2_DiaryTimer);
    Timer3_Memo = new QTimer(this);
    Timer3_Memo->setObjectName(QStringLiteral("Timer3_Memo"));
    Timer3_Memo->setInterval(300000);
    connect(Timer3_Memo, &QTimer::timeout, this, &TfrmMemo::Timer3_MemoTimer);

    resize(820, 580);
}

QToolButton *TfrmMemo::addToolButton(QToolBar *bar, const QString &name, const QString &hint,
                                     const QIcon &icon, bool bCheckable)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setCheckable(bCheckable);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
}

void TfrmMemo::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);

    ToolButton1 = addToolButton(ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("環境設定..."),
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
    ToolButton26 = addToolButton(ToolBar1, QStringLiteral("ToolButton26"), QStringLiteral("常に手前に表示"),
                                 MainIcon(MainIconId::StayOnTop), true);
    connect(ToolButton26, &QToolButton::clicked, this, [this](bool b) { SetAlwaysOnTop(b); });
    ToolBar1->addSeparator();
    ToolButton30 = addToolButton(ToolBar1, QStringLiteral("ToolButton30"), QStringLiteral("文字列検索..."),
                                 MainIcon(MainIconId::Search));
    connect(ToolButton30, &QToolButton::clicked, this, &TfrmMemo::StartSearch);
    ToolButton3 = addToolButton(ToolBar1, QStringLiteral("ToolButton3"), QStringLiteral("カレンダー非表示"),
                                MainIcon(MainIconId::Calendar), true);
    ToolButton3->setChecked(true);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmMemo::ApplyCalendarPane);
    ToolButton2 = addToolButton(ToolBar1, QStringLiteral("ToolButton2"),
                                QStringLiteral("選択文字列(数式)をコピーし電卓を起動する..."),
                                MainIcon(MainIconId::Calculator));
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmMemo::StartCalculator);
    ToolButton28 = addToolButton(ToolBar1, QStringLiteral("ToolButton28"),
                                 QStringLiteral("バルーンヒント一覧の表示...(毎日、定刻にメッセージを表示）"),
                                 MainIcon(MainIconId::BalloonList));
    connect(ToolButton28, &QToolButton::clicked, this, [this] { emit balloonListRequested(); });
    ToolBar1->addSeparator();
    ToolButton31 = addToolButton(ToolBar1, QStringLiteral("ToolButton31"), QStringLiteral("カレントのメモを削除"),
                                 MainIcon(MainIconId::MemoDelete));
    connect(ToolButton31, &QToolButton::clicked, this, &TfrmMemo::DeleteButtonClick);
    ToolBar1->addSeparator();
    mpRefPane->AddToolButtons(ToolBar1);
    ToolBar1->addSeparator();
    ToolButton18 = addToolButton(ToolBar1, QStringLiteral("ToolButton18"), QStringLiteral("PC起動実績..."),
                                 MainIcon(MainIconId::RunTime));
    connect(ToolButton18, &QToolButton::clicked, this, [this] { emit runTimeReportRequested(); });
    ToolButton17 = addToolButton(ToolBar1, QStringLiteral("ToolButton17"), QString(),
                                 MainIcon(MainIconId::Help));
    connect(ToolButton17, &QToolButton::clicked, this, [] {
        // The help file beside the program, opened by whatever the desktop opens it with.
        const QString path = dataFolderFacts().programFolder + QStringLiteral("/Zetto.chm");
        if (QFileInfo::exists(path))
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
}

void TfrmMemo::BuildClockPanel()
{
    pnlClock = new QFrame(this);
    pnlClock->setObjectName(QStringLiteral("pnlClock"));
    pnlClock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlClock->setFixedWidth(141);
    pnlClock->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *box = new QHBoxLayout(pnlClock);
    box->setContentsMargins(4, 1, 2, 1);
    box->setSpacing(1);
    lblClock = new QLabel(FormatDateTime(QStringLiteral("hh:nn:ss"), clock().now()), pnlClock);
    lblClock->setObjectName(QStringLiteral("lblClock"));
    QFont f = lblClock->font();
    f.setBold(true);
    lblClock->setFont(f);
    lblClock->setAlignment(Qt::AlignCenter);
    // A label of fixed size takes a new text with a repaint of itself alone; one that may grow
    // would make the panel lay out again every second.
    const QMargins margins = box->contentsMargins();
    lblClock->setFixedSize(pnlClock->maximumWidth() - 2 * pnlClock->frameWidth() - margins.left()
                               - margins.right() - 2 * box->spacing() - 2 * 20,
                           lblClock->sizeHint().height());
    box->addWidget(lblClock, 1);
    btnClockCaret = new QToolButton(pnlClock);
    btnClockCaret->setObjectName(QStringLiteral("btnClockCaret"));
    btnClockCaret->setText(QStringLiteral("|"));
    btnClockCaret->setToolTip(QStringLiteral("カーソル位置に現在の日時を挿入"));
    btnClockCaret->setFocusPolicy(Qt::NoFocus);
    btnClockCaret->setFixedSize(20, 20);
    connect(btnClockCaret, &QToolButton::clicked, this, &TfrmMemo::InsertDateTimeAtCaret);
    box->addWidget(btnClockCaret);
    btnClockEnd = new QToolButton(pnlClock);
    btnClockEnd->setObjectName(QStringLiteral("btnClockEnd"));
    btnClockEnd->setText(QStringLiteral("＿"));
    btnClockEnd->setToolTip(QStringLiteral("最下行に現在の日時を挿入"));
    btnClockEnd->setFocusPolicy(Qt::NoFocus);
    btnClockEnd->setFixedSize(20, 20);
    connect(btnClockEnd, &QToolButton::clicked, this, &TfrmMemo::InsertDateTimeAtEnd);
    box->addWidget(btnClockEnd);
    connect(pnlClock, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { mnuClock->popup(pnlClock->mapToGlobal(p)); });
}

void TfrmMemo::BuildMemoArea()
{
    pnlMemo = new QWidget(splLeft);
    pnlMemo->setObjectName(QStringLiteral("pnlMemo"));
    auto *box = new QHBoxLayout(pnlMemo);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    ToolBar2 = new QToolBar(pnlMemo);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setOrientation(Qt::Vertical);
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setIconSize(QSize(16, 16));
    ToolButton33 = addToolButton(ToolBar2, QStringLiteral("ToolButton33"), QStringLiteral("フォントサイズの拡大"),
                                 MainIcon(MainIconId::FontBigger));
    connect(ToolButton33, &QToolButton::clicked, this, &TfrmMemo::FontSizeUp);
    ToolButton34 = addToolButton(ToolBar2, QStringLiteral("ToolButton34"), QStringLiteral("フォントサイズの縮小"),
                                 MainIcon(MainIconId::FontSmaller));
    connect(ToolButton34, &QToolButton::clicked, this, &TfrmMemo::FontSizeDown);
    ToolButton35 = addToolButton(ToolBar2, QStringLiteral("ToolButton35"),
                                 QStringLiteral("フォントサイズを標準に戻す"), MainIcon(MainIconId::FontReset));
    connect(ToolButton35, &QToolButton::clicked, this, &TfrmMemo::FontSizeReset);
    ToolButton36 = addToolButton(ToolBar2, QStringLiteral("ToolButton36"),
                                 QStringLiteral("カーソル位置に現在の日時を挿入"),
                                 MainIcon(MainIconId::DateTimeCaret));
    connect(ToolButton36, &QToolButton::clicked, this, &TfrmMemo::InsertDateTimeAtCaret);
    box->addWidget(ToolBar2, 0);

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
    const QList<QKeyCombination> commandKeys = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_K), QKeyCombination(Qt::ControlModifier, Qt::Key_L),
        QKeyCombination(Qt::ControlModifier, Qt::Key_S), QKeyCombination(Qt::ControlModifier, Qt::Key_F),
        QKeyCombination(Qt::NoModifier, Qt::Key_F3)};
    for (int i = 0; i < kMemoSlots; ++i) {
        auto *m = new TMemoEdit(PageControl2);
        m->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        m->setCommandKeys(commandKeys);
        m->setFont(FontFromSpec(MemoStore::defaultMemoFont()));
        m->setWordWrap(false);
        m->setFiller([this, i] { fillMemo(i); });
        connect(m, &TMemoEdit::commandKey, this, &TfrmMemo::memoCommandKey);
        connect(m, &QWidget::customContextMenuRequested, this, [this, m](const QPoint &p) {
            mnuMemo->popup(m->viewport()->mapToGlobal(p));
        });
        mMemo[i] = m;
        PageControl2->addTab(m, QString());
    }
    connect(PageControl2, &QTabWidget::currentChanged, this, &TfrmMemo::PageControl2Change);
    connect(PageControl2, &QTabWidget::currentChanged, mpTabRows, [this] { mpTabRows->update(); });
    box->addWidget(tabArea, 1);
}

void TfrmMemo::BuildCalendarColumn()
{
    // The calendar toolbar, the calendar and the diary pane are placed here by the calendar pane.
    mpCalendarPane = new TCalendarPane(
        mBoxes, [this](QWidget *parent, QColor &c) { return mDialogs->chooseColor(parent, c); },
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

void TfrmMemo::BuildClockMenu()
{
    mnuClock = new QMenu(this);
    mnuClock->setObjectName(QStringLiteral("mnuClock"));
    mnuClock->addAction(QStringLiteral("カーソル位置に現在の日時を挿入"), this, &TfrmMemo::InsertDateTimeAtCaret);
    mnuClock->addAction(QStringLiteral("最下行に現在の日時を挿入"), this, &TfrmMemo::InsertDateTimeAtEnd);
    mnuClock->addSeparator();
    mnuClock->addAction(QStringLiteral("クリップボードへ日時をコピー"), this, &TfrmMemo::CopyDateTimeToClipboard);
}

// ---- Start-up ----

void TfrmMemo::FormCreate()
{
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
    MarkUnbuiltWindows();
    mbCreated = true;
}

void TfrmMemo::InitDataFolder()
{
    const InitDataFolderResult r = zt::InitDataFolder();
    if (!r.failedCopies.isEmpty()) {
        mBoxes->show(QStringLiteral("次のファイルを新しいデータフォルダへコピーできませんでした。\r\n"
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
    Timer2_Diary->start();
    Timer3_Memo->start();
}

void TfrmMemo::ClearMessageShowing() { gbMessageShowing = false; }

void TfrmMemo::InstallAppMessage()
{
    // The tray icon and the hot-key listener; the key itself is registered once the program has
    // created all its windows. Built once: every showing and hiding goes through it.
    if (!mpTray)
        mpTray = std::make_unique<TrayController>(this, mHotKeys);
}

void TfrmMemo::BuildEditorTables()
{
    // The editors themselves exist since the window was built; the current memo starts at 0.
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

    gsFormatDate = ReadSettingString(REG_EnvFormatDate);
    if (gsFormatDate.isEmpty())
        gsFormatDate = QStringLiteral("yyyy/mm/dd(aaa)");
    gsFormatDateTime = ReadSettingString(REG_EnvFormatDateTime);
    if (gsFormatDateTime.isEmpty())
        gsFormatDateTime = QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss");
    gsFormatHHNN = ReadSettingString(REG_BalloonHintHHNN);
    if (gsFormatHHNN.isEmpty())
        gsFormatHHNN = QStringLiteral("hh:nn");

    gnScheduleOldColor = ReadSettingInteger(REG_ScheduleOldColor);

    ToolButton3->setChecked(ReadSettingInteger(REG_ShowCalendar) == 1);
    ApplyCalendarPane();

    const bool bTop = ReadSettingInteger(REG_WinTop) == 1;
    ToolButton26->setChecked(bTop);
    setWindowFlag(Qt::WindowStaysOnTopHint, bTop);
}

void TfrmMemo::LoadMemos()
{
    mpStore->LoadMemos();
}

void TfrmMemo::ApplyMemoCountAndNames()
{
    ApplyMemoCount();
    ReadTabNames();
    applyMultiLineTabs();
}

void TfrmMemo::LoadWindowLayout()
{
    mnStoredTop = ReadSettingInteger(REG_MainFrameTop);
    mnStoredLeft = ReadSettingInteger(REG_MainFrameLeft);
    mnStoredHeight = ReadSettingInteger(REG_MainFrameHeight);
    mnStoredWidth = ReadSettingInteger(REG_MainFrameWidth);
    QList<QRect> screens;
    for (QScreen *s : QGuiApplication::screens())
        screens << s->geometry();
    mStoredRect = StoredWindowRect(mnStoredTop, mnStoredLeft, mnStoredHeight, mnStoredWidth, screens);
    if (mStoredRect) {
        move(mStoredRect->topLeft());
        resize(mStoredRect->size());
    }
    mnCalendarWidth = qMax(100, int(ReadSettingInteger(REG_MainCalendarWidth)));
    mpCalendarPane->SetDiaryHeight(qMax(100, int(ReadSettingInteger(REG_DiaryHeight))));
    mnRefHeight = qMax(0, int(ReadSettingInteger(REG_MainRefHeight)));
    applyPaneSizes();
    mbStartHidden = ReadSettingInteger(REG_ZettoHide) == 1;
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
    mbEverShown = true;
    if (!e->spontaneous())
        FormShow();
}

void TfrmMemo::FormShow()
{
    SetTabStops(4);
    if (TMemoEdit *m = currentMemoEdit())
        m->setFocus();
    mpCalendarPane->ApplyPaneToggles();
    ShowMemoStatus();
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
        mBoxes->show(QStringLiteral("メモファイルに書き込めないため、終了を取り止めました。\r\n"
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
        SaveWindowLayout();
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

// ---- Paths ----

QString TfrmMemo::GetPathNameRoot(bool bData) const { return zt::GetPathNameRoot(bData); }
QString TfrmMemo::GetPathNameRootData() const { return zt::GetPathNameRootData(); }
QString TfrmMemo::ExtractFileDirEx(const QString &exeName) const { return zt::ExtractFileDirEx(exeName); }
QString TfrmMemo::ChangeFileExtEx(const QString &exeName, const QString &extName) const
{
    return zt::ChangeFileExtEx(exeName, extName);
}
QString TfrmMemo::GetFileNameMemo(int nNo, bool bData) const { return zt::GetFileNameMemo(nNo, bData); }
QString TfrmMemo::GetFileNameSchedule(bool bData) const { return zt::GetFileNameSchedule(bData); }
QString TfrmMemo::GetFileNameHoliday(bool bData) const { return zt::GetFileNameHoliday(bData); }
QString TfrmMemo::GetFileNameBalloonHint(bool bData) const { return zt::GetFileNameBalloonHint(bData); }
QString TfrmMemo::GetDiaryFolder(bool bData) const { return zt::GetDiaryFolder(bData); }
QString TfrmMemo::GetPathNameBackUp(bool bData) const { return zt::GetPathNameBackUp(bData); }

// ---- Timers ----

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
    if (e->type() == QEvent::Resize && (o == splMain || o == splLeft) && mbPaneSizesPending)
        applyPaneSizes();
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

void TfrmMemo::applyPaneSizes()
{
    // The splitters can only be given pixel sizes once they have their own size: until then the
    // request waits for their first resize.
    if (!splMain->isVisible() || splMain->width() <= 0 || splLeft->height() <= 0) {
        mbPaneSizesPending = true;
        return;
    }
    mbPaneSizesPending = false;
    const int w = splMain->width() - splMain->handleWidth();
    // Never narrower than one month of the calendar: its columns widen with a wide stand-in face.
    const int calendar = std::max(mnCalendarWidth, mpCalendarPane->minimumSizeHint().width());
    splMain->setSizes({qMax(0, w - calendar), calendar});
    const int h = splLeft->height() - 2 * splLeft->handleWidth();
    const QList<int> cur = splLeft->sizes();
    const int dayInfo = cur.size() == 3 ? cur[2] : 0;
    splLeft->setSizes({qMax(0, h - mnRefHeight - dayInfo), mnRefHeight, dayInfo});
}

int TfrmMemo::CalendarPaneWidth() const { return mnCalendarWidth; }

int TfrmMemo::RefPaneHeight() const { return mnRefHeight; }

void TfrmMemo::SaveWindowLayout()
{
    int top = mnStoredTop, left = mnStoredLeft, height = mnStoredHeight, width = mnStoredWidth;
    if (mbEverShown) {
        // The position of the frame and the size of the window in its normal state.
        const QRect g = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
        const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
        top = g.y() - frameOffset.y();
        left = g.x() - frameOffset.x();
        height = g.height();
        width = g.width();
    }
    WriteSettingInteger(REG_MainFrameTop, top);
    WriteSettingInteger(REG_MainFrameLeft, left);
    WriteSettingInteger(REG_MainFrameHeight, height);
    WriteSettingInteger(REG_MainFrameWidth, width);
    WriteSettingInteger(REG_MainCalendarWidth, CalendarPaneWidth());
    WriteSettingInteger(REG_DiaryHeight, mpCalendarPane->DiaryHeight());
    WriteSettingInteger(REG_MainRefHeight, RefPaneHeight());
}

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


// Windows that are still to come keep their buttons and menu items, disabled and saying so, so
// that nothing opens an empty window. Each entry goes when its window is built.
void TfrmMemo::MarkUnbuiltWindows()
{
    const QString later = QStringLiteral("（準備中：この画面はまだ使えません）");
    const QList<QToolButton *> buttons{ToolButton1};
    for (QToolButton *b : buttons) {
        if (!b)
            continue;
        b->setEnabled(false);
        b->setToolTip(b->toolTip() + later);
    }
    static const QStringList kMenuItems;
    for (QAction *a : findChildren<QAction *>()) {
        if (kMenuItems.contains(a->text())) {
            a->setEnabled(false);
            a->setToolTip(a->text() + later);
        }
    }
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
    mBoxes->show(text, QString(), BoxIcon::Error, BoxButtons::Ok);
}

}  // namespace zt
