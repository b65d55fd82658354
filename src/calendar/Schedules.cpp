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

// The tables count days and minutes from the start of the Julian period, so keys are dense
// and sort in a few linear passes.
const qint64 kFirstMinute = QDate(1, 1, 1).toJulianDay() * 1440;
const qint64 kLastMinute = QDate(kMaxYear, 12, 31).toJulianDay() * 1440 + 1439;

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

// Orders the entries by key; among equal keys the entry of the later line comes first, as the
// reminder expects. Entries arrive in line order, so reversing them and sorting stably gives that
// order. A least-significant-digit radix sort over the key range keeps a load linear in the
// number of occurrences.
template <typename Entry>
void sortEntries(std::vector<Entry> &v)
{
    if (v.size() < 2)
        return;
    std::reverse(v.begin(), v.end());
    auto [lo, hi] = std::minmax_element(v.begin(), v.end(),
                                        [](const Entry &a, const Entry &b) { return a.key < b.key; });
    const quint64 minKey = quint64(lo->key);
    const quint64 range = quint64(hi->key) - minKey;
    constexpr int kBits = 12;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<Entry> tmp(v.size());
    for (int shift = 0; shift < 64 && (range >> shift) != 0; shift += kBits) {
        size_t count[kBuckets + 1] = {};
        for (const Entry &e : v)
            ++count[((quint64(e.key) - minKey) >> shift & (kBuckets - 1)) + 1];
        for (size_t i = 1; i <= kBuckets; ++i)
            count[i] += count[i - 1];
        for (const Entry &e : v)
            tmp[count[(quint64(e.key) - minKey) >> shift & (kBuckets - 1)]++] = e;
        v.swap(tmp);
    }
}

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

void ScheduleStore::ClearSchedules()
{
    mRecords.clear();
    mSchedules.clear();
    mSchedules2.clear();
    mSchedules3.clear();
    mbExpansionLimited = false;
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
    SortSchedules();
}

void ScheduleStore::AddScheduleRecord(int nLine, const QString &sLine)
{
    ScheduleLine line;
    if (!ParseScheduleLine(sLine, &line))
        return;
    const qint32 rec = qint32(mRecords.size());
    mRecords.push_back({nLine, line.nHH * 60 + line.nNN, line.nAlarm, line.nOpen, line.bAllDay,
                        std::move(line.sName), std::move(line.sURL)});
    ExpandScheduleLine(line, mIsHoliday, [&](const QDate &date) {
        if (qsizetype(mSchedules.size()) >= mnOccurrenceLimit) {
            mbExpansionLimited = true;
            return false;
        }
        AddScheduleDay(rec, date);
        return true;
    });
}

void ScheduleStore::AddScheduleDay(qint32 rec, const QDate &date)
{
    const LineRecord &r = mRecords[size_t(rec)];
    const qint64 day = date.toJulianDay();
    mSchedules.push_back({qint32(day), rec});
    const qint64 start = day * 1440 + r.nMinutes;
    mSchedules2.push_back({start, rec});
    if (r.bAllDay)
        return;
    // The alarm minute may fall on an earlier day; outside the years 1 ... 9999 there is none.
    const qint64 alarm = start - r.nAlarm;
    if (alarm < kFirstMinute || alarm > kLastMinute)
        return;
    mSchedules3.push_back({alarm, rec});
}

void ScheduleStore::SortSchedules()
{
    sortEntries(mSchedules);
    sortEntries(mSchedules2);
    sortEntries(mSchedules3);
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

std::pair<const ScheduleStore::DayEntry *, const ScheduleStore::DayEntry *>
ScheduleStore::DayRange(int nYYYY, int nMM, int nDD) const
{
    const QDate date(nYYYY, nMM, nDD);
    const qint32 key = date.isValid() ? qint32(date.toJulianDay()) : -1;
    const DayEntry *b = mSchedules.data();
    const DayEntry *e = b + mSchedules.size();
    const DayEntry *lo = std::lower_bound(b, e, key, [](const DayEntry &x, qint32 k) {
        return x.key < k;
    });
    const DayEntry *hi = std::upper_bound(lo, e, key, [](qint32 k, const DayEntry &x) {
        return k < x.key;
    });
    return {lo, hi};
}

int ScheduleStore::GetScheduleCount(int nYYYY, int nMM, int nDD) const
{
    const auto [lo, hi] = DayRange(nYYYY, nMM, nDD);
    return int(hi - lo);
}

QString ScheduleStore::GetScheduleList(int nYYYY, int nMM, int nDD) const
{
    const auto [lo, hi] = DayRange(nYYYY, nMM, nDD);
    QStringList allDay, timed;
    for (const DayEntry *p = lo; p != hi; ++p) {
        const LineRecord &r = mRecords[size_t(p->rec)];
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

QString ScheduleStore::GetScheduleName(const QString &sKey, int &nOpen, QString &sURL) const
{
    const qint64 key = minuteKeyFromText(sKey);
    const auto it = std::lower_bound(mSchedules2.begin(), mSchedules2.end(), key,
                                     [](const MinuteEntry &x, qint64 k) { return x.key < k; });
    if (key < 0 || it == mSchedules2.end() || it->key != key) {
        nOpen = 0;
        sURL.clear();
        return QString();
    }
    const LineRecord &r = mRecords[size_t(it->rec)];
    nOpen = r.nOpen;
    sURL = r.sURL;
    return r.sName;
}

QString ScheduleStore::GetScheduleNameAlarm(const QString &sKey, int &nAlarm,
                                            QString &sHHNN) const
{
    const qint64 key = minuteKeyFromText(sKey);
    const auto it = std::lower_bound(mSchedules3.begin(), mSchedules3.end(), key,
                                     [](const MinuteEntry &x, qint64 k) { return x.key < k; });
    if (key < 0 || it == mSchedules3.end() || it->key != key) {
        nAlarm = 0;
        return QString();
    }
    const LineRecord &r = mRecords[size_t(it->rec)];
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
    for (const DayEntry *p = lo; p != hi; ++p)
        out.append(MakeRecord(p->rec));
    return out;
}

}  // namespace zt
