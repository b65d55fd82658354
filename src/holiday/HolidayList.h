#pragma once
// The user's own holidays as the holiday list and its editor see them, without their windows: the
// rows of Holiday.dat, their sort, the editor's rules and the write back.
//
// The list shows the lines of the fixed-date form "MMDD,first,last,name". Every other line of the
// file (comments, the N-th Monday form, lines the calendar cannot read, empty lines) is not shown
// and is written back exactly as it was, in its place. The file keeps its own order: a row the user
// did not touch keeps its line byte for byte, an edited row is rewritten in its place, a deleted row
// leaves the file, and new rows go to the end in the order the grid shows them. Sorting is a way of
// looking at the rows and changes nothing in the file (it cannot reorder what the grid does not
// show, and the file order decides which name a day shows when two lines name the same day).
//
// A name with a comma would cut the line: the reader takes the text up to the next comma as the
// name. The editor therefore stores a comma as "、", as the schedule editor does, and the grid shows
// the name as stored, so what the user sees is what the calendar will show. Line breaks in a name
// (from a paste) are taken out: one holiday stays one line.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/Seams.h"

namespace zt {

// ---- Texts of the two windows ----
QString HolidayListCaption();         // "休日一覧"
QString HolidayCaptionNew();          // "新規休日の登録"
QString HolidayCaptionModify();       // "休日の修正"
QString HolidayAddTextNew();          // "新規登録"
QString HolidayAddTextModify();       // "修正"
QString HolidayNameMessage();         // "休日名称を入力してください。"
QString HolidayNoDataMessage();       // "削除データなし"
QString HolidayUnknownRowMessage();   // "削除データ不明"

// ---- Ranges of the editor ----
constexpr int kHolidayMonthMin = 1, kHolidayMonthMax = 12;
constexpr int kHolidayDayMin = 1, kHolidayDayMax = 31;
constexpr int kHolidayYearMin = 1900, kHolidayYearMax = 2100;
constexpr int kHolidayNameMax = 255;
// Years a line may hold and still be shown (the calendar reads no others).
constexpr int kHolidayYearShownMin = 1, kHolidayYearShownMax = 9999;

// One holiday as the editor edits it.
struct HolidayEntry {
    int nMM = 1;
    int nDD = 1;
    int nStart = kHolidayYearMin;
    int nEnd = kHolidayYearMin;
    QString sName;
    bool operator==(const HolidayEntry &) const = default;
};

// One row of the list.
struct HolidayRow {
    HolidayEntry e;
    QString sTail;          // ",..." after the name in a hand-made line; the reader ignores it
    int nSourceLine = -1;   // the file line it came from; -1 for a row added in this showing
    bool bEdited = false;   // changed in this showing (its line is rewritten)

    QString MonthDayText() const;     // "05/01"
    // Decimal text of month × 100 + day ± 20000: text order is calendar order, and its reverse.
    QString AscendingKey() const;     // "20501"
    QString DescendingKey() const;    // "-19499"
};

// The row a line gives, or false for a line the list does not show.
bool ParseHolidayListLine(const QString &sLine, HolidayRow *out);
// The line the editor writes: "%.2d%.2d,%.4d,%.4d," and the name.
QString BuildHolidayLine(const HolidayEntry &e);
// The name as it is stored: commas become "、", line breaks are taken out, at most 255 characters.
QString HolidayStoredName(const QString &sName);

// ---- The editor ----
// The editor's captions for SetNo: (dialog caption, add-button caption).
struct HolidayCaptions {
    QString sCaption;
    QString sAddText;
    bool bShowNew = false;  // "新規登録" beside "修正": only when modifying
};
HolidayCaptions HolidayCaptionsFor(int nNo);

// What the editor shows for a new holiday: today, this year to this year, no name.
HolidayEntry NewHolidayEntry(const QDate &today);

// The range a year box offers for a value: 1900 ... 2100, widened to hold a hand-made value, so
// opening and saving a row never changes a year the user did not touch.
std::pair<int, int> HolidayYearRange(int nValue);

// The spin rules. A month or day box whose text becomes empty while typing is set to 1 at once
// (returns 1; otherwise -1: leave it). A year box left with an empty text takes this year (returns
// it; otherwise -1).
int HolidayMonthDayOnTyping(const QString &sText);
int HolidayYearOnLeave(const QString &sText, const QDate &today);

// The check of a save: an empty name (or one of spaces only) is refused with the plain message
// and false; otherwise the name is made what will be stored (shown again in the editor) and true.
bool PrepareHolidaySave(HolidayEntry &e, IMessageBoxes &boxes);

// ---- The list ----
class HolidayList {
public:
    // Reads the file and fills the rows, sorted by month and day. A missing file gives no rows; a
    // file that cannot be read gives no rows and makes the list read-only (Save writes nothing).
    // Returns false then, with LastReadError().
    bool Load(const QString &sPath);
    bool IsReadOnly() const { return mbReadOnly; }
    const QString &LastReadError() const { return msReadError; }
    const QString &Path() const { return mFile.path; }

    int RowCount() const { return int(mRows.size()); }
    const HolidayRow &Row(int i) const { return mRows[i]; }

    // Writes the entry into row nNo, or appends a row for nNo < 0; returns the row's index. The
    // rows are not re-sorted.
    int SetRow(int nNo, const HolidayEntry &e);
    // Can the current row be edited? Only a data row of a non-empty list.
    bool CanEdit(int nCurrent) const { return nCurrent >= 0 && nCurrent < RowCount(); }
    // Delete with its warnings and its question. Returns the current row afterwards: the same
    // index, the last row when the last one went, -1 when none is left; unchanged when nothing was
    // deleted.
    int DeleteRow(int nCurrent, IMessageBoxes &boxes);
    // Stable sort by month and day.
    void Sort(bool bDescending);

    // The file's lines as they will be written.
    QStringList FileLines() const;
    // Anything to write?
    bool IsModified() const;

    struct SaveResult {
        WriteResult write;     // ok also when there was nothing to write
        bool written = false;  // the file was replaced
        QString outsideCopy;   // another program's version of the file was kept here
    };
    // Writes the file when something changed, atomically and only over the file as it was read:
    // a version another program wrote meanwhile is kept beside it first. After a write the rows
    // are those of the file as written, in file order.
    SaveResult Save(const QDateTime &now);

private:
    void fill();

    KnownFile mFile;
    QStringList msLines;   // the file's lines as read (or last written)
    QList<HolidayRow> mRows;
    bool mbReadOnly = false;
    QString msReadError;
};

}  // namespace zt
