#pragma once
// Where every data file lives, and the one-time move of data from the program folder.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/DataFolderFacts.h"

namespace zt {

// true: data root = program folder; false: data root = the per-user data folder.
extern bool gbUseProgramFolder;

// Facts used by the path functions (set once at start-up; tests set their own). Paths may be
// Windows-style ("C:\Tools\Zetto"): the separator is taken from the program folder.
void setDataFolderFacts(const DataFolderFacts &facts);
const DataFolderFacts &dataFolderFacts();

// BASE: the program file's name without its last extension ("zetto").
QString ProgramBaseName();

// Path functions. bData = true answers with the legacy location in the program folder.
QString GetPathNameRoot(bool bData = false);
QString GetPathNameRootData();                  // the per-user data folder, created if missing
QString ExtractFileDirEx(const QString &exeName);
QString ChangeFileExtEx(const QString &exeName, const QString &extName);
QString GetFileNameMemo(int nNo, bool bData = false);  // nNo 0 .. 29
QString GetFileNameSchedule(bool bData = false);  // creates an empty file if missing
QString GetFileNameHoliday(bool bData = false);   // creates an empty file if missing
QString GetFileNameBalloonHint(bool bData = false);
QString GetDiaryFolder(bool bData = false);
QString GetPathNameBackUp(bool bData = false);
QString GetFileNameRunTimeLog(bool bData = false);  // BASE.zdt
QString GetSettingsFileName();                     // BASE.ini under the data root

// The decision of where the data lives, as a pure function of the facts.
struct DataFolderDecision {
    bool useProgramFolder = true;
    bool runMove = false;       // the one-time move is due
    QString virtualStore;       // the legacy redirect folder that was looked at (may be empty)
};

struct DataFolderDecisionInputs {
    QString programFolder;
    bool installedLocation = false;          // the program counts as installed
    std::optional<QString> localAppData;     // per-user application data; nullopt = lookup failed
    bool virtualStoreSupported = true;       // false on Linux: there is no redirect folder
    std::function<bool(const QString &)> dirExists;
    bool sharedFolderExisted = false;        // the shared data folder existed before start-up
    bool movePending = false;                // an earlier move did not finish
};

DataFolderDecision decideDataFolder(const DataFolderDecisionInputs &in);

// The Windows rule for "installed": the exact, case-sensitive substring "Program Files (x86)".
bool isWindowsInstalledFolder(const QString &programFolder);

struct InitDataFolderResult {
    bool moved = false;           // the one-time move ran
    QStringList failedCopies;     // files that could not be copied (the move is retried next start)
};

// Decides gbUseProgramFolder from dataFolderFacts() and performs the one-time move when due.
InitDataFolderResult InitDataFolder();

// The one-time move: copies the legacy files (as bytes) from the program folder into the data
// root, then the redirect folder's tree over it. The move counts as done only when every copy
// succeeded; until then a marker in the data root makes the next start retry it.
InitDataFolderResult runDataMove(const QString &virtualStore);

QString moveMarkerName();

}  // namespace zt
