// The main window's reminders: the one-second tick (clock panel, alarms, balloon hints, schedule
// messages) and the start-up balloon of today's schedules. The rules are ReminderLoop's; this file
// only shows, plays and opens what it decides.
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include "app/FormatDateTime.h"
#include "app/Globals.h"
#include "calendar/CalendarTypes.h"
#include "calendar/KWCalendar.h"
#include "memo/CalendarPane.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainTray.h"
#include "platform/Clock.h"

namespace zt {

void TfrmMemo::Timer1Timer()
{
    const ReminderActions a = mReminders.Tick(clock().now(), gbTimerHold, gbMessageShowing, reminderQueries());
    if (!a.sClock.isEmpty())
        lblClock->setText(a.sClock);
    CheckReminders(a);
}

ReminderQueries TfrmMemo::reminderQueries() const
{
    ReminderQueries q;
    const TKWCalendar *cal = mpCalendarPane->Calendar();
    q.scheduleAlarm = [cal](const QString &sKey, int &nAlarm, QString &sHHNN) {
        return cal->GetScheduleNameAlarm(sKey, nAlarm, sHHNN);
    };
    q.scheduleStart = [cal](const QString &sKey, int &nOpen, QString &sURL) {
        return cal->GetScheduleName(sKey, nOpen, sURL);
    };
    q.balloonHint = mBalloonHintLookup;
    return q;
}

void TfrmMemo::CheckReminders(const ReminderActions &a)
{
    if (a.balloon) {
        INotifier *n = mNotifier ? mNotifier : static_cast<INotifier *>(mpTray.get());
        if (n)
            n->balloon(a.balloon->sTitle, a.balloon->sText);
    }
    for (ReminderSound s : a.sounds)
        PlaySoundFile(mReminderSounds.FileFor(s));
    if (a.message)
        OpenScheduleMessage(*a.message);
}

void TfrmMemo::OpenScheduleMessage(const ScheduleMessage &msg)
{
    // The box does not wait: the clock goes on, and the flag keeps the minutes meanwhile from
    // opening a second one.
    gbMessageShowing = true;
    const bool bAsk = !msg.sURL.isEmpty();
    QPointer<TfrmMemo> self(this);
    mBoxOpener->open(msg.sText, kReminderMessageCaption, bAsk ? BoxIcon::Question : BoxIcon::Information,
                     bAsk ? BoxButtons::YesNo : BoxButtons::Ok, [self, url = msg.sURL](BoxAnswer r) {
                         gbMessageShowing = false;
                         // Only an explicit Yes opens the page; Esc and the close box decline.
                         if (self && !url.isEmpty() && r == BoxAnswer::Yes)
                             self->mUrls->open(url);
                     });
}

bool TfrmMemo::PlaySoundFile(const QString &sName)
{
    if (sName.isEmpty())
        return true;
    if (!QFileInfo(sName).isFile())
        return false;
    mSounds->play(sName);
    return true;
}

void TfrmMemo::SetBalloonHintLookup(std::function<std::optional<BalloonHintDue>(int, int)> f)
{
    mBalloonHintLookup = std::move(f);
}

void TfrmMemo::ShowTodaySchedule()
{
    if (ReadSettingInteger(REG_ScheduleBalloonHint) != 1)
        return;
    const QDateTime t = clock().now();
    const QDate d = t.date();
    const TKWCalendar *cal = mpCalendarPane->Calendar();
    const TodayBalloon today = MakeTodayBalloon(
        FormatDateTime(gsFormatDate, t), cal->GetRokuyou(QDateTimeToDateTime(t)),
        cal->GetHolidayName(YYYYMMDDtoKey(d.year(), d.month(), d.day())),
        cal->GetScheduleCount(d.year(), d.month(), d.day()),
        cal->GetScheduleList(d.year(), d.month(), d.day()));
    INotifier *n = mNotifier ? mNotifier : static_cast<INotifier *>(mpTray.get());
    if (n)
        n->balloon(today.balloon.sTitle, today.balloon.sText);
    PlaySoundFile(mReminderSounds.FileFor(today.sound));
}

}  // namespace zt
