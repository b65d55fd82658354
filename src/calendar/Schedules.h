#pragma once
// The schedule file (Schedule.dat) and its expansion into occurrences.
//
// The file holds one record per line: start yyyymmddhhnn, alarm minutes, open flag, loop flag,
// kind (its bitwise complement for all-day records), last date yyyymmdd, name, URL. A load keeps
// the parsed records; the day, start-minute and alarm-minute questions are answered from the
// occurrences of the month asked about, computed when that month is first asked for and kept until
// the file or the holiday table changes. So a load costs in proportion to the lines, a query in
// proportion to the records of its month, and a record repeating to the year 9999 costs no more
// than one repeating for a month.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/TextCodec.h"

namespace zt {

// Is the day a holiday? The calendar passes its holiday table; month-end days follow the table of
// the moment the schedules are loaded.
using HolidayPredicate = std::function<bool(const QDate &)>;

// Repetition kinds. Kinds of 10 or more step kind / 10 days; 8 and 9 are never written.
enum ScheduleKind : int {
    skDaily = 0,
    skWeekly = 1,
    skMonthly = 2,
    skMonthEnd = 3,
    skMonthEndFriday = 4,
    skMonthEndSaturday = 5,
    skBiweekly = 6,
    skYearly = 7,
};

// One occurrence as the tables hand it out.
struct TScheduleRecord {
    int nLine = -1;       // index of the record's line in the loaded file
    int nMinutes = 0;     // start time as hour * 60 + minute
    bool bAllDay = false;
    int nAlarm = 0;       // alarm minutes before the start
    QString sName;
    int nOpen = 0;        // 1: open the URL at the start time
    QString sURL;
};

// The fields of one record line.
struct ScheduleLine {
    int nYYYY = 0, nMM = 0, nDD = 0, nHH = 0, nNN = 0;
    int nAlarm = 0;
    int nOpen = 0;
    int nLoop = 0;
    int nKind = 0;        // the repetition kind, all-day complement already undone
    bool bAllDay = false;
    int nYYYY2 = 0, nMM2 = 0, nDD2 = 0;  // last date
    QString sName;
    QString sURL;
};

// Parses one line of the file. False for comments and for lines the tables cannot use: fewer than
// seven fields, a number field that is not a decimal number, a start or last date (or a start
// time) that does not exist, years outside 1 ... 9999. The URL is everything after the seventh
// comma, so a URL holding a comma survives.
bool ParseScheduleLine(const QString &sLine, ScheduleLine *out);

// The line as the schedule editor writes it: "yyyymmddhhnn,aa,o,l,kind,yyyymmdd,name,url", every
// "," of the name written as "、", the kind complemented for all-day records.
QString BuildScheduleLine(const QString &sYYYYMMDD, int nHH, int nNN, int nAlarm, int nOpen,
                          int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                          const QString &sName, const QString &sURL, bool bAllDay);

// The month-end day of a month for kinds 3, 4 and 5: the last day that is not a holiday (kind 4:
// nor a Saturday or Sunday; kind 5: nor a Sunday); nDays when no day qualifies.
int GetMonthEndDay(int nKind, int nYYYY, int nMM, int nDays, const HolidayPredicate &isHoliday);

// Walks the occurrences of a record in date order and calls add(date) for each; add returns
// false to stop. The walk is bounded: a step that does not advance enters the record once, and no
// occurrence lies after 9999-12-31.
void ExpandScheduleLine(const ScheduleLine &rec, const HolidayPredicate &isHoliday,
                        const std::function<bool(const QDate &)> &add);

class ScheduleStore {
public:
    ScheduleStore();
    ~ScheduleStore();

    // Month-end days follow the holiday table as it is when a month is first asked about; the
    // host says when that table changed, and the months computed so far are dropped.
    void SetHolidayPredicate(HolidayPredicate isHoliday);
    void HolidaysChanged() const;

    void SetScheduleFileName(const QString &sFileName) { msFileNameSchedule = sFileName; }
    const QString &GetScheduleFileName() const { return msFileNameSchedule; }

    // Rebuilds the three tables from the file. A missing file empties the tables and keeps the
    // previous path and lines. False when the file exists but cannot be read: the tables are
    // empty and saving is refused until a load succeeds, so the unread file is never overwritten.
    bool LoadScheduleFile(const QString &sFileName);

    // Has another program changed the file since it was read or written? Cheap when nothing
    // changed. The host then reloads it. A file deleted outside is not: the tables stay and the
    // next save makes the file again.
    bool IsScheduleFileChangedOutside();
    // Messages for the user since the last call (another program's version kept beside the file,
    // undecodable bytes); each is handed out once.
    QStringList TakeNotices() { return mNotices.take(); }

    // Sorts the lines (case-insensitive text order, i.e. by start) and writes them atomically in
    // the encoding the file was read in (code page 932 for a new file; UTF-8 with a mark when
    // that cannot hold the text). On success the tables follow the new line order.
    WriteResult SaveScheduleFile();

