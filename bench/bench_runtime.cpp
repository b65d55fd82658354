// Run-time log: the ten-second tick over a log of thirty years (one section per day), the start
// of a new day, and the report's rows of a whole year.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "calendar/KWCalendarCore.h"
#include "platform/AtomicFile.h"
#include "runtime/RunTimeLog.h"
#include "runtime/RunTimeReport.h"

namespace {

constexpr qint64 kFirstDay = 728000;  // 1994
constexpr int kDays = 30 * 365;

QByteArray thirtyYears()
{
    QByteArray b;
    for (int i = 0; i < kDays; ++i)
        b += "[" + QByteArray::number(kFirstDay + i) + "]\r\nS=30600000\r\nE=64800000\r\n"
             + (i % 7 == 0 ? QByteArray("M=\x89\xef\x8b\x63\r\n") : QByteArray());
    return b;
}

// One tick: look at the disk, move today's E, write the file atomically.
void BM_RecorderTick(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zetto.zdt"));
    zt::writeFileAtomic(path, thirtyYears());
    zt::RunTimeLog log(path);
    QDateTime now(zt::DateFromDayNumber(kFirstDay + kDays - 1), QTime(12, 0));
    for (auto _ : state) {
        now = now.addMSecs(10000);
        benchmark::DoNotOptimize(log.RecordRunTime(now, true).ok);
    }
}
BENCHMARK(BM_RecorderTick)->Unit(benchmark::kMillisecond);

// Start-up: a new day's section at the end of thirty years, read, added and written by a new
// recorder (the file is put back each time, out of the timing).
void BM_RecordStartOfDay(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zetto.zdt"));
    const QByteArray years = thirtyYears();
    const QDateTime now(zt::DateFromDayNumber(kFirstDay + kDays), QTime(8, 30));
    for (auto _ : state) {
        state.PauseTiming();
        zt::writeFileAtomic(path, years);
        state.ResumeTiming();
        zt::RunTimeLog log(path);
        benchmark::DoNotOptimize(log.RecordRunTime(now, false).ok);
    }
}
BENCHMARK(BM_RecordStartOfDay)->Unit(benchmark::kMillisecond);

// Opening the report: read the log, build a year and make every row of it.
void BM_ReportYear(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zetto.zdt"));
    zt::writeFileAtomic(path, thirtyYears());
    zt::KWCalendarCore calendar;
    for (auto _ : state) {
        zt::RunTimeLog log(path);
        log.Load();
        const QList<zt::RunTimeDay> days = log.Days();
        zt::RunTimeReport report(calendar);
        report.Build({kFirstDay + kDays - 365, kFirstDay + kDays - 1}, days);
        for (int i = 0; i < report.RowCount(); ++i)
            benchmark::DoNotOptimize(report.Row(i));
    }
}
BENCHMARK(BM_ReportYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
