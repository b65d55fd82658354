// Schedule file: load time and memory for files of mixed kinds with ten-year repetitions and for
// one daily record over a hundred years; the first questions after a load (one day, every day of
// the largest calendar view), and the per-day and per-minute queries the drawing and the reminder
// make once the months are known.
//
// Memory is measured once per case in a forked child: "peak_MiB" is the growth of the peak
// resident set during one load, "heap_MiB" the heap the loaded tables keep.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <malloc.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "calendar/Schedules.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

namespace {

zt::HolidayPredicate holidays()
{
    static const QSet<QDate> days = [] {
        QSet<QDate> s;
        for (int y = 1990; y <= 2110; ++y) {
            for (const auto &[m, d] : {std::pair{1, 1}, {2, 11}, {4, 29}, {5, 3}, {5, 4}, {5, 5},
                                       {8, 11}, {11, 3}, {11, 23}})
                s.insert(QDate(y, m, d));
        }
        return s;
    }();
    return [](const QDate &d) { return days.contains(d); };
}

// Mixed kinds, each repeating for ten years from a start spread over 2020.
QString mixedFile(int nRecords)
{
    static const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 30, -1};
    QStringList lines;
    for (int i = 0; i < nRecords; ++i) {
        const QDate start = QDate(2020, 1, 1).addDays(i % 366);
        const QDate last = start.addYears(10).addDays(-1);
        lines << zt::BuildScheduleLine(start.toString(QStringLiteral("yyyyMMdd")), 8 + i % 10,
                                       (i * 7) % 60, i % 3 == 0 ? 10 : 0, i % 2, 1,
                                       kinds[i % 10] < 0 ? ~kinds[i % 10] : kinds[i % 10],
                                       last.year(), last.month(), last.day(),
                                       QStringLiteral("予定その%1 会議室Ａ").arg(i),
                                       i % 4 == 0 ? QStringLiteral("https://example.com/m?id=%1").arg(i)
                                                  : QString(),
                                       kinds[i % 10] < 0);
    }
    return zt::joinLinesCrLf(lines);
}

QString dailyFile()
{
    return zt::joinLinesCrLf({zt::BuildScheduleLine("20000101", 9, 0, 5, 0, 1, 0, 2099, 12, 31,
                                                    QStringLiteral("毎日の予定"), QString(),
                                                    false)});
}

struct ScheduleFile {
    QTemporaryDir dir;
    QString path;
    explicit ScheduleFile(const QString &text)
        : path(dir.filePath(QStringLiteral("Schedule.dat")))
    {
        zt::writeFileAtomic(path, zt::encodeText(text, zt::TextEncoding::Cp932));
    }
};

long statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// One load in a child process: growth of the peak resident set and heap kept, in bytes.
std::pair<double, double> measureLoad(const QString &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {0, 0};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        {
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5");  // resets the peak to the current resident set
        }
        const long rss0 = statusKiB("VmRSS:");
        const size_t heap0 = mallinfo2().uordblks;
        zt::ScheduleStore s;
        s.SetHolidayPredicate(holidays());
        s.LoadScheduleFile(path);
        const double out[2] = {double(statusKiB("VmHWM:") - rss0) * 1024.0,
                               double(mallinfo2().uordblks - heap0)};
        (void)!write(fds[1], out, sizeof out);
        _exit(0);
    }
    close(fds[1]);
    double in[2] = {0, 0};
    (void)!read(fds[0], in, sizeof in);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return {in[0], in[1]};
}

void loadBenchmark(benchmark::State &state, const QString &text)
{
    ScheduleFile file(text);
    const auto [peak, heap] = measureLoad(file.path);
    for (auto _ : state) {
        zt::ScheduleStore s;
        s.SetHolidayPredicate(holidays());
        benchmark::DoNotOptimize(s.LoadScheduleFile(file.path));
    }
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["heap_MiB"] = heap / (1024.0 * 1024.0);
}

