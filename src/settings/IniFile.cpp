#include "settings/IniFile.h"

#include <algorithm>

namespace zt {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Windows' profile routines strip spaces and tabs only; other white space is part of the value.
QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Section and key names are matched without regard to ASCII case only, so a non-ASCII name never
// matches a different name through Unicode folding.
QString fold(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return out;
}

bool hasCapital(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

QString keyId(QStringView section, QStringView key)
{
    return fold(section) + QChar(u'\n') + fold(key);
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

bool enclosedInQuotes(QStringView s)
{
    return s.size() >= 2 && isQuote(s.front()) && s.front() == s.back();
}

// A section header: "[name]" after optional blanks. A missing "]" still opens the section, as it
// does for Windows' readers.
bool parseSectionHeader(QStringView line, QStringView *name)
{
    const QStringView t = trimBlanks(line);
    if (t.isEmpty() || t.front() != u'[')
        return false;
    qsizetype close = t.indexOf(u']');
    if (close < 0)
        close = t.size();
    *name = trimBlanks(t.mid(1, close - 1));
    return true;
}

// A key line: "key=value"; the key is everything before the first "=".
bool parseKeyLine(QStringView line, QStringView *key, qsizetype *eq)
{
    const qsizetype i = line.indexOf(u'=');
    if (i < 0)
        return false;
    const QStringView k = trimBlanks(line.left(i));
    if (k.isEmpty())
        return false;
    *key = k;
    *eq = i;
    return true;
}

bool validSectionName(const QString &s)
{
    return !s.isEmpty() && trimBlanks(s).size() == s.size() && !s.contains(u'\r')
           && !s.contains(u'\n') && !s.contains(u']');
}

bool validKeyName(const QString &k)
{
    return !k.isEmpty() && trimBlanks(k).size() == k.size() && !k.contains(u'\r')
           && !k.contains(u'\n') && !k.contains(u'=') && k.front() != u'[';
}

qsizetype standInCount(const QString &s) { return std::count_if(s.cbegin(), s.cend(), isStandIn); }

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

}  // namespace

IniFile IniFile::fromText(const QString &text)
{
    IniFile f;
    f.m_lines = splitLines(text);
    f.m_raw.resize(f.m_lines.size());
    f.m_breaks.fill(CrLf, f.m_lines.size());
    return f;
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile f;
    const TextEncoding marked = encodingOfMark(bytes);
    const bool hasMark = marked != TextEncoding::Cp932;
    f.m_mark = byteOrderMark(hasMark ? marked : TextEncoding::Utf8);
    // The unchanged lines' bytes point into one copy of the file (owned: bytes that are only a
    // view of someone else's memory are copied) instead of each line holding its own.
    f.m_source = bytes.capacity() > 0 ? bytes : QByteArray(bytes.constData(), bytes.size());
    const QByteArrayView body = QByteArrayView(f.m_source).sliced(f.m_mark.size());
    const QList<ByteLine> spans = splitByteLines(body, hasMark ? marked : TextEncoding::Cp932);

    // Without a mark, each line's own encoding where it decides, the main encoding elsewhere.
    QList<TextEncoding> encodings(spans.size(), marked);
    QList<bool> definite(spans.size(), true);
    TextEncoding main = marked;
    if (!hasMark) {
        // A UTF-8 line whose text code page 932 cannot hold says nothing of the file's encoding:
        // a write puts such a line in UTF-8 whatever the file is in. It does not vote, so the lines
        // a write adds never tip the main encoding and turn the file's half-width katakana into
        // other letters.
        qsizetype utf8Lines = 0, cp932Lines = 0, utf8Only = 0;
        bool nonAscii = false;
        QByteArray voters;
        for (qsizetype i = 0; i < spans.size(); ++i) {
            const QByteArrayView line = body.sliced(spans[i].start, spans[i].length);
            bool decided = false;
            encodings[i] = detectLineEncoding(line, TextEncoding::Cp932, &decided);
            definite[i] = decided;
            bool votes = true;
            if (decided && encodings[i] == TextEncoding::Utf8) {
                bool fits = false;
                encodeBody(decodeBody(line, TextEncoding::Utf8), TextEncoding::Cp932, &fits);
                votes = fits;
            }
            if (decided && votes)
                ++(encodings[i] == TextEncoding::Utf8 ? utf8Lines : cp932Lines);
            if (!votes) {
                ++utf8Only;
                continue;
            }
            nonAscii = nonAscii || std::any_of(line.begin(), line.end(), [](char c) { return uchar(c) >= 0x80; });
            // After a break: a line that starts with the bytes of a byte-order mark is not taken
            // for the file's mark (only the file's first bytes are one).
            voters += '\n';
            voters += line;
        }
        if (utf8Lines != cp932Lines)
            main = utf8Lines > cp932Lines ? TextEncoding::Utf8 : TextEncoding::Cp932;
        else if (utf8Lines == 0 && utf8Only > 0)
            main = TextEncoding::Utf8;  // nothing else decides: those lines are all there is to go by
        else if (nonAscii)
            main = decodeText(voters).encoding;
        else
            main = TextEncoding::Utf8;  // ASCII only: new lines in UTF-8, which holds any text
        // A line valid in neither reads in the one that leaves fewer bytes undecoded, so lines a
        // write adds (which may change the main encoding) do not change how it reads.
        for (qsizetype i = 0; i < spans.size(); ++i) {
            if (definite[i])
                continue;
            const QByteArrayView line = body.sliced(spans[i].start, spans[i].length);
            const qsizetype asCp932 = standInCount(decodeBody(line, TextEncoding::Cp932));
            const qsizetype asUtf8 = standInCount(decodeBody(line, TextEncoding::Utf8));
            if (asCp932 > 0 && asUtf8 > 0) {
                // A tie goes by the file rule applied to the line alone, never by the main
                // encoding: a line a write adds can tip the main encoding over.
                if (asCp932 != asUtf8)
                    encodings[i] = asCp932 < asUtf8 ? TextEncoding::Cp932 : TextEncoding::Utf8;
                else
                    encodings[i] = decodeText(line.toByteArray()).encoding == TextEncoding::Utf8 ? TextEncoding::Utf8
                                                                                                 : TextEncoding::Cp932;
                definite[i] = true;
            }
        }
    }
    f.m_readEncoding = main;
    f.m_lines.reserve(spans.size());
    f.m_raw.reserve(spans.size());
    f.m_breaks.reserve(spans.size());
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const ByteLine &l = spans[i];
        bool invalid = false;
        f.m_lines.append(decodeBody(body.sliced(l.start, l.length), definite[i] ? encodings[i] : main, &invalid));
        f.m_hadInvalidBytes = f.m_hadInvalidBytes || invalid;
        f.m_raw.append(QByteArray::fromRawData(body.data() + l.start, l.length + l.breakLength));
        Break brk = NoBreak;
        if (l.breakLength > 0) {
            const QString b = decodeBody(body.sliced(l.start + l.length, l.breakLength), hasMark ? marked : TextEncoding::Cp932);
            brk = b == QLatin1String("\r\n") ? CrLf : b == QLatin1String("\r") ? Cr : Lf;
        }
        f.m_breaks.append(brk);
    }
    // Lines that give back every byte read compose the file itself, which reads back as it is:
    // what a check of the main form would find. ASCII edits then skip the read-back check from
    // the first write on (a log that adds a day at start-up would otherwise parse itself twice).
    qsizetype covered = 0;
    for (const ByteLine &l : spans)
        covered += l.length + l.breakLength;
    f.m_mainFormChecked = covered == body.size();
    return f;
}

bool IniFile::load(const QString &path, bool *existed)
{
    bool ok = false;
    bool exists = false;
    const QByteArray bytes = readFileBytes(path, &ok, &exists);
    if (existed)
        *existed = exists;
    if (!ok) {
        *this = IniFile();
        return false;
    }
    *this = fromBytes(bytes);
    return true;
}

WriteResult IniFile::save(const QString &path) const
{
    return writeFileAtomic(path, toBytes());
}

QString IniFile::toText() const
{
    return joinLinesCrLf(m_lines);
}

QByteArray IniFile::composeBytes(Form form, bool *lossless, QList<qsizetype> *ends) const
{
    const bool wholeAsUtf8Bom = form == Form::WholeUtf8Bom;
    const TextEncoding enc = wholeAsUtf8Bom ? TextEncoding::Utf8Bom : m_readEncoding;
    bool ok = true;
    QByteArray out = wholeAsUtf8Bom ? byteOrderMark(enc) : m_mark;
    const QByteArray crLf = encodeBody(u"\r\n", enc);
    if (ends) {
        ends->clear();
        ends->reserve(m_lines.size());
    }
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (ends && i > 0)
            ends->append(out.size());
        const bool last = i + 1 == m_lines.size();
        if (!wholeAsUtf8Bom && !m_raw[i].isNull()) {
            out += m_raw[i];
            if (m_breaks[i] == NoBreak && !last)
                out += crLf;
            continue;
        }
        bool lineOk = true;
        QByteArray line = encodeBody(m_lines[i], enc, &lineOk);
        if (!lineOk && form == Form::Utf8WhereNeeded)
            line = encodeBody(m_lines[i], TextEncoding::Utf8, &lineOk);
        out += line;
        ok = ok && lineOk;
        switch (m_raw[i].isNull() || (m_breaks[i] == NoBreak && !last) ? CrLf : m_breaks[i]) {
        case NoBreak: break;
        case Lf: out += encodeBody(u"\n", enc); break;
        case Cr: out += encodeBody(u"\r", enc); break;
        case CrLf: out += crLf; break;
        }
    }
    if (ends && !m_lines.isEmpty())
        ends->append(out.size());
    if (lossless)
        *lossless = ok;
    return out;
}

