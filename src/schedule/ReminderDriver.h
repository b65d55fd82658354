#pragma once
// The reminder loop carried out: each tick of the main window's one-second timer asks ReminderLoop
// what is due and shows, plays and opens it here, through seams (tray balloon, sound, a box that
// does not wait, the browser). It also shows the start-up balloon of today's schedules. The
// calendar data answers the questions of a minute; no window is needed, so tests drive it as the
// timer does.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Seams.h"
#include "schedule/ReminderLoop.h"

namespace zt {

class KWCalendarCore;

class ReminderDriver {
public:
    // The calendar and every seam outlive the driver. notifier may be null: no balloons.
    ReminderDriver(const KWCalendarCore &calendar, IBoxOpener &boxes, ISoundPlayer &sounds,
                   IUrlOpener &urls, INotifier *notifier);
    ~ReminderDriver();

    // One tick at the clock's now; bHold: the program's timer hold. Answers the clock panel's
    // text, empty while held.
    QString Tick(bool bHold);
    // The reminders of one tick: balloon, sounds and the schedule message.
    void CheckReminders(const ReminderActions &a);
    // Plays a wave file without waiting. False when a name is given but no such file exists.
    bool PlaySoundFile(const QString &sName);
    // The start-up balloon of today's schedules (when switched on in the settings); sFormatDate:
    // the user's date format for its title.
    void ShowTodaySchedule(const QString &sFormatDate);

    // The daily balloon hint of a minute (the balloon hint list answers); empty: none.
    void SetBalloonHintLookup(std::function<std::optional<BalloonHintDue>(int nHH, int nNN)> f);
    // Which files the reminder sounds play (the settings dialog sets the pattern and fields).
    ReminderSoundChoice &reminderSounds() { return mSounds; }
    ReminderLoop &reminderLoop() { return mLoop; }

    // A schedule message box of this driver is open: the minutes meanwhile are used up.
    bool MessageShowing() const { return mbMessageShowing; }
    void ClearMessageShowing() { mbMessageShowing = false; }

private:
    ReminderQueries queries() const;
    void OpenScheduleMessage(const ScheduleMessage &msg);

    const KWCalendarCore &mCalendar;
    IBoxOpener &mBoxes;
    ISoundPlayer &mPlayer;
    IUrlOpener &mUrls;
    INotifier *mNotifier;
    ReminderLoop mLoop;
    ReminderSoundChoice mSounds;
    std::function<std::optional<BalloonHintDue>(int, int)> mBalloonHintLookup;
    bool mbMessageShowing = false;
    // A box answered after the driver is gone must not touch it.
    std::shared_ptr<ReminderDriver *> mSelf;
};

}  // namespace zt
