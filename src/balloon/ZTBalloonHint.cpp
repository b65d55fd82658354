/*
 * Shows one message in a modal dialog and passes what the user entered to BalloonHintEditor. Each
 * show event refills the controls from mEditor.Open, so one dialog object can serve several
 * entries, provided SetNo is called before it is shown. Both save buttons go through save, which
 * either writes into the book and accepts, or leaves the dialog open after a refusal.
 */
#include "balloon/ZTBalloonHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "balloon/BalloonHintBook.h"
#include "platform/Clock.h"
#include "platform/QtSeams.h"

namespace zt {

TfrmBalloonHint::TfrmBalloonHint(BalloonHintBook &book, IMessageBoxes *boxes, QWidget *parent)
    : QDialog(parent), mBook(book), mEditor(book), mBoxes(boxes)
{
    // mOwnBoxes owns the fallback; mBoxes only points to whichever is in use, so boxes passed in
    // must outlive the dialog.
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    setWindowTitle(QStringLiteral("バルーンヒント"));
    setObjectName(QStringLiteral("frmBalloonHint"));
    setModal(true);

    chkShow = new QCheckBox(QStringLiteral("表示"), this);
    chkShow->setObjectName(QStringLiteral("chkShow"));
    spinHH = new QSpinBox(this);
    spinHH->setObjectName(QStringLiteral("spinHH"));
    spinHH->setRange(0, 23);
    spinNN = new QSpinBox(this);
    spinNN->setObjectName(QStringLiteral("spinNN"));
    spinNN->setRange(0, 59);
    spinHH->installEventFilter(this);
    spinNN->installEventFilter(this);

    cmbMsg = new QComboBox(this);
    cmbMsg->setObjectName(QStringLiteral("cmbMsg"));
    cmbMsg->setEditable(true);
    // Pressing Enter in an editable combo box would by default add the typed text to the list of
    // presets.
    cmbMsg->setInsertPolicy(QComboBox::NoInsert);
    cmbMsg->addItems(BalloonHintPresets());
    cmbMsg->setToolTip(QStringLiteral("選んでヨシ！入力してもヨシ！"));
    cmbMsg->lineEdit()->setMaxLength(kBalloonHintMaxMessage);
    cmbMsg->setMinimumWidth(420);
    cmbMsg->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    cmdNew = new QPushButton(QStringLiteral("新規登録"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    // Push buttons in a dialog are auto-default; with that turned off here and for cmdClose, Enter
    // keeps going to cmdAdd.
    cmdNew->setAutoDefault(false);
    cmdAdd = new QPushButton(QStringLiteral("新規登録"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(chkShow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("時間："), this), 1, 0);
    auto *time = new QHBoxLayout;
    time->addWidget(spinHH);
    time->addWidget(new QLabel(QStringLiteral("時"), this));
    time->addWidget(spinNN);
    time->addWidget(new QLabel(QStringLiteral("分"), this));
    time->addStretch();
    grid->addLayout(time, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("メッセージ："), this), 2, 0);
    grid->addWidget(cmbMsg, 2, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    // A fixed dialog border: the size the controls need, no resizing.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdAdd, &QPushButton::clicked, this, &TfrmBalloonHint::cmdAddClick);
    connect(cmdNew, &QPushButton::clicked, this, &TfrmBalloonHint::cmdNewClick);
    connect(cmdClose, &QPushButton::clicked, this, &TfrmBalloonHint::cmdCloseClick);
}

TfrmBalloonHint::~TfrmBalloonHint() = default;

void TfrmBalloonHint::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

bool TfrmBalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the spin box's own focus handling, which would put the last valid
    // number back into an emptied field; acting first makes it 0. The event is still passed on to
    // the box.
    if (event->type() == QEvent::FocusOut) {
        if (watched == spinHH)
            spinHHExit();
        else if (watched == spinNN)
            spinNNExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBalloonHint::FormShow()
{
    const BalloonHintEditorValues v = mEditor.Open(clock().now());
    setWindowTitle(v.sCaption);
    cmdAdd->setText(v.sAddCaption);
    cmdNew->setVisible(v.bNewVisible);
    chkShow->setChecked(v.bShow);
    spinHH->setValue(v.nHH);
    spinNN->setValue(v.nNN);
    // Clears a preset chosen in an earlier showing, together with its text; the edit text must
    // therefore be set afterwards.
    cmbMsg->setCurrentIndex(-1);
    cmbMsg->setEditText(v.sMsg);
    cmbMsg->setFocus();
}

void TfrmBalloonHint::spinHHExit()
{
    // cleanText is the text in the field, which can be empty while value() still holds the last
    // valid number.
    if (spinHH->cleanText().isEmpty())
        spinHH->setValue(0);
}

void TfrmBalloonHint::spinNNExit()
{
    if (spinNN->cleanText().isEmpty())
        spinNN->setValue(0);
}

void TfrmBalloonHint::save(bool bAsNew)
{
    // A spin box emptied by the user counts as 0 (its value would otherwise be the last valid one).
    spinHHExit();
    // Needed here as well as on focus loss, because Enter can press the default button while a
    // spin box still has the focus.
    spinNNExit();
    if (!mEditor.Save(chkShow->isChecked(), spinHH->value(), spinNN->value(), cmbMsg->currentText(), bAsNew,
                      *mBoxes)) {
        cmbMsg->setFocus();
        return;
    }
    // Accepting tells the caller that the book was changed; the reject in cmdCloseClick means it
    // was not.
    accept();
}

void TfrmBalloonHint::cmdAddClick() { save(false); }

void TfrmBalloonHint::cmdNewClick() { save(true); }

void TfrmBalloonHint::cmdCloseClick() { reject(); }

}  // namespace zt
