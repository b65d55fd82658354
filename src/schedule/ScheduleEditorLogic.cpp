/*
 * Turns the contents of an edit form into a schedule record and supplies the wording shown along
 * the way. PrepareScheduleSave is the main path: it cleans the strings, runs the checks that can
 * stop a save, and only then copies the form into the record, with KindFromRepeat packing the
 * repetition into one number. RepeatFromKind unpacks that number again, so the two must change
 * together. The functions keep no state between calls; the form passed in is the only thing
 * altered, and it stays altered when a save is refused.
 */
#include "schedule/ScheduleEditorLogic.h"

#include "app/FormatDateTime.h"
#include "platform/UrlRules.h"


namespace zt {

QString ScheduleCaptionNew() { return QStringLiteral("新規予定の登録"); }
QString ScheduleCaptionModify() { return QStringLiteral("予定の修正"); }
QString ScheduleAddTextNew() { return QStringLiteral("新規登録"); }
QString ScheduleAddTextModify() { return QStringLiteral("修正"); }
QString ScheduleNameMessage() { return QStringLiteral("内容を入力してください。"); }
QString ScheduleUrlMessage() { return QStringLiteral("URLを入力してください。"); }
QString ScheduleUrlQuestion() { return QStringLiteral("指定時刻にブラウザ起動をしますか？"); }
QString ScheduleUrlPreset() { return QStringLiteral("https://"); }

QString ScheduleSaveFailedMessage(const QString &reason)
{
    QString s = QStringLiteral("予定を保存できませんでした。");
    // With an empty reason the message stays a single sentence, without trailing blank lines.
    if (!reason.isEmpty())
        s += QStringLiteral("\r\n\r\n") + reason;
    return s;
}

QString ScheduleClockCaption(const QString &caption, const QDateTime &now)
{
    return caption + QStringLiteral(" [現在：")
        + FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss"), now) + u']';
}

// ---- Kinds ---------------------------------------------------------------------------------------

int KindFromRepeat(const RepeatChoice &c)
{
    switch (c.button) {
    case RepeatButton::Week:
        return 1;
    case RepeatButton::Month:
        if (!c.bMonthEnd)
            return 2;
        // Month-end kinds are 3, 4 and 5, one for each weekend rule; clamping the rule keeps a
        // stray value from running into 6, which means every other week.
        return 3 + qBound(0, c.nMonthKind, 2);
    case RepeatButton::TwoWeeks:
        return 6;
    case RepeatButton::Year:
        return 7;
    case RepeatButton::DaySpan:
        // The factor of ten keeps day spans apart from the single-digit kinds: a span of 1 is
        // stored as 10 and a span of 1000 as 10000.
        return qBound(kDaySpanMin, c.nDaySpan, kDaySpanMax) * 10;
    case RepeatButton::Day:
        break;
    }
    return 0;
}

RepeatChoice RepeatFromKind(int nKind)
{
    RepeatChoice c;
    switch (nKind) {
    case 0:
        c.button = RepeatButton::Day;
        return c;
    case 1:
        c.button = RepeatButton::Week;
        return c;
    case 6:
        c.button = RepeatButton::TwoWeeks;
        return c;
    case 7:
        c.button = RepeatButton::Year;
        return c;
    default:
        break;
    }
    // The switch has dealt with 0, 1, 6 and 7, so 2 to 5 arrive here along with 8, 9 and negative
    // numbers. Those last ones end up as month-end with weekend rule 2, just like kind 5.
    if (nKind < 10) {
        c.button = RepeatButton::Month;
        c.bMonthEnd = nKind != 2;
        c.nMonthKind = nKind == 3 ? 0 : nKind == 4 ? 1 : 2;
        return c;
    }
    c.button = RepeatButton::DaySpan;
    // Integer division drops the last digit, so 30 and 35 both give a span of 3; saving that
    // choice again stores 30.
    c.nDaySpan = qBound(kDaySpanMin, nKind / 10, kDaySpanMax);
    return c;
}

QString RepeatKindText(int nKind)
{
    switch (nKind) {
    case 0: return QStringLiteral("毎日");
    case 1: return QStringLiteral("毎週");
    case 2: return QStringLiteral("毎月");
    case 3: return QStringLiteral("月末");
    case 4: return QStringLiteral("月末：金");
    case 5: return QStringLiteral("月末：土");
    case 6: return QStringLiteral("隔週");
    case 7: return QStringLiteral("毎年");
    default: return QStringLiteral("日間隔");
    }
}

// ---- Previews ------------------------------------------------------------------------------------

QString RepeatCountText(const QDate &dtStart, const QDate &dtEnd, const RepeatChoice &c)
{
    const QString tail = QStringLiteral("回繰り返します");
    // daysTo gives 0 when a date is invalid, which would look like a one-day range, hence the
    // separate validity tests below.
    const qint64 d = dtStart.daysTo(dtEnd);
    if (d < 0 || !dtStart.isValid() || !dtEnd.isValid())
        return QStringLiteral("1") + tail;
    // Both end dates count, so a range that starts and ends on the same day has d = 0 and n = 1.
    const qint64 n = d + 1;
    // A fixed step enters the start and every step that does not pass the last date: d / step + 1.
    // Counting (n + 6) / 14 for every other week would show 0 for a single day.
    qint64 count = 0;
    QString prefix;
    switch (c.button) {
    case RepeatButton::Day:
        count = n;
        break;
    case RepeatButton::Week:
        // From the 1st to the 15th d is 14, and 14 / 7 + 1 gives 3: the 1st, the 8th and the 15th.
        count = d / 7 + 1;
        break;
    case RepeatButton::TwoWeeks:
        count = d / 14 + 1;
        break;
    case RepeatButton::DaySpan:
        count = d / qBound(kDaySpanMin, c.nDaySpan, kDaySpanMax) + 1;
        break;
    case RepeatButton::Month:
        prefix = QStringLiteral("約");
        // An estimate from the length of the range, not a walk through the calendar: 365 days give
        // 365 / 30 = 12.
        count = n / 30;
        break;
    case RepeatButton::Year:
        prefix = QStringLiteral("約");
        count = n / 365;
        break;
    }
    return prefix + QString::number(count) + tail;
}

QString AlarmTimeText(const QDate &dt, int nHH, int nNN, int nAlarm)
{
    if (nAlarm == 0 || !dt.isValid())
        return {};
    // Plain minute arithmetic: a daylight-saving shift of the local zone must not move the minute.
    int minutes = nHH * 60 + nNN - nAlarm;
    QDate day = dt;
    // An alarm 10 minutes ahead of 00:05 gives -5, which becomes 1435 on the day before, 23:55.
    // The loop also handles leads longer than a day.
    while (minutes < 0) {
        minutes += 1440;
        day = day.addDays(-1);
    }
    while (minutes >= 1440) {
        minutes -= 1440;
        day = day.addDays(1);
    }
    // UTC serves only as a zone without clock changes, so every hour and minute can be
    // represented; nothing is converted.
    const QDateTime t(day, QTime(minutes / 60, minutes % 60), Qt::UTC);
    return QStringLiteral("→ ") + FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), t)
        + QStringLiteral(" に警告表示");
}

