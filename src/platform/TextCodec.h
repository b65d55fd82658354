#pragma once
// Text encodings of the data files. Every data file of the program is read through decodeText and
// written through encodeText or encodeEdited, so the encoding rules live in one place.
//
// Nothing is lost in decoding. A byte that cannot be decoded becomes a stand-in character,
// U+F700 + the byte's value, and encoding turns every stand-in back into that byte, in every
// encoding. So encodeText(d.text, d.encoding) == bytes for d = decodeText(bytes), whatever the
// bytes, with one documented exception (see "Code page 932" below). What becomes a stand-in:
//   - code page 932: the bytes 80, A0, FD, FE, FF; a lead byte followed by a byte that cannot
//     follow it (81 20: a stand-in for 81, then the space); a lead byte at the very end; both
//     bytes of a pair that has no character (85 40);
//   - UTF-8: every byte of a sequence that is not valid UTF-8 (a stray FF or 80, an overlong
//     form, an encoded surrogate, a code point above U+10FFFF, a sequence cut short), one stand-in
//     per byte;
//   - UTF-16: the last byte of an odd byte count. Lone surrogates are kept as they are (QString
//     holds them and UTF-16 writes them back);
//   - a character that truly is U+F700..U+F7FF in a UTF-8 or UTF-16 file: its bytes, one stand-in
//     per byte, because it could not be told from a stand-in (code page 932 has none of them).
// Editors show stand-ins as they show any private-use character; they are ordinary characters
// for search, copy and paste.
//
// Code page 932: pairs decode through a table of our own, built in (generated once from ICU's
// windows-31j table by tools/zetto-cp932-table), so a byte that is invalid is known for certain
// and no converter is needed at run time.
// Single bytes 00-7F are ASCII as Windows maps them (ICU's table rotates 1A, 1C and 7F; ours does
// not). Some characters have more than one pair (NEC and IBM duplicates: ED40 and FA5C are both
// 纊, 8754 and FA4A are both Ⅰ, 81CA, EEF9 and FA54 are all ￢). Such pairs read as the character,
// so the text stays readable and searchable; encoding writes the pair Windows prefers. That is the
// one exception to the round trip above, and it only touches lines that were edited: encodeEdited
// keeps the bytes of every unchanged line.
//
// Detection (decodeText): a byte-order mark (EF BB BF, FF FE, FE FF) decides and is dropped.
// Without one the bytes are code page 932, unless
//   - they are valid UTF-8 but for at most two bytes, and hold at least one valid sequence of three
//     or more bytes (Japanese text in UTF-8 always does), or
//   - they are valid UTF-8 and not valid code page 932.
// So half-width katakana in code page 932 (ﾃｽﾄｱ = C3 BD C4 B1, valid UTF-8 of two-byte sequences)
// stay code page 932, a UTF-8 Japanese note from another editor reads as UTF-8 (with a stand-in
// for a stray byte), and pure ASCII is code page 932.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zt {

enum class TextEncoding {
    Cp932,    // code page 932 (Shift_JIS as Windows writes it), no mark
    Utf8,     // UTF-8 without a byte-order mark
    Utf8Bom,  // UTF-8 with EF BB BF
    Utf16LE,  // UTF-16 little endian with FF FE
    Utf16BE,  // UTF-16 big endian with FE FF
};

// Stand-in characters for bytes that cannot be decoded.
constexpr char16_t kStandInFirst = 0xF700, kStandInLast = 0xF7FF;
inline bool isStandIn(QChar c) { return c.unicode() >= kStandInFirst && c.unicode() <= kStandInLast; }
inline QChar standInFor(uchar b) { return QChar(char16_t(kStandInFirst + b)); }

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Cp932;
    bool hadInvalidBytes = false;  // some bytes became stand-ins
};

// Detects the encoding (see the rule at the top) and decodes without loss.
DecodedText decodeText(const QByteArray &bytes);
// What decodeText would say of the bytes (encoding, stand-ins), with text left empty: cheaper
// where the text itself is not needed yet.
DecodedText inspectText(const QByteArray &bytes);

// Decoding with a known encoding (a mark at the start of the bytes is dropped if it matches).
QString decodeAs(const QByteArray &bytes, TextEncoding encoding, bool *hadInvalidBytes = nullptr);

