// The main window and the data files on disk: other programs (sync tools, other editors) may
// change a memo, the schedule or holiday file or the shown diary day while the program runs. A
// watcher on the data folders and files, a look when the program becomes active and one at every
// autosave find such changes; the stores decide what to do (take the new version in, or keep both).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "app/DataLocations.h"
#include "memo/CalendarPane.h"
#include "memo/ZTMain.h"

#include <sys/stat.h>

namespace zt {

void TfrmMemo::memoTextReloaded(int i)
{
    TMemoEdit *m = builtMemo(i);
    if (!m || !m->isFilled()) {
        if (m)
            m->setReadOnly(mpStore->isLoadFailed(i));
        return;  // filled from the store when first needed
    }
    // The caret, the selection and the scroll stay where they were, as far as the new text
    // reaches.
    const int anchor = m->memoAnchor(), position = m->memoCaret();
    const int top = m->firstVisibleLine();
    m->setMemoText(mpStore->text(i));
    m->setReadOnly(mpStore->isLoadFailed(i));
    m->setMemoSelection(anchor, position);
    m->setFirstVisibleLine(qBound(0, top, qMax(0, m->memoLineCount() - 1)));
}

void TfrmMemo::WatchDataFiles()
{
    if (!mpWatcher) {
        mpWatcher = new QFileSystemWatcher(this);
        mpWatchDelay = new QTimer(this);
        mpWatchDelay->setSingleShot(true);
        // A sync tool writes a file in several steps; one look after the last of them.
        mpWatchDelay->setInterval(300);
        connect(mpWatchDelay, &QTimer::timeout, this, &TfrmMemo::CheckOutsideChanges);
        connect(mpWatcher, &QFileSystemWatcher::fileChanged, mpWatchDelay, qOverload<>(&QTimer::start));
        connect(mpWatcher, &QFileSystemWatcher::directoryChanged, this, &TfrmMemo::DataFolderChanged);
    }
    const QStringList files = watchedDataFiles();
    if (mWatchSeen.isEmpty())
        rememberWatchedFiles();
    QSet<QString> dirs;
    QStringList present;
    for (const QString &f : files) {
        const QFileInfo fi(f);
        dirs.insert(fi.absolutePath());
        // A file replaced by a rename is a new file: the watch on the old one is gone, so the
        // present files are watched afresh at every look.
        if (fi.exists())
            present << fi.absoluteFilePath();
    }
    const QStringList watchedFiles = mpWatcher->files();
    const QStringList watchedDirs = mpWatcher->directories();
    QStringList add;
    for (const QString &f : present) {
        if (!watchedFiles.contains(f))
            add << f;
    }
    for (const QString &d : dirs) {
        if (!watchedDirs.contains(d) && QFileInfo(d).isDir())
            add << d;
    }
    if (!add.isEmpty())
        mpWatcher->addPaths(add);
}

void TfrmMemo::CheckOutsideChanges()
{
    if (!mbCreated)
        return;
    if (mnStoreCommand > 0) {
        // A store command waits for the user's answer; look again when it is done.
        mpWatchDelay->start();
        return;
    }
    ++mnOutsideLooks;
    // Taken before the look reads anything: a change made while it reads shows as one later.
    rememberWatchedFiles();
    mpStore->ReloadChangedMemos();
    mpCalendarPane->CheckOutsideChanges();
    WatchDataFiles();
}

QStringList TfrmMemo::watchedDataFiles() const
{
    QStringList files;
    for (int i = 0; i < kMemoSlots; ++i)
        files << GetFileNameMemo(i, false);
    files << GetFileNameSchedule(false) << GetFileNameHoliday(false);
    if (const QString diary = mpCalendarPane->ShownDiaryFile(); !diary.isEmpty())
        files << diary;
    return files;
}

TfrmMemo::SeenFile TfrmMemo::seenFile(const QString &path)
{
    SeenFile f;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return f;
    f.exists = true;
    f.size = st.st_size;
    f.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.inode = st.st_ino;
    return f;
}

void TfrmMemo::rememberWatchedFiles()
{
    mWatchSeen.clear();
    for (const QString &f : watchedDataFiles())
        mWatchSeen.insert(QFileInfo(f).absoluteFilePath(), seenFile(f));
}

void TfrmMemo::DataFolderChanged(const QString &dir)
{
    // A look already due waits for the last of a burst of changes.
    if (mpWatchDelay->isActive()) {
        mpWatchDelay->start();
        return;
    }
    const QString folder = QDir(dir).absolutePath();
    bool known = false;
    for (auto it = mWatchSeen.cbegin(); it != mWatchSeen.cend(); ++it) {
        if (QFileInfo(it.key()).absolutePath() != folder)
            continue;
        known = true;
        if (seenFile(it.key()) != it.value()) {
            mpWatchDelay->start();
            return;
        }
    }
    // A folder none of the remembered files lies in (the shown diary day moved on): look.
    if (!known)
        mpWatchDelay->start();
}

}  // namespace zt
