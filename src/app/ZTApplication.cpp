#include "app/ZTApplication.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include "app/DataLocations.h"
#include "app/Globals.h"
#include "app/QtTranslations.h"
#include "balloon/BalloonHintBook.h"
#include "backup/BackUpClock.h"
#include "backup/BackUpPage.h"
#include "backup/ZTBackUpInfo.h"
#include "backup/ZTBackUpMemo.h"
#include "balloon/ZTBalloonHint.h"
#include "balloon/ZTBalloonHintList.h"
#include "holiday/ZTHoliday.h"
#include "holiday/ZTHolidayList.h"
#include "calendar/KWCalendar.h"
#include "calendar/KWCalendarCore.h"
#include "memo/CalendarPane.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainShared.h"
#include "memo/ZTSearch.h"
#include "memo/ZTMainTray.h"
#include "platform/Clock.h"
#include "platform/AtomicFile.h"
#include "platform/HeapTrim.h"
#include "platform/HotKeyService.h"
#include "platform/InstanceChannel.h"
#include "platform/QtSeams.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"
#include "runtime/RunTimeRecorder.h"
#include "runtime/ZTDateTime.h"
#include "runtime/ZTTerm.h"
#include "schedule/ReminderDriver.h"
#include "schedule/ZTSchedule.h"
#include "settings/ZTIniFile.h"
#include "schedule/ZTScheduleList.h"
#include "settings_dialog/ZTEnv.h"

