/*
 * Keeps the schedule file as a grid of text cells, with the titles in row 0 and one record in each
 * further row. Loading parses each line, and FillCells expands the record into visible and helper
 * columns, including the nearest date and its distance from today. The cells are the only parsed
 * form kept, so RecordFromCells has to read back what FillCells wrote. Edits and deletions set a
 * changed flag, without which Save writes nothing. Rows from the file carry their original line,
 * and lines that did not parse travel with the row after them, so both go back as they were read.
 * Load has to succeed before changes can be saved.
 */
#include "schedule/ScheduleList.h"

#include <algorithm>
#include <optional>

#include "app/FormatDateTime.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace zt {

namespace {

constexpr int kMaxYear = 9999;
// Months (years) looked at around today or the last date. A monthly record on the 31st skips at
// most one month in a row and a yearly one on 29 February at most seven years, so a window of this
// many steps always holds an occurrence when the repetition has one there.
constexpr int kWindow = 16;

// Besides being displayed, this mark is data: RecordFromCells compares the open column with it to
// recover nOpen.
const QString kMark = QStringLiteral("〇");

int daysInMonth(int y, int m)
{
    return QDate(y, m, 1).daysInMonth();
}

// The occurrence a month-based kind has in month index i (year * 12 + month - 1): day d of the
// month for the monthly kind when the month has it, the month-end day for the month-end kinds.
std::optional<QDate> monthOccurrence(const ScheduleLine &rec, qint64 i,
                                     const HolidayPredicate &isHoliday)
{
    // January 2024 has index 2024 * 12 + 0 = 24288, and the index before it, 24287, splits into
    // 2023 and month 12. Plain integer steps thus cross year ends without special handling.
    const qint64 y = i / 12;
    const int m = int(i % 12) + 1;
    if (y < 1 || y > kMaxYear)
        return std::nullopt;
    const int n = daysInMonth(int(y), m);
    if (rec.nKind == skMonthly) {
        // A record on the 31st has no occurrence in a 30-day month; it is not moved to the 30th.
        if (n < rec.nDD)
            return std::nullopt;
        return QDate(int(y), m, rec.nDD);
    }
    return QDate(int(y), m, GetMonthEndDay(rec.nKind, int(y), m, n, isHoliday));
}

// A record on 29 February exists only in leap years; other years yield nothing.
std::optional<QDate> yearOccurrence(const ScheduleLine &rec, qint64 y)
{
    if (y < 1 || y > kMaxYear || !QDate::isValid(int(y), rec.nMM, rec.nDD))
        return std::nullopt;
    return QDate(int(y), rec.nMM, rec.nDD);
}

// The repetition as a sequence indexed by month or year: i0 indexes the first occurrence c0, and
// occurrence(i) is the one of index i, when that index has one. The answer is the first occurrence
// on or after today that does not pass the last date, else the last one on or before the last
// date, else c0. Only indexes near today and near the last date are looked at.
template <typename Occurrence>
QDate pickIndexed(qint64 i0, qint64 iToday, qint64 iLast, const QDate &c0, const QDate &today,
                  const QDate &last, Occurrence occurrence)
{
    const qint64 from = std::max(i0, iToday);
    for (qint64 i = from; i <= from + kWindow; ++i) {
        const std::optional<QDate> o = occurrence(i);
        // This month's occurrence may already be over: with today the 20th and a record on the
        // 10th, the search goes on to the next month.
        if (!o || *o < today)
            continue;
        // The first occurrence is accepted even beyond the last date, because a schedule takes
        // place at least once.
        if (i == i0 || *o <= last)
            return *o;
        // Later indexes only give later dates, so none of them can meet the last date either.
        break;
    }
    // Reached when nothing from today on fits. The month of the last date may itself be too late:
    // a record on the 20th that ends on 10 March gives 20 February. Index i0 is left out because
    // c0 is the fallback anyway.
    for (qint64 i = iLast; i > i0 && i >= iLast - kWindow; --i) {
        const std::optional<QDate> o = occurrence(i);
        if (o && *o <= last)
            return *o;
    }
    return c0;
}

QString cellNumber(qint64 n)
{
    return QString::number(n);
}

// A missing cell or one that is not a number reads as 0.
int cellInt(const QStringList &cells, int nCol)
{
    return cells.value(nCol).toInt();
}

// The order of a sort column. The keys were made for a text comparison: |d| + 30000 ascending
// puts the nearest first, and the text order of the negative |d| - 30000 (all six characters long)
// puts the farthest first. Text order breaks once |d| passes 20000 days (a hand-edited year 1 or
// 9999), so the keys are compared as the numbers they stand for; other columns by text.
bool sortCellLess(int nCol, const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const qint64 x = a.toLongLong(&okA), y = b.toLongLong(&okB);
    if (okA && okB && (nCol == slcSortNear || nCol == slcSortFar))
        return nCol == slcSortNear ? x < y : x > y;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Cuts the date at fixed positions, so it relies on the yyyymmdd form with leading zeros that
// fieldsFromLine produces. The row number nLine is not carried over.
ScheduleLine lineFromFields(const ScheduleFields &f)
{
    ScheduleLine r;
    r.nYYYY = f.sYYYYMMDD.mid(0, 4).toInt();
    r.nMM = f.sYYYYMMDD.mid(4, 2).toInt();
    r.nDD = f.sYYYYMMDD.mid(6, 2).toInt();
    r.nHH = f.nHH;
    r.nNN = f.nNN;
    r.nAlarm = f.nAlarm;
    r.nOpen = f.nOpen;
    r.nLoop = f.nLoop;
    r.nKind = f.nKind;
    r.bAllDay = f.bAllDay;
    r.nYYYY2 = f.nYYYY2;
    r.nMM2 = f.nMM2;
    r.nDD2 = f.nDD2;
    r.sName = f.sName;
    r.sURL = f.sURL;
    return r;
}

ScheduleFields fieldsFromLine(const ScheduleLine &r)
{
    ScheduleFields f;
    f.sYYYYMMDD = QString::asprintf("%.4d%.2d%.2d", r.nYYYY, r.nMM, r.nDD);
    f.nHH = r.nHH;
    f.nNN = r.nNN;
    f.nAlarm = r.nAlarm;
    f.nOpen = r.nOpen;
    f.nLoop = r.nLoop;
    f.nKind = r.nKind;
    f.nYYYY2 = r.nYYYY2;
    f.nMM2 = r.nMM2;
    f.nDD2 = r.nDD2;
    f.sName = r.sName;
    f.sURL = r.sURL;
    f.bAllDay = r.bAllDay;
    return f;
}

}  // namespace

QString ScheduleListTitle(int nCol)
{
    switch (nCol) {
    case slcDistance: return QStringLiteral("本日から");
    case slcNext: return QStringLiteral("直近の予定時刻");
    case slcAlarm: return QStringLiteral("警告(分)");
    case slcKindText: return QStringLiteral("間隔");
    case slcLastDate: return QStringLiteral("最終日");
    case slcName: return QStringLiteral("内容");
    case slcOpen: return QStringLiteral("開く");
    case slcURL: return QStringLiteral("URL");
    // The remaining columns are helpers without a title.
    default: return QString();
    }
}

int ScheduleListColumnWidth(int nCol)
{
    switch (nCol) {
    case slcDistance: return 64;
    case slcNext: return 128;
    case slcAlarm: return 52;
    case slcKindText: return 32;
    case slcLastDate: return 100;
    case slcName: return 200;
    case slcOpen: return 32;
    case slcURL: return 200;
    default: return -1;
    }
}

// Gives the date a record is listed under: the first occurrence from today on, or the last one
// when the repetition is over. An invalid start date gives an invalid date, which callers have to
// test for.
QDate NextScheduleDate(const ScheduleLine &rec, const QDate &today,
                       const HolidayPredicate &isHoliday)
{
    const QDate start(rec.nYYYY, rec.nMM, rec.nDD);
    if (!start.isValid())
        return QDate();
    const bool monthEnd = rec.nKind >= skMonthEnd && rec.nKind <= skMonthEndSaturday;
    const qint64 iStart = qint64(rec.nYYYY) * 12 + rec.nMM - 1;
    // Month-end kinds take only year and month from the start date and get the day from
    // GetMonthEndDay, so the first occurrence can differ from the start date itself.
    const QDate c0 = monthEnd ? *monthOccurrence(rec, iStart, isHoliday) : start;
    // A single schedule keeps its date even when it has passed; the list then shows it as days
    // ago.
    if (rec.nLoop != 1)
        return c0;
    QDate last(rec.nYYYY2, rec.nMM2, rec.nDD2);
    if (!last.isValid())
        return c0;

    if (rec.nKind >= skMonthly && rec.nKind <= skMonthEndSaturday) {
        return pickIndexed(iStart, qint64(today.year()) * 12 + today.month() - 1,
                           qint64(last.year()) * 12 + last.month() - 1, c0, today, last,
                           [&](qint64 i) { return monthOccurrence(rec, i, isHoliday); });
    }
    if (rec.nKind == skYearly) {
        return pickIndexed(rec.nYYYY, today.year(), last.year(), c0, today, last,
                           [&](qint64 y) { return yearOccurrence(rec, y); });
    }

    qint64 step = 0;
    switch (rec.nKind) {
    case skDaily: step = 1; break;
    case skWeekly: step = 7; break;
    case skBiweekly: step = 14; break;
    default: step = rec.nKind / 10; break;  // 8 and 9 step zero days: the first occurrence only
    }
    // When the first occurrence is today or still ahead it is the answer, and the rounding below
    // can rely on a positive distance.
    if (step <= 0 || c0 >= today)
        return c0;
    const qint64 j0 = c0.toJulianDay();
    const qint64 jToday = today.toJulianDay(), jLast = last.toJulianDay();
    // Rounds the distance up to a whole number of steps. With j0 = 100, today = 115 and a step of
    // 7, (15 + 6) / 7 * 7 is 21, so the result is 121.
    const qint64 first = j0 + (jToday - j0 + step - 1) / step * step;  // first one on/after today
    if (first <= jLast)
        return QDate::fromJulianDay(first);
    if (jLast <= j0)
        return c0;
    // Rounds down from the last date instead. In the same example with the last date at 118, 121
    // is too late and 18 / 7 * 7 = 14 leads to 114.
    return QDate::fromJulianDay(j0 + (jLast - j0) / step * step);
}

QString ScheduleDistanceText(qint64 d)
{
    if (d < 0)
        return QString::number(-d) + QStringLiteral("日前");
    if (d == 0)
        return QStringLiteral("本日");
    return QString::number(d) + QStringLiteral("日後");
}

QString ScheduleListLine(const ScheduleFields &f)
{
    QString line = BuildScheduleLine(f.sYYYYMMDD, f.nHH, f.nNN, f.nAlarm, f.nOpen, f.nLoop,
                                     f.nKind, f.nYYYY2, f.nMM2, f.nDD2, f.sName, f.sURL,
                                     f.bAllDay);
    // The calendar's form always has the URL field; the list leaves an empty one out.
    if (line.endsWith(u','))
        line.chop(1);
    return line;
}

QString ScheduleDeleteQuestion(const QString &sStartDate, const QString &sName)
{
    return QStringLiteral("削除します？\r\n\r\n予定日時 = [") + sStartDate + QStringLiteral("]\r\n")
           + QStringLiteral("内容　　 = [") + sName + u']';
}

QString ScheduleDeleteUnknownMessage()
{
    return QStringLiteral("削除データ不明");
}

// ---- The model ----

ScheduleListModel::ScheduleListModel(HolidayPredicate isHoliday)
    : mIsHoliday(std::move(isHoliday))
{
    // Puts the title row in place, so row 0 exists from the start and the clamp in SetCurrentRow
    // has a valid upper bound.
    Clear();
}

void ScheduleListModel::Clear()
{
    Row titles;
    for (int c = 0; c < kScheduleListColumns; ++c)
        titles.cells << ScheduleListTitle(c);
    mRows = {titles};
    mTrailing.clear();
    mnCurrent = 0;
    mbChanged = false;
    mbLoadFailed = false;
    msLoadError.clear();
}

bool ScheduleListModel::Load(const QString &sFileName)
{
    // Emptied before reading, so a failed load leaves no rows of an earlier file behind.
    Clear();
    msFileName = sFileName;
    mEncoding = TextEncoding::Cp932;
    const ReadResult r = readFile(sFileName);
    if (!r.ok) {
        // Makes Save refuse later, so that a file which could not be read is not replaced by the
        // few rows entered since.
        mbLoadFailed = true;
        msLoadError = readFailureText(sFileName, r);
        mFile = KnownFile();
        return false;
    }
    // A file that does not exist yet counts as known and missing: loading succeeds with an empty
    // list, and Save is not blocked.
    mFile = KnownFile{sFileName, {}, FileStamp::missing(), true};
    if (!r.exists)
        return true;
    // The bytes as read are kept because Save hands them to bytesForLines and the guarded write.
    mFile.remember(r.bytes);
    const DecodedText decoded = decodeText(r.bytes);
    mEncoding = decoded.encoding;
    for (const QString &line : splitLines(decoded.text))
        AddScheduleLine(line);
    return true;
}

bool ScheduleListModel::Open(const QString &sFileName)
{
    const bool ok = Load(sFileName);
    if (DataRowCount() > 0) {
        // The current row is a position, not a record. After the sort it therefore denotes the top
        // row, the schedule farthest from today.
        mnCurrent = 1;
        GridSort(slcSortFar);
    }
    return ok;
}

void ScheduleListModel::AddScheduleLine(const QString &sLine)
{
    ScheduleLine rec;
    // A line that does not parse is held back and attached to the next record as a leading line.
    // Those after the final record stay in mTrailing, so no line of the file is dropped.
    if (!ParseScheduleLine(sLine, &rec)) {
        mTrailing << sLine;
        return;
    }
    Row row;
    // The row count before appending is the index the new row will have.
    row.cells = FillCells(RowCount(), fieldsFromLine(rec));
    // Moves the held lines into this row and empties the list in one step; otherwise the next
    // record would receive them a second time.
    row.leading = std::exchange(mTrailing, {});
    row.original = sLine;
    row.fromFile = true;
    mRows.append(std::move(row));
}

QString ScheduleListModel::Cell(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= RowCount())
        return QString();
    return mRows.at(nRow).cells.value(nCol);
}

