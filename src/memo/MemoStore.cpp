#include "memo/MemoStore.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "app/DataLocations.h"
#include "memo/MemoCommands.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/HeapTrim.h"

namespace zt {

// ---- ProgramMemoSettings ----

qint32 ProgramMemoSettings::readInteger(int nNo) { return ReadSettingInteger(nNo); }
QString ProgramMemoSettings::readString(int nNo) { return ReadSettingString(nNo); }
bool ProgramMemoSettings::readFont(int nNo, FontSpec &font) { return ReadSettingFont(nNo, font); }
bool ProgramMemoSettings::writeInteger(int nNo, qint32 n) { return WriteSettingInteger(nNo, n); }
bool ProgramMemoSettings::writeString(int nNo, const QString &s) { return WriteSettingString(nNo, s); }
bool ProgramMemoSettings::writeFont(int nNo, const FontSpec &font) { return WriteSettingFont(nNo, font); }

namespace {

// Bytes let go at once that are worth giving back to the system.
constexpr qsizetype kHandBackAfterBytes = 256 * 1024;

int clampCount(qint32 n) { return n < 1 ? 1 : (n > kMemoSlots ? kMemoSlots : int(n)); }

QString unreadableMessage(const QStringList &paths)
{
    return QStringLiteral("メモファイルを読み込めません。\r\n\r\n") + paths.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n\r\nこのメモは読み込めるまで保存されません。");
}

}  // namespace

// ---- Texts held once ----

QString MemoStore::textOf(const Slot &s)
{
    if (s.held)
        return s.text;
    if (!s.file.released)
        return normalizeLineBreaks(decodeText(s.file.bytes).text);
    // Bytes let go: what the file holds now, without keeping it.
    bool ok = false, exists = false;
    const QByteArray now = readFileBytes(s.file.path, &ok, &exists);
    return ok && exists ? normalizeLineBreaks(decodeText(now).text) : QString();
}

void MemoStore::hold(Slot &s) const
{
    if (s.held)
        return;
    fetch(s, false);
    if (s.held)
        return;
    s.text = textOf(s);
    s.held = true;
}

void MemoStore::fetch(Slot &s, bool takeIn) const
{
    if (s.held || !s.file.released)
        return;
    bool ok = false, exists = false;
    const QByteArray now = readFileBytes(s.file.path, &ok, &exists);
    if (ok && exists && s.file.takeBack(now))
        return;  // as it was read: kept from now on, since the text has been handed out
    // Deleted outside: what was read is still behind the file kept open. The memo keeps it, and
    // the next look and save treat the deletion as for any memo (written again, with its text).
    if (!exists && s.file.recover())
        return;
    if (!takeIn) {
        // An edit comes over a file that is no longer what the store saw. The file stays known by
        // its size and hash only, so the save that follows finds it changed and keeps that
        // version beside it; the edit's text is compared with what the file holds now.
        s.text = ok && exists ? normalizeLineBreaks(decodeText(now).text) : QString();
        s.held = true;
        return;
    }
    // The memo was never shown nor edited: as a look would, it takes in what is there.
    if (ok && exists) {
        KnownFile file;
        file.path = s.file.path;
        file.remember(now);
        if (takeBytes(s, file, false))
            m_pendingUndecodable << file.path;
        return;
    }
    // Deleted or unreadable before anyone looked: its text is not known any more (the file held
    // it). A deleted file is not made again for an empty memo; an unreadable one is read-only
    // until it reads.
    resolvePosition(s);
    s.text = QString();
    s.held = true;
    if (!exists) {
        s.file.forget();
        s.file.known = true;
        s.state = MemoFileState::Missing;
        s.goneOutside = true;
    } else {
        s.state = MemoFileState::LoadFailed;
    }
}

void MemoStore::reportPendingUndecodable()
{
    if (m_pendingUndecodable.isEmpty())
        return;
    QStringList paths;
    paths.swap(m_pendingUndecodable);
    reportUndecodable(paths);
}

void MemoStore::assignText(Slot &s, const QString &t)
{
    resolvePosition(s);
    hold(s);
    if (s.text != t) {
        s.text = t;
        ++s.revision;
    }
}

void MemoStore::resolvePosition(const Slot &s)
{
    if (!s.posPending)
        return;
    s.posPending = false;
    // In the text as read while its bytes are here (decoded, its line breaks counted as the
    // editor's), with the stored values the position save compares with: neither needs the
    // bytes again.
    const QString text = s.held || s.file.released ? textOf(s) : decodeText(s.file.bytes).text;
    s.pos = restoredPositionInFileText(text, s.storedFirstLine, s.storedSelStart, s.storedSelLength,
                                       &s.convertedStart, &s.convertedLength);
    s.convertedPos = s.pos;
}

// ---- Construction ----

MemoStore::MemoStore(IMemoSettings *settings, IMessageBoxes *boxes, IMemoView *view)
    : m_settings(settings), m_boxes(boxes), m_view(view)
{
    if (!m_settings) {
        m_ownSettings = std::make_unique<ProgramMemoSettings>();
        m_settings = m_ownSettings.get();
    }
    m_fileName = [](int i) { return GetFileNameMemo(i, false); };
    for (Slot &s : m_slots)
        s.font = defaultMemoFont();
}

MemoStore::~MemoStore() = default;

QString MemoStore::fileName(int i) const { return valid(i) ? m_fileName(i) : QString(); }

// ---- Slots ----

QString MemoStore::text(int i) const
{
    if (!valid(i))
        return QString();
    // Reading a text settles what the store knows of the file; the slot is this store's own.
    Slot &s = const_cast<Slot &>(m_slots[i]);
    fetch(s, true);
    s.handedOut = true;
    return textOf(s);
}

QString MemoStore::peekText(int i) const { return valid(i) ? textOf(m_slots[i]) : QString(); }

QString MemoStore::CurrentText(int i)
{
    sync();
    return text(i);
}

void MemoStore::setText(int i, const QString &s)
{
    if (valid(i))
        assignText(m_slots[i], normalizeLineBreaks(s));
}

bool MemoStore::isEdited(int i) const
{
    return valid(i) && m_slots[i].revision != m_slots[i].savedRevision;
}

TextEncoding MemoStore::encoding(int i) const
{
    return valid(i) ? m_slots[i].encoding : TextEncoding::Cp932;
}

MemoFileState MemoStore::fileState(int i) const
{
    return valid(i) ? m_slots[i].state : MemoFileState::Missing;
}

FontSpec MemoStore::font(int i) const { return valid(i) ? m_slots[i].font : defaultMemoFont(); }

void MemoStore::setFont(int i, const FontSpec &f)
{
    if (!valid(i))
        return;
    m_slots[i].font = f;
    m_settings->writeFont(REG_EnvFontMemo + i, f);
    if (m_view)
        m_view->memoLookChanged(i);
}

qint32 MemoStore::backColor(int i) const { return valid(i) ? m_slots[i].backColor : 16777215; }

void MemoStore::setBackColor(int i, qint32 color)
{
    if (!valid(i))
        return;
    m_slots[i].backColor = color;
    m_settings->writeInteger(REG_EnvMemoBackColor + i, color);
    if (m_view)
        m_view->memoLookChanged(i);
}

QString MemoStore::tabName(int i) const { return valid(i) ? m_slots[i].tabName : QString(); }

MemoPosition MemoStore::position(int i) const
{
    if (!valid(i))
        return MemoPosition();
    resolvePosition(m_slots[i]);
    return m_slots[i].pos;
}

void MemoStore::setPosition(int i, const MemoPosition &p)
{
    if (valid(i)) {
        m_slots[i].pos = p;
        m_slots[i].posPending = false;
    }
}

void MemoStore::setCurrentMemo(int i)
{
    if (valid(i))
        m_current = i;
}

int MemoStore::ReadShowMemoCount()
{
    m_showCount = clampCount(m_settings->readInteger(REG_ShowZettoCount));
    return m_showCount;
}

// ---- Helpers ----

FontSpec MemoStore::defaultMemoFont()
{
    FontSpec f;
    f.color = qint32(0xFF000008u);  // the system's window-text colour
    f.name = QStringLiteral("ＭＳ ゴシック");
    f.size = kDefaultMemoFontSize;
    f.style = 0;
    return f;
}

QString MemoStore::normalizeLineBreaks(const QString &s)
{
    const QChar *p = s.constData();
    const qsizetype n = s.size();
    qsizetype k = 0;
    while (k < n && p[k] != u'\r' && p[k] != QChar(0x2029))
        ++k;
    if (k == n)
        return s;  // the usual case: nothing to change, no copy
    QString out(n, Qt::Uninitialized);
    QChar *o = out.data();
    qsizetype w = 0;
    std::copy(p, p + k, o);
    w = k;
    for (; k < n; ++k) {
        const QChar c = p[k];
        if (c == u'\r') {
            if (k + 1 < n && p[k + 1] == u'\n')
                ++k;
            o[w++] = u'\n';
        } else if (c == QChar(0x2029)) {
            o[w++] = u'\n';
        } else {
            o[w++] = c;
        }
    }
    out.truncate(w);
    return out;
}

QString MemoStore::toFileText(const QString &text)
{
    QString out = text;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return out;
}

bool MemoStore::sameAsFileLines(const QString &f, const QString &s)
{
    // The file's lines each ended by CR LF, against the store text whose breaks are '\n'. A lone
    // CR or LF in the file is a line break just as CR LF is.
    const qsizetype n = f.size(), m = s.size();
    qsizetype i = 0, j = 0;
    while (i < n) {
        const QChar c = f[i];
        if (c == u'\r' || c == u'\n') {
            i += (c == u'\r' && i + 1 < n && f[i + 1] == u'\n') ? 2 : 1;
            if (j >= m || s[j] != u'\n')
                return false;
        } else {
            if (j >= m || s[j] != c)
                return false;
            ++i;
        }
        ++j;
    }
    // A last line without a break still gets its CR LF in the comparison.
    if (n > 0 && f[n - 1] != u'\r' && f[n - 1] != u'\n') {
        if (j >= m || s[j] != u'\n')
            return false;
        ++j;
    }
    return j == m;
}

int MemoStore::editorToStoredOffset(const QString &text, int pos)
{
    const qsizetype p = std::clamp<qsizetype>(pos, 0, text.size());
    const qsizetype breaks = QStringView(text).left(p).count(u'\n');
    return int(qMin<qsizetype>(p + breaks, std::numeric_limits<int>::max()));
}

MemoPosition MemoStore::restoredPosition(const QString &text, qint64 firstLine, qint64 selStart, qint64 selLength)
{
    // A stored value that does not fit the text was not written by this program for this text (a
    // hand edit, a damaged file, a memo changed outside): it is dropped, never stretched to fit,
    // because a selection made of it would be replaced by the first key the user types.
    MemoPosition p;
    // With word wrap the first visible line counts screen lines, which may outnumber the text's
    // lines; the editor's scroll range bounds it, the text length is a safe ceiling.
    if (firstLine >= 0 && firstLine <= text.size())
        p.firstLine = int(firstLine);
    const qint64 storedLength = text.size() + QStringView(text).count(u'\n');  // CR LF counts two
    if (selStart >= 0 && selLength >= 0 && selStart <= storedLength && selLength <= storedLength - selStart) {
        p.selStart = storedToEditorOffset(text, selStart);
        p.selLength = storedToEditorOffset(text, selStart + selLength) - p.selStart;
    }
    return p;
}

MemoPosition MemoStore::restoredPositionInFileText(QStringView decoded, qint64 firstLine, qint64 selStart,
                                                   qint64 selLength, qint32 *storedStart, qint32 *storedLength)
{
    // Walks the characters as normalizeLineBreaks would leave them: CR LF, CR, LF and U+2029 are
    // one line break each, which counts two stored units.
    const qsizetype n = decoded.size();
    const auto step = [&decoded, n](qsizetype &k) {
        const char16_t c = decoded[k].unicode();
        if (c == u'\r') {
            if (k + 1 < n && decoded[k + 1] == u'\n')
                ++k;
            return true;
        }
        return c == u'\n' || c == 0x2029;
    };
    qint64 size = 0, breaks = 0;
    for (qsizetype k = 0; k < n; ++k) {
        breaks += step(k);
        ++size;
    }
    *storedStart = *storedLength = 0;
    MemoPosition p;
    if (firstLine >= 0 && firstLine <= size)
        p.firstLine = int(firstLine);
    const qint64 storedTotal = size + breaks;
    if (!(selStart >= 0 && selLength >= 0 && selStart <= storedTotal && selLength <= storedTotal - selStart))
        return p;
    // The editor offset of a stored one (inside a CR LF pair: before the break), and the stored
    // offset that editor offset gives back.
    const auto toEditor = [&](qint64 stored, qint64 *back) -> qint64 {
        qint64 units = 0, index = 0;
        if (stored > 0) {
            for (qsizetype k = 0; k < n; ++k) {
                const int w = step(k) ? 2 : 1;
                if (units + w > stored)
                    break;
                units += w;
                ++index;
            }
        }
        *back = units;
        return index;
    };
    qint64 start = 0, end = 0;
    p.selStart = int(toEditor(selStart, &start));
    p.selLength = int(toEditor(selStart + selLength, &end) - p.selStart);
    if (p.selStart > 0 || p.selLength > 0) {
        *storedStart = qint32(start);
        *storedLength = qint32(end - start);
    }
    return p;
}

int MemoStore::storedToEditorOffset(const QString &text, qint64 stored)
{
    if (stored <= 0)
        return 0;
    qint64 units = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const int w = text[k] == u'\n' ? 2 : 1;
        // An offset inside a CR LF pair lands before the break.
        if (units + w > stored)
            return int(k);
        units += w;
    }
    return int(text.size());
}

