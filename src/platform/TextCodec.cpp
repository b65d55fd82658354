#include "platform/TextCodec.h"

#include <QSysInfo>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace zt {

namespace {

// ---------------------------------------------------------------------------------------------
// Code page 932 tables

bool isCp932Lead(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isCp932Trail(uchar b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The pairs are built in (read-only data, shared and paged in as used), so decoding needs no
// converter and builds nothing: no table on the heap, no ICU data mapped in at start-up.
#include "platform/Cp932Table.inc"

// The single bytes as Windows maps them: ASCII without ICU's rotation of 1A, 1C, 7F, and the
// half-width katakana A1-DF. 0: not a character.
constexpr char16_t cp932Single(uchar b)
{
    return b < 0x80 ? char16_t(b) : (b >= 0xA1 && b <= 0xDF) ? char16_t(0xFF61 + b - 0xA1) : char16_t(0);
}

// The character of a lead byte and any second byte, 0 for none.
inline char16_t cp932Pair(uchar lead, uchar trail)
{
    if (trail < 0x40)
        return 0;
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return kCp932Pairs[row][trail - 0x40];
}

// Unicode -> code page 932, made when the first character beyond ASCII is written (reading never
// needs it): [char] = 0x100 + byte, or lead << 8 | trail; 0: none.
struct Cp932Encoder {
    std::vector<quint16> encode;

    Cp932Encoder() : encode(65536, 0)
    {
        for (int b = 0; b < 256; ++b) {
            if (b == 0 || cp932Single(uchar(b)))
                encode[cp932Single(uchar(b))] = quint16(0x100 + b);
        }
        // A character with one pair takes it (the first pair for now when there are several)...
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isCp932Lead(uchar(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char16_t c = cp932Pair(uchar(lead), uchar(trail));
                if (c && !encode[c])
                    encode[c] = quint16(lead << 8 | trail);
            }
        }
        // ... and one that several pairs spell takes the pair Windows writes.
        for (const auto &p : kCp932Preferred)
            encode[p[0]] = p[1];
    }
};

const std::vector<quint16> &cp932Encode()
{
    static const Cp932Encoder tables;
    return tables.encode;
}

// Walks code page 932 bytes: each character, or stand-in for a byte that cannot be decoded, goes
// to put(QChar). Returns the number of bytes that became stand-ins. A walk that only counts
// (Emit false) passes over runs of ASCII eight bytes at a time: every memo is counted when it is
// loaded, shown or not, and most memo text is ASCII between the Japanese.
template <bool Emit = true, class Put>
qsizetype walkCp932(QByteArrayView bytes, Put &&put)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype bad = 0;
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            if constexpr (Emit) {
                put(QChar(char16_t(b)));
                ++i;
            } else {
                ++i;
                quint64 word;
                while (i + 8 <= n) {
                    std::memcpy(&word, p + i, 8);
                    if (word & 0x8080808080808080ull)
                        break;
                    i += 8;
                }
            }
            continue;
        }
        if (isCp932Lead(b)) {
            if (i + 1 < n) {
                const uchar trail = p[i + 1];
                if (const char16_t c = cp932Pair(b, trail)) {
                    put(QChar(c));
                    i += 2;
                    continue;
                }
                if (isCp932Trail(trail)) {  // a pair without a character: both bytes stand in
                    put(standInFor(b));
                    put(standInFor(trail));
                    bad += 2;
                    i += 2;
                    continue;
                }
            }
            put(standInFor(b));  // the next byte starts afresh
            ++bad;
            ++i;
            continue;
        }
        if (const char16_t c = cp932Single(b)) {
            put(QChar(c));
        } else {
            put(standInFor(b));
            ++bad;
        }
        ++i;
    }
    return bad;
}

// Decodes code page 932; returns the number of bytes that became stand-ins.
qsizetype decodeCp932(QByteArrayView bytes, QString &out)
{
    out.resize(bytes.size());
    QChar *o = out.data();
    QChar *const begin = o;
    const qsizetype bad = walkCp932(bytes, [&o](QChar c) { *o++ = c; });
    out.resize(o - begin);
    return bad;
}

