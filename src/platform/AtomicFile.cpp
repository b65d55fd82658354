#include "platform/AtomicFile.h"

#include "platform/FileErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt {

namespace {

AtomicWriteFaults gFaults;

const QLatin1String kTempSuffix(".zt-tmp");

// A file bigger than this is not one of ours; reading it whole would only exhaust memory.
constexpr qint64 kMaxReadBytes = qint64(1) << 30;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemText(int err)
{
    return qt_error_string(err);
}

// A read's reason in Japanese; the number where the table has no words for it.
QString readReason(int err)
{
    const QString known = fileErrorReason(err, FileAccess::Read);
    return known.isEmpty() ? QStringLiteral("エラー番号 %1").arg(err) : known;
}

WriteResult failure(int err, const QString &what)
{
    WriteResult r;
    r.errorCode = err;
    r.error = what.isEmpty() ? systemText(err) : what + QStringLiteral(": ") + systemText(err);
    return r;
}

// Follows a chain of symbolic links to the path that really receives the bytes, so a linked data
// file stays linked. A dangling link gives its (missing) target; a loop is left to the rename.
QString finalTarget(const QString &path)
{
    QString current = path;
    for (int i = 0; i < 40; ++i) {
        const QFileInfo fi(current);
        if (!fi.isSymLink())
            return current;
        char buf[4096];
        const ssize_t n = ::readlink(encoded(current).constData(), buf, sizeof buf - 1);
        if (n <= 0)
            return current;
        const QString target = QFile::decodeName(QByteArray(buf, n));
        current = QDir::isAbsolutePath(target) ? target : QDir(fi.absolutePath()).filePath(target);
    }
    return current;
}

QString tempNameFor(const QString &target)
{
    const QFileInfo fi(target);
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < 8; ++i)
        random += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return fi.dir().filePath(QStringLiteral(".%1.%2-%3").arg(fi.fileName()).arg(qint64(::getpid())).arg(random)
                             + kTempSuffix);
}

// The writer's process id in a temporary file's name, or 0 when the name is not one of ours.
qint64 tempOwner(const QString &name)
{
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(kTempSuffix))
        return 0;
    const QString stem = name.chopped(kTempSuffix.size());
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    const qsizetype dash = stem.lastIndexOf(QLatin1Char('-'));
    if (dot <= 0 || dash <= dot)
        return 0;
    bool ok = false;
    const qint64 pid = stem.mid(dot + 1, dash - dot - 1).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// write(2) until everything is written, honouring the test seam's free space.
