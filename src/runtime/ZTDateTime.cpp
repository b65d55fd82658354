/*
 * Shows the report window: a grid with one row per day beside a calendar, kept on the same day in
 * both directions. BuildReport loads the log through the recorder, settles the period, fills the
 * report and resets the grid model, which makes rows on demand. A new current row moves the
 * calendar through GridClick, and a calendar move selects the row through SelectDayRow;
 * mbFollowing keeps the second path from setting off the first. Memo edits go through the recorder
 * to the log, then RefreshRows renews the rows in place. Window sizes, the period's end and the
 * detail switch are kept in the settings.
 */
#include "runtime/ZTDateTime.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/DataLocations.h"
#include "app/FormatDateTime.h"
#include "calendar/KWCalendar.h"
#include "platform/Clock.h"
#include "platform/QtSeams.h"
#include "runtime/RunTimeRecorder.h"
#include "settings/ZTIniFile.h"

namespace zt {

// The table over the report: rows are made when shown and kept until the report changes.
class RunTimeGridModel : public QAbstractTableModel {
public:
    // Holds a reference to the report, not a copy, so a new Build is visible here at once while
    // mRows still has the old rows. Whoever calls Build must follow it with reset or rowsChanged.
    explicit RunTimeGridModel(const RunTimeReport &report, QObject *parent)
        : QAbstractTableModel(parent), mReport(report)
    {
    }

    // For a report whose number of rows may differ. Views drop their current row and selection on
    // a model reset, so the caller has to select a row again.
    void reset()
    {
        beginResetModel();
        mRows.clear();
        endResetModel();
    }
    // For new contents under the same number of rows, as after a memo edit: the views keep their
    // selection and scroll position. With no rows there is no valid index to announce, hence the
    // test.
    void rowsChanged()
    {
        mRows.clear();
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    // Makes the row on first use, so the cells and roles of one day share a single Report Row
    // call. The reference points into the hash and is good only until the next call that inserts
    // or clears; use it at once or copy it. Past 4000 entries the whole cache is emptied, and the
    // rows still on screen are made again when next painted.
    const RunTimeRow &row(int r) const
    {
        auto it = mRows.constFind(r);
        if (it != mRows.cend())
            return *it;
        if (mRows.size() > 4000)  // a long period scrolled through: keep only what is near
            mRows.clear();
        return *mRows.insert(r, mReport.Row(r));
    }

    // A table's cells have no children, so a valid parent has no rows; columnCount follows the
    // same rule.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : mReport.RowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : RunTimeReport::colCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole: {
            QString s = RunTimeReport::Cell(row(index.row()), index.column());
            // A day's schedules are lines; the cell shows them on one.
            s.replace(u'\n', QStringLiteral(" / "));
            return s;
        }
        case Qt::ToolTipRole:
            // These two columns can hold more text than their cell shows; the tooltip gives it in
            // full, with the line breaks of the schedules kept.
            if (index.column() == RunTimeReport::colSchedule || index.column() == RunTimeReport::colMemo)
                return RunTimeReport::Cell(row(index.row()), index.column());
            return {};
        case Qt::ForegroundRole:
            if (row(index.row()).red)
                return QColor(Qt::red);
            return {};
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The titles stand in the order of RunTimeReport::Column, one for each; a new column needs
        // its title at the same place. The range test below guards the array access.
        static const char16_t *const kTitles[] = {u"No", u"日付", u"六曜", u"休日名称", u"予定",
                                                  u"メモ", u"起動時刻", u"終了時刻", u"所要時間"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
            || section >= RunTimeReport::colCount)
            return {};
        return QString::fromUtf16(kTitles[section]);
    }

private:
    const RunTimeReport &mReport;
    mutable QHash<int, RunTimeRow> mRows;
};