// How many bytes decoding would turn into stand-ins, without the text.
qsizetype countCp932StandIns(QByteArrayView bytes)
{
    return walkCp932<false>(bytes, [](QChar) {});
}

void encodeCp932(QStringView text, QByteArray &out, bool &lossless)
{
    const std::vector<quint16> *encode = nullptr;  // ASCII alone needs no table
    const qsizetype base = out.size();
    out.resize(base + text.size() * 2);
    char *o = out.data() + base;
    char *const begin = o;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        if (c >= kStandInFirst && c <= kStandInLast) {
            *o++ = char(c - kStandInFirst);
            continue;
        }
        if (!encode)
            encode = &cp932Encode();
        const quint16 e = (*encode)[c];
        if (e >= 0x8100) {
            *o++ = char(e >> 8);
            *o++ = char(e & 0xFF);
        } else if (e) {
            *o++ = char(e - 0x100);
        } else {
            lossless = false;
            *o++ = '?';
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
    out.resize(base + (o - begin));
}

// ---------------------------------------------------------------------------------------------
// UTF-8

struct Utf8Scan {
    qsizetype invalid = 0;      // bytes of invalid sequences
    qsizetype standIns = 0;     // stand-ins written (invalid bytes and U+F7xx characters)
    bool hasLong = false;       // a valid sequence of three or more bytes
    bool nonAscii = false;
    bool complete = true;       // false: stopped after more than maxInvalid invalid bytes
};

// The length of the valid sequence starting at p[i] (which is >= 0x80), or 0.
int utf8SequenceLength(const uchar *p, qsizetype i, qsizetype n)
{
    const uchar b = p[i];
    auto cont = [&](qsizetype k, uchar lo = 0x80, uchar hi = 0xBF) {
        return i + k < n && p[i + k] >= lo && p[i + k] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const uchar lo = b == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        const uchar hi = b == 0xED ? 0x9F : 0xBF;  // no encoded surrogate
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const uchar lo = b == 0xF0 ? 0x90 : 0x80;
        const uchar hi = b == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Decodes UTF-8 without loss; gives up (scan.complete = false) after maxInvalid invalid bytes.
QString decodeUtf8(QByteArrayView bytes, Utf8Scan &scan, qsizetype maxInvalid = -1)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString out(n, Qt::Uninitialized);
    QChar *o = out.data();
    QChar *const begin = o;
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            *o++ = QChar(char16_t(b));
            ++i;
            continue;
        }
        scan.nonAscii = true;
        const int len = utf8SequenceLength(p, i, n);
        if (len == 0) {
            *o++ = standInFor(b);
            ++scan.invalid;
            ++scan.standIns;
            ++i;
            if (maxInvalid >= 0 && scan.invalid > maxInvalid) {
                scan.complete = false;
                return {};
            }
            continue;
        }
        char32_t cp;
        if (len == 2) {
            cp = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
        } else if (len == 3) {
            cp = char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            scan.hasLong = true;
        } else {
            cp = char32_t(b & 0x07) << 18 | char32_t(p[i + 1] & 0x3F) << 12 | char32_t(p[i + 2] & 0x3F) << 6
                 | (p[i + 3] & 0x3F);
            scan.hasLong = true;
        }
        if (cp >= kStandInFirst && cp <= kStandInLast) {
            // Indistinguishable from stand-ins: kept as its bytes.
            for (int k = 0; k < len; ++k)
                *o++ = standInFor(p[i + k]);
            scan.standIns += len;
        } else if (cp >= 0x10000) {
            *o++ = QChar(QChar::highSurrogate(cp));
            *o++ = QChar(QChar::lowSurrogate(cp));
        } else {
            *o++ = QChar(char16_t(cp));
        }
        i += len;
    }
    out.resize(o - begin);
    return out;
}

bool hasStandInOrLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0xD800)
            continue;
        if (c >= kStandInFirst && c <= kStandInLast)
            return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            return true;
        }
        if (QChar::isLowSurrogate(c))
            return true;
    }
    return false;
}

