#pragma once
// The list of the daily balloon messages: a thin window over the program's BalloonHintBook, which
// it shows and edits in place. The file is written when the window closes (when something changed).
#include <QDialog>
#include <functional>
#include <memory>

class QTableWidget;
class QToolBar;
class QToolButton;

namespace zt {

class BalloonHintBook;
class IMessageBoxes;

struct BalloonHintListSeams {
    IMessageBoxes *boxes = nullptr;  // null: the real message boxes
    // Shows the editor for row nNo (negative: a new entry) over the list; true when it saved.
    std::function<bool(int nNo)> editEntry;
};

class TfrmBalloonHintList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBalloonHintList(BalloonHintBook &book, const BalloonHintListSeams &seams = {},
                                 QWidget *parent = nullptr);
    ~TfrmBalloonHintList() override;

    // Rebuilds the list after a change of the time format (the settings dialog calls it), so the
    // time column follows the new format.
    void ShowList();
    // Writes the list to the file when something changed; problems are told in a box.
    void SaveBalloonHintList();

    // ---- Handlers (public so tests drive them as the user would) ----
    void ToolButton1Click();  // new entry
    void EditCurrentBalloonHint();
    void ToolButton3Click();  // delete the current entry
    void ToolButton5Click();  // earliest first
    void ToolButton6Click();  // latest first
    void ToolButton8Click();  // close

    QTableWidget *grid() const { return mGrid; }

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void done(int r) override;

private:
    void fillGrid();
    void tellNotices();

    BalloonHintBook &mBook;
    std::function<bool(int)> mEditEntry;
    IMessageBoxes *mBoxes = nullptr;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    QTableWidget *mGrid = nullptr;
    bool mbFilling = false;
    bool mbToldReadError = false;
};

}  // namespace zt