bool IniFile::refreshComposed() const
{
    if (m_changedLines.isEmpty())
        return true;
    const QByteArray crLf = encodeBody(u"\r\n", m_readEncoding);
    std::sort(m_changedLines.begin(), m_changedLines.end());
    m_changedLines.erase(std::unique(m_changedLines.begin(), m_changedLines.end()), m_changedLines.end());
    for (const qsizetype i : std::as_const(m_changedLines)) {
        // As composeBytes writes a changed line: in the main encoding, ended by CR LF.
        bool ok = true;
        const QByteArray line = encodeBody(m_lines.at(i), m_readEncoding, &ok) + crLf;
        if (!ok)
            return false;
        const qsizetype begin = i == 0 ? m_mark.size() : m_composedEnds.at(i - 1);
        const qsizetype delta = line.size() - (m_composedEnds.at(i) - begin);
        m_composed.replace(begin, m_composedEnds.at(i) - begin, line);
        if (delta != 0) {
            for (qsizetype j = i; j < m_composedEnds.size(); ++j)
                m_composedEnds[j] += delta;
        }
    }
    m_changedLines.clear();
    return true;
}

// Whether the bytes read back as these lines. A new line may hold a private-use character of the
// stand-in range, which any encoding writes as the byte it stands for; that line reads back
// otherwise whatever is chosen, so it is compared on the characters it gives back.
bool IniFile::readsBackAsWritten(const QByteArray &bytes) const
{
    const QStringList back = fromBytes(bytes).m_lines;
    if (back.size() != m_lines.size())
        return false;
    const auto others = [](const QString &s) {
        QString out;
        for (QChar c : s) {
            if (!isStandIn(c))
                out += c;
            else if (c.unicode() < kStandInFirst + 0x80)
                out += QChar(char16_t(c.unicode() - kStandInFirst));  // an ASCII byte reads as itself
        }
        return out;
    };
    for (qsizetype i = 0; i < back.size(); ++i) {
        if (back[i] == m_lines[i])
            continue;
        if (!m_raw[i].isNull() || others(back[i]) != others(m_lines[i]))
            return false;
    }
    return true;
}