void appendUtf8(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void encodeUtf8(QStringView text, QByteArray &out, bool &lossless)
{
    if (!hasStandInOrLoneSurrogate(text)) {
        out += text.toUtf8();
        return;
    }
    out.reserve(out.size() + text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= kStandInFirst && c <= kStandInLast) {
            out += char(c - kStandInFirst);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            lossless = false;  // UTF-8 cannot hold a lone surrogate
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// UTF-16

qsizetype decodeUtf16(QByteArrayView bytes, bool bigEndian, QString &out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    out.resize(units);
    QChar *o = out.data();
    std::memcpy(static_cast<void *>(o), p, size_t(units) * 2);
    const bool swap = bigEndian == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    bool standInUnits = false;
    for (qsizetype u = 0; u < units; ++u) {
        char16_t c = o[u].unicode();
        if (swap)
            o[u] = QChar(c = char16_t(c << 8 | c >> 8));
        standInUnits |= c >= kStandInFirst && c <= kStandInLast;
    }
    qsizetype standIns = 0;
    if (standInUnits) {
        // A unit that reads as a stand-in is kept as its two bytes, in file order.
        QString spread;
        spread.reserve(units + 16);
        for (qsizetype u = 0; u < units; ++u) {
            if (isStandIn(o[u])) {
                spread += standInFor(p[2 * u]);
                spread += standInFor(p[2 * u + 1]);
                standIns += 2;
            } else {
                spread += o[u];
            }
        }
        out = std::move(spread);
    }
    if (bytes.size() % 2) {
        out += standInFor(p[bytes.size() - 1]);
        ++standIns;
    }
    return standIns;
}

// Stand-ins become their bytes. Decoding makes them in pairs (one unit), but for the last byte of an
// odd count, so a run of stand-ins of odd length inside the text (pasted from another file) would
// shift every following unit by a byte: such a run is written as characters instead.
void encodeUtf16(QStringView text, bool bigEndian, QByteArray &out)
{
    const qsizetype n = text.size();
    const qsizetype base = out.size();
    out.resize(base + n * 2);
    char *o = out.data() + base;
    char *const begin = o;
    auto unit = [&](char16_t c) {
        *o++ = char(bigEndian ? c >> 8 : c & 0xFF);
        *o++ = char(bigEndian ? c & 0xFF : c >> 8);
    };
    qsizetype i = 0;
    while (i < n) {
        if (!isStandIn(text[i])) {
            unit(text[i].unicode());
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && isStandIn(text[end]))
            ++end;
        const bool asBytes = (end - i) % 2 == 0 || end == n;
        for (; i < end; ++i) {
            if (asBytes)
                *o++ = char(text[i].unicode() - kStandInFirst);
            else
                unit(text[i].unicode());
        }
    }
    out.resize(base + (o - begin));
}

// ---------------------------------------------------------------------------------------------

QString decodeBodyCounting(QByteArrayView body, TextEncoding encoding, qsizetype *standIns)
{
    QString s;
    qsizetype bad = 0;
    switch (encoding) {
    case TextEncoding::Cp932:
        bad = decodeCp932(body, s);
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: {
        Utf8Scan scan;
        s = decodeUtf8(body, scan);
        bad = scan.standIns;
        break;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        bad = decodeUtf16(body, encoding == TextEncoding::Utf16BE, s);
        break;
    }
    if (standIns)
        *standIns = bad;
    return s;
}

void appendEncoded(QStringView text, TextEncoding encoding, QByteArray &out, bool &lossless)
{
    switch (encoding) {
    case TextEncoding::Cp932:
        encodeCp932(text, out, lossless);
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        encodeUtf8(text, out, lossless);
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        encodeUtf16(text, encoding == TextEncoding::Utf16BE, out);
        break;
    }
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

struct TextLine {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype breakLength = 0;
};

QList<TextLine> splitTextLines(QStringView text)
{
    QList<TextLine> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype brk = c == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? 2 : 1;
        lines.append({start, i - start, brk});
        i += brk - 1;
        start = i + 1;
    }
    if (start < n)
        lines.append({start, n - start, 0});
    return lines;
}

// Same lines: same contents and the same "last line has a break"; the kind of break does not count.
// With `from` and `to`, as many lines and the same ones from line `from` up to `to` (excluded).
bool sameLines(QStringView a, QStringView b, qsizetype from = 0, qsizetype to = -1)
{
    const QList<TextLine> la = splitTextLines(a), lb = splitTextLines(b);
    if (la.size() != lb.size())
        return false;
    for (qsizetype i = from; i < (to < 0 ? la.size() : to); ++i) {
        if ((la[i].breakLength > 0) != (lb[i].breakLength > 0)
            || a.sliced(la[i].start, la[i].length) != b.sliced(lb[i].start, lb[i].length))
            return false;
    }
    return true;
}

// The lines of text with CR LF after each (after the last only if it had a break).
QString joinLines(QStringView text, const QList<TextLine> &lines)
{
    QString out;
    out.reserve(text.size() + lines.size());
    for (const TextLine &l : lines) {
        out += text.sliced(l.start, l.length);
        if (l.breakLength > 0)
            out += QLatin1String("\r\n");
    }
    return out;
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

TextEncoding encodingOfMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return TextEncoding::Cp932;
}

QString decodeAs(const QByteArray &bytes, TextEncoding encoding, bool *hadInvalidBytes)
{
    QByteArrayView view(bytes);
    const QByteArray mark = byteOrderMark(encoding);
    if (!mark.isEmpty() && bytes.startsWith(mark))
        view = view.sliced(mark.size());
    qsizetype standIns = 0;
    QString s = decodeBodyCounting(view, encoding, &standIns);
    if (hadInvalidBytes)
        *hadInvalidBytes = standIns > 0;
    return s;
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText r;
    const TextEncoding marked = encodingOfMark(bytes);
    if (marked != TextEncoding::Cp932) {
        r.encoding = marked;
        r.text = decodeAs(bytes, marked, &r.hadInvalidBytes);
        return r;
    }
    // UTF-8 first: Japanese UTF-8 is decided in this one pass, and code page 932 text stops it
    // after its third invalid byte.
    Utf8Scan scan;
    QString utf8 = decodeUtf8(bytes, scan, 2);
    if (scan.complete && scan.nonAscii) {
        bool asUtf8 = scan.hasLong;
        QString sjis;
        qsizetype sjisBad = 0;
        if (!asUtf8 && scan.invalid == 0) {
            sjisBad = decodeCp932(bytes, sjis);
            asUtf8 = sjisBad > 0;
        }
        if (asUtf8) {
            r.encoding = TextEncoding::Utf8;
            r.text = std::move(utf8);
            r.hadInvalidBytes = scan.standIns > 0;
            return r;
        }
        if (!sjis.isNull()) {
            r.text = std::move(sjis);
            return r;  // code page 932 without a stand-in
        }
    }
    r.encoding = TextEncoding::Cp932;
    if (scan.complete && !scan.nonAscii) {
        r.text = std::move(utf8);  // ASCII reads the same in both
        return r;
    }
    qsizetype bad = 0;
    bad = decodeCp932(bytes, r.text);
    r.hadInvalidBytes = bad > 0;
    return r;
}

DecodedText inspectText(const QByteArray &bytes)
{
    // decodeText's steps, with code page 932 only counted.
    DecodedText r;
    const TextEncoding marked = encodingOfMark(bytes);
    if (marked != TextEncoding::Cp932) {
        r.encoding = marked;
        decodeAs(bytes, marked, &r.hadInvalidBytes);
        return r;
    }
    Utf8Scan scan;
    decodeUtf8(bytes, scan, 2);
    if (scan.complete && scan.nonAscii) {
        bool asUtf8 = scan.hasLong;
        const bool triedCp932 = !asUtf8 && scan.invalid == 0;
        if (triedCp932)
            asUtf8 = countCp932StandIns(bytes) > 0;
        if (asUtf8) {
            r.encoding = TextEncoding::Utf8;
            r.hadInvalidBytes = scan.standIns > 0;
            return r;
        }
        if (triedCp932)
            return r;  // code page 932 without a stand-in
    }
    r.encoding = TextEncoding::Cp932;
    if (scan.complete && !scan.nonAscii)
        return r;
    r.hadInvalidBytes = countCp932StandIns(bytes) > 0;
    return r;
}

TextEncoding detectLineEncoding(QByteArrayView line, TextEncoding fallback, bool *definite)
{
    bool decided = false;
    TextEncoding enc = fallback;
    if (!isAscii(line)) {
        Utf8Scan scan;
        decodeUtf8(line, scan, 2);
        const bool utf8Valid = scan.complete && scan.invalid == 0;
        QString ignored;
        const bool sjisValid = decodeCp932(line, ignored) == 0;
        if (scan.complete && scan.hasLong) {
            decided = true;
            enc = TextEncoding::Utf8;
        } else if (sjisValid != utf8Valid) {
            decided = true;
            enc = sjisValid ? TextEncoding::Cp932 : TextEncoding::Utf8;
        }
        // Valid in both (two-byte sequences only) or in neither: the file decides.
    }
    if (definite)
        *definite = decided;
    return enc;
}

QString decodeBody(QByteArrayView body, TextEncoding encoding, bool *hadInvalidBytes)
{
    qsizetype standIns = 0;
    QString s = decodeBodyCounting(body, encoding, &standIns);
    if (hadInvalidBytes)
        *hadInvalidBytes = standIns > 0;
    return s;
}

QByteArray encodeBody(QStringView text, TextEncoding encoding, bool *lossless)
{
    bool ok = true;
    QByteArray out;
    appendEncoded(text, encoding, out, ok);
    if (lossless)
        *lossless = ok;
    return out;
}

QByteArray encodeText(const QString &text, TextEncoding encoding, bool *lossless)
{
    bool ok = true;
    QByteArray out = byteOrderMark(encoding);
    appendEncoded(text, encoding, out, ok);
    if (lossless)
        *lossless = ok;
    return out;
}

QList<ByteLine> splitByteLines(QByteArrayView body, TextEncoding encoding)
{
    QList<ByteLine> lines;
    const auto *p = reinterpret_cast<const uchar *>(body.data());
    const qsizetype n = body.size();
    const bool wide = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    const int step = wide ? 2 : 1;
    const bool be = encoding == TextEncoding::Utf16BE;
    auto unitAt = [&](qsizetype i) -> char16_t {
        if (!wide)
            return p[i];
        if (i + 1 >= n)
            return 0xFFFF;  // the odd last byte is never a line break
        return be ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i + 1] << 8 | p[i]);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; i += step) {
        const char16_t c = unitAt(i);
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype brk = step;
        if (c == u'\r' && i + step < n && unitAt(i + step) == u'\n')
            brk = 2 * step;
        lines.append({start, i - start, brk});
        i += brk - step;
        start = i + step;
    }
    if (start < n)
        lines.append({start, n - start, 0});
    return lines;
}

QByteArray encodeEdited(const QByteArray &original, const QString &newText, TextEncoding encodingIfNew,
                        TextEncoding *used)
{
    const DecodedText d = decodeText(original);
    const TextEncoding enc = original.isEmpty() ? encodingIfNew : d.encoding;
    const QByteArray mark = original.isEmpty() ? byteOrderMark(enc) : byteOrderMark(d.encoding);
    const qsizetype markSize = original.isEmpty() ? 0 : mark.size();
    const QByteArrayView body = QByteArrayView(original).sliced(markSize);

    const QList<TextLine> oldLines = splitTextLines(d.text);
    const QList<ByteLine> oldBytes = splitByteLines(body, d.encoding);
    const QList<TextLine> newLines = splitTextLines(newText);
    const QStringView oldText(d.text);
    const QStringView text(newText);

    auto same = [&](qsizetype o, qsizetype n) {
        const TextLine &a = oldLines[o];
        const TextLine &b = newLines[n];
        return (a.breakLength > 0) == (b.breakLength > 0)
               && oldText.sliced(a.start, a.length) == text.sliced(b.start, b.length);
    };
    const qsizetype nOld = oldLines.size(), nNew = newLines.size();
    const bool aligned = oldBytes.size() == nOld;  // always so; checked rather than assumed
    qsizetype prefix = 0;
    while (aligned && prefix < nOld && prefix < nNew && same(prefix, prefix))
        ++prefix;
    if (prefix == nOld && nOld == nNew) {
        if (used)
            *used = enc;
        return original;
    }
    qsizetype suffix = 0;
    while (aligned && suffix < nOld - prefix && suffix < nNew - prefix
           && same(nOld - 1 - suffix, nNew - 1 - suffix))
        ++suffix;

    // The text the file will hold: kept lines with their own breaks, new lines with CR LF.
    QString wanted;
    wanted.reserve(newText.size() + 16);
    auto keptText = [&](qsizetype o) {
        const TextLine &l = oldLines[o];
        wanted += oldText.sliced(l.start, l.length + l.breakLength);
    };
    const QString middle = joinLines(text, newLines.mid(prefix, nNew - suffix - prefix));
    for (qsizetype i = 0; i < prefix; ++i)
        keptText(i);
    wanted += middle;
    for (qsizetype i = nOld - suffix; i < nOld; ++i)
        keptText(i);

    bool ok = true;
    QByteArray out = original.isEmpty() ? mark : original.left(markSize);
    if (aligned) {
        if (prefix > 0) {
            const ByteLine &last = oldBytes[prefix - 1];
            out += body.first(last.start + last.length + last.breakLength);
        }
        appendEncoded(middle, enc, out, ok);
        if (suffix > 0)
            out += body.sliced(oldBytes[nOld - suffix].start);
    } else {
        appendEncoded(wanted, enc, out, ok);
    }
    TextEncoding result = enc;
    // An encoding that cannot hold the text, or a file whose detected encoding would change with
    // these lines (an ASCII file that gains a line of two-byte UTF-8, a UTF-8 file that loses its
    // last Japanese line): the whole file in UTF-8 with a mark, which reads back as written.
    if (!ok || !sameLines(decodeText(out).text, text)) {
        QByteArray whole = encodeText(wanted, TextEncoding::Utf8Bom);
        if (!sameLines(decodeText(whole).text, text))  // a kept bare CR met a new LF
            whole = encodeText(joinLines(text, newLines), TextEncoding::Utf8Bom);
        // Some text no encoding holds whole: a kept stand-in of an ASCII byte has no other form than
        // code page 932, and a new line after a stand-in lead byte has none in it (the lead would
        // pair with the line's first byte). The lines just written must read back as written; the
        // original's bytes are kept all the same.
        const bool editsKept = sameLines(decodeText(out).text, text, prefix, nNew - suffix);
        if (!ok || !editsKept || sameLines(decodeText(whole).text, text)) {
            out = std::move(whole);
            result = TextEncoding::Utf8Bom;
        }
    }
    if (used)
        *used = result;
    return out;
}

bool canEncode(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return true;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: {
        if (!hasStandInOrLoneSurrogate(text))
            return true;
        bool ok = true;
        QByteArray ignored;
        encodeUtf8(text, ignored, ok);
        return ok;
    }
    case TextEncoding::Cp932:
        break;
    }
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && !isStandIn(c) && !cp932Encode()[u])
            return false;
    }
    return true;
}

TextEncoding encodingForWrite(const QString &text, TextEncoding preferred)
{
    return canEncode(text, preferred) ? preferred : TextEncoding::Utf8Bom;
}

QByteArray encodeForWrite(const QString &text, TextEncoding preferred, TextEncoding *used)
{
    bool ok = true;
    QByteArray bytes = encodeText(text, preferred, &ok);
    if (!ok && preferred == TextEncoding::Cp932) {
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
    const QList<TextLine> spans = splitTextLines(text);
    lines.reserve(spans.size());
    for (const TextLine &l : spans)
        lines.append(text.mid(l.start, l.length));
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
