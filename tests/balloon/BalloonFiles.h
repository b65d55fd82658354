#pragma once
// Raw file access for the balloon tests: bytes in and out as they are on disk, and text as the
// list writes it (code page 932).
#include <QFile>
#include <QTest>

#include "platform/TextCodec.h"

namespace zt::test {

inline QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray cp932(const QString &s) { return encodeText(s, TextEncoding::Cp932); }

}  // namespace zt::test
