// Calendar costs paid at start-up and on every paint.
#include <benchmark/benchmark.h>

#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/LunarCalendar.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>

using namespace zt;

// The built-in holidays, set up when each calendar is created and on every holiday-file load, and
// worked out for the year the first window shows.
static void BM_BuiltInHolidayTable(benchmark::State &state)
{
    for (auto _ : state) {
        HolidayTable t;
        benchmark::DoNotOptimize(t.GetHolidayName(QDate(2026, 12, 15)));
    }
}
BENCHMARK(BM_BuiltInHolidayTable)->Unit(benchmark::kMillisecond);

// A hand-made holiday file of N lines "MMDD,1,9999,name" (every day of the year in turn), loaded as
// at start-up and asked for the month the first window shows. The cost must follow the lines, not
// lines x years.
static void BM_LoadHolidayFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    QStringList lines;
    QDate d(2024, 1, 1);
    for (int i = 0; i < state.range(0); ++i, d = d.addDays(1))
        lines << QStringLiteral("%1,1,9999,休日%2").arg(d.toString(QStringLiteral("MMdd"))).arg(i);
    writeFileAtomic(path, encodeText(joinLinesCrLf(lines), TextEncoding::Cp932));
    for (auto _ : state) {
        HolidayTable t;
        t.LoadHolidayFile(path);
        benchmark::DoNotOptimize(t.GetHolidayName(QDate(2026, 12, 15)));
    }
}
BENCHMARK(BM_LoadHolidayFile)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Holiday lookups, as the painting asks for every cell.
static void BM_IsHoliday(benchmark::State &state)
{
    HolidayTable t;
    QDate d(2024, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.IsHoliday(YYYYMMDDtoKey(d)));
        d = d.addDays(1);
        if (d.year() > 2030)
            d = QDate(2024, 1, 1);
    }
}
BENCHMARK(BM_IsHoliday);

// The rokuyō of one day (asked for every cell of every painted month).
static void BM_RokuyouOfDay(benchmark::State &state)
{
    KWCalendarCore core;
    TDateTime dt = CalendarDate(2024, 1, 1);
    benchmark::DoNotOptimize(core.GetRokuyou(dt));  // the day table is built once, before timing
    for (auto _ : state) {
        benchmark::DoNotOptimize(core.GetRokuyou(dt));
        dt += 1;
        if (dt > CalendarDate(2039, 12, 31))
            dt = CalendarDate(2001, 1, 1);
    }
}
BENCHMARK(BM_RokuyouOfDay);

// The index alone (no name text).
static void BM_RokuyouIndex(benchmark::State &state)
{
    QDate d(2001, 1, 1);
    benchmark::DoNotOptimize(RokuyouIndex(d));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RokuyouIndex(d));
        d = d.addDays(1);
        if (d.year() > 2039)
            d = QDate(2001, 1, 1);
    }
}
BENCHMARK(BM_RokuyouIndex);

// Regenerating the lunar month table from the astronomy (generator and test only).
static void BM_ComputeLunarMonths(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeLunarMonths(RokuyouFirstDay(), RokuyouLastDay()).size());
}
BENCHMARK(BM_ComputeLunarMonths)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