namespace {

// Pixels in the order of RunTimeReport::Column. ApplyColumnWidths treats them as minimums.
constexpr int kColumnWidths[RunTimeReport::colCount] = {32, 90, 40, 128, 128, 128, 64, 64, 64};
// Pixels for the status panels: date, span, rokuyō, holiday, number of schedules, number of days
// shown. UpdateStatusBar sets the third one anew each time.
constexpr int kPanelWidths[6] = {180, 60, 60, 200, 60, 100};

QToolButton *calendarButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // Without focus on click, paging the calendar leaves the keyboard with the widget that had it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Six buttons share the narrow calendar panel: as wide as their text.
    b->setFixedWidth(qMax(16, b->fontMetrics().horizontalAdvance(caption) + 6));
    bar->addWidget(b);
    return b;
}

// The default for the inputText seam. The text goes in as the proposal and is replaced only on OK,
// so a cancelled dialog leaves the caller's string as it was.
bool askText(const QString &caption, const QString &prompt, QString &text)
{
    bool ok = false;
    const QString s = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = s;
    return ok;
}

}  // namespace

// The order matters. The seams get their defaults first, because ReloadCalendarFiles reads the
// file names from them. BuildWindow has to create KWCalendar1 before the report can refer to its
// core, and RestoreWindowLayout asks the calendar for its size hint. The report stays empty here;
// FormShow builds it when the window is shown.
TfrmDateTime::TfrmDateTime(const DateTimeWindowSeams &seams, QWidget *parent) : QWidget(parent), mSeams(seams)
{
    // Boxes passed in stay the caller's; otherwise the window owns a set through mOwnBoxes, and
    // mBoxes merely points to it.
    mBoxes = mSeams.boxes;
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    if (!mSeams.inputText)
        mSeams.inputText = askText;
    if (mSeams.holidayFile.isEmpty())
        mSeams.holidayFile = GetFileNameHoliday();
    if (mSeams.scheduleFile.isEmpty())
        mSeams.scheduleFile = GetFileNameSchedule();

    setObjectName(QStringLiteral("frmDateTime"));
    setWindowTitle(QStringLiteral("PC起動実績"));
    setWindowFlag(Qt::Window);
    BuildWindow();
    mReport = std::make_unique<RunTimeReport>(KWCalendar1->Core());
    mModel = new RunTimeGridModel(*mReport, this);
    StringGrid1->setModel(mModel);
    // Connected after setModel, since that call gives the view a new selection model. The
    // mbFollowing test matters for days outside the period: if the calendar goes to day 120 and
    // the last row is day 100, that row gets selected, and GridClick would pull the calendar back
    // to 100.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!mbFollowing)
            GridClick();
    });

    // The calendar shows the program's holidays and schedules from the first look on.
    ReloadCalendarFiles();
    KWCalendar1->SetDate(NowDateTime());
    UpdateStatusBar();
    RestoreWindowLayout();
}

TfrmDateTime::~TfrmDateTime() = default;