QByteArray IniFile::toBytes() const
{
    if (m_mainFormChecked && m_asciiEditsOnly) {
        if (m_composedValid && refreshComposed())
            return m_composed;
        forgetComposed();
        bool ok = true;
        QList<qsizetype> ends;
        QByteArray out = composeBytes(Form::Main, &ok, &ends);
        if (ok) {
            m_composed = out;
            m_composedEnds = std::move(ends);
            m_composedValid = true;
            return out;
        }
    }
    return toBytesChecked();
}

QByteArray IniFile::toBytesChecked() const
{
    forgetComposed();
    bool ok = true;
    QByteArray out = composeBytes(Form::Main, &ok);
    const bool allKept = std::none_of(m_raw.cbegin(), m_raw.cend(), [](const QByteArray &r) { return r.isNull(); });
    m_mainFormChecked = false;
    m_asciiEditsOnly = true;
    if (allKept) {
        m_mainFormChecked = ok;
        return out;
    }
    if (ok && readsBackAsWritten(out)) {
        m_mainFormChecked = true;
        return out;
    }
    // The new lines must not change how any line reads (see the top); else UTF-8 with a mark.
    {
        QByteArray whole = composeBytes(Form::WholeUtf8Bom, nullptr);
        if (readsBackAsWritten(whole))
            return whole;
        // A kept stand-in of an ASCII byte reads as that character under a mark. Without one each
        // line is read on its own, so a line the main encoding cannot hold may go in UTF-8.
        if (m_mark.isEmpty()) {
            QByteArray mixed = composeBytes(Form::Utf8WhereNeeded, nullptr);
            if (readsBackAsWritten(mixed))
                return mixed;
        }
        // Stand-ins that form other characters side by side read back otherwise in any encoding;
        // then the bytes that keep most of the file as it was win.
        if (!ok)
            out = std::move(whole);
    }
    return out;
}

