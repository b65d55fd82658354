#pragma once
// The rules of the editor of one balloon message: new or modify, the values it opens with, the
// check and the write into the list. The dialog only shows them.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zt {

class BalloonHintBook;
class IMessageBoxes;

// The messages offered in the editor's drop-down list, in order (some end in a blank on purpose).
const QStringList &BalloonHintPresets();

// What the editor shows when it opens.
struct BalloonHintEditorValues {
    QString sCaption;     // the dialog's caption
    QString sAddCaption;  // the save button's caption
    bool bNewVisible = false;  // "save as new" is offered (modify only)
    bool bShow = true;
    int nHH = 0;
    int nNN = 0;
    QString sMsg;
};

class BalloonHintEditor {
public:
    explicit BalloonHintEditor(BalloonHintBook &book) : mBook(book) {}

    // The row to edit, or a negative number for a new entry.
    void SetNo(int nNo) { mnNo = nNo; }
    int No() const { return mnNo; }

    // The values for the controls: a new entry is shown, at the current time, with no message; a
    // modified one comes from its row.
    BalloonHintEditorValues Open(const QDateTime &now) const;

    // Saves into the list: the row being edited, or a new row when bAsNew or when the editor was
    // opened for a new entry (then the entry being modified stays as it was). An empty message is
    // refused with a box and false; the dialog then stays open with what was typed. On success the
    // saved row is the list's current row; the list is not re-sorted.
    bool Save(bool bShow, int nHH, int nNN, const QString &sMsg, bool bAsNew, IMessageBoxes &boxes);

    // Whether "modify the current entry" has an entry to act on (not with the title row current).
    static bool CanEditCurrent(const BalloonHintBook &book);

private:
    BalloonHintBook &mBook;
    int mnNo = -1;
};

}  // namespace zt