QStringList ScheduleListModel::RowCells(int nRow) const
{
    if (nRow < 0 || nRow >= RowCount())
        return {};
    return mRows.at(nRow).cells;
}

void ScheduleListModel::SetCurrentRow(int nRow)
{
    // With no records the range shrinks to 0, the title row, which stands for no selection.
    mnCurrent = std::clamp(nRow, 0, RowCount() - 1);
}

// Builds all cells of a row in column order, so each value appended here must stay at the position
// its slc constant names. Distance and nearest date are worked out against today's date at the
// time of the call and are not refreshed afterwards.
QStringList ScheduleListModel::FillCells(int nIndex, const ScheduleFields &f) const
{
    const ScheduleLine rec = lineFromFields(f);
    const QDate today = clock().today();
    const QDate next = NextScheduleDate(rec, today, mIsHoliday);
    // When no date can be found the distance counts as 0 for the sort keys, while the two visible
    // cells stay empty.
    const qint64 d = next.isValid() ? today.daysTo(next) : 0;
    const bool loop = f.nLoop == 1;
    const QString &s = f.sYYYYMMDD;

    QStringList c;
    c.reserve(kScheduleListColumns);
    c << (next.isValid() ? ScheduleDistanceText(d) : QString());
    // RecordFromCells cuts the date out of this text at offsets 0, 5 and 8, so the layout
    // yyyy/mm/dd must not change on one side only.
    c << s.mid(0, 4) + u'/' + s.mid(4, 2) + u'/' + s.mid(6, 2);
    QString when;
    if (next.isValid()) {
        when = FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa)"), next)
               + (f.bAllDay ? QStringLiteral(" 終日") : QString::asprintf(" %.2d:%.2d", f.nHH, f.nNN));
    }
    c << when;
    c << cellNumber(f.nHH) << cellNumber(f.nNN) << cellNumber(f.nAlarm);
    c << (loop ? kMark : QString());
    c << (loop ? RepeatKindText(f.nKind) : QString());
    const QDate last(f.nYYYY2, f.nMM2, f.nDD2);
    c << (loop && last.isValid() ? FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa)"), last) : QString());
    c << f.sName;
    c << (f.nOpen != 0 ? kMark : QString());
    c << f.sURL;
    c << s + QString::asprintf("%.2d%.2d", f.nHH, f.nNN);
    c << cellNumber(f.nLoop) << cellNumber(f.nKind);
    c << cellNumber(f.nYYYY2) << cellNumber(f.nMM2) << cellNumber(f.nDD2);
    c << cellNumber(d);
    c << cellNumber(nIndex);
    c << (f.bAllDay ? QStringLiteral("1") : QStringLiteral("0"));
    // Three days ago and three days ahead both give 30003 here and -29997 in the next column, so
    // past and future schedules sort together by distance.
    c << cellNumber(std::abs(d) + 30000);
    c << cellNumber(std::abs(d) - 30000);
    return c;
}

