#pragma once
// What the program last saw of a data file: whether it existed, its size, its modification time
// and its bytes. A store keeps one per file it reads or writes; before it writes, it checks that
// the file is still what it saw, so a file changed by another program (a sync tool, another
// editor) is never written over unseen. The bytes are shared with the store's own copy, not
// copied, and comparing them costs less than hashing them at every read and write.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace zt {

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;  // nanoseconds since the epoch
    bool readable = false;  // the bytes could be read (false for a missing file)
    QByteArray bytes;       // the content; empty for a missing or unreadable file

    // Reads the file and stamps it (a file that cannot be read stamps as unreadable, which is
    // never the same as any content).
    static FileStamp of(const QString &path);
    // The stamp of bytes just read from or written to path: the bytes, the size and time of the
    // file as it is now.
    static FileStamp ofBytes(const QByteArray &bytes, const QString &path);
    // The stamp of a file known to be missing.
    static FileStamp missing() { return FileStamp(); }

    // Same content: both missing, or both there, readable, with the same bytes. The time is not
    // part of it (a file touched but not changed is the same file).
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists
               && (!exists || (readable && o.readable && size == o.size && bytes == o.bytes));
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }

    // A cheap look without reading: does the file still exist with the same size and time? When
    // this says yes the content is taken as unchanged; when it says no, read and compare.
    bool looksUnchanged(const QString &path) const;
};

// The name of the copy that keeps another program's version of a file beside it:
// "zetto.zte" -> "zetto.zte.outside-20261215-143000". A suffix, so it sorts next to the file and no
// reader of the program takes it for one of its data files. When that name is taken, "-2", "-3",
// ... are added.
QString outsideCopyName(const QString &path, const QDateTime &now);

}  // namespace zt

#include <QStringList>
#include <functional>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

namespace zt {

// A data file as a store knows it: the bytes it last read from or wrote to the file and their
// stamp. The bytes are what an edit is laid over (unchanged lines keep their bytes) and what the
// file on disk is compared with before every write.
//
// A store that need not keep the bytes (a memo nobody looked at) lets them go: the size and a
// 64-bit hash of them stand for the content until they are read again, so the file is still
// compared with what the store saw.
struct KnownFile {
    QString path;
    QByteArray bytes;  // empty for a missing file, or once let go
    FileStamp stamp;   // stamp.exists: the file was there when last seen
    bool known = false;  // read or written at least once
    bool released = false;  // the bytes were let go: stamp.size and hash stand for them
    quint64 hash = 0;
    // While the bytes are let go, the file as it was read stays open: a file deleted (or replaced
    // by a rename) outside still has that content behind the descriptor, so a memo that nobody
    // looked at loses nothing when its file goes away. Shared by copies; closed by the last.
    struct OpenFile {
        int fd = -1;
        ~OpenFile();
    };
    std::shared_ptr<const OpenFile> keptOpen = nullptr;

    // Reads the file and remembers it. False when it exists but cannot be read (then nothing is
    // remembered, and the caller must not write over it).
    bool load(const QString &filePath, bool *exists = nullptr);
    // After a successful write of bytes (or when bytes were found to be on disk already).
    void remember(const QByteArray &written);
    void forget() { *this = KnownFile{path, {}, {}, false}; }
    // Lets the bytes go, keeping their size and hash.
    void release();
    // Are these the bytes the store saw? Compared byte by byte while they are at hand, by size
    // and hash once let go.
    bool holds(QByteArrayView b) const;
    // Takes the bytes back when they are the ones let go (read again from the file); false, and
    // nothing changed, when they are not.
    bool takeBack(const QByteArray &b);
    // Takes the bytes back from the file kept open when they are still the ones let go (the file
    // was not rewritten in place since); false, and nothing changed, when they are not.
    bool recover();
};

// The hash that stands for a file's bytes once they are let go.
quint64 contentHash(QByteArrayView bytes);

// What a look at the disk found, against what the store knows.
struct OutsideLook {
    enum State { Same, Changed, Deleted, Unreadable } state = Same;
    QByteArray bytes;  // the file's bytes now (Changed)
};
// Cheap when nothing changed (one stat); reads the file only when its size or time moved.
OutsideLook lookOutside(KnownFile &file);
// For stores that reload a changed file whole (schedules, holidays): true when another program
// changed it. A file deleted outside is not reloaded: the store keeps what it shows, and its next
// save makes the file again (the file is remembered as missing, so that save keeps no copy).
bool changedOutsideForReload(KnownFile &file);

// What a store has to tell the user about its files, each message once: another program's
// version kept beside a file, undecodable bytes (once per file for the whole run).
class FileNotices {
public:
    void kept(const QString &path, const QString &copy);
    void undecodable(const QString &path);
    QStringList take();

private:
    QStringList m_pending;
    QStringList m_toldUndecodable;
};

// The bytes a store writes for text laid over what it knows of the file: unchanged lines keep
// their bytes, so a text the user did not change gives back the known bytes exactly. Bytes that
// would read back as another text (code page 932 that looks like UTF-8) are written as UTF-8 with
// a mark instead, every line ended by CR LF (the last one only when the text ends with a break).
QByteArray bytesForText(const QByteArray &known, const QString &text, TextEncoding encodingIfNew,
                        TextEncoding *used = nullptr);
// The same for a store kept as a list of lines (schedules, holidays): every line it writes ends
// with CR LF, but a last line the file already ends with, without a break, keeps ending so, so a
// save with no edit gives back the known bytes.
QByteArray bytesForLines(const QByteArray &known, const QStringList &lines, TextEncoding encodingIfNew,
                         TextEncoding *used = nullptr);

struct GuardedWrite {
    WriteResult write;     // ok: the file now holds the bytes (also when nothing had to be written)
    bool written = false;  // the file was replaced
    QString outsideCopy;   // another program's version was kept here (changed on both sides)
};
// Writes bytes over file.path unless it holds them already. When the file on disk is no longer
// what the store knows (changed outside, created outside), its bytes are first kept as
// outsideCopyName(path, now); a file that cannot be read, or whose copy cannot be made, is left
// alone and the write fails. The file is checked once more right before it is replaced, so a
// change made during the write is kept the same way.
GuardedWrite writeGuarded(KnownFile &file, const QByteArray &bytes, const QDateTime &now);

// Tests play another program that writes the file during our write: the hook runs right before
// the last check (the file is about to be replaced). Null: nothing.
void setWriteRaceHookForTests(std::function<void(const QString &path)> hook);

// "X は Zetto の外でも変更されていました。…" naming the file and the copy, for the user.
QString outsideKeptMessage(const QString &path, const QString &copy);
// "X に読み取れない文字があります。…"
QString undecodableBytesMessage(const QString &path);

}  // namespace zt
