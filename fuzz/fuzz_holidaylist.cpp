// Feeds arbitrary bytes to the holiday list as Holiday.dat. Besides not crashing or hanging: the
// list shows exactly the lines the calendar reads as day-of-month holidays it can edit, a close with
// no edit writes nothing, and after an edit (a row changed, one deleted, one added) every line the
// list does not show comes back, in its order, with the edit applied.
#include "FuzzCommon.h"
#include "holiday/HolidayList.h"

namespace {

struct NoBoxes : zt::IMessageBoxes {
    zt::BoxAnswer show(const QString &, const QString &, zt::BoxIcon, zt::BoxButtons) override
    {
        return zt::BoxAnswer::Yes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt;
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratch().filePath(QStringLiteral("Holiday.dat"));
    writeRaw(path, bytes);

    HolidayList list;
    FUZZ_CHECK(list.Load(path));
    const QStringList lines = splitLines(decodeText(bytes).text);
    QStringList hidden;
    int shown = 0;
    for (const QString &l : lines) {
        HolidayRow r;
        if (ParseHolidayListLine(l, &r))
            ++shown;
        else
            hidden << l;
    }
    FUZZ_CHECK(list.RowCount() == shown);
    for (int i = 1; i < list.RowCount(); ++i)
        FUZZ_CHECK(list.Row(i - 1).AscendingKey() <= list.Row(i).AscendingKey());
    FUZZ_CHECK(list.FileLines() == lines);
    const HolidayList::SaveResult none = list.Save(QDateTime::currentDateTime());
    FUZZ_CHECK(none.write.ok && !none.written);
    FUZZ_CHECK(readRaw(path) == bytes);

    NoBoxes yes;
    int current = list.RowCount() > 1 ? list.DeleteRow(1, yes) : -1;
    if (current >= 0)
        list.SetRow(current, HolidayEntry{2, 29, 2000, 2100, QStringLiteral("閏日")});
    list.SetRow(-1, HolidayEntry{12, 31, 1900, 2100, QStringLiteral("大晦日")});
    const HolidayList::SaveResult s = list.Save(QDateTime::currentDateTime());
    FUZZ_CHECK(s.write.ok && s.written);
    if (isOddUtf16(bytes))
        return 0;

    HolidayList again;
    FUZZ_CHECK(again.Load(path));
    const QStringList back = splitLines(decodeText(readRaw(path)).text);
    // The hidden lines come back in their order among the written ones (compared loosely where a
    // stand-in had to become its character, see FuzzCommon.h).
    qsizetype at = 0;
    for (const QString &h : hidden) {
        const QString want = looseStandIns(h);
        while (at < back.size() && looseStandIns(back[at]) != want)
            ++at;
        FUZZ_CHECK(at < back.size());
        ++at;
    }
    FUZZ_CHECK(back.last() == QStringLiteral("1231,1900,2100,大晦日"));
    FUZZ_CHECK(again.RowCount() == shown - (shown > 1 ? 1 : 0) + 1);
    return 0;
}