ScheduleFields ScheduleListModel::RecordFromCells(const QStringList &c) const
{
    ScheduleFields f;
    // Read from the start date, not from the nearest date: writing the latter back would shift the
    // start of a repeating schedule.
    const QString date = c.value(slcStartDate);
    f.sYYYYMMDD = date.mid(0, 4) + date.mid(5, 2) + date.mid(8, 2);
    f.nHH = cellInt(c, slcHH);
    f.nNN = cellInt(c, slcNN);
    f.nAlarm = cellInt(c, slcAlarm);
    f.nOpen = c.value(slcOpen) == kMark ? 1 : 0;
    f.nLoop = cellInt(c, slcLoop);
    f.nKind = cellInt(c, slcKind);
    f.nYYYY2 = cellInt(c, slcYYYY2);
    f.nMM2 = cellInt(c, slcMM2);
    f.nDD2 = cellInt(c, slcDD2);
    f.sName = c.value(slcName);
    f.sURL = c.value(slcURL);
    // Only an exact "0" means a timed schedule; an empty or missing cell reads as all-day.
    f.bAllDay = c.value(slcAllDay) != QLatin1String("0");
    return f;
}

void ScheduleListModel::SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH,
                                     int nNN, int nAlarm, int nOpen, int nLoop, int nKind,
                                     int nYYYY2, int nMM2, int nDD2, const QString &sName,
                                     const QString &sURL, bool bAllDay)
{
    // The braces fill ScheduleFields by position, so the arguments have to follow the order of its
    // members.
    SetSchedule2(bSelect, nLine,
                 ScheduleFields{nLine, sYYYYMMDD, nHH, nNN, nAlarm, nOpen, nLoop, nKind, nYYYY2,
                                nMM2, nDD2, sName, sURL, bAllDay});
}

