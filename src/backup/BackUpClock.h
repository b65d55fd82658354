#pragma once
// The backup clock: from start-up to the end of the program it makes the scheduled automatic
// backups, whether or not the settings dialog was ever opened. The program object owns it and
// drives its 15-second tick.
//
// A tick does nothing while the timers are held (start-up, closing) or the program is busy, while
// a backup runs, and while the box about a failed backup is still open: a failing disk raises one
// box, not one every tick. A scheduled minute is backed up once.
#include <QString>
#include <functional>

#include "backup/BackUpEngine.h"
#include "platform/Seams.h"

namespace zt {

class BackUpClock {
public:
    static constexpr int kIntervalMs = 15000;

    // boxes: where failures are told (boxes that do not wait; null: not told). busy: the main
    // window's busy state (null: never busy).
    BackUpClock(BackUpEngine &engine, IBoxOpener *boxes, std::function<bool()> busy = {});

    BackUpEngine &engine() { return mEngine; }
    // The settings as last read (LoadBackUpSettings).
    const BackUpSchedule &schedule() const { return mSchedule; }
    // Reads the settings again (the page writes them; a hand edit counts too).
    const BackUpSchedule &LoadBackUpSettings();

    // Start-up: the settings, then a backup when the last scheduled one was missed. True when a
    // backup was made.
    bool StartUp();
    // The 15-second tick. True when it made a backup.
    bool Timer1Timer();
    // An on-demand backup (the page's button, the restore dialog's safety copy). Failures are
    // the caller's to tell.
    BackUpResult BackUpNow();
    // Called after every backup this clock made on its own (the page refreshes its list).
    void SetBackUpMade(std::function<void()> f) { mBackUpMade = std::move(f); }
    bool isRunning() const { return mbRunning; }

    // The text told for a failed backup.
    static QString FailureText(const BackUpResult &r);

private:
    bool runAutomatic();

    BackUpEngine &mEngine;
    IBoxOpener *mBoxes;
    std::function<bool()> mBusy;
    std::function<void()> mBackUpMade;
    BackUpSchedule mSchedule;
    bool mbRunning = false;
    bool mbBoxOpen = false;
    QString mLastMinute;  // the scheduled minute last backed up by a tick (automatic name)
};

}  // namespace zt