// Creates the widgets and their connections without reading settings or the log. The grid has no
// model yet, so nothing here may depend on rows or a selection.
void TfrmDateTime::BuildWindow()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ToolButton1->setText(QStringLiteral("再読込み"));
    ToolButton1->setToolTip(QStringLiteral("最新情報の再読込み"));
    ToolButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->addWidget(ToolButton1);
    ToolButton2 = new QToolButton(ToolBar1);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolButton2->setText(QStringLiteral("表示期間..."));
    ToolButton2->setToolTip(QStringLiteral("表示期間変更..."));
    ToolButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->addWidget(ToolButton2);
    box->addWidget(ToolBar1);
    // The calendar files come first, because the rebuilt rows take their holidays and schedules
    // from the calendar.
    connect(ToolButton1, &QToolButton::clicked, this, [this] {
        ReloadCalendarFiles();
        BuildReport();
    });
    connect(ToolButton2, &QToolButton::clicked, this, &TfrmDateTime::ToolButton2Click);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to nothing, so both the grid and the calendar stay
    // reachable.
    Splitter1->setChildrenCollapsible(false);
    StringGrid1 = new QTableView(Splitter1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    // With this policy Qt builds the context menu from the widget's own actions, so the order
    // given to addActions below is the order of the menu.
    StringGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Splitter1->addWidget(StringGrid1);

    // The day memo: the row's own menu.
    mnuMemoInput = new QAction(QStringLiteral("メモ入力(&M)..."), StringGrid1);
    mnuMemoInput->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // Ctrl+M works while the grid or a child of it has the focus, not from the calendar side.
    mnuMemoInput->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mnuMemoDelete = new QAction(QStringLiteral("メモ削除(&D)"), StringGrid1);
    auto *fixStart = new QAction(QStringLiteral("PC起動時刻修正(&S)..."), StringGrid1);
    auto *fixEnd = new QAction(QStringLiteral("PC終了時刻修正(&E)..."), StringGrid1);
    fixStart->setEnabled(false);
    fixEnd->setEnabled(false);
    auto *separator = new QAction(StringGrid1);
    separator->setSeparator(true);
    auto *reload = new QAction(QStringLiteral("最新情報の再読込み(&R)"), StringGrid1);
    auto *period = new QAction(QStringLiteral("表示期間変更(&C)..."), StringGrid1);
    StringGrid1->addActions({mnuMemoInput, mnuMemoDelete, fixStart, fixEnd, separator, reload, period});
    connect(mnuMemoInput, &QAction::triggered, this, &TfrmDateTime::mnuMemoInputClick);
    connect(mnuMemoDelete, &QAction::triggered, this, &TfrmDateTime::mnuMemoDeleteClick);
    // Goes through the button's click, so the menu and the toolbar share one reload path.
    connect(reload, &QAction::triggered, ToolButton1, &QToolButton::click);
    connect(period, &QAction::triggered, this, &TfrmDateTime::ToolButton2Click);

    pnlCalendar = new QWidget(Splitter1);
    pnlCalendar->setObjectName(QStringLiteral("pnlCalendar"));
    auto *right = new QVBoxLayout(pnlCalendar);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    auto *bar = new QToolBar(pnlCalendar);
    bar->setObjectName(QStringLiteral("ToolBar2"));
    bar->setMovable(false);
    ToolButton5 = calendarButton(bar, QStringLiteral("ToolButton5"), QStringLiteral("|<"), QStringLiteral("１月に移動"));
    ToolButton16 = calendarButton(bar, QStringLiteral("ToolButton16"), QStringLiteral("<"), QStringLiteral("先月に移動"));
    ToolButton20 = calendarButton(bar, QStringLiteral("ToolButton20"), QStringLiteral("○"), QStringLiteral("今日に移動"));
    ToolButton21 = calendarButton(bar, QStringLiteral("ToolButton21"), QStringLiteral(">"), QStringLiteral("来月に移動"));
    ToolButton22 = calendarButton(bar, QStringLiteral("ToolButton22"), QStringLiteral(">|"),
                                  QStringLiteral("翌年の１月に移動"));
    bar->addSeparator();
    ToolButton27 = calendarButton(bar, QStringLiteral("ToolButton27"), QStringLiteral("詳"),
                                  QStringLiteral("選択日付の詳細情報を表示／非表示"));
    // The button has already toggled when clicked is emitted, so ToolButton27Click reads the new
    // state. Setting the check mark from code emits no clicked.
    ToolButton27->setCheckable(true);
    right->addWidget(bar);
    connect(ToolButton5, &QToolButton::clicked, this, &TfrmDateTime::CalendarPrevYear);
    connect(ToolButton16, &QToolButton::clicked, this, &TfrmDateTime::CalendarPrevMonth);
    connect(ToolButton20, &QToolButton::clicked, this, &TfrmDateTime::CalendarToday);
    connect(ToolButton21, &QToolButton::clicked, this, &TfrmDateTime::CalendarNextMonth);
    connect(ToolButton22, &QToolButton::clicked, this, &TfrmDateTime::CalendarNextYear);
    connect(ToolButton27, &QToolButton::clicked, this, &TfrmDateTime::ToolButton27Click);

    KWCalendar1 = new TKWCalendar(pnlCalendar);
    KWCalendar1->setObjectName(QStringLiteral("KWCalendar1"));
    right->addWidget(KWCalendar1, 1);
    connect(KWCalendar1, &TKWCalendar::OnMouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int nX, int nY) { CalendarMouseDown(nX, nY); });
    connect(KWCalendar1, &TKWCalendar::OnMouseMove, this,
            [this](Qt::KeyboardModifiers, int nX, int nY) { KWCalendar1->MoveMouseDay(nX, nY); });
    Splitter1->addWidget(pnlCalendar);
    // Extra width goes to the grid when the window grows; the calendar pane keeps its own.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    box->addWidget(Splitter1, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    // The count of six is shared with kPanelWidths and the range check in StatusPanel; change them
    // together.
    for (int i = 0; i < 6; ++i) {
        mStatus[i] = new QLabel(status);
        mStatus[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        mStatus[i]->setFixedWidth(kPanelWidths[i]);
        status->addWidget(mStatus[i]);
    }
    mStatus[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mStatus[2]->setAlignment(Qt::AlignCenter);
    box->addWidget(status);
}

void TfrmDateTime::RestoreWindowLayout()
{
    const int top = ReadSettingInteger(REG_PCFrameTop);
    const int left = ReadSettingInteger(REG_PCFrameLeft);
    const int height = ReadSettingInteger(REG_PCFrameHeight);
    const int width = ReadSettingInteger(REG_PCFrameWidth);
    // All four values must pass, or none is used: a stored height of 90 is not above 100, so even
    // a good position is dropped and the window opens at 900 by 520.
    if (top > 0 && left > 0 && height > 100 && width > 200)
        setGeometry(left, top, width, height);
    else
        resize(900, 520);
    const int calendarWidth = qBound(100, ReadSettingInteger(REG_PCCalendarWidth), 1000);
    // The calendar shows at least one month whole, however narrow the stored panel.
    const int shown = qMax(calendarWidth, KWCalendar1->sizeHint().width());
    // The grid gets what the calendar leaves, but at least 200. A stored width of 1000 with 220
    // for the calendar gives 780 and 220; a width of 300 would leave 80, which is raised to 200.
    Splitter1->setSizes({qMax(200, width > 200 ? width - shown : 900 - shown), shown});
}

void TfrmDateTime::SaveWindowLayout()
{
    // geometry leaves out the window frame, just as setGeometry expects it in RestoreWindowLayout,
    // so the window does not creep by the height of its title bar from one run to the next.
    const QRect g = geometry();
    WriteSettingInteger(REG_PCFrameTop, g.top());
    WriteSettingInteger(REG_PCFrameLeft, g.left());
    WriteSettingInteger(REG_PCFrameHeight, g.height());
    WriteSettingInteger(REG_PCFrameWidth, g.width());
    WriteSettingInteger(REG_PCCalendarWidth, pnlCalendar->width());
    // The first column and the columns from the schedules on.
    const int columns[] = {RunTimeReport::colNo, RunTimeReport::colSchedule, RunTimeReport::colMemo,
                           RunTimeReport::colStart, RunTimeReport::colEnd, RunTimeReport::colSpan};
    // n steps through consecutive setting ids: the No column goes to REG_PCItem00Width and the
    // span column, sixth in the list, to that id plus 5. The list's order therefore decides which
    // setting belongs to which column.
    int n = REG_PCItem00Width;
    for (int c : columns)
        WriteSettingInteger(n++, StringGrid1->columnWidth(c));
}

// Renews the calendar's data but not the grid: rows already cached keep their old holidays and
// schedules until the model is reset, so a BuildReport belongs after it once rows are shown.
void TfrmDateTime::ReloadCalendarFiles()
{
    KWCalendar1->LoadHolidayFile(mSeams.holidayFile);
    KWCalendar1->LoadScheduleFile(mSeams.scheduleFile);
}

void TfrmDateTime::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored. They must not rebuild the report, which would lose the user's current row.
    if (!event->spontaneous())
        FormShow();
}

