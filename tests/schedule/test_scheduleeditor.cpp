// The schedule editor's rules: kinds and buttons, the two previews, and the checks of a save.
#include <QtTest>

#include "fakes/ScriptedBoxes.h"
#include "calendar/Schedules.h"
#include "schedule/RepeatChoiceFor.h"
#include "schedule/ScheduleEditorLogic.h"

using namespace zt;

// Runs data-driven checks on the editor's window-free logic: buttons turned into a stored kind and
// back, the two preview texts, the checks before a save, and the filter for opening an address. A
// slot ending in _data fills a table, and QTest calls its namesake once per row. Save tests start
// from baseForm, alter a few fields and pass the form with scripted box answers to
// PrepareScheduleSave. expandedCount supplies the calendar's own count to judge the preview by.
// The metatype declarations must precede the tables, whose cells are stored through Qt's meta-type
// system.
Q_DECLARE_METATYPE(zt::RepeatChoice)
Q_DECLARE_METATYPE(zt::ScheduleForm)
Q_DECLARE_METATYPE(zt::BoxAnswer)

namespace {

// Answers questions from a script and remembers every box.
// How many days the calendar's expansion enters for a repeating record of that kind.
int expandedCount(const QDate &start, const QDate &end, int kind)
{
    ScheduleLine line;
    line.nYYYY = start.year();
    line.nMM = start.month();
    line.nDD = start.day();
    line.nLoop = 1;
    line.nKind = kind;
    line.nYYYY2 = end.year();
    line.nMM2 = end.month();
    line.nDD2 = end.day();
    int n = 0;
    // The first callback rules out holidays, so the count depends on step and range alone; the
    // second is called for each entered day and does the counting.
    ExpandScheduleLine(line, [](const QDate &) { return false; }, [&](const QDate &) {
        ++n;
        return true;
    });
    return n;
}

// A form that passes the save checks unchanged. Callers alter their own copy. Flags not set here
// keep the defaults of ScheduleForm, and the table rows rely on the launch flag bURL starting off.
ScheduleForm baseForm()
{
    ScheduleForm f;
    f.dtDate = QDate(2024, 5, 10);
    f.nHH = 9;
    f.nNN = 30;
    f.nAlarm = 15;
    f.dtEnd = QDate(2024, 6, 30);
    f.sName = QStringLiteral("会議");
    // The bare prefix counts as no address: with the launch off it is stored as an empty URL, with
    // the launch on it is refused.
    f.sURL = QStringLiteral("https://");
    return f;
}

}  // namespace

// QTest finds tests through the private slots, so a new test must be declared here, and its table
// slot must bear the same name plus _data.
class TestScheduleEditor : public QObject {
    Q_OBJECT

private slots:
    void kindRoundTrip_data();
    void kindRoundTrip();
    void repeatCount_data();
    void repeatCount();
    void fixedStepCountsWhatTheCalendarEnters_data();
    void fixedStepCountsWhatTheCalendarEnters();
    void alarmPreview_data();
    void alarmPreview();
    void saveChecks_data();
    void saveChecks();
    void saveStoresLineBreakFreeRecord();
    void openNowAcceptsOnlyWebAddresses_data();
    void openNowAcceptsOnlyWebAddresses();
};

// Every combination the buttons can make maps to one kind, and that kind reopens the same buttons.
void TestScheduleEditor::kindRoundTrip_data()
{
    QTest::addColumn<RepeatChoice>("buttons");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("listText");
    QTest::newRow("毎日") << choice(RepeatButton::Day) << 0 << "毎日";
    QTest::newRow("毎週") << choice(RepeatButton::Week) << 1 << "毎週";
    // A plain monthly kind reopens with the last weekend rule preselected (the check stays off).
    QTest::newRow("毎月") << choice(RepeatButton::Month, false, 2) << 2 << "毎月";
    // With the month-end check on, the weekend rule is added to 3: rule 0 gives kind 3, rule 1
    // gives 4 and rule 2 gives 5.
    QTest::newRow("月末") << choice(RepeatButton::Month, true, 0) << 3 << "月末";
    QTest::newRow("月末：金") << choice(RepeatButton::Month, true, 1) << 4 << "月末：金";
    QTest::newRow("月末：土") << choice(RepeatButton::Month, true, 2) << 5 << "月末：土";
    QTest::newRow("隔週") << choice(RepeatButton::TwoWeeks) << 6 << "隔週";
    QTest::newRow("毎年") << choice(RepeatButton::Year) << 7 << "毎年";
    // A day span is stored as ten times its days, so 1 becomes 10 and stays clear of the
    // single-digit kinds. The list text leaves the number out.
    QTest::newRow("1日間隔") << choice(RepeatButton::DaySpan, false, 0, 1) << 10 << "日間隔";
    QTest::newRow("3日間隔") << choice(RepeatButton::DaySpan, false, 0, 3) << 30 << "日間隔";
    QTest::newRow("1000日間隔") << choice(RepeatButton::DaySpan, false, 0, 1000) << 10000
                               << "日間隔";
}

