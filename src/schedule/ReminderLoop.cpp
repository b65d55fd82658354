#include "schedule/ReminderLoop.h"

#include "app/FormatDateTime.h"
#include "platform/UrlRules.h"
#include "settings/ZTIniFile.h"

namespace zt {

const QString kReminderUrlQuestion = QStringLiteral("URLが指定されています、表示しますか？");
const QString kReminderMessageCaption = QStringLiteral("メッセージ");

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kInformationLine = QStringLiteral("　　　... Zetto Information");

// Minutes of the local wall clock: the same minute key gives the same number, whatever the
// seconds, and later keys give larger numbers.
qint64 localMinute(const QDateTime &t)
{
    const QTime tm = t.time();
    return t.date().toJulianDay() * 1440 + tm.hour() * 60 + tm.minute();
}

}  // namespace

ReminderActions ReminderLoop::Tick(const QDateTime &now, bool bHold, bool bMessageShowing,
                                   const ReminderQueries &q)
{
    ReminderActions out;
    const qint64 nMinute = localMinute(now);
    const qint64 nBack = mnLastMinute ? *mnLastMinute - nMinute : -1;
    // This minute, or one just before it after a small step back of the clock, had its turn.
    const bool bSeen = nBack >= 0 && nBack <= kSetBackMinutes;
    // Otherwise this first tick of the minute uses it up, whether or not it may act.
    if (!bSeen)
        mnLastMinute = nMinute;
    if (bHold)
        return out;
    out.sClock = FormatDateTime(QStringLiteral("hh:nn:ss"), now);
    if (bSeen || bMessageShowing)
        return out;
    MinuteStep(now, q, out);
    return out;
}

void ReminderLoop::MinuteStep(const QDateTime &t, const ReminderQueries &q, ReminderActions &out)
{
    const QString sKey = FormatDateTime(QStringLiteral("yyyymmddhhnn"), t);
    out.sMinuteKey = sKey;

    int nAlarm = 0;
    QString sHHNN;
    const QString sAlarmName = q.scheduleAlarm ? q.scheduleAlarm(sKey, nAlarm, sHHNN) : QString();
    if (!sAlarmName.isEmpty()) {
        out.balloon = ReminderBalloon{QString::number(nAlarm) + QStringLiteral("分前"),
                                      sHHNN + u' ' + sAlarmName};
        out.sounds << ReminderSound::Alarm;
    } else if (q.balloonHint) {
        // An alarm in the same minute takes the balloon: one balloon a minute.
        if (const std::optional<BalloonHintDue> hint = q.balloonHint(t.time().hour(), t.time().minute())) {
            out.balloon = ReminderBalloon{hint->sHHNN, hint->sMsg};
            out.sounds << ReminderSound::BalloonHint;
        }
    }

    int nOpen = 0;
    QString sURL;
    const QString sName = q.scheduleStart ? q.scheduleStart(sKey, nOpen, sURL) : QString();
    if (sName.isEmpty())
        return;
    out.sounds << ReminderSound::Schedule;
    ScheduleMessage msg;
    msg.sText = FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa) hh:nn"), t) + kCrLf2 + sName;
    if (nOpen == 1 && !sURL.trimmed().isEmpty()) {
        // Only a web page is offered: a hand-edited file could name a program or a local file.
        msg.sURL = WebUrlOrEmpty(sURL);
        msg.sText += kCrLf2;
        msg.sText += msg.sURL.isEmpty()
            ? QStringLiteral("指定されたURLは開けない形式です：") + sURL.left(1023)
            : kReminderUrlQuestion;
    }
    out.message = msg;
}

TodayBalloon MakeTodayBalloon(const QString &sDayText, const QString &sRokuyou,
                              const QString &sHoliday, int nCount, const QString &sList)
{
    TodayBalloon r;
    r.balloon.sTitle = QStringLiteral("本日の予定 [") + sRokuyou + u']';
    if (!sHoliday.isEmpty())
        r.balloon.sTitle += QStringLiteral(" ●") + sHoliday;
    if (nCount <= 0) {
        r.balloon.sText = sDayText + QStringLiteral("の予定はありません。") + QStringLiteral("\r\n\r\n\r\n")
            + kInformationLine;
        r.sound = ReminderSound::TodayOff;
    } else {
        r.balloon.sText = sDayText + QStringLiteral("の予定は ") + QString::number(nCount)
            + QStringLiteral("件です。") + kCrLf2 + sList + kCrLf2 + kInformationLine;
        r.sound = ReminderSound::TodayOn;
    }
    return r;
}

void ReminderSoundChoice::SetSchedulePattern(int nPattern)
{
    mnPattern = (nPattern >= 1 && nPattern <= 3) ? nPattern : 1;
}

void ReminderSoundChoice::SetFieldText(int nSetting, const QString &sPath)
{
    for (auto &f : mFields) {
        if (f.first == nSetting) {
            f.second = sPath;
            return;
        }
    }
    mFields.append({nSetting, sPath});
}

int ReminderSoundChoice::SettingFor(ReminderSound s) const
{
    switch (s) {
    case ReminderSound::TodayOn:
        return REG_SoundTodayON;
    case ReminderSound::TodayOff:
        return REG_SoundTodayOFF;
    case ReminderSound::Alarm:
        return REG_SoundAlarm;
    case ReminderSound::BalloonHint:
        return REG_SoundBalloonHint;
    case ReminderSound::Schedule:
        break;
    }
    return mnPattern == 2 ? REG_SoundSchedule2 : mnPattern == 3 ? REG_SoundSchedule3 : REG_SoundSchedule1;
}

QString ReminderSoundChoice::FileFor(ReminderSound s) const
{
    const int nSetting = SettingFor(s);
    // The start-up sounds are read from the settings whatever the fields hold.
    if (s != ReminderSound::TodayOn && s != ReminderSound::TodayOff) {
        for (const auto &f : mFields) {
            if (f.first == nSetting)
                return f.second;
        }
    }
    return ReadSettingString(nSetting);
}

}  // namespace zt