namespace zt {

namespace {

// Boxes of the clocks that only inform: while the program starts they join the start-up notices
// (a missed backup is made then, and a box of its own would open behind the main window).
class StartupAwareBoxOpener : public IBoxOpener {
public:
    explicit StartupAwareBoxOpener(StartupNotices &notices) : mNotices(notices) {}
    void open(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
              std::function<void(BoxAnswer)> done) override
    {
        if (mNotices.gathering() && buttons == BoxButtons::Ok) {
            mNotices.add(text, icon);
            if (done)
                done(BoxAnswer::Ok);
            return;
        }
        mBoxes.open(text, caption, icon, buttons, std::move(done));
    }

private:
    QtBoxOpener mBoxes;
    StartupNotices &mNotices;
};

// Ends the message loop once the main window's close went through (the tray's exit or the end of
// the session); a refused close only hid the window.
class CloseWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            QTimer::singleShot(0, qApp, [] {
                if (gbExitRequested || gbSessionEnding)
                    QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// After the main window's first paint, once: the memo positions start-up left waiting are worked
// out, and what start-up freed goes back to the system. The paint events go to the widgets
// inside (the main window's own area is all covered), so the whole program is watched until the
// first of them.
class FirstPaintTrim : public QObject {
public:
    explicit FirstPaintTrim(TfrmMemo *main) : mMain(main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == mMain) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                mMain->SettleMemoPositions();
                handBackFreedHeap();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmMemo *mMain;
};

}  // namespace

namespace {

// A warning that must not block the timers (it may come from a tick): shown without a nested loop.
void showWithoutWaiting(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zetto"), text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// A modal window of the program, opened from the main window; returns when it closed.
void openModal(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w)) {
        d->exec();
        return;
    }
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

ZettoApplication::ZettoApplication()
    : mBoxes(std::make_unique<QtMessageBoxes>()),
      mGatheringBoxes(std::make_unique<GatheringBoxes>(*mBoxes, mNotices))
{
    // Start-up reads top to bottom here. Problems found on the way are gathered and said once the
    // main window shows (ShowStartupNotices); a box opened now would end up behind it.
    mNotices.begin();
    settings().setErrorReporter([this](const QString &text) { warn(text); });
    // The main window's creation holds the timers (gbTimerHold) while it loads every file.
    MainWindowSeams seams;
    seams.boxes = mGatheringBoxes.get();
    mMemo = std::make_unique<TfrmMemo>(seams);
    mBoxes->setOwner(mMemo.get());
    checkDataFoldersWritable();
    // The balloon messages are due from start-up on, whether or not their list is ever opened.
    mBalloonHints = std::make_unique<BalloonHintBook>([] { return gsFormatHHNN; });
    mBalloonHints->Load(GetFileNameBalloonHint(false));
    // The reminder loop asks once a minute; the entry's display time is the balloon's title. One
    // look at the file first, so a hand edit is due without opening the list; not while the list
    // is open, whose rows must stay the ones it shows (it reads the file again when it opens).
    mMemo->reminders().SetBalloonHintLookup([this, book = mBalloonHints.get()](int nHH, int nNN) -> std::optional<BalloonHintDue> {
        if (!mBalloonHintList || !mBalloonHintList->isVisible())
            book->ReloadIfChangedOutside();
        if (const BalloonHintEntry *e = book->DueAt(nHH, nNN))
            return BalloonHintDue{e->sHHNN, e->sMsg};
        return std::nullopt;
    });

    // The run-time log: today's start now (or earlier, when the clock was set back), then every
    // ten seconds its end, whether or not the report is ever opened.
    mRecorder = std::make_unique<RunTimeRecorder>(GetFileNameRunTimeLog());
    mRecorder->SetProblemReporter([this](const QString &text) { warn(text); });
    // Today's start is this moment; it is written once the window is up: reading and rewriting
    // years of log need not hold up the first window. (The first tick comes ten seconds later.)
    // A problem with it is a start-up problem like the others (the notices are said after it).
    QTimer::singleShot(0, this, [this, started = clock().now()] { mRecorder->RecordRunTimeAt(started, false); });
    // Backups from start-up on, whether or not the settings dialog is ever opened: a scheduled
    // one missed while the program was not running is made now, then the clock keeps the schedule.
    BackUpSources backUpSources;
    backUpSources.root = GetPathNameBackUp(false);
    backUpSources.scheduleFile = [] { return GetFileNameSchedule(false); };
    backUpSources.holidayFile = [] { return GetFileNameHoliday(false); };
    backUpSources.memoFile = [m = mMemo.get()](int n) { return m->store().fileName(n); };
    backUpSources.memoBytes = [m = mMemo.get()](int n, QByteArray *bytes) { return m->store().FileBytes(n, bytes); };
    backUpSources.tabName = [](int n) { return ReadSettingString(REG_ShowTabName + n); };
    mBackUpEngine = std::make_unique<BackUpEngine>(backUpSources);
    mBackUpBoxes = std::make_unique<StartupAwareBoxOpener>(mNotices);
    mBackUpClock = std::make_unique<BackUpClock>(*mBackUpEngine, mBackUpBoxes.get(),
                                                 [] { return gbExitRequested || gbSessionEnding; });
    mBackUpClock->StartUp();
    // The recorder's and the backup clock's periods are counted in the main window's seconds:
    // their work comes on the wake of the clock's tick, not on wakes of their own.
    mRecorderPeriod.seconds = RunTimeRecorder::kIntervalMs / 1000;
    mBackUpPeriod.seconds = BackUpClock::kIntervalMs / 1000;
    connect(mMemo.get(), &TfrmMemo::secondTicked, this, [this] {
        if (mRecorderPeriod.tick())
            mRecorder->Timer1Timer();
        if (mBackUpPeriod.tick())
            mBackUpClock->Timer1Timer();
    });
    // From here on the periodic handlers (reminders, recorder, backup clock) act.
    gbTimerHold = false;
    // The show/hide hot key lives from here to the end of the program. What it has to say now is
    // a start-up problem like the others.
    HotKeyService *hotKeys = mMemo->tray()->hotKeys();
    QObject::disconnect(hotKeys, &HotKeyService::notice, mMemo->tray(), &TrayController::Notify);
    const QMetaObject::Connection gather = connect(hotKeys, &HotKeyService::notice, this, [this](const QString &text) {
        qWarning("Zetto: %s", qUtf8Printable(text));  // as the tray's notice writes it
        warn(text);
    });
    hotKeys->RegisterAtStartup();
    QObject::disconnect(gather);
    connect(hotKeys, &HotKeyService::notice, mMemo->tray(), &TrayController::Notify);
    wireMainWindow();
}

ZettoApplication::~ZettoApplication()
{
    // Settings written from here on are told without this object.
    settings().setErrorReporter(showWithoutWaiting);
    // The end of the session can end the program while the balloon list is open: what was
    // changed there is written now (nothing is written when nothing changed).
    mBalloonHints->SaveBalloonHintList();
    // No recorder or backup tick from here on.
    if (mMemo)
        QObject::disconnect(mMemo.get(), &TfrmMemo::secondTicked, this, nullptr);
    mBackUpInfo.reset();
    mEnv.reset();
    mBackUpMemo.reset();
    mSearch.reset();
    mBalloonHintList.reset();
    mBalloonHint.reset();
    mHoliday.reset();
    mHolidayList.reset();
    mSchedule.reset();
    mScheduleList.reset();
    mTerm.reset();
    mDateTime.reset();
    mMemo.reset();
    mBackUpClock.reset();
    mBackUpEngine.reset();
    mBalloonHints.reset();
}

namespace {

template <typename W, typename Make>
W &builtOnFirstUse(std::unique_ptr<W> &slot, Make make)
{
    if (!slot)
        slot = make();
    return *slot;
}

}  // namespace

TfrmDateTime &ZettoApplication::dateTimeWindow()
{
    return builtOnFirstUse(mDateTime, [this] {
        DateTimeWindowSeams seams;
        seams.recorder = mRecorder.get();
        seams.choosePeriod = [this](RunTimePeriod &period) {
            TfrmTerm &term = termDialog();
            term.SetPeriod(period);
            if (term.exec() != QDialog::Accepted)
                return false;
            period = term.Period();
            return true;
        };
        return std::make_unique<TfrmDateTime>(seams);
    });
}

TfrmTerm &ZettoApplication::termDialog()
{
    return builtOnFirstUse(mTerm, [] { return std::make_unique<TfrmTerm>(); });
}

TfrmScheduleList &ZettoApplication::scheduleList()
{
    return builtOnFirstUse(mScheduleList, [this] {
        ScheduleListSeams listSeams;
        listSeams.isHoliday = [this](const QDate &d) {
            return mMemo->calendarPane()->Calendar()->Core().Holidays().IsHoliday(d);
        };
        listSeams.newSchedule = [this] {
            TfrmSchedule &editor = scheduleEditor();
            editor.SetMode(1);
            editor.exec();
        };
        listSeams.modifySchedule = [this](const ScheduleFields &f) {
            TfrmSchedule &editor = scheduleEditor();
            editor.SetMode(1);
            editor.SetScheduleData(f.nLine, f.sYYYYMMDD, f.nHH, f.nNN, f.nAlarm, f.nOpen, f.nLoop,
                                   f.nKind, f.nYYYY2, f.nMM2, f.nDD2, f.sName, f.sURL, f.bAllDay);
            editor.exec();
        };
        auto list = std::make_unique<TfrmScheduleList>(listSeams);
        // The calendar takes in the file the list wrote, as it takes in one changed outside.
        connect(list.get(), &TfrmScheduleList::scheduleFileWritten, this, [this] {
            mMemo->calendarPane()->ReloadSchedules();
            mMemo->calendarPane()->UpdateDayInfo();
        });
        return list;
    });
}

TfrmSchedule &ZettoApplication::scheduleEditor()
{
    return builtOnFirstUse(mSchedule, [this] {
        ScheduleEditorSeams editorSeams;
        editorSeams.rows = &scheduleList();
        editorSeams.createRecord = [this](const ScheduleFields &f) {
            return mMemo->calendarPane()->AddScheduleRecord(f);
        };
        return std::make_unique<TfrmSchedule>(editorSeams);
    });
}

TfrmHolidayList &ZettoApplication::holidayList()
{
    return builtOnFirstUse(mHolidayList, [this] {
        HolidayListSeams listSeams;
        listSeams.fileName = [] { return GetFileNameHoliday(false); };
        listSeams.editHoliday = [this](int nNo) {
            TfrmHoliday &editor = holidayEditor();
            editor.SetNo(nNo);
            return editor.exec() == QDialog::Accepted ? editor.SavedRow() : -1;
        };
        auto list = std::make_unique<TfrmHolidayList>(listSeams);
        // The calendar takes the written file in as it takes in any change to it.
        connect(list.get(), &TfrmHolidayList::holidayFileWritten, this, [this] { mMemo->CheckOutsideChanges(); });
        return list;
    });
}

TfrmHoliday &ZettoApplication::holidayEditor()
{
    return builtOnFirstUse(mHoliday, [this] {
        HolidayEditorSeams editorSeams;
        editorSeams.list = &holidayList().Model();
        return std::make_unique<TfrmHoliday>(editorSeams);
    });
}

TfrmBalloonHint &ZettoApplication::balloonHintEditor()
{
    return builtOnFirstUse(mBalloonHint, [this] { return std::make_unique<TfrmBalloonHint>(*mBalloonHints); });
}

TfrmBalloonHintList &ZettoApplication::balloonHintList()
{
    return builtOnFirstUse(mBalloonHintList, [this] {
        BalloonHintListSeams seams;
        seams.editEntry = [this](int nNo) {
            TfrmBalloonHint &editor = balloonHintEditor();
            editor.SetNo(nNo);
            return editor.exec() == QDialog::Accepted;
        };
        return std::make_unique<TfrmBalloonHintList>(*mBalloonHints, seams);
    });
}

TfrmSearch &ZettoApplication::searchWindow()
{
    // The dialog edits the main window's search options; the main window runs the search.
    return builtOnFirstUse(mSearch, [this] { return std::make_unique<TfrmSearch>(mMemo->search()); });
}

TfrmBackUpMemo &ZettoApplication::backUpMemoWindow()
{
    return builtOnFirstUse(mBackUpMemo, [this] {
        BackUpMemoSeams seams;
        seams.engine = mBackUpEngine.get();
        seams.currentText = [this](int n) { return mMemo->store().CurrentText(n); };
        seams.tabName = [](int n) { return ReadSettingString(REG_ShowTabName + n); };
        seams.writeMemo = [this](int n, const QString &s) { return mMemo->WriteMemoOne(n, s); };
        seams.isUpdateMemo = [this](int n, const QString &s) { return mMemo->IsUpdateMemo(n, s); };
        seams.safetyBackUp = [this] { return mBackUpClock->BackUpNow(); };
        return std::make_unique<TfrmBackUpMemo>(seams);
    });
}

TfrmEnv &ZettoApplication::settingsDialog()
{
    return builtOnFirstUse(mEnv, [this] {
        EnvSeams envSeams = EnvSeamsFor(*mMemo);
        envSeams.balloonFormatChanged = [this] { BalloonHintFormatChanged(); };
        auto env = std::make_unique<TfrmEnv>(envSeams);
        BackUpPageSeams seams;
        seams.showInfo = [this] { backUpInfoDialog().exec(); };
        seams.showRestore = [this] { backUpMemoWindow().exec(); };
        env->setBackUpPage(new TBackUpPage(*mBackUpClock, seams));
        return env;
    });
}

TfrmBackUpInfo &ZettoApplication::backUpInfoDialog()
{
    return builtOnFirstUse(mBackUpInfo, [] { return std::make_unique<TfrmBackUpInfo>(); });
}

int ZettoApplication::builtWindowCount() const
{
    return int(bool(mDateTime)) + bool(mTerm) + bool(mScheduleList) + bool(mSchedule) + bool(mHolidayList)
        + bool(mHoliday) + bool(mBalloonHint) + bool(mBalloonHintList) + bool(mSearch) + bool(mBackUpMemo)
        + bool(mEnv) + bool(mBackUpInfo);
}

void ZettoApplication::warn(const QString &text)
{
    // Not a question: shown without a nested loop, so a tick that reports it goes on.
    mGatheringBoxes->show(text, QString(), BoxIcon::Warning, BoxButtons::Ok);
}

void ZettoApplication::checkDataFoldersWritable()
{
    // Said once for the folder, before the many files in it fail one by one.
    QStringList folders;
    for (const QString &file : {GetFileNameMemo(0), GetSettingsFileName()}) {
        const QString folder = QFileInfo(file).absolutePath();
        if (folders.contains(folder))
            continue;
        folders << folder;
        if (const int err = folderWriteError(folder))
            mNotices.addUnwritableFolder(folder, err);
    }
}

void ZettoApplication::ShowStartupNotices()
{
    const StartupNotices::Notice notice = mNotices.finish();
    if (notice.isEmpty())
        return;
    if (mMemo->isVisible() && !mMemo->isMinimized()) {
        // Parented to the main window, so the window manager keeps it in front of it.
        mBoxes->showInFront(notice.text, notice.icon);
        return;
    }
    // Started hidden: the tray says it (or, without a tray, the desktop's notification).
    mMemo->tray()->balloon(QStringLiteral("Zetto 起動時の問題"), notice.text);
}

void ZettoApplication::wireMainWindow()
{
    TfrmMemo *m = mMemo.get();
    connect(m, &TfrmMemo::settingsRequested, this, [this] {
        openModal(&settingsDialog());
        mMemo->AfterSettingsDialog();
    });
    connect(m, &TfrmMemo::balloonListRequested, this, [this] { openModal(&balloonHintList()); });
    connect(m, &TfrmMemo::runTimeReportRequested, this, [this] { openModal(&dateTimeWindow()); });
    connect(m, &TfrmMemo::searchRequested, this, [this](const QString &sPreset) {
        TfrmSearch &dialog = searchWindow();
        dialog.SetShowKey(sPreset);
        if (dialog.exec() == QDialog::Accepted)
            mMemo->SearchNextClick();
    });
    connect(m, &TfrmMemo::scheduleListRequested, this, [this] { openModal(&scheduleList()); });
    connect(m, &TfrmMemo::holidayListRequested, this, [this] { openModal(&holidayList()); });
    connect(m, &TfrmMemo::scheduleEditorRequested, this, &ZettoApplication::OpenScheduleEditor);
}

void ZettoApplication::OpenScheduleEditor(const QDate &day)
{
    TfrmSchedule &editor = scheduleEditor();
    editor.SetMode(0);
    editor.SetCurentDate(day);
    editor.exec();
}

void ZettoApplication::BalloonHintFormatChanged()
{
    if (mBalloonHintList)
        mBalloonHintList->ShowList();
    else
        mBalloonHints->ShowList();
}

void SetUpProgramIdentity(QCoreApplication &app)
{
    QCoreApplication::setApplicationName(QStringLiteral("Zetto"));
    // No display name: on X11 Qt appends an explicit one to every window title ("予定 — Zetto"),
    // and each window of the program shows its own caption only.
    installJapaneseQtTranslations(app);
}

namespace {

// How long a later start waits for the running program to answer (it may be busy starting).
constexpr int kAskRunningMs = 5000;

// The installed theme's icon where there is one, else the PNGs built into the program.
QIcon programIcon()
{
    const QString name = QStringLiteral("io.github.zetto.Zetto");
    if (!ThemeSurelyLacksIcon(name)) {
        // As QIcon::fromTheme with a fallback: the theme's when it has one with sizes.
        QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull() && !themed.availableSizes().isEmpty())
            return themed;
    }
    // Up to 128 pixels: the window manager and the tray are sent every size the icon has, each
    // read and converted before the window maps, and none of them shows 256 pixels (launchers
    // take the installed icon). Read only when the theme has none: each file is decoded as it is
    // added.
    QIcon own;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        own.addFile(QStringLiteral(":/icons/%1/io.github.zetto.Zetto.png").arg(size), QSize(size, size));
    return own;
}

// A later start asked for the window: shown from the tray or the task bar, raised and given the
// focus; a dialog the user left open over it comes along on top.
void bringForward(TfrmMemo *main)
{
    main->tray()->ShowMainWindow();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace

int runZetto(int argc, char *argv[])
{
    // The clock repaints a few pixels every second. Through X shared memory Qt waits, before each
    // repaint, for a round trip to the X server (which must be done reading the last image): two
    // more wake-ups a second, on two threads, for an idle program. Sent over the connection, the
    // clock's pixels cost far less than that wait. Read once, when the connection opens; the
    // programs this one starts (a browser) do not inherit it, and a user's own setting stands.
    const bool bOwnShmChoice = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (bOwnShmChoice)
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    if (bOwnShmChoice)
        qunsetenv("QT_XCB_NO_MITSHM");

    // A second start asks the running program to show its window, then ends, touching no file.
    SingleInstance instance;
    if (!instance.tryAcquire()) {
        askRunningInstanceToShow(instance.socketPath(), kAskRunningMs);
        return 0;
    }
    // Listening before the windows are built: a start during ours waits in the socket's queue.
    // Without the socket later starts end as they did before; nothing else changes.
    InstanceServer door(instance.socketPath());
    QString sDoorError;
    if (!door.listen(&sDoorError))
        qWarning("Zetto: later starts cannot reach this one: %s", qUtf8Printable(sDoorError));

    SetUpProgramIdentity(app);
    // The window class (and so the desktop entry's StartupWMClass) comes from the name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zetto.Zetto"));
    QApplication::setWindowIcon(programIcon());
    // Closing the main window hides it; the program lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A settings write that fails is said once per run of failures; the box must not block the
    // timers, so it is shown without a nested loop.
    settings().setErrorReporter(showWithoutWaiting);

    int rc = 0;
    {
        ZettoApplication program;
        TfrmMemo *main = &program.memo();

        CloseWatcher watcher;
        main->installEventFilter(&watcher);
        FirstPaintTrim trim(main);

        SessionEnd sessionEnd;
        QObject::connect(&sessionEnd, &SessionEnd::sessionEnding, main, [main] {
            if (gbSessionEnding)
                return;
            gbSessionEnding = true;
            main->close();
        });

        QObject::connect(&door, &InstanceServer::showRequested, main, [main] { bringForward(main); });

        main->ShowAtStartUp();
        // After the steps put off until the window is up (today's start in the run-time log), so
        // what they find is said in the same one box.
        QTimer::singleShot(0, &program, [&program] { program.ShowStartupNotices(); });
        rc = app.exec();
    }
    // The lock goes only after every window, and with them every file, is done with.
    instance.release();
    return rc;
}

}  // namespace zt
