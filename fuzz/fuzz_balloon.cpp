// Feeds arbitrary bytes to the balloon hint reader as BalloonHint.dat. Besides not crashing or
// hanging: every line of the file is kept (entries, comments and lines the list cannot show), the
// entries are in time order with clean messages, the lookup answers as the first entry of each
// time says, a save with no edit leaves the file alone, and an added entry is saved and read back
// with every other line still there.
#include "FuzzCommon.h"
#include "balloon/BalloonHintBook.h"

#include <QSet>

namespace {

QStringList sortedLoose(QStringList lines)
{
    for (QString &l : lines)
        l = zt::fuzz::looseStandIns(l);
    lines.sort();
    return lines;
}

void checkBook(const zt::BalloonHintBook &book, const QStringList &fileLines)
{
    FUZZ_CHECK(sortedLoose(book.Lines()) == sortedLoose(fileLines));
    QSet<QString> seen;
    for (int r = 1; r <= book.RowCount(); ++r) {
        const zt::BalloonHintEntry &e = book.Row(r);
        FUZZ_CHECK(e.nHH >= 0 && e.nHH <= 23 && e.nNN >= 0 && e.nNN <= 59);
        FUZZ_CHECK(e.sMsg.size() <= zt::kBalloonHintMaxMessage);
        FUZZ_CHECK(!e.sMsg.contains(u'\r') && !e.sMsg.contains(u'\n'));
        if (r > 1)
            FUZZ_CHECK(book.Row(r - 1).nHH * 60 + book.Row(r - 1).nNN <= e.nHH * 60 + e.nNN);
        if (seen.contains(e.key()))
            continue;
        seen.insert(e.key());
        // The first entry of a time decides.
        const QString due = book.ShowBalloonHint(e.nHH, e.nNN);
        FUZZ_CHECK(due == (e.bShow ? e.sMsg : QString()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratch().filePath(QStringLiteral("BalloonHint.dat"));
    writeRaw(path, bytes);

    zt::BalloonHintBook book;
    FUZZ_CHECK(book.Load(path));
    const QStringList lines = zt::splitLines(zt::decodeText(bytes).text);
    checkBook(book, lines);

    // Nothing changed: nothing is written.
    FUZZ_CHECK(!book.IsModified());
    FUZZ_CHECK(book.SaveBalloonHintList().ok);
    FUZZ_CHECK(readRaw(path) == bytes);

    // An added entry: saved, read back, every other line still there.
    const QString added = QStringLiteral("1,2358,追加, fuzz");
    book.SetEntry(-1, true, 23, 58, QStringLiteral("追加, fuzz"));
    FUZZ_CHECK(book.SaveBalloonHintList().ok);
    if (isOddUtf16(bytes))
        return 0;
    zt::BalloonHintBook again;
    FUZZ_CHECK(again.Load(path));
    checkBook(again, QStringList(lines) << added);
    return 0;
}