qsizetype IniFile::endOfFile(bool newSection)
{
    // The stray byte of an odd-length UTF-16 file reads back only as the file's last byte (see the
    // top), so what is added at the end goes before the line that holds it: a key just before it,
    // a section before that line's section. Else the byte is split off as a line of its own.
    const qsizetype n = m_lines.size();
    const bool utf16 = m_readEncoding == TextEncoding::Utf16LE || m_readEncoding == TextEncoding::Utf16BE;
    if (!utf16 || n == 0 || m_raw.last().size() % 2 == 0)
        return n;
    qsizetype header = n - 1;
    QStringView name;
    while (header >= 0 && !parseSectionHeader(m_lines.at(header), &name))
        --header;
    if (newSection ? header >= 0 : header < n - 1)
        return newSection ? header : n - 1;
    if (m_lines.last().size() > 1) {
        m_asciiEditsOnly = false;
        const QByteArray raw = m_raw.last();
        const QString stray = m_lines.last().right(1);
        m_lines.last().chop(1);
        m_raw.last() = raw.chopped(1) + encodeBody(u"\r\n", m_readEncoding);
        m_breaks.last() = CrLf;
        m_lines.append(stray);
        m_raw.append(raw.right(1));
        m_breaks.append(NoBreak);
        m_indexValid = false;
        forgetComposed();
    }
    return m_lines.size() - 1;
}

void IniFile::insertLine(qsizetype at, const QString &text)
{
    editTouches(text);
    m_lines.insert(at, text);
    m_raw.insert(at, QByteArray());
    m_breaks.insert(at, CrLf);
    m_indexValid = false;
    forgetComposed();
}

void IniFile::removeLines(qsizetype at, qsizetype count)
{
    for (qsizetype i = at; i < at + count; ++i)
        editTouches(m_lines.at(i));
    m_lines.remove(at, count);
    m_raw.remove(at, count);
    m_breaks.remove(at, count);
    m_indexValid = false;
    forgetComposed();
}

void IniFile::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_sections.clear();
    m_sectionIndex.clear();
    m_keyIndex.clear();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QStringView name;
        if (!parseSectionHeader(m_lines.at(i), &name))
            continue;
        if (!m_sections.isEmpty())
            m_sections.last().end = i;
        m_sections.append(SectionInfo{i, m_lines.size(), name.toString()});
        // A name without capitals (a log's day numbers) is its own folded form: one string for both.
        const QString &written = m_sections.last().name;
        const QString folded = hasCapital(written) ? fold(written) : written;
        if (!m_sectionIndex.contains(folded))
            m_sectionIndex.insert(folded, m_sections.size() - 1);
    }
    m_sections.squeeze();  // kept until the next edit: no room left over from growing
    m_indexValid = true;
}

// The keys of a section are indexed when the section is first looked into: a file of many sections
// (the run-time log) is mostly read a section at a time. Only the first occurrence of a section
// is ever looked into, so keys of a repeated section are never seen, as in Windows.
void IniFile::indexKeys(const SectionInfo &s) const
{
    if (s.keysIndexed)
        return;
    const QString folded = fold(s.name);
    for (qsizetype i = s.header + 1; i < s.end; ++i) {
        QStringView key;
        qsizetype eq;
        if (parseKeyLine(m_lines.at(i), &key, &eq)) {
            const QString id = folded + QChar(u'\n') + fold(key);
            if (!m_keyIndex.contains(id))
                m_keyIndex.insert(id, i);
        }
    }
    // Marked through a detaching access: the section list may be shared with a copy of this file,
    // whose own key index does not hold these keys.
    m_sections[&s - m_sections.constData()].keysIndexed = true;
}

const IniFile::SectionInfo *IniFile::findSection(const QString &section) const
{
    ensureIndex();
    const auto it = m_sectionIndex.constFind(fold(section));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections.at(*it);
}

qsizetype IniFile::findKeyLine(const QString &section, const QString &key) const
{
    const SectionInfo *s = findSection(section);
    if (!s)
        return -1;
    indexKeys(*s);
    return m_keyIndex.value(keyId(section, key), -1);
}

