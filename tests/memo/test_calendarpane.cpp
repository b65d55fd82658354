// The main window's calendar column: the day information and the status panels for a fixed
// "today", the calendar settings, the pane toggles across a restart, the diary pane and adding a
// schedule by double-clicking a day.
#include <QApplication>

#include "fakes/ScriptedBoxes.h"
#include "TempDataFolder.h"
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/DataLocations.h"
#include "app/FormatDateTime.h"
#include "app/Globals.h"
#include "calendar/CalendarGeometry.h"
#include "calendar/KWCalendar.h"
#include "memo/CalendarPane.h"
#include "memo/ZTMain.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FontFallback.h"
#include "platform/TextCodec.h"
#include "schedule/ScheduleEditorLogic.h"
#include "schedule/ZTSchedule.h"
#include "settings/ZTIniFile.h"

using namespace zt;

namespace {

class NoDialogs : public IMainDialogs {
public:
    QString saveTextFileName(QWidget *) override { return {}; }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &d) override { return d; }
    bool chooseFont(QWidget *, QFont &) override { return false; }
    bool chooseColor(QWidget *, QColor &) override { return false; }
};

// A data folder of its own with the program's settings in it; "today" is Wednesday 2024-05-15.
struct Fixture : TempDataFolder {
    ScriptedBoxes boxes;
    NoDialogs dialogs;
    std::unique_ptr<TfrmMemo> w;

    ~Fixture()
    {
        w.reset();
    }
    void writeText(const QString &name, const QString &text) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encodeText(text, TextEncoding::Cp932));
    }
    TfrmMemo *create()
    {
        w.reset();
        MainWindowSeams s;
        s.boxes = &boxes;
        s.dialogs = &dialogs;
        w = std::make_unique<TfrmMemo>(s);
        gbTimerHold = false;
        return w.get();
    }
    TfrmMemo *createShown()
    {
        create();
        w->resize(900, 640);
        w->ShowMainWindow();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w.get();
    }
    // Selects a day as a navigation or click does, then refreshes the day information.
    void select(const QDate &d)
    {
        w->calendarPane()->Calendar()->SetDate(CalendarDate(d));
        w->UpdateDayInfo();
    }
};

// The centre of a day's cell in the calendar, found through the calendar's own hit test.
QPoint cellCentre(TKWCalendar *c, const QDate &d)
{
    c->Core().LayoutPass();
    for (int y = 0; y < c->height(); y += 2) {
        for (int x = 0; x < c->width(); x += 2) {
            const CalendarHit h = HitTestCalendar(c->Core().Layout(), x, y);
            if (h.nCode != 0 && h.date == d)
                return QPoint((h.rect.left + h.rect.right) / 2, (h.rect.top + h.rect.bottom) / 2);
        }
    }
    return QPoint(-1, -1);
}

// A plain mouse move over the widget, as the pointer gives it (no button held).
void moveMouse(QWidget *w, const QPoint &p)
{
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QStringList infoLines(TfrmMemo *w)
{
    const QString t = w->calendarPane()->DayInfoEdit()->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

const QString kSchedules = QStringLiteral(
    "202405200930,10,0,0,0,20240520,会議\r\n"
    "202405200000,00,0,0,-1,20240520,全日の用事\r\n"
    "202405201800,00,0,0,0,20240520,夕食\r\n"
    "202405161000,10,0,0,0,20240516,歯医者\r\n"
    "202405140800,10,0,0,0,20240514,昨日の予定\r\n"
    "202405151300,10,0,0,0,20240515,今日の予定\r\n");

}  // namespace

class TestCalendarPane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayInformation_data();
    void statusPanelsHoldTheirText_data();
    void diaryTitleKeepsTheHoliday_data();
    void diaryTitleKeepsTheHoliday();
    void dayInformationInOneFace();
    void statusPanelsHoldTheirText();
    void dayInformation();
    void calendarSettings_data();
    void calendarSettings();
    void paneTogglesAcrossRestart_data();
    void paneTogglesAcrossRestart();
    void hidingTheCalendarClearsPanels();
    void diaryFollowsTheSelectedDay();
    void diaryWriteFailureToldOnce();
    void unreadableCalendarFilesToldOnce();
    void doubleClickAddsSchedule();
    void menuAndKeys();
};

