// Memo store: the change-tested save when nothing changed, and loading, over 30 memos of 1 MB.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "memo/MemoStore.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

namespace {

// Settings kept in memory: the benchmark measures files, not the settings file.
class NullSettings : public zt::IMemoSettings {
public:
    // Reads hand back zero or an empty string, and readFont reports success without touching the
    // FontSpec it is given, so the caller keeps whatever was in it.
    qint32 readInteger(int) override { return 0; }
    QString readString(int) override { return {}; }
    bool readFont(int, zt::FontSpec &) override { return true; }
    bool writeInteger(int, qint32) override { return true; }
    bool writeString(int, const QString &) override { return true; }
    bool writeFont(int, const zt::FontSpec &) override { return true; }
};

// The store made here keeps a pointer to settings and a file name function that captures this, so
// the folder must outlive the store and must not be moved. Both benchmarks declare the folder
// first, which destroys the store before it.
struct MemoFolder {
    QTemporaryDir dir;
    NullSettings settings;

    explicit MemoFolder(zt::TextEncoding encoding)
    {
        // About 1 MB per file: Japanese and ASCII lines with CR LF.
        const QString line = QStringLiteral("会議メモ: 2024/05/06 議題と決定事項 — follow-up items 1234567890\r\n");
        QString text;
        // Stopping 200 bytes short of 1 MiB keeps the file below that size: a line takes fewer
        // than 100 bytes, so a text just under 1,048,376 bytes cannot pass 1,048,576 with one
        // more.
        while (zt::encodeText(text, encoding).size() < 1024 * 1024 - 200)
            text += line;
        const QByteArray bytes = zt::encodeText(text, encoding);
        for (int i = 0; i < zt::kMemoSlots; ++i)
            zt::writeFileAtomic(path(i), bytes);
    }
    QString path(int i) const { return dir.filePath(QStringLiteral("zetto%1.zte").arg(i)); }
    std::unique_ptr<zt::MemoStore> store()
    {
        auto s = std::make_unique<zt::MemoStore>(&settings);
        s->setFileNameFunction([this](int i) { return path(i); });
        return s;
    }
};

// Argument 0: code page 932 files, 1: UTF-8 with a mark.
zt::TextEncoding encodingArg(const benchmark::State &state)
{
    return state.range(0) == 0 ? zt::TextEncoding::Cp932 : zt::TextEncoding::Utf8Bom;
}

void BM_SaveMemos30Unchanged(benchmark::State &state)
{
    MemoFolder folder(encodingArg(state));
    auto store = folder.store();
    // Loading first gives the store the texts that are on disk, so the timed saves find nothing to
    // write; a nonzero written count fails the run.
    store->LoadMemos();
    for (auto _ : state) {
        const auto r = store->SaveMemos(30);
        if (r.written != 0)
            state.SkipWithError("a file was written");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * 30 * 1024 * 1024);
}
BENCHMARK(BM_SaveMemos30Unchanged)->Arg(0)->Arg(1)->ArgName("enc")->Unit(benchmark::kMillisecond);

void BM_LoadMemos30(benchmark::State &state)
{
    MemoFolder folder(encodingArg(state));
    auto store = folder.store();
    for (auto _ : state) {
        // One store is reloaded in every pass, so its construction is not timed. Slots count from
        // 0, which makes 29 the last of the 30 memos.
        store->LoadMemos();
        benchmark::DoNotOptimize(store->text(29).size());
    }
    state.SetBytesProcessed(state.iterations() * 30 * 1024 * 1024);
}
BENCHMARK(BM_LoadMemos30)->Arg(0)->Arg(1)->ArgName("enc")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
