// Feeds arbitrary bytes to the schedule list's reader. Besides not crashing or hanging: every line
// of the file is kept (records as rows, the rest for the write) in file order; every row has all
// its columns and a nearest occurrence; a close with no edit writes nothing; a delete writes every
// other line back, and reading that file again gives the same lines (kept stand-ins may read
// otherwise when the file has to change its encoding).
#include "FuzzCommon.h"
#include "platform/Clock.h"
#include "schedule/ScheduleList.h"

#include <algorithm>

#define check FUZZ_CHECK

namespace {

class FixedClock : public zt::IClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 5, 15), QTime(12, 0)); }
};

class NoBoxes : public zt::IMessageBoxes {
public:
    int shown = 0;
    zt::BoxAnswer show(const QString &, const QString &, zt::BoxIcon, zt::BoxButtons) override
    {
        ++shown;
        return zt::BoxAnswer::Yes;
    }
};

bool holiday(const QDate &d) { return d.day() == 31 || d.dayOfWeek() == 1; }

QStringList sorted(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FixedClock clock;
    zt::setClock(&clock);
    const QByteArray bytes = zt::fuzz::bytesOf(data, size);
    const QStringList lines = zt::splitLines(zt::decodeText(bytes).text);
    const QString path = zt::fuzz::scratch().filePath(QStringLiteral("Schedule.dat"));
    zt::fuzz::writeRaw(path, bytes);

    zt::ScheduleListModel list(holiday);
    check(list.Load(path));
    check(list.FileLines() == lines);
    int records = 0;
    for (const QString &l : lines) {
        zt::ScheduleLine rec;
        records += zt::ParseScheduleLine(l, &rec);
    }
    check(list.DataRowCount() == records);
    for (int r = 1; r < list.RowCount(); ++r) {
        const QStringList cells = list.RowCells(r);
        check(cells.size() == zt::kScheduleListColumns);
        check(!cells.at(zt::slcNext).isEmpty() && !cells.at(zt::slcDistance).isEmpty());
        check(cells.at(zt::slcDays).toLongLong() + 30000 == cells.at(zt::slcSortNear).toLongLong()
              || -cells.at(zt::slcDays).toLongLong() + 30000 == cells.at(zt::slcSortNear).toLongLong());
    }

    // Opening sorts; no line is lost and a close with no edit writes nothing.
    check(list.Open(path));
    check(sorted(list.FileLines()) == sorted(lines));
    NoBoxes boxes;
    const zt::ScheduleListModel::CloseResult unchanged = list.SaveOnClose(boxes);
    check(unchanged.close && !unchanged.written && boxes.shown == 0);
    check(zt::fuzz::readRaw(path) == bytes);
    if (list.DataRowCount() == 0)
        return 0;

    // A delete writes every other line back.
    list.SetCurrentRow(1);
    QStringList expected = list.FileLines();
    check(list.DeleteCurrent(boxes));
    const QStringList after = list.FileLines();
    check(after.size() == expected.size() - 1);
    check(list.SaveOnClose(boxes).close);
    if (zt::fuzz::isOddUtf16(bytes))
        return 0;
    zt::ScheduleListModel again(holiday);
    check(again.Load(path));
    // When the kept lines in their new order would be read in another encoding (mark-like bytes
    // first, or code page 932 bytes that now pass for UTF-8), the file is written in UTF-8 with a
    // mark: a kept stand-in byte may then read as an ASCII character or join its neighbours.
    const QStringList reread = again.FileLines();
    check(reread.size() == after.size());
    for (qsizetype i = 0; i < reread.size(); ++i)
        check(reread[i] == after[i] || zt::fuzz::writtenTextSurvives(reread[i], after[i]));
    check(again.DataRowCount() == records - 1);
    return 0;
}
