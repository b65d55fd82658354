#pragma once
// Dated backups of the user's data: the 30 memos, Schedule.dat, Holiday.dat and the tab names, each
// backup in its own folder under the backup root.
//
// Folder names are the moment of the backup, local time:
//   automatic  yyyymmdd_hhnn00         (15 characters: every backup of one minute shares a folder)
//   on demand  yyyymmdd_hhnnss_Zetto   (21 characters: never rotated away)
// Only real folders (not symbolic links) whose names are one of these two with a real date and
// time count as backups: anything else the user puts into the root is never listed, compared,
// rotated or deleted. The names sort as text in time order.
//
// Every file goes through the atomic writer, and a new backup takes its name only once every file
// is in it (a crash leaves a hidden folder that the next backup removes). A backup returns what
// failed; rotation runs only after a backup in which nothing failed, and never removes the backup
// just written.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zt {

constexpr int kBackUpMemoCount = 30;

enum class BackUpKind { Automatic, OnDemand };

// ---- Folder names ----
QString BackUpFolderName(const QDateTime &t, BackUpKind kind);
bool IsAutoBackUpName(const QString &name);
bool IsOnDemandBackUpName(const QString &name);
inline bool IsBackUpName(const QString &name) { return IsAutoBackUpName(name) || IsOnDemandBackUpName(name); }
// The moment a backup name stands for; nullopt for anything that is not a backup name.
std::optional<QDateTime> BackUpNameMoment(const QString &name);

// ---- Schedule ----
struct BackUpSchedule {
    int nOffset = 1;  // gnBackUpOffset: 0 daily, 1 weekly, 2 monthly
    int nWeek = 1;    // gnBackUpWeek: 0 Sunday .. 6 Saturday
    int nDay = 1;     // gnBackUpDay: 0 .. 27 = the 1st .. the 28th
    int nTime = 24;   // gnBackUpTime: 0 .. 47 = 00:00 + n x 30 minutes
    int nMax = 5;     // gnBackUpMax: automatic backups kept, 5 .. 99
    bool operator==(const BackUpSchedule &) const = default;
};

// Reads the five settings. Out of range: offset 1, weekday 0, day 1, time 24; the kept count is
// brought into 5 .. 99 and a corrected count is written back (what the spin box shows is what
// the file says).
BackUpSchedule LoadBackUpSettings();
// "00:00" .. "23:30" for the time items 0 .. 47.
QString BackUpTimeText(int nTime);
// Is the minute of t a scheduled backup time?
bool IsBackUpTime(const QDateTime &t, const BackUpSchedule &s);
// The moment the newest automatic backup must be younger than at a start at t: the last scheduled
// day (a full period back when t falls on the scheduled day itself) at t's time of day.
QDateTime BackUpMissedThreshold(const QDateTime &t, const BackUpSchedule &s);
// autoNames: the automatic backup names present. True when none is newer than the threshold.
bool IsBackUpMissed(const QDateTime &t, const BackUpSchedule &s, const QStringList &autoNames);

// "24時間以内のBackUp [2024/11/01(金) 12:00:00]" or "3日前のBackUp [...]": whole days between the
// moment and now (a moment ahead of the clock counts as within 24 hours).
QString BackUpAgeText(const QDateTime &moment, const QDateTime &now);

// ---- Tab names ----
// "メモ1" .. "メモ30": the captions shown when a backup holds no tab names.
QStringList DefaultBackUpTabCaptions();
// The bytes of TabName.txt: 30 lines ended by CR LF, in code page 932 when they read back as the
// same names, else UTF-8 with a mark. A line break inside a name (or a stand-in for its byte)
// becomes a space: one line per name.
QByteArray TabNamesFileBytes(const QStringList &names);
// The 30 names of a TabName.txt; lines it lacks take the defaults, lines beyond the 30th are
// ignored.
QStringList ParseTabNames(const QByteArray &bytes, const QStringList &defaults);

// ---- The engine ----
struct BackUpSources {
    QString root;                                    // GetPathNameBackUp(false)
    std::function<QString()> scheduleFile;           // GetFileNameSchedule(false)
    std::function<QString()> holidayFile;            // GetFileNameHoliday(false)
    std::function<QString(int)> memoFile;            // GetFileNameMemo(n, false): the name is kept
    // The bytes memo n's file would get from a save now (unsaved edits included); false when the
    // memo's text is unknown (its file could not be read).
    std::function<bool(int, QByteArray *)> memoBytes;
    std::function<QString(int)> tabName;             // the stored tab name of memo n
};

struct BackUpResult {
    QString name;          // the folder's name
    QString folder;        // its full path
    QStringList failures;  // one message per file or folder that failed
    QStringList rotated;   // automatic backups removed afterwards
    bool ok() const { return failures.isEmpty(); }
};

class BackUpEngine {
public:
    explicit BackUpEngine(BackUpSources sources);

    QString root() const { return m_src.root; }
    QString folderPath(const QString &name) const;

    // nMode 1: on demand; anything else: automatic. After a complete backup the automatic ones
    // beyond nMax are rotated out.
    BackUpResult SaveBackUpData(int nMode, int nMax);
    // Removes the oldest automatic backups while more than nMax remain; sKeep (a name) is never
    // removed. Returns the names removed.
    QStringList DelBackUpDataAuto(int nMax, const QString &sKeep = QString());
    // Deletes the files of one backup folder, then the folder. A symbolic link or anything that is
    // not a backup folder of the root is refused. True when the folder is gone.
    bool DelBackUpData(const QString &sFolder);

    // Backup names present (both kinds), newest first.
    QStringList BackUpNames() const;
    // Automatic backup names present, oldest first.
    QStringList AutoBackUpNames() const;
    bool IsBackUpMissed(const QDateTime &t, const BackUpSchedule &s) const;

    // The file name (no folder) of memo n: the memo store's own name for its file.
    QString MemoFileName(int n) const;
    // Memo n's file inside backup `name`.
    QString BackUpMemoFile(const QString &name, int n) const;
    // The tab names a backup holds; defaults when it has no TabName.txt (or it cannot be read).
    QStringList ReadTabNames(const QString &name, const QStringList &defaults) const;

private:
    QStringList validNames(bool autoOnly) const;
    bool ensureFolder(const QString &folder) const;
    // Removes the hidden folders of backups a crash cut short.
    void removeUnfinished() const;
    static bool removeFolder(const QString &sFolder);

    BackUpSources m_src;
};

}  // namespace zt