void TfrmDateTime::closeEvent(QCloseEvent *event)
{
    SaveWindowLayout();
    QWidget::closeEvent(event);
}

// Runs at each show by the program. The calendar files are read before BuildReport needs them, and
// the check mark is set before ToolButton27Click, which applies it and writes it back.
// CalendarToday comes last because BuildReport selects the first row and takes the calendar along
// to that day; the window should open on today.
void TfrmDateTime::FormShow()
{
    const qint64 today = DayNumberFromDate(zt::clock().today());
    bool endMoved = false;
    mPeriod = PeriodOnShow(mPeriod, ReadSettingInteger(REG_PCTimeStartDate), ReadSettingInteger(REG_PCTimeEndDate),
                           today, &endMoved);
    // Only an end that had to move is stored: with 738880 stored and today 738886, the setting
    // becomes 738886. The start is left alone.
    if (endMoved)
        WriteSettingInteger(REG_PCTimeEndDate, qint32(mPeriod.end));
    KWCalendar1->SetWeekNoEx(ReadSettingInteger(REG_WeekNoEx) == 1);
    KWCalendar1->SetWeekNoMin(ReadSettingInteger(REG_WeekNo));
    KWCalendar1->SetWeekNoMonth(ReadSettingInteger(REG_WeekNoMonth));
    KWCalendar1->SetWeekNoDay(ReadSettingInteger(REG_WeekNoDay));
    // What the other windows changed since the last look.
    ReloadCalendarFiles();
    BuildReport();
    ToolButton27->setChecked(ReadSettingInteger(REG_ShowScheduleDetailDateTime) == 1);
    ApplyColumnWidths();
    ToolButton27Click();
    CalendarToday();
}