    // Adds (nLine < 0) or replaces (nLine = index in the line store) one record, saves and
    // reloads. Nothing is kept when saving fails: the line store and the tables stay as they
    // were and the result says why, so a retry does not add the record twice.
    WriteResult CreateScheduleRecord(int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                                     int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2,
                                     int nMM2, int nDD2, const QString &sName,
                                     const QString &sURL, bool bAllDay);

    // Parses the line store in memory again (nothing is read or written).
    void RebuildSchedules();
    void ClearSchedules();

    int GetScheduleCount(int nYYYY, int nMM, int nDD) const;
    // The day's lines, "終日  name" first, then "hh:mm  name", each ended by CR LF.
    QString GetScheduleList(int nYYYY, int nMM, int nDD) const;
    // sKey: start minute yyyymmddhhnn. Among equal keys the record of the latest line wins.
    QString GetScheduleName(const QString &sKey, int &nOpen, QString &sURL) const;
    // sKey: alarm minute yyyymmddhhnn. sHHNN is left alone when nothing is found.
    QString GetScheduleNameAlarm(const QString &sKey, int &nAlarm, QString &sHHNN) const;
    // Does the same day of the previous month hold more lines than a row of nY2 - nY1 pixels
    // at nHeight pixels a line shows? False in the first month column (nLeft < 20).
    bool IsPrevMonthSchedule(int nYYYY, int nMM, int nDD, int nLeft, int nY1, int nY2,
                             int nHeight) const;

    // The day's occurrences in table order (latest line first among the day's entries).
    QList<TScheduleRecord> GetScheduleRecords(int nYYYY, int nMM, int nDD) const;

    const QStringList &ScheduleDatas() const { return msScheduleDatas; }
    TextEncoding ScheduleEncoding() const { return mScheduleEncoding; }
    // Records the tables use (lines that parse), and months computed and kept now.
    qsizetype RecordCount() const { return qsizetype(mRecords.size()); }
    qsizetype CachedMonthCount() const { return qsizetype(mMonths.size()); }

private:
    // A parsed record and the days outside which it has no occurrence.
    struct LineRecord {
        int nLine;
        int nMinutes;
        int nAlarm;
        int nOpen;
        bool bAllDay;
        QString sName;
        QString sURL;
        int nKind;
        bool bLoop;
        int nYYYY, nMM, nDD;  // start date
        qint32 nFirst;        // Julian day of the start
        qint32 nSpanLo, nSpanHi;
        qint64 nStep;         // days between occurrences of the stepping kinds; 0: once
    };
#pragma pack(push, 4)
    struct MinuteEntry {  // 12 bytes rather than 16
        qint64 key;       // Julian day * 1440 + minute of the day
        qint32 rec;       // index into mRecords
    };
#pragma pack(pop)
    // One month's answers. The day counts come first (the drawing needs nothing else); the
    // entries and alarm minutes when a question needs them.
    struct MonthTable {
        qint32 nFirstDay = 0;                 // Julian day of the 1st
        int nDays = 0;
        std::array<qint32, 33> offsets{};     // day i's entries: [offsets[i], offsets[i + 1])
        bool bEntries = false;
        std::vector<qint32> dayRecs;          // by day, the later line first
        bool bAlarms = false;
        std::vector<MinuteEntry> alarms;      // by alarm minute, the later line first
    };

    void AddScheduleRecord(int nLine, const QString &sLine);
    template <typename F>
    void ForEachOccurrence(const LineRecord &r, qint64 lo, qint64 hi, F &&f) const;
    int MonthEnd(int nKind, int nYYYY, int nMM) const;
    MonthTable *Month(int nYYYY, int nMM) const;
    MonthTable *MonthOfDay(qint64 julianDay) const;
    void BuildEntries(MonthTable &t) const;
    void BuildAlarms(MonthTable &t) const;
    void KeepEntries(MonthTable &t) const;
    std::pair<const qint32 *, const qint32 *> DayRange(int nYYYY, int nMM, int nDD) const;
    TScheduleRecord MakeRecord(qint32 rec) const;

    HolidayPredicate mIsHoliday;
    bool mbReadFailed = false;

    QString msFileNameSchedule;
    QStringList msScheduleDatas;
    KnownFile mFile;  // the file as last read or written
    FileNotices mNotices;
    TextEncoding mScheduleEncoding = TextEncoding::Cp932;

    std::vector<LineRecord> mRecords;
    // Months asked about, by year * 12 + month - 1; the month-end days of the kinds 3 to 5 by
    // (year * 12 + month - 1) * 8 + kind.
    mutable std::unordered_map<qint64, std::unique_ptr<MonthTable>> mMonths;
    mutable std::unordered_map<qint64, qint8> mMonthEnds;
    mutable std::deque<qint64> mEntryMonths;  // months holding entries, oldest first
};

}  // namespace zt
