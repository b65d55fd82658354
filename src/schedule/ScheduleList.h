#pragma once
// The schedule list without its window: one grid row per record of Schedule.dat with the record's
// nearest occurrence, the sorts, modify and delete, and the file written back on closing.
//
// The grid follows the list-window convention: row 0 holds the column titles, data rows are
// 1 ... n, and hidden columns beside the shown ones carry the record's raw fields and the sort keys.
// Lines the grid cannot show (comments, empty and malformed lines) are kept with the row that
// follows them in the file and written back byte for byte; a row nobody changed is written back as
// it was read.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "calendar/Schedules.h"
#include "platform/FileStamp.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "schedule/ScheduleEditorLogic.h"

namespace zt {

// Columns of the grid.
enum ScheduleListColumn : int {
    slcDistance = 0,   // "本日から": "N日前" / "本日" / "N日後"
    slcStartDate = 1,  // hidden: start date "yyyy/mm/dd"
    slcNext = 2,       // "直近の予定時刻": "yyyy/mm/dd(aaa) hh:nn" or "yyyy/mm/dd(aaa) 終日"
    slcHH = 3,         // hidden
    slcNN = 4,         // hidden
    slcAlarm = 5,      // "警告(分)"
    slcLoopMark = 6,   // hidden: "〇" for a repeating record
    slcKindText = 7,   // "間隔"
    slcLastDate = 8,   // "最終日": "yyyy/mm/dd(aaa)"
    slcName = 9,       // "内容"
    slcOpen = 10,      // "開く": "〇" when the URL opens at the start time
    slcURL = 11,       // "URL"
    slcStart12 = 12,   // hidden: "yyyymmddhhnn"
    slcLoop = 13,      // hidden
    slcKind = 14,      // hidden: kind without the all-day encoding
    slcYYYY2 = 15,     // hidden
    slcMM2 = 16,       // hidden
    slcDD2 = 17,       // hidden
    slcDays = 18,      // hidden: signed day distance of the nearest occurrence
    slcIndex = 19,     // hidden: the row's index when it was filled
    slcAllDay = 20,    // hidden: "1" / "0"
    slcSortNear = 21,  // hidden: |d| + 30000, nearest first
    slcSortFar = 22,   // hidden: |d| - 30000, farthest first
    kScheduleListColumns = 23,
};

// Title of a column (row 0); empty for hidden columns.
QString ScheduleListTitle(int nCol);
// Width in pixels of a column; -1 for a hidden one.
int ScheduleListColumnWidth(int nCol);

// The nearest occurrence of a record seen from today, by date: the first occurrence on or after
// today; when the repetition ends before today, its last occurrence; for a record that does not
// repeat, its start (the month-end day of the start month for the month-end kinds). Computed from
// today's neighbourhood, never by walking every occurrence from the start, and it ends for every
// record (a step of zero days shows the first occurrence).
QDate NextScheduleDate(const ScheduleLine &rec, const QDate &today,
                       const HolidayPredicate &isHoliday);

// "N日前" for a past day, "本日" for today, "N日後" for a future day (d = day distance).
QString ScheduleDistanceText(qint64 d);

// The line the list writes for a record: the calendar's line form, but without the URL field
// when the URL is empty.
QString ScheduleListLine(const ScheduleFields &f);

// "削除します？..." for a row, and the box shown when no data row is current.
QString ScheduleDeleteQuestion(const QString &sStartDate, const QString &sName);
QString ScheduleDeleteUnknownMessage();  // "削除データ不明"

// The grid and the file behind it.
class ScheduleListModel {
public:
    explicit ScheduleListModel(HolidayPredicate isHoliday = {});

    void SetHolidayPredicate(HolidayPredicate isHoliday) { mIsHoliday = std::move(isHoliday); }

