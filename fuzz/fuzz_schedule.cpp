// Feeds arbitrary bytes to the schedule file reader. Besides not crashing or hanging: every record
// line reads back the same after it is written again, its occurrences are in date order inside
// the years 1 ... 9999 and never after the last date (but for the first), and saving the file
// and loading it again gives the same lines (a file already in order: the same bytes, once the
// codec is lossless). The store's answers for a span are the record's own walk from its start:
// a record is listed on each day of its walk and on no other day near them.
#include "FuzzCommon.h"
#include "calendar/Schedules.h"

#define check FUZZ_CHECK

namespace {

bool sameRecord(const zt::ScheduleLine &a, const zt::ScheduleLine &b)
{
    return a.nYYYY == b.nYYYY && a.nMM == b.nMM && a.nDD == b.nDD && a.nHH == b.nHH
           && a.nNN == b.nNN && a.nAlarm == b.nAlarm && (a.nOpen == 1) == (b.nOpen == 1)
           && (a.nLoop == 1) == (b.nLoop == 1) && a.nKind == b.nKind && a.bAllDay == b.bAllDay
           && a.nYYYY2 == b.nYYYY2 && a.nMM2 == b.nMM2 && a.nDD2 == b.nDD2 && a.sName == b.sName
           && a.sURL == b.sURL;
}

void checkLine(const QString &line)
{
    zt::ScheduleLine rec;
    if (!zt::ParseScheduleLine(line, &rec))
        return;

    const QString written = zt::BuildScheduleLine(
        QString::asprintf("%.4d%.2d%.2d", rec.nYYYY, rec.nMM, rec.nDD), rec.nHH, rec.nNN,
        rec.nAlarm, rec.nOpen, rec.nLoop, rec.nKind, rec.nYYYY2, rec.nMM2, rec.nDD2, rec.sName,
        rec.sURL, rec.bAllDay);
    zt::ScheduleLine back;
    check(zt::ParseScheduleLine(written, &back));
    check(sameRecord(rec, back));

    const QDate start(rec.nYYYY, rec.nMM, rec.nDD);
    const QDate last(rec.nYYYY2, rec.nMM2, rec.nDD2);
    const bool monthEnd = rec.nKind >= 3 && rec.nKind <= 5;
    QDate prev;
    int n = 0;
    zt::ExpandScheduleLine(rec, [](const QDate &d) { return d.day() == 13; },
                           [&](const QDate &d) {
                               check(d.isValid() && d.year() >= 1 && d.year() <= 9999);
                               check(!prev.isValid() || prev < d);
                               if (n == 0 && !monthEnd)
                                   check(d == start);
                               if (n > 0)
                                   check(d <= last);
                               prev = d;
                               return ++n < 2000;
                           });
    if (rec.nLoop != 1)
        check(n == (monthEnd ? 0 : 1));
}

bool listsLine(const zt::ScheduleStore &s, const QDate &d, int nLine)
{
    for (const zt::TScheduleRecord &r : s.GetScheduleRecords(d.year(), d.month(), d.day())) {
        if (r.nLine == nLine)
            return true;
    }
    return false;
}

// The first occurrences of the line's walk, and the days around each of them.
void checkSpanAnswers(const zt::ScheduleStore &s, const QString &line, int nLine,
                      const zt::HolidayPredicate &isHoliday)
{
    zt::ScheduleLine rec;
    if (!zt::ParseScheduleLine(line, &rec))
        return;
    QList<QDate> walk;
    zt::ExpandScheduleLine(rec, isHoliday, [&](const QDate &d) {
        walk.append(d);
        return walk.size() < 40;
    });
    const bool whole = walk.size() < 40;
    for (int k = 0; k < walk.size(); ++k) {
        check(listsLine(s, walk[k], nLine));
        // Days between this occurrence and the next (or a few after the last one) are empty.
        if (k + 1 == walk.size() && !whole)
            break;
        const QDate end = k + 1 < walk.size() ? walk[k + 1] : walk[k].addDays(3);
        for (QDate d = walk[k].addDays(1); d < end && d < walk[k].addDays(40); d = d.addDays(1))
            check(!listsLine(s, d, nLine));
    }
    // Nothing before the first occurrence.
    if (!walk.isEmpty())
        check(!listsLine(s, walk.first().addDays(-1), nLine));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = zt::splitLines(zt::decodeText(bytes).text);
    for (const QString &line : lines)
        checkLine(line);

    const QString path = zt::fuzz::scratch().filePath(QStringLiteral("Schedule.dat"));
    zt::fuzz::writeRaw(path, bytes);
    const zt::HolidayPredicate mondays = [](const QDate &d) { return d.dayOfWeek() == 1; };
    zt::ScheduleStore s;
    s.SetHolidayPredicate(mondays);
    check(s.LoadScheduleFile(path));
    check(s.ScheduleDatas() == lines);
    for (int i = 0; i < std::min<int>(int(lines.size()), 32); ++i)
        checkSpanAnswers(s, lines.at(i), i, mondays);

    // Saving keeps every line (sorted) and the same tables.
    check(s.SaveScheduleFile().ok);
    if (zt::fuzz::isOddUtf16(bytes))
        return 0;
    QStringList saved = s.ScheduleDatas();
    zt::ScheduleStore again;
    again.SetHolidayPredicate(mondays);
    check(again.LoadScheduleFile(path));
    check(again.ScheduleDatas() == saved);
    QStringList sortedIn = lines;
    std::sort(sortedIn.begin(), sortedIn.end());
    std::sort(saved.begin(), saved.end());
    check(saved == sortedIn);
    if constexpr (zt::fuzz::kLosslessCodec) {
        if (s.ScheduleDatas() == lines)
            check(zt::fuzz::readRaw(path) == bytes);
    }
    check(again.RecordCount() == s.RecordCount());
    return 0;
}