void ScheduleListModel::SetSchedule2(bool bSelect, int nLine, const ScheduleFields &f)
{
    int row = nLine;
    // Row 0 holds the titles and is not a target: 0, negative numbers and numbers past the end
    // lead to an appended row.
    if (nLine >= 1 && nLine < RowCount()) {
        Row &r = mRows[nLine];
        QStringList cells = FillCells(nLine, f);
        // A save that changed nothing keeps the line as it was read.
        const auto sameRecord = [&] {
            // The index column is skipped because a row keeps the number it was filled with, while
            // sorting and deleting change its position.
            for (int c = 0; c < kScheduleListColumns; ++c) {
                if (c != slcIndex && cells.at(c) != r.cells.value(c))
                    return false;
            }
            return true;
        };
        if (!sameRecord()) {
            r.cells = std::move(cells);
            // Without its original the row is written from its cells at the next save. The leading
            // lines stay attached to it.
            r.original.clear();
            r.fromFile = false;
            mbChanged = true;
        }
    } else {
        // A row that is gone (or never was) is added rather than lost.
        row = RowCount();
        Row r;
        r.cells = FillCells(row, f);
        mRows.append(std::move(r));
        mbChanged = true;
    }
    // Uses row, not nLine, since the record may have been appended at a different position.
    if (bSelect)
        mnCurrent = row;
}

