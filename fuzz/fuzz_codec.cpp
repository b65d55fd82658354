// Feeds arbitrary bytes to the text codec. Besides not crashing: the lines split from any text join
// back to the same lines, and once the codec is lossless, bytes -> text -> bytes gives the same
// bytes (the code page 932 pairs that stand for the same character as another pair excepted: they
// must at least read back as the same text), an unedited text is written back as the original
// bytes, and an edited one reads back as exactly the edited lines.
#include "FuzzCommon.h"

namespace {

bool isStandInChar(QChar c) { return c.unicode() >= 0xF700 && c.unicode() <= 0xF7FF; }

// Only instantiated when the codec has encodeEdited (see FuzzCommon.h).
template <class Bytes>
    requires zt::fuzz::HasEncodeEdited<Bytes>
void checkLossless(const Bytes &bytes)
{
    using zt::TextEncoding;
    const zt::DecodedText d = zt::decodeText(bytes);
    // A memo only inspected at start-up must be told of the same way it is decoded later.
    const zt::DecodedText seen = zt::inspectText(bytes);
    FUZZ_CHECK(seen.encoding == d.encoding && seen.hadInvalidBytes == d.hadInvalidBytes);
    const QByteArray again = zt::encodeText(d.text, d.encoding);
    if (again != bytes) {
        FUZZ_CHECK(d.encoding == TextEncoding::Cp932);
        FUZZ_CHECK(again.size() == bytes.size());
        FUZZ_CHECK(zt::decodeAs(again, TextEncoding::Cp932) == d.text);
    }
    bool standIn = false;
    for (QChar c : d.text)
        standIn = standIn || isStandInChar(c);
    // A stand-in may also come from a file that holds the private-use character itself.
    if (d.hadInvalidBytes)
        FUZZ_CHECK(standIn);

    // Unedited: the same bytes, whatever the line breaks in the text handed over.
    FUZZ_CHECK(encodeEdited(bytes, d.text, TextEncoding::Cp932) == bytes);
    QStringList lines = zt::splitLines(d.text);
    const bool finalBreak = !d.text.isEmpty() && (d.text.endsWith(u'\n') || d.text.endsWith(u'\r'));
    QString lf = lines.join(u'\n');
    if (finalBreak)
        lf += u'\n';
    FUZZ_CHECK(encodeEdited(bytes, lf, TextEncoding::Cp932) == bytes);

    // Edited: one line in the middle changes (or a line is added to an empty file); the result
    // reads back as the new lines in the encoding it reports.
    const int k = lines.isEmpty() ? 0 : int(uchar(bytes.at(bytes.size() / 2)) % lines.size());
    if (lines.isEmpty())
        lines << QString();
    lines[k] += QStringLiteral("編集x");
    QString edited = lines.join(u'\n');
    if (finalBreak)
        edited += u'\n';
    TextEncoding used = TextEncoding::Cp932;
    const QByteArray out = encodeEdited(bytes, edited, TextEncoding::Cp932, &used);
    if (zt::fuzz::isOddUtf16(bytes))
        return;
    const QStringList back = zt::splitLines(zt::decodeAs(out, used));
    FUZZ_CHECK(back.size() == lines.size());
    // When the edited line cannot be written in the file's encoding so that it reads back (a
    // broken lead byte would swallow the typed text), the whole file turns into UTF-8 with a mark;
    // a kept stand-in of an ASCII byte is written as that byte and then reads as the character, and
    // stand-in bytes side by side may form a character. Every byte survives and so does the typed
    // text; only how broken bytes show changes, so such lines are compared on what was written.
    const bool converted = used != d.encoding && used == TextEncoding::Utf8Bom;
    for (qsizetype i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(back[i] == lines[i] || ((i == k || converted) && zt::fuzz::writtenTextSurvives(back[i], lines[i])));
}

template <class Bytes>
void checkLossless(const Bytes &)
{
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = zt::fuzz::bytesOf(data, size);
    const zt::DecodedText d = zt::decodeText(bytes);
    const QStringList lines = zt::splitLines(d.text);
    FUZZ_CHECK(zt::splitLines(zt::joinLinesCrLf(lines)) == lines);
    for (zt::TextEncoding e : {zt::TextEncoding::Cp932, zt::TextEncoding::Utf8Bom, zt::TextEncoding::Utf16LE,
                               zt::TextEncoding::Utf16BE}) {
        (void)zt::decodeAs(bytes, e);
        zt::TextEncoding used = e;
        const QByteArray out = zt::encodeForWrite(d.text, e, &used);
        // Whatever the encoding chosen, it holds the text.
        FUZZ_CHECK(used == e || used == zt::TextEncoding::Utf8Bom);
    }
    checkLossless(bytes);
    return 0;
}
