/*
 * Shows the book's entries in a table and turns the tool buttons into calls on the book. The book
 * holds the data and the current row; the grid is a copy that fillGrid rebuilds, with grid row r
 * standing for book row r + 1. Editing goes through the mEditEntry callback, whose true result
 * makes the grid refill. Closing runs done, which saves the list, and messages the book has
 * collected are shown after the reload check and after a save.
 */
#include "balloon/ZTBalloonHintList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "balloon/BalloonHintBook.h"
#include "balloon/BalloonHintEditor.h"
#include "platform/AtomicFile.h"
#include "platform/QtSeams.h"

namespace zt {

namespace {

constexpr int kColShow = 0, kColTime = 1, kColMsg = 2;

QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &text, const QString &hint,
                           QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(bar->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(b);
    return b;
}

}  // namespace

TfrmBalloonHintList::TfrmBalloonHintList(BalloonHintBook &book, const BalloonHintListSeams &seams, QWidget *parent)
    : QDialog(parent), mBook(book), mEditEntry(seams.editEntry), mBoxes(seams.boxes)
{
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    setWindowTitle(QStringLiteral("バルーンヒント一覧　(毎日、決まった時間にメッセージ？を表示）"));
    setObjectName(QStringLiteral("frmBalloonHintList"));
    setSizeGripEnabled(true);

    auto *bar = new QToolBar(this);
    auto *b1 = addToolButton(bar, QStringLiteral("ToolButton1"), QStringLiteral("追加"),
                             QStringLiteral("新規バルーンヒントの追加..."), QStyle::SP_FileIcon);
    auto *b2 = addToolButton(bar, QStringLiteral("ToolButton2"), QStringLiteral("修正"),
                             QStringLiteral("カレント・バルーンヒントの修正..."), QStyle::SP_FileDialogDetailedView);
    auto *b3 = addToolButton(bar, QStringLiteral("ToolButton3"), QStringLiteral("削除"),
                             QStringLiteral("カレント・バルーンヒントの削除"), QStyle::SP_TrashIcon);
    bar->addSeparator();
    auto *b5 = addToolButton(bar, QStringLiteral("ToolButton5"), QStringLiteral("昇順"),
                             QStringLiteral("昇順ソート(時間)"), QStyle::SP_ArrowUp);
    auto *b6 = addToolButton(bar, QStringLiteral("ToolButton6"), QStringLiteral("降順"),
                             QStringLiteral("降順ソート(時間)"), QStyle::SP_ArrowDown);
    bar->addSeparator();
    auto *b8 = addToolButton(bar, QStringLiteral("ToolButton8"), QStringLiteral("閉じる"),
                             QStringLiteral("閉じる"), QStyle::SP_DialogCloseButton);

    mGrid = new QTableWidget(this);
    mGrid->setObjectName(QStringLiteral("grdList"));
    mGrid->setColumnCount(3);
    mGrid->setHorizontalHeaderLabels(
        {QStringLiteral("表示"), QStringLiteral("時間"), QStringLiteral("メッセージ")});
    mGrid->verticalHeader()->setVisible(false);
    mGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    mGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mGrid->setColumnWidth(kColShow, 40);
    mGrid->setColumnWidth(kColTime, 40);
    mGrid->setColumnWidth(kColMsg, 400);
    mGrid->horizontalHeader()->setStretchLastSection(true);
    mGrid->setWordWrap(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(mGrid);
    resize(560, 320);

    connect(b1, &QToolButton::clicked, this, &TfrmBalloonHintList::ToolButton1Click);
    connect(b2, &QToolButton::clicked, this, &TfrmBalloonHintList::EditCurrentBalloonHint);
    connect(b3, &QToolButton::clicked, this, &TfrmBalloonHintList::ToolButton3Click);
    connect(b5, &QToolButton::clicked, this, &TfrmBalloonHintList::ToolButton5Click);
    connect(b6, &QToolButton::clicked, this, &TfrmBalloonHintList::ToolButton6Click);
    connect(b8, &QToolButton::clicked, this, &TfrmBalloonHintList::ToolButton8Click);
    // Grid row 0 is entry 1, and row -1, reported when no cell is current, becomes 0, the title
    // row. While fillGrid runs the signal is ignored, or rebuilding the table could overwrite the
    // book's current row, which fillGrid still has to restore.
    connect(mGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!mbFilling)
            mBook.SetCurrentRow(row + 1);
    });
    connect(mGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        mBook.SetCurrentRow(row + 1);
        EditCurrentBalloonHint();
    });
    fillGrid();
}

TfrmBalloonHintList::~TfrmBalloonHintList() = default;

