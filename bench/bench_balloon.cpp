// Balloon list: load (read, decode, parse, display times, sort) of files with many entries, the
// once-a-minute lookup, and a save after one edit (the whole file rebuilt and written atomically).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "balloon/BalloonHintBook.h"
#include "platform/TextCodec.h"

namespace {

// n entries spread over the day, with a comment every tenth line, in code page 932.
QString writeFile(const QTemporaryDir &dir, int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            lines << QStringLiteral("/ グループ%1").arg(i / 10);
        lines << zt::BalloonHintLine(i % 3 != 0, (i * 7) % 24, (i * 13) % 60,
                                     QStringLiteral("毎日のメッセージ%1、水を飲む").arg(i));
    }
    const QString path = dir.filePath(QStringLiteral("BalloonHint.dat"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(zt::encodeText(zt::joinLinesCrLf(lines), zt::TextEncoding::Cp932));
    return path;
}

void BM_Load(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, int(state.range(0)));
    for (auto _ : state) {
        zt::BalloonHintBook book;
        benchmark::DoNotOptimize(book.Load(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Load)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State &state)
{
    QTemporaryDir dir;
    zt::BalloonHintBook book;
    book.Load(writeFile(dir, int(state.range(0))));
    int minute = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(book.ShowBalloonHint(minute / 60 % 24, minute % 60));
        ++minute;
    }
}
BENCHMARK(BM_Lookup)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SaveAfterEdit(benchmark::State &state)
{
    QTemporaryDir dir;
    zt::BalloonHintBook book;
    book.Load(writeFile(dir, int(state.range(0))));
    int i = 0;
    for (auto _ : state) {
        book.SetEntry(1, true, 12, i++ % 60, QStringLiteral("編集"));
        benchmark::DoNotOptimize(book.SaveBalloonHintList());
    }
}
BENCHMARK(BM_SaveAfterEdit)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
