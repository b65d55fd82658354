// The run-time report window and the period dialog as a user meets them: the first opening, the
// detail toggle, the calendar and the table following each other, the day memo, the period dialog
// and its checks, and settings a person edited by hand.
#include <QHeaderView>
#include <QLabel>
#include <QDateEdit>
#include <QFile>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "TempDataFolder.h"
#include "calendar/KWCalendar.h"
#include "fakes/ScriptedBoxes.h"
#include "runtime/RunTimeRecorder.h"
#include "runtime/ZTDateTime.h"
#include "runtime/ZTTerm.h"

using namespace zt;

namespace {

// The fixture's today (TempDataFolder): Wednesday 2024-05-15, day 739021.
constexpr qint64 kToday = 739021;
// Ten days before kToday. Periods count both ends, so kMay05 to kToday makes 11 rows, and row n is
// day kMay05 + n.
constexpr qint64 kMay05 = 739011;

// One prepared data folder with a window wired to scripted answers. Answers are queued in the
// lists before the click that uses them, and the results are then read from the model, the
// settings or the log on disk.
struct Fixture {
    // First, because recorder takes its path from folder, and because members are destroyed in
    // reverse order, so the folder outlives all that uses it.
    TempDataFolder folder;
    RunTimeRecorder recorder{folder.path(QStringLiteral("zetto.zdt"))};
    ScriptedBoxes boxes;
    QList<RunTimePeriod> periodAnswers;  // what the period dialog answers, in order
    QStringList inputAnswers;            // what the input box answers ("" cancels)
    QStringList prompts;
    // Last, so that it is destroyed first: the window is given pointers to recorder and boxes and
    // callbacks that capture this fixture.
    std::unique_ptr<TfrmDateTime> window;