void TfrmBalloonHintList::fillGrid()
{
    mbFilling = true;
    mGrid->clearContents();
    mGrid->setRowCount(mBook.RowCount());
    for (int r = 1; r <= mBook.RowCount(); ++r) {
        const BalloonHintEntry &e = mBook.Row(r);
        auto *show = new QTableWidgetItem(e.bShow ? QStringLiteral("〇") : QString());
        show->setTextAlignment(Qt::AlignCenter);
        mGrid->setItem(r - 1, kColShow, show);
        mGrid->setItem(r - 1, kColTime, new QTableWidgetItem(e.sHHNN));
        mGrid->setItem(r - 1, kColMsg, new QTableWidgetItem(e.sMsg));
    }
    // The time column is as wide as its longest display time ("午後 12時05分" needs more than 40
    // pixels), never narrower than the header.
    mGrid->resizeColumnToContents(kColTime);
    if (mGrid->columnWidth(kColTime) < 40)
        mGrid->setColumnWidth(kColTime, 40);
    // Puts the book's current row back into the grid. For row 0 both the current index and the
    // selection are cleared, since a highlighted row would suggest an entry that the modify and
    // delete buttons do not act on.
    if (mBook.CurrentRow() >= 1) {
        mGrid->setCurrentCell(mBook.CurrentRow() - 1, kColTime);
    } else {
        mGrid->setCurrentIndex(QModelIndex());
        mGrid->clearSelection();
    }
    mbFilling = false;
}

void TfrmBalloonHintList::tellNotices()
{
    // TakeNotices empties the book's store, so a message appears once even though both showing and
    // saving call this.
    for (const QString &n : mBook.TakeNotices())
        mBoxes->show(n, QString(), BoxIcon::Warning, BoxButtons::Ok);
}

void TfrmBalloonHintList::showEvent(QShowEvent *event)
{
    // A file edited by hand while the program ran is shown as it now is.
    mBook.ReloadIfChangedOutside();
    // Filled after the reload check, which may have replaced the rows and set the current row back
    // to 0.
    fillGrid();
    // mbToldReadError keeps the box from returning at later showings, although the error text
    // stays in the book until the file is read.
    if (!mBook.LastReadError().isEmpty() && !mbToldReadError) {
        mbToldReadError = true;
        mBoxes->show(mBook.FileName() + QStringLiteral(" を読み込めませんでした。\r\n") + mBook.LastReadError(),
                     QString(), BoxIcon::Warning, BoxButtons::Ok);
    }
    tellNotices();
    QDialog::showEvent(event);
}

void TfrmBalloonHintList::ShowList()
{
    mBook.ShowList();
    fillGrid();
}

void TfrmBalloonHintList::SaveBalloonHintList()
{
    const WriteResult w = mBook.SaveBalloonHintList();
    if (!w.ok) {
        mBoxes->show(writeFailureText(mBook.FileName(), w)
                         + QStringLiteral("\r\n\r\n一覧の内容はそのまま使われ、次に閉じるときにもう一度保存します。"),
                     QString(), BoxIcon::Error, BoxButtons::Ok);
    }
    tellNotices();
}

void TfrmBalloonHintList::ToolButton1Click()
{
    // -1 asks for a new entry. Without a callback, or when it returns false, the grid is left as
    // it is.
    if (mEditEntry && mEditEntry(-1))
        fillGrid();
}

void TfrmBalloonHintList::EditCurrentBalloonHint()
{
    // With an empty list or the title row current there is nothing to edit, and the call ends
    // without a message, unlike deletion, which explains itself through a box.
    if (!BalloonHintEditor::CanEditCurrent(mBook))
        return;
    if (mEditEntry && mEditEntry(mBook.CurrentRow()))
        fillGrid();
}

void TfrmBalloonHintList::ToolButton3Click()
{
    if (mBook.DeleteCurrent(*mBoxes))
        fillGrid();
}

void TfrmBalloonHintList::ToolButton5Click()
{
    // The new order is what the next save writes, but loading sorts by time again, so a descending
    // order lasts only until the list is next read from the file.
    mBook.Sort(true);
    fillGrid();
}

void TfrmBalloonHintList::ToolButton6Click()
{
    mBook.Sort(false);
    fillGrid();
}

// close leads through QDialog's close handling to reject and so to done, where the list is saved.
void TfrmBalloonHintList::ToolButton8Click() { close(); }

void TfrmBalloonHintList::done(int r)
{
    // Every way out (the button, the close box, Escape) writes what changed.
    SaveBalloonHintList();
    // The base call comes last and whatever the result, so the boxes appear while the dialog is
    // still open and a failed save does not block closing.
    QDialog::done(r);
}

}  // namespace zt