// ---- Day information ----

void TestCalendarPane::dayInformation_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("holiday");   // status panel 3
    QTest::addColumn<QString>("count");     // status panel 4
    QTest::addColumn<bool>("past");         // text in the past colour

    QTest::newRow("holiday with three schedules, one all-day")
        << QDate(2024, 5, 20)
        << QStringList{"2024/05/20(月)　●テスト休日", "---[予定数=3]---", "終日  全日の用事",
                       "09:30  会議", "18:00  夕食"}
        << "5日後" << "テスト休日" << "予定数=3" << false;
    QTest::newRow("schedules without a holiday start with the date alone")
        << QDate(2024, 5, 16) << QStringList{"2024/05/16(木)", "---[予定数=1]---", "10:00  歯医者"}
        << "1日後" << "" << "予定数=1" << false;
    QTest::newRow("holiday without schedules")
        << QDate(2024, 5, 3) << QStringList{"2024/05/03(金)　●憲法記念日"} << "12日前"
        << "憲法記念日" << "" << true;
    QTest::newRow("empty day") << QDate(2024, 5, 17) << QStringList{} << "2日後" << "" << ""
                               << false;
    QTest::newRow("yesterday") << QDate(2024, 5, 14)
                               << QStringList{"2024/05/14(火)", "---[予定数=1]---", "08:00  昨日の予定"}
                               << "1日前" << "" << "予定数=1" << true;
    QTest::newRow("today") << QDate(2024, 5, 15)
                           << QStringList{"2024/05/15(水)", "---[予定数=1]---", "13:00  今日の予定"}
                           << "本日" << "" << "予定数=1" << false;
}

void TestCalendarPane::dayInformation()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, lines);
    QFETCH(QString, span);
    QFETCH(QString, holiday);
    QFETCH(QString, count);
    QFETCH(bool, past);

    Fixture fx;
    fx.writeText(QStringLiteral("Holiday.dat"), QStringLiteral("0520,2000,2100,テスト休日\r\n"));
    fx.writeText(QStringLiteral("Schedule.dat"), kSchedules);
    WriteSettingInteger(REG_ScheduleOldColor, 0x00C0C0C0);
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    // Panels left from another day must not survive into this one.
    fx.select(QDate(2024, 5, 20));
    fx.select(day);

    QCOMPARE(w->StatusPanel(0), FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa)"), day));
    QCOMPARE(w->StatusPanel(1), span);
    QCOMPARE(w->StatusPanel(2), w->calendarPane()->Calendar()->GetRokuyou(CalendarDate(day)));
    QVERIFY(!w->StatusPanel(2).isEmpty());
    QCOMPARE(w->StatusPanel(3), holiday);
    QCOMPARE(w->StatusPanel(4), count);
    QCOMPARE(infoLines(w), lines);
    // An empty day keeps the panel hidden even with "詳" down.
    QVERIFY(w->toolButton(QStringLiteral("ToolButton27"))->isChecked());
    QCOMPARE(w->calendarPane()->IsDayInfoShown(), !lines.isEmpty());
    const QColor text = w->calendarPane()->DayInfoEdit()->palette().color(QPalette::Text);
    QCOMPARE(text, past ? ColorFromValue(0x00C0C0C0) : QColor(Qt::black));
    if (!lines.isEmpty())
        QCOMPARE(w->calendarPane()->DayInfoEdit()->textCursor().position(), 0);
}

void TestCalendarPane::statusPanelsHoldTheirText_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // The stored Windows faces are drawn with installed faces whose digits and kana are wider.
    for (const char *family : {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "IPAGothic", "IPAPGothic", "IPAMincho"}) {
        for (int points : {9, 12, 16})
            QTest::addRow("%s %d pt", family, points) << QString::fromUtf8(family) << points;
    }
}

