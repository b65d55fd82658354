#include "platform/FileStamp.h"

#include <QFile>
#include <QFileInfo>

#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

namespace zt {

namespace {

struct Stat {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
};

Stat statOf(const QString &path)
{
    // stat itself: QFileInfo keeps milliseconds only, and two writes within one millisecond are
    // common when a tool saves twice.
    Stat s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    return s;
}

}  // namespace

FileStamp FileStamp::of(const QString &path)
{
    bool ok = false, exists = false;
    const QByteArray bytes = readFileBytes(path, &ok, &exists);
    if (!exists)
        return FileStamp();
    FileStamp st = ofBytes(ok ? bytes : QByteArray(), path);
    st.readable = ok;
    return st;
}

FileStamp FileStamp::ofBytes(const QByteArray &bytes, const QString &path)
{
    FileStamp st;
    const Stat s = statOf(path);
    st.exists = true;
    st.size = bytes.size();
    st.mtimeNs = s.exists ? s.mtimeNs : 0;
    st.readable = true;
    st.bytes = bytes;
    return st;
}

bool FileStamp::looksUnchanged(const QString &path) const
{
    const Stat s = statOf(path);
    if (s.exists != exists)
        return false;
    return !exists || (s.size == size && s.mtimeNs == mtimeNs);
}

QString outsideCopyName(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".outside-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

}  // namespace zt

namespace zt {

bool KnownFile::load(const QString &filePath, bool *exists)
{
    path = filePath;
    bool ok = false, there = false;
    const QByteArray b = readFileBytes(path, &ok, &there);
    if (exists)
        *exists = there;
    if (!ok)
        return false;
    if (there)
        remember(b);
    else
        *this = KnownFile{path, {}, FileStamp::missing(), true};
    return true;
}

void KnownFile::remember(const QByteArray &written)
{
    bytes = written;
    stamp = FileStamp::ofBytes(written, path);
    known = true;
    released = false;
    hash = 0;
    keptOpen.reset();
}

quint64 contentHash(QByteArrayView b)
{
    // Two seeds, so that a pair of contents that meets in one 64-bit hash is still told apart by
    // the other folded in.
    const quint64 a = qHashBits(b.data(), size_t(b.size()), 0x5a65'7474);
    const quint64 c = qHashBits(b.data(), size_t(b.size()), 0x6f2e'7a74);
    return a ^ (c << 1 | c >> 63) ^ quint64(b.size()) * 0x9e3779b97f4a7c15ULL;
}

KnownFile::OpenFile::~OpenFile()
{
    if (fd >= 0)
        ::close(fd);
}

void KnownFile::release()
{
    if (released || !stamp.exists)
        return;
    // Kept open only when it is, by size and time, the file the bytes were read from; whatever
    // it gives back later is checked against the hash anyway.
    auto open = std::make_shared<OpenFile>();
    open->fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (open->fd < 0 || ::fstat(open->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != bytes.size()
        || qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec != stamp.mtimeNs)
        return;  // the bytes stay
    keptOpen = std::move(open);
    hash = contentHash(bytes);
    released = true;
    bytes = QByteArray();
    stamp.bytes = QByteArray();
}

bool KnownFile::recover()
{
    if (!released || !keptOpen)
        return false;
    // One byte more than expected tells a file that grew in place.
    QByteArray b(stamp.size + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < b.size()) {
        const ssize_t n = ::pread(keptOpen->fd, b.data() + got, size_t(b.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    b.truncate(got);
    return takeBack(b);
}

bool KnownFile::holds(QByteArrayView b) const
{
    if (!released)
        return b == QByteArrayView(bytes);
    return b.size() == stamp.size && contentHash(b) == hash;
}

bool KnownFile::takeBack(const QByteArray &b)
{
    if (!released)
        return b == bytes;
    if (!holds(b))
        return false;
    bytes = b;
    stamp.bytes = b;
    released = false;
    hash = 0;
    keptOpen.reset();
    return true;
}

OutsideLook lookOutside(KnownFile &file)
{
    OutsideLook look;
    if (file.stamp.looksUnchanged(file.path))
        return look;
    bool ok = false, exists = false;
    QByteArray now = readFileBytes(file.path, &ok, &exists);
    if (!exists) {
        look.state = file.stamp.exists ? OutsideLook::Deleted : OutsideLook::Same;
        return look;
    }
    if (!ok) {
        look.state = OutsideLook::Unreadable;
        return look;
    }
    if (file.stamp.exists && file.holds(now)) {
        // Touched, not changed: remember the new time so the next look is cheap again (bytes
        // let go stay let go).
        if (file.released) {
            FileStamp st = FileStamp::ofBytes(QByteArray(), file.path);
            st.size = now.size();
            file.stamp = st;
        } else {
            file.stamp = FileStamp::ofBytes(now, file.path);
        }
        return look;
    }
    look.state = OutsideLook::Changed;
    look.bytes = std::move(now);
    return look;
}

bool changedOutsideForReload(KnownFile &file)
{
    if (!file.known)
        return false;
    const OutsideLook look = lookOutside(file);
    if (look.state == OutsideLook::Deleted) {
        file = KnownFile{file.path, {}, FileStamp::missing(), true};
        return false;
    }
    return look.state == OutsideLook::Changed;
}

void FileNotices::kept(const QString &path, const QString &copy)
{
    m_pending << outsideKeptMessage(path, copy);
}

void FileNotices::undecodable(const QString &path)
{
    if (m_toldUndecodable.contains(path))
        return;
    m_toldUndecodable << path;
    m_pending << undecodableBytesMessage(path);
}

QStringList FileNotices::take()
{
    QStringList n;
    n.swap(m_pending);
    return n;
}

namespace {

bool endsWithBreak(QStringView text) { return text.endsWith(u'\n') || text.endsWith(u'\r'); }

// The text's lines each ended by CR LF, the last one only when the text ends with a break (the
// memo store keeps its text with LF).
QString withCrLf(const QString &text)
{
    QString out = joinLinesCrLf(splitLines(text));
    if (!text.isEmpty() && !endsWithBreak(text))
        out.chop(2);
    return out;
}

}  // namespace

QByteArray bytesForText(const QByteArray &known, const QString &text, TextEncoding encodingIfNew,
                        TextEncoding *used)
{
    TextEncoding enc = encodingIfNew;
    QByteArray out = encodeEdited(known, text, encodingIfNew, &enc);
    if (out != known && splitLines(decodeText(out).text) != splitLines(text)) {
        enc = TextEncoding::Utf8Bom;
        out = encodeText(withCrLf(text), enc);
    }
    if (used)
        *used = enc;
    return out;
}

QByteArray bytesForLines(const QByteArray &known, const QStringList &lines, TextEncoding encodingIfNew,
                         TextEncoding *used)
{
    QString text = joinLinesCrLf(lines);
    if (!lines.isEmpty() && !known.isEmpty()) {
        const QString old = decodeText(known).text;
        const qsizetype lastStart = std::max(old.lastIndexOf(u'\n'), old.lastIndexOf(u'\r')) + 1;
        if (!old.isEmpty() && !endsWithBreak(old) && QStringView(old).sliced(lastStart) == lines.constLast())
            text.chop(2);
    }
    return bytesForText(known, text, encodingIfNew, used);
}

namespace {
std::function<void(const QString &)> &raceHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
}  // namespace

void setWriteRaceHookForTests(std::function<void(const QString &path)> hook)
{
    raceHook() = std::move(hook);
}

GuardedWrite writeGuarded(KnownFile &file, const QByteArray &bytes, const QDateTime &now)
{
    GuardedWrite g;
    // What the file should still hold for our write to go ahead without keeping a copy.
    bool baseExists = file.stamp.exists;
    // The known bytes (or, once let go, their size and hash) until a race shows another base.
    std::optional<QByteArray> base;
    const auto isBase = [&](const QByteArray &disk) { return base ? disk == *base : file.holds(disk); };
    // A file replaced again and again during our write is given a few chances, then left alone.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool ok = false, exists = false;
        const QByteArray disk = readFileBytes(file.path, &ok, &exists);
        if (exists && !ok) {
            g.write.error = QStringLiteral("ファイルを読み込めないため、上書きしません。");
            g.write.errorCode = EIO;
            return g;
        }
        if (exists && disk == bytes) {
            // Already there (written by another program, or by us before): nothing to write.
            file.remember(bytes);
            g.write.ok = true;
            return g;
        }
        if (exists && !(baseExists && isBase(disk))) {
            // Changed outside: the outside version is kept first (the newest one, when it changed
            // again during our write).
            const QString copy = g.outsideCopy.isEmpty() ? outsideCopyName(file.path, now) : g.outsideCopy;
            const WriteResult c = writeFileAtomic(copy, disk);
            if (!c.ok) {
                g.write = c;
                return g;
            }
            g.outsideCopy = copy;
        }
        const FileStamp expected = exists ? FileStamp::ofBytes(disk, file.path) : FileStamp::missing();
        g.write = writeFileAtomic(file.path, bytes,
                                  [&] {
                                      if (raceHook())
                                          raceHook()(file.path);
                                      return FileStamp::of(file.path) == expected;
                                  });
        if (g.write.ok) {
            file.remember(bytes);
            g.written = true;
            return g;
        }
        if (!g.write.cancelled)
            return g;
        // Changed between our look and the rename: what we looked at is no longer the outside
        // version; look again.
        baseExists = exists;
        base = disk;
    }
    return g;
}

QString outsideKeptMessage(const QString &path, const QString &copy)
{
    const QFileInfo f(path), c(copy);
    return f.fileName() + QStringLiteral(" は Zetto の外でも変更されていました。Zetto の内容を保存し、外の内容を ")
        + c.fileName() + QStringLiteral(" に残しました。\r\n\r\nフォルダ: ") + f.absolutePath();
}

QString undecodableBytesMessage(const QString &path)
{
    return QFileInfo(path).fileName()
        + QStringLiteral(" に読み取れない文字があります。元のバイトは保存時にそのまま残します。\r\n\r\nフォルダ: ")
        + QFileInfo(path).absolutePath();
}

}  // namespace zt
