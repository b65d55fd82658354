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

namespace zt {

struct THolidayRecord {
    QString sName;  // kept whole (no byte limit)
};

class HolidayTable {
public:
    // Starts with the built-in holidays.
    HolidayTable();

    // The built-in rule lines, in their order (comment line first).
    static const QStringList &DefaultHolidayLines();

    // Empties the table (also of the built-in holidays).
    void ClearHolidays();
    // Expands the built-in rules into the table (on top of what it holds).
    void SetDefaultHolidays();

    // Rebuilds the table: built-in holidays, then the rules of the file. A missing or unreadable
    // file leaves only the built-in holidays and keeps the previous file name and lines (so a later
    // save cannot overwrite a file that could not be read). Returns true when the file was read.
    bool LoadHolidayFile(const QString &sFileName);
    // Sorts the file lines (case-insensitive) and writes them back to the loaded file, in the
    // encoding it was read in (UTF-8 with a mark when that cannot hold them). Does nothing and
    // succeeds when no file was loaded.
    WriteResult SaveHolidayFile();
    // Has another program changed (or deleted) the file since it was read or written? Cheap
    // when nothing changed. The host then reloads it.
    bool IsHolidayFileChangedOutside();
    // Messages for the user since the last call; each is handed out once.
    QStringList TakeNotices();

    bool IsHoliday(const QString &sKey) const;
    bool IsHoliday(const QDate &d) const { return IsHoliday(YYYYMMDDtoKey(d)); }
    // Empty text when the day has no holiday.
    QString GetHolidayName(const QString &sKey) const;
    QString GetHolidayName(const QDate &d) const { return GetHolidayName(YYYYMMDDtoKey(d)); }

    // Expands one rule line; malformed lines (fewer than four fields, a month, day, N or year that
    // is not a number, N of 0) add nothing. Years are clamped to 1 ... 9999. nLine is the line's
    // number, for the caller's reference only.
    void AddHolidayRule(int nLine, const QString &sLine, bool bFurikae);
    // Puts one name on one day (see the class comment for substitute holidays).
    void AddHoliday(const QString &sKey, const QString &sName, int nYYYY, int nMM, int nDD);

    // Day of the N-th Monday of a month (no check that the day exists).
    static int GetNthMonday(int nYYYY, int nMM, int nN);
    // Does a holiday on this day get a substitute holiday? (From 1973, on a Sunday.)
    static bool IsFurikae(int nYYYY, int nMM, int nDD);

    // The table in key order.
    const LookupTable<THolidayRecord> &Holidays() const { return mHolidays; }
    const QStringList &HolidayDatas() const { return msHolidayDatas; }
    QStringList &HolidayDatas() { return msHolidayDatas; }
    const QString &FileNameHoliday() const { return msFileNameHoliday; }

private:
    THolidayRecord *find(const QString &sKey) const { return mIndex.value(sKey, nullptr); }
    void add(const QString &sKey, const QString &sName);

    LookupTable<THolidayRecord> mHolidays{Duplicates::Ignore};
    QHash<QString, THolidayRecord *> mIndex;  // the same records, for the lookups while expanding
    QStringList msHolidayDatas;
    QString msFileNameHoliday;
    TextEncoding mFileEncoding = TextEncoding::Cp932;
    KnownFile mFile;  // the file as last read or written
    QStringList mNotices;
    QStringList mToldUndecodable;
};

}  // namespace zt
