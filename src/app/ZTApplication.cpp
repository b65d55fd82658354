#include "app/ZTApplication.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "app/DataLocations.h"
#include "app/Globals.h"
#include "backup/ZTBackUpInfo.h"
#include "backup/ZTBackUpMemo.h"
#include "balloon/ZTBalloonHint.h"
#include "balloon/ZTBalloonHintList.h"
#include "holiday/ZTHoliday.h"
#include "holiday/ZTHolidayList.h"
#include "memo/CalendarPane.h"
#include "memo/ZTMain.h"
#include "memo/ZTSearch.h"
#include "memo/ZTMainTray.h"
#include "platform/HotKeyService.h"
#include "platform/QtSeams.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"
#include "runtime/RunTimeRecorder.h"
#include "runtime/ZTDateTime.h"
#include "runtime/ZTTerm.h"
#include "schedule/ZTSchedule.h"
#include "settings/ZTIniFile.h"
#include "schedule/ZTScheduleList.h"
#include "settings_dialog/ZTEnv.h"

namespace zt {

namespace {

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
{
    // Start-up reads top to bottom here. The main window's creation holds the timers (gbTimerHold)
    // while it loads every file.
    mMemo = std::make_unique<TfrmMemo>();
    // The run-time log: today's start now (or earlier, when the clock was set back), then every
    // ten seconds its end, whether or not the report is ever opened.
    mRecorder = std::make_unique<RunTimeRecorder>(GetFileNameRunTimeLog());
    mRecorder->SetProblemReporter(showWithoutWaiting);
    mRecorder->RecordRunTime(false);
    connect(&mRecorderTimer, &QTimer::timeout, this, [this] { mRecorder->Timer1Timer(); });
    mRecorderTimer.start(RunTimeRecorder::kIntervalMs);
    // From here on the periodic handlers (reminders, recorder, backup clock) act.
    gbTimerHold = false;
    // The show/hide hot key lives from here to the end of the program.
    mMemo->tray()->hotKeys()->RegisterAtStartup();
    wireMainWindow();
}

ZettoApplication::~ZettoApplication()
{
    mRecorderTimer.stop();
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
    return builtOnFirstUse(mScheduleList, [] { return std::make_unique<TfrmScheduleList>(); });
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
    return builtOnFirstUse(mHolidayList, [] { return std::make_unique<TfrmHolidayList>(); });
}

TfrmHoliday &ZettoApplication::holidayEditor()
{
    return builtOnFirstUse(mHoliday, [] { return std::make_unique<TfrmHoliday>(); });
}

TfrmBalloonHint &ZettoApplication::balloonHintEditor()
{
    return builtOnFirstUse(mBalloonHint, [] { return std::make_unique<TfrmBalloonHint>(); });
}

TfrmBalloonHintList &ZettoApplication::balloonHintList()
{
    return builtOnFirstUse(mBalloonHintList, [] { return std::make_unique<TfrmBalloonHintList>(); });
}

TfrmSearch &ZettoApplication::searchWindow()
{
    return builtOnFirstUse(mSearch, [] { return std::make_unique<TfrmSearch>(); });
}

TfrmBackUpMemo &ZettoApplication::backUpMemoWindow()
{
    return builtOnFirstUse(mBackUpMemo, [] { return std::make_unique<TfrmBackUpMemo>(); });
}

TfrmEnv &ZettoApplication::settingsDialog()
{
    return builtOnFirstUse(mEnv, [] { return std::make_unique<TfrmEnv>(); });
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

void ZettoApplication::wireMainWindow()
{
    TfrmMemo *m = mMemo.get();
    connect(m, &TfrmMemo::settingsRequested, this, [this] { openModal(&settingsDialog()); });
    connect(m, &TfrmMemo::balloonListRequested, this, [this] { openModal(&balloonHintList()); });
    connect(m, &TfrmMemo::runTimeReportRequested, this, [this] { openModal(&dateTimeWindow()); });
    connect(m, &TfrmMemo::searchRequested, this, [this] { openModal(&searchWindow()); });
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

int runZetto(int argc, char *argv[])
{
    QApplication app(argc, argv);

    // A second start ends at once and silently, touching no file.
    SingleInstance instance;
    if (!instance.tryAcquire())
        return 0;

    QApplication::setApplicationName(QStringLiteral("Zetto"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zetto"));
    // Closing the main window hides it; the program lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    if (!cp932Available()) {
        QMessageBox::critical(nullptr, QStringLiteral("Zetto"),
                              QStringLiteral("Shift_JIS (windows-31j) の変換が使えません。Qt を ICU 付きで用意してください。"));
        return 1;
    }

    // A settings write that fails is said once per run of failures; the box must not block the
    // timers, so it is shown without a nested loop.
    settings().setErrorReporter(showWithoutWaiting);

    int rc = 0;
    {
        ZettoApplication program;
        TfrmMemo *main = &program.memo();

        CloseWatcher watcher;
        main->installEventFilter(&watcher);

        SessionEnd sessionEnd;
        QObject::connect(&sessionEnd, &SessionEnd::sessionEnding, main, [main] {
            if (gbSessionEnding)
                return;
            gbSessionEnding = true;
            main->close();
        });

        main->ShowAtStartUp();
        rc = app.exec();
    }
    // The lock goes only after every window, and with them every file, is done with.
    instance.release();
    return rc;
}

}  // namespace zt
