/*
 * Shows the schedule records in a table and lets the user add, change, delete and sort them. The
 * model holds the rows and the current row; the table is a copy that RefreshGrid redraws after a
 * change. Showing the window loads the file into the model, while selecting a table row only
 * updates the model's current row. New and modify leave through callbacks, and the edited record
 * returns through SetSchedule2. Edits stay in memory until done() or the application's exit saves
 * them, and a successful write is announced by signal.
 */
#include "schedule/ZTScheduleList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/DataLocations.h"
#include "platform/QtSeams.h"

namespace zt {

namespace {

QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &caption,
                        const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // Clicking a button leaves the keyboard focus where it was, so arrow keys keep moving through
    // the grid.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

}  // namespace

TfrmScheduleList::TfrmScheduleList(QWidget *parent)
    : TfrmScheduleList(ScheduleListSeams{}, parent)
{
}

TfrmScheduleList::TfrmScheduleList(const ScheduleListSeams &seams, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      mModel(seams.isHoliday)
{
    mBoxes = seams.boxes;
    // A box object passed in is not owned and must outlive this window; the window creates and
    // owns one only when none is given.
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    mNewSchedule = seams.newSchedule;
    mModifySchedule = seams.modifySchedule;
    mFileName = seams.fileName ? seams.fileName : [] { return GetFileNameSchedule(); };

    setObjectName(QStringLiteral("frmScheduleList"));
    setWindowTitle(QStringLiteral("予定一覧"));
    setModal(true);
    setSizeGripEnabled(true);
    BuildWindow();

    // An exit while the list is open (the end of the session) still keeps what was edited.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // The tests run left to right, so nothing is saved when the window is hidden or the
            // model is unchanged. Save takes no message boxes here, unlike the save in done().
            if (isVisible() && mModel.IsChanged() && mModel.Save().written)
                emit scheduleFileWritten();
        });
    }
}

TfrmScheduleList::~TfrmScheduleList() = default;

void TfrmScheduleList::BuildWindow()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = toolButton(ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("新規"),
                             QStringLiteral("新規予定の追加..."));
    ToolButton2 = toolButton(ToolBar1, QStringLiteral("ToolButton2"), QStringLiteral("修正"),
                             QStringLiteral("カレント予定の修正..."));
    ToolButton3 = toolButton(ToolBar1, QStringLiteral("ToolButton3"), QStringLiteral("削除"),
                             QStringLiteral("カレント予定の削除"));
    ToolBar1->addSeparator();
    ToolButton6 = toolButton(ToolBar1, QStringLiteral("ToolButton6"), QStringLiteral("昇順"),
                             QStringLiteral("昇順ソート(直近の予定日が新しい順)"));
    ToolButton5 = toolButton(ToolBar1, QStringLiteral("ToolButton5"), QStringLiteral("降順"),
                             QStringLiteral("降順ソート(直近の予定日が古い順)"));
    ToolBar1->addSeparator();
    ToolButton8 = toolButton(ToolBar1, QStringLiteral("ToolButton8"), QStringLiteral("閉じる"),
                             QStringLiteral("閉じる"));
    root->addWidget(ToolBar1);

    Grid1 = new QTableWidget(0, kScheduleListColumns, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setWordWrap(false);
    Grid1->verticalHeader()->setVisible(false);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    Grid1->horizontalHeader()->setSectionsClickable(false);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid1->horizontalHeader()->setStretchLastSection(false);
    Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QStringList titles;
    int width = 4;
    for (int c = 0; c < kScheduleListColumns; ++c) {
        titles << ScheduleListTitle(c);
        const int w = ColumnWidthFor(c);
        // A negative width marks a hidden column. RefreshGrid later reads this hidden state to
        // decide which cells to fill, so it must be set before the first refresh.
        if (w < 0)
            Grid1->setColumnHidden(c, true);
        else
            Grid1->setColumnWidth(c, w);
        // Hidden columns add nothing to the total: widths of 80, -1 and 120 give 4 + 80 + 0 + 120
        // = 204, and the window opens 228 wide.
        width += qMax(0, w);
    }
    Grid1->setHorizontalHeaderLabels(titles);
    root->addWidget(Grid1);
    resize(width + 24, 360);

    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { EditCurrentSchedule(); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
    connect(ToolButton8, &QToolButton::clicked, this, [this] { ToolButton8Click(); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The clicked row is passed to the model first because currentCellChanged is not emitted
        // when the row was already current; the editor must open on the row that was clicked.
        gridCurrentChanged(row);
        EditCurrentSchedule();
    });
    connect(Grid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { gridCurrentChanged(row); });
}

// The widths were chosen for the fonts of another desktop; a column is made wide enough for its
// title and its longest usual text in the fonts here, so dates are not cut.
int TfrmScheduleList::ColumnWidthFor(int nCol) const
{
    const int w = ScheduleListColumnWidth(nCol);
    if (w < 0)
        return w;
    QString sample;
    switch (nCol) {
    case slcDistance: sample = QStringLiteral("99999日前"); break;
    case slcNext: sample = QStringLiteral("2024/05/15(水) 00:00"); break;
    case slcKindText: sample = QStringLiteral("月末：金"); break;
    case slcLastDate: sample = QStringLiteral("2024/05/15(水)"); break;
    // Other columns have an empty sample of zero width, so their title or the configured width
    // decides.
    default: break;
    }
    const QFontMetrics text(Grid1->font());
    const QFontMetrics head(Grid1->horizontalHeader()->font());
    constexpr int kPadding = 12;
    // The padding is added to the text only, not to the configured width: with 60 configured, a 90
    // pixel sample and a 50 pixel title, the result is max(60, 90 + 12) = 102.
    return qMax(w, qMax(text.horizontalAdvance(sample), head.horizontalAdvance(ScheduleListTitle(nCol)))
                       + kPadding);
}

// ---- Opening ----

void TfrmScheduleList::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Loading again then would replace unsaved edits with the file's contents.
    if (!e->spontaneous()) {
        FormShow();
        centreOnDesktop();
    }
    QDialog::showEvent(e);
}