QString OneLineText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        // The characters are dropped, not replaced by a space, so "a\r\nb" becomes "ab".
        switch (ch.unicode()) {
        case u'\r':
        case u'\n':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            continue;
        default:
            out.append(ch);
        }
    }
    return out;
}

// ---- Saving --------------------------------------------------------------------------------------

QString ScheduleUrlToOpen(const QString &sURL)
{
    if (sURL.isEmpty())
        return {};
    return WebUrlOrEmpty(sURL);
}

namespace {

// A notice with only an OK button, used where a save is refused; the answer is of no interest.
void plainMessage(IMessageBoxes &boxes, const QString &text)
{
    boxes.show(text, QString(), BoxIcon::None, BoxButtons::Ok);
}

}  // namespace

// Each refusal returns with ok still false and the field to focus set, before anything is copied
// into the record. The order matters: the strings are cleaned first, so a name made only of line
// breaks counts as empty, and the all-day reset comes before the browser check.
ScheduleSaveCheck PrepareScheduleSave(ScheduleForm &form, int nLine, IMessageBoxes &boxes)
{
    ScheduleSaveCheck r;
    form.sName = OneLineText(form.sName);
    form.sURL = OneLineText(form.sURL);

    if (form.bAllDay) {
        form.nHH = 0;
        form.nNN = 0;
        form.nAlarm = 0;
        form.bURL = false;
    }
    if (form.sName.isEmpty()) {
        plainMessage(boxes, ScheduleNameMessage());
        r.focus = ScheduleField::Name;
        return r;
    }
    // The browser is started at the schedule's minute without anyone looking: only a web
    // address may go there, never a file or a program.
    if (form.bURL && ScheduleUrlToOpen(form.sURL).isEmpty()) {
        plainMessage(boxes, ScheduleUrlMessage());
        r.focus = ScheduleField::Url;
        return r;
    }
    if (!form.bURL && form.sURL.size() > 8 && form.sURL.startsWith(ScheduleUrlPreset())) {
        if (boxes.show(ScheduleUrlQuestion(), QString(), BoxIcon::Question, BoxButtons::YesNo)
            == BoxAnswer::Yes) {
            // Set before the address is tested, so after a refusal the form still shows the launch
            // as chosen and the user can correct the address.
            form.bURL = true;
            if (ScheduleUrlToOpen(form.sURL).isEmpty()) {
                plainMessage(boxes, ScheduleUrlMessage());
                r.focus = ScheduleField::Url;
                return r;
            }
        }
    }
    if (form.sURL == ScheduleUrlPreset())
        form.sURL.clear();

    ScheduleFields &rec = r.rec;
    // Any negative line number becomes -1, the single value for a new record.
    rec.nLine = nLine < 0 ? -1 : nLine;
    rec.sYYYYMMDD = FormatDateTime(QStringLiteral("yyyymmdd"), form.dtDate);
    rec.nHH = form.nHH;
    rec.nNN = form.nNN;
    rec.nAlarm = form.nAlarm;
    // Without repetition the start date doubles as the last date, so the three last-date fields do
    // not depend on what the end-date control holds.
    const QDate last = form.bLoop ? form.dtEnd : form.dtDate;
    rec.nLoop = form.bLoop ? 1 : 0;
    rec.nYYYY2 = last.year();
    rec.nMM2 = last.month();
    rec.nDD2 = last.day();
    // The kind is stored even when repetition is off; nLoop decides whether it counts.
    rec.nKind = KindFromRepeat(form.repeat);
    rec.bAllDay = form.bAllDay;
    rec.sName = form.sName;
    rec.nOpen = form.bURL ? 1 : 0;
    rec.sURL = form.sURL;
    r.ok = true;
    return r;
}

}  // namespace zt
