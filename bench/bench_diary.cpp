// The diary scan at start-up: every yyyymmdd.txt under the diary folder marks its day. Measured
// over ten years of diaries (2,000 files, as a long-time user has) against one month's folder,
// the least a scan of the month shown could cost.
#include <benchmark/benchmark.h>

#include "calendar/Diary.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zt;

namespace {

// 2,000 diary files spread over 2016-2026 in month folders, as the program writes them.
const QTemporaryDir &diaryFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const QDate first(2016, 1, 1);
        const qint64 span = first.daysTo(QDate(2026, 12, 31));
        for (int i = 0; i < 2000; ++i) {
            const QDate d = first.addDays(span * i / 2000);
            const QString month = dir.filePath(d.toString(QStringLiteral("yyyyMM")));
            QDir().mkpath(month);
            QFile f(month + QLatin1Char('/') + d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write("diary\r\n");
        }
    }
    return dir;
}

}  // namespace

static void BM_DiaryScanTenYears(benchmark::State &state)
{
    const QString root = diaryFolder().path();
    for (auto _ : state) {
        DiaryStore s;
        s.SetDiaryFolder(root);
        benchmark::DoNotOptimize(s.IsDiary(QStringLiteral("20241215")));
    }
}
BENCHMARK(BM_DiaryScanTenYears)->Unit(benchmark::kMillisecond);

static void BM_DiaryScanOneMonth(benchmark::State &state)
{
    const QString month = diaryFolder().filePath(QStringLiteral("202412"));
    for (auto _ : state) {
        DiaryStore s;
        s.AddDiaryFolder(month);
        benchmark::DoNotOptimize(s.IsDiary(QStringLiteral("20241215")));
    }
}
BENCHMARK(BM_DiaryScanOneMonth)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
