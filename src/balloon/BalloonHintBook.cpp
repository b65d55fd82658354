/*
 * Turns the lines of the message file into a list of timed entries, answers which entry is due at
 * a minute, and writes the list back. Load decodes the file and hands its lines to readLines,
 * which parses them, attaches unparsed lines to their neighbours and sorts; saving runs the other
 * way through Lines, BalloonHintEntry::line and a guarded write. Edits change only the rows in
 * memory and set mbModified, which keeps ShowList and ReloadIfChangedOutside from discarding them
 * until a save succeeds. mFile carries what is known of the file on disk from one read or write to
 * the next.
 */
#include "balloon/BalloonHintBook.h"

#include <QDateTime>
#include <algorithm>

#include "app/FormatDateTime.h"
#include "platform/Clock.h"
#include "platform/Seams.h"

namespace zt {

namespace {

// Gives 0 to 99 for exactly two ASCII digits and -1 for anything else. isDigit alone also accepts
// digits of other scripts, such as full-width ones, so the bound at '9' is needed before '0' is
// subtracted. "07" gives 0 * 10 + 7 = 7.
int twoDigits(QStringView s)
{
    if (s.size() != 2 || !s[0].isDigit() || !s[1].isDigit() || s[0].unicode() > '9' || s[1].unicode() > '9')
        return -1;
    return (s[0].unicode() - '0') * 10 + (s[1].unicode() - '0');
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x0085);
}

}  // namespace

QString BalloonHintEntry::line() const
{
    return sLine.isEmpty() ? BalloonHintLine(bShow, nHH, nNN, sMsg) : sLine;
}

std::optional<BalloonHintEntry> ParseBalloonHintLine(const QString &sLine)
{
    // "F,HHNN" with nothing after it is an entry with an empty message; anything longer needs the
    // second comma where the message starts. Without the separators, or with a time that is no
    // time of day, the line is not guessed at: it is kept as it is.
    if (sLine.startsWith(u'/') || sLine.size() < 6 || sLine[1] != u',')
        return std::nullopt;
    // In "1,0705,abc" index 6 is the second comma and the message starts at 7; "1,0705" has only
    // six characters, so mid(7) below yields an empty message.
    if (sLine.size() > 6 && sLine[6] != u',')
        return std::nullopt;
    const int nHH = twoDigits(QStringView(sLine).mid(2, 2));
    const int nNN = twoDigits(QStringView(sLine).mid(4, 2));
    if (nHH < 0 || nHH > 23 || nNN < 0 || nNN > 59)
        return std::nullopt;
    BalloonHintEntry e;
    e.bShow = sLine[0] == u'1';
    e.nHH = nHH;
    e.nNN = nNN;
    e.sMsg = CleanBalloonHintMessage(sLine.mid(7));
    e.sLine = sLine;
    return e;
}

QString BalloonHintLine(bool bShow, int nHH, int nNN, const QString &sMsg)
{
    return QString::asprintf("%c,%.2d%.2d,", bShow ? '1' : '0', nHH, nNN) + sMsg;
}

QString CleanBalloonHintMessage(const QString &sMsg)
{
    QString s;
    s.reserve(std::min<qsizetype>(sMsg.size(), kBalloonHintMaxMessage));
    for (QChar c : sMsg) {
        if (!isLineBreak(c))
            s += c;
    }
    // The length is tested after the line breaks are gone, so they do not count towards the limit.
    // The cut normally falls at 256; when the units at indexes 255 and 256 form one surrogate pair
    // it falls at 255, which drops the whole character.
    if (s.size() > kBalloonHintMaxMessage) {
        qsizetype cut = kBalloonHintMaxMessage;
        if (s[cut - 1].isHighSurrogate() && s[cut].isLowSurrogate())
            --cut;
        s.truncate(cut);
    }
    return s;
}

QString BalloonHintDisplayTime(const QString &sFormat, int nHH, int nNN, const QDate &today)
{
    const QString format = sFormat.isEmpty() ? QStringLiteral("hh:nn") : sFormat;
    return FormatDateTime(format, QDateTime(today, QTime(nHH, nNN)));
}

BalloonHintBook::BalloonHintBook(std::function<QString()> formatHHNN) : mFormatHHNN(std::move(formatHHNN)) {}

QString BalloonHintBook::formatHHNN() const
{
    return mFormatHHNN ? mFormatHHNN() : QString();
}

