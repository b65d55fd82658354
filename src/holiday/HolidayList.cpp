/*
 * Converts holiday lines into editable rows and merges the rows back into the file's text. Load
 * reads and splits the file, fill gives each row the index of its line, and Sort orders the rows.
 * SetRow and DeleteRow change only the rows in memory; FileLines later matches them against
 * msLines to decide which lines are kept, rewritten, dropped or appended. Save writes that result
 * and refills the rows so that their indexes fit the new lines. The free functions hold the
 * editor's rules and need no window.
 */
#include "holiday/HolidayList.h"

#include <algorithm>

#include "platform/TextCodec.h"
#include "schedule/ScheduleEditorLogic.h"

namespace zt {

QString HolidayListCaption() { return QStringLiteral("休日一覧"); }
QString HolidayCaptionNew() { return QStringLiteral("新規休日の登録"); }
QString HolidayCaptionModify() { return QStringLiteral("休日の修正"); }
QString HolidayAddTextNew() { return QStringLiteral("新規登録"); }
QString HolidayAddTextModify() { return QStringLiteral("修正"); }
QString HolidayNameMessage() { return QStringLiteral("休日名称を入力してください。"); }
QString HolidayNoDataMessage() { return QStringLiteral("削除データなし"); }
QString HolidayUnknownRowMessage() { return QStringLiteral("削除データ不明"); }

// ---- Rows and lines ----

QString HolidayRow::MonthDayText() const { return QString::asprintf("%.2d/%.2d", e.nMM, e.nDD); }
QString HolidayRow::AscendingKey() const { return QString::number(e.nMM * 100 + e.nDD + 20000); }
// Subtracting keeps the digit count fixed and turns the order round: December 31 gives "-18769",
// which as text sorts before "-19899" for January 1.
QString HolidayRow::DescendingKey() const { return QString::number(e.nMM * 100 + e.nDD - 20000); }

namespace {

// A decimal number as the calendar's reader takes it (spaces around it allowed).
bool number(QStringView s, int lo, int hi, int &out)
{
    s = s.trimmed();
    bool ok = false;
    // Parsed as 64 bits so that the range check comes before the narrowing to int. An empty or
    // non-numeric field fails here, and out keeps its old value.
    const qint64 v = s.toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

}  // namespace

bool ParseHolidayListLine(const QString &sLine, HolidayRow *out)
{
    if (sLine.startsWith(u'/'))
        return false;
    // Fields split at every comma, as the calendar splits them; the name ends at a fourth comma.
    QStringView fields[3];
    // Three commas are required. For "0501,2020,2024,A,memo" the loop yields "0501", "2020" and
    // "2024" and leaves from at 15, the start of the name.
    qsizetype from = 0;
    for (QStringView &f : fields) {
        const qsizetype comma = sLine.indexOf(u',', from);
        if (comma < 0)
            return false;
        f = QStringView(sLine).mid(from, comma - from);
        from = comma + 1;
    }
    // The calendar reads the first four characters of field 1; a longer field is a hand-made
    // line the list leaves alone.
    if (fields[0].size() != 4 || fields[0][2] == u'w')
        return false;
    HolidayRow r;
    if (!number(fields[0].mid(0, 2), kHolidayMonthMin, kHolidayMonthMax, r.e.nMM)
        || !number(fields[0].mid(2, 2), kHolidayDayMin, kHolidayDayMax, r.e.nDD)
        || !number(fields[1], kHolidayYearShownMin, kHolidayYearShownMax, r.e.nStart)
        || !number(fields[2], kHolidayYearShownMin, kHolidayYearShownMax, r.e.nEnd))
        return false;
    const qsizetype tail = sLine.indexOf(u',', from);
    // The tail keeps its leading comma, so "A,memo" splits into "A" and ",memo", and an edited
    // line can be rebuilt by plain concatenation.
    r.e.sName = sLine.mid(from, tail < 0 ? -1 : tail - from);
    if (tail >= 0)
        r.sTail = sLine.mid(tail);
    *out = std::move(r);
    return true;
}

// The zero padding matters: the parser accepts a first field of exactly four characters. The name
// goes in unchecked, so it must already have passed through HolidayStoredName.
QString BuildHolidayLine(const HolidayEntry &e)
{
    return QString::asprintf("%.2d%.2d,%.4d,%.4d,", e.nMM, e.nDD, e.nStart, e.nEnd) + e.sName;
}

QString HolidayStoredName(const QString &sName)
{
    QString s = OneLineText(sName);
    s.replace(u',', QStringLiteral("、"));
    // Cut last, after the replacements. Each comma becomes a single character, so that step does
    // not lengthen the name.
    return s.left(kHolidayNameMax);
}

// ---- The editor ----

HolidayCaptions HolidayCaptionsFor(int nNo)
{
    if (nNo < 0)
        return {HolidayCaptionNew(), HolidayAddTextNew(), false};
    return {HolidayCaptionModify(), HolidayAddTextModify(), true};
}

HolidayEntry NewHolidayEntry(const QDate &today)
{
    return HolidayEntry{today.month(), today.day(), today.year(), today.year(), QString()};
}

std::pair<int, int> HolidayYearRange(int nValue)
{
    // 1850 gives 1850 to 2100, while 2010 gives the plain 1900 to 2100.
    return {std::min(kHolidayYearMin, nValue), std::max(kHolidayYearMax, nValue)};
}

int HolidayMonthDayOnTyping(const QString &sText)
{
    return sText.trimmed().isEmpty() ? 1 : -1;
}

int HolidayYearOnLeave(const QString &sText, const QDate &today)
{
    return sText.trimmed().isEmpty() ? today.year() : -1;
}

bool PrepareHolidaySave(HolidayEntry &e, IMessageBoxes &boxes)
{
    if (e.sName.trimmed().isEmpty()) {
        boxes.show(HolidayNameMessage(), QString(), BoxIcon::None, BoxButtons::Ok);
        return false;
    }
    e.sName = HolidayStoredName(e.sName);
    return true;
}

// ---- The list ----

bool HolidayList::Load(const QString &sPath)
{
    // Everything from an earlier load goes first, so a failed read cannot leave old rows beside a
    // new path.
    mRows.clear();
    msLines.clear();
    msReadError.clear();
    mbReadOnly = false;
    const ReadResult read = readFile(sPath);
    if (!read.ok) {
        // Never written over: what is there could not be seen.
        mFile = KnownFile{sPath, {}, {}, false};
        mbReadOnly = true;
        msReadError = readFailureText(sPath, read);
        return false;
    }
    // A missing file is a successful read of no bytes, and the stamp records that nothing was
    // there. If the file exists, remember replaces this with what was read.
    mFile = KnownFile{sPath, {}, FileStamp::missing(), true};
    if (read.exists)
        mFile.remember(read.bytes);
    msLines = splitLines(decodeText(read.bytes).text);
    fill();
    Sort(false);
    return true;
}

// Rows come out in file order and unedited. nSourceLine indexes msLines, so this must run again
// whenever msLines is replaced.
void HolidayList::fill()
{
    mRows.clear();
    for (int i = 0; i < msLines.size(); ++i) {
        HolidayRow r;
        if (ParseHolidayListLine(msLines[i], &r)) {
            r.nSourceLine = i;
            mRows.append(std::move(r));
        }
    }
}

int HolidayList::SetRow(int nNo, const HolidayEntry &e)
{
    if (nNo < 0 || nNo >= RowCount()) {
        mRows.append(HolidayRow{});
        nNo = RowCount() - 1;
    }
    HolidayRow &r = mRows[nNo];
    // Storing an unchanged entry does not mark the row, so its line keeps its exact bytes. An
    // appended row has no source line and is always marked.
    if (r.e != e || r.nSourceLine < 0) {
        r.e = e;
        r.bEdited = true;
    }
    return nNo;
}

int HolidayList::DeleteRow(int nCurrent, IMessageBoxes &boxes)
{
    if (RowCount() == 0) {
        boxes.show(HolidayNoDataMessage(), QString(), BoxIcon::Warning, BoxButtons::Ok);
        return nCurrent;
    }
    if (!CanEdit(nCurrent)) {
        boxes.show(HolidayUnknownRowMessage(), QString(), BoxIcon::Warning, BoxButtons::Ok);
        return nCurrent;
    }
    const HolidayRow &r = mRows[nCurrent];
    const QString question = QStringLiteral("削除します？\r\n\r\n月日　　 = [") + r.MonthDayText()
        + QStringLiteral("]\r\n休日名称 = [") + r.e.sName + u']';
    if (boxes.show(question, QString(), BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return nCurrent;
    mRows.removeAt(nCurrent);
    if (mRows.isEmpty())
        return -1;
    // With three rows, deleting index 2 returns 1, and deleting index 0 returns 0, now the former
    // second row.
    return std::min(nCurrent, RowCount() - 1);
}

void HolidayList::Sort(bool bDescending)
{
    // Rows of the same day keep their relative order in both directions, because descending uses
    // its own strict comparison instead of reversing the result.
    std::stable_sort(mRows.begin(), mRows.end(), [bDescending](const HolidayRow &a, const HolidayRow &b) {
        const int ka = a.e.nMM * 100 + a.e.nDD, kb = b.e.nMM * 100 + b.e.nDD;
        return bDescending ? ka > kb : ka < kb;
    });
}

QStringList HolidayList::FileLines() const
{
    // Inverts nSourceLine: for each file line, the index of its row, or -1 when no row refers to
    // it.
    std::vector<int> rowOfLine(size_t(msLines.size()), -1);
    for (int i = 0; i < RowCount(); ++i) {
        if (mRows[i].nSourceLine >= 0)
            rowOfLine[size_t(mRows[i].nSourceLine)] = i;
    }
    QStringList out;
    out.reserve(msLines.size() + RowCount());
    HolidayRow shown;
    for (int l = 0; l < msLines.size(); ++l) {
        const int i = rowOfLine[size_t(l)];
        if (i >= 0) {
            const HolidayRow &r = mRows[i];
            out << (r.bEdited ? BuildHolidayLine(r.e) + r.sTail : msLines[l]);
        } else if (!ParseHolidayListLine(msLines[l], &shown)) {
            out << msLines[l];  // a line the list does not show
        }
        // else: the row of this line was deleted
    }
    for (const HolidayRow &r : mRows) {
        if (r.nSourceLine < 0)
            out << BuildHolidayLine(r.e);
    }
    return out;
}

// Compares resulting text instead of edit flags, so an edit that rebuilds the identical line needs
// no write. A read-only list is never modified, which also stops Save before it writes.
bool HolidayList::IsModified() const { return !mbReadOnly && FileLines() != msLines; }

HolidayList::SaveResult HolidayList::Save(const QDateTime &now)
{
    SaveResult r;
    r.write.ok = true;
    if (!IsModified())
        return r;
    const QStringList lines = FileLines();
    const QByteArray bytes = bytesForLines(mFile.bytes, lines, TextEncoding::Cp932);
    const GuardedWrite g = writeGuarded(mFile, bytes, now);
    r.write = g.write;
    r.written = g.written;
    r.outsideCopy = g.outsideCopy;
    // On failure the rows and msLines stay as they were, so the edits survive for another attempt.
    if (!g.write.ok)
        return r;
    msLines = lines;
    // Gives added rows their source lines and clears the edit marks. Without it the next save
    // would match rows against indexes of the old lines.
    fill();
    return r;
}

}  // namespace zt
