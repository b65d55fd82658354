#pragma once
// Text encodings of the data files. Every data file of the program is read through decodeText and
// written through encodeText, so the encoding rules live in one place.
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

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Cp932;
    bool hadInvalidBytes = false;  // some bytes could not be decoded and became U+FFFD
};

// A byte-order mark selects UTF-8/UTF-16 and is dropped. Without one, bytes that are valid UTF-8 and
// hold non-ASCII read as UTF-8; anything else reads as code page 932.
DecodedText decodeText(const QByteArray &bytes);

// Decoding with a known encoding (a mark at the start of the bytes is dropped if it matches).
QString decodeAs(const QByteArray &bytes, TextEncoding encoding, bool *hadInvalidBytes = nullptr);

// The bytes of the text in the encoding, mark included. *lossless (if given) is false when a
// character cannot be held by the encoding (only possible for code page 932).
QByteArray encodeText(const QString &text, TextEncoding encoding, bool *lossless = nullptr);

// Can the encoding hold every character of the text?
bool canEncode(const QString &text, TextEncoding encoding);

// The encoding to write the text in: the given one if it holds the text, else UTF-8 with a mark.
TextEncoding encodingForWrite(const QString &text, TextEncoding preferred);

// Bytes for writing: in the preferred encoding when it can hold the text, else UTF-8 with a mark.
// *used receives the encoding actually written.
QByteArray encodeForWrite(const QString &text, TextEncoding preferred, TextEncoding *used = nullptr);

// The byte-order mark of an encoding (empty for Cp932 and Utf8).
QByteArray byteOrderMark(TextEncoding encoding);

// Lines split at CR LF, CR or LF. A final line break does not open an empty last line.
QStringList splitLines(const QString &text);

// Lines joined with CR LF, each line (the last included) ended by CR LF.
QString joinLinesCrLf(const QStringList &lines);

// True when code page 932 is available in this Qt build (checked once at start-up).
bool cp932Available();

const char *encodingName(TextEncoding encoding);

}  // namespace zt