void BalloonHintBook::refreshDisplayTimes()
{
    const QString format = formatHHNN();
    const QDate today = clock().today();
    for (BalloonHintEntry &e : mRows)
        e.sHHNN = BalloonHintDisplayTime(format, e.nHH, e.nNN, today);
}

void BalloonHintBook::readLines(const QStringList &lines)
{
    mRows.clear();
    mTrailing.clear();
    QStringList kept;
    for (const QString &line : lines) {
        std::optional<BalloonHintEntry> e = ParseBalloonHintLine(line);
        if (!e) {
            kept << line;
            continue;
        }
        // The swap hands the collected lines to this entry and leaves kept empty for the next one,
        // because a freshly parsed entry has no leading lines.
        e->leading.swap(kept);
        mRows.push_back(std::move(*e));
    }
    mTrailing = kept;
    refreshDisplayTimes();
    mnCurrentRow = 0;
    // In time order from the start, the title row current; the file keeps its own order until the
    // list is changed.
    std::stable_sort(mRows.begin(), mRows.end(), [](const BalloonHintEntry &a, const BalloonHintEntry &b) {
        // Hour * 100 + minute orders like the clock because minutes stay below 100: 07:05 is 705,
        // 12:30 is 1230. The sort must be stable, since DueAt takes the first entry of a time.
        return a.nHH * 100 + a.nNN < b.nHH * 100 + b.nNN;
    });
    mbModified = false;
}

bool BalloonHintBook::Load(const QString &path)
{
    msFileName = path;
    const ReadResult read = readFile(path);
    if (!read.ok) {
        // Something is there that cannot be read: show nothing, and let no save write over it
        // unseen (the file is not known, so a save keeps what is there first or fails).
        msReadError = read.error;
        mFile = KnownFile{path, {}, {}, false};
        readLines({});
        return false;
    }
    msReadError.clear();
    if (!read.exists) {
        mFile = KnownFile{path, {}, FileStamp::missing(), true};
        mFileEncoding = TextEncoding::Cp932;
        readLines({});
        return true;
    }
    mFile = KnownFile{path, {}, {}, false};
    mFile.remember(read.bytes);
    const DecodedText decoded = decodeText(read.bytes);
    if (decoded.hadInvalidBytes)
        mNotices.undecodable(path);
    mFileEncoding = decoded.encoding;
    readLines(splitLines(decoded.text));
    return true;
}

void BalloonHintBook::ShowList()
{
    if (mbModified || msFileName.isEmpty()) {
        refreshDisplayTimes();
        return;
    }
    Load(msFileName);
}

bool BalloonHintBook::ReloadIfChangedOutside()
{
    if (mbModified || msFileName.isEmpty())
        return false;
    if (!mFile.known) {
        // Unreadable when last tried: read once the file can be read.
        Load(msFileName);
        return mFile.known;
    }
    if (!changedOutsideForReload(mFile))
        return false;
    Load(msFileName);
    return true;
}

const BalloonHintEntry *BalloonHintBook::DueAt(int nHH, int nNN) const
{
    for (const BalloonHintEntry &e : mRows) {
        if (e.nHH == nHH && e.nNN == nNN)
            return e.bShow ? &e : nullptr;
    }
    return nullptr;
}

const BalloonHintEntry *BalloonHintBook::DueAt(const QString &sKey) const
{
    // Beyond the shape of the key no range is checked: "25:00" gets through but finds no entry,
    // since stored hours lie in 0 to 23.
    if (sKey.size() != 5 || sKey[2] != u':')
        return nullptr;
    const int nHH = twoDigits(QStringView(sKey).mid(0, 2));
    const int nNN = twoDigits(QStringView(sKey).mid(3, 2));
    if (nHH < 0 || nNN < 0)
        return nullptr;
    return DueAt(nHH, nNN);
}

QString BalloonHintBook::ShowBalloonHint(int nHH, int nNN) const
{
    const BalloonHintEntry *e = DueAt(nHH, nNN);
    return e ? e->sMsg : QString();
}

void BalloonHintBook::SetCurrentRow(int nRow)
{
    mnCurrentRow = std::clamp(nRow, 0, RowCount());
}