void TestCalendarPane::statusPanelsHoldTheirText()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    Fixture fx;
    fx.writeText(QStringLiteral("Holiday.dat"), QStringLiteral("0520,2000,2100,テスト休日\r\n"));
    fx.writeText(QStringLiteral("Schedule.dat"), kSchedules);
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    QFont f(SubstituteFontFamily(family));
    f.setPointSize(points);
    w->statusPanel(0)->parentWidget()->setFont(f);
    static const int designed[5] = {180, 60, 60, 180, 60};
    // A day count of five digits, then a day that fills every panel, then back to a short count.
    const QDate today(2024, 5, 15);
    for (const QDate &day : {today.addDays(-10205), QDate(2024, 5, 20), QDate(2024, 5, 14)}) {
        fx.select(day);
        if (day.year() < 2000)
            QCOMPARE(w->StatusPanel(1), QStringLiteral("10205日前"));
        for (int i = 0; i < 5; ++i) {
            QLabel *panel = w->statusPanel(i);
            QCOMPARE(panel->font().family(), f.family());
            // A framed label keeps half an "x" free on its aligned side.
            const QFontMetrics fm(panel->font());
            const int room = panel->contentsRect().width() - fm.horizontalAdvance(QLatin1Char('x')) / 2;
            const int needed = fm.horizontalAdvance(panel->text());
            if (room < needed)
                QFAIL(qPrintable(QStringLiteral("panel %1 cuts \"%2\": %3 of %4 pixels")
                                     .arg(i).arg(panel->text()).arg(room).arg(needed)));
            // Never narrower than designed (panel 2 is designed narrower for kanji names).
            QVERIFY(panel->width() >= (i == 2 ? 40 : designed[i]));
        }
        // A count that fits gives the panel back its designed width.
        if (day == QDate(2024, 5, 14) && QFontMetrics(f).horizontalAdvance(QStringLiteral("1日前")) < 40)
            QCOMPARE(w->statusPanel(1)->width(), 60);
    }
}

void TestCalendarPane::diaryTitleKeepsTheHoliday_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    const QString title = QStringLiteral("【日記】2024/05/20(月) [大安] テスト休日");
    const int full = QFontMetrics(QApplication::font()).horizontalAdvance(title);
    QTest::newRow("wide enough: whole") << full + 40 << true;
    QTest::newRow("narrower: the holiday stays") << full * 2 / 3 << false;
    QTest::newRow("narrow: the holiday stays") << full / 2 << false;
}

void TestCalendarPane::diaryTitleKeepsTheHoliday()
{
    QFETCH(int, width);
    QFETCH(bool, whole);
    Fixture fx;
    fx.writeText(QStringLiteral("Holiday.dat"), QStringLiteral("0520,2000,2100,テスト休日\r\n"));
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    QLabel *title = w->calendarPane()->DiaryTitlePanel();
    TKWCalendar *c = w->calendarPane()->Calendar();
    const QPoint p = cellCentre(c, QDate(2024, 5, 20));
    c->ClickDay(p.x(), p.y());
    const QString full = title->text();
    QVERIFY2(full.endsWith(QStringLiteral("テスト休日")), qPrintable(full));
    // The title's own room, as the label lays it out.
    const int frame = title->width() - title->contentsRect().width();
    title->setFixedWidth(width + frame + title->fontMetrics().horizontalAdvance(u'x') / 2);
    QTRY_VERIFY(title->width() == width + frame + title->fontMetrics().horizontalAdvance(u'x') / 2);
    const QString shown = title->property("shownText").toString();
    if (whole) {
        QCOMPARE(shown, full);
        QVERIFY(title->toolTip().isEmpty());
    } else {
        QVERIFY2(shown.endsWith(QStringLiteral("テスト休日")), qPrintable(shown));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(title->fontMetrics().horizontalAdvance(shown) <= width);
        QCOMPARE(title->toolTip(), full);
    }
    // The panel does not hold the pane wider than its title.
    QVERIFY(title->minimumSizeHint().width() < 50);
}

