#pragma once
// The one way the program writes a data file, and the one way it reads one.
//
// Writing: the bytes go to a new temporary file in the same folder (unbuffered, so no late flush can
// fail unseen), are synced to disk, and the file's size is checked against what was written; only
// then is the temporary renamed over the target. On any failure the old file keeps its bytes, the
// temporary file is removed and the result says why (errno in errorCode). A crash at any moment
// leaves the old or the new bytes, never a mix.
//
// Temporary files are hidden siblings named ".NAME.PID-RANDOM.zt-tmp". One left behind by a killed
// process is removed by the next write into the same folder (once its process is gone, or after an
// hour), and no reader of the program takes it for a data file.
//
// Reading: only regular files (a symbolic link to one is fine). A FIFO, socket, device or folder
// named like a data file is refused at once instead of blocking or reading without end.
#include <QByteArray>
#include <QString>

#include <functional>

namespace zt {

struct WriteResult {
    bool ok = false;
    QString error;          // the system's reason, for logs and the detail of the message
    int errorCode = 0;      // errno-like: ENOSPC for a full disk, EACCES, EROFS, ...
    bool cancelled = false; // beforeReplace said no; nothing was changed
    explicit operator bool() const { return ok; }
};

// Writes the bytes to path atomically; the folder must exist. A symbolic link at path is followed
// (the link stays, its target gets the bytes) and an existing file keeps its permissions.
// beforeReplace, when given, runs after the new bytes are safely on disk and just before they replace
// the old file; returning false cancels the write ({ok=false, cancelled=true}, old file untouched).
WriteResult writeFileAtomic(const QString &path, const QByteArray &bytes,
                            const std::function<bool()> &beforeReplace = {});

struct ReadResult {
    QByteArray bytes;
    bool exists = false;  // false only when nothing is there (then ok is true and bytes empty)
    bool ok = false;      // false: something is there but could not be read (never write over it)
    int errorCode = 0;    // errno-like; EINVAL for "not a regular file", EISDIR for a folder
    QString error;        // the reason in Japanese, ready for a message
};

// Reads a whole regular file without ever blocking.
ReadResult readFile(const QString &path);

// The same, in the older form. *exists is false for a missing file; the result is empty and *ok
// false when something exists there but cannot be read (including anything but a regular file).
QByteArray readFileBytes(const QString &path, bool *ok = nullptr, bool *exists = nullptr);

// Copies a file byte for byte through writeFileAtomic (QFile::copy refuses to overwrite).
WriteResult copyFileAtomic(const QString &from, const QString &to);

// The Japanese message for a failed write: names the file and its folder and says why.
QString writeFailureText(const QString &path, const WriteResult &r);

// Whether a message holds writeFailureText's words for a file in folder or below it.
bool isWriteFailureIn(const QString &message, const QString &folder);

// Can files be created in folder? 0 when they can, else the errno of the attempt. Leaves nothing
// behind (the trial file is named as a temporary of the writer, so a killed run's is swept).
int folderWriteError(const QString &folder);

// The Japanese message for a data file that exists but cannot be read: names the file and its
// folder, says why, and that the program will not write over it.
QString readFailureText(const QString &path, const ReadResult &r);

// The Japanese reason for an errno value met while writing (空き容量がありません, ...).
QString writeFailureReason(int errorCode, const QString &detail = {});

// Removes temporary files that killed writers left in folder (see above). Returns how many went.
// Every write does this for its own folder; start-up may call it for folders it does not write.
int removeStaleTemporaries(const QString &folder);

// Test seam: makes the writer behave as on a disk with little room or a failing device.
struct AtomicWriteFaults {
    qint64 freeBytes = -1;      // >= 0: writes beyond this many bytes fail with ENOSPC (partway)
    int fsyncError = 0;         // errno the sync of the new file reports (0: none)
    int renameError = 0;        // errno the final rename reports (0: none)
};
void setAtomicWriteFaultsForTest(const AtomicWriteFaults &faults);

}  // namespace zt
