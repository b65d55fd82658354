/*
 * Reads reference files and keeps the slot table, with the settings as its lasting copy. Names
 * flow from the settings through ReadStoredNames into m_paths, and Open and Close keep both in
 * step. Positions are stored in CR LF units and held by the editor in '\n' units, so they are
 * converted on the way in and on the way out against the text they belong to. m_stored remembers
 * the last stored values so that unchanged ones are not written again.
 */
#include "memo/RefFiles.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/AtomicFile.h"

namespace zt {

QString RefNumber(int i)
{
    // U+2460 is ① and the circled numbers follow in order, so slot 9 gives 0x2469, ⑩.
    return (i >= 0 && i < kRefSlots) ? QString(QChar(char16_t(0x2460 + i))) : QString();
}

QString RefButtonHint(int i, const QString &path)
{
    return RefNumber(i) + (path.isEmpty() ? QStringLiteral("テキストファイルを開く（参照モード）") : path);
}

QString RefTabCaption(int i, const QString &path)
{
    return RefNumber(i) + QFileInfo(path).fileName();
}

QString RefFileUrl(const QString &path)
{
    // The path is made absolute first, since the opener need not share this program's working
    // directory. A name such as "a#b.txt" ends as "a%23b.txt".
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

RefFileText ReadRefFile(const QString &path)
{
    RefFileText r;
    if (path.isEmpty()) {
        r.missing = true;
        return r;
    }
    const ReadResult file = readFile(path);
    if (!file.exists) {
        r.missing = true;
        r.error = QStringLiteral("ファイルが見つかりません。\r\n") + path;
        return r;
    }
    if (!file.ok) {
        r.error = file.error.isEmpty() ? QStringLiteral("ファイルを読み込めません。\r\n") + path : file.error;
        return r;
    }
    const DecodedText d = decodeText(file.bytes);
    r.ok = true;
    r.text = MemoStore::normalizeLineBreaks(d.text);
    r.encoding = d.encoding;
    return r;
}

MemoPosition ClampedRefPosition(const QString &text, qint64 firstLine, qint64 selStart, qint64 selLength)
{
    const qint64 storedLength = text.size() + QStringView(text).count(u'\n');  // CR LF counts two
    MemoPosition p;
    // A text of n characters has at most n line breaks, so its size is a loose upper limit.
    p.firstLine = int(qBound<qint64>(0, firstLine, text.size()));
    const qint64 start = qBound<qint64>(0, selStart, storedLength);
    // With the text "a\nb" the stored length is 4; a start of 3 and a length of 5 leave a length
    // of 1.
    const qint64 length = qBound<qint64>(0, selLength, storedLength - start);
    p.selStart = MemoStore::storedToEditorOffset(text, start);
    // Both ends are converted, not the length, because the difference depends on the line breaks
    // inside the selection. In "a\nb" a stored start of 1 and length of 2 cover just the CR LF,
    // which is one character in the editor.
    p.selLength = MemoStore::storedToEditorOffset(text, start + length) - p.selStart;
    return p;
}

RefFileSet::RefFileSet(IMemoSettings *settings) : m_settings(settings)
{
    if (!m_settings) {
        m_ownSettings = std::make_unique<ProgramMemoSettings>();
        m_settings = m_ownSettings.get();
    }
}

QString RefFileSet::path(int i) const { return valid(i) ? m_paths[i] : QString(); }

void RefFileSet::writeName(int i, const QString &s)
{
    if (m_settings->readString(REG_RefFileName01 + i) != s)
        m_settings->writeString(REG_RefFileName01 + i, s);
}

void RefFileSet::ReadStoredNames()
{
    for (int i = 0; i < kRefSlots; ++i) {
        const QString s = m_settings->readString(REG_RefFileName01 + i);
        // Only existence is checked here; a file that exists but cannot be read is dropped when
        // Open tries it.
        if (!s.isEmpty() && QFileInfo::exists(s)) {
            m_paths[i] = s;
        } else {
            m_paths[i].clear();
            // An empty name is left as it is: the settings file is not rewritten for nothing.
            if (!s.isEmpty())
                m_settings->writeString(REG_RefFileName01 + i, QString());
        }
    }
}

RefFileText RefFileSet::Open(int i, const QString &sPath)
{
    if (!valid(i))
        return {};
    RefFileText r = ReadRefFile(sPath);
    m_paths[i] = r.ok ? sPath : QString();
    writeName(i, m_paths[i]);
    return r;
}

RefFileText RefFileSet::Reload(int i) const
{
    if (!isOpen(i))
        return {};
    return ReadRefFile(m_paths[i]);
}

void RefFileSet::Close(int i)
{
    if (!valid(i))
        return;
    m_paths[i].clear();
    writeName(i, QString());
}

int RefFileSet::StoredActiveTab() const
{
    const int n = m_settings->readInteger(REG_RefFileActiveTab);
    // isOpen also rejects numbers outside the slots, so a damaged setting gives -1.
    return isOpen(n) ? n : -1;
}

void RefFileSet::SaveActiveTab(int i)
{
    const int n = valid(i) ? i : 0;
    if (m_settings->readInteger(REG_RefFileActiveTab) != n)
        m_settings->writeInteger(REG_RefFileActiveTab, n);
}

MemoPosition RefFileSet::StoredPosition(int i, const QString &text)
{
    if (!valid(i))
        return {};
    // The raw values are remembered, not the clamped ones, because SavePosition compares with what
    // the settings hold. If 500 is stored and the caret is pulled back to 100, the next save sees
    // the difference and writes 100.
    Stored &s = m_stored[i];
    s.firstLine = m_settings->readInteger(REG_RefScrollPos + i);
    s.selStart = m_settings->readInteger(REG_RefSelStart + i);
    s.selLength = m_settings->readInteger(REG_RefSelLength + i);
    return ClampedRefPosition(text, s.firstLine, s.selStart, s.selLength);
}

void RefFileSet::SavePosition(int i, const QString &text, const MemoPosition &p)
{
    if (!valid(i))
        return;
    Stored &s = m_stored[i];
    const qint32 first = p.firstLine;
    const qint32 start = MemoStore::editorToStoredOffset(text, p.selStart);
    const qint32 length = MemoStore::editorToStoredOffset(text, p.selStart + p.selLength) - start;
    // A slot whose position was not read yet holds -1 here, so its first save writes the real
    // values.
    if (s.firstLine != first) {
        m_settings->writeInteger(REG_RefScrollPos + i, first);
        s.firstLine = first;
    }
    if (s.selStart != start) {
        m_settings->writeInteger(REG_RefSelStart + i, start);
        s.selStart = start;
    }
    if (s.selLength != length) {
        m_settings->writeInteger(REG_RefSelLength + i, length);
        s.selLength = length;
    }
}

}  // namespace zt
