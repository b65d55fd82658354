/*
 * Converts between Qt dates and times and a floating-point date-time whose whole part counts days
 * and whose fraction is the time of day, and builds digit-string keys from date parts. Reading
 * such a value goes through split and writing one through combine, so both agree on the sign rule
 * for days before the epoch. The key builders share one zero-padding helper, and the alarm key
 * shifts the moment back before it is formatted. Nothing here keeps state between calls.
 */
#include "calendar/CalendarTypes.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace zt {

namespace {

constexpr qint64 kMsPerDay = 86400000;
// QDate::toJulianDay() of 0001-01-01 minus one.
constexpr qint64 kDayNumberJulianOffset = 1721425;

// Date part and time of day in ms, with a fraction that rounds up to a whole day carried over.
void split(TDateTime dt, qint64 &days, qint64 &ms)
{
    // Infinity and NaN have no day, so they read as day 0 at midnight.
    if (!std::isfinite(dt)) {
        days = 0;
        ms = 0;
        return;
    }
    const double whole = std::trunc(dt);
    days = qint64(whole);
    // The fraction counts as a magnitude, so a negative value still gives a forward time: -1.25 is
    // day -1 at 21600000 ms, 06:00.
    ms = qint64(std::llround(std::fabs(dt - whole) * double(kMsPerDay)));
    if (ms >= kMsPerDay) {
        ms = 0;
        // The carry moves away from zero, the direction in which the fraction grows on either side
        // of the epoch.
        days += dt < 0 ? -1 : 1;
    }
}

// Inverse of split: on negative days the time is subtracted, so day -1 at 06:00 becomes -1.25 and
// not -0.75.
TDateTime combine(qint64 days, qint64 ms)
{
    const double frac = double(ms) / double(kMsPerDay);
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

}  // namespace

qint64 DatePart(TDateTime dt)
{
    qint64 d, ms;
    split(dt, d, ms);
    return d;
}

int TimeOfDayMs(TDateTime dt)
{
    qint64 d, ms;
    split(dt, d, ms);
    return int(ms);
}

TDateTime EncodeDateTime(const QDate &date, const QTime &time)
{
    const qint64 days = date.toJulianDay() - kDateTimeEpochJulianDay;
    // An invalid time counts as midnight.
    const qint64 ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    return combine(days, ms);
}

TDateTime QDateTimeToDateTime(const QDateTime &dt)
{
    return EncodeDateTime(dt.date(), dt.time());
}

QDate DateTimeToQDate(TDateTime dt)
{
    return QDate::fromJulianDay(DatePart(dt) + kDateTimeEpochJulianDay);
}

QTime DateTimeToQTime(TDateTime dt)
{
    return QTime::fromMSecsSinceStartOfDay(TimeOfDayMs(dt));
}

QDateTime DateTimeToQDateTime(TDateTime dt)
{
    return QDateTime(DateTimeToQDate(dt), DateTimeToQTime(dt));
}

TDateTime CalendarDate(int nYYYY, int nMM, int nDD)
{
    return CalendarDate(QDate(nYYYY, nMM, nDD));
}

TDateTime CalendarDate(const QDate &d)
{
    // Each date gets the same fixed time, 01:01:01.001, so two results for one date are equal as
    // numbers.
    return EncodeDateTime(d, QTime(1, 1, 1, 1));
}

bool SameDate(TDateTime a, TDateTime b)
{
    return DatePart(a) == DatePart(b);
}

TDateTime NowDateTime()
{
    return QDateTimeToDateTime(zt::clock().now());
}

int DayNumberFromDate(const QDate &d)
{
    return int(d.toJulianDay() - kDayNumberJulianOffset);
}

QDate DateFromDayNumber(qint64 nDay)
{
    return QDate::fromJulianDay(nDay + kDayNumberJulianOffset);
}

int DaysInMonth(int nYYYY, int nMM)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMM < 1 || nMM > 12)
        return 0;
    if (nMM == 2 && QDate::isLeapYear(nYYYY))
        return 29;
    return kDays[nMM - 1];
}

int DayOfWeekSun1(const QDate &d)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 1 and Saturday into 7.
    return d.dayOfWeek() % 7 + 1;
}

TDateTime IncMonth(TDateTime dt, int nMonths)
{
    qint64 days, ms;
    split(dt, days, ms);
    const QDate d = QDate::fromJulianDay(days + kDateTimeEpochJulianDay);
    // QDate::addMonths clamps the day to the new month's length.
    const QDate moved = d.addMonths(nMonths);
    // Recombining from the parts keeps the time of day even when the move crosses the epoch and
    // the fraction changes sign.
    return combine(moved.toJulianDay() - kDateTimeEpochJulianDay, ms);
}

// Folds ASCII case by hand and leaves the whole comparison to Qt at the first non-ASCII character
// it reaches. Only the sign of the result carries meaning.
int CompareKeys(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i].unicode();
        char16_t cb = pb[i].unicode();
        if (ca >= 0x80 || cb >= 0x80)
            return QString::compare(a, b, Qt::CaseInsensitive);
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With an equal common part the shorter key sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// Appends n zero-padded to at least `digits` digits, as "%.<digits>d" writes it.
void appendPadded(QString &out, int n, int digits)
{
    if (n < 0) {
        out += QString::asprintf("%.*d", digits, n);
        return;
    }
    char buf[16];
    int len = 0;
    // Digits come out lowest first and are written back in reverse; the do loop lets 0 yield one
    // digit.
    do {
        buf[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int i = len; i < digits; ++i)
        out += QLatin1Char('0');
    while (len > 0)
        out += QLatin1Char(buf[--len]);
}

}  // namespace

QString YYYYMMDDtoKey(int nYYYY, int nMM, int nDD)
{
    QString key;
    key.reserve(8);
    appendPadded(key, nYYYY, 4);
    appendPadded(key, nMM, 2);
    appendPadded(key, nDD, 2);
    return key;
}

QString YYYYMMDDtoKey(const QDate &d)
{
    return YYYYMMDDtoKey(d.year(), d.month(), d.day());
}

QString YYYYMMDDHHNNtoKey(int nYYYY, int nMM, int nDD, int nHH, int nNN)
{
    QString key;
    key.reserve(12);
    appendPadded(key, nYYYY, 4);
    appendPadded(key, nMM, 2);
    appendPadded(key, nDD, 2);
    appendPadded(key, nHH, 2);
    appendPadded(key, nNN, 2);
    return key;
}

QString YYYYMMDDHHNNAlarmtoKey(int nYYYY, int nMM, int nDD, int nHH, int nNN, int nAlarm)
{
    // An impossible date, such as 30 February, gives an empty key.
    const QDate d(nYYYY, nMM, nDD);
    if (!d.isValid())
        return QString();
    // Plain minute arithmetic on the calendar (no time zone, so no daylight-saving gaps). Alarms
    // longer than a day step back as many days as they need.
    qint64 minutes = qint64(nHH) * 60 + nNN - nAlarm;
    qint64 dayShift = 0;
    if (minutes < 0) {
        // Rounds up to whole days: 00:10 with a 15 minute alarm gives -5, so one day back and
        // minute 1435, 23:55. Exactly -1440 also shifts one day, to 00:00.
        dayShift = -((-minutes + 1439) / 1440);
        minutes -= dayShift * 1440;
    } else if (minutes >= 1440) {
        dayShift = minutes / 1440;
        minutes -= dayShift * 1440;
    }
    const QDate r = d.addDays(dayShift);
    return YYYYMMDDHHNNtoKey(r.year(), r.month(), r.day(), int(minutes / 60), int(minutes % 60));
}

}  // namespace zt