    // ---- Opening ----
    // Clears the grid and reads the file: every record becomes a row, the other lines are kept
    // for the write. A missing file gives an empty grid. False when the file is there but cannot
    // be read: the grid stays empty, LoadError() says why, and the file is never written.
    bool Load(const QString &sFileName);
    // Opening as the window does it: Load, then the first data row current and the farthest
    // first.
    bool Open(const QString &sFileName);
    bool LoadFailed() const { return mbLoadFailed; }
    QString LoadError() const { return msLoadError; }
    const QString &FileName() const { return msFileName; }

    // One line of the file (the reader of Load): a record fills a new row, anything else is kept.
    void AddScheduleLine(const QString &sLine);

    // ---- The grid ----
    int RowCount() const { return int(mRows.size()); }  // title row included
    int DataRowCount() const { return RowCount() - 1; }
    QString Cell(int nRow, int nCol) const;
    QStringList RowCells(int nRow) const;
    int CurrentRow() const { return mnCurrent; }
    void SetCurrentRow(int nRow);

    // Fills one row: nLine < 0 (or no such data row) appends, otherwise row nLine is
    // overwritten; bSelect makes it the current row. All columns are rewritten from the fields.
    void SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                      int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                      const QString &sName, const QString &sURL, bool bAllDay);
    void SetSchedule2(bool bSelect, int nLine, const ScheduleFields &f);

    // Stable sort of the data rows by the number in column nCol (slcSortNear: nearest first,
    // slcSortFar: farthest first); the current row keeps its index.
    void GridSort(int nCol);

    // ---- Modify ----
    // The record of a data row as the editor takes it (nLine = the row); false for row 0 or a row
    // that does not exist.
    bool RowRecord(int nRow, ScheduleFields *out) const;
    bool CurrentRecord(ScheduleFields *out) const { return RowRecord(mnCurrent, out); }

    // ---- Delete ----
    // Deletes the current row after asking; "削除データ不明" when no data row is current. Afterwards
    // the row at the same index is current, or the last row when the deleted row was the last.
    // True when a row went.
    bool DeleteCurrent(IMessageBoxes &boxes);
    void DeleteRow(int nRow);

    // ---- Closing ----
    // Anything added, modified or deleted since the file was read (a sort alone is no change).
    bool IsChanged() const { return mbChanged; }
    // The lines of the file as the grid now stands: data rows in grid order, each after the kept
    // lines that preceded it in the file, then the kept lines from the end of the file.
    QStringList FileLines() const;

    struct SaveResult {
        bool ok = false;         // the file holds the grid (or nothing had to be written)
        bool written = false;    // the file was replaced
        QString error;           // why not, for the user
        QString outsideCopy;     // another program's version kept here
    };
    // Writes the file when something changed, atomically, in the encoding it was read in. A file
    // changed by another program since it was read is kept beside it first. Refused when the
    // file did not load.
    SaveResult Save();

    struct CloseResult {
        bool close = false;    // the window may close
        bool written = false;  // the file was written (the calendar should reload it)
    };
    // The close of the window: saves; a failure is told and the window stays open unless the user
    // chooses to close without saving.
    CloseResult SaveOnClose(IMessageBoxes &boxes);

private:
    struct Row {
        QStringList cells;
        QStringList leading;  // kept lines that came before the row in the file
        QString original;     // the line as read, while the row is unchanged
        bool fromFile = false;
    };
    QStringList FillCells(int nIndex, const ScheduleFields &f) const;
    ScheduleFields RecordFromCells(const QStringList &cells) const;
    void Clear();

    HolidayPredicate mIsHoliday;
    QList<Row> mRows;          // [0] is the title row
    QStringList mTrailing;     // kept lines after the last record
    int mnCurrent = 0;
    bool mbChanged = false;
    bool mbLoadFailed = false;
    QString msLoadError;
    QString msFileName;
    KnownFile mFile;
    TextEncoding mEncoding = TextEncoding::Cp932;
};

}  // namespace zt
