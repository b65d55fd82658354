/*
 * Builds the paths of the program's data files, under the program folder or the per-user data
 * folder, and can copy old data from the first to the second. The path functions read two shared
 * values afresh at every call, the stored facts and gbUseProgramFolder, so a path kept from before
 * a change of either may be out of date. InitDataFolder therefore belongs before the first path
 * request: it turns the facts into inputs for decideDataFolder, which touches no global itself,
 * and stores the answer in the flag. runDataMove uses the same path functions for both ends of a
 * copy, with bData telling old from new.
 */
#include "app/DataLocations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/NameCase.h"

namespace zt {

// Until InitDataFolder has decided, paths point into the program folder.
bool gbUseProgramFolder = true;

namespace {

DataFolderFacts gFacts;
bool gFactsSet = false;

QChar separator()
{
    // A backslash needs a program folder with backslashes and no slash at all: "C:\Tools\Zetto"
    // gives a backslash, while a mixed or empty folder gives a slash.
    const QString &p = dataFolderFacts().programFolder;
    return (p.contains(u'\\') && !p.contains(u'/')) ? QChar(u'\\') : QChar(u'/');
}

QString join(const QString &folder, const QString &name)
{
    return folder + separator() + name;
}

// File-name part of a path (either separator).
QString fileNamePart(const QString &path)
{
    const qsizetype i = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(i + 1);
}

QString folderPart(const QString &path)
{
    const qsizetype i = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return i < 0 ? QString() : path.left(i);
}

QString changeExt(const QString &fileName, const QString &ext)
{
    // A dot counts only inside the file name and not as its first character. "my.dir/zetto" with
    // ".ini" becomes "my.dir/zetto.ini", and ".zetto" becomes ".zetto.ini", because without a
    // separator sep is -1 and the dot at 0 is not beyond sep + 1.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype sep = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    if (dot > sep && dot > sep + 1)
        return fileName.left(dot) + ext;
    return fileName + ext;
}

bool isNativePath(const QString &p)
{
    // Windows-style strings in tests are never touched on disk.
    return !p.contains(u'\\');
}

// A data file or folder as it lies on disk: under another letter case when it came from Windows
// (platform/NameCase.h).
QString onDisk(const QString &path, EntryKind kind = EntryKind::File)
{
    return isNativePath(path) ? pathOnDisk(path, kind) : path;
}

void ensureFolder(const QString &folder)
{
    if (!folder.isEmpty() && isNativePath(folder))
        QDir().mkpath(folder);
}

void ensureEmptyFile(const QString &path)
{
    // The existence test protects user data: the write below would replace a filled file with an
    // empty one.
    if (!isNativePath(path) || QFileInfo::exists(path))
        return;
    ensureFolder(folderPart(path));
    // A failure (read-only folder) must not stop start-up: the file then reads as empty.
    writeFileAtomic(path, QByteArray());
}

// The shared data folder, or the program folder when it is unknown. Not created.
QString sharedFolderPath()
{
    const DataFolderFacts &f = dataFolderFacts();
    return f.userDataFolder.isEmpty() ? f.programFolder : f.userDataFolder;
}

}  // namespace

void setDataFolderFacts(const DataFolderFacts &facts)
{
    // References handed out earlier by dataFolderFacts refer to this same object, so they show the
    // new values too.
    gFacts = facts;
    gFactsSet = true;
}

const DataFolderFacts &dataFolderFacts()
{
    // The system is asked only if no facts were set before the first use, so a test that sets its
    // own first never triggers the lookup.
    if (!gFactsSet) {
        gFacts = currentDataFolderFacts();
        gFactsSet = true;
    }
    return gFacts;
}

QString ProgramBaseName()
{
    // An empty extension makes changeExt cut the old one: "zetto.exe" gives "zetto".
    return changeExt(fileNamePart(dataFolderFacts().programFile), QString());
}

QString GetPathNameRoot(bool bData)
{
    if (gbUseProgramFolder || bData)
        return dataFolderFacts().programFolder;
    return GetPathNameRootData();
}

QString GetPathNameRootData()
{
    const QString folder = sharedFolderPath();
    ensureFolder(folder);
    return folder;
}

QString ExtractFileDirEx(const QString &exeName)
{
    // Without a user data folder this falls back to the folder of exeName, unlike
    // GetPathNameRootData, which falls back to the program folder.
    const DataFolderFacts &f = dataFolderFacts();
    const QString folder = f.userDataFolder.isEmpty() ? folderPart(exeName) : f.userDataFolder;
    ensureFolder(folder);
    return folder;
}

QString ChangeFileExtEx(const QString &exeName, const QString &extName)
{
    return join(ExtractFileDirEx(exeName), changeExt(fileNamePart(exeName), extName));
}

QString GetFileNameMemo(int nNo, bool bData)
{
    const QString program = dataFolderFacts().programFile;
    QString path = (gbUseProgramFolder || bData) ? changeExt(program, QStringLiteral(".zte"))
                                                 : ChangeFileExtEx(program, QStringLiteral(".zte"));
    // Both branches above end in the four characters ".zte", so the number goes in front of them:
    // memo 0 is "zetto.zte", memo 3 is "zetto3.zte". It must be in place before onDisk, which
    // looks for the final name.
    if (nNo > 0)
        path = path.left(path.size() - 4) + QString::number(nNo) + QStringLiteral(".zte");
    return onDisk(path);
}

QString GetFileNameSchedule(bool bData)
{
    // The lookup on disk comes before the creation; otherwise a file present under another letter
    // case would be missed and an empty second one made beside it.
    const QString path = onDisk(join(GetPathNameRoot(bData), QStringLiteral("Schedule.dat")));
    ensureEmptyFile(path);
    return path;
}

QString GetFileNameHoliday(bool bData)
{
    const QString path = onDisk(join(GetPathNameRoot(bData), QStringLiteral("Holiday.dat")));
    ensureEmptyFile(path);
    return path;
}

QString GetFileNameBalloonHint(bool bData)
{
    // Unlike the schedule and holiday files, this one is not created when missing.
    return onDisk(join(GetPathNameRoot(bData), QStringLiteral("BalloonHint.dat")));
}

QString GetDiaryFolder(bool bData)
{
    return onDisk(join(GetPathNameRoot(bData), QStringLiteral("Diary")), EntryKind::Folder);
}

QString GetPathNameBackUp(bool bData)
{
    return onDisk(join(GetPathNameRoot(bData), QStringLiteral("BackUp")), EntryKind::Folder);
}

QString GetFileNameRunTimeLog(bool bData)
{
    const QString program = dataFolderFacts().programFile;
    if (gbUseProgramFolder || bData)
        return onDisk(changeExt(program, QStringLiteral(".zdt")));
    return onDisk(ChangeFileExtEx(program, QStringLiteral(".zdt")));
}

QString GetSettingsFileName()
{
    const QString program = dataFolderFacts().programFile;
    if (gbUseProgramFolder)
        return onDisk(changeExt(program, QStringLiteral(".ini")));
    return onDisk(ChangeFileExtEx(program, QStringLiteral(".ini")));
}

bool isWindowsInstalledFolder(const QString &programFolder)
{
    return programFolder.contains(QStringLiteral("Program Files (x86)"), Qt::CaseSensitive);
}

DataFolderDecision decideDataFolder(const DataFolderDecisionInputs &in)
{
    DataFolderDecision d;
    // The tests run from the strongest reason to stay in the program folder down to the move. Each
    // early return leaves runMove false.
    if (!in.installedLocation) {
        d.useProgramFolder = true;
        return d;
    }
    if (!in.localAppData) {
        d.useProgramFolder = true;
        return d;
    }
    d.useProgramFolder = false;
    if (!in.virtualStoreSupported)
        return d;
    // The folder where Windows redirected the writes of older installations beside the program:
    // the program folder without its drive letter and colon, under VirtualStore.
    const QChar sep = in.localAppData->contains(u'\\') ? QChar(u'\\') : QChar(u'/');
    // mid(2) drops the "C:" and keeps the separator after it, so "C:\Program Files (x86)\Zetto"
    // ends up as "VirtualStore\Program Files (x86)\Zetto" below the local data folder.
    d.virtualStore = *in.localAppData + sep + QStringLiteral("VirtualStore") + in.programFolder.mid(2);
    // A caller that supplies no dirExists gets no move.
    if (!in.dirExists || !in.dirExists(d.virtualStore))
        return d;
    // An existing shared folder means an earlier start already set it up, so the move is not
    // repeated over newer data unless its marker shows that it never finished.
    if (in.sharedFolderExisted && !in.movePending)
        return d;
    d.runMove = true;
    return d;
}

QString moveMarkerName()
{
    return QStringLiteral(".zetto-move-pending");
}

namespace {

// Copies every file of a tree, creating sub-folders and overwriting files of the same name.
void copyTree(const QString &from, const QString &to, QStringList &failed)
{
    // A missing tree is nothing to copy, not a failure.
    if (!QFileInfo(from).isDir())
        return;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Links are left out and are not reported as failed, so they do not keep the move pending.
        if (QFileInfo(src).isSymLink())
            continue;
        // The path below the source root is kept, so "2024/05.txt" lands in the same sub-folder of
        // the target, which is created first.
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + u'/' + rel;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // One failure does not end the loop; the remaining files are still copied.
        if (!copyFileAtomic(src, dst))
            failed.append(src);
    }
}

void copyOne(const QString &from, const QString &to, QStringList &failed)
{
    // Files the user never had must not count as failures, or the marker would stay and the move
    // would be due at each start.
    if (!QFileInfo::exists(from))
        return;
    // Bytes as they are: re-encoding text lines could lose characters.
    if (!copyFileAtomic(from, to))
        failed.append(from);
}

}  // namespace

