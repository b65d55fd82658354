#pragma once
// Helpers shared by the fuzz targets: a check that stops the run with the line that failed, a
// private folder for files, and the question whether the codec is lossless yet.
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <concepts>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                          \
    do {                                                                                          \
        if (!(cond)) {                                                                            \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);              \
            abort();                                                                              \
        }                                                                                         \
    } while (0)

namespace zt::fuzz {

// The lossless codec (stand-ins for undecodable bytes, encodeEdited) brings the promise that a
// file read and written back without an edit keeps every byte. Until a codec with encodeEdited is
// built in, the byte-for-byte checks have nothing to hold the readers to and are left out.
template <class Bytes>
concept HasEncodeEdited = requires(const Bytes &b, const QString &s, TextEncoding e) {
    { encodeEdited(b, s, e) } -> std::convertible_to<QByteArray>;
};
inline constexpr bool kLosslessCodec = HasEncodeEdited<QByteArray>;

// The text without stand-ins. A stand-in inside a line that was edited cannot always go back to
// its byte (one odd byte in the middle of UTF-16 would shift every character after it), so edited
// lines are compared without them.
inline QString withoutStandIns(QString s)
{
    s.removeIf([](QChar c) { return c.unicode() >= 0xF700 && c.unicode() <= 0xF7FF; });
    return s;
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// One folder per process, removed at exit.
inline const QDir &scratch()
{
    static QTemporaryDir dir;
    static const QDir d(dir.path());
    return d;
}

inline void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// Files younger than a few seconds are compared byte for byte on every use by the settings store
// (their time stamp may not show a change yet); an old time stamp lets the fuzzer run at speed.
inline void makeOld(const QString &path)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

inline QByteArray readRaw(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace zt::fuzz
