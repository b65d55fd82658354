#pragma once
// Date values, day keys and the keyed lookup table shared by the calendar and its data.
//
// Date-time value (TDateTime): a double whose integer part counts days from 1899-12-30 and whose
// fraction is the time of day. Before 1899-12-30 the value is negative and the fraction still
// counts forward from midnight (-1.25 is 1899-12-29 06:00), as the stored data expects.
// Day number: whole days in which 0001-01-01 is day 1 (1899-12-30 is day 693594).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zt {

using TDateTime = double;

// Julian day of 1899-12-30, the zero of TDateTime.
constexpr qint64 kDateTimeEpochJulianDay = 2415019;
// Day number of 1899-12-30.
constexpr int kDayNumberOf18991230 = 693594;

// --- conversions ------------------------------------------------------------------------------

// Whole days of the date part (the integer part, truncated toward zero).
qint64 DatePart(TDateTime dt);
// Time of day in milliseconds (0 ... 86399999), rounded to the nearest millisecond.
int TimeOfDayMs(TDateTime dt);

TDateTime EncodeDateTime(const QDate &date, const QTime &time = QTime(0, 0));
TDateTime QDateTimeToDateTime(const QDateTime &dt);
inline TDateTime QDateToDateTime(const QDate &d) { return EncodeDateTime(d); }

// The date of the value (the time is ignored). Invalid for values outside QDate's range.
QDate DateTimeToQDate(TDateTime dt);
QTime DateTimeToQTime(TDateTime dt);
QDateTime DateTimeToQDateTime(TDateTime dt);

// A date the calendar builds from year, month and day carries 01:01:01.001; only its date part is
// compared.
TDateTime CalendarDate(int nYYYY, int nMM, int nDD);
TDateTime CalendarDate(const QDate &d);

// Same calendar day?
bool SameDate(TDateTime a, TDateTime b);

// "Now" from the program clock.
TDateTime NowDateTime();

// Day number (0001-01-01 = 1) and back.
int DayNumberFromDate(const QDate &d);
QDate DateFromDayNumber(qint64 nDay);

// --- small calendar helpers -------------------------------------------------------------------

int DaysInMonth(int nYYYY, int nMM);
// Sunday 1 ... Saturday 7.
int DayOfWeekSun1(const QDate &d);
// Adds months keeping the time of day; the day is clamped to the new month's length.
TDateTime IncMonth(TDateTime dt, int nMonths);

// --- keys -------------------------------------------------------------------------------------

// "%.4d%.2d%.2d": no range check, day 32 gives a key ending in 32.
QString YYYYMMDDtoKey(int nYYYY, int nMM, int nDD);
QString YYYYMMDDtoKey(const QDate &d);
// "%.4d%.2d%.2d%.2d%.2d".
QString YYYYMMDDHHNNtoKey(int nYYYY, int nMM, int nDD, int nHH, int nNN);
// The minute key of the moment nAlarm minutes before yyyy-mm-dd hh:nn (across midnight, month and
// year ends). The date must be valid; an invalid one gives an empty key.
QString YYYYMMDDHHNNAlarmtoKey(int nYYYY, int nMM, int nDD, int nHH, int nNN, int nAlarm);

// Case-insensitive key order of the lookup tables (plain character order for digit keys). Same
// result as QString::compare(a, b, Qt::CaseInsensitive), with a fast path for ASCII keys (tables are
// sorted and searched with it thousands of times at start-up).
int CompareKeys(const QString &a, const QString &b);

// --- lookup table -----------------------------------------------------------------------------

enum class Duplicates {
    Accept,  // a new entry goes before the entries with the same key already present
    Ignore,  // adding a key that is present does nothing
};

// A sorted list of (key, owned object) pairs with case-insensitive keys. Lookup is a binary search
// that yields the FIRST entry of a key; with duplicates accepted that is the one added last.
//
// Two ways to fill it:
//  - Add(key, obj): one sorted insertion (O(n) move);
//  - AppendUnsorted(key, obj) many times, then Sort(): one stable sort. The result equals calling
//    Add for the same entries in the same order (among equal keys the LAST appended comes first;
//    with Ignore the FIRST appended key wins and keys already present are dropped). Every reading
//    member sorts pending entries first, so forgetting Sort() cannot give a wrong answer.
//
// The table owns its objects and deletes them on Clear() and destruction.
template <class T>
class LookupTable {
public:
    struct Entry {
        QString key;
        std::unique_ptr<T> object;
    };

    explicit LookupTable(Duplicates d) : m_dups(d) {}
    LookupTable(const LookupTable &) = delete;
    LookupTable &operator=(const LookupTable &) = delete;
    LookupTable(LookupTable &&) = default;
    LookupTable &operator=(LookupTable &&) = default;