bool writeAll(int fd, const QByteArray &bytes, int &err)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    qint64 done = 0;
    while (left > 0) {
        qint64 chunk = std::min<qint64>(left, qint64(1) << 20);
        if (gFaults.freeBytes >= 0) {
            const qint64 room = std::max<qint64>(0, gFaults.freeBytes - done);
            if (room == 0) {
                err = ENOSPC;
                return false;
            }
            chunk = std::min(chunk, room);
        }
        const ssize_t n = ::write(fd, p, size_t(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        p += n;
        left -= n;
        done += n;
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is not a failure
// of the write.
void syncFolder(const QString &folder)
{
    const int dfd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    ::fsync(dfd);
    ::close(dfd);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

}  // namespace

void setAtomicWriteFaultsForTest(const AtomicWriteFaults &faults)
{
    gFaults = faults;
}

int removeStaleTemporaries(const QString &folder)
{
    DIR *dir = ::opendir(encoded(folder).constData());
    if (!dir)
        return 0;
    int removed = 0;
    const qint64 self = ::getpid();
    const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
    while (const dirent *e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        const qint64 pid = tempOwner(name);
        if (pid == 0)
            continue;
        const QByteArray full = encoded(QDir(folder).filePath(name));
        struct stat st;
        if (::lstat(full.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool stale = (pid != self && processGone(pid)) || qint64(st.st_mtim.tv_sec) < hourAgo;
        if (stale && ::unlink(full.constData()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

WriteResult writeFileAtomic(const QString &path, const QByteArray &bytes, const std::function<bool()> &beforeReplace)
{
    if (path.isEmpty())
        return failure(ENOENT, QStringLiteral("no file name"));
    const QString target = finalTarget(path);
    const QByteArray targetName = encoded(target);

    // An existing file keeps its permissions; a folder or device of that name is never replaced;
    // a file the user made read-only stays unwritten.
    struct stat old;
    const bool hadFile = ::stat(targetName.constData(), &old) == 0;
    if (hadFile) {
        if (S_ISDIR(old.st_mode))
            return failure(EISDIR, target);
        if (!S_ISREG(old.st_mode))
            return failure(EINVAL, target);
        if (::access(targetName.constData(), W_OK) != 0)
            return failure(errno, target);
    }

    removeStaleTemporaries(folderOf(target));

    const QString temp = tempNameFor(target);
    const QByteArray tempName = encoded(temp);
    // 0666 less the umask, as any new file; an existing file's mode is copied below.
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failure(errno, folderOf(target));

    auto fail = [&](int err, const QString &what) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        return failure(err, what);
    };

    if (hadFile)
        ::fchmod(fd, old.st_mode & 07777);

    int err = 0;
    if (!writeAll(fd, bytes, err))
        return fail(err, temp);
    if (::fsync(fd) != 0)
        return fail(errno, temp);
    if (gFaults.fsyncError)
        return fail(gFaults.fsyncError, temp);
    // What the disk holds must be what was asked for, whatever the layers above reported.
    struct stat written;
    if (::fstat(fd, &written) != 0)
        return fail(errno, temp);
    if (qint64(written.st_size) != qint64(bytes.size()))
        return fail(EIO, QStringLiteral("%1: %2 bytes on disk, %3 written").arg(temp).arg(qint64(written.st_size)).arg(bytes.size()));
    const int closed = ::close(fd);
    const int closeErr = errno;
    if (closed != 0) {
        ::unlink(tempName.constData());
        return failure(closeErr, temp);
    }

    if (beforeReplace && !beforeReplace()) {
        ::unlink(tempName.constData());
        WriteResult r;
        r.cancelled = true;
        r.error = QStringLiteral("replacement of %1 cancelled").arg(target);
        return r;
    }

    const int renamed = gFaults.renameError ? -1 : ::rename(tempName.constData(), targetName.constData());
    if (renamed != 0) {
        const int renameErr = gFaults.renameError ? gFaults.renameError : errno;
        ::unlink(tempName.constData());
        return failure(renameErr, target);
    }
    syncFolder(folderOf(target));
    WriteResult r;
    r.ok = true;
    return r;
}

ReadResult readFile(const QString &path)
{
    ReadResult r;
    auto refuse = [&r](int err, const QString &why) {
        r.exists = true;
        r.ok = false;
        r.errorCode = err;
        r.error = why;
        return r;
    };
    const QByteArray name = encoded(path);
    struct stat st;
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0) {
        const int err = path.isEmpty() ? ENOENT : errno;
        // Missing (or a dangling link): no data. Anything else (no permission to look, a loop of
        // links) may hide a file, so it counts as there but unreadable.
        if (err == ENOENT || err == ENOTDIR) {
            r.ok = true;
            return r;
        }
        return refuse(err, readReason(err));
    }
    // Checked before opening: opening a device or a FIFO can block or have effects of its own.
    if (S_ISDIR(st.st_mode))
        return refuse(EISDIR, QStringLiteral("通常のファイルではありません（フォルダーです）"));
    if (!S_ISREG(st.st_mode))
        return refuse(EINVAL, QStringLiteral("通常のファイルではありません"));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return refuse(err, readReason(err));
    }
    // The name may have been swapped for something else between the two looks.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(EINVAL, QStringLiteral("通常のファイルではありません"));
    }
    if (qint64(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        return refuse(EFBIG, QStringLiteral("ファイルが大きすぎます"));
    }
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return refuse(err, readReason(err));
        }
        if (n == 0)
            break;
        if (data.size() + n > kMaxReadBytes) {
            ::close(fd);
            return refuse(EFBIG, QStringLiteral("ファイルが大きすぎます"));
        }
        data.append(buf, n);
    }
    ::close(fd);
    r.exists = true;
    r.ok = true;
    r.bytes = std::move(data);
    return r;
}

QByteArray readFileBytes(const QString &path, bool *ok, bool *exists)
{
    ReadResult r = readFile(path);
    if (ok)
        *ok = r.ok;
    if (exists)
        *exists = r.exists;
    return r.ok ? std::move(r.bytes) : QByteArray();
}

WriteResult copyFileAtomic(const QString &from, const QString &to)
{
    const ReadResult in = readFile(from);
    if (!in.exists || !in.ok) {
        WriteResult r;
        r.errorCode = in.exists ? (in.errorCode ? in.errorCode : EIO) : ENOENT;
        r.error = in.exists ? QStringLiteral("cannot read %1: %2").arg(from, in.error)
                            : QStringLiteral("%1 does not exist").arg(from);
        return r;
    }
    return writeFileAtomic(to, in.bytes);
}

QString writeFailureReason(int errorCode, const QString &detail)
{
    const QString known = fileErrorReason(errorCode, FileAccess::Write);
    if (!known.isEmpty())
        return known + QStringLiteral("。");
    if (errorCode)
        return QStringLiteral("書き込めません（エラー番号 %1）。").arg(errorCode);
    // No errno: the detail is one of the program's own reasons, already in Japanese.
    return detail.isEmpty() ? QStringLiteral("書き込めません。") : QStringLiteral("書き込めません（%1）。").arg(detail);
}

QString readFailureText(const QString &path, const ReadResult &r)
{
    const QFileInfo fi(path);
    // The reader's own reason is Japanese already and may say more ("フォルダーです").
    const QString why = r.error.isEmpty() ? readReason(r.errorCode) : r.error;
    QString text = QStringLiteral("「%1」を読み込めません。%2。\nフォルダー: %3\n\n読み込めるようになるまで、このファイルには書き込みません。")
                       .arg(fi.fileName(), why, QDir::toNativeSeparators(fi.absolutePath()));
    if (const QString detail = systemErrorDetail(r.errorCode); !detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    return text;
}

QString writeFailureText(const QString &path, const WriteResult &r)
{
    const QFileInfo fi(path);
    const QString folder = QDir::toNativeSeparators(fi.absolutePath());
    if (r.cancelled)
        return QStringLiteral("「%1」はほかのプログラムに変更されたため、上書きしませんでした。\nフォルダー: %2")
            .arg(fi.fileName(), folder);
    QString text = QStringLiteral("「%1」を保存できませんでした。%2\nフォルダー: %3")
                       .arg(fi.fileName(), writeFailureReason(r.errorCode, r.error), folder);
    if (const QString detail = systemErrorDetail(r.errorCode); !detail.isEmpty())
        text += QStringLiteral("\n") + detail;
    return text;
}

bool isWriteFailureIn(const QString &message, const QString &folder)
{
    if (!message.contains(QStringLiteral("を保存できませんでした。")))
        return false;
    const QString root = QDir::toNativeSeparators(QDir::cleanPath(folder));
    const QString label = QStringLiteral("フォルダー: ");
    const QStringList lines = QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &line : lines) {
        if (!line.startsWith(label))
            continue;
        const QString where = line.mid(label.size());
        if (where == root || where.startsWith(root.endsWith(u'/') ? root : root + u'/'))
            return true;
    }
    return false;
}

int folderWriteError(const QString &folder)
{
    const QString trial = tempNameFor(QDir(folder).filePath(QStringLiteral("write-check")));
    const QByteArray name = encoded(trial);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}

}  // namespace zt