// ---- Plumbing ----

void MemoStore::sync()
{
    // The view's sync may call back into setText/setPosition only.
    if (m_view && !m_syncing) {
        m_syncing = true;
        m_view->memoSyncToStore();
        m_syncing = false;
    }
}

void MemoStore::reportError(const QString &text)
{
    if (m_boxes)
        m_boxes->error(text);
}

bool MemoStore::loadSlot(int i, QString *error, QStringList *undecodable)
{
    Slot &s = m_slots[i];
    hold(s);
    const QString path = m_fileName(i);
    KnownFile file;
    bool exists = false;
    if (!file.load(path, &exists)) {
        assignText(s, QString());
        s.state = MemoFileState::LoadFailed;
        if (error)
            *error = path;
        return false;
    }
    s.goneOutside = false;
    if (!exists) {
        s.file = file;
        assignText(s, QString());
        s.encoding = s.fileEncoding = TextEncoding::Cp932;
        s.state = MemoFileState::Missing;
        markSaved(s);
        return true;
    }
    // The bytes are let go once the restored position is known (restoreSlotPosition).
    const bool bad = takeBytes(s, file, false);
    if (bad && undecodable)
        *undecodable << path;
    return true;
}

bool MemoStore::takeBytes(Slot &s, const KnownFile &file, bool letGo)
{
    const DecodedText d = inspectText(file.bytes);
    resolvePosition(s);
    s.file = file;
    // The text is the file's: held again only once it changes (thirty memos of years of notes
    // would otherwise sit in memory twice, as bytes and as text, though most are never opened).
    s.text = QString();
    s.held = file.bytes.size() <= byteOrderMark(d.encoding).size();  // nothing but a mark: no text
    s.handedOut = false;
    s.convertedStart = s.convertedLength = -1;
    ++s.revision;
    s.encoding = s.fileEncoding = d.encoding;
    s.state = MemoFileState::Loaded;
    s.goneOutside = false;
    markSaved(s);
    if (letGo)
        letGoIfUnused(s);
    return d.hadInvalidBytes;
}

