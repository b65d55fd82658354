#pragma once
// The one way the program writes a data file: through QSaveFile, so a crash or a full disk leaves the
// old file whole.
#include <QByteArray>
#include <QString>

namespace zt {

struct WriteResult {
    bool ok = false;
    QString error;  // the reason, for the message shown to the user
    explicit operator bool() const { return ok; }
};

// Writes the bytes to path atomically; the folder must exist.
WriteResult writeFileAtomic(const QString &path, const QByteArray &bytes);

// Reads a whole file. *exists is false for a missing file; the result is empty and *ok false when
// the file exists but cannot be read.
QByteArray readFileBytes(const QString &path, bool *ok = nullptr, bool *exists = nullptr);

// Copies a file byte for byte through writeFileAtomic (QFile::copy refuses to overwrite).
WriteResult copyFileAtomic(const QString &from, const QString &to);

}  // namespace zt