// Rebuilds everything for mPeriod and goes back to the first row. A log that cannot be loaded
// counts as one without days, so a chosen period still shows its dates and calendar facts with
// empty times and memos.
void TfrmDateTime::BuildReport()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mReport->SetDateFormat(ReadSettingString(REG_EnvFormatDate));
    QList<RunTimeDay> days;
    if (mSeams.recorder && mSeams.recorder->Log().Load())
        days = mSeams.recorder->Log().Days();
    // The settled period is kept, so a start of -1 turns into real day numbers here. Later reloads
    // use these and no longer follow the first and last day of the log.
    mPeriod = ReportPeriod(mPeriod, days, DayNumberFromDate(zt::clock().today()));
    mReport->Build(mPeriod, days);
    // Must come after Build, so that the views ask for the new number of rows, and before
    // SetCurrentRow, because the reset drops the current row.
    mModel->reset();
    mStatus[5]->setText(mReport->DaysText());
    SetCurrentRow(0);
    UpdateStatusBar();
    QApplication::restoreOverrideCursor();
}

// Lighter than BuildReport: the period stays the same and so does the number of rows, which
// rowsChanged relies on. The current row, the scroll position and the calendar stay where they
// are.
void TfrmDateTime::RefreshRows()
{
    QList<RunTimeDay> days;
    if (mSeams.recorder && mSeams.recorder->Log().Load())
        days = mSeams.recorder->Log().Days();
    mReport->Build(mPeriod, days);
    mModel->rowsChanged();
}

int TfrmDateTime::CurrentRow() const
{
    // An invalid index has row -1, so a grid with rows but no current one also gives -1.
    return mReport->RowCount() > 0 ? StringGrid1->currentIndex().row() : -1;
}

void TfrmDateTime::SetCurrentRow(int row)
{
    if (row < 0 || row >= mReport->RowCount())
        return;
    const QModelIndex index = mModel->index(row, 0);
    // The row-change signal comes only when the row differs from the current one; selecting the
    // same row again does not run GridClick.
    StringGrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                              | QItemSelectionModel::Rows);
    StringGrid1->scrollTo(index);
}

