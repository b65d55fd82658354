#pragma once
// Holidays: the built-in rule list and the user's holiday file, expanded into one table of days.
//
// Rule line: "MMDD,first,last,name" (day of month) or "MMwN,first,last,name" (the N-th Monday);
// a line starting with "/" is a comment. Built-in rules get substitute holidays ("振替休日") when
// they fall on a Sunday from 1973 on; the user's rules do not. The first name put on a day stays,
// except that a substitute holiday gives way (and from 2007 on moves to the next day).
#include "calendar/CalendarTypes.h"
#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/TextCodec.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

namespace zt {

struct THolidayRecord {
    QString sName;  // kept whole (no byte limit)
};

// The rule lines are kept as parsed rules; the days of a year are worked out when a day of that year
// is first asked for, and kept a year at a time until the rules change. So loading costs in
// proportion to the lines, and each year shown costs in proportion to the lines once.
//
// A year's days depend on nothing but its rules, except through substitute holidays that move on
// past the 31st of December: from 2007 a chain of them can run into the next year. A year is
// therefore worked out after the earlier years from which such a chain can start, and receives the
// chains that ran out of the year before it, each at its moment in the rule order. The result is,
// day for day, what expanding every rule over every year in rule order gives.
class HolidayTable {
public:
    // Starts with the built-in holidays.
    HolidayTable();
    ~HolidayTable();
    HolidayTable(const HolidayTable &) = delete;
    HolidayTable &operator=(const HolidayTable &) = delete;

    // The built-in rule lines, in their order (comment line first).
    static const QStringList &DefaultHolidayLines();

    // Empties the table (also of the built-in holidays).
    void ClearHolidays();
    // Adds the built-in rules to the table (after what it holds).
    void SetDefaultHolidays();

    // Rebuilds the table: built-in holidays, then the rules of the file. A missing or unreadable
    // file leaves only the built-in holidays and keeps the previous file name and lines (so a later
    // save cannot overwrite a file that could not be read). Returns true when the file was read;
    // LastReadError() then tells why it was not (empty for a missing file).
    bool LoadHolidayFile(const QString &sFileName);
    const QString &LastReadError() const { return msReadError; }
    // Sorts the file lines (case-insensitive) and writes them back to the loaded file, in the
    // encoding it was read in (UTF-8 with a mark when that cannot hold them). Does nothing and
    // succeeds when no file was loaded.
    WriteResult SaveHolidayFile();
    // Has another program changed the file since it was read or written? Cheap when nothing
    // changed. The host then reloads it. A file deleted outside is not: the table stays and the
    // next save makes the file again.
    bool IsHolidayFileChangedOutside() { return changedOutsideForReload(mFile); }
    // Messages for the user since the last call; each is handed out once.
    QStringList TakeNotices() { return mNotices.take(); }

    bool IsHoliday(const QString &sKey) const;
    bool IsHoliday(const QDate &d) const;
    // Empty text when the day has no holiday.
    QString GetHolidayName(const QString &sKey) const;
    QString GetHolidayName(const QDate &d) const;

    // Adds one rule line after the others; malformed lines (fewer than four fields, a month, day, N
    // or year that is not a number, N of 0) add nothing. Years are clamped to 1 ... 9999. nLine is
    // the line's number, for the caller's reference only.
    void AddHolidayRule(int nLine, const QString &sLine, bool bFurikae);

    // Day of the N-th Monday of a month (no check that the day exists).
    static int GetNthMonday(int nYYYY, int nMM, int nN);
    // Does a holiday on this day get a substitute holiday? (From 1973, on a Sunday.)
    static bool IsFurikae(int nYYYY, int nMM, int nDD);

    // The holidays of one year as (key, name), in key order. Keys of days that do not exist
    // ("20240230", from a hand-made line) belong to the year they name.
    QList<std::pair<QString, QString>> YearHolidays(int nYYYY) const;
    // Every year's holidays in one table, in key order. Works out every year the rules reach: for
    // tests and tools, not for the program.
    const LookupTable<THolidayRecord> &Holidays() const;

    const QStringList &HolidayDatas() const { return msHolidayDatas; }
    QStringList &HolidayDatas() { return msHolidayDatas; }
    const QString &FileNameHoliday() const { return msFileNameHoliday; }

private:
    struct Rule;
    struct Year;
    struct Carry;

    void rulesChanged();
    const Year &year(int nYYYY) const;
    void workOut(int nYYYY) const;
    std::unique_ptr<Year> expand(int nYYYY, const std::vector<Carry> &incoming) const;
    int nameIdOf(const QString &sKey) const;
    int nameIdOf(const QDate &d) const;
    int latestChainStartBefore(int nYYYY) const;
    const QString &nameOf(int id) const;

    std::vector<Rule> mRules;
    std::vector<int> mChainRules;  // rules that can put a substitute-holiday name on a day
    mutable std::unordered_map<int, std::unique_ptr<Year>> mYears;
    mutable std::unique_ptr<LookupTable<THolidayRecord>> mAll;
    QStringList msHolidayDatas;
    QString msFileNameHoliday;
    QString msReadError;
    TextEncoding mFileEncoding = TextEncoding::Cp932;
    KnownFile mFile;  // the file as last read or written
    FileNotices mNotices;
};

}  // namespace zt