qsizetype MemoStore::letGoIfUnused(Slot &s)
{
    // The position is worked out in the text as read, so the bytes stay until it is.
    if (s.held || s.handedOut || s.posPending || s.state != MemoFileState::Loaded || s.file.released)
        return 0;
    const qsizetype size = s.file.bytes.size();
    s.file.release();
    return size;
}

void MemoStore::takeIn(int i, const QByteArray &bytes)
{
    Slot &s = m_slots[i];
    KnownFile file;
    file.path = m_fileName(i);
    file.remember(bytes);
    if (takeBytes(s, file))
        reportUndecodable({file.path});
    if (m_view)
        m_view->memoTextReloaded(i);
}

QByteArray MemoStore::slotBytes(const Slot &s, TextEncoding *used) const
{
    // Laid over the file's bytes, so only the lines the user changed get new bytes. A memo that
    // moved here from another slot brings its own encoding and is written whole in it.
    const bool over = s.file.stamp.exists && s.encoding == s.fileEncoding;
    return bytesForText(over ? s.file.bytes : QByteArray(), textOf(s), s.encoding, used);
}

bool MemoStore::writeSlot(int i)
{
    hold(m_slots[i]);
    TextEncoding used = m_slots[i].encoding;
    const QByteArray bytes = slotBytes(m_slots[i], &used);
    return writeBytes(i, bytes, used);
}