InitDataFolderResult runDataMove(const QString &virtualStore)
{
    InitDataFolderResult r;
    r.moved = true;
    // This call also creates the folder, which the marker needs.
    const QString shared = GetPathNameRootData();
    const QString marker = shared + u'/' + moveMarkerName();
    // The marker goes down before the first copy, so a move cut short by a crash leaves it behind.
    writeFileAtomic(marker, QByteArray());
    // The flag must change before the copies below: while it is true, the path functions ignore
    // bData = false and would give the source as the destination.
    gbUseProgramFolder = false;

    auto legacy = [](const QString &name) {
        return dataFolderFacts().programFolder + u'/' + name;
    };
    copyOne(legacy(QStringLiteral("Schedule.dat")), shared + QStringLiteral("/Schedule.dat"), r.failedCopies);
    copyOne(legacy(QStringLiteral("BalloonHint.dat")), shared + QStringLiteral("/BalloonHint.dat"), r.failedCopies);
    copyOne(legacy(QStringLiteral("Holiday.dat")), shared + QStringLiteral("/Holiday.dat"), r.failedCopies);
    copyOne(GetFileNameRunTimeLog(true), GetFileNameRunTimeLog(false), r.failedCopies);
    // Memo numbers run from 0 to 29; the empty slots are skipped by copyOne.
    for (int i = 0; i < 30; ++i)
        copyOne(GetFileNameMemo(i, true), GetFileNameMemo(i, false), r.failedCopies);
    copyTree(GetDiaryFolder(true), shared + QStringLiteral("/Diary"), r.failedCopies);
    // What Windows redirected into the virtual store wins over the program-folder copies.
    copyTree(virtualStore, shared, r.failedCopies);

    if (r.failedCopies.isEmpty())
        QFile::remove(marker);
    return r;
}

