/*
 * Shows the user's holidays in a grid and passes the tool bar's commands on to the model mList.
 * Showing the window loads the file into mList, and ShowGrid copies the rows into the cells. A
 * command changes mList first, here or in the editor, and then has the grid filled again, because
 * grid row i must stay model row i: CurrentRow hands the grid's index straight to the model.
 * Closing goes through reject(), which saves first and closes only when SaveHolidayList allows it.
 */
#include "holiday/ZTHolidayList.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/QtSeams.h"

namespace zt {

namespace {

// The bar is the button's parent and so deletes it.
QToolButton *toolButton(QToolBar *bar, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

}  // namespace

TfrmHolidayList::TfrmHolidayList(const HolidayListSeams &seams, QWidget *parent)
    : QDialog(parent), mSeams(seams)
{
    setObjectName(QStringLiteral("frmHolidayList"));
    setWindowTitle(HolidayListCaption());
    setModal(true);
    setSizeGripEnabled(true);
    resize(520, 360);

    ToolBar1 = new QToolBar(this);
    ToolButton1 = toolButton(ToolBar1, "ToolButton1", QStringLiteral("追加"), QStringLiteral("新規休日の追加..."));
    ToolButton2 = toolButton(ToolBar1, "ToolButton2", QStringLiteral("修正"), QStringLiteral("カレント休日の修正..."));
    ToolButton3 = toolButton(ToolBar1, "ToolButton3", QStringLiteral("削除"), QStringLiteral("カレント休日の削除"));
    ToolBar1->addSeparator();
    ToolButton6 = toolButton(ToolBar1, "ToolButton6", QStringLiteral("昇順"), QStringLiteral("昇順ソート(月日)"));
    ToolButton5 = toolButton(ToolBar1, "ToolButton5", QStringLiteral("降順"), QStringLiteral("降順ソート(月日)"));
    ToolBar1->addSeparator();
    ToolButton8 = toolButton(ToolBar1, "ToolButton8", QStringLiteral("閉じる"), QStringLiteral("閉じる"));

    // Columns 4-7 carry the raw month and day and the two sort keys; the user sees 0-3.
    StringGrid1 = new QTableWidget(0, 8, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("月日"), QStringLiteral("開始年"),
                                            QStringLiteral("終了年"), QStringLiteral("休日名称"),
                                            QStringLiteral("月"), QStringLiteral("日"),
                                            QStringLiteral("昇順"), QStringLiteral("降順")});
    for (int c = 4; c < 8; ++c)
        StringGrid1->setColumnHidden(c, true);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(ToolBar1);
    top->addWidget(StringGrid1);

    connect(ToolButton1, &QToolButton::clicked, this, &TfrmHolidayList::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmHolidayList::EditCurrentHoliday);
    connect(ToolButton3, &QToolButton::clicked, this, &TfrmHolidayList::ToolButton3Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TfrmHolidayList::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TfrmHolidayList::ToolButton6Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TfrmHolidayList::reject);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { EditCurrentHoliday(); });
}

TfrmHolidayList::~TfrmHolidayList() = default;

// The window's own boxes are made at the first need and then kept, so the returned reference stays
// good as long as the window lives.
IMessageBoxes &TfrmHolidayList::boxes()
{
    if (mSeams.boxes)
        return *mSeams.boxes;
    if (!mOwnBoxes)
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
    return *mOwnBoxes;
}

int TfrmHolidayList::CurrentRow() const
{
    const int r = StringGrid1->currentRow();
    // The grid gives -1 when no cell is current. The index is checked against the model, not the
    // grid, since callers use it to address mList: with 3 rows only 0 to 2 pass.
    return r >= 0 && r < mList.RowCount() ? r : -1;
}

void TfrmHolidayList::SetCurrentRow(int nRow)
{
    if (nRow < 0 || nRow >= StringGrid1->rowCount()) {
        // An index outside the grid clears the current cell, so that CurrentRow() gives -1
        // afterwards.
        StringGrid1->setCurrentCell(-1, -1);
        return;
    }
    StringGrid1->setCurrentCell(nRow, 0);
    StringGrid1->selectRow(nRow);
}