// Decoding bytes that hold no mark (part of a file) with a known encoding.
QString decodeBody(QByteArrayView body, TextEncoding encoding, bool *hadInvalidBytes = nullptr);

// The bytes of the text in the encoding, mark included; stand-ins become their bytes. *lossless
// (if given) is false when a character cannot be held by the encoding: code page 932 lacks it
// (written as "?"), or a lone surrogate in UTF-8.
QByteArray encodeText(const QString &text, TextEncoding encoding, bool *lossless = nullptr);

// The new bytes of a file whose bytes were `original` (empty for a new file) and whose text is
// now `newText` (line breaks CR LF, CR or LF; the last line with or without a break):
//   - the same lines as decodeText(original) (same contents and the same "last line has a break";
//     the kind of break does not count): `original` itself;
//   - otherwise the unchanged lines at the start and at the end keep their bytes (line ends
//     included), and the lines between are encoded in the original's encoding (encodingIfNew for
//     an empty original), each ended by CR LF (the last line of the text only if newText has a
//     break after it);
//   - when that encoding cannot hold the new lines, or the result would be read back as other
//     text (a file whose detected encoding would change), the whole text is written as UTF-8 with
//     a mark (unchanged lines keep their kind of break; stand-ins still become their bytes);
//   - some text no encoding holds whole: a stand-in of an ASCII byte (the second byte of a code page
//     932 pair without a character) reads as that character in any other encoding, and a stand-in
//     lead byte pairs with a following new character in code page 932. The changed lines always
//     read back as written: UTF-8 with a mark then, in which such a kept stand-in is still written
//     as its byte and reads as the ASCII character.
// *used receives the encoding of the result.
QByteArray encodeEdited(const QByteArray &original, const QString &newText, TextEncoding encodingIfNew,
                        TextEncoding *used = nullptr);

// The bytes of the text in the encoding without a mark; *lossless as for encodeText.
QByteArray encodeBody(QStringView text, TextEncoding encoding, bool *lossless = nullptr);

// Can the encoding hold every character of the text? (Stand-ins always can.)
bool canEncode(const QString &text, TextEncoding encoding);

// The encoding to write the text in: the given one if it holds the text, else UTF-8 with a mark.
TextEncoding encodingForWrite(const QString &text, TextEncoding preferred);

// Bytes for writing: in the preferred encoding when it can hold the text, else UTF-8 with a mark.
// *used receives the encoding actually written.
QByteArray encodeForWrite(const QString &text, TextEncoding preferred, TextEncoding *used = nullptr);

// The byte-order mark of an encoding (empty for Cp932 and Utf8).
QByteArray byteOrderMark(TextEncoding encoding);

// The encoding a mark at the start of the bytes selects (Utf8Bom, Utf16LE, Utf16BE), or Cp932
// when there is none.
TextEncoding encodingOfMark(const QByteArray &bytes);

// For lines of a file without a mark: the detection rule applied to one line, with `fallback`
// taken where the line reads the same way as code page 932 and as UTF-8 of two-byte sequences
// only (ﾃｽﾄｱ or café), which a single line cannot decide. Pure ASCII gives `fallback` too.
// *definite (if given) says whether the line decided on its own.
TextEncoding detectLineEncoding(QByteArrayView line, TextEncoding fallback, bool *definite = nullptr);

// The lines of encoded bytes (without a mark): where each starts, its length without the line
// break, and the length of the break (0, or the bytes of CR, LF or CR LF; in UTF-16 whole units).
// A final line break does not open an empty last line. Decoding each line alone gives the same
// text as decoding the whole, because no encoding here puts CR or LF inside a character.
struct ByteLine {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype breakLength = 0;
};
QList<ByteLine> splitByteLines(QByteArrayView body, TextEncoding encoding);

// Lines split at CR LF, CR or LF. A final line break does not open an empty last line.
QStringList splitLines(const QString &text);

// Lines joined with CR LF, each line (the last included) ended by CR LF.
QString joinLinesCrLf(const QStringList &lines);

const char *encodingName(TextEncoding encoding);

}  // namespace zt