bool MemoStore::writeBytes(int i, const QByteArray &bytes, TextEncoding used)
{
    Slot &s = m_slots[i];
    hold(s);
    s.file.path = m_fileName(i);
    const GuardedWrite g = writeGuarded(s.file, bytes, clock().now());
    if (!g.outsideCopy.isEmpty())
        m_conflicts << outsideKeptMessage(s.file.path, g.outsideCopy);
    if (!g.write.ok) {
        // Told once per run of failures; the text stays in the memo and the next save retries.
        if (!s.writeFailing)
            reportError(writeFailureText(s.file.path, g.write));
        s.writeFailing = true;
        return false;
    }
    s.writeFailing = false;
    // A text the memo's encoding cannot hold is written as UTF-8 with a mark, which then becomes
    // the memo's encoding: no character is ever replaced.
    s.encoding = s.fileEncoding = used;
    s.state = MemoFileState::Loaded;
    s.goneOutside = false;
    markSaved(s);
    return true;
}

MemoStore::SlotSave MemoStore::saveSlot(int i)
{
    Slot &s = m_slots[i];
    if (s.state == MemoFileState::LoadFailed)
        return SlotSave::Nothing;
    const bool edited = s.revision != s.savedRevision;
    if (s.state == MemoFileState::Loaded && !edited)
        return SlotSave::Nothing;
    if (s.state == MemoFileState::Missing) {
        // Deleted by another program: made again only when the memo has something to keep.
        if (s.goneOutside && textEmpty(s))
            return SlotSave::Nothing;
        if (!edited) {
            // Made by another program since: taken in, not written over.
            s.file.path = m_fileName(i);
            const OutsideLook look = lookOutside(s.file);
            if (look.state == OutsideLook::Changed) {
                takeIn(i, look.bytes);
                return SlotSave::Nothing;
            }
            if (look.state == OutsideLook::Unreadable)
                return SlotSave::Nothing;
        }
    }
    TextEncoding used = s.encoding;
    const QByteArray bytes = slotBytes(s, &used);
    if (s.state == MemoFileState::Loaded && s.file.holds(bytes)) {
        // Edited back to what the file holds.
        markSaved(s);
        return SlotSave::Nothing;
    }
    return writeBytes(i, bytes, used) ? SlotSave::Written : SlotSave::Failed;
}