int BalloonHintBook::SetEntry(int nRow, bool bShow, int nHH, int nNN, const QString &sMsg)
{
    if (nRow < 1 || nRow > RowCount()) {
        // Growing the vector can move the rows, so pointers from DueAt and references from Row
        // must not be kept across this call.
        mRows.emplace_back();
        nRow = RowCount();
    }
    BalloonHintEntry &e = mRows[size_t(nRow - 1)];
    e.bShow = bShow;
    e.nHH = std::clamp(nHH, 0, 23);
    e.nNN = std::clamp(nNN, 0, 59);
    e.sMsg = CleanBalloonHintMessage(sMsg);
    e.sHHNN = BalloonHintDisplayTime(formatHHNN(), e.nHH, e.nNN, clock().today());
    // With sLine empty, line() builds the file line from the fields; left filled, a save would
    // write the old line and lose the edit.
    e.sLine.clear();
    mnCurrentRow = nRow;
    mbModified = true;
    return nRow;
}

void BalloonHintBook::RemoveRow(int nRow)
{
    if (nRow < 1 || nRow > RowCount())
        return;
    const auto it = mRows.begin() + (nRow - 1);
    // A comment above the entry stays in the file: with the entry below it, or at the end.
    QStringList kept = it->leading;
    // The removed entry's lines go in front, as they stood above those of the next entry. This has
    // to happen before the erase, which invalidates the iterator.
    if (std::next(it) != mRows.end())
        std::next(it)->leading = kept + std::next(it)->leading;
    else
        mTrailing = kept + mTrailing;
    mRows.erase(it);
    if (mnCurrentRow > RowCount())
        mnCurrentRow = RowCount();
    mbModified = true;
}

bool BalloonHintBook::DeleteCurrent(IMessageBoxes &boxes)
{
    // The empty list is tested first because its current row is 0 as well and would otherwise get
    // the second message.
    if (RowCount() == 0) {
        boxes.show(QStringLiteral("削除データなし"), QString(), BoxIcon::Warning, BoxButtons::Ok);
        return false;
    }
    if (mnCurrentRow < 1) {
        boxes.show(QStringLiteral("削除データ不明"), QString(), BoxIcon::Warning, BoxButtons::Ok);
        return false;
    }
    const BalloonHintEntry &e = Row(mnCurrentRow);
    const QString question = QStringLiteral("削除します？\r\n\r\n時間　　　 = [") + e.sHHNN + QStringLiteral("]\r\n")
        + QStringLiteral("メッセージ = [") + e.sMsg + QStringLiteral("]");
    if (boxes.show(question, QString(), BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::No)
        return false;
    RemoveRow(mnCurrentRow);
    return true;
}

// Sorts row indexes instead of the rows, which shows whether anything moved and where the current
// entry went. Rows at 09:00 and 07:05 sorted ascending give the order 1, 0: mbModified is set and
// current row 1 becomes 2. A list already in order leaves mbModified alone, so sorting it causes
// no write.
void BalloonHintBook::Sort(bool bAscending)
{
    const BalloonHintEntry *current = mnCurrentRow >= 1 ? &Row(mnCurrentRow) : nullptr;
    std::vector<size_t> order(mRows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ta = mRows[a].nHH * 100 + mRows[a].nNN, tb = mRows[b].nHH * 100 + mRows[b].nNN;
        return bAscending ? ta < tb : ta > tb;
    });
    bool moved = false;
    int newCurrent = mnCurrentRow;
    std::vector<BalloonHintEntry> sorted;
    sorted.reserve(mRows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        moved = moved || order[i] != i;
        if (current == &mRows[order[i]])
            newCurrent = int(i) + 1;
        sorted.push_back(std::move(mRows[order[i]]));
    }
    mRows.swap(sorted);
    mnCurrentRow = newCurrent;
    if (moved)
        mbModified = true;
}

QStringList BalloonHintBook::Lines() const
{
    QStringList lines;
    for (const BalloonHintEntry &e : mRows)
        lines << e.leading << e.line();
    lines << mTrailing;
    return lines;
}

WriteResult BalloonHintBook::SaveBalloonHintList()
{
    if (!mbModified || msFileName.isEmpty())
        return WriteResult{true, QString()};
    if (mFile.path != msFileName)
        mFile = KnownFile{msFileName, {}, {}, false};
    TextEncoding used = mFileEncoding;
    const QByteArray bytes = bytesForLines(mFile.bytes, Lines(), mFileEncoding, &used);
    const GuardedWrite g = writeGuarded(mFile, bytes, clock().now());
    if (!g.outsideCopy.isEmpty())
        mNotices.kept(msFileName, g.outsideCopy);
    // The encoding used can differ from the one asked for, so it is taken over only once the write
    // has succeeded. After a failure mbModified stays set and the next save tries again.
    if (g.write.ok) {
        mFileEncoding = used;
        mbModified = false;
    }
    return g.write;
}

}  // namespace zt