QString TfrmDateTime::StatusPanel(int i) const
{
    return i >= 0 && i < 6 ? mStatus[i]->text() : QString();
}

void TfrmDateTime::UpdateStatusBar()
{
    TKWCalendar *c = KWCalendar1;
    c->SetSpanFormat(ReadSettingString(REG_EnvFormatDate));
    QString sDate, sSpan;
    c->GetDaySpan(sDate, sSpan);
    mStatus[0]->setText(sDate);
    mStatus[1]->setText(sSpan);
    mStatus[2]->setText(c->GetRokuyou(c->Date()));
    mStatus[2]->setFixedWidth(c->Rokuyou() ? 40 : 60);
    mStatus[3]->setText(c->GetCurrentHolidayName());
    const QDate d = DateTimeToQDate(c->Date());
    // A calendar date that does not convert to a valid date counts as having no schedules, and the
    // panel stays empty.
    const int n = d.isValid() ? c->GetScheduleCount(d.year(), d.month(), d.day()) : 0;
    mStatus[4]->setText(n > 0 ? QStringLiteral("予定数=") + QString::number(n) : QString());
}

void TfrmDateTime::SelectDayRow(TDateTime dt)
{
    if (mReport->RowCount() == 0)
        return;
    const QDate d = DateTimeToQDate(dt);
    if (!d.isValid())
        return;
    // Held just for the selection: the calendar already stands on its day, and GridClick must not
    // move it. RowOfDay gives the nearest end row for a day outside the period, so the row and the
    // calendar may show different days.
    mbFollowing = true;
    SetCurrentRow(mReport->RowOfDay(DayNumberFromDate(d)));
    mbFollowing = false;
    UpdateStatusBar();
}

void TfrmDateTime::GridClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // Row 0 is the first day of the period, so with start 738886 row 4 is day 738890. SetDate is
    // called without AfterCalendarMove, as the row is already the current one.
    KWCalendar1->SetDate(CalendarDate(DateFromDayNumber(mReport->Period().start + row)));
    UpdateStatusBar();
}

void TfrmDateTime::CalendarMouseDown(int nX, int nY)
{
    KWCalendar1->ClickDay(nX, nY);
    AfterCalendarMove();
}

void TfrmDateTime::AfterCalendarMove()
{
    SelectDayRow(KWCalendar1->Date());
    // SelectDayRow returns before its own update when there are no rows or the date is not valid;
    // this call keeps the status bar in step with the calendar in those cases too.
    UpdateStatusBar();
}

// Like the other navigation handlers: the calendar works out its new date itself, then
// AfterCalendarMove reads it back and lets the grid and the status bar follow.
void TfrmDateTime::CalendarPrevYear()
{
    KWCalendar1->PrevYear();
    AfterCalendarMove();
}

void TfrmDateTime::CalendarPrevMonth()
{
    KWCalendar1->PrevMonth();
    AfterCalendarMove();
}

void TfrmDateTime::CalendarToday()
{
    KWCalendar1->ShowToday();
    AfterCalendarMove();
}

void TfrmDateTime::CalendarNextMonth()
{
    KWCalendar1->NextMonth();
    AfterCalendarMove();
}

void TfrmDateTime::CalendarNextYear()
{
    KWCalendar1->NextYear();
    AfterCalendarMove();
}

void TfrmDateTime::ToolButton2Click()
{
    if (!mSeams.choosePeriod)
        return;
    // The chooser edits a copy, so cancelling leaves mPeriod untouched. An unchanged choice also
    // ends here and spares the rebuild and the loss of the current row.
    RunTimePeriod p = mPeriod;
    if (!mSeams.choosePeriod(p) || p == mPeriod)
        return;
    mPeriod = p;
    BuildReport();
    // Reads mPeriod again instead of p, since BuildReport may have brought the chosen days into
    // the valid range.
    KWCalendar1->SetDate(CalendarDate(DateFromDayNumber(mPeriod.start)));
    UpdateStatusBar();
}