void MemoStore::retryFailedLoads(int n)
{
    // A file that failed to load may be readable now; an untouched memo takes it in.
    for (int i = 0; i < n; ++i) {
        if (m_slots[i].state == MemoFileState::LoadFailed && textEmpty(m_slots[i])) {
            QStringList undecodable;
            if (loadSlot(i, nullptr, &undecodable) && m_view)
                m_view->memoTextChanged(i);
            reportUndecodable(undecodable);
        }
    }
}

bool MemoStore::allEmpty() const
{
    for (const Slot &s : m_slots) {
        if (!textEmpty(s))
            return false;
    }
    return true;
}

void MemoStore::reportConflicts()
{
    if (m_conflicts.isEmpty())
        return;
    const QString text = m_conflicts.join(QStringLiteral("\r\n\r\n"));
    m_conflicts.clear();
    if (m_boxes)
        m_boxes->show(text, QString(), BoxIcon::Information, BoxButtons::Ok);
}

void MemoStore::reportUndecodable(const QStringList &paths)
{
    QStringList texts;
    for (const QString &p : paths) {
        if (m_toldUndecodable.contains(p))
            continue;
        m_toldUndecodable << p;
        texts << undecodableBytesMessage(p);
    }
    if (!texts.isEmpty() && m_boxes)
        m_boxes->show(texts.join(QStringLiteral("\r\n\r\n")), QString(), BoxIcon::Warning, BoxButtons::Ok);
}

int MemoStore::ReloadChangedMemos()
{
    sync();
    reportPendingUndecodable();
    retryFailedLoads(kMemoSlots);
    int taken = 0;
    for (int i = 0; i < kMemoSlots; ++i) {
        Slot &s = m_slots[i];
        if (s.state == MemoFileState::LoadFailed || !s.file.known)
            continue;
        s.file.path = m_fileName(i);
        const OutsideLook look = lookOutside(s.file);
        if (look.state == OutsideLook::Deleted) {
            // Written again at the next save when the memo has text (saveSlot).
            hold(s);
            s.file.forget();
            s.file.known = true;
            s.state = MemoFileState::Missing;
            s.goneOutside = true;
            continue;
        }
        if (look.state != OutsideLook::Changed)
            continue;
        bool edited = s.revision != s.savedRevision;
        if (edited && s.state == MemoFileState::Loaded) {
            TextEncoding used = s.encoding;
            edited = !s.file.holds(slotBytes(s, &used));
        }
        if (!edited) {
            takeIn(i, look.bytes);
            ++taken;
        } else if (!allEmpty()) {
            // Changed on both sides: the memo's text is written and the other version kept.
            writeSlot(i);
        }
    }
    reportConflicts();
    return taken;
}

// ---- Loading ----

