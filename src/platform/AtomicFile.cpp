#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zt {

WriteResult writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    WriteResult r;
    QSaveFile f(path);
    // Windows data folders are often shared by hand; a read-only sibling must not be replaced
    // silently, and QSaveFile falls back to a direct write where renaming is impossible. Keep it
    // strictly atomic.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = f.errorString();
        return r;
    }
    if (f.write(bytes) != bytes.size()) {
        r.error = f.errorString();
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) {
        r.error = f.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

QByteArray readFileBytes(const QString &path, bool *ok, bool *exists)
{
    QFile f(path);
    const bool there = f.exists();
    if (exists)
        *exists = there;
    if (!there) {
        if (ok)
            *ok = true;
        return {};
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray data = f.readAll();
    if (ok)
        *ok = f.error() == QFileDevice::NoError;
    return data;
}

WriteResult copyFileAtomic(const QString &from, const QString &to)
{
    bool ok = false;
    bool exists = false;
    QByteArray data = readFileBytes(from, &ok, &exists);
    if (!exists || !ok) {
        WriteResult r;
        r.error = exists ? QStringLiteral("cannot read %1").arg(from)
                         : QStringLiteral("%1 does not exist").arg(from);
        return r;
    }
    return writeFileAtomic(to, data);
}

}  // namespace zt
