#pragma once
// Holiday.dat in a data folder of its own, filled from tests/data/holiday/list.dat: a comment, an
// N-th Monday line, an empty line, 1231 before 0101, a line with text after its name, two malformed
// lines and a day February does not have. Code page 932, CR LF.
#include <QFile>

#include "TempDataFolder.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

namespace zt {

struct HolidayFixture {
    TempDataFolder data;
    QString file = data.path(QStringLiteral("Holiday.dat"));

    static QByteArray fixtureBytes()
    {
        QFile f(QStringLiteral(ZETTO_TEST_DATA "/holiday/list.dat"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The fixture's lines as text.
    static QStringList fixtureLines() { return splitLines(decodeText(fixtureBytes()).text); }

    explicit HolidayFixture(const QByteArray &bytes = fixtureBytes()) { write(bytes); }

    void write(const QByteArray &bytes) const
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    QByteArray bytes() const { return readFileBytes(file); }
    QStringList lines() const { return splitLines(decodeText(bytes()).text); }
};

}  // namespace zt