void MemoStore::LoadMemos()
{
    QStringList unreadable, undecodable;
    for (int i = 0; i < kMemoSlots; ++i) {
        QString path;
        if (!loadSlot(i, &path, &undecodable))
            unreadable << path;
        // Before the next memo is read: its bytes can go once its position is known, so that
        // thirty memos of years of notes are not all in memory at once.
        restoreSlotPosition(i);
        if (m_view)
            m_view->memoTextChanged(i);
    }
    if (!unreadable.isEmpty())
        reportError(unreadableMessage(unreadable));
    reportUndecodable(undecodable);
    if (m_view) {
        for (int i = 0; i < kMemoSlots; ++i)
            m_view->memoPositionChanged(i);
    }
}

void MemoStore::LoadMemoLooks()
{
    for (int i = 0; i < kMemoSlots; ++i) {
        FontSpec f = defaultMemoFont();
        m_settings->readFont(REG_EnvFontMemo + i, f);
        m_slots[i].font = f;
        m_slots[i].backColor = m_settings->readInteger(REG_EnvMemoBackColor + i);
        if (m_view)
            m_view->memoLookChanged(i);
    }
}

void MemoStore::ReadTabNames()
{
    for (int i = 0; i < kMemoSlots; ++i) {
        m_slots[i].tabName = m_settings->readString(REG_ShowTabName + i);
        if (m_view)
            m_view->memoTabNameChanged(i);
    }
}

int MemoStore::ApplyMemoCount()
{
    ReadShowMemoCount();
    const qint32 active = m_settings->readInteger(REG_ZettoActiveTab);
    m_current = (active >= 0 && active < m_showCount) ? int(active) : 0;
    if (m_view) {
        m_view->memoCountChanged(m_showCount);
        m_view->memoCurrentChanged(m_current);
    }
    return m_current;
}

void MemoStore::SaveActiveTab() { m_settings->writeInteger(REG_ZettoActiveTab, m_current); }

// ---- Writing ----

MemoStore::SaveResult MemoStore::SaveMemos(int n)
{
    SaveResult result;
    sync();
    reportPendingUndecodable();
    n = qBound(0, n, kMemoSlots);
    retryFailedLoads(n);
    if (allEmpty()) {
        result.guarded = true;
        return result;
    }
    for (int i = 0; i < n; ++i) {
        switch (saveSlot(i)) {
        case SlotSave::Written:
            ++result.written;
            break;
        case SlotSave::Failed:
            ++result.failed;
            break;
        case SlotSave::Nothing:
            break;
        }
    }
    reportConflicts();
    return result;
}

void MemoStore::CreateMissingMemoFiles()
{
    sync();
    for (int i = 0; i < kMemoSlots; ++i) {
        if (m_slots[i].state == MemoFileState::LoadFailed)
            continue;
        if (!QFileInfo::exists(m_fileName(i)))
            writeSlot(i);
    }
    reportConflicts();
}

void MemoStore::AutoSaveMemos()
{
    SaveMemos(m_showCount);
    SaveMemoPositions();
    UpdateDeleteButton();
}

bool MemoStore::WriteMemoOne(int nNo, const QString &sMemo)
{
    if (!valid(nNo))
        return false;
    assignText(m_slots[nNo], normalizeLineBreaks(sMemo));
    if (m_view)
        m_view->memoTextChanged(nNo);
    // An explicit restore into a slot whose file could not be read is the user's decision: it
    // is written, and the slot counts as loaded from then on.
    const bool ok = writeSlot(nNo);
    reportConflicts();
    return ok;
}

bool MemoStore::IsUpdateMemo(int nNo, const QString &sMemo)
{
    if (!valid(nNo))
        return true;
    sync();
    return textOf(m_slots[nNo]) == normalizeLineBreaks(sMemo);
}

bool MemoStore::FileBytes(int i, QByteArray *bytes)
{
    if (!valid(i) || !bytes)
        return false;
    sync();
    Slot &s = m_slots[i];
    if (s.state == MemoFileState::LoadFailed)
        return false;
    if (!s.held && s.file.released) {
        // Nobody looked at the memo: it is what its file holds (read, not kept). A file changed
        // since is the version the memo takes in at its next look; a deleted one is what was read
        // (the file kept open), as the memo keeps it.
        bool ok = false, exists = false;
        const QByteArray now = readFileBytes(s.file.path, &ok, &exists);
        if (exists && !ok)
            return false;
        if (exists || !s.file.recover()) {
            *bytes = now;
            return true;
        }
    }
    TextEncoding used = s.encoding;
    *bytes = slotBytes(s, &used);
    return true;
}

// ---- Positions ----

