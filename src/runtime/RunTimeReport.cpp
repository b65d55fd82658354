/*
 * Turns a display period and the log's days into report rows. PeriodOnShow and ReportPeriod settle
 * the period, Build stores it with the log days that fall inside, and Row joins a day's record
 * with the calendar's facts when the row is asked for. Build has to run again after the period or
 * the log changes, while calendar facts are read afresh on every Row call.
 */
#include "runtime/RunTimeReport.h"

#include <algorithm>

#include "app/FormatDateTime.h"
#include "calendar/CalendarTypes.h"
#include "calendar/KWCalendarCore.h"

namespace zt {

RunTimePeriod PeriodOnShow(RunTimePeriod kept, qint64 storedStart, qint64 storedEnd, qint64 today,
                           bool *endMoved)
{
    RunTimePeriod p = kept;
    if (p.start == -1) {
        p.start = storedStart;
        p.end = storedEnd;
    }
    // When the stored start is -1 too, start stays -1 and only the end becomes today; ReportPeriod
    // then replaces both from the log.
    const bool moved = p.end < today;
    if (moved)
        p.end = today;
    if (endMoved)
        *endMoved = moved;
    return p;
}

RunTimePeriod ReportPeriod(RunTimePeriod p, const QList<RunTimeDay> &days, qint64 today)
{
    if (p.start == -1) {
        if (days.isEmpty()) {
            p.start = p.end = today;
        } else {
            // The days come in file order, which a hand edit can leave unsorted, so both ends are
            // searched for instead of taken from the first and last entry.
            const auto [lo, hi] = std::minmax_element(days.begin(), days.end(),
                                                      [](const RunTimeDay &a, const RunTimeDay &b) { return a.day < b.day; });
            p.start = lo->day;
            p.end = hi->day;
        }
    }
    p.start = std::clamp(p.start, kFirstDayNumber, kLastDayNumber);
    p.end = std::clamp(p.end, kFirstDayNumber, kLastDayNumber);
    // Comes after the clamping, so both ends are valid days here: start 20 with end 10 gives the
    // one-day period 10 to 10.
    if (p.start > p.end)
        p.start = p.end;
    return p;
}

QString FormatHHNN(qint64 ms)
{
    // Cut, not rounded: 3719000 ms is 61 whole minutes, shown as 01:01.
    const qint64 minutes = ms / 60000;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

TermCheck CheckTerm(const QDate &start, const QDate &end, const QDate &today)
{
    if (end < start)
        return TermCheck::Reversed;
    if (end < today)
        return TermCheck::EndBeforeToday;
    return TermCheck::Ok;
}

QString TermCheckMessage(TermCheck check)
{
    switch (check) {
    case TermCheck::Reversed:
        return QStringLiteral("期間が逆転しています。\r\n正しく設定してください。");
    case TermCheck::EndBeforeToday:
        return QStringLiteral("表示終了日付に本日より前の日付は指定出来ません");
    case TermCheck::Ok:
        break;
    }
    return QString();
}

QString TermDaysText(const QDate &start, const QDate &end)
{
    // daysTo leaves out one end, so 1 to 31 January counts 30 + 1 = 31 days.
    return QStringLiteral("表示期間は、") + FormatFloat(QStringLiteral("#,##0"), double(start.daysTo(end) + 1))
        + QStringLiteral("日間です");
}

void RunTimeReport::Build(RunTimePeriod period, const QList<RunTimeDay> &days)
{
    mPeriod = period;
    // Both ends count, so days 100 to 102 give 3 rows; the unset period (-1, -1) gives none.
    mnRows = period.start < 0 || period.end < period.start ? 0 : int(period.end - period.start + 1);
    mDays.clear();
    for (const RunTimeDay &d : days) {
        if (d.day >= period.start && d.day <= period.end && !mDays.contains(d.day))
            mDays.insert(d.day, d);
    }
}

RunTimeRow RunTimeReport::Row(int i) const
{
    RunTimeRow row;
    if (i < 0 || i >= mnRows)
        return row;
    row.day = mPeriod.start + i;
    row.date = DateFromDayNumber(row.day);
    const QDate &d = row.date;
    row.no = QString::number(i + 1);
    row.dateText = FormatDateTime(msDateFormat, d);
    row.rokuyou = mCalendar.GetRokuyou(CalendarDate(d));
    row.holiday = mCalendar.GetHolidayName(YYYYMMDDtoKey(d.year(), d.month(), d.day()));
    if (mCalendar.GetScheduleCount(d.year(), d.month(), d.day()) > 0) {
        QString list = mCalendar.GetScheduleList(d.year(), d.month(), d.day());
        // Lines are joined by a bare LF, and the closing break goes, or the grid would show a
        // separator with nothing after it.
        list.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (list.endsWith(u'\n'))
            list.chop(1);
        row.schedules = list;
    }
    // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
    row.red = !row.holiday.isEmpty() || d.dayOfWeek() >= 6;
    if (const RunTimeDay *rec = Record(row.day)) {
        row.memo = rec->memo;
        // Without both times there is nothing to tell: the time cells stay empty.
        if (rec->start && rec->end) {
            row.start = FormatHHNN(*rec->start);
            row.end = FormatHHNN(*rec->end);
            // Both lie within one day, so a span under a minute is 00:00, never a whole day; a
            // clock set back leaves E before S, a span that means nothing.
            row.span = *rec->end < *rec->start ? QStringLiteral("--:--") : FormatHHNN(*rec->end - *rec->start);
        }
    }
    return row;
}

QString RunTimeReport::Cell(const RunTimeRow &row, int column)
{
    switch (column) {
    case colNo: return row.no;
    case colDate: return row.dateText;
    case colRokuyou: return row.rokuyou;
    case colHoliday: return row.holiday;
    case colSchedule: return row.schedules;
    case colMemo: return row.memo;
    case colStart: return row.start;
    case colEnd: return row.end;
    case colSpan: return row.span;
    default: return QString();
    }
}

QString RunTimeReport::DaysText() const
{
    return QStringLiteral("表示日数=") + FormatFloat(QStringLiteral("#,##0"), double(mnRows)) + QStringLiteral("日間");
}

int RunTimeReport::RowOfDay(qint64 day) const
{
    if (mnRows == 0)
        return -1;
    if (day < mPeriod.start)
        return 0;
    if (day > mPeriod.end)
        return mnRows - 1;
    return int(day - mPeriod.start);
}

const RunTimeDay *RunTimeReport::Record(qint64 day) const
{
    const auto it = mDays.constFind(day);
    // The pointer leads into mDays, so it must not be kept past the next Build.
    return it == mDays.cend() ? nullptr : &*it;
}

}  // namespace zt
