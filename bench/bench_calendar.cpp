// Calendar costs paid at start-up and on every paint.
#include <benchmark/benchmark.h>

#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/LunarCalendar.h"

using namespace zt;

// The built-in holiday table, built when each calendar is created and on every holiday-file load.
static void BM_BuiltInHolidayTable(benchmark::State &state)
{
    for (auto _ : state) {
        HolidayTable t;
        benchmark::DoNotOptimize(t.Holidays().Count());
    }
}
BENCHMARK(BM_BuiltInHolidayTable)->Unit(benchmark::kMillisecond);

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
