#pragma once
// The reminder loop's rules, free of windows: every tick of the main window's one-second timer is
// handed to ReminderLoop::Tick, which answers with what to show and play. The window carries the
// actions out (tray balloon, sound, a message box that does not block the timer, the browser).
//
// Each local minute is looked at exactly once: on the first tick that falls in it, whatever its
// second. A tick late by a second does not lose the minute, two ticks in one second do not repeat
// it. A minute whose first tick comes while the timers are held or while a schedule message is
// open is used up: what fell due in it is not shown later.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace zt {

// The sounds of the loop. Schedule is the file of the schedule-sound pattern chosen in the
// settings dialog.
enum class ReminderSound { TodayOn, TodayOff, Alarm, BalloonHint, Schedule };

struct ReminderBalloon {
    QString sTitle;
    QString sText;
    bool operator==(const ReminderBalloon &) const = default;
};

// The message box at a schedule's start minute.
struct ScheduleMessage {
    QString sText;   // lines end in CR LF
    QString sURL;    // the web page offered with Yes and No; empty: an OK box
    bool operator==(const ScheduleMessage &) const = default;
};

// A daily balloon hint due in a minute: its display time (the title) and its message.
struct BalloonHintDue {
    QString sHHNN;
    QString sMsg;
};

struct ReminderQueries {
    // Schedule whose alarm falls in the minute key (yyyymmddhhnn): its name, empty if none;
    // nAlarm its lead in minutes, sHHNN its start "hh:nn".
    std::function<QString(const QString &sKey, int &nAlarm, QString &sHHNN)> scheduleAlarm;
    // Schedule that starts in the minute key: its name, empty if none; nOpen = 1 when its URL is
    // to be offered.
    std::function<QString(const QString &sKey, int &nOpen, QString &sURL)> scheduleStart;
    // The daily balloon hint shown at this hour and minute, if any. Empty function: none.
    std::function<std::optional<BalloonHintDue>(int nHH, int nNN)> balloonHint;
};

struct ReminderActions {
    QString sClock;                          // the clock panel's text; empty while held
    QString sMinuteKey;                      // the minute looked at on this tick, else empty
    std::optional<ReminderBalloon> balloon;  // at most one a minute
    QList<ReminderSound> sounds;             // in the order they are due
    std::optional<ScheduleMessage> message;  // set: open the box and set the message flag
};

// The question appended to a schedule message that carries a web page.
extern const QString kReminderUrlQuestion;
// The caption of a schedule message box.
extern const QString kReminderMessageCaption;

class ReminderLoop {
public:
    // One tick. bHold: the program's timer hold; bMessageShowing: a schedule message box of this
    // loop is open.
    ReminderActions Tick(const QDateTime &now, bool bHold, bool bMessageShowing,
                         const ReminderQueries &q);

    // The minute step alone, for a minute not yet looked at (Tick decides that).
    static void MinuteStep(const QDateTime &t, const ReminderQueries &q, ReminderActions &out);

    // Forgets which minute was looked at last (the next tick looks at its minute).
    void Reset() { mnLastMinute.reset(); }

    // A clock set back by more than this many minutes starts the count anew; a smaller step back
    // (a time server's correction) does not repeat minutes already looked at.
    static constexpr qint64 kSetBackMinutes = 10;

private:
    std::optional<qint64> mnLastMinute;  // local wall-clock minutes since the Julian epoch
};

// The start-up balloon of today's schedules and its sound.
struct TodayBalloon {
    ReminderBalloon balloon;
    ReminderSound sound = ReminderSound::TodayOff;
};

// sDayText: today in the user's date format; sRokuyou and sHoliday (empty when not a holiday) of
// today; nCount and sList: the day's schedule count and its list (lines ended by CR LF).
TodayBalloon MakeTodayBalloon(const QString &sDayText, const QString &sRokuyou,
                              const QString &sHoliday, int nCount, const QString &sList);

// Which files the sounds play. The stored settings, the schedule-sound pattern the settings dialog
// selected (1 at start-up and at each showing of the dialog; not stored) and the text typed into
// its sound fields but not stored, which the dialog hands over until it is next shown.
class ReminderSoundChoice {
public:
    // 1, 2 or 3; anything else selects 1.
    void SetSchedulePattern(int nPattern);
    int SchedulePattern() const { return mnPattern; }
    // Text of a sound field that differs from the stored setting (setting number, e.g.
    // REG_SoundAlarm); ClearFieldTexts when the dialog shows the stored values again.
    void SetFieldText(int nSetting, const QString &sPath);
    void ClearFieldTexts() { mFields.clear(); }

    // The setting that holds the file of a sound under the current pattern.
    int SettingFor(ReminderSound s) const;
    // The file to play: the field text when one was handed over, else the stored setting.
    QString FileFor(ReminderSound s) const;

private:
    int mnPattern = 1;
    QList<std::pair<int, QString>> mFields;
};

}  // namespace zt