void MemoStore::SaveMemoPositions()
{
    sync();
    qsizetype letGo = 0;
    for (int i = 0; i < kMemoSlots; ++i) {
        Slot &s = m_slots[i];
        resolvePosition(s);
        int selStart = 0, selEnd = 0;
        if (s.held || s.convertedStart < 0 || !(s.convertedPos == s.pos)) {
            if (s.pos.selStart > 0 || s.pos.selLength > 0) {
                const QString text = textOf(s);
                selStart = editorToStoredOffset(text, s.pos.selStart);
                selEnd = editorToStoredOffset(text, s.pos.selStart + qMax(0, s.pos.selLength));
            }
            if (!s.held) {
                s.convertedPos = s.pos;
                s.convertedStart = selStart;
                s.convertedLength = selEnd - selStart;
            }
        } else {
            selStart = s.convertedStart;
            selEnd = selStart + s.convertedLength;
        }
        letGo += letGoIfUnused(s);
        const qint32 values[3] = {qMax(0, s.pos.firstLine), selStart, selEnd - selStart};
        qint32 *stored[3] = {&s.storedFirstLine, &s.storedSelStart, &s.storedSelLength};
        const int ids[3] = {REG_MemoScrollPos + i, REG_MemoSelStart + i, REG_MemoSelLength + i};
        for (int k = 0; k < 3; ++k) {
            if (*stored[k] == values[k])
                continue;
            if (m_settings->writeInteger(ids[k], values[k]))
                *stored[k] = values[k];
        }
    }
    // Memos whose restored position waited for this let their bytes go only now, long after
    // start-up's own hand-back: megabytes of holes would stay resident all day.
    if (letGo >= kHandBackAfterBytes)
        handBackFreedHeap();
}

void MemoStore::RestoreMemoPositions()
{
    for (int i = 0; i < kMemoSlots; ++i) {
        restoreSlotPosition(i);
        if (m_view)
            m_view->memoPositionChanged(i);
    }
}

void MemoStore::restoreSlotPosition(int i)
{
    Slot &s = m_slots[i];
    s.storedFirstLine = m_settings->readInteger(REG_MemoScrollPos + i);
    s.storedSelStart = m_settings->readInteger(REG_MemoSelStart + i);
    s.storedSelLength = m_settings->readInteger(REG_MemoSelLength + i);
    s.posPending = false;
    if (s.storedFirstLine == 0 && s.storedSelStart == 0 && s.storedSelLength == 0) {
        s.pos = MemoPosition();  // the start of any text
    } else if (s.held) {
        s.pos = restoredPosition(s.text, s.storedFirstLine, s.storedSelStart, s.storedSelLength);
    } else {
        // Worked out in the text as read when first asked for, or once the window has been
        // painted (SettlePendingPositions): decoding every memo would hold up the start.
        s.posPending = true;
    }
    letGoIfUnused(s);
}

qsizetype MemoStore::SettlePendingPositions()
{
    qsizetype letGo = 0;
    for (Slot &s : m_slots) {
        if (!s.posPending || s.held || s.file.released)
            continue;
        resolvePosition(s);
        letGo += letGoIfUnused(s);
    }
    return letGo;
}

// ---- Delete / restore ----

bool MemoStore::UpdateDeleteButton()
{
    sync();
    const Slot &s = m_slots[m_current];
    bool fileEmpty = true;
    if (textEmpty(s)) {
        // The compare buffer: only needed when the memo is empty.
        bool ok = false, exists = false;
        const QByteArray bytes = readFileBytes(m_fileName(m_current), &ok, &exists);
        fileEmpty = !(exists && ok) || decodeText(bytes).text.isEmpty();
    }
    m_deleteMode = !(textEmpty(s) && !fileEmpty);
    if (m_view)
        m_view->memoDeleteModeChanged(m_deleteMode);
    return m_deleteMode;
}

QString MemoStore::deleteQuestion() const
{
    return QStringLiteral("カレントのメモを削除します？\r\n\r\nメモNo = [") + QString::number(m_current + 1)
        + QStringLiteral("]\r\nメモ名称 = [") + m_slots[m_current].tabName
        + QStringLiteral("]\r\n\r\n※削除後に復元ボタン押下にて復元できます");
}