InitDataFolderResult InitDataFolder()
{
    const DataFolderFacts &f = dataFolderFacts();
    DataFolderDecisionInputs in;
    in.programFolder = f.programFolder;
    in.installedLocation = f.installed;
    // An unknown user folder leaves localAppData unset, which decideDataFolder answers with the
    // program folder. Otherwise it is the parent: "/data/zetto" gives "/data".
    if (!f.userDataFolder.isEmpty())
        in.localAppData = folderPart(f.userDataFolder);
    // Linux has no redirect of writes beside the program, so there is nothing to move.
    in.virtualStoreSupported = false;
    in.dirExists = [](const QString &p) { return QFileInfo(p).isDir(); };
    // This has to be read before GetPathNameRootData runs, since that call creates the folder and
    // the answer would then be true every time.
    in.sharedFolderExisted = !f.userDataFolder.isEmpty() && QFileInfo(f.userDataFolder).isDir();
    in.movePending = !f.userDataFolder.isEmpty()
                     && QFileInfo::exists(f.userDataFolder + u'/' + moveMarkerName());
    const DataFolderDecision d = decideDataFolder(in);
    gbUseProgramFolder = d.useProgramFolder;
    if (d.runMove)
        return runDataMove(d.virtualStore);
    // Called for its side effect, so that the data folder exists from here on.
    if (!gbUseProgramFolder)
        GetPathNameRootData();
    return {};
}

}  // namespace zt
