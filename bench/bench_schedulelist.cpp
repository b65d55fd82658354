// Schedule list: opening (read, parse, nearest occurrence of every record, farthest-first sort) for
// files of mixed kinds, and the nearest occurrence of records that repeat from the year 1 to 9999,
// which must cost the same as those of this year.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "calendar/Schedules.h"
#include "fakes/FakeClock.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "schedule/ScheduleList.h"

namespace {

bool holiday(const QDate &d)
{
    return (d.month() == 1 && d.day() == 1) || (d.month() == 5 && d.day() >= 3 && d.day() <= 5);
}

// Mixed kinds, ten-year repetitions from starts spread over 2020, one comment in ten lines.
QString mixedFile(int nRecords, bool bForever)
{
    static const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 30, -1};
    QStringList lines;
    for (int i = 0; i < nRecords; ++i) {
        if (i % 10 == 9)
            lines << QStringLiteral("/ コメント %1").arg(i);
        const QDate start = bForever ? QDate(1, 1, 1).addDays(i % 366) : QDate(2020, 1, 1).addDays(i % 366);
        const QDate last = bForever ? QDate(9999, 12, 31) : start.addYears(10).addDays(-1);
        const int k = kinds[i % 10];
        lines << zt::BuildScheduleLine(start.toString(QStringLiteral("yyyyMMdd")), 8 + i % 10,
                                       (i * 7) % 60, 10, 0, 1, k < 0 ? ~k : k, last.year(),
                                       last.month(), last.day(),
                                       QStringLiteral("予定その%1 会議室Ａ").arg(i), QString(), k < 0);
    }
    return zt::joinLinesCrLf(lines);
}

void openBenchmark(benchmark::State &state, bool bForever)
{
    zt::FakeClock clock(QDateTime(QDate(2024, 5, 15), QTime(12, 0)));
    zt::setClock(&clock);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    zt::writeFileAtomic(path, zt::encodeText(mixedFile(int(state.range(0)), bForever),
                                             zt::TextEncoding::Cp932));
    int rows = 0;
    for (auto _ : state) {
        zt::ScheduleListModel list(holiday);
        list.Open(path);
        rows = list.DataRowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["us_per_row"] =
        benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    zt::setClock(nullptr);
}

void BM_OpenList(benchmark::State &state)
{
    openBenchmark(state, false);
}
BENCHMARK(BM_OpenList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every record repeats from the year 1 to 9999.
void BM_OpenListForever(benchmark::State &state)
{
    openBenchmark(state, true);
}
BENCHMARK(BM_OpenListForever)->Arg(1000)->Unit(benchmark::kMillisecond);

// One record's nearest occurrence by kind, starting in 2024 or in the year 1.
void BM_NextScheduleDate(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const int year = int(state.range(1));
    zt::ScheduleLine rec;
    rec.nYYYY = year;
    rec.nMM = 1;
    rec.nDD = kind == 7 ? 1 : 31;
    rec.nLoop = 1;
    rec.nKind = kind;
    rec.nYYYY2 = 9999;
    rec.nMM2 = 12;
    rec.nDD2 = 31;
    const QDate today(2024, 5, 15);
    for (auto _ : state)
        benchmark::DoNotOptimize(zt::NextScheduleDate(rec, today, holiday));
}
BENCHMARK(BM_NextScheduleDate)
    ->ArgNames({"kind", "from"})
    ->ArgsProduct({{0, 2, 4, 7, 30}, {2024, 1}});

}  // namespace

BENCHMARK_MAIN();