    // The default log holds 5 May and 6 May, each from 32400000 to 34200000 ms after midnight
    // (09:00 to 09:30), with a memo on the second day only.
    explicit Fixture(const QByteArray &log = "[739011]\r\nS=32400000\r\nE=34200000\r\n"
                                             "[739012]\r\nS=32400000\r\nE=34200000\r\nM=休み\r\n")
    {
        QFile f(folder.path(QStringLiteral("zetto.zdt")));
        if (f.open(QIODevice::WriteOnly))
            f.write(log);
        // Closing flushes the bytes, so the log is complete on disk before RecordRunTime works on
        // the same path.
        f.close();
        QFile s(folder.path(QStringLiteral("Schedule.dat")));
        if (s.open(QIODevice::WriteOnly))
            s.write("202405151000,0,0,0,0,20240515,Review,\r\n");
        s.close();
        // Start-up: the recorder notes today.
        recorder.RecordRunTime(false);
    }
    // Kept apart from the constructor so that a test can write settings first and have the window
    // find them on opening. The returned pointer stays owned by the fixture.
    TfrmDateTime *create()
    {
        DateTimeWindowSeams seams;
        seams.recorder = &recorder;
        seams.boxes = &boxes;
        seams.holidayFile = folder.path(QStringLiteral("Holiday.dat"));
        seams.scheduleFile = folder.path(QStringLiteral("Schedule.dat"));
        // An empty queue stands for Cancel: p is left untouched and false is returned. Otherwise
        // each call uses up one answer.
        seams.choosePeriod = [this](RunTimePeriod &p) {
            if (periodAnswers.isEmpty())
                return false;
            p = periodAnswers.takeFirst();
            return true;
        };
        // The prompt is noted even when the answer is a cancel. An empty answer counts as Cancel
        // here, so a test can't enter an empty memo this way.
        seams.inputText = [this](const QString &, const QString &prompt, QString &text) {
            prompts << prompt;
            const QString answer = inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
            if (answer.isEmpty())
                return false;
            text = answer;
            return true;
        };
        window = std::make_unique<TfrmDateTime>(seams);
        return window.get();
    }
    // Reads the model rather than the view, so it also works for hidden columns.
    QString cell(int row, int column) const
    {
        QAbstractItemModel *m = window->Grid()->model();
        return m->data(m->index(row, column)).toString();
    }
    // Reads the file afresh on each call, so tests compare what was really saved. A file that
    // can't be opened gives an empty array.
    QByteArray log() const
    {
        QFile f(folder.path(QStringLiteral("zetto.zdt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QDate calendarDate(const TfrmDateTime *w) { return DateTimeToQDate(w->Calendar()->Date()); }

}  // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// test of the same name.
class TestDateTimeWindow : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningShowsTheWholeLog();
    void rowsAndRedText();
    void detailToggle();
    void calendarSelectsRow_data();
    void calendarSelectsRow();
    void rowMovesTheCalendar();
    void periodChange();
    void dayMemo();
    void handEditedSettings_data();
    void handEditedSettings();
    void termDialog_data();
    void termDialog();
};

// Both period settings unset: the log's oldest to newest day, today's row selected, and the end
// setting becomes today.
void TestDateTimeWindow::firstOpeningShowsTheWholeLog()
{
    Fixture fx;
    TfrmDateTime *w = fx.create();
    w->show();
    QCOMPARE(w->Period(), (RunTimePeriod{kMay05, kToday}));
    QCOMPARE(ReadSettingInteger(REG_PCTimeEndDate), qint32(kToday));
    // 739021 - 739011 + 1 = 11; days without a log entry get a row too.
    QCOMPARE(w->Report().RowCount(), 11);
    QCOMPARE(w->StatusPanel(5), QStringLiteral("表示日数=11日間"));
    QCOMPARE(w->CurrentRow(), 10);
    QCOMPARE(calendarDate(w), QDate(2024, 5, 15));
    QCOMPARE(w->StatusPanel(4), QStringLiteral("予定数=1"));
    // Today is not in the log text: this start comes from the RecordRunTime call in the fixture's
    // constructor.
    QCOMPARE(fx.cell(10, RunTimeReport::colStart), QStringLiteral("12:00"));
    QCOMPARE(fx.cell(10, RunTimeReport::colSchedule), QStringLiteral("10:00  Review"));
    QCOMPARE(fx.cell(1, RunTimeReport::colMemo), QStringLiteral("休み"));
    w->close();
    QCOMPARE(ReadSettingInteger(REG_PCFrameWidth), w->width());
}

void TestDateTimeWindow::rowsAndRedText()
{
    Fixture fx;
    TfrmDateTime *w = fx.create();
    w->show();
    QAbstractItemModel *m = w->Grid()->model();
    // Returns the raw QVariant, so that a row with no colour of its own (invalid) can be told from
    // a coloured one.
    auto colour = [&](int row) { return m->data(m->index(row, RunTimeReport::colDate), Qt::ForegroundRole); };
    QCOMPARE(colour(0).value<QColor>(), QColor(Qt::red));  // Sunday, Children's Day
    QCOMPARE(colour(1).value<QColor>(), QColor(Qt::red));  // substitute holiday
    QVERIFY(!colour(2).isValid());                          // Tuesday
    QCOMPARE(colour(6).value<QColor>(), QColor(Qt::red));  // Saturday
    // 34200000 - 32400000 = 1800000 ms, which is 30 minutes.
    QCOMPARE(fx.cell(0, RunTimeReport::colSpan), QStringLiteral("00:30"));
    QCOMPARE(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("所要時間"));
}

void TestDateTimeWindow::detailToggle()
{
    Fixture fx;
    // Set before the window exists, so that it opens with the detail columns off.
    WriteSettingInteger(REG_ShowScheduleDetailDateTime, 0);
    TfrmDateTime *w = fx.create();
    w->show();
    QTableView *grid = w->Grid();
    for (int c : {2, 3, 4})
        QVERIFY(grid->isColumnHidden(c));
    QVERIFY(!grid->isColumnHidden(5));
    // Hidden holiday column, red row all the same.
    QCOMPARE(grid->model()->data(grid->model()->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    w->DetailButton()->click();
    for (int c : {2, 3, 4}) {
        QVERIFY(!grid->isColumnHidden(c));
        // A column can be unhidden and still have no width, so both are checked.
        QVERIFY(grid->columnWidth(c) > 0);
    }
    QCOMPARE(ReadSettingInteger(REG_ShowScheduleDetailDateTime), 1);
    w->hide();
    w->show();
    QVERIFY(!grid->isColumnHidden(3));
}

void TestDateTimeWindow::calendarSelectsRow_data()
{
    // With the period 5 to 15 May the row is the day's distance from the start, held within 0 to
    // 10: 8 May gives 3, while 20 April would give -15 and becomes 0.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("row");
    QTest::newRow("before the period: row 1") << QDate(2024, 4, 20) << 0;
    QTest::newRow("inside") << QDate(2024, 5, 8) << 3;
    QTest::newRow("after the period: the last row") << QDate(2024, 6, 20) << 10;
}

void TestDateTimeWindow::calendarSelectsRow()
{
    QFETCH(QDate, day);
    QFETCH(int, row);
    Fixture fx;
    TfrmDateTime *w = fx.create();
    w->show();
    w->SelectDayRow(CalendarDate(day));
    QCOMPARE(w->CurrentRow(), row);
    // The table followed the calendar; the calendar did not follow the table back.
    w->Calendar()->SetDate(CalendarDate(day));
    // For 20 April the row selected is 5 May, yet the calendar must still stand on 20 April
    // afterwards.
    w->SelectDayRow(w->Calendar()->Date());
    QCOMPARE(calendarDate(w), day);
    // Navigation buttons move the calendar, the row follows.
    w->CalendarToday();
    QCOMPARE(w->CurrentRow(), 10);
    // A step that moves the date (the months shown may hold it still) takes the row along.
    for (int i = 0; i < 24 && calendarDate(w) >= QDate(2024, 5, 1); ++i)
        w->CalendarPrevMonth();
    // The loop also ends after 24 steps, so this check fails if the calendar never left May.
    QVERIFY(calendarDate(w) < QDate(2024, 5, 1));
    QCOMPARE(w->CurrentRow(), 0);
}

void TestDateTimeWindow::rowMovesTheCalendar()
{
    Fixture fx;
    TfrmDateTime *w = fx.create();
    w->show();
    QTableView *grid = w->Grid();
    // visualRect gives viewport coordinates, which is why the click below goes to the viewport and
    // not to the grid itself.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w->CurrentRow(), 2);
    QCOMPARE(calendarDate(w), QDate(2024, 5, 7));
    QCOMPARE(w->StatusPanel(3), QString());
    // From row 2 up to row 1, which is 6 May, the substitute holiday; the holiday panel was empty
    // for 7 May.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(calendarDate(w), QDate(2024, 5, 6));
    QCOMPARE(w->StatusPanel(3), QStringLiteral("振替休日"));
}

void TestDateTimeWindow::periodChange()
{
    Fixture fx;
    TfrmDateTime *w = fx.create();
    w->show();
    // 7 to 20 May, 14 days. It is the only answer queued, so the second click below finds none and
    // acts as Cancel.
    fx.periodAnswers << RunTimePeriod{kMay05 + 2, kToday + 5};
    w->ToolButton2Click();
    QCOMPARE(w->Period(), (RunTimePeriod{kMay05 + 2, kToday + 5}));
    QCOMPARE(w->Report().RowCount(), 14);
    // The first row is selected after a change, although today lies inside the new period at row
    // 8.
    QCOMPARE(w->CurrentRow(), 0);
    QCOMPARE(calendarDate(w), QDate(2024, 5, 7));
    // Cancelled: nothing changes.
    w->ToolButton2Click();
    QCOMPARE(w->Report().RowCount(), 14);
    // Kept for the next opening.
    w->hide();
    w->show();
    QCOMPARE(w->Period().start, kMay05 + 2);
}

// A memo of several lines becomes one; deleting asks first and empties it.
void TestDateTimeWindow::dayMemo()
{
    Fixture fx;
    TfrmDateTime *w = fx.create();
    w->show();
    w->SetCurrentRow(1);
    fx.inputAnswers << QStringLiteral("一行目\n二行目");
    w->mnuMemoInputClick();
    QCOMPARE(fx.prompts.value(0), QStringLiteral("2024/05/06(月)のメモ"));
    QCOMPARE(fx.cell(1, RunTimeReport::colMemo), QStringLiteral("一行目 二行目"));
    QVERIFY(fx.log().contains("M=一行目 二行目\r\n"));
    // Saving the memo must not lose the selected row.
    QCOMPARE(w->CurrentRow(), 1);

    // One answer for each delete click: the first is refused and must leave the memo alone, the
    // second goes through.
    fx.boxes.answers << BoxAnswer::No << BoxAnswer::Yes;
    w->mnuMemoDeleteClick();
    QCOMPARE(fx.boxes.shown.value(0),
             QStringLiteral("2024/05/06(月)のメモを削除しますか？\r\nメモ内容[一行目 二行目]"));
    QCOMPARE(fx.cell(1, RunTimeReport::colMemo), QStringLiteral("一行目 二行目"));
    w->mnuMemoDeleteClick();
    QCOMPARE(fx.cell(1, RunTimeReport::colMemo), QString());
    // Deleting empties the M= line but keeps it, and the day's times stay as they were.
    QVERIFY(fx.log().contains("[739012]\r\nS=32400000\r\nE=34200000\r\nM=\r\n"));

    // A memo for a day the program never ran on.
    w->SetCurrentRow(4);
    fx.inputAnswers << QStringLiteral("外出");
    w->mnuMemoInputClick();
    QCOMPARE(fx.cell(4, RunTimeReport::colMemo), QStringLiteral("外出"));
    // The memo alone must not make up a start time for 9 May.
    QCOMPARE(fx.cell(4, RunTimeReport::colStart), QString());
}

// Settings and logs a person edited by hand: the window opens, with at least one row.
void TestDateTimeWindow::handEditedSettings_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<qint32>("start");
    QTest::addColumn<qint32>("end");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("lastDay");
    // The one logged day is 739019, so a start that fell back to the oldest day would give 3 rows
    // up to today. None of the cases using this log expects that.
    const QByteArray plain = "[739019]\r\nS=1\r\nE=2\r\n";
    QTest::newRow("start after 9999") << plain << qint32(5000000) << qint32(-1) << 1 << kToday;
    QTest::newRow("start after end") << plain << qint32(kToday + 3) << qint32(kToday + 1) << 1 << kToday + 1;
    // Only -1 stands for unset. Here -40 is raised to day 1, so the rows run from 1 to 739021 and
    // their number equals kToday.
    QTest::newRow("negative start") << plain << qint32(-40) << qint32(kToday) << int(kToday) << kToday;
    // Only day 739020 is usable, even with unreadable times; with today, recorded by the fixture,
    // that makes 2 rows.
    QTest::newRow("garbage log") << QByteArray("[x]\r\nS=y\r\n[0]\r\n[739020]\r\nS=zz\r\nE=\r\n\xff\xfe")
                                 << qint32(-1) << qint32(-1) << 2 << kToday;
    QTest::newRow("empty log") << QByteArray() << qint32(-1) << qint32(-1) << 1 << kToday;
}

void TestDateTimeWindow::handEditedSettings()
{
    QFETCH(QByteArray, log);
    QFETCH(qint32, start);
    QFETCH(qint32, end);
    QFETCH(int, rows);
    QFETCH(qint64, lastDay);
    Fixture fx(log);
    WriteSettingInteger(REG_PCTimeStartDate, start);
    WriteSettingInteger(REG_PCTimeEndDate, end);
    TfrmDateTime *w = fx.create();
    w->show();
    QCOMPARE(w->Report().RowCount(), rows);
    QVERIFY(w->CurrentRow() >= 0);
    QCOMPARE(w->Period().end, lastDay);
    // Ties the row count to the period: the last row must be the end day itself.
    QCOMPARE(w->Report().Row(rows - 1).day, lastDay);
}

void TestDateTimeWindow::termDialog_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("days");
    const QDate today(2024, 5, 15);
    // Both ends count and 2024 is a leap year, hence 366. A start before today is allowed; only
    // the end is held to today or later.
    QTest::newRow("accepted") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << QString()
                              << QStringLiteral("表示期間は、366日間です");
    // Both dates lie after today, so only the order check can refuse them. The count is end -
    // start + 1 = -1 + 1 = 0.
    QTest::newRow("reversed") << QDate(2024, 6, 2) << QDate(2024, 6, 1)
                              << QStringLiteral("期間が逆転しています。\r\n正しく設定してください。")
                              << QStringLiteral("表示期間は、0日間です");
    QTest::newRow("end before today") << QDate(2024, 5, 1) << QDate(2024, 5, 14)
                                      << QStringLiteral("表示終了日付に本日より前の日付は指定出来ません")
                                      << QStringLiteral("表示期間は、14日間です");
}

void TestDateTimeWindow::termDialog()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, message);
    QFETCH(QString, days);
    TempDataFolder folder;
    ScriptedBoxes boxes;
    TfrmTerm term(nullptr, &boxes);
    // -1 means unset for both ends, and the dialog then offers today alone, a period of one day.
    term.SetPeriod({-1, -1});
    term.show();
    QCOMPARE(term.DateTimePicker1->date(), QDate(2024, 5, 15));
    QCOMPARE(term.StatusPanel->text(), QStringLiteral("表示期間は、1日間です"));
    term.DateTimePicker1->setDate(start);
    term.DateTimePicker2->setDate(end);
    // The day count follows the pickers at once, before OK and even for a period that OK will
    // refuse.
    QCOMPARE(term.StatusPanel->text(), days);
    // The spy counts only signals sent after it is made, so it has to come before cmdOKClick.
    QSignalSpy accepted(&term, &QDialog::accepted);
    term.cmdOKClick();
    if (message.isEmpty()) {
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(term.Period(), (RunTimePeriod{DayNumberFromDate(start), DayNumberFromDate(end)}));
        QCOMPARE(ReadSettingInteger(REG_PCTimeStartDate), DayNumberFromDate(start));
        QCOMPARE(ReadSettingInteger(REG_PCTimeEndDate), DayNumberFromDate(end));
        // Opened again, it starts from the chosen period.
        term.show();
        QCOMPARE(term.DateTimePicker2->date(), end);
    } else {
        // Exactly one message, and the dialog stays open with nothing stored, so the dates can be
        // corrected.
        QCOMPARE(boxes.shown, QStringList{message});
        QCOMPARE(accepted.count(), 0);
        QVERIFY(term.isVisible());
        QCOMPARE(ReadSettingInteger(REG_PCTimeStartDate), -1);
    }
}

QTEST_MAIN(TestDateTimeWindow)
#include "test_datetimewindow.moc"