bool MemoStore::DeleteButtonClick()
{
    sync();
    const int i = m_current;
    Slot &s = m_slots[i];
    fetch(s, true);
    bool changed = false;
    if (s.state == MemoFileState::LoadFailed) {
        // Nothing may be written over a file that was never read.
        reportError(unreadableMessage({m_fileName(i)}));
    } else if (m_deleteMode) {
        // Only an explicit Yes deletes; closing the question (Esc) keeps the memo.
        const BoxAnswer a = m_boxes ? m_boxes->show(deleteQuestion(), QString(), BoxIcon::Question,
                                                    BoxButtons::YesNo)
                                    : BoxAnswer::Yes;
        if (a == BoxAnswer::Yes) {
            // The file must hold the text before the memo is emptied: it is the only copy left.
            const bool written = writeSlot(i);
            reportConflicts();
            if (written) {
                assignText(s, QString());
                if (m_view)
                    m_view->memoTextChanged(i);
                changed = true;
            }
        }
    } else {
        if (QFileInfo::exists(m_fileName(i))) {
            QString path;
            QStringList undecodable;
            if (loadSlot(i, &path, &undecodable)) {
                changed = true;
                if (m_view)
                    m_view->memoTextChanged(i);
                reportUndecodable(undecodable);
            } else {
                reportError(unreadableMessage({path}));
            }
        }
    }
    UpdateDeleteButton();
    return changed;
}

// ---- Moving and renaming ----

void MemoStore::moveContent(int from, int to)
{
    Slot &d = m_slots[to];
    const Slot &s = m_slots[from];
    assignText(d, textOf(s));
    d.encoding = s.encoding;
    d.font = s.font;
    d.backColor = s.backColor;
    d.tabName = s.tabName;
}

void MemoStore::writeSlotSettings(int q)
{
    Slot &s = m_slots[q];
    // The editor's caret and scroll start over with the new text.
    s.pos = MemoPosition();
    s.posPending = false;
    m_settings->writeFont(REG_EnvFontMemo + q, s.font);
    m_settings->writeInteger(REG_EnvMemoBackColor + q, s.backColor);
    m_settings->writeString(REG_ShowTabName + q, s.tabName);
    if (m_view) {
        m_view->memoTextChanged(q);
        m_view->memoLookChanged(q);
        m_view->memoTabNameChanged(q);
    }
}

bool MemoStore::MoveMemo(int nFrom, int nTo)
{
    if (!valid(nFrom) || !valid(nTo) || nFrom == nTo)
        return false;
    sync();
    const int lo = qMin(nFrom, nTo), hi = qMax(nFrom, nTo);
    for (int q = lo; q <= hi; ++q) {
        fetch(m_slots[q], true);
        if (m_slots[q].state == MemoFileState::LoadFailed) {
            // A moved text would land in a slot that is never written, or a slot whose file was
            // never read would be written over with another memo.
            reportError(unreadableMessage({m_fileName(q)}));
            return false;
        }
    }
    // The moving memo's encoding travels with it: the text is written in the encoding it has.
    const Slot moving = m_slots[nFrom];
    if (nFrom < nTo) {
        for (int p = nFrom + 1; p <= nTo; ++p) {
            moveContent(p, p - 1);
            writeSlotSettings(p - 1);
        }
    } else {
        for (int p = nFrom - 1; p >= nTo; --p) {
            moveContent(p, p + 1);
            writeSlotSettings(p + 1);
        }
    }
    Slot &d = m_slots[nTo];
    assignText(d, textOf(moving));
    d.encoding = moving.encoding;
    d.font = moving.font;
    d.backColor = moving.backColor;
    d.tabName = moving.tabName;
    writeSlotSettings(nTo);
    m_current = nTo;
    if (m_view)
        m_view->memoCurrentChanged(nTo);
    return true;
}

bool MemoStore::RenameTab(int i, const QString &sName)
{
    if (!valid(i) || m_slots[i].tabName == sName)
        return false;
    m_slots[i].tabName = sName;
    m_settings->writeString(REG_ShowTabName + i, sName);
    if (m_view)
        m_view->memoTabNameChanged(i);
    return true;
}

// ---- Font size ----

bool MemoStore::FontSizeUp()
{
    FontSpec f = m_slots[m_current].font;
    const int size = FontSizeBigger(f.size);
    if (size == f.size)
        return false;
    f.size = size;
    setFont(m_current, f);
    return true;
}

bool MemoStore::FontSizeDown()
{
    FontSpec f = m_slots[m_current].font;
    const int size = FontSizeSmaller(f.size);
    if (size == f.size)
        return false;
    f.size = size;
    setFont(m_current, f);
    return true;
}

bool MemoStore::FontSizeReset()
{
    FontSpec f = m_slots[m_current].font;
    f.size = kDefaultMemoFontSize;
    setFont(m_current, f);
    return true;
}

}  // namespace zt
