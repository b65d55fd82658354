// The reminder loop's share of the one-second tick: a tick inside a minute already looked at (59
// of 60 ticks) and the first tick of a minute (the alarm, hint and start queries), over a loaded
// schedule file of 10 000 records repeating for ten years.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "calendar/Schedules.h"
#include "platform/TextCodec.h"
#include "schedule/ReminderLoop.h"

namespace {

// The query functions capture this to reach the store, so an instance must stay where it was
// built; loaded() keeps the single one in a static.
struct Loaded {
    QTemporaryDir dir;
    zt::ScheduleStore store;
    zt::ReminderQueries q;
    Loaded()
    {
        QStringList lines;
        for (int i = 0; i < 10000; ++i) {
            // 2020 is a leap year, so i % 366 starts records on every day of it and returns to 1
            // January at i = 366. That first record runs until 31 December 2029.
            const QDate start = QDate(2020, 1, 1).addDays(i % 366);
            const QDate last = start.addYears(10).addDays(-1);
            lines << zt::BuildScheduleLine(start.toString(QStringLiteral("yyyyMMdd")), i % 24, (i * 7) % 60,
                                           10, i % 2, 1, i % 8, last.year(), last.month(), last.day(),
                                           QStringLiteral("予定%1").arg(i), QStringLiteral("https://example.com/%1").arg(i),
                                           false);
        }
        const QString path = dir.path() + QStringLiteral("/Schedule.dat");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(zt::joinLinesCrLf(lines).toUtf8());
        // Closing flushes the buffered lines to disk; without it the load below could read a
        // truncated file.
        f.close();
        store.LoadScheduleFile(path);
        q.scheduleAlarm = [this](const QString &k, int &a, QString &h) { return store.GetScheduleNameAlarm(k, a, h); };
        q.scheduleStart = [this](const QString &k, int &o, QString &u) { return store.GetScheduleName(k, o, u); };
        // Always empty, so the hint query adds next to nothing to the measured tick.
        q.balloonHint = [](int, int) { return std::optional<zt::BalloonHintDue>(); };
    }
};

Loaded &loaded()
{
    static Loaded l;
    return l;
}

void BM_TickSameMinute(benchmark::State &state)
{
    Loaded &l = loaded();
    zt::ReminderLoop loop;
    const QDateTime t(QDate(2024, 5, 15), QTime(14, 30, 0));
    // This untimed tick uses up the first look at 14:30. Each timed tick then passes 14:30:01, the
    // same minute again.
    loop.Tick(t, false, false, l.q);
    for (auto _ : state)
        benchmark::DoNotOptimize(loop.Tick(t.addSecs(1), false, false, l.q));
}
BENCHMARK(BM_TickSameMinute);

void BM_TickNewMinute(benchmark::State &state)
{
    Loaded &l = loaded();
    zt::ReminderLoop loop;
    QDateTime t(QDate(2024, 5, 15), QTime(0, 0, 0));
    for (auto _ : state) {
        // Stepping before the tick makes 00:01 the first minute asked for, and every pass enters a
        // new one; 1,440 passes cover a day of the schedule.
        t = t.addSecs(60);
        benchmark::DoNotOptimize(loop.Tick(t, false, false, l.q));
    }
}
BENCHMARK(BM_TickNewMinute);

}  // namespace

BENCHMARK_MAIN();
