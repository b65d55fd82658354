#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zt {

namespace {

constexpr const char *kCp932Name = "windows-31j";

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : mark) {
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    }
    return true;
}

bool isValidUtf8WithNonAscii(const QByteArray &bytes)
{
    bool nonAscii = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        int len;
        unsigned int cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return nonAscii;
}

// ICU's windows-31j table rotates three control bytes (0x1A -> U+001C, 0x1C -> U+007F,
// 0x7F -> U+001A, and back when encoding), where Windows maps them to themselves. The three bytes
// never occur inside a double-byte character, so the rotation can be undone per character.
void fixCp932ControlsAfterDecode(QString &s)
{
    for (QChar &c : s) {
        switch (c.unicode()) {
        case 0x1C: c = QChar(0x1A); break;
        case 0x7F: c = QChar(0x1C); break;
        case 0x1A: c = QChar(0x7F); break;
        default: break;
        }
    }
}

QString prepareCp932ControlsForEncode(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        switch (c.unicode()) {
        case 0x1A: c = QChar(0x1C); break;
        case 0x1C: c = QChar(0x7F); break;
        case 0x7F: c = QChar(0x1A); break;
        default: break;
        }
    }
    return s;
}

bool hasRotatedControls(const QString &s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0x1A || u == 0x1C || u == 0x7F)
            return true;
    }
    return false;
}

QString decodeWith(QStringDecoder &decoder, QByteArrayView bytes, bool *hadInvalidBytes)
{
    QString s = decoder.decode(bytes);
    if (hadInvalidBytes)
        *hadInvalidBytes = decoder.hasError();
    return s;
}

}  // namespace

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    default:
        return {};
    }
}

QString decodeAs(const QByteArray &bytes, TextEncoding encoding, bool *hadInvalidBytes)
{
    QByteArrayView view(bytes);
    const QByteArray mark = byteOrderMark(encoding);
    if (!mark.isEmpty() && bytes.startsWith(mark))
        view = view.sliced(mark.size());
    switch (encoding) {
    case TextEncoding::Cp932: {
        QStringDecoder d(kCp932Name, QStringDecoder::Flag::Stateless);
        QString s = decodeWith(d, view, hadInvalidBytes);
        if (hasRotatedControls(s))
            fixCp932ControlsAfterDecode(s);
        return s;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: {
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return decodeWith(d, view, hadInvalidBytes);
    }
    case TextEncoding::Utf16LE: {
        QStringDecoder d(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return decodeWith(d, view, hadInvalidBytes);
    }
    case TextEncoding::Utf16BE: {
        QStringDecoder d(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return decodeWith(d, view, hadInvalidBytes);
    }
    }
    return {};
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText r;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        r.encoding = TextEncoding::Utf8Bom;
    else if (startsWith(bytes, {0xFF, 0xFE}))
        r.encoding = TextEncoding::Utf16LE;
    else if (startsWith(bytes, {0xFE, 0xFF}))
        r.encoding = TextEncoding::Utf16BE;
    else if (isValidUtf8WithNonAscii(bytes))
        r.encoding = TextEncoding::Utf8;
    else
        r.encoding = TextEncoding::Cp932;
    r.text = decodeAs(bytes, r.encoding, &r.hadInvalidBytes);
    return r;
}

QByteArray encodeText(const QString &text, TextEncoding encoding, bool *lossless)
{
    if (lossless)
        *lossless = true;
    QByteArray out = byteOrderMark(encoding);
    switch (encoding) {
    case TextEncoding::Cp932: {
        QStringEncoder e(kCp932Name, QStringEncoder::Flag::Stateless);
        out += QByteArray(e.encode(hasRotatedControls(text) ? prepareCp932ControlsForEncode(text) : text));
        // The encoder writes a filler for characters it cannot hold and only says so here.
        if (lossless && (e.hasError() || !e.isValid()))
            *lossless = false;
        break;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        out += text.toUtf8();
        break;
    case TextEncoding::Utf16LE: {
        QStringEncoder e(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless);
        out += QByteArray(e.encode(text));
        break;
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder e(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless);
        out += QByteArray(e.encode(text));
        break;
    }
    }
    return out;
}

bool canEncode(const QString &text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Cp932)
        return true;
    bool ok = true;
    encodeText(text, encoding, &ok);
    return ok;
}

TextEncoding encodingForWrite(const QString &text, TextEncoding preferred)
{
    return canEncode(text, preferred) ? preferred : TextEncoding::Utf8Bom;
}

QByteArray encodeForWrite(const QString &text, TextEncoding preferred, TextEncoding *used)
{
    bool ok = true;
    QByteArray bytes = encodeText(text, preferred, &ok);
    if (!ok) {
        preferred = TextEncoding::Utf8Bom;
        bytes = encodeText(text, preferred);
    }
    if (used)
        *used = preferred;
    return bytes;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinLinesCrLf(const QStringList &lines)
{
    QString out;
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

bool cp932Available()
{
    QStringDecoder d(kCp932Name);
    return d.isValid();
}

const char *encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp932:
        return "cp932";
    case TextEncoding::Utf8:
        return "utf-8";
    case TextEncoding::Utf8Bom:
        return "utf-8-bom";
    case TextEncoding::Utf16LE:
        return "utf-16le";
    case TextEncoding::Utf16BE:
        return "utf-16be";
    }
    return "?";
}

}  // namespace zt