void TestCalendarPane::dayInformationInOneFace()
{
    // Dates, times and Japanese text of the panel come from one face: every character of its
    // lines is in the panel's font.
    Fixture fx;
    fx.writeText(QStringLiteral("Holiday.dat"), QStringLiteral("0520,2000,2100,テスト休日\r\n"));
    fx.writeText(QStringLiteral("Schedule.dat"), kSchedules);
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    fx.select(QDate(2024, 5, 20));
    const QPlainTextEdit *info = w->calendarPane()->DayInfoEdit();
    const QFontMetrics fm(info->font());
    const QString text = info->toPlainText();
    QVERIFY(text.contains(QStringLiteral("09:30  会議")));
    for (const QChar c : text) {
        if (c != u'\n' && !fm.inFont(c))
            QFAIL(qPrintable(QStringLiteral("%1 (U+%2) is not in %3")
                                 .arg(c).arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(QFontInfo(info->font()).family())));
    }
}

// ---- Settings ----

void TestCalendarPane::calendarSettings_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("notZeroFlag");  // FrameMonth: on for anything but 0
    QTest::addColumn<bool>("oneFlag");      // the "= 1" flags
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("gradation");     // gnGradationType afterwards

    QTest::newRow("0") << 0 << false << false << int(alTop) << 0;
    QTest::newRow("1") << 1 << true << true << int(alLeft) << 1;
    QTest::newRow("2") << 2 << true << false << int(alNone) << 2;
    QTest::newRow("3") << 3 << true << false << int(alTop) << 3;
    QTest::newRow("-1") << -1 << true << false << int(alTop) << 0;
    QTest::newRow("7") << 7 << true << false << int(alTop) << 0;
}

void TestCalendarPane::calendarSettings()
{
    QFETCH(int, stored);
    QFETCH(bool, notZeroFlag);
    QFETCH(bool, oneFlag);
    QFETCH(int, direction);
    QFETCH(int, gradation);

    Fixture fx;
    TfrmMemo *w = fx.create();
    for (int id : {REG_CalendarBackManthShow, REG_CalendarMarkPastDay, REG_CalendarFramDay,
                   REG_CalendarFram3D, REG_CalendarShowFormat, REG_CalendarMonthNameShow,
                   REG_CalendarMonthName, REG_CalendarShowRoku, REG_CalendarRokuyou,
                   REG_CalendarWeekName, REG_WeekNoEx, REG_ShowWeekNo, REG_CalendarHintShow,
                   REG_CalendarTextShadow, REG_CalendarGradationType})
        WriteSettingInteger(id, stored);
    WriteSettingInteger(REG_CalendarColorSchedule, 0x00123456);
    WriteSettingInteger(REG_CalendarBrushColor, 0x00ABCDEF);
    WriteSettingInteger(REG_CalendarOffsetX, 3);
    WriteSettingInteger(REG_WeekNo, 4);
    WriteSettingString(REG_CalendarMonthFormat, QStringLiteral("yyyy年m月"));
    w->ApplyCalendarSettings();

    TKWCalendar *c = w->calendarPane()->Calendar();
    QCOMPARE(c->FrameMonth(), notZeroFlag);
    const bool ones[] = {c->MarkPastDay(), c->FrameDay(),     c->Frame3D(),    c->List(),
                         c->MonthNameShow(), c->MonthName(),  c->ShowRoku(),   c->Rokuyou(),
                         c->WeekName(),    c->WeekNoEx(),     c->ShowWeekNo(), c->HintShowPop(),
                         c->Shadow()};
    for (bool b : ones)
        QCOMPARE(b, oneFlag);
    QCOMPARE(int(c->GradationDirection()), direction);
    QCOMPARE(gnGradationType, gradation);
    QCOMPARE(c->ColorSchedule(), 0x00123456);
    QCOMPARE(c->BrushColor(), 0x00ABCDEF);
    QCOMPARE(c->OffsetX(), 3);
    QCOMPARE(c->WeekNoMin(), 4);
    QCOMPARE(c->MonthFormat(), QStringLiteral("yyyy年m月"));
    QCOMPARE(gsCalendarMonthFormat, QStringLiteral("yyyy年m月"));
    // Panel 2 is narrow for kanji rokuyō names only.
    w->UpdateDayInfo();
    QCOMPARE(w->statusPanel(2)->minimumWidth(), c->Rokuyou() ? 40 : 60);
}

