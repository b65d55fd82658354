/*
 * Builds a small modal dialog in code and hands what the user enters to a MemoSearch held by
 * reference, which must outlive the dialog. Showing it refills the fields through FormShow, so
 * edits left by a cancelled run are dropped. The search button ends in accept and the close button
 * in reject, so the dialog's result tells the caller whether new options were confirmed.
 */
#include "memo/ZTSearch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "memo/TextSearch.h"
#include "platform/QtSeams.h"

namespace zt {

TfrmSearch::TfrmSearch(MemoSearch &search, IMessageBoxes *boxes, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      mSearch(search), mBoxes(boxes)
{
    // Without a caller's boxes the dialog owns real ones; mBoxes is then a plain view of mOwnBoxes
    // and is not null from here on.
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("文字列検索"));
    setModal(true);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(16, 14, 16, 12);
    box->setSpacing(8);
    Label1 = new QLabel(QStringLiteral("検索文字列"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    box->addWidget(Label1);
    txtString = new QLineEdit(this);
    txtString->setObjectName(QStringLiteral("txtString"));
    Label1->setBuddy(txtString);
    box->addWidget(txtString);
    chkMode = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    chkMode->setObjectName(QStringLiteral("chkMode"));
    box->addWidget(chkMode);
    chkAll = new QCheckBox(QStringLiteral("すべての表示メモから検索"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    box->addWidget(chkAll);
    box->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSearch = new QPushButton(QStringLiteral("検索"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setDefault(true);
    cmdSearch->setAutoDefault(true);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Keeps Enter on the search button even while this one has the focus; an auto-default button
    // would take it over.
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdClose);
    box->addLayout(buttons);
    connect(cmdSearch, &QPushButton::clicked, this, &TfrmSearch::cmdSearchClick);
    connect(cmdClose, &QPushButton::clicked, this, &TfrmSearch::cmdCloseClick);

    // The designed client area; it grows only when the desktop's font needs more room.
    resize(351, 180);
    // Takes the larger value per dimension: a hint of 300 x 200 gives 351 x 200.
    setMinimumSize(sizeHint().expandedTo(QSize(351, 180)));
}

TfrmSearch::~TfrmSearch() = default;

void TfrmSearch::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, such as a restore after minimising;
    // refilling then would wipe what the user has typed.
    if (!e->spontaneous())
        FormShow();
}

void TfrmSearch::FormShow()
{
    const SearchOptions &o = mSearch.options();
    chkMode->setChecked(o.matchCase);
    chkAll->setChecked(o.allMemos);
    txtString->setText(msShowKey);
    txtString->selectAll();
    txtString->setFocus();
    // Centred on the desktop.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The frame includes the title bar, and move() also places the frame, so both use the same
        // corner.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void TfrmSearch::cmdSearchClick()
{
    // Only a zero-length string is refused; blanks count as text. The dialog stays open for
    // another try.
    if (txtString->text().isEmpty()) {
        mBoxes->show(EmptySearchStringMessage(), QString(), BoxIcon::Warning, BoxButtons::Ok);
        txtString->setFocus();
        return;
    }
    // Stored before accept(), so the options are already in place when the caller sees the dialog
    // close.
    mSearch.Confirm({txtString->text(), chkMode->isChecked(), chkAll->isChecked()});
    accept();
}

void TfrmSearch::cmdCloseClick()
{
    reject();
}

}  // namespace zt