    Duplicates duplicates() const { return m_dups; }

    // Inserts in order. Returns the stored object, or nullptr when the key was ignored (the object
    // is then deleted).
    T *Add(const QString &key, std::unique_ptr<T> object)
    {
        Sort();
        const qsizetype i = lowerBound(key);
        if (m_dups == Duplicates::Ignore && i < qsizetype(m_entries.size())
            && CompareKeys(m_entries[i].key, key) == 0)
            return nullptr;
        T *p = object.get();
        m_entries.insert(m_entries.begin() + i, Entry{key, std::move(object)});
        return p;
    }

    // Queues an entry for Sort(); see the class comment.
    void AppendUnsorted(const QString &key, std::unique_ptr<T> object)
    {
        m_pending.push_back(Entry{key, std::move(object)});
    }

    // Puts queued entries in their places, as if each had been Add()ed in the order appended.
    void Sort() const
    {
        if (m_pending.empty())
            return;
        auto less = [](const Entry &a, const Entry &b) { return CompareKeys(a.key, b.key) < 0; };
        std::vector<Entry> pending = std::move(m_pending);
        m_pending.clear();
        if (m_dups == Duplicates::Accept) {
            // Later additions go first among equal keys: reverse, then a stable sort keeps that.
            std::reverse(pending.begin(), pending.end());
            std::stable_sort(pending.begin(), pending.end(), less);
        } else {
            // First addition of a key wins: a stable sort keeps it first, then drop the rest.
            std::stable_sort(pending.begin(), pending.end(), less);
            auto same = [](const Entry &a, const Entry &b) { return CompareKeys(a.key, b.key) == 0; };
            pending.erase(std::unique(pending.begin(), pending.end(), same), pending.end());
        }
        std::vector<Entry> merged;
        merged.reserve(m_entries.size() + pending.size());
        auto p = pending.begin();
        auto e = m_entries.begin();
        while (p != pending.end() || e != m_entries.end()) {
            if (e == m_entries.end()) {
                merged.push_back(std::move(*p++));
            } else if (p == pending.end()) {
                merged.push_back(std::move(*e++));
            } else {
                const int c = CompareKeys(p->key, e->key);
                if (c < 0) {
                    merged.push_back(std::move(*p++));
                } else if (c > 0) {
                    merged.push_back(std::move(*e++));
                } else if (m_dups == Duplicates::Accept) {
                    merged.push_back(std::move(*p++));  // newer before older
                } else {
                    ++p;  // key present already: ignored (its object is freed)
                }
            }
        }
        m_entries = std::move(merged);
    }

    // Index of the first entry with the key, or -1.
    qsizetype IndexOf(const QString &key) const
    {
        Sort();
        const qsizetype i = lowerBound(key);
        if (i < qsizetype(m_entries.size()) && CompareKeys(m_entries[i].key, key) == 0)
            return i;
        return -1;
    }
    bool Contains(const QString &key) const { return IndexOf(key) >= 0; }
    // The first object with the key, or nullptr.
    T *Find(const QString &key) const
    {
        const qsizetype i = IndexOf(key);
        return i < 0 ? nullptr : m_entries[i].object.get();
    }
    // [first, last) index range of the entries with the key (empty when absent).
    std::pair<qsizetype, qsizetype> EqualRange(const QString &key) const
    {
        Sort();
        qsizetype lo = lowerBound(key);
        qsizetype hi = lo;
        while (hi < qsizetype(m_entries.size()) && CompareKeys(m_entries[hi].key, key) == 0)
            ++hi;
        return {lo, hi};
    }
    // Index of the first entry whose key is not less than the key (for range scans by prefix).
    qsizetype LowerBound(const QString &key) const
    {
        Sort();
        return lowerBound(key);
    }

    qsizetype Count() const
    {
        Sort();
        return qsizetype(m_entries.size());
    }
    const QString &KeyAt(qsizetype i) const
    {
        Sort();
        return m_entries[size_t(i)].key;
    }
    T *ObjectAt(qsizetype i) const
    {
        Sort();
        return m_entries[size_t(i)].object.get();
    }

    void Clear()
    {
        m_entries.clear();
        m_pending.clear();
    }
    void Reserve(qsizetype n) { m_pending.reserve(size_t(n)); }

private:
    qsizetype lowerBound(const QString &key) const
    {
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                   [](const Entry &e, const QString &k) { return CompareKeys(e.key, k) < 0; });
        return it - m_entries.begin();
    }

    Duplicates m_dups;
    mutable std::vector<Entry> m_entries;
    mutable std::vector<Entry> m_pending;
};

}  // namespace zt
