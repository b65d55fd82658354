#include "calendar/Schedules.h"

#include <algorithm>

#include "platform/Clock.h"

namespace zt {

namespace {

constexpr int kMaxYear = 9999;

bool allDigits(QStringView s)
{
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

int digitsValue(QStringView s)
{
    int v = 0;
    for (QChar c : s)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

// A decimal number field; hand-edited files may pad it with spaces.
bool parseIntField(QStringView s, int *out)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

int daysInMonth(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && QDate::isLeapYear(y))
        return 29;
    return kDays[m - 1];
}

// "yyyymmddhhnn" as a table key; anything else is -1 and matches no entry.
qint64 minuteKeyFromText(const QString &sKey)
{
    if (sKey.size() != 12 || !allDigits(sKey))
        return -1;
    const QStringView k(sKey);
    const QDate date(digitsValue(k.mid(0, 4)), digitsValue(k.mid(4, 2)), digitsValue(k.mid(6, 2)));
    const int hh = digitsValue(k.mid(8, 2)), nn = digitsValue(k.mid(10, 2));
    if (!date.isValid() || hh > 23 || nn > 59)
        return -1;
    return date.toJulianDay() * 1440 + hh * 60 + nn;
}

bool caseInsensitiveLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Line breaks inside a field would split the record over two lines of the file.
QString singleLine(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return r;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 ceilDiv(qint64 a, qint64 b) { return -floorDiv(-a, b); }

// Julian day of a proleptic Gregorian date (years 1 ... 9999 here), as QDate counts it, in plain
// integer steps: a month's table asks this for every occurrence.
qint64 julian(int y, int m, int d)
{
    const qint64 yy = y - (m <= 2);
    const qint64 era = yy / 400;  // yy >= 0
    const qint64 yoe = yy - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe + 1721120;
}

// Months counted from year 0: year * 12 + month - 1.
qint64 monthIndexOfDay(qint64 julianDay)
{
    const qint64 z = julianDay - 1721120;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    const qint64 y = yoe + era * 400 + (m <= 2);
    return y * 12 + m - 1;
}

constexpr qint64 kLastMonthIndex = qint64(kMaxYear) * 12 + 11;

// Months whose entries are kept at once; the day counts of every month asked about are kept.
constexpr size_t kEntryMonths = 24;
// Beyond this many months asked about (a calendar scrolled over centuries) all are dropped.
constexpr size_t kMaxMonths = 4800;

}  // namespace

bool ParseScheduleLine(const QString &sLine, ScheduleLine *out)
{
    if (sLine.isEmpty() || sLine.at(0) == u'/')
        return false;

    // Six commas give seven fields; the URL is the rest after a seventh comma.
    QStringView fields[8];
    qsizetype start = 0;
    int nFields = 0;
    for (; nFields < 7; ++nFields) {
        const qsizetype comma = sLine.indexOf(u',', start);
        if (comma < 0)
            break;
        fields[nFields] = QStringView(sLine).mid(start, comma - start);
        start = comma + 1;
    }
    if (nFields < 6)
        return false;
    if (nFields == 6) {
        fields[6] = QStringView(sLine).mid(start);
        fields[7] = QStringView();
    } else {
        fields[7] = QStringView(sLine).mid(start);
    }

    ScheduleLine r;
    const QStringView start12 = fields[0].trimmed();
    if (start12.size() != 12 || !allDigits(start12))
        return false;
    r.nYYYY = digitsValue(start12.mid(0, 4));
    r.nMM = digitsValue(start12.mid(4, 2));
    r.nDD = digitsValue(start12.mid(6, 2));
    r.nHH = digitsValue(start12.mid(8, 2));
    r.nNN = digitsValue(start12.mid(10, 2));
    if (r.nYYYY < 1 || !QDate::isValid(r.nYYYY, r.nMM, r.nDD) || r.nHH > 23 || r.nNN > 59)
        return false;

    int k = 0;
    if (!parseIntField(fields[1], &r.nAlarm) || !parseIntField(fields[2], &r.nOpen)
        || !parseIntField(fields[3], &r.nLoop) || !parseIntField(fields[4], &k))
        return false;
    r.bAllDay = k < 0;
    r.nKind = r.bAllDay ? ~k : k;  // ~k = -k - 1 without overflow

    const QStringView last8 = fields[5].trimmed();
    if (last8.size() != 8 || !allDigits(last8))
        return false;
    r.nYYYY2 = digitsValue(last8.mid(0, 4));
    r.nMM2 = digitsValue(last8.mid(4, 2));
    r.nDD2 = digitsValue(last8.mid(6, 2));
    if (r.nYYYY2 < 1 || !QDate::isValid(r.nYYYY2, r.nMM2, r.nDD2))
        return false;

    r.sName = fields[6].toString();
    r.sURL = fields[7].toString();
    *out = std::move(r);
    return true;
}

QString BuildScheduleLine(const QString &sYYYYMMDD, int nHH, int nNN, int nAlarm, int nOpen,
                          int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                          const QString &sName, const QString &sURL, bool bAllDay)
{
    QString name = singleLine(sName);
    name.replace(u',', QStringLiteral("、"));
    return sYYYYMMDD + QString::asprintf("%.2d%.2d,%.2d", nHH, nNN, nAlarm)
           + (nOpen == 1 ? QLatin1String(",1") : QLatin1String(",0"))
           + (nLoop == 1 ? QLatin1String(",1") : QLatin1String(",0"))
           + QString::asprintf(",%d,%.4d%.2d%.2d,", bAllDay ? ~nKind : nKind, nYYYY2, nMM2, nDD2)
           + name + u',' + singleLine(sURL);
}

int GetMonthEndDay(int nKind, int nYYYY, int nMM, int nDays, const HolidayPredicate &isHoliday)
{
    int d = nDays;
    for (int i = 0; i < nDays; ++i) {
        const QDate date(nYYYY, nMM, d);
        const int dow = date.dayOfWeek();  // Monday 1 ... Sunday 7
        const bool weekendRefused = (nKind == skMonthEndFriday && dow >= 6)
                                    || (nKind == skMonthEndSaturday && dow == 7);
        if (!weekendRefused && !(isHoliday && isHoliday(date)))
            return d;
        --d;
    }
    return nDays;
}

void ExpandScheduleLine(const ScheduleLine &rec, const HolidayPredicate &isHoliday,
                        const std::function<bool(const QDate &)> &add)
{
    const int kind = rec.nKind;
    const QDate last(rec.nYYYY2, rec.nMM2, rec.nDD2);
    QDate date(rec.nYYYY, rec.nMM, rec.nDD);

    if (kind >= skMonthly && kind <= skMonthEndSaturday) {
        int y = rec.nYYYY, m = rec.nMM, d = rec.nDD;
        // The month-end kinds start one month early so that the first step lands on the
        // month-end day of the start month.
        bool skip = false;
        if (kind != skMonthly) {
            skip = true;
            d = 1;
            if (--m == 0) {
                m = 12;
                --y;
            }
        }
        for (;;) {
            if (skip)
                skip = false;
            else if (!add(QDate(y, m, d)))
                return;
            if (rec.nLoop != 1)
                return;
            for (;;) {
                if (++m > 12) {
                    m = 1;
                    ++y;
                }
                if (y > kMaxYear)
                    return;
                const int n = daysInMonth(y, m);
                if (kind != skMonthly) {
                    d = GetMonthEndDay(kind, y, m, n, isHoliday);
                    break;
                }
                if (n >= d)
                    break;
            }
            if (QDate(y, m, d) > last)
                return;
        }
    }

    qint64 step = 0;
    switch (kind) {
    case skDaily: step = 1; break;
    case skWeekly: step = 7; break;
    case skBiweekly: step = 14; break;
    case skYearly: break;
    default: step = kind / 10; break;  // 8 and 9 give 0: entered once
    }
    for (;;) {
        if (!add(date) || rec.nLoop != 1)
            return;
        if (kind == skYearly) {
            // The same day in the next year that has it (February 29 waits for a leap year).
            const int y = date.year(), m = date.month(), d = date.day();
            QDate next;
            for (int i = 1; i <= 12 && y + i <= kMaxYear && !next.isValid(); ++i)
                next = QDate(y + i, m, d);
            if (!next.isValid())
                return;
            date = next;
        } else {
            if (step <= 0)
                return;
            date = date.addDays(step);
        }
        if (date > last)
            return;
    }
}

ScheduleStore::ScheduleStore() = default;
ScheduleStore::~ScheduleStore() = default;

void ScheduleStore::SetHolidayPredicate(HolidayPredicate isHoliday)
{
    mIsHoliday = std::move(isHoliday);
    HolidaysChanged();
}

void ScheduleStore::HolidaysChanged() const
{
    mMonths.clear();
    mMonthEnds.clear();
    mEntryMonths.clear();
}

void ScheduleStore::ClearSchedules()
{
    mRecords.clear();
    HolidaysChanged();
}

bool ScheduleStore::LoadScheduleFile(const QString &sFileName)
{
    ClearSchedules();
    KnownFile file;
    bool exists = false;
    const bool ok = file.load(sFileName, &exists);
    if (ok && !exists) {
        // The lines stay for the next save; the file is remembered as missing, so one made by
        // another program before that save is kept.
        if (sFileName == mFile.path || !mFile.known)
            mFile = file;
        return true;
    }
    msFileNameSchedule = sFileName;
    if (!ok) {
        msScheduleDatas.clear();
        mFile = KnownFile();
        mbReadFailed = true;
        return false;
    }
    mbReadFailed = false;
    mFile = file;
    const DecodedText decoded = decodeText(file.bytes);
    if (decoded.hadInvalidBytes)
        mNotices.undecodable(sFileName);
    mScheduleEncoding = decoded.encoding;
    msScheduleDatas = splitLines(decoded.text);
    RebuildSchedules();
    return true;
}

bool ScheduleStore::IsScheduleFileChangedOutside()
{
    return mFile.path == msFileNameSchedule && !mbReadFailed && changedOutsideForReload(mFile);
}

void ScheduleStore::RebuildSchedules()
{
    ClearSchedules();
    for (int i = 0; i < msScheduleDatas.size(); ++i)
        AddScheduleRecord(i, msScheduleDatas.at(i));
}

void ScheduleStore::AddScheduleRecord(int nLine, const QString &sLine)
{
    ScheduleLine line;
    if (!ParseScheduleLine(sLine, &line))
        return;
    LineRecord r{nLine, line.nHH * 60 + line.nNN, line.nAlarm, line.nOpen, line.bAllDay,
                 std::move(line.sName), std::move(line.sURL), line.nKind, line.nLoop == 1,
                 line.nYYYY, line.nMM, line.nDD, 0, 0, 0, 0};
    const qint64 first = julian(line.nYYYY, line.nMM, line.nDD);
    const qint64 last = julian(line.nYYYY2, line.nMM2, line.nDD2);
    r.nFirst = qint32(first);
    switch (r.nKind) {
    case skDaily: r.nStep = 1; break;
    case skWeekly: r.nStep = 7; break;
    case skBiweekly: r.nStep = 14; break;
    default: r.nStep = r.nKind >= 10 ? r.nKind / 10 : 0; break;  // 8 and 9: entered once
    }
    const bool monthEnd = r.nKind >= skMonthEnd && r.nKind <= skMonthEndSaturday;
    const bool calendarKind = monthEnd || r.nKind == skMonthly || r.nKind == skYearly;
    if (monthEnd) {
        // The start month's month-end day counts even when it lies before the start day; without
        // repetition there is none.
        r.nSpanLo = qint32(julian(line.nYYYY, line.nMM, 1));
        r.nSpanHi = r.bLoop ? qint32(last) : r.nSpanLo - 1;
    } else {
        // The start is entered even when it lies after the last date.
        r.nSpanLo = r.nFirst;
        r.nSpanHi = r.bLoop && (calendarKind || r.nStep > 0) ? qint32(std::max(first, last))
                                                            : r.nFirst;
    }
    mRecords.push_back(std::move(r));
}

int ScheduleStore::MonthEnd(int nKind, int nYYYY, int nMM) const
{
    const qint64 key = (qint64(nYYYY) * 12 + nMM - 1) * 8 + nKind;
    const auto it = mMonthEnds.find(key);
    if (it != mMonthEnds.end())
        return it->second;
    const int d = GetMonthEndDay(nKind, nYYYY, nMM, daysInMonth(nYYYY, nMM), mIsHoliday);
    mMonthEnds.emplace(key, qint8(d));
    return d;
}

// Calls f(julianDay) for every occurrence of r from day lo to day hi, in date order: the same
// occurrences ExpandScheduleLine walks from the start, found from the span alone.
template <typename F>
void ScheduleStore::ForEachOccurrence(const LineRecord &r, qint64 lo, qint64 hi, F &&f) const
{
    lo = std::max(lo, qint64(r.nSpanLo));
    hi = std::min(hi, qint64(r.nSpanHi));
    if (lo > hi)
        return;
    const bool monthEnd = r.nKind >= skMonthEnd && r.nKind <= skMonthEndSaturday;
    if (!monthEnd && r.nSpanHi == r.nFirst) {
        f(qint64(r.nFirst));  // the start alone (it lies in the span)
        return;
    }
    if (r.nKind == skMonthly || r.nKind == skYearly || monthEnd) {
        // The start (but for the month-end kinds), then every later month (year) that has the
        // day, up to the last date, which bounds the span.
        if (!monthEnd && r.nFirst >= lo)
            f(qint64(r.nFirst));
        const qint64 startMonth = qint64(r.nYYYY) * 12 + r.nMM - 1;
        qint64 from = std::max(monthIndexOfDay(lo), monthEnd ? startMonth : startMonth + 1);
        const qint64 to = std::min(monthIndexOfDay(hi), kLastMonthIndex);
        if (r.nKind == skYearly) {
            // Only months of the start's month; the first such month at or after from.
            from += ((r.nMM - 1) - from % 12 + 12) % 12;
        }
        for (qint64 mi = from; mi <= to; mi += r.nKind == skYearly ? 12 : 1) {
            const int y = int(mi / 12), m = int(mi % 12) + 1;
            int d = r.nDD;
            if (monthEnd)
                d = MonthEnd(r.nKind, y, m);
            else if (daysInMonth(y, m) < d)
                continue;
            const qint64 day = julian(y, m, d);
            if (day >= lo && day <= hi)
                f(day);
        }
        return;
    }
    const qint64 k = ceilDiv(lo - r.nFirst, r.nStep);
    for (qint64 day = r.nFirst + std::max<qint64>(k, 0) * r.nStep; day <= hi; day += r.nStep)
        f(day);
}

ScheduleStore::MonthTable *ScheduleStore::Month(int nYYYY, int nMM) const
{
    if (nYYYY < 1 || nYYYY > kMaxYear || nMM < 1 || nMM > 12)
        return nullptr;
    const qint64 index = qint64(nYYYY) * 12 + nMM - 1;
    if (const auto it = mMonths.find(index); it != mMonths.end())
        return it->second.get();
    if (mMonths.size() >= kMaxMonths) {
        mMonths.clear();
        mEntryMonths.clear();
    }
    auto t = std::make_unique<MonthTable>();
    t->nFirstDay = qint32(julian(nYYYY, nMM, 1));
    t->nDays = daysInMonth(nYYYY, nMM);
    const qint64 lo = t->nFirstDay, hi = lo + t->nDays - 1;
    // Day counts through a difference array: a daily record adds a whole run at once.
    std::array<qint32, 33> diff{};
    for (const LineRecord &r : mRecords) {
        if (r.nSpanLo > hi || r.nSpanHi < lo)
            continue;
        if (r.bLoop && r.nStep == 1) {
            ++diff[size_t(std::max(lo, qint64(r.nSpanLo)) - lo)];
            --diff[size_t(std::min(hi, qint64(r.nSpanHi)) - lo + 1)];
            continue;
        }
        ForEachOccurrence(r, lo, hi, [&](qint64 day) {
            ++diff[size_t(day - lo)];
            --diff[size_t(day - lo + 1)];
        });
    }
    qint32 run = 0;
    t->offsets[0] = 0;
    for (int i = 0; i < t->nDays; ++i) {
        run += diff[size_t(i)];
        t->offsets[size_t(i) + 1] = t->offsets[size_t(i)] + run;
    }
    MonthTable *p = t.get();
    mMonths.emplace(index, std::move(t));
    return p;
}

ScheduleStore::MonthTable *ScheduleStore::MonthOfDay(qint64 julianDay) const
{
    const QDate d = QDate::fromJulianDay(julianDay);
    return Month(d.year(), d.month());
}

// Only the latest months keep their entries; counts stay.
void ScheduleStore::KeepEntries(MonthTable &t) const
{
    const qint64 index = monthIndexOfDay(t.nFirstDay);
    mEntryMonths.push_back(index);
    while (mEntryMonths.size() > kEntryMonths) {
        const auto it = mMonths.find(mEntryMonths.front());
        mEntryMonths.pop_front();
        if (it == mMonths.end())
            continue;
        MonthTable &old = *it->second;
        old.bEntries = old.bAlarms = false;
        old.dayRecs = {};
        old.alarms = {};
    }
}

void ScheduleStore::BuildEntries(MonthTable &t) const
{
    const qint64 lo = t.nFirstDay, hi = lo + t.nDays - 1;
    t.dayRecs.assign(size_t(t.offsets[size_t(t.nDays)]), 0);
    std::array<qint32, 33> next = t.offsets;
    // The later line first among a day's entries: walk the records backwards.
    for (qint32 rec = qint32(mRecords.size()) - 1; rec >= 0; --rec) {
        ForEachOccurrence(mRecords[size_t(rec)], lo, hi, [&](qint64 day) {
            t.dayRecs[size_t(next[size_t(day - lo)]++)] = rec;
        });
    }
    if (!t.bAlarms)
        KeepEntries(t);
    t.bEntries = true;
}

void ScheduleStore::BuildAlarms(MonthTable &t) const
{
    const qint64 lo = qint64(t.nFirstDay) * 1440, hi = (qint64(t.nFirstDay) + t.nDays) * 1440 - 1;
    t.alarms.clear();
    for (qint32 rec = qint32(mRecords.size()) - 1; rec >= 0; --rec) {
        const LineRecord &r = mRecords[size_t(rec)];
        if (r.bAllDay)
            continue;
        // The starts whose alarm minute falls in the month.
        const qint64 shift = qint64(r.nAlarm) - r.nMinutes;
        ForEachOccurrence(r, ceilDiv(lo + shift, 1440), floorDiv(hi + shift, 1440), [&](qint64 day) {
            t.alarms.push_back({day * 1440 + r.nMinutes - r.nAlarm, rec});
        });
    }
    std::stable_sort(t.alarms.begin(), t.alarms.end(),
                     [](const MinuteEntry &a, const MinuteEntry &b) { return a.key < b.key; });
    // Kept for as long as the month is: no room left over from growing (up to as much again).
    t.alarms.shrink_to_fit();
    if (!t.bEntries)
        KeepEntries(t);
    t.bAlarms = true;
}

WriteResult ScheduleStore::SaveScheduleFile()
{
    WriteResult r;
    if (msFileNameSchedule.isEmpty()) {
        r.error = QStringLiteral("予定ファイルが指定されていません。");
        return r;
    }
    if (mbReadFailed) {
        r.error = QStringLiteral("予定ファイルを読み込めなかったため、上書きしません。");
        return r;
    }
    QStringList sorted = msScheduleDatas;
    std::stable_sort(sorted.begin(), sorted.end(), caseInsensitiveLess);
    if (mFile.path != msFileNameSchedule || !mFile.known)
        mFile = KnownFile{msFileNameSchedule, {}, FileStamp::missing(), true};
    TextEncoding used = mScheduleEncoding;
    const QByteArray bytes = bytesForLines(mFile.bytes, sorted, mScheduleEncoding, &used);
    // A file another program changed since it was read is kept beside ours.
    const GuardedWrite g = writeGuarded(mFile, bytes, clock().now());
    if (!g.outsideCopy.isEmpty())
        mNotices.kept(msFileNameSchedule, g.outsideCopy);
    r = g.write;
    if (!r.ok)
        r.error = writeFailureText(msFileNameSchedule, r);
    if (r.ok) {
        msScheduleDatas = std::move(sorted);
        mScheduleEncoding = used;
        RebuildSchedules();
    }
    return r;
}

WriteResult ScheduleStore::CreateScheduleRecord(int nLine, const QString &sYYYYMMDD, int nHH,
                                                int nNN, int nAlarm, int nOpen, int nLoop,
                                                int nKind, int nYYYY2, int nMM2, int nDD2,
                                                const QString &sName, const QString &sURL,
                                                bool bAllDay)
{
    WriteResult r;
    if (msFileNameSchedule.isEmpty()) {
        r.error = QStringLiteral("予定ファイルが指定されていません。");
        return r;
    }
    if (nLine >= msScheduleDatas.size()) {
        r.error = QStringLiteral("変更する予定が見つかりません。");
        return r;
    }
    // A new record joins the lines as they are on disk now: lines another program added are
    // kept without a conflict copy.
    if (nLine < 0 && IsScheduleFileChangedOutside())
        LoadScheduleFile(msFileNameSchedule);
    const QStringList before = msScheduleDatas;
    const QString line = BuildScheduleLine(sYYYYMMDD, nHH, nNN, nAlarm, nOpen, nLoop, nKind,
                                           nYYYY2, nMM2, nDD2, sName, sURL, bAllDay);
    if (nLine < 0)
        msScheduleDatas.append(line);
    else
        msScheduleDatas[nLine] = line;
    r = SaveScheduleFile();
    if (!r.ok) {
        msScheduleDatas = before;
        return r;
    }
    LoadScheduleFile(msFileNameSchedule);
    return r;
}

std::pair<const qint32 *, const qint32 *> ScheduleStore::DayRange(int nYYYY, int nMM,
                                                                   int nDD) const
{
    MonthTable *t = QDate::isValid(nYYYY, nMM, nDD) ? Month(nYYYY, nMM) : nullptr;
    if (!t || t->offsets[size_t(t->nDays)] == 0)
        return {nullptr, nullptr};
    if (!t->bEntries)
        BuildEntries(*t);
    const qint32 *b = t->dayRecs.data();
    return {b + t->offsets[size_t(nDD) - 1], b + t->offsets[size_t(nDD)]};
}

int ScheduleStore::GetScheduleCount(int nYYYY, int nMM, int nDD) const
{
    const MonthTable *t = QDate::isValid(nYYYY, nMM, nDD) ? Month(nYYYY, nMM) : nullptr;
    return t ? int(t->offsets[size_t(nDD)] - t->offsets[size_t(nDD) - 1]) : 0;
}

QString ScheduleStore::GetScheduleList(int nYYYY, int nMM, int nDD) const
{
    const auto [lo, hi] = DayRange(nYYYY, nMM, nDD);
    QStringList allDay, timed;
    for (const qint32 *p = lo; p != hi; ++p) {
        const LineRecord &r = mRecords[size_t(*p)];
        if (r.bAllDay)
            allDay.append(QStringLiteral("終日  ") + r.sName);
        else
            timed.append(QString::asprintf("%.2d:%.2d  ", r.nMinutes / 60, r.nMinutes % 60)
                         + r.sName);
    }
    std::stable_sort(allDay.begin(), allDay.end(), caseInsensitiveLess);
    std::stable_sort(timed.begin(), timed.end(), caseInsensitiveLess);
    QString out;
    for (const QString &s : std::as_const(allDay))
        out += s + QLatin1String("\r\n");
    for (const QString &s : std::as_const(timed))
        out += s + QLatin1String("\r\n");
    return out;
}

namespace {

// The first entry with the key (the later line first among equal keys), or null.
template <typename Entry>
const Entry *findKey(const std::vector<Entry> &v, qint64 key)
{
    const auto it = std::lower_bound(v.begin(), v.end(), key,
                                     [](const Entry &x, qint64 k) { return x.key < k; });
    return it == v.end() || it->key != key ? nullptr : &*it;
}

}  // namespace

QString ScheduleStore::GetScheduleName(const QString &sKey, int &nOpen, QString &sURL) const
{
    const qint64 key = minuteKeyFromText(sKey);
    MonthTable *t = key < 0 ? nullptr : MonthOfDay(floorDiv(key, 1440));
    if (t && !t->bEntries && t->offsets[size_t(t->nDays)] > 0)
        BuildEntries(*t);
    // The day's entries hold the later line first: the first one starting at the minute wins.
    // A day holds a few hundred entries at most; a table by start minute would keep every
    // entry of the month a second time.
    const LineRecord *found = nullptr;
    if (t && t->bEntries) {
        const qint64 day = floorDiv(key, 1440) - t->nFirstDay;
        const int minute = int(key - floorDiv(key, 1440) * 1440);
        for (qint32 k = t->offsets[size_t(day)]; k < t->offsets[size_t(day) + 1] && !found; ++k) {
            const LineRecord &r = mRecords[size_t(t->dayRecs[size_t(k)])];
            if (r.nMinutes == minute)
                found = &r;
        }
    }
    if (!found) {
        nOpen = 0;
        sURL.clear();
        return QString();
    }
    const LineRecord &r = *found;
    nOpen = r.nOpen;
    sURL = r.sURL;
    return r.sName;
}

QString ScheduleStore::GetScheduleNameAlarm(const QString &sKey, int &nAlarm,
                                            QString &sHHNN) const
{
    const qint64 key = minuteKeyFromText(sKey);
    MonthTable *t = key < 0 ? nullptr : MonthOfDay(floorDiv(key, 1440));
    if (t && !t->bAlarms)
        BuildAlarms(*t);
    const MinuteEntry *e = t ? findKey(t->alarms, key) : nullptr;
    if (!e) {
        nAlarm = 0;
        return QString();
    }
    const LineRecord &r = mRecords[size_t(e->rec)];
    nAlarm = r.nAlarm;
    sHHNN = QString::asprintf("%.2d:%.2d", r.nMinutes / 60, r.nMinutes % 60);
    return r.sName;
}

bool ScheduleStore::IsPrevMonthSchedule(int nYYYY, int nMM, int nDD, int nLeft, int nY1, int nY2,
                                        int nHeight) const
{
    if (nLeft < 20)
        return false;
    int y = nYYYY, m = nMM - 1;
    if (m < 1) {
        m = 12;
        --y;
    }
    if (y < 1 || y > kMaxYear || m > 12 || nDD < 1 || daysInMonth(y, m) < nDD)
        return false;
    const int lines = GetScheduleCount(y, m, nDD);
    // Each entry is one line of GetScheduleList (names never hold a line break).
    if (lines == 0 || nHeight <= 0)
        return false;
    return (nY2 - nY1 - 3) / nHeight < lines;
}

TScheduleRecord ScheduleStore::MakeRecord(qint32 rec) const
{
    const LineRecord &r = mRecords[size_t(rec)];
    TScheduleRecord t;
    t.nLine = r.nLine;
    t.nMinutes = r.nMinutes;
    t.bAllDay = r.bAllDay;
    t.nAlarm = r.nAlarm;
    t.sName = r.sName;
    t.nOpen = r.nOpen;
    t.sURL = r.sURL;
    return t;
}

QList<TScheduleRecord> ScheduleStore::GetScheduleRecords(int nYYYY, int nMM, int nDD) const
{
    const auto [lo, hi] = DayRange(nYYYY, nMM, nDD);
    QList<TScheduleRecord> out;
    out.reserve(hi - lo);
    for (const qint32 *p = lo; p != hi; ++p)
        out.append(MakeRecord(*p));
    return out;
}

}  // namespace zt
