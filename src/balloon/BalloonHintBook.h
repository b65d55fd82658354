#pragma once
// The daily balloon messages: BalloonHint.dat, the rows of the list in their current order, and the
// lookup the reminder loop asks once a minute.
//
// A line of the file is positional: show flag ("1" shown, anything else not), ",", hour and minute
// as four digits, ",", then the message to the end of the line (commas are part of it; at most 256
// characters are read). A line starting with "/" is a comment. Comments and lines the list cannot
// show (a bad time, a missing separator) are never lost: each stays with the entry that followed it
// in the file and is written back verbatim before it, so a note above an entry travels with it
// when the list is sorted. An entry nobody edited is written back as the very line it was read
// from, so a message cut for display keeps its full text in the file.
//
// The book is the list's one table: the list window shows and edits it, and an entry changed there
// is looked up at once, before the file is written.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/TextCodec.h"

namespace zt {

class IMessageBoxes;

// The longest message the file reader takes and the editor accepts, in UTF-16 units.
constexpr int kBalloonHintMaxMessage = 256;

struct BalloonHintEntry {
    bool bShow = false;
    int nHH = 0;
    int nNN = 0;
    QString sMsg;
    QString sHHNN;        // the display time, in the time format of the settings
    QString sLine;        // the file line it was read from; empty once edited or when new
    QStringList leading;  // lines the list cannot show that stood right before it in the file

    // "07:05": what the lookup matches.
    QString key() const { return QString::asprintf("%.2d:%.2d", nHH, nNN); }
    // The line written for the entry: its own line when unedited, else built from its fields.
    QString line() const;
};

// One line read as an entry (comments and malformed lines give nothing). The display time is left
// empty; the book fills it.
std::optional<BalloonHintEntry> ParseBalloonHintLine(const QString &sLine);
// "1,0705,message": the line written for the fields.
QString BalloonHintLine(bool bShow, int nHH, int nNN, const QString &sMsg);
// A message as the list keeps it: line breaks removed (the file holds one entry per line), cut to
// kBalloonHintMaxMessage without splitting a surrogate pair.
QString CleanBalloonHintMessage(const QString &sMsg);
// Today at the entry's hour and minute in the time format ("hh:nn" when the format is empty).
QString BalloonHintDisplayTime(const QString &sFormat, int nHH, int nNN, const QDate &today);

class BalloonHintBook {
public:
    // formatHHNN gives the time format of the settings each time display times are made; without
    // one, "hh:nn".
    explicit BalloonHintBook(std::function<QString()> formatHHNN = {});

    // Reads the file and rebuilds the list sorted by time, the title row current. A missing file
    // is an empty list. False when the file exists but cannot be read: the list is then empty, and
    // a later save will not write over that file unseen.
    bool Load(const QString &path);
    const QString &LastReadError() const { return msReadError; }
    const QString &FileName() const { return msFileName; }

    // Rebuilds the list after a change of the time format: from the file again, unless the list
    // holds changes the file does not have yet (a save that failed); those are kept and only their
    // display times follow the new format.
    void ShowList();
    // Has another program changed the file since it was read or written? Then it is read again,
    // unless the list holds changes not yet saved (the save then keeps the other version beside
    // it). A file that could not be read is tried again. True when the list was reloaded. One
    // look at the file's size and time when nothing changed.
    bool ReloadIfChangedOutside();

    // The message due at this minute, or empty. The first entry of that time in list order
    // decides: when it is not shown, nothing is, even if a later one of the same time is.
    QString ShowBalloonHint(int nHH, int nNN) const;
    // The entry due at this minute (its display time is the balloon's title), or null; valid
    // until the list changes. sKey is "hh:nn" on the 24-hour clock.
    const BalloonHintEntry *DueAt(int nHH, int nNN) const;
    const BalloonHintEntry *DueAt(const QString &sKey) const;

    // Rows are numbered as the list shows them: 0 is the title row, entries are 1 ... RowCount().
    int RowCount() const { return int(mRows.size()); }
    const BalloonHintEntry &Row(int nRow) const { return mRows[size_t(nRow - 1)]; }
    int CurrentRow() const { return mnCurrentRow; }
    void SetCurrentRow(int nRow);

    // Writes an entry into row nRow, or appends a new row when nRow is not an entry's row; the
    // row becomes the current row and is returned. The list is not re-sorted. The message is
    // cleaned as CleanBalloonHintMessage does.
    int SetEntry(int nRow, bool bShow, int nHH, int nNN, const QString &sMsg);
    // Removes an entry; the current row stays at the same number, or the last row when the
    // removed one was the last. Lines kept with it move to the entry that takes its place.
    void RemoveRow(int nRow);
    // Deletes the current entry after the guards and the question, through the boxes. True when
    // an entry was deleted.
    bool DeleteCurrent(IMessageBoxes &boxes);
    // Sorts by time, earliest or latest first; entries of the same time keep their order, so the
    // one the lookup finds does not change. The current entry stays current.
    void Sort(bool bAscending);

    // Something changed since the file was read or written.
    bool IsModified() const { return mbModified; }
    // Writes the list to the file when something changed; nothing is written otherwise. A file
    // changed by another program meanwhile is kept beside it (see TakeNotices).
    WriteResult SaveBalloonHintList();
    // Messages for the user since the last call (another program's version kept, undecodable
    // bytes); each is handed out once.
    QStringList TakeNotices() { return mNotices.take(); }

    // The lines the list writes, in order (what the file holds after a save).
    QStringList Lines() const;

private:
    QString formatHHNN() const;
    void refreshDisplayTimes();
    void readLines(const QStringList &lines);

    std::function<QString()> mFormatHHNN;
    std::vector<BalloonHintEntry> mRows;
    QStringList mTrailing;  // lines the list cannot show after the last entry
    int mnCurrentRow = 0;
    bool mbModified = false;
    QString msFileName;
    QString msReadError;
    KnownFile mFile;
    TextEncoding mFileEncoding = TextEncoding::Cp932;
    FileNotices mNotices;
};

}  // namespace zt