void TfrmScheduleList::centreOnDesktop()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The size is reduced before the move, since the position is computed from the final width and
    // height.
    if (width() > area.width() || height() > area.height())
        resize(qMin(width(), area.width()), qMin(height(), area.height()));
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TfrmScheduleList::FormShow()
{
    const bool ok = mModel.Open(mFileName());
    // A file that could not be read is never written over: nothing can be changed until it reads.
    for (QToolButton *b : {ToolButton1, ToolButton2, ToolButton3})
        b->setEnabled(ok);
    // The grid is redrawn even after a failed load, and before the modal message, so rows from an
    // earlier opening do not stay behind it.
    RefreshGrid();
    if (!ok)
        mBoxes->show(mModel.LoadError(), QString(), BoxIcon::Error, BoxButtons::Ok);
}

void TfrmScheduleList::RefreshGrid()
{
    // Changing the row count or current cell makes the table emit currentCellChanged. Without this
    // flag those signals would overwrite the model's current row before it is read below.
    mbFilling = true;
    const int n = mModel.DataRowCount();
    Grid1->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const QStringList cells = mModel.RowCells(r + 1);
        // The hidden columns live in the model; the view needs only the shown ones.
        for (int c = 0; c < kScheduleListColumns; ++c) {
            if (Grid1->isColumnHidden(c))
                continue;
            // Items from the previous fill are reused; only cells that have none yet get a new
            // one, which the table then owns.
            QTableWidgetItem *item = Grid1->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                Grid1->setItem(r, c, item);
            }
            item->setText(cells.value(c));
        }
    }
    const int current = mModel.CurrentRow();
    // The model counts rows from 1, and 0 means no current row, which clears the selection.
    if (current >= 1) {
        Grid1->setCurrentCell(current - 1, 0);
        Grid1->scrollToItem(Grid1->item(current - 1, 0));
    } else {
        Grid1->setCurrentCell(-1, -1);
        Grid1->clearSelection();
    }
    mbFilling = false;
}

void TfrmScheduleList::gridCurrentChanged(int nRow)
{
    // Table row 2 becomes model row 3, and -1 (no row) becomes 0.
    if (!mbFilling)
        mModel.SetCurrentRow(nRow < 0 ? 0 : nRow + 1);
}

// ---- Rows from the editor ----

void TfrmScheduleList::SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH,
                                    int nNN, int nAlarm, int nOpen, int nLoop, int nKind,
                                    int nYYYY2, int nMM2, int nDD2, const QString &sName,
                                    const QString &sURL, bool bAllDay)
{
    mModel.SetSchedule2(bSelect, nLine, sYYYYMMDD, nHH, nNN, nAlarm, nOpen, nLoop, nKind, nYYYY2,
                        nMM2, nDD2, sName, sURL, bAllDay);
    RefreshGrid();
}

// ---- Tool buttons ----

void TfrmScheduleList::ToolButton1Click()
{
    if (!mModel.LoadFailed() && mNewSchedule)
        mNewSchedule();
}

void TfrmScheduleList::EditCurrentSchedule()
{
    ScheduleFields f;
    // A double-click gets here even when the modify button is disabled, so the failed load is
    // tested again.
    if (mModel.LoadFailed() || !mModel.CurrentRecord(&f) || !mModifySchedule)
        return;
    mModifySchedule(f);
}

void TfrmScheduleList::ToolButton3Click()
{
    if (mModel.LoadFailed())
        return;
    // The grid is redrawn only if the model reports a deletion.
    if (mModel.DeleteCurrent(*mBoxes))
        RefreshGrid();
}

void TfrmScheduleList::ToolButton6Click()
{
    // Sorting is done in the model, never in the table, because the fixed offset of one between
    // their rows depends on both having the same order.
    mModel.GridSort(slcSortNear);
    RefreshGrid();
}

void TfrmScheduleList::ToolButton5Click()
{
    mModel.GridSort(slcSortFar);
    RefreshGrid();
}

void TfrmScheduleList::ToolButton8Click()
{
    // QDialog turns a close into reject(), which calls done(), so saving happens there.
    close();
}

// ---- Closing ----

void TfrmScheduleList::done(int r)
{
    const ScheduleListModel::CloseResult c = mModel.SaveOnClose(*mBoxes);
    // Returning before QDialog::done keeps the window open with its edits.
    if (!c.close)
        return;
    QDialog::done(r);
    if (c.written)
        emit scheduleFileWritten();
}

}  // namespace zt
