#pragma once
// The editor of one daily balloon message: a thin dialog over BalloonHintEditor, writing into the
// list it was given.
#include <QDialog>
#include <memory>

#include "balloon/BalloonHintEditor.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace zt {

class BalloonHintBook;
class IMessageBoxes;

class TfrmBalloonHint : public QDialog {
    Q_OBJECT
public:
    // boxes null: the real message boxes.
    explicit TfrmBalloonHint(BalloonHintBook &book, IMessageBoxes *boxes = nullptr, QWidget *parent = nullptr);
    ~TfrmBalloonHint() override;

    // The row to edit, or a negative number for a new entry; takes effect at the next showing.
    void SetNo(int nNo) { mEditor.SetNo(nNo); }
    int No() const { return mEditor.No(); }

    // ---- Handlers (public so tests drive them as the user would) ----
    void FormShow();
    void cmdAddClick();
    void cmdNewClick();
    void cmdCloseClick();
    void spinHHExit();
    void spinNNExit();

    QCheckBox *chkShow = nullptr;
    QSpinBox *spinHH = nullptr;
    QSpinBox *spinNN = nullptr;
    QComboBox *cmbMsg = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void save(bool bAsNew);

    BalloonHintBook &mBook;
    BalloonHintEditor mEditor;
    IMessageBoxes *mBoxes = nullptr;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
};

}  // namespace zt
