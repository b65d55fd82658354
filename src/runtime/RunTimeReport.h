#pragma once
// The run-time report: one row per day of a display period with the day's date, rokuyō, holiday,
// schedules, memo, first start, last recorded time and the span between them; and the rules of the
// display period and of the period dialog.
//
// Rows are made when asked for, so a period of any length (a hand-edited setting may ask for
// thousands of years) costs only the rows on screen. The day's calendar facts come from the
// report's calendar: its holiday table and its schedule day query.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "runtime/RunTimeLog.h"

namespace zt {

class KWCalendarCore;

// The display period as two day numbers; start -1: not chosen yet (the log's first to last day).
struct RunTimePeriod {
    qint64 start = -1;
    qint64 end = -1;
    bool operator==(const RunTimePeriod &) const = default;
};

// The period when the report is shown: the kept one, or the stored one the first time (start -1);
// an end before today moves to today (*endMoved then says the stored end must follow).
RunTimePeriod PeriodOnShow(RunTimePeriod kept, qint64 storedStart, qint64 storedEnd, qint64 today,
                           bool *endMoved);
// The period a report is built for. Start -1: the log's first to last day (today alone for a log
// without days). Days outside 0001-01-01 ... 9999-12-31 are brought inside, and a start after the
// end (a hand-edited setting) becomes the end, so a report always has at least one row.
RunTimePeriod ReportPeriod(RunTimePeriod p, const QList<RunTimeDay> &days, qint64 today);

// "hh:nn" of milliseconds since midnight (seconds dropped).
QString FormatHHNN(qint64 ms);

// The period dialog's check of a chosen period.
enum class TermCheck { Ok, Reversed, EndBeforeToday };
TermCheck CheckTerm(const QDate &start, const QDate &end, const QDate &today);
// The error box text of a failed check (empty for Ok).
QString TermCheckMessage(TermCheck check);
// "表示期間は、N日間です".
QString TermDaysText(const QDate &start, const QDate &end);

struct RunTimeRow {
    qint64 day = 0;
    QDate date;
    QString no;         // column 0: the row number
    QString dateText;   // column 1: the date pattern
    QString rokuyou;    // column 2
    QString holiday;    // column 3
    QString schedules;  // column 4: the day's schedule lines joined by "\n"
    QString memo;       // column 5
    QString start;      // column 6: S as hh:nn; empty unless the day has both S and E
    QString end;        // column 7: E likewise
    QString span;       // column 8: E - S as hh:nn, "--:--" when E is before S
    bool red = false;   // a holiday, a Saturday or a Sunday
};

class RunTimeReport {
public:
    enum Column { colNo, colDate, colRokuyou, colHoliday, colSchedule, colMemo, colStart, colEnd, colSpan,
                  colCount };

    // The calendar gives the rokuyō, holidays and schedules; it must outlive the report.
    explicit RunTimeReport(const KWCalendarCore &calendar) : mCalendar(calendar) {}

    void SetDateFormat(const QString &format) { msDateFormat = format; }
    // Builds the report for the period (already through ReportPeriod) over the log's days.
    void Build(RunTimePeriod period, const QList<RunTimeDay> &days);

    RunTimePeriod Period() const { return mPeriod; }
    int RowCount() const { return mnRows; }
    // Row i (0 = the first day of the period).
    RunTimeRow Row(int i) const;
    // The text of one cell (see RunTimeRow).
    static QString Cell(const RunTimeRow &row, int column);
    // "表示日数=N日間".
    QString DaysText() const;
    // The row (0-based) that shows the day: the first for a day before the period, the last for
    // one after it; -1 when there are no rows.
    int RowOfDay(qint64 day) const;
    // The log's record of the day, if it has one in the period.
    const RunTimeDay *Record(qint64 day) const;

private:
    const KWCalendarCore &mCalendar;
    QString msDateFormat = QStringLiteral("yyyy/mm/dd(aaa)");
    RunTimePeriod mPeriod;
    int mnRows = 0;
    QHash<qint64, RunTimeDay> mDays;
};

}  // namespace zt
