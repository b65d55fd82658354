/*
 * Decides when a backup is due and has the engine make it. Start-up and the tick both reload the
 * schedule, test it against the clock and go through runAutomatic, while an on-demand run skips
 * the test and uses the schedule last loaded. Ticks and on-demand runs are turned away while the
 * running flag is set.
 */
#include "backup/BackUpClock.h"

#include "app/Globals.h"
#include "platform/Clock.h"

namespace zt {

BackUpClock::BackUpClock(BackUpEngine &engine, IBoxOpener *boxes, std::function<bool()> busy)
    : mEngine(engine), mBoxes(boxes), mBusy(std::move(busy))
{
}

const BackUpSchedule &BackUpClock::LoadBackUpSettings()
{
    mSchedule = zt::LoadBackUpSettings();
    return mSchedule;
}

QString BackUpClock::FailureText(const BackUpResult &r)
{
    if (r.failures.size() == 1 && r.failures.first().startsWith(QStringLiteral("データバックアップフォルダの作成失敗")))
        return r.failures.first();
    return QStringLiteral("データのバックアップを完了できませんでした（古いバックアップは削除していません）。\r\n\r\n")
        + r.failures.join(QStringLiteral("\r\n\r\n"));
}

bool BackUpClock::runAutomatic()
{
    mbRunning = true;
    const BackUpResult r = mEngine.SaveBackUpData(0, mSchedule.nMax);
    mbRunning = false;
    if (mBackUpMade)
        mBackUpMade();
    if (!r.ok() && mBoxes) {
        // No further automatic backup starts until the user has seen this one.
        mbBoxOpen = true;
        // The flag is already set, so an answer that arrives during open still clears it.
        mBoxes->open(FailureText(r), QStringLiteral("Zetto"), BoxIcon::Error, BoxButtons::Ok,
                     [this](BoxAnswer) { mbBoxOpen = false; });
    }
    return r.ok();
}

bool BackUpClock::StartUp()
{
    LoadBackUpSettings();
    if (!mEngine.IsBackUpMissed(clock().now(), mSchedule))
        return false;
    runAutomatic();
    return true;
}

bool BackUpClock::Timer1Timer()
{
    if (gbTimerHold || (mBusy && mBusy()) || mbRunning || mbBoxOpen)
        return false;
    LoadBackUpSettings();
    const QDateTime now = clock().now();
    if (!IsBackUpTime(now, mSchedule))
        return false;
    // Ticks at 12:00:05 and 12:00:20 both give a name ending in _120000, so after a success the
    // second stops.
    const QString minute = BackUpFolderName(now, BackUpKind::Automatic);
    if (minute == mLastMinute)
        return false;
    // A failed minute is not recorded, so a later tick within it can try again.
    if (runAutomatic())
        mLastMinute = minute;
    return true;
}

BackUpResult BackUpClock::BackUpNow()
{
    // Refused with a message, not queued.
    if (mbRunning) {
        BackUpResult r;
        r.failures << QStringLiteral("別のバックアップを実行中です。しばらくしてからもう一度実行してください。");
        return r;
    }
    mbRunning = true;
    BackUpResult r = mEngine.SaveBackUpData(1, mSchedule.nMax);
    mbRunning = false;
    return r;
}

}  // namespace zt