void ScheduleListModel::GridSort(int nCol)
{
    // With the title and at most one record there is nothing to order.
    if (RowCount() < 3)
        return;
    // Starts after the title row. Being stable, it leaves rows with equal keys in their previous
    // order. Rows take their leading lines along, and the file is written in row order; but
    // sorting does not set the changed flag, so a new order alone is not saved.
    std::stable_sort(mRows.begin() + 1, mRows.end(), [nCol](const Row &a, const Row &b) {
        return sortCellLess(nCol, a.cells.value(nCol), b.cells.value(nCol));
    });
}

bool ScheduleListModel::RowRecord(int nRow, ScheduleFields *out) const
{
    if (nRow < 1 || nRow >= RowCount())
        return false;
    *out = RecordFromCells(mRows.at(nRow).cells);
    // RecordFromCells leaves nLine at -1; the position set here lets a later save overwrite this
    // row and not add another.
    out->nLine = nRow;
    return true;
}

bool ScheduleListModel::DeleteCurrent(IMessageBoxes &boxes)
{
    if (mnCurrent < 1 || mnCurrent >= RowCount()) {
        boxes.show(ScheduleDeleteUnknownMessage(), QString(), BoxIcon::Warning, BoxButtons::Ok);
        return false;
    }
    const QString question =
        ScheduleDeleteQuestion(Cell(mnCurrent, slcStartDate), Cell(mnCurrent, slcName));
    if (boxes.show(question, QString(), BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::No)
        return false;
    DeleteRow(mnCurrent);
    return true;
}

void ScheduleListModel::DeleteRow(int nRow)
{
    if (nRow < 1 || nRow >= RowCount())
        return;
    // The lines kept before the record stay where they were in the file.
    const QStringList kept = mRows.at(nRow).leading;
    mRows.removeAt(nRow);
    // After the removal nRow denotes the row that followed. Its own leading lines come after the
    // kept ones, as they did in the file; if the last row was deleted, the kept lines go in front
    // of the trailing ones.
    if (nRow < RowCount())
        mRows[nRow].leading = kept + mRows.at(nRow).leading;
    else
        mTrailing = kept + mTrailing;
    mbChanged = true;
    // Selects the row that moved up into the gap, or the new last row, or 0 when no records are
    // left.
    mnCurrent = DataRowCount() > 0 ? std::min(nRow, RowCount() - 1) : 0;
}

QStringList ScheduleListModel::FileLines() const
{
    QStringList lines;
    // Starts at 1 because the titles do not belong in the file. Each record follows its leading
    // lines, and the trailing lines close the list, so newly added records are written ahead of
    // them.
    for (int i = 1; i < RowCount(); ++i) {
        const Row &r = mRows.at(i);
        lines << r.leading;
        lines << (r.fromFile ? r.original : ScheduleListLine(RecordFromCells(r.cells)));
    }
    lines << mTrailing;
    return lines;
}

// Without changes it reports success with written left unset, so a caller can tell an actual write
// from nothing to do. After a failure the changed flag stays set and the next call tries again.
ScheduleListModel::SaveResult ScheduleListModel::Save()
{
    SaveResult r;
    if (!mbChanged) {
        r.ok = true;
        return r;
    }
    if (mbLoadFailed || !mFile.known) {
        r.error = QStringLiteral("予定ファイルを読み込めなかったため、上書きしません。");
        if (!msLoadError.isEmpty())
            r.error += QStringLiteral("\r\n\r\n") + msLoadError;
        return r;
    }
    // The encoding that was really used comes back here and is adopted only once the write has
    // succeeded.
    TextEncoding used = mEncoding;
    const QByteArray bytes = bytesForLines(mFile.bytes, FileLines(), mEncoding, &used);
    const GuardedWrite g = writeGuarded(mFile, bytes, clock().now());
    // Passed on before the result is checked, so the caller learns about the copy even when the
    // write failed.
    r.outsideCopy = g.outsideCopy;
    if (!g.write.ok) {
        r.error = writeFailureText(msFileName, g.write);
        return r;
    }
    r.ok = true;
    r.written = g.written;
    mEncoding = used;
    mbChanged = false;
    return r;
}

ScheduleListModel::CloseResult ScheduleListModel::SaveOnClose(IMessageBoxes &boxes)
{
    const SaveResult r = Save();
    // Shown whether or not the save succeeded, and before any question about closing.
    if (!r.outsideCopy.isEmpty())
        boxes.show(outsideKeptMessage(msFileName, r.outsideCopy), QString(), BoxIcon::Information,
                   BoxButtons::Ok);
    if (r.ok)
        return {true, r.written};
    const BoxAnswer a = boxes.show(
        r.error + QStringLiteral("\r\n\r\n予定一覧の変更を保存せずに閉じますか？\r\n"
                                 "（「いいえ」で一覧に戻ります）"),
        QString(), BoxIcon::Warning, BoxButtons::YesNo);
    // The first value says whether the window may close: after a failed save only an explicit Yes
    // allows it, and the unsaved changes are then given up. Nothing was written, so the second
    // value is false.
    return {a == BoxAnswer::Yes, false};
}

}  // namespace zt