// Checks a row in both directions. The reopened buttons are compared with their settings, so a row
// must list what RepeatFromKind fills in.
void TestScheduleEditor::kindRoundTrip()
{
    QFETCH(RepeatChoice, buttons);
    QFETCH(int, kind);
    QFETCH(QString, listText);
    QCOMPARE(KindFromRepeat(buttons), kind);
    QVERIFY(RepeatFromKind(kind) == buttons);
    QCOMPARE(RepeatKindText(kind), listText);
    // Settings of the other buttons do not leak into the kind.
    RepeatChoice noisy = buttons;
    // For the day-span button the span is the kind itself, and 7 would rightly turn 30 into 70.
    // For the others a leak would show, such as 70 instead of 1 for weekly.
    if (buttons.button != RepeatButton::DaySpan)
        noisy.nDaySpan = 7;
    // The month button does use these two settings: plain monthly with month end on and rule 2
    // would be kind 5, not 2.
    if (buttons.button != RepeatButton::Month) {
        noisy.bMonthEnd = true;
        noisy.nMonthKind = 2;
    }
    QCOMPARE(KindFromRepeat(noisy), kind);
}

void TestScheduleEditor::repeatCount_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<RepeatChoice>("buttons");
    QTest::addColumn<QString>("text");
    const QDate may1(2024, 5, 1);
    // The start day counts even when the end lies before it, so the text says one and not zero or
    // a negative number.
    QTest::newRow("end before start") << QDate(2024, 5, 10) << may1 << choice(RepeatButton::Week)
                                      << "1回繰り返します";
    QTest::newRow("daily 10 days") << may1 << QDate(2024, 5, 10) << choice(RepeatButton::Day)
                                   << "10回繰り返します";
    QTest::newRow("weekly same day") << may1 << may1 << choice(RepeatButton::Week)
                                     << "1回繰り返します";
    // Both ends count: 14 days apart, divided by 7, plus the start gives 3, namely May 1, 8 and
    // 15.
    QTest::newRow("weekly 15 days") << may1 << QDate(2024, 5, 15) << choice(RepeatButton::Week)
                                    << "3回繰り返します";
    QTest::newRow("biweekly same day") << may1 << may1 << choice(RepeatButton::TwoWeeks)
                                       << "1回繰り返します";
    QTest::newRow("biweekly 15 days") << may1 << QDate(2024, 5, 15)
                                      << choice(RepeatButton::TwoWeeks) << "2回繰り返します";
    QTest::newRow("every 3 days 1-10 May") << may1 << QDate(2024, 5, 10)
                                           << choice(RepeatButton::DaySpan, false, 0, 3)
                                           << "4回繰り返します";
    // Months differ in length, so the count is an estimate marked with 約. Both ends included, this
    // range has 365 days.
    QTest::newRow("monthly 365 days") << may1 << QDate(2025, 4, 30) << choice(RepeatButton::Month)
                                      << "約12回繰り返します";
    // The floor of one does not hold for estimates: 29 days are short of a month and give 0.
    QTest::newRow("month end approximate") << may1 << QDate(2024, 5, 29)
                                           << choice(RepeatButton::Month, true, 1)
                                           << "約0回繰り返します";
    QTest::newRow("yearly 3 years") << may1 << QDate(2027, 4, 30) << choice(RepeatButton::Year)
                                    << "約3回繰り返します";
}