// ---- Pane toggles ----

void TestCalendarPane::paneTogglesAcrossRestart_data()
{
    QTest::addColumn<bool>("diary");      // the diary toggle, else the day-information toggle
    QTest::addColumn<bool>("fromButton");
    QTest::newRow("diary off from the menu comes back") << true << false;
    QTest::newRow("diary off from the button stays off") << true << true;
    QTest::newRow("details off from the menu come back") << false << false;
    QTest::newRow("details off from the button stay off") << false << true;
}

void TestCalendarPane::paneTogglesAcrossRestart()
{
    QFETCH(bool, diary);
    QFETCH(bool, fromButton);

    Fixture fx;
    fx.writeText(QStringLiteral("Schedule.dat"), kSchedules);  // today has a schedule
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    auto shown = [&] { return diary ? fx.w->calendarPane()->IsDiaryShown() : fx.w->calendarPane()->IsDayInfoShown(); };
    const QString buttonName = diary ? QStringLiteral("ToolButton23") : QStringLiteral("ToolButton27");
    const QString itemText = diary ? QStringLiteral("日記の表示／非表示")
                                   : QStringLiteral("選択日付の詳細情報を表示／非表示(&I)");
    auto item = [&]() -> QAction * {
        for (QAction *a : fx.w->calendarPane()->calendarMenu()->actions())
            if (a->text() == itemText)
                return a;
        return nullptr;
    };
    QVERIFY(item());
    QVERIFY(shown());
    QVERIFY(item()->isChecked());

    QToolButton *button = fx.w->toolButton(buttonName);
    if (fromButton)
        button->click();
    else
        item()->trigger();
    QVERIFY(!shown());
    QVERIFY(!button->isChecked());
    QVERIFY(!item()->isChecked());
    const int setting = diary ? REG_ShowDiary : REG_ShowScheduleDetailMain;
    QCOMPARE(ReadSettingInteger(setting), fromButton ? 0 : 1);

    QVERIFY(fx.createShown());
    button = fx.w->toolButton(buttonName);
    QCOMPARE(shown(), !fromButton);
    QCOMPARE(button->isChecked(), !fromButton);
    QCOMPARE(item()->isChecked(), !fromButton);
    if (fromButton) {
        // The menu brings the pane back for this run without storing it.
        item()->trigger();
        QVERIFY(shown());
        QVERIFY(button->isChecked());
        QCOMPARE(ReadSettingInteger(setting), 0);
    }
}