void BM_LoadMixed(benchmark::State &state)
{
    loadBenchmark(state, mixedFile(int(state.range(0))));
}
BENCHMARK(BM_LoadMixed)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadDaily100Years(benchmark::State &state)
{
    loadBenchmark(state, dailyFile());
}
BENCHMARK(BM_LoadDaily100Years)->Unit(benchmark::kMillisecond);

struct LoadedMixed {
    ScheduleFile file;
    zt::ScheduleStore store;
    explicit LoadedMixed(int nRecords) : file(mixedFile(nRecords))
    {
        store.SetHolidayPredicate(holidays());
        store.LoadScheduleFile(file.path);
    }
};

// Files of 10 and 1,000 records, loaded once for the query benchmarks.
const zt::ScheduleStore &loaded(int nRecords)
{
    static LoadedMixed small(10), large(1000);
    return nRecords <= 10 ? small.store : large.store;
}

// The days of 2024 and 2025 in turn, as the drawing asks them.
struct DayWalk {
    QDate d{2024, 1, 1};
    void next()
    {
        d = d.addDays(1);
        if (d.year() > 2025)
            d = QDate(2024, 1, 1);
    }
};

void BM_GetScheduleCount(benchmark::State &state)
{
    const zt::ScheduleStore &s = loaded(int(state.range(0)));
    DayWalk w;
    qint64 entries = 0;
    for (auto _ : state) {
        entries += s.GetScheduleCount(w.d.year(), w.d.month(), w.d.day());
        w.next();
    }
    benchmark::DoNotOptimize(entries);
    state.counters["entries_per_day"] = benchmark::Counter(double(entries) / double(state.iterations()));
}
BENCHMARK(BM_GetScheduleCount)->Arg(10)->Arg(1000);

void BM_GetScheduleList(benchmark::State &state)
{
    const zt::ScheduleStore &s = loaded(int(state.range(0)));
    DayWalk w;
    qsizetype chars = 0;
    for (auto _ : state) {
        chars += s.GetScheduleList(w.d.year(), w.d.month(), w.d.day()).size();
        w.next();
    }
    benchmark::DoNotOptimize(chars);
}
BENCHMARK(BM_GetScheduleList)->Arg(10)->Arg(1000);

// The first question after a load: one day, then every day of the largest view (12 x 10 months
// from 2024-01), as the first paint asks them. Each iteration loads afresh, outside the timing.
void firstQueries(benchmark::State &state, int nMonths)
{
    ScheduleFile file(mixedFile(1000));
    qint64 entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<zt::ScheduleStore>();
        s->SetHolidayPredicate(holidays());
        s->LoadScheduleFile(file.path);
        state.ResumeTiming();
        for (QDate d(2024, 1, 1); d < QDate(2024, 1, 1).addMonths(nMonths); d = d.addDays(1)) {
            entries += s->GetScheduleCount(d.year(), d.month(), d.day());
            if (nMonths == 0)
                break;
        }
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(entries);
}

void BM_FirstDayQuery(benchmark::State &state) { firstQueries(state, 0); }
BENCHMARK(BM_FirstDayQuery)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_FirstView12x10(benchmark::State &state) { firstQueries(state, 120); }
BENCHMARK(BM_FirstView12x10)->Iterations(10)->Unit(benchmark::kMillisecond);

// A minute's start or alarm question, as the reminder asks them every minute.
void minuteQueries(benchmark::State &state, bool alarm)
{
    const zt::ScheduleStore &s = loaded(1000);
    int minute = 0;
    for (auto _ : state) {
        int n = 0;
        QString text;
        const QString key = QString::asprintf("20240515%.2d%.2d", 8 + minute / 60 % 10, minute % 60);
        benchmark::DoNotOptimize(alarm ? s.GetScheduleNameAlarm(key, n, text)
                                       : s.GetScheduleName(key, n, text));
        ++minute;
    }
}

void BM_GetScheduleName(benchmark::State &state) { minuteQueries(state, false); }
BENCHMARK(BM_GetScheduleName);

void BM_GetScheduleNameAlarm(benchmark::State &state) { minuteQueries(state, true); }
BENCHMARK(BM_GetScheduleNameAlarm);

}  // namespace

BENCHMARK_MAIN();