void TestScheduleEditor::repeatCount()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(RepeatChoice, buttons);
    QFETCH(QString, text);
    QCOMPARE(RepeatCountText(start, end, buttons), text);
}

// The preview of a fixed step must agree with the days the calendar will mark.
void TestScheduleEditor::fixedStepCountsWhatTheCalendarEnters_data()
{
    QTest::addColumn<RepeatChoice>("buttons");
    // Month and year kinds are left out because their preview is an estimate and need not match
    // the calendar.
    QTest::newRow("daily") << choice(RepeatButton::Day);
    QTest::newRow("weekly") << choice(RepeatButton::Week);
    QTest::newRow("biweekly") << choice(RepeatButton::TwoWeeks);
    QTest::newRow("every 3 days") << choice(RepeatButton::DaySpan, false, 0, 3);
    QTest::newRow("every 10 days") << choice(RepeatButton::DaySpan, false, 0, 10);
    QTest::newRow("every 1000 days") << choice(RepeatButton::DaySpan, false, 0, 1000);
}

void TestScheduleEditor::fixedStepCountsWhatTheCalendarEnters()
{
    QFETCH(RepeatChoice, buttons);
    // Two days before a leap day, so lengths from 2 upward cross February 29.
    const QDate start(2024, 2, 27);
    // The lengths sit on and beside multiples of the steps, where an off-by-one would show. For a
    // 1000-day step, 999 gives 1 occurrence, 1000 gives 2 and 3000 gives 4.
    for (int len : {0, 1, 2, 3, 6, 7, 8, 13, 14, 15, 27, 28, 29, 30, 100, 999, 1000, 1001, 3000}) {
        const QDate end = start.addDays(len);
        const QString expected = QString::number(expandedCount(start, end, KindFromRepeat(buttons)))
            + QStringLiteral("回繰り返します");
        QVERIFY2(RepeatCountText(start, end, buttons) == expected,
                 qPrintable(QStringLiteral("%1 days: %2").arg(len).arg(expected)));
    }
}

void TestScheduleEditor::alarmPreview_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("hh");
    QTest::addColumn<int>("nn");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("text");
    QTest::newRow("no alarm") << QDate(2024, 5, 10) << 9 << 0 << 0 << QString();
    QTest::newRow("same day") << QDate(2024, 5, 10) << 9 << 0 << 15
                              << "→ 2024/05/10 08:45 に警告表示";
    // The subtraction has to carry into the date: 00:10 less 30 minutes is 23:40 on the day
    // before.
    QTest::newRow("previous day") << QDate(2024, 5, 10) << 0 << 10 << 30
                                  << "→ 2024/05/09 23:40 に警告表示";
    QTest::newRow("previous year") << QDate(2025, 1, 1) << 0 << 0 << 360
                                   << "→ 2024/12/31 18:00 に警告表示";
}

void TestScheduleEditor::alarmPreview()
{
    QFETCH(QDate, date);
    QFETCH(int, hh);
    QFETCH(int, nn);
    QFETCH(int, alarm);
    QFETCH(QString, text);
    QCOMPARE(AlarmTimeText(date, hh, nn, alarm), text);
}