void TestCalendarPane::hidingTheCalendarClearsPanels()
{
    Fixture fx;
    fx.writeText(QStringLiteral("Schedule.dat"), kSchedules);
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    fx.select(QDate(2024, 5, 3));
    QCOMPARE(w->StatusPanel(3), QStringLiteral("憲法記念日"));
    QToolButton *b = w->toolButton(QStringLiteral("ToolButton3"));
    b->click();
    QVERIFY(!w->calendarPane()->isVisible());
    QCOMPARE(ReadSettingInteger(REG_ShowCalendar), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(w->StatusPanel(i).isEmpty());
    QCOMPARE(w->StatusPanel(3), QStringLiteral("憲法記念日"));
    QVERIFY(!w->calendarPane()->IsDayInfoShown());
    b->click();
    QVERIFY(w->calendarPane()->isVisible());
    QCOMPARE(w->StatusPanel(0), QStringLiteral("2024/05/03(金)"));
}

// ---- Diary ----

void TestCalendarPane::diaryFollowsTheSelectedDay()
{
    Fixture fx;
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    TKWCalendar *c = w->calendarPane()->Calendar();
    QCOMPARE(c->DiaryFolder(), fx.path(QStringLiteral("Diary")));
    QVERIFY(w->calendarPane()->DiaryTitlePanel()->text().startsWith(QStringLiteral("【日記】2024/05/15(水)")));

    // Typed for today, then another day is clicked: today's file is written, the editor is empty.
    w->calendarPane()->DiaryEdit()->setPlainText(QStringLiteral("今日の日記"));
    const QPoint p = cellCentre(c, QDate(2024, 5, 16));
    QVERIFY(p.x() >= 0);
    QTest::mouseClick(c, Qt::LeftButton, {}, p);
    QCOMPARE(DateTimeToQDate(c->Date()), QDate(2024, 5, 16));
    QCOMPARE(w->StatusPanel(0), QStringLiteral("2024/05/16(木)"));
    const QString today = fx.path(QStringLiteral("Diary/202405/20240515.txt"));
    QFile f(today);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), encodeText(QStringLiteral("今日の日記\r\n"), TextEncoding::Cp932));
    f.close();
    QVERIFY(w->calendarPane()->DiaryEdit()->toPlainText().isEmpty());
    QVERIFY(w->calendarPane()->DiaryTitlePanel()->text().startsWith(QStringLiteral("【日記】2024/05/16(木)")));

    // The 30-second timer writes the shown day without a day change; so does the close request.
    w->calendarPane()->DiaryEdit()->setPlainText(QStringLiteral("明日"));
    w->Timer2_DiaryTimer();
    QVERIFY(QFile::exists(fx.path(QStringLiteral("Diary/202405/20240516.txt"))));
    w->calendarPane()->DiaryEdit()->setPlainText(QStringLiteral("明日の日記"));
    w->close();
    QFile g(fx.path(QStringLiteral("Diary/202405/20240516.txt")));
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), encodeText(QStringLiteral("明日の日記\r\n"), TextEncoding::Cp932));
    QVERIFY(fx.boxes.shown.isEmpty());

    // After a restart today's diary is shown again.
    QVERIFY(fx.createShown());
    QCOMPARE(fx.w->calendarPane()->DiaryEdit()->toPlainText(), QStringLiteral("今日の日記"));
}

// A disk that is full while the diary is saved every 30 seconds: told once, the text stays in the
// editor and is saved when there is room again; a new failure after that is told again.
void TestCalendarPane::diaryWriteFailureToldOnce()
{
    Fixture fx;
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    const QString file = fx.path(QStringLiteral("Diary/202405/20240515.txt"));
    struct Reset {
        ~Reset() { setAtomicWriteFaultsForTest({}); }
    } reset;
    setAtomicWriteFaultsForTest({0, 0, 0});
    w->calendarPane()->DiaryEdit()->setPlainText(QStringLiteral("満杯の日"));
    for (int i = 0; i < 3; ++i)
        w->Timer2_DiaryTimer();
    QCOMPARE(fx.boxes.shown.size(), 1);
    QVERIFY2(fx.boxes.shown[0].contains(QStringLiteral("「20240515.txt」"))
                 && fx.boxes.shown[0].contains(QStringLiteral("空き容量がありません")),
             qPrintable(fx.boxes.shown[0]));
    QCOMPARE(w->calendarPane()->DiaryEdit()->toPlainText(), QStringLiteral("満杯の日"));
    QVERIFY(!QFile::exists(file));

    setAtomicWriteFaultsForTest({});
    w->Timer2_DiaryTimer();
    QCOMPARE(readFileBytes(file), encodeText(QStringLiteral("満杯の日\r\n"), TextEncoding::Cp932));
    setAtomicWriteFaultsForTest({0, 0, 0});
    w->calendarPane()->DiaryEdit()->setPlainText(QStringLiteral("また満杯"));
    w->Timer2_DiaryTimer();
    w->Timer2_DiaryTimer();
    QCOMPARE(fx.boxes.shown.size(), 2);
    QCOMPARE(readFileBytes(file), encodeText(QStringLiteral("満杯の日\r\n"), TextEncoding::Cp932));
}

