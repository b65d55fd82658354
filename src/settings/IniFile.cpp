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
    return f;
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    // Plain ASCII is the same text in every encoding the file may be in. Reading it directly also
    // keeps control characters as they are: the code page 932 table of the converter swaps
    // 0x1A, 0x1C and 0x7F, which would change values written here on the next read.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (ascii) {
        IniFile f = fromText(QString::fromLatin1(bytes));
        f.m_readEncoding = TextEncoding::Utf8;
        return f;
    }
    const DecodedText d = decodeText(bytes);
    IniFile f = fromText(d.text);
    f.m_readEncoding = d.encoding;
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

TextEncoding IniFile::writeEncoding() const
{
    switch (m_readEncoding) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return m_readEncoding;
    case TextEncoding::Utf8:
    case TextEncoding::Cp932:
        break;
    }
    return TextEncoding::Utf8;
}

QString IniFile::toText() const
{
    return joinLinesCrLf(m_lines);
}

QByteArray IniFile::toBytes() const
{
    return encodeText(toText(), writeEncoding());
}

void IniFile::ensureIndex() const
{
    if (m_indexValid)
        return;
    m_sections.clear();
    m_sectionIndex.clear();
    m_keyIndex.clear();
    bool inFirstOccurrence = false;  // keys of a repeated section are never seen, as in Windows
    QString current;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        QStringView name;
        if (parseSectionHeader(line, &name)) {
            if (!m_sections.isEmpty())
                m_sections.last().end = i;
            m_sections.append(SectionInfo{i, m_lines.size(), name.toString()});
            current = fold(name);
            inFirstOccurrence = !m_sectionIndex.contains(current);
            if (inFirstOccurrence)
                m_sectionIndex.insert(current, m_sections.size() - 1);
            continue;
        }
        if (!inFirstOccurrence)
            continue;
        QStringView key;
        qsizetype eq;
        if (parseKeyLine(line, &key, &eq)) {
            const QString id = current + QChar(u'\n') + fold(key);
            if (!m_keyIndex.contains(id))
                m_keyIndex.insert(id, i);
        }
    }
    m_indexValid = true;
}

const IniFile::SectionInfo *IniFile::findSection(const QString &section) const
{
    ensureIndex();
    const auto it = m_sectionIndex.constFind(fold(section));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections.at(*it);
}

qsizetype IniFile::findKeyLine(const QString &section, const QString &key) const
{
    ensureIndex();
    return m_keyIndex.value(keyId(section, key), -1);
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
        line = line.left(eq + 1) + stored;
        return true;
    }
    const QString newLine = key + QChar(u'=') + stored;
    if (const SectionInfo *s = findSection(section)) {
        // After the section's last non-blank line, so blank separator lines stay between sections.
        qsizetype at = s->end;
        while (at > s->header + 1 && trimBlanks(m_lines.at(at - 1)).isEmpty())
            --at;
        m_lines.insert(at, newLine);
    } else {
        m_lines.append(QChar(u'[') + section + QChar(u']'));
        m_lines.append(newLine);
    }
    m_indexValid = false;
    return true;
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const qsizetype i = findKeyLine(section, key);
    if (i < 0)
        return false;
    m_lines.removeAt(i);
    m_indexValid = false;
    return true;
}

bool IniFile::removeSection(const QString &section)
{
    const SectionInfo *s = findSection(section);
    if (!s)
        return false;
    m_lines.remove(s->header, s->end - s->header);
    m_indexValid = false;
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
