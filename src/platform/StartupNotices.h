#pragma once
// Problems found while the program starts (a memo file that is a folder, a data folder it cannot
// write, an unreadable schedule file, ...), gathered and said once: one message in front of the
// main window after it is shown, or one tray balloon when the program starts hidden. Without
// this every problem opened its own box before the main window existed, and the window that
// appeared next covered them all (29 of them for a read-only folder).
#include <QList>
#include <QString>

#include "platform/Seams.h"

namespace zt {

class StartupNotices {
public:
    struct Notice {
        QString text;
        BoxIcon icon = BoxIcon::None;
        bool isEmpty() const { return text.isEmpty(); }
    };

    // From here until finish(), problems are gathered instead of shown.
    void begin() { mGathering = true; }
    bool gathering() const { return mGathering; }

    // A problem to tell. The same text is kept once.
    void add(const QString &text, BoxIcon icon);
    // A data folder the program cannot write into: one notice names it, and the failed saves of
    // the files in it (or below it) are not listed one by one, since they all have that cause.
    void addUnwritableFolder(const QString &folder, int errorCode);

    // Ends gathering and gives the one message for everything gathered (empty when nothing
    // was): a single problem as it was told, several under one heading, the gravest icon.
    Notice finish();

    // The notices gathered so far, the folded ones left out.
    QList<Notice> notices() const;

    static constexpr int kMaxListed = 8;  // more are counted, not listed

private:
    bool mGathering = false;
    QList<Notice> mNotices;
    QStringList mUnwritableFolders;
};

// Message boxes that, while the notices gather, hand every box that only informs (OK alone) to
// them and show nothing. Questions always reach the real boxes: their answer is needed now.
class GatheringBoxes : public IMessageBoxes {
public:
    GatheringBoxes(IMessageBoxes &boxes, StartupNotices &notices) : mBoxes(boxes), mNotices(notices) {}
    BoxAnswer show(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons) override;

private:
    IMessageBoxes &mBoxes;
    StartupNotices &mNotices;
};

}  // namespace zt