// Schedule.dat and Holiday.dat that cannot be read (folders of those names; as root, permissions
// would not stop the test): each is told once, naming it; the calendar works with the built-in
// holidays; nothing is written over them, not even when a schedule is added.
void TestCalendarPane::unreadableCalendarFilesToldOnce()
{
    Fixture fx;
    QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("Schedule.dat")));
    QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("Holiday.dat")));
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    QCOMPARE(fx.boxes.shown.size(), 2);
    const QString all = fx.boxes.shown.join(u'|');
    QVERIFY2(all.contains(QStringLiteral("「Schedule.dat」を読み込めません")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("「Holiday.dat」を読み込めません")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("通常のファイルではありません")));
    QVERIFY(w->calendarPane()->Calendar()->IsHoliday(QStringLiteral("20240503")));

    ScheduleFields f;
    f.sYYYYMMDD = QStringLiteral("20240520");
    f.nHH = 9;
    f.sName = QStringLiteral("会議");
    QVERIFY(!w->calendarPane()->AddScheduleRecord(f).ok);
    w->ReloadHolidays();
    w->ReloadSchedules();
    QCOMPARE(fx.boxes.shown.size(), 2);  // said once
    QVERIFY(QFileInfo(fx.path(QStringLiteral("Schedule.dat"))).isDir());
    QVERIFY(QFileInfo(fx.path(QStringLiteral("Holiday.dat"))).isDir());

    // Readable again, then unreadable again: a new run of failures is told again.
    QVERIFY(QDir(fx.path(QStringLiteral("Holiday.dat"))).removeRecursively());
    fx.writeText(QStringLiteral("Holiday.dat"), QStringLiteral("0520,2024,2024,テスト休日\r\n"));
    w->ReloadHolidays();
    QVERIFY(w->calendarPane()->Calendar()->IsHoliday(QStringLiteral("20240520")));
    QCOMPARE(fx.boxes.shown.size(), 2);
    QVERIFY(QFile::remove(fx.path(QStringLiteral("Holiday.dat"))));
    QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("Holiday.dat")));
    w->ReloadHolidays();
    QCOMPARE(fx.boxes.shown.size(), 3);
}

// ---- The schedule editor from the calendar ----