void TfrmHolidayList::ShowGrid()
{
    // Surplus rows go together with their items; added rows come without items, which is why the
    // loop below tests for null.
    StringGrid1->setRowCount(mList.RowCount());
    for (int i = 0; i < mList.RowCount(); ++i) {
        const HolidayRow &r = mList.Row(i);
        const QString cells[8] = {r.MonthDayText(), QString::number(r.e.nStart), QString::number(r.e.nEnd),
                                  r.e.sName, QString::number(r.e.nMM), QString::number(r.e.nDD),
                                  r.AscendingKey(), r.DescendingKey()};
        for (int c = 0; c < 8; ++c) {
            QTableWidgetItem *item = StringGrid1->item(i, c);
            if (!item) {
                // The table takes ownership in setItem. Items that are already there are used
                // again and only get a new text.
                item = new QTableWidgetItem;
                StringGrid1->setItem(i, c, item);
            }
            item->setText(cells[c]);
        }
    }
}

// Loads the rows before the base class handles the event, and centres the window. For a window of
// 520 x 360, rect().center() is (259, 179); with the screen's centre at (960, 520) the window
// moves to (701, 341).
void TfrmHolidayList::showEvent(QShowEvent *e)
{
    FormShow();
    // Centred on the desktop.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TfrmHolidayList::FormShow()
{
    const QString path = mSeams.fileName ? mSeams.fileName() : QString();
    const bool read = mList.Load(path);
    // Adding, editing and deleting need a list that was read; sorting and closing stay possible
    // without one.
    for (QToolButton *b : {ToolButton1, ToolButton2, ToolButton3})
        b->setEnabled(read);
    ShowGrid();
    SetCurrentRow(mList.RowCount() > 0 ? 0 : -1);
    // The message comes last, when the grid and the buttons already show the outcome of the load.
    if (!read)
        boxes().show(mList.LastReadError(), QString(), BoxIcon::Warning, BoxButtons::Ok);
}

// Takes the editor's answer: a negative value means nothing was saved, so grid and current row
// stay as they are. Otherwise nSaved is a model row, which can be made current only after ShowGrid
// has given the grid that many rows.
void TfrmHolidayList::afterEdit(int nSaved)
{
    if (nSaved < 0)
        return;
    ShowGrid();
    SetCurrentRow(nSaved);
}

void TfrmHolidayList::ToolButton1Click()
{
    if (mList.IsReadOnly() || !mSeams.editHoliday)
        return;
    afterEdit(mSeams.editHoliday(-1));
}

void TfrmHolidayList::EditCurrentHoliday()
{
    const int row = CurrentRow();
    // A double-click arrives here even while the edit button is disabled, so the read-only state
    // is tested again. CanEdit also receives the -1 that stands for no current row.
    if (mList.IsReadOnly() || !mList.CanEdit(row) || !mSeams.editHoliday)
        return;
    afterEdit(mSeams.editHoliday(row));
}

void TfrmHolidayList::ToolButton3Click()
{
    if (mList.IsReadOnly())
        return;
    const int before = mList.RowCount();
    // DeleteRow gets the message boxes to talk to the user and returns the row to make current.
    // Whether a row went is seen from the count: 5 rows before and 5 after leave the grid
    // untouched.
    const int current = mList.DeleteRow(CurrentRow(), boxes());
    if (mList.RowCount() == before)
        return;
    ShowGrid();
    SetCurrentRow(current);
}

void TfrmHolidayList::ToolButton5Click()
{
    // The model itself is put in order, not the grid, so that the row numbers of both still agree
    // after the refill.
    mList.Sort(true);
    ShowGrid();
}

void TfrmHolidayList::ToolButton6Click()
{
    mList.Sort(false);
    ShowGrid();
}

// Evaluates three results of one save separately: a kept outside copy is told, a written file is
// signalled, and write.ok decides the return value. A save that is ok without having written lets
// the window close but sends no signal.
bool TfrmHolidayList::SaveHolidayList()
{
    const HolidayList::SaveResult r = mList.Save(clock().now());
    if (!r.outsideCopy.isEmpty())
        boxes().show(outsideKeptMessage(mList.Path(), r.outsideCopy), QString(), BoxIcon::Information,
                     BoxButtons::Ok);
    if (r.written)
        emit holidayFileWritten();
    if (r.write.ok)
        return true;
    const QString text = writeFailureText(mList.Path(), r.write)
        + QStringLiteral("\r\n\r\n変更を保存せずに閉じますか？\r\n（「いいえ」で一覧に戻ります）");
    // Yes gives up the changes and closes; No returns false, and reject() then leaves the window
    // open with its rows.
    return boxes().show(text, QString(), BoxIcon::Warning, BoxButtons::YesNo) == BoxAnswer::Yes;
}

void TfrmHolidayList::reject()
{
    if (SaveHolidayList())
        QDialog::reject();
}

}  // namespace zt