// The checks of a save, in their order: what is asked, what is refused, what is stored.
void TestScheduleEditor::saveChecks_data()
{
    QTest::addColumn<ScheduleForm>("form");
    QTest::addColumn<QList<BoxAnswer>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("focus");  // ScheduleField
    QTest::addColumn<QString>("storedURL");
    // The two stored columns hold fillers in refused rows, since saveChecks returns before reading
    // them there.
    QTest::addColumn<int>("storedOpen");

    const QString urlMsg = QStringLiteral("URLを入力してください。");
    const QString question = QStringLiteral("指定時刻にブラウザ起動をしますか？");
    const int none = int(ScheduleField::None), name = int(ScheduleField::Name),
              url = int(ScheduleField::Url);
    ScheduleForm f = baseForm();

    ScheduleForm empty = f;
    empty.sName.clear();
    QTest::newRow("empty content") << empty << QList<BoxAnswer>{}
                                   << QStringList{QStringLiteral("内容を入力してください。")} << name
                                   << QString() << 0;
    ScheduleForm onlyBreaks = f;
    onlyBreaks.sName = QStringLiteral("\r\n");
    // Line breaks are removed before the test for emptiness, so this content is refused like an
    // empty one.
    QTest::newRow("content of line breaks only")
        << onlyBreaks << QList<BoxAnswer>{} << QStringList{QStringLiteral("内容を入力してください。")}
        << name << QString() << 0;

    ScheduleForm bare = f;
    bare.bURL = true;
    QTest::newRow("URL on with https:// only") << bare << QList<BoxAnswer>{} << QStringList{urlMsg}
                                               << url << QString() << 0;
    ScheduleForm emptyUrl = f;
    emptyUrl.bURL = true;
    emptyUrl.sURL.clear();
    QTest::newRow("URL on and empty") << emptyUrl << QList<BoxAnswer>{} << QStringList{urlMsg}
                                      << url << QString() << 0;
    ScheduleForm fileUrl = f;
    fileUrl.bURL = true;
    fileUrl.sURL = QStringLiteral("file:///usr/bin/xterm");
    QTest::newRow("file: URL refused") << fileUrl << QList<BoxAnswer>{} << QStringList{urlMsg}
                                       << url << QString() << 0;
    ScheduleForm noHost = f;
    noHost.bURL = true;
    noHost.sURL = QStringLiteral("https:///path");
    // The scheme alone is not enough; an address without a host is refused as well.
    QTest::newRow("https without host refused") << noHost << QList<BoxAnswer>{}
                                                << QStringList{urlMsg} << url << QString() << 0;
    ScheduleForm http = f;
    http.bURL = true;
    http.sURL = QStringLiteral("http://example.com/a,b");
    QTest::newRow("http accepted") << http << QList<BoxAnswer>{} << QStringList{} << none
                                   << "http://example.com/a,b" << 1;

    ScheduleForm off = f;
    off.sURL = QStringLiteral("https://example.com/");
    // An https address with the launch off raises the question, and Yes turns the launch on in the
    // record.
    QTest::newRow("URL off, answered Yes") << off << QList<BoxAnswer>{BoxAnswer::Yes}
                                           << QStringList{question} << none
                                           << "https://example.com/" << 1;
    QTest::newRow("URL off, answered No") << off << QList<BoxAnswer>{BoxAnswer::No}
                                          << QStringList{question} << none
                                          << "https://example.com/" << 0;
    ScheduleForm offBad = f;
    offBad.sURL = QStringLiteral("https://exa mple.com");
    // The address is checked after the answer: Yes asks for a launch, the space in the host makes
    // it unusable, and so two boxes appear in this order.
    QTest::newRow("URL off, Yes to an address that is no address")
        << offBad << QList<BoxAnswer>{BoxAnswer::Yes} << QStringList{question, urlMsg} << url
        << QString() << 0;
    ScheduleForm httpOff = f;
    httpOff.sURL = QStringLiteral("http://example.com/");
    QTest::newRow("URL off, http is not asked about") << httpOff << QList<BoxAnswer>{}
                                                      << QStringList{} << none
                                                      << "http://example.com/" << 0;
    QTest::newRow("bare https:// stored empty") << f << QList<BoxAnswer>{} << QStringList{} << none
                                                << QString() << 0;

    ScheduleForm allDay = f;
    allDay.bAllDay = true;
    allDay.bURL = true;
    allDay.sURL = QStringLiteral("https://example.com/");
    // The question appears although the form came with the launch on, which shows that all-day
    // switches it off before the address is looked at.
    QTest::newRow("all-day clears the launch, then asks")
        << allDay << QList<BoxAnswer>{BoxAnswer::No} << QStringList{question} << none
        << "https://example.com/" << 0;
}

