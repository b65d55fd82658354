// Feeds arbitrary bytes to the run-time log as BASE.zdt. Besides not crashing or hanging: reading
// writes nothing; a report over the whole log builds and every row of its ends reads; a recording
// keeps every line of the file in its order (once the codec is lossless) and every day the file
// had, gives today a start and an end, and never moves a start a tick cannot move; a memo written
// reads back as one line.
#include "FuzzCommon.h"
#include "calendar/KWCalendarCore.h"
#include "runtime/RunTimeLog.h"
#include "runtime/RunTimeReport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratch().filePath(QStringLiteral("zetto.zdt"));
    writeRaw(path, bytes);

    zt::RunTimeLog log(path);
    FUZZ_CHECK(log.Load());
    const QList<zt::RunTimeDay> days = log.Days();
    FUZZ_CHECK(readRaw(path) == bytes);

    // The moment comes from the input too: today is the file's last day (a recording changes its
    // lines) or a day the file does not have (a recording only adds lines).
    bool todayInFile = !days.isEmpty() && size % 2 == 0;
    qint64 today = todayInFile ? days.last().day : 739000;
    for (const zt::RunTimeDay &d : days)
        todayInFile |= d.day == today;
    const qint32 t = qint32((size * 7919u) % zt::kMsPerDay);
    static zt::KWCalendarCore calendar;
    zt::RunTimeReport report(calendar);
    report.Build(zt::ReportPeriod({}, days, today), days);
    FUZZ_CHECK(report.RowCount() >= 1);
    FUZZ_CHECK(report.Row(0).date.isValid());
    FUZZ_CHECK(report.Row(report.RowCount() - 1).date.isValid());

    zt::IniFile edited = log.Ini();
    std::optional<qint32> startBefore;
    for (const zt::RunTimeDay &d : days) {
        if (d.day == today)
            startBefore = d.start;
    }
    zt::RecordRunTimeIn(edited, today, t, true);
    const zt::IniFile back = zt::IniFile::fromBytes(edited.toBytes());
    const QList<zt::RunTimeDay> after = zt::RunTimeDays(back);
    for (const zt::RunTimeDay &d : days) {
        bool found = false;
        for (const zt::RunTimeDay &a : after)
            found |= a.day == d.day;
        FUZZ_CHECK(found);
    }
    bool recorded = false;
    for (const zt::RunTimeDay &a : after) {
        if (a.day != today)
            continue;
        recorded = true;
        if (isOddUtf16(bytes))
            break;
        FUZZ_CHECK(a.end == std::optional<qint32>(t));
        FUZZ_CHECK(a.start == (startBefore ? startBefore : std::optional<qint32>(t)));
    }
    FUZZ_CHECK(recorded);

    if constexpr (kLosslessCodec) {
        FUZZ_CHECK(log.Ini().toBytes() == bytes);
        if (!isOddUtf16(bytes) && !todayInFile) {
            const QStringList &was = log.Ini().lines();
            const QStringList &now = back.lines();
            qsizetype at = 0;
            for (const QString &line : was) {
                while (at < now.size() && now[at] != line)
                    ++at;
                FUZZ_CHECK(at < now.size());
                ++at;
            }
        }
    }

    zt::IniFile memo = log.Ini();
    const QString text = QString::fromUtf8(bytes.right(40));
    zt::WriteDayMemoIn(memo, today, text);
    if (!isOddUtf16(bytes) && !text.isEmpty()) {
        const QList<zt::RunTimeDay> withMemo = zt::RunTimeDays(zt::IniFile::fromBytes(memo.toBytes()));
        for (const zt::RunTimeDay &a : withMemo) {
            if (a.day == today)
                // A private-use character of the stand-in range is written as the byte it
                // stands for, like every stand-in; two such bytes side by side may read as one
                // character of the file's encoding.
                FUZZ_CHECK(a.memo == zt::OneLineMemo(text)
                           || zt::fuzz::looseStandIns(a.memo) == zt::fuzz::looseStandIns(zt::OneLineMemo(text))
                           || zt::fuzz::writtenTextSurvives(a.memo, zt::OneLineMemo(text)));
        }
    }
    return 0;
}
