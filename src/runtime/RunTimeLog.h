#pragma once
// The run-time log (BASE.zdt): for every day the program ran, the first and the last moment it was
// seen running, and a one-line memo. An INI file with one section per day, named by its day number
// (0001-01-01 is day 1), holding S and E (milliseconds since midnight) and M (the memo). Sections
// stand in the order they were first written, which is normally ascending.
//
// The recorder writes E every ten seconds, so the file is rewritten all the time: always through
// the atomic writer (a crash leaves the old or the new file, never an empty one), only when a value
// changed, and never over a file that exists but cannot be read.
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "settings/IniFile.h"

namespace zt {

constexpr qint32 kMsPerDay = 86400000;
// Day numbers a section may name: 0001-01-01 ... 9999-12-31.
constexpr qint64 kFirstDayNumber = 1;
constexpr qint64 kLastDayNumber = 3652059;

// A stored time of day: decimal milliseconds 0 ... 86399999 (blanks around it aside). Anything
// else is no time.
std::optional<qint32> ParseTimeOfDayMs(const QString &text);
// The day a section name stands for: a decimal number of a day 0001-01-01 ... 9999-12-31 (leading
// zeros allowed). Anything else names no day, and the log's readers pass over it.
std::optional<qint64> ParseDayNumber(const QString &section);

// One day of the log as the report reads it.
struct RunTimeDay {
    qint64 day = 0;
    std::optional<qint32> start;  // S, when it reads as a time of day
    std::optional<qint32> end;    // E, likewise
    QString memo;                 // M, one line (empty when absent)
};

// The memo as one line: every line break (CR, LF, U+2028, U+2029) becomes a space.
QString OneLineMemo(const QString &text);

// The section of the log that holds the day: the first whose name reads as that day number (so a
// hand-written "0738886" is found), or the plain decimal number for a day not in the log yet.
QString DaySectionName(const IniFile &log, qint64 day);

// One recording at time of day t (ms) on day d, on the parsed log: a day without a start gets
// S = t; at start-up (bTimer false) an earlier t also moves S back (the clock was set back). A
// start that does not read as a time of day counts as none, so the day gets a usable start again.
// E = t always. Returns true when the file's text changed.
bool RecordRunTimeIn(IniFile &log, qint64 day, qint32 t, bool bTimer);
// The same on the day's section named as DaySectionName gives it.
bool RecordRunTimeInSection(IniFile &log, const QString &section, qint32 t, bool bTimer);
// Sets M of the day (as one line). True when the file's text changed.
bool WriteDayMemoIn(IniFile &log, qint64 day, const QString &memo);
// The days of the log in file order (sections that name no day left out; a day named twice is
// read from its first section).
QList<RunTimeDay> RunTimeDays(const IniFile &log);

// The log file. Every call looks at the disk first (one stat when nothing changed) and takes in
// what another program wrote, so a hand edit made while the program runs is kept.
class RunTimeLog {
public:
    explicit RunTimeLog(const QString &path = QString()) : msPath(path) {}

    void SetFileName(const QString &path);
    const QString &FileName() const { return msPath; }

    // Brings the parsed file up to date with the disk. A missing file reads as an empty log. False
    // when the file exists but cannot be read (nothing is written over it then).
    bool Load();
    const IniFile &Ini() const
    {
        ensureParsed();
        return mIni;
    }
    // The days, after a Load.
    QList<RunTimeDay> Days() const { return RunTimeDays(Ini()); }

    // Records the moment (see RecordRunTimeIn) and writes the file when a value changed.
    WriteResult RecordRunTime(const QDateTime &now, bool bTimer);
    // Writes M of the day (one line).
    WriteResult WriteDayMemo(qint64 day, const QString &memo);

    // How many times the file was replaced (tests check that nothing is written needlessly).
    int WriteCount() const { return mnWrites; }

private:
    WriteResult change(const std::function<bool(IniFile &)> &edit);
    // The parsed file, from the bytes last read or written when it was let go.
    void ensureParsed() const;
    // After a recording: when the day's E is a value this program wrote, the ticks that follow
    // patch its digits in the file's bytes, and the parsed file (years of days) is let go.
    void settleTick(qint64 day);
    WriteResult tick(qint32 t);
    // DaySectionName on the parsed file, remembered for the last day asked: it looks at every
    // section, and the ten-second tick asks for the same day all day long.
    QString sectionOf(qint64 day);

    QString msPath;
    mutable IniFile mIni;
    mutable bool mbParsed = false;  // mIni holds the file (else it was let go: parse mStamp.bytes)
    FileStamp mStamp;        // the file as last read or written, with its bytes
    bool mbLoaded = false;
    bool mbPending = false;  // a change that could not be written yet
    int mnWrites = 0;
    // The section found for mnSectionDay in the parsed file as it is now. Reading the file anew
    // forgets it; the edits here only ever add the section it names.
    qint64 mnSectionDay = 0;
    QString msSection;
    // Where the digits of E of mnTickDay stand in mStamp.bytes; -1: no short way known.
    qsizetype mnTickAt = -1, mnTickLength = 0;
    qint64 mnTickDay = 0;
};

// The day number and the time of day (ms) of a moment.
qint64 DayNumberOf(const QDateTime &now);
qint32 TimeOfDayOf(const QDateTime &now);

}  // namespace zt