void TestScheduleEditor::saveChecks()
{
    QFETCH(ScheduleForm, form);
    QFETCH(QList<BoxAnswer>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(int, focus);
    QFETCH(QString, storedURL);
    QFETCH(int, storedOpen);

    ScriptedBoxes b;
    b.answers = answers;
    const ScheduleSaveCheck r = PrepareScheduleSave(form, 4, b);
    QCOMPARE(b.shown, boxes);
    QCOMPARE(int(r.focus), focus);
    QCOMPARE(r.ok, focus == int(ScheduleField::None));
    // Validation messages are plain; only the question carries an icon.
    for (int i = 0; i < b.shown.size(); ++i)
        QCOMPARE(b.icons[i], b.shown[i].endsWith(u'？') ? BoxIcon::Question : BoxIcon::None);
    if (!r.ok)
        return;
    QCOMPARE(r.rec.nLine, 4);
    QCOMPARE(r.rec.sURL, storedURL);
    QCOMPARE(r.rec.nOpen, storedOpen);
    QCOMPARE(form.bURL, storedOpen == 1);  // the dialog shows the launch as stored
}

void TestScheduleEditor::saveStoresLineBreakFreeRecord()
{
    ScriptedBoxes b;
    // All-day and repetition off: time, alarm and launch cleared, kind of the buttons, start date as
    // last date whatever the end picker shows; pasted line breaks removed.
    ScheduleForm f = baseForm();
    f.bAllDay = true;
    f.bLoop = false;
    f.repeat = choice(RepeatButton::Day);
    f.sName = QStringLiteral("行1\r\n行2\n");
    f.sURL = QStringLiteral("http://example.com/\n");
    // A negative line number such as -7 comes back as -1 in the record. No box appears, because
    // the address is http and the launch is off.
    ScheduleSaveCheck r = PrepareScheduleSave(f, -7, b);
    QVERIFY(r.ok);
    QVERIFY(b.shown.isEmpty());
    // The last date is the start, 2024-05-10, and not the June 30 of the end picker, since
    // repetition is off.
    ScheduleFields want{-1, QStringLiteral("20240510"), 0, 0, 0, 0, 0, 0, 2024, 5, 10,
                        QStringLiteral("行1行2"), QStringLiteral("http://example.com/"), true};
    QVERIFY(r.rec == want);
    QCOMPARE(f.nHH, 0);
    QCOMPARE(f.nAlarm, 0);
    QCOMPARE(f.sName, QStringLiteral("行1行2"));
    // The file line the record becomes: one line, kind complemented for all-day.
    const QString line = BuildScheduleLine(r.rec.sYYYYMMDD, r.rec.nHH, r.rec.nNN, r.rec.nAlarm,
                                           r.rec.nOpen, r.rec.nLoop, r.rec.nKind, r.rec.nYYYY2,
                                           r.rec.nMM2, r.rec.nDD2, r.rec.sName, r.rec.sURL,
                                           r.rec.bAllDay);
    // The complement of daily kind 0 is -1, which keeps all-day daily distinct; a mere change of
    // sign would leave 0.
    QCOMPARE(line, QStringLiteral("202405100000,00,0,0,-1,20240510,行1行2,http://example.com/"));

    // Repetition on: the end picker's date and the kind of the buttons.
    ScheduleForm g = baseForm();
    g.bLoop = true;
    g.repeat = choice(RepeatButton::DaySpan, false, 0, 3);
    // The same boxes can serve again because this form raises no question either: its address is
    // the bare prefix.
    r = PrepareScheduleSave(g, 2, b);
    QVERIFY(r.ok);
    QCOMPARE(r.rec.nLoop, 1);
    QCOMPARE(r.rec.nKind, 30);
    QCOMPARE(QDate(r.rec.nYYYY2, r.rec.nMM2, r.rec.nDD2), QDate(2024, 6, 30));
    QCOMPARE(r.rec.nHH, 9);
    QCOMPARE(r.rec.nNN, 30);
    QCOMPARE(r.rec.nAlarm, 15);
}

void TestScheduleEditor::openNowAcceptsOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://example.com/x" << "https://example.com/x";
    QTest::newRow("http") << "http://example.com" << "http://example.com";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("bare preset") << "https://" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("program path") << "/usr/bin/xterm" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
}

// A refused address comes back as an empty string, an accepted one unchanged, without even a
// closing slash added.
void TestScheduleEditor::openNowAcceptsOnlyWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(QString, opened);
    QCOMPARE(ScheduleUrlToOpen(url), opened);
}

// Runs without a GUI application, so the code under test must not create widgets. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestScheduleEditor)
#include "test_scheduleeditor.moc"
