// Text codec: decoding and encoding 1 MB of typical memo text in each encoding.
#include <benchmark/benchmark.h>

#include "platform/TextCodec.h"

namespace {

zt::TextEncoding encodingArg(const benchmark::State &state)
{
    switch (state.range(0)) {
    case 0: return zt::TextEncoding::Cp932;
    case 1: return zt::TextEncoding::Utf8;
    case 2: return zt::TextEncoding::Utf8Bom;
    default: return zt::TextEncoding::Utf16LE;
    }
}

// About 1 MB of Japanese and ASCII lines with CR LF.
QString memoText(zt::TextEncoding encoding)
{
    const QString line = QStringLiteral("会議メモ: 2024/05/06 議題と決定事項 － follow-up items 1234567890\r\n");
    QString text;
    const qsizetype perLine = zt::encodeText(line, encoding).size();
    while ((text.size() / line.size() + 1) * perLine < 1024 * 1024)
        text += line;
    return text;
}

// Arguments: encoding (0 code page 932, 1 UTF-8, 2 UTF-8 with a mark, 3 UTF-16 LE).
void BM_DecodeClean1MB(benchmark::State &state)
{
    const zt::TextEncoding enc = encodingArg(state);
    const QByteArray bytes = zt::encodeText(memoText(enc), enc);
    for (auto _ : state) {
        const zt::DecodedText d = zt::decodeText(bytes);
        if (d.encoding != enc || d.hadInvalidBytes)
            state.SkipWithError("wrong decoding");
        benchmark::DoNotOptimize(d.text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeClean1MB)->DenseRange(0, 3)->ArgName("enc")->Unit(benchmark::kMillisecond);

// What loading a memo does to every file, shown or not: the encoding and whether a byte cannot
// be decoded, without the text.
void BM_InspectClean1MB(benchmark::State &state)
{
    const zt::TextEncoding enc = encodingArg(state);
    const QByteArray bytes = zt::encodeText(memoText(enc), enc);
    for (auto _ : state) {
        const zt::DecodedText d = zt::inspectText(bytes);
        if (d.encoding != enc || d.hadInvalidBytes)
            state.SkipWithError("wrong inspection");
        benchmark::DoNotOptimize(d.encoding);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_InspectClean1MB)->DenseRange(0, 3)->ArgName("enc")->Unit(benchmark::kMillisecond);

// The same file with one undecodable byte per 64 KB.
void BM_DecodeWithBadBytes1MB(benchmark::State &state)
{
    const zt::TextEncoding enc = encodingArg(state);
    QByteArray bytes = zt::encodeText(memoText(enc), enc);
    for (qsizetype i = 65536; i < bytes.size(); i += 65536) {
        while (i < bytes.size() && bytes[i] != '\n')
            ++i;
        if (i < bytes.size())
            bytes[i] = char(0xFF);
    }
    for (auto _ : state) {
        const zt::DecodedText d = zt::decodeText(bytes);
        benchmark::DoNotOptimize(d.text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeWithBadBytes1MB)->DenseRange(0, 2)->ArgName("enc")->Unit(benchmark::kMillisecond);

void BM_EncodeClean1MB(benchmark::State &state)
{
    const zt::TextEncoding enc = encodingArg(state);
    const QString text = memoText(enc);
    for (auto _ : state)
        benchmark::DoNotOptimize(zt::encodeText(text, enc).size());
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_EncodeClean1MB)->DenseRange(0, 3)->ArgName("enc")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
