#pragma once
// The rules of the schedule editor without its window: how the repetition buttons map to the
// stored kind and back, the two previews, and the checks and adjustments of a save.
#include <QDate>
#include <QString>

#include "platform/AtomicFile.h"
#include "platform/Seams.h"

namespace zt {

// ---- Texts of the editor ----
QString ScheduleCaptionNew();          // "新規予定の登録"
QString ScheduleCaptionModify();       // "予定の修正"
QString ScheduleAddTextNew();          // "新規登録"
QString ScheduleAddTextModify();       // "修正"
QString ScheduleNameMessage();         // "内容を入力してください。"
QString ScheduleUrlMessage();          // "URLを入力してください。"
QString ScheduleUrlQuestion();         // "指定時刻にブラウザ起動をしますか？"
QString ScheduleUrlPreset();           // "https://"
// The box shown when the schedule file could not be written; the record was not added.
QString ScheduleSaveFailedMessage(const QString &reason);
// "<caption> [現在：yyyy/mm/dd(aaa) hh:nn:ss]"
QString ScheduleClockCaption(const QString &caption, const QDateTime &now);

// ---- Repetition buttons and the stored kind ----
enum class RepeatButton { Day, Week, TwoWeeks, Month, Year, DaySpan };

struct RepeatChoice {
    RepeatButton button = RepeatButton::Day;
    bool bMonthEnd = false;   // "予定を月末日とする" check (only with Month)
    int nMonthKind = 0;       // weekend rule 0 ... 2 (only with bMonthEnd)
    int nDaySpan = 1;         // N of the day interval, 1 ... 1000 (only with DaySpan)
    bool operator==(const RepeatChoice &) const = default;
};

constexpr int kDaySpanMin = 1;
constexpr int kDaySpanMax = 1000;

// The kind a save stores for the selected buttons.
int KindFromRepeat(const RepeatChoice &c);
// The buttons the editor shows for a stored kind. Kinds it never writes fall back to a monthly
// month-end choice, as the stored form gives no better reading.
RepeatChoice RepeatFromKind(int nKind);
// The text the schedule list shows for a kind.
QString RepeatKindText(int nKind);

// ---- Previews ----
// "N回繰り返します", with "約" before the approximate monthly and yearly counts. The fixed-step
// kinds (daily, weekly, every other week, every N days) count exactly the days the calendar enters
// for the range; a range ending before it starts counts 1.
QString RepeatCountText(const QDate &dtStart, const QDate &dtEnd, const RepeatChoice &c);
// "→ yyyy/mm/dd hh:nn に警告表示" for the alarm minute, which may fall on the previous day;
// empty when nAlarm is 0.
QString AlarmTimeText(const QDate &dt, int nHH, int nNN, int nAlarm);

// Line breaks (and the other characters that would start a new line of the schedule file) taken
// out: a record must stay one line.
QString OneLineText(const QString &s);

// ---- Saving ----
// The record as it is handed on: to the calendar (mode 0) or to the schedule list (mode 1).
struct ScheduleFields {
    int nLine = -1;
    QString sYYYYMMDD;
    int nHH = 0;
    int nNN = 0;
    int nAlarm = 0;
    int nOpen = 0;
    int nLoop = 0;
    int nKind = 0;
    int nYYYY2 = 0;
    int nMM2 = 0;
    int nDD2 = 0;
    QString sName;
    QString sURL;
    bool bAllDay = false;
    bool operator==(const ScheduleFields &) const = default;
};

// What the editor's controls hold.
struct ScheduleForm {
    QDate dtDate;
    int nHH = 0;
    int nNN = 0;
    int nAlarm = 0;
    bool bLoop = false;
    RepeatChoice repeat;
    QDate dtEnd;
    bool bAllDay = false;
    QString sName;
    bool bURL = false;
    QString sURL;
};

enum class ScheduleField { None, Name, Url };

struct ScheduleSaveCheck {
    bool ok = false;
    ScheduleField focus = ScheduleField::None;  // the field to focus when !ok
    ScheduleFields rec;                         // the record when ok
};

// Runs the checks of a save in order, asking and telling through boxes, and adjusts the form as
// the dialog must show it afterwards (all-day clears time, alarm and browser launch; line breaks
// are removed; a bare "https://" is emptied; a Yes turns the browser launch on). Only http and
// https addresses with a host are accepted for the browser launch.
ScheduleSaveCheck PrepareScheduleSave(ScheduleForm &form, int nLine, IMessageBoxes &boxes);

// The address "開く" may open now: empty when the field is empty or holds anything but an http or
// https address with a host.
QString ScheduleUrlToOpen(const QString &sURL);

// What receives a saved record in mode 1: the schedule list window.
class IScheduleRows {
public:
    virtual ~IScheduleRows() = default;
    // nLine < 0 appends a row, otherwise row nLine is overwritten; bSelect makes it current.
    virtual void SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                              int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2, int nMM2,
                              int nDD2, const QString &sName, const QString &sURL,
                              bool bAllDay) = 0;
};

}  // namespace zt
