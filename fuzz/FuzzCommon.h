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

// A line that was edited and holds stand-ins cannot always give each one back as its byte: one odd
// byte in the middle of UTF-16 would shift every character after it, so the store writes the whole
// file in UTF-8, where the byte reads back as itself if it is ASCII and as a stand-in otherwise.
// Compared this way, only the characters a person wrote must come back exactly.
inline QString looseStandIns(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c.unicode() >= 0xF700 && c.unicode() <= 0xF7FF) {
            if (c.unicode() < 0xF780)
                out += QChar(char16_t(c.unicode() - 0xF700));
        } else {
            out += c;
        }
    }
    return out;
}

// What a person wrote survives: the characters of `want` that are not stand-ins come back in order
// in `got`. Stand-in bytes side by side may form a character of the encoding written (a broken
// lead byte and its neighbours in UTF-8 or code page 932); their bytes are kept, only how they show
// changes, and no encoding avoids that for every byte string.
inline bool writtenTextSurvives(const QString &got, const QString &want)
{
    qsizetype at = 0;
    for (QChar c : want) {
        if (c.unicode() >= 0xF700 && c.unicode() <= 0xF7FF)
            continue;
        at = got.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

inline bool isUtf16(const QByteArray &b) { return b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF"); }
// Also open: in UTF-16 with an odd number of bytes, the stand-in for the last byte cannot survive a
// rewrite of its line (written as one byte it shifts everything after it; written in UTF-8 it reads
// back as another character), so edits and saves of such files are only checked for not crashing.
inline bool isOddUtf16(const QByteArray &b) { return isUtf16(b) && b.size() % 2 == 1; }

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