bool IniFile::writtenValueSpan(const QString &section, const QString &key, qsizetype *at, qsizetype *length) const
{
    const qsizetype i = findKeyLine(section, key);
    if (i < 0 || !m_raw[i].isNull())
        return false;
    if (m_readEncoding != TextEncoding::Utf8 && m_readEncoding != TextEncoding::Utf8Bom
        && m_readEncoding != TextEncoding::Cp932)
        return false;
    const QString &line = m_lines.at(i);
    if (!std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
        return false;
    // The composed main form is what toBytes gives while only ASCII lines were edited since it
    // was checked; anything else is not patched.
    const QByteArray bytes = toBytes();
    if (!m_composedValid || m_composed != bytes || i >= m_composedEnds.size())
        return false;
    const qsizetype begin = i == 0 ? m_mark.size() : m_composedEnds.at(i - 1);
    const qsizetype end = m_composedEnds.at(i) - 2;
    if (end - begin != line.size() || bytes.mid(end, 2) != "\r\n")
        return false;
    const qsizetype eq = line.indexOf(u'=');
    *at = begin + eq + 1;
    *length = end - *at;
    return true;
}

std::optional<QString> IniFile::rawValue(const QString &section, const QString &key) const
{
    const qsizetype i = findKeyLine(section, key);
    if (i < 0)
        return std::nullopt;
    const QString &line = m_lines.at(i);
    return trimBlanks(QStringView(line).mid(line.indexOf(u'=') + 1)).toString();
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return std::nullopt;
    return decodeValue(*raw);
}

QString IniFile::value(const QString &section, const QString &key, const QString &def) const
{
    return value(section, key).value_or(def);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return findKeyLine(section, key) >= 0;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!validSectionName(section) || !validKeyName(key))
        return false;
    const QString stored = encodeValue(value);
    const qsizetype i = findKeyLine(section, key);
    if (i >= 0) {
        QString &line = m_lines[i];
        const qsizetype eq = line.indexOf(u'=');
        if (trimBlanks(QStringView(line).mid(eq + 1)) == stored)
            return false;
        // Keep the key as the file spells it; only the value changes.
        editTouches(line);
        line = line.left(eq + 1) + stored;
        editTouches(line);
        m_raw[i] = QByteArray();
        if (m_composedValid)
            m_changedLines.append(i);
        return true;
    }
    const QString newLine = key + QChar(u'=') + stored;
    if (const SectionInfo *s = findSection(section)) {
        // After the section's last non-blank line, so blank separator lines stay between sections.
        qsizetype at = s->end;
        while (at > s->header + 1 && trimBlanks(m_lines.at(at - 1)).isEmpty())
            --at;
        insertLine(at == m_lines.size() ? endOfFile(false) : at, newLine);
    } else {
        const qsizetype at = endOfFile(true);
        insertLine(at, QChar(u'[') + section + QChar(u']'));
        insertLine(at + 1, newLine);
    }
    return true;
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const qsizetype i = findKeyLine(section, key);
    if (i < 0)
        return false;
    removeLines(i, 1);
    return true;
}

bool IniFile::removeSection(const QString &section)
{
    const SectionInfo *s = findSection(section);
    if (!s)
        return false;
    removeLines(s->header, s->end - s->header);
    return true;
}

QStringList IniFile::sections() const
{
    ensureIndex();
    QStringList out;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sectionIndex.value(fold(m_sections.at(i).name)) == i)
            out.append(m_sections.at(i).name);
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const SectionInfo *s = findSection(section);
    if (!s)
        return out;
    indexKeys(*s);
    const QString folded = fold(section);
    for (qsizetype i = s->header + 1; i < s->end; ++i) {
        QStringView key;
        qsizetype eq;
        if (parseKeyLine(m_lines.at(i), &key, &eq)
            && m_keyIndex.value(folded + QChar(u'\n') + fold(key), -1) == i)
            out.append(key.toString());
    }
    return out;
}

QString IniFile::encodeValue(const QString &value)
{
    const bool needsQuotes = value.contains(u'\r') || value.contains(u'\n')
                             || (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back())))
                             || enclosedInQuotes(value);
    if (!needsQuotes)
        return value;
    QString out;
    out.reserve(value.size() + 8);
    out += u'"';
    for (QChar c : value) {
        if (c == u'%')
            out += QLatin1String("%25");
        else if (c == u'\r')
            out += QLatin1String("%0D");
        else if (c == u'\n')
            out += QLatin1String("%0A");
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString IniFile::decodeValue(const QString &raw)
{
    const QStringView t = trimBlanks(raw);
    if (!enclosedInQuotes(t))
        return t.toString();
    const QStringView inner = t.mid(1, t.size() - 2);
    if (t.front() == u'\'')
        return inner.toString();
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'%' && i + 2 < inner.size()) {
            const int hi = hexDigit(inner[i + 1]);
            const int lo = hexDigit(inner[i + 2]);
            const int code = hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
            if (code == 0x25 || code == 0x0D || code == 0x0A) {
                out += QChar(char16_t(code));
                i += 2;
                continue;
            }
        }
        out += inner[i];
    }
    return out;
}

}  // namespace zt