void TestCalendarPane::doubleClickAddsSchedule()
{
    Fixture fx;
    WriteSettingInteger(REG_CalendarHintShow, 0);  // the day under the mouse is found without hints
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    // Wired as the program wires them: the editor opens for the day and files through the
    // main window's calendar.
    ScriptedBoxes editorBoxes;
    ScheduleEditorSeams seams;
    seams.boxes = &editorBoxes;
    seams.createRecord = [w](const ScheduleFields &f) { return w->calendarPane()->AddScheduleRecord(f); };
    TfrmSchedule editor(seams);
    QObject::connect(w, &TfrmMemo::scheduleEditorRequested, &editor, [&editor](const QDate &d) {
        editor.SetMode(0);
        editor.SetCurentDate(d);
        editor.exec();
    });

    TKWCalendar *c = w->calendarPane()->Calendar();
    const QDate day(2024, 5, 22);
    const QPoint p = cellCentre(c, day);
    QVERIFY(p.x() >= 0);
    QDate opened;
    QTimer::singleShot(0, &editor, [&] {
        opened = editor.dtDate->date();
        editor.txtName->setText(QStringLiteral("打合せ"));
        editor.spinHH->setValue(14);
        editor.spinNN->setValue(5);
        editor.cmdAdd->click();
    });
    moveMouse(c, p);
    QTest::mouseDClick(c, Qt::LeftButton, {}, p);

    QCOMPARE(opened, day);
    QVERIFY(editorBoxes.shown.isEmpty());
    QFile f(fx.path(QStringLiteral("Schedule.dat")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = decodeText(f.readAll()).text;
    QVERIFY2(text.startsWith(QStringLiteral("202405221405,10,0,0,0,20240522,打合せ")), qPrintable(text));
    QCOMPARE(c->GetScheduleCount(2024, 5, 22), 1);
    // The day is selected and its information lists the new schedule at once.
    QCOMPARE(DateTimeToQDate(c->Date()), day);
    QCOMPARE(infoLines(w), (QStringList{"2024/05/22(水)", "---[予定数=1]---", "14:05  打合せ"}));
    QCOMPARE(w->StatusPanel(4), QStringLiteral("予定数=1"));

    // A double-click where there is no day opens nothing.
    bool reopened = false;
    QTimer::singleShot(0, &editor, [&] {
        reopened = editor.isVisible();
        editor.reject();
    });
    moveMouse(c, QPoint(1, 1));
    QTest::mouseDClick(c, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::qWait(10);
    QVERIFY(!reopened);
}

// ---- Menu and keys ----

void TestCalendarPane::menuAndKeys()
{
    Fixture fx;
    TfrmMemo *w = fx.createShown();
    QVERIFY(w);
    QStringList texts;
    for (QAction *a : w->calendarPane()->calendarMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{
                        "カレント行に日付を挿入(&C)", "最下行に日付を挿入(&E)", "-",
                        "クリップボードへ日付をコピー", "-", "カレンダー表示切替",
                        "カレンダー背景色変更", "-", "１月に移動(&K)", "先月に移動(&P)",
                        "今日に移動(&T)", "翌月に移動(&N)", "翌年の１月に移動(&R)", "-",
                        "予定一覧の表示(&S)...", "休日一覧の表示(&H)...", "-",
                        "選択日付の詳細情報を表示／非表示(&I)", "-", "日記の表示／非表示", "-",
                        "過去日の×マーク色", "過去日に×マークを付ける"}));

    // The past-day check follows the stored setting when the menu opens; flipping it stores it.
    QAction *mark = w->calendarPane()->calendarMenu()->actions().last();
    WriteSettingInteger(REG_CalendarMarkPastDay, 1);
    QMetaObject::invokeMethod(w->calendarPane()->calendarMenu(), "aboutToShow");
    QVERIFY(mark->isChecked());
    mark->trigger();
    QVERIFY(!w->calendarPane()->Calendar()->MarkPastDay());
    QCOMPARE(ReadSettingInteger(REG_CalendarMarkPastDay), 0);

    // "表" flips the layout and stores it.
    const bool list = w->calendarPane()->Calendar()->List();
    w->toolButton(QStringLiteral("ToolButton32"))->click();
    QCOMPARE(w->calendarPane()->Calendar()->List(), !list);
    QCOMPARE(ReadSettingInteger(REG_CalendarShowFormat), list ? 0 : 1);

    // Date texts: copy, insert at the caret and as a new last line of the current memo.
    fx.select(QDate(2024, 5, 3));
    w->calendarPane()->CopyCalendarDate();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2024/05/03(金)"));
    w->memo(0)->setPlainText(QStringLiteral("abc"));
    w->calendarPane()->InsertCalendarDateAtEnd();
    QCOMPARE(w->memo(0)->toPlainText(), QStringLiteral("abc\n2024/05/03(金)\n"));

    // Alt+PageDown / Alt+PageUp / Alt+Home move the calendar and refresh the panels.
    QVERIFY(w->FormKeyDown(Qt::Key_Home, Qt::AltModifier));
    QCOMPARE(w->StatusPanel(1), QStringLiteral("本日"));
    QVERIFY(w->FormKeyDown(Qt::Key_PageDown, Qt::AltModifier));
    QCOMPARE(DateTimeToQDate(w->calendarPane()->Calendar()->DateTop()).month(), 6);
    QVERIFY(w->FormKeyDown(Qt::Key_PageUp, Qt::AltModifier));
    QVERIFY(w->FormKeyDown(Qt::Key_PageUp, Qt::AltModifier));
    QCOMPARE(DateTimeToQDate(w->calendarPane()->Calendar()->DateTop()).month(), 4);
    QCOMPARE(w->StatusPanel(0), FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa)"),
                                               DateTimeToQDate(w->calendarPane()->Calendar()->Date())));
}

QTEST_MAIN(TestCalendarPane)
#include "test_calendarpane.moc"
