// The reminders shown, played and opened: the rules are ReminderLoop's, this file only carries out
// what it decides.
#include "schedule/ReminderDriver.h"

#include <QFileInfo>

#include "app/FormatDateTime.h"
#include "calendar/CalendarTypes.h"
#include "calendar/KWCalendarCore.h"
#include "platform/Clock.h"
#include "settings/ZTIniFile.h"

namespace zt {

// mSelf is a shared cell holding this driver's address; box callbacks reach the driver through it
// instead of capturing this.
ReminderDriver::ReminderDriver(const KWCalendarCore &calendar, IBoxOpener &boxes, ISoundPlayer &sounds,
                               IUrlOpener &urls, INotifier *notifier)
    : mCalendar(calendar), mBoxes(boxes), mPlayer(sounds), mUrls(urls), mNotifier(notifier),
      mSelf(std::make_shared<ReminderDriver *>(this))
{
}

// A box answered later finds the cell expired or null, and returns without touching the driver.
ReminderDriver::~ReminderDriver() { *mSelf = nullptr; }

// The loop is asked even while held or while a box is open, since that call is what uses up the
// minute.
QString ReminderDriver::Tick(bool bHold)
{
    const ReminderActions a = mLoop.Tick(clock().now(), bHold, mbMessageShowing, queries());
    CheckReminders(a);
    return a.sClock;
}

// Built anew each tick, so a lookup set between ticks counts from the next one. An unset lookup is
// passed on empty, which the loop tests for.
ReminderQueries ReminderDriver::queries() const
{
    ReminderQueries q;
    const KWCalendarCore *cal = &mCalendar;
    q.scheduleAlarm = [cal](const QString &sKey, int &nAlarm, QString &sHHNN) {
        return cal->GetScheduleNameAlarm(sKey, nAlarm, sHHNN);
    };
    q.scheduleStart = [cal](const QString &sKey, int &nOpen, QString &sURL) {
        return cal->GetScheduleName(sKey, nOpen, sURL);
    };
    q.balloonHint = mBalloonHintLookup;
    return q;
}

// An alarm and a schedule start falling in one minute give one balloon, then the Alarm and
// Schedule sounds in that order, then the box.
void ReminderDriver::CheckReminders(const ReminderActions &a)
{
    if (a.balloon && mNotifier)
        mNotifier->balloon(a.balloon->sTitle, a.balloon->sText);
    for (ReminderSound s : a.sounds)
        PlaySoundFile(mSounds.FileFor(s));
    if (a.message)
        OpenScheduleMessage(*a.message);
}

void ReminderDriver::OpenScheduleMessage(const ScheduleMessage &msg)
{
    // The box does not wait: the clock goes on, and the flag keeps the minutes meanwhile from
    // opening a second one.
    mbMessageShowing = true;
    // The loop fills sURL only for an address it accepts, and then ends the text with the question
    // that Yes and No answer.
    const bool bAsk = !msg.sURL.isEmpty();
    mBoxes.open(msg.sText, kReminderMessageCaption, bAsk ? BoxIcon::Question : BoxIcon::Information,
                bAsk ? BoxButtons::YesNo : BoxButtons::Ok,
                [self = std::weak_ptr<ReminderDriver *>(mSelf), url = msg.sURL](BoxAnswer r) {
                    const auto p = self.lock();
                    ReminderDriver *d = p ? *p : nullptr;
                    if (!d)
                        return;
                    // Cleared on any answer. With a box opened at 9:00 and answered at 9:05:20,
                    // the minutes 9:01 to 9:05 are used up and 9:06 is the next that can remind.
                    d->mbMessageShowing = false;
                    // Only an explicit Yes opens the page; Esc and the close box decline.
                    if (!url.isEmpty() && r == BoxAnswer::Yes)
                        d->mUrls.open(url);
                });
}

bool ReminderDriver::PlaySoundFile(const QString &sName)
{
    // No name means no sound was chosen, which counts as success.
    if (sName.isEmpty())
        return true;
    if (!QFileInfo(sName).isFile())
        return false;
    mPlayer.play(sName);
    return true;
}

void ReminderDriver::SetBalloonHintLookup(std::function<std::optional<BalloonHintDue>(int, int)> f)
{
    mBalloonHintLookup = std::move(f);
}

// Does nothing unless the setting is exactly 1.
void ReminderDriver::ShowTodaySchedule(const QString &sFormatDate)
{
    if (ReadSettingInteger(REG_ScheduleBalloonHint) != 1)
        return;
    // The clock is read once, so the title, holiday, count and list all belong to the same day
    // even around midnight.
    const QDateTime t = clock().now();
    const QDate d = t.date();
    const TodayBalloon today = MakeTodayBalloon(
        FormatDateTime(sFormatDate, t), mCalendar.GetRokuyou(QDateTimeToDateTime(t)),
        mCalendar.GetHolidayName(YYYYMMDDtoKey(d.year(), d.month(), d.day())),
        mCalendar.GetScheduleCount(d.year(), d.month(), d.day()),
        mCalendar.GetScheduleList(d.year(), d.month(), d.day()));
    if (mNotifier)
        mNotifier->balloon(today.balloon.sTitle, today.balloon.sText);
    // Played with or without a notifier; a count of 0 selects the TodayOff sound, 1 or more
    // TodayOn.
    PlaySoundFile(mSounds.FileFor(today.sound));
}

}  // namespace zt
