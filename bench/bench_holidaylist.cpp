// Holiday list: opening (read, decode, parse, sort) and the line set a close compares and writes,
// for hand-kept files of a few hundred to ten thousand lines, a tenth of them lines the list does
// not show.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "holiday/HolidayList.h"
#include "platform/TextCodec.h"

namespace {

QString writeFile(const QTemporaryDir &dir, int nLines)
{
    QStringList lines;
    for (int i = 0; i < nLines; ++i) {
        if (i % 10 == 0)
            lines << QStringLiteral("// 注記 %1").arg(i);
        else
            lines << QString::asprintf("%.2d%.2d,2000,2100,", 1 + (i * 7) % 12, 1 + (i * 13) % 28)
                         + QStringLiteral("会社の休日%1").arg(i);
    }
    const QString path = dir.filePath(QStringLiteral("Holiday.dat"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(zt::encodeText(zt::joinLinesCrLf(lines), zt::TextEncoding::Cp932));
    return path;
}

void BM_OpenList(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, int(state.range(0)));
    for (auto _ : state) {
        zt::HolidayList list;
        benchmark::DoNotOptimize(list.Load(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenList)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond);

// What closing without an edit costs: the lines are rebuilt and compared, nothing is written.
void BM_CloseUnchanged(benchmark::State &state)
{
    QTemporaryDir dir;
    zt::HolidayList list;
    list.Load(writeFile(dir, int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.IsModified());
}
BENCHMARK(BM_CloseUnchanged)->Arg(300)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