// Also called by FormShow, where it stores the state just read from the same setting.
void TfrmDateTime::ToolButton27Click()
{
    ApplyDetail();
    WriteSettingInteger(REG_ShowScheduleDetailDateTime, ToolButton27->isChecked() ? 1 : 0);
}

// The widths a column was laid out with, or more when this desktop's font needs it for the
// titles and the dates.
void TfrmDateTime::ApplyColumnWidths()
{
    const QFontMetrics fm = StringGrid1->fontMetrics();
    const QFontMetrics header = StringGrid1->horizontalHeader()->fontMetrics();
    // A date with a two-digit month and day stands in for a long one when the date column is
    // measured.
    const QString sample = FormatDateTime(ReadSettingString(REG_EnvFormatDate), QDate(2000, 12, 31));
    for (int c = 0; c < RunTimeReport::colCount; ++c) {
        // The larger of the fixed width and the title plus 16 pixels: a title of 30 pixels over a
        // fixed 40 gives 46.
        int w = qMax(kColumnWidths[c], header.horizontalAdvance(mModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16);
        if (c == RunTimeReport::colDate)
            w = qMax(w, fm.horizontalAdvance(sample) + 12);
        else if (c >= RunTimeReport::colStart)
            w = qMax(w, fm.horizontalAdvance(QStringLiteral("00:00")) + 12);
        StringGrid1->setColumnWidth(c, w);
    }
}

void TfrmDateTime::ApplyDetail()
{
    const bool shown = ToolButton27->isChecked();
    for (int c : {RunTimeReport::colRokuyou, RunTimeReport::colHoliday, RunTimeReport::colSchedule}) {
        StringGrid1->setColumnHidden(c, !shown);
        // A column that comes back with no width would be shown yet invisible, so it gets its
        // fixed width.
        if (shown && StringGrid1->columnWidth(c) == 0)
            StringGrid1->setColumnWidth(c, kColumnWidths[c]);
    }
}

void TfrmDateTime::mnuMemoInputClick()
{
    const int row = CurrentRow();
    if (row < 0 || !mSeams.recorder)
        return;
    // A copy of the row, so the day and its date text stay the same while the dialog is open,
    // whatever happens to the grid meanwhile.
    const RunTimeRow r = mReport->Row(row);
    QString memo = r.memo;
    if (!mSeams.inputText(QStringLiteral("メモ入力"), r.dateText + QStringLiteral("のメモ"), memo))
        return;
    // Written under the day number, not the row. OK with an empty text clears the memo, and a day
    // that has no M entry is then left as it is.
    const WriteResult w = mSeams.recorder->WriteDayMemo(r.day, memo);
    if (!w.ok)
        mBoxes->error(writeFailureText(mSeams.recorder->Log().FileName(), w));
    // Runs after a failure as well. A change that could not be written can stay pending in the
    // parsed log, so the grid may show the new memo before it is on disk; the next successful
    // write carries it there.
    RefreshRows();
}

void TfrmDateTime::mnuMemoDeleteClick()
{
    const int row = CurrentRow();
    if (row < 0 || !mSeams.recorder)
        return;
    const RunTimeRow r = mReport->Row(row);
    const QString question = r.dateText + QStringLiteral("のメモを削除しますか？") + QStringLiteral("\r\n")
        + QStringLiteral("メモ内容[") + r.memo + u']';
    // Any answer other than Yes leaves the memo alone.
    if (mBoxes->show(question, windowTitle(), BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return;
    // Deleting is writing an empty memo, so it takes the same path as mnuMemoInputClick, with the
    // same handling of a failed write.
    const WriteResult w = mSeams.recorder->WriteDayMemo(r.day, QString());
    if (!w.ok)
        mBoxes->error(writeFailureText(mSeams.recorder->Log().FileName(), w));
    RefreshRows();
}

}  // namespace zt
