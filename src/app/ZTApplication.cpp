#include "app/ZTApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/Globals.h"
#include "app/ZTForms.h"
#include "backup/ZTBackUpInfo.h"
#include "backup/ZTBackUpMemo.h"
#include "balloon/ZTBalloonHint.h"
#include "balloon/ZTBalloonHintList.h"
#include "holiday/ZTHoliday.h"
#include "holiday/ZTHolidayList.h"
#include "memo/ZTMain.h"
#include "memo/ZTSearch.h"
#include "memo/ZTMainTray.h"
#include "platform/HotKeyService.h"
#include "platform/SessionEnd.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"
#include "runtime/ZTDateTime.h"
#include "runtime/ZTTerm.h"
#include "schedule/ZTSchedule.h"
#include "settings/ZTIniFile.h"
#include "schedule/ZTScheduleList.h"
#include "settings_dialog/ZTEnv.h"

namespace zt {

TfrmMemo *frmMemo = nullptr;
TfrmDateTime *frmDateTime = nullptr;
TfrmTerm *frmTerm = nullptr;
TfrmScheduleList *frmScheduleList = nullptr;
TfrmSchedule *frmSchedule = nullptr;
TfrmHolidayList *frmHolidayList = nullptr;
TfrmHoliday *frmHoliday = nullptr;
TfrmBalloonHint *frmBalloonHint = nullptr;
TfrmBalloonHintList *frmBalloonHintList = nullptr;
TfrmSearch *frmSearch = nullptr;
TfrmBackUpMemo *frmBackUpMemo = nullptr;
TfrmEnv *frmEnv = nullptr;
TfrmBackUpInfo *frmBackUpInfo = nullptr;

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
    settings().setErrorReporter([](const QString &text) {
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zetto"), text, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });

    // Start-up reads top to bottom here. The main window's creation holds the timers (gbTimerHold)
    // while it loads every file; the other windows follow in their fixed order.
    frmMemo = new TfrmMemo();
    frmDateTime = new TfrmDateTime();
    frmTerm = new TfrmTerm();
    frmScheduleList = new TfrmScheduleList();
    frmSchedule = new TfrmSchedule();
    frmHolidayList = new TfrmHolidayList();
    frmHoliday = new TfrmHoliday();
    frmBalloonHint = new TfrmBalloonHint();
    frmBalloonHintList = new TfrmBalloonHintList();
    frmSearch = new TfrmSearch();
    // From the tenth window on the periodic handlers (reminders, recorder, backup clock) act.
    gbTimerHold = false;
    frmBackUpMemo = new TfrmBackUpMemo();
    frmEnv = new TfrmEnv();
    // The show/hide hot key lives from here to the end of the program.
    frmMemo->tray()->hotKeys()->RegisterAtStartup();
    frmBackUpInfo = new TfrmBackUpInfo();

    CloseWatcher watcher;
    frmMemo->installEventFilter(&watcher);

    SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &SessionEnd::sessionEnding, frmMemo, [] {
        if (gbSessionEnding)
            return;
        gbSessionEnding = true;
        frmMemo->close();
    });

    frmMemo->ShowAtStartUp();
    const int rc = app.exec();

    delete frmBackUpInfo;
    delete frmEnv;
    delete frmBackUpMemo;
    delete frmSearch;
    delete frmBalloonHintList;
    delete frmBalloonHint;
    delete frmHoliday;
    delete frmHolidayList;
    delete frmSchedule;
    delete frmScheduleList;
    delete frmTerm;
    delete frmDateTime;
    delete frmMemo;
    frmMemo = nullptr;
    instance.release();
    return rc;
}

}  // namespace zt
