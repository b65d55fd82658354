// The schedule editor window as the user meets it: presets, enabling, shortcuts, the caption
// clock, and where a save goes in each mode.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "fakes/ScriptedBoxes.h"
#include "app/Globals.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"
#include "schedule/RepeatChoiceFor.h"
#include "schedule/ZTSchedule.h"
#include "settings/ZTIniFile.h"

using namespace zt;

// Operates the real editor window through its widgets while its surroundings are replaced: message
// boxes, the browser, the list window, the record writer and the clock. Each test, and each row of
// a table, gets a new dialog and emptied recorders. A test sets the mode, supplies a date or a
// record, shows the window, works the widgets and then reads what was recorded. In mode 0 a save
// goes to the record writer, in mode 1 to the list rows, so the tests also check that the other
// side stayed empty.
Q_DECLARE_METATYPE(zt::RepeatChoice)

namespace {

// Keeps the addresses in the order they were asked for and reports success, so no browser starts
// during the tests.
class FakeUrls : public IUrlOpener {
public:
    QStringList opened;
    bool open(const QString &url) override
    {
        opened << url;
        return true;
    }
};

// Stands in for the schedule list window.
class FakeRows : public IScheduleRows {
public:
    // One save handed to the list: the selection flag and the remaining arguments gathered as a
    // record.
    struct Call {
        bool bSelect;
        ScheduleFields f;
    };
    QList<Call> calls;
    void SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                      int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                      const QString &sName, const QString &sURL, bool bAllDay) override
    {
        // The braces fill ScheduleFields by position. The order here must follow the order of its
        // members; two swapped integers would compile and falsify the checks.
        calls << Call{bSelect, ScheduleFields{nLine, sYYYYMMDD, nHH, nNN, nAlarm, nOpen, nLoop,
                                              nKind, nYYYY2, nMM2, nDD2, sName, sURL, bAllDay}};
    }
};

}  // namespace

// The doubles are members, and the dialog holds pointers to them through its seams. They therefore
// have to live longer than any dialog a test creates.
class TestScheduleDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newScheduleOpensWithPresets();
    void captionClockWaitsForTheHold();
    void enablingFollowsLoopKindAndAllDay();
    void shortcuts();
    void emptiedSpinBecomesZeroOnLeaving();
    void kindSurvivesReopening_data();
    void kindSurvivesReopening();
    void modifyAndSaveAsNew();
    void calendarSaveFailureKeepsDialogOpen();
    void validationKeepsInputAndFocus();
    void openNowRefusesOtherSchemes();

private:
    TfrmSchedule *makeDialog();

    QTemporaryDir mDir;
    // A fixed Wednesday at 12:34. The time presets and the "now" and "today" buttons are checked
    // against this value.
    FakeClock mClock{QDateTime(QDate(2024, 5, 15), QTime(12, 34, 0))};
    ScriptedBoxes mBoxes;
    FakeUrls mUrls;
    FakeRows mRows;
    QList<ScheduleFields> mCreated;
    // Read at each save, so a test can switch between failure and success while the dialog stays
    // open.
    WriteResult mCreateResult;
    // Declared last and so destroyed first, before the doubles the dialog points to.
    std::unique_ptr<TfrmSchedule> mDlg;
};

// Runs once before the first dialog is built. The settings file must be named before the alarm
// time is written, so that the 25 minutes land in the temporary folder.
void TestScheduleDialog::initTestCase()
{
    QVERIFY(mDir.isValid());
    SetSettingsFileName(mDir.filePath(QStringLiteral("Zetto.ini")));
    WriteSettingInteger(REG_AlarmTime, 25);
    setClock(&mClock);
}

// Runs before each test and each table row. What a test may have changed is put back first,
// including the clock and the global timer hold, and the dialog is built last so that it starts
// from that state.
void TestScheduleDialog::init()
{
    mBoxes = ScriptedBoxes();
    mUrls.opened.clear();
    mRows.calls.clear();
    mCreated.clear();
    mCreateResult = WriteResult{true, {}};
    mClock.set(QDateTime(QDate(2024, 5, 15), QTime(12, 34, 0)));
    gbTimerHold = false;
    mDlg.reset(makeDialog());
}

void TestScheduleDialog::cleanup()
{
    mDlg.reset();
}

// The caller owns the returned dialog. The seams carry plain pointers to members of this object,
// and the lambda captures it too.
TfrmSchedule *TestScheduleDialog::makeDialog()
{
    ScheduleEditorSeams seams;
    seams.boxes = &mBoxes;
    seams.urls = &mUrls;
    seams.rows = &mRows;
    seams.createRecord = [this](const ScheduleFields &f) {
        // The record is noted before the result is returned, so mCreated counts attempts, failed
        // ones included.
        mCreated << f;
        return mCreateResult;
    };
    return new TfrmSchedule(seams);
}

// Fills the dialog with an old record first, then opens it for a new one and checks that nothing
// of the old remains. The presets come from three places: the start date from the call, the time
// from the clock and the alarm from the settings.
void TestScheduleDialog::newScheduleOpensWithPresets()
{
    TfrmSchedule &d = *mDlg;
    // Fields left from an earlier modify must not leak into a new record.
    d.SetScheduleData(3, QStringLiteral("20230101"), 7, 8, 9, 1, 1, 30, 2023, 2, 1,
                      QStringLiteral("old"), QStringLiteral("https://old.example/"), true);
    d.SetMode(0);
    // The start date differs from the clock's date on purpose: it shows that the start follows the
    // call while the last date is preset to today, 15 May.
    d.SetCurentDate(QDate(2024, 6, 3));
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("新規予定の登録"));
    QCOMPARE(d.cmdAdd->text(), QStringLiteral("新規登録"));
    QVERIFY(d.cmdAdd->isDefault());
    QVERIFY(d.cmdNew->isHidden());
    QCOMPARE(d.dtDate->date(), QDate(2024, 6, 3));
    QCOMPARE(d.spinHH->value(), 12);
    QCOMPARE(d.spinNN->value(), 34);
    QCOMPARE(d.spinAlarm->value(), 25);
    QVERIFY(d.txtName->text().isEmpty());
    QCOMPARE(d.txtURL->text(), QStringLiteral("https://"));
    QVERIFY(!d.chkURL->isChecked());
    QVERIFY(!d.chkLoop->isChecked());
    QVERIFY(!d.chkAllDay->isChecked());
    QVERIFY(d.rdoDay->isChecked());
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 15));
    QVERIFY(!d.chkMonthKind->isChecked());
    QCOMPARE(d.cmbMonthKind->currentIndex(), 0);
    QCOMPARE(d.spinDaySpan->value(), 1);
    // Repetition is off, so everything belonging to it must be disabled. The casts give the list
    // one common type, and the object name in the message tells which widget failed.
    for (QWidget *w : {static_cast<QWidget *>(d.rdoDay), static_cast<QWidget *>(d.dtEnd),
                       static_cast<QWidget *>(d.spinDaySpan), static_cast<QWidget *>(d.Label12),
                       static_cast<QWidget *>(d.chkMonthKind), static_cast<QWidget *>(d.lblLoop)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(d.lblLoop->text(), QStringLiteral("__回繰り返します"));
    // 12:34 less the 25 minutes from the settings is 12:09 on the start date.
    QCOMPARE(d.lblAlarmTime->text(), QStringLiteral("→ 2024/06/03 12:09 に警告表示"));
    QCOMPARE(d.spinHH->maximum(), 23);
    QCOMPARE(d.spinNN->maximum(), 59);
    QCOMPARE(d.spinAlarm->maximum(), 360);
    QCOMPARE(d.spinDaySpan->minimum(), 1);
    QCOMPARE(d.spinDaySpan->maximum(), 1000);
    QCOMPARE(d.txtName->maxLength(), 255);

    // A new record with all defaults but a content: kind 0, last date = start date.
    d.txtName->setText(QStringLiteral("歯医者"));
    d.cmdAddClick();
    QVERIFY(!d.isVisible());
    QCOMPARE(mCreated.size(), 1);
    const ScheduleFields want{-1, QStringLiteral("20240603"), 12, 34, 25, 0, 0, 0, 2024, 6, 3,
                              QStringLiteral("歯医者"), QString(), false};
    QVERIFY(mCreated[0] == want);
    QVERIFY(mRows.calls.isEmpty());
}

// Calls the timer's handler directly instead of waiting a second, so the caption depends on the
// fake clock alone. Mode 1 without a record set still carries the caption of a new schedule.
void TestScheduleDialog::captionClockWaitsForTheHold()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(1);
    d.show();
    // While the hold is set, a tick must leave the caption as it is; the time appears with the
    // first tick after the release.
    gbTimerHold = true;
    d.Timer1Timer();
    QCOMPARE(d.windowTitle(), QStringLiteral("新規予定の登録"));
    gbTimerHold = false;
    mClock.set(QDateTime(QDate(2024, 5, 19), QTime(7, 5, 9)));
    d.Timer1Timer();
    QCOMPARE(d.windowTitle(), QStringLiteral("新規予定の登録 [現在：2024/05/19(日) 07:05:09]"));
    QVERIFY(d.Timer1->isActive());
    QCOMPARE(d.Timer1->interval(), 1000);
}

// Goes through the repeat kinds in one session, because a change must also disable what the kind
// before it had enabled. The counts are checked along the way from 1 to 10 May.
void TestScheduleDialog::enablingFollowsLoopKindAndAllDay()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(0);
    d.SetCurentDate(QDate(2024, 5, 1));
    d.show();
    d.chkLoop->click();
    QVERIFY(d.rdoWeek->isEnabled());
    QVERIFY(d.dtEnd->isEnabled());
    QVERIFY(!d.chkMonthKind->isEnabled());
    QVERIFY(!d.spinDaySpan->isEnabled());
    d.dtEnd->setDate(QDate(2024, 5, 10));
    // Both ends count: 1 May to 10 May are ten days.
    QCOMPARE(d.lblLoop->text(), QStringLiteral("10回繰り返します"));

    d.rdoMonth->click();
    QVERIFY(d.chkMonthKind->isEnabled());
    QVERIFY(d.cmbMonthKind->isEnabled());
    // Ten days contain no whole month, hence 0; the leading 約 marks the monthly count as
    // approximate.
    QCOMPARE(d.lblLoop->text(), QStringLiteral("約0回繰り返します"));
    d.chkMonthKind->setChecked(true);
    // Set to something other than the defaults so that the reset further down has something to
    // clear.
    d.cmbMonthKind->setCurrentIndex(2);

    d.rdoDaySpan->click();
    QVERIFY(!d.chkMonthKind->isEnabled());
    QVERIFY(d.spinDaySpan->isEnabled());
    QVERIFY(d.Label12->isEnabled());
    d.spinDaySpan->setValue(3);
    // A span of 3 from 1 May meets the 1st, 4th, 7th and 10th, which makes four.
    QCOMPARE(d.lblLoop->text(), QStringLiteral("4回繰り返します"));

    // Switching repetition off disables and resets: 毎日, end = start, month rule cleared.
    d.chkLoop->click();
    QVERIFY(!d.rdoDay->isEnabled());
    QVERIFY(!d.spinDaySpan->isEnabled());
    QVERIFY(d.rdoDay->isChecked());
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 1));
    QVERIFY(!d.chkMonthKind->isChecked());
    QCOMPARE(d.cmbMonthKind->currentIndex(), 0);
    QCOMPARE(d.lblLoop->text(), QStringLiteral("4回繰り返します"));  // kept while off

    // An all-day schedule has no time, so the time, alarm and browser fields are disabled
    // together, while the content can still be edited. The second click must bring them back.
    d.chkAllDay->click();
    for (QWidget *w : {static_cast<QWidget *>(d.spinHH), static_cast<QWidget *>(d.spinNN),
                       static_cast<QWidget *>(d.Button9), static_cast<QWidget *>(d.Button5),
                       static_cast<QWidget *>(d.spinAlarm), static_cast<QWidget *>(d.lblAlarmTime),
                       static_cast<QWidget *>(d.chkURL), static_cast<QWidget *>(d.txtURL),
                       static_cast<QWidget *>(d.cmdURL)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(d.txtName->isEnabled());
    d.chkAllDay->click();
    QVERIFY(d.spinHH->isEnabled());
    QVERIFY(d.cmdURL->isEnabled());
}

// Each button is checked from the state the previous one left, so the order of the steps matters
// for the expected values.
void TestScheduleDialog::shortcuts()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(0);
    d.SetCurentDate(QDate(2024, 5, 20));
    d.show();
    d.spinHH->setValue(23);
    d.spinNN->setValue(45);
    d.spinAlarm->setValue(30);
    d.Button1->click();  // 1H後 at 23: 0 on the same day
    QCOMPARE(d.spinHH->value(), 0);
    QCOMPARE(d.dtDate->date(), QDate(2024, 5, 20));
    // The hour wraps from 23 to 0 without touching the date: 00:45 less 30 minutes is 00:15 on the
    // same 20 May.
    QCOMPARE(d.lblAlarmTime->text(), QStringLiteral("→ 2024/05/20 00:15 に警告表示"));
    d.Button4->click();
    QCOMPARE(d.spinHH->value(), 4);
    d.Button5->click();
    QCOMPARE(d.spinNN->value(), 0);
    // The minute goes to 0 and the hour stays at 4; 04:00 less 30 minutes gives 03:30.
    QCOMPARE(d.lblAlarmTime->text(), QStringLiteral("→ 2024/05/20 03:30 に警告表示"));
    d.Button9->click();
    QCOMPARE(d.spinHH->value(), 12);
    QCOMPARE(d.spinNN->value(), 34);
    d.spinAlarm->setValue(0);
    // With alarm 0 there is no warning time to announce, so the text is emptied rather than
    // showing the start time.
    QVERIFY(d.lblAlarmTime->text().isEmpty());

    // Start-date shortcuts: with repetition off the last date follows the start date.
    d.Button6->click();
    QCOMPARE(d.dtDate->date(), QDate(2024, 5, 21));
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 21));
    d.Button7->click();
    QCOMPARE(d.dtDate->date(), QDate(2024, 5, 28));
    d.Button8->click();
    QCOMPARE(d.dtDate->date(), QDate(2024, 5, 15));

    // With repetition on the last date keeps its own shortcuts.
    d.chkLoop->click();
    d.rdoWeek->click();
    d.Button12->click();
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 22));
    // Weekly from 15 to 22 May meets both ends, so the count is 2.
    QCOMPARE(d.lblLoop->text(), QStringLiteral("2回繰り返します"));
    d.Button11->click();
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 23));
    d.Button6->click();
    QCOMPARE(d.dtDate->date(), QDate(2024, 5, 16));
    // The start moved by a day and the last date did not: it follows the start only while
    // repetition is off.
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 23));
    d.Button10->click();
    QCOMPARE(d.dtEnd->date(), QDate(2024, 5, 15));
    // The last date now lies one day before the start of 16 May, and the count still reads 1, not
    // 0 or less.
    QCOMPARE(d.lblLoop->text(), QStringLiteral("1回繰り返します"));
}

// Emptying the inner edit leaves a spin box without text. Leaving the field must turn that into a
// visible 0 in the hour, minute and alarm fields alike.
void TestScheduleDialog::emptiedSpinBecomesZeroOnLeaving()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(0);
    d.show();
    for (QSpinBox *spin : {d.spinHH, d.spinNN, d.spinAlarm}) {
        // The editor inside a spin box isn't reachable through its public interface, so it is
        // looked up as a child; clear() on it acts like a user deleting the digits.
        auto *edit = spin->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->clear();
        QVERIFY(spin->text().isEmpty());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // Sending the event directly makes the result independent of whether the test window
        // really has the focus.
        QApplication::sendEvent(spin, &out);
        QCOMPARE(spin->text(), QStringLiteral("0"));
        QCOMPARE(spin->value(), 0);
    }
    // Waits with events being processed, so the text may also be updated a little later. The alarm
    // is now 0, which leaves nothing to announce.
    QTRY_VERIFY(d.lblAlarmTime->text().isEmpty());
}

// Pairs the buttons with the number that is stored. A month end takes 3 plus the index of the
// list, so index 2 gives 5; a day span is stored times ten, so 3 gives 30 and the largest span,
// 1000, gives 10000. That keeps the spans apart from the kinds 0 to 7.
void TestScheduleDialog::kindSurvivesReopening_data()
{
    QTest::addColumn<RepeatChoice>("buttons");
    QTest::addColumn<int>("kind");
    QTest::newRow("毎日") << choice(RepeatButton::Day) << 0;
    QTest::newRow("毎週") << choice(RepeatButton::Week) << 1;
    QTest::newRow("毎月") << choice(RepeatButton::Month) << 2;
    QTest::newRow("月末") << choice(RepeatButton::Month, true, 0) << 3;
    QTest::newRow("月末：金") << choice(RepeatButton::Month, true, 1) << 4;
    QTest::newRow("月末：土") << choice(RepeatButton::Month, true, 2) << 5;
    QTest::newRow("隔週") << choice(RepeatButton::TwoWeeks) << 6;
    QTest::newRow("毎年") << choice(RepeatButton::Year) << 7;
    QTest::newRow("日間隔 3") << choice(RepeatButton::DaySpan, false, 0, 3) << 30;
    QTest::newRow("日間隔 1000") << choice(RepeatButton::DaySpan, false, 0, 1000) << 10000;
}

// Set the buttons as a user would, save into the list, reopen the row: the same buttons show.
void TestScheduleDialog::kindSurvivesReopening()
{
    QFETCH(RepeatChoice, buttons);
    QFETCH(int, kind);
    TfrmSchedule &d = *mDlg;
    d.SetMode(1);
    d.show();
    d.dtDate->setDate(QDate(2024, 7, 1));
    // Must come before the choice of a kind: the repeat buttons are disabled until then, and
    // click() on a disabled button does nothing.
    d.chkLoop->click();
    QRadioButton *r = buttons.button == RepeatButton::Day        ? d.rdoDay
                      : buttons.button == RepeatButton::Week     ? d.rdoWeek
                      : buttons.button == RepeatButton::TwoWeeks ? d.rdoTwoWeeks
                      : buttons.button == RepeatButton::Month    ? d.rdoMonth
                      : buttons.button == RepeatButton::Year     ? d.rdoYear
                                                                 : d.rdoDaySpan;
    r->click();
    if (buttons.bMonthEnd) {
        // Possible only for a monthly kind, since the month rule is enabled by that button.
        d.chkMonthKind->click();
        d.cmbMonthKind->setCurrentIndex(buttons.nMonthKind);
    }
    if (buttons.button == RepeatButton::DaySpan)
        d.spinDaySpan->setValue(buttons.nDaySpan);
    d.dtEnd->setDate(QDate(2025, 7, 1));
    d.txtName->setText(QStringLiteral("繰り返し"));
    d.cmdAddClick();
    QCOMPARE(mRows.calls.size(), 1);
    const FakeRows::Call c = mRows.calls[0];
    // Saving in mode 1 passes the record to the list with the selection flag set, and -1 as the
    // line because no row was being edited. The record writer must not be called.
    QVERIFY(c.bSelect);
    QCOMPARE(c.f.nLine, -1);
    QCOMPARE(c.f.nKind, kind);
    QCOMPARE(c.f.nLoop, 1);
    QVERIFY(mCreated.isEmpty());

    const ScheduleFields &f = c.f;
    d.SetMode(1);
    // The saved values are loaded as row 5 into the same dialog. The buttons must be worked out
    // again from the stored number alone.
    d.SetScheduleData(5, f.sYYYYMMDD, f.nHH, f.nNN, f.nAlarm, f.nOpen, f.nLoop, f.nKind, f.nYYYY2,
                      f.nMM2, f.nDD2, f.sName, f.sURL, f.bAllDay);
    d.show();
    // The number is compared as well as the buttons, so a reopened row that is saved unchanged
    // keeps its kind.
    QCOMPARE(KindFromRepeat(d.Repeat()), kind);
    QCOMPARE(d.Repeat().button, buttons.button);
    QCOMPARE(d.chkMonthKind->isChecked(), buttons.bMonthEnd);
    if (buttons.bMonthEnd)
        QCOMPARE(d.cmbMonthKind->currentIndex(), buttons.nMonthKind);
    QCOMPARE(d.spinDaySpan->isEnabled(), buttons.button == RepeatButton::DaySpan);
    QCOMPARE(d.chkMonthKind->isEnabled(), buttons.button == RepeatButton::Month);
    QVERIFY(d.chkLoop->isChecked());
    QCOMPARE(d.dtDate->date(), QDate(2024, 7, 1));
    QCOMPARE(d.dtEnd->date(), QDate(2025, 7, 1));
}

// Saves the same row once over itself and once as a new one, then closes without saving. The calls
// add up in mRows, so the later checks use the second entry and the unchanged count.
void TestScheduleDialog::modifyAndSaveAsNew()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(1);
    d.SetScheduleData(4, QStringLiteral("20240229"), 0, 10, 30, 1, 0, 0, 2024, 2, 29,
                      QStringLiteral("会議"), QStringLiteral("https://example.com/"), false);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("予定の修正"));
    QCOMPARE(d.cmdAdd->text(), QStringLiteral("修正"));
    QVERIFY(!d.cmdNew->isHidden());
    QCOMPARE(d.dtDate->date(), QDate(2024, 2, 29));
    QCOMPARE(d.spinNN->value(), 10);
    QVERIFY(d.chkURL->isChecked());
    QCOMPARE(d.txtURL->text(), QStringLiteral("https://example.com/"));
    // 00:10 less 30 minutes goes back over midnight to 28 February at 23:40.
    QCOMPARE(d.lblAlarmTime->text(), QStringLiteral("→ 2024/02/28 23:40 に警告表示"));

    d.txtName->setText(QStringLiteral("会議2"));
    d.cmdAddClick();
    QCOMPARE(mRows.calls.size(), 1);
    QCOMPARE(mRows.calls[0].f.nLine, 4);
    QCOMPARE(mRows.calls[0].f.sName, QStringLiteral("会議2"));
    QCOMPARE(mRows.calls[0].f.nOpen, 1);

    // "新規登録" of a modify adds a new row and leaves the modified one alone.
    d.SetMode(1);
    d.SetScheduleData(4, QStringLiteral("20240229"), 0, 10, 30, 1, 0, 0, 2024, 2, 29,
                      QStringLiteral("会議"), QStringLiteral("https://example.com/"), true);
    d.show();
    QVERIFY(d.chkAllDay->isChecked());
    QVERIFY(!d.spinHH->isEnabled());
    d.cmdNewClick();
    QCOMPARE(mRows.calls.size(), 2);
    QCOMPARE(mRows.calls[1].f.nLine, -1);
    QVERIFY(mRows.calls[1].f.bAllDay);
    // The record was loaded with 0:10 and an alarm of 30. As an all-day schedule it is stored with
    // zeros, so no hidden time remains in it.
    QCOMPARE(mRows.calls[1].f.nHH, 0);
    QCOMPARE(mRows.calls[1].f.nNN, 0);
    QCOMPARE(mRows.calls[1].f.nAlarm, 0);
    // The launch was cleared for the all-day record, then the address brought the question.
    QCOMPARE(mBoxes.shown, QStringList{QStringLiteral("指定時刻にブラウザ起動をしますか？")});

    // Closing after a modify hands nothing on.
    d.SetMode(1);
    d.SetScheduleData(2, QStringLiteral("20240301"), 8, 0, 0, 0, 0, 0, 2024, 3, 1,
                      QStringLiteral("x"), QString(), false);
    d.show();
    d.txtName->setText(QStringLiteral("changed"));
    d.cmdCloseClick();
    QVERIFY(!d.isVisible());
    QCOMPARE(mRows.calls.size(), 2);
}

// A failed write must cost the user nothing: the window stays, the content stays, and the box
// passes on the reason it was given.
void TestScheduleDialog::calendarSaveFailureKeepsDialogOpen()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(0);
    d.SetCurentDate(QDate(2024, 5, 20));
    d.show();
    d.txtName->setText(QStringLiteral("会議"));
    mCreateResult = WriteResult{false, QStringLiteral("/data/Schedule.dat に書き込めません")};
    d.cmdAddClick();
    QVERIFY(d.isVisible());
    QCOMPARE(mCreated.size(), 1);
    QCOMPARE(mBoxes.shown.size(), 1);
    QVERIFY(mBoxes.shown[0].startsWith(QStringLiteral("予定を保存できませんでした。")));
    QVERIFY(mBoxes.shown[0].contains(QStringLiteral("/data/Schedule.dat")));
    QCOMPARE(d.txtName->text(), QStringLiteral("会議"));
    // A second try that succeeds adds the record once.
    mCreateResult = WriteResult{true, {}};
    d.cmdAddClick();
    QVERIFY(!d.isVisible());
    // Two attempts, of which the first reported failure. The dialog closes as accepted only after
    // the second.
    QCOMPARE(mCreated.size(), 2);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

// Tries a save with a bad address and then one with an empty content as well. A refusal must
// change neither the address nor the record list, and must lead the user to the field concerned.
void TestScheduleDialog::validationKeepsInputAndFocus()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(0);
    d.show();
    d.chkURL->setChecked(true);
    d.txtName->setText(QStringLiteral("会議\n"));
    d.txtURL->setText(QStringLiteral("file:///etc/passwd"));
    d.cmdAddClick();
    QVERIFY(d.isVisible());
    QVERIFY(mCreated.isEmpty());
    QCOMPARE(mBoxes.shown, QStringList{QStringLiteral("URLを入力してください。")});
    QCOMPARE(d.txtURL->text(), QStringLiteral("file:///etc/passwd"));
    // The line break at the end was removed from the content even though the save was refused.
    QCOMPARE(d.txtName->text(), QStringLiteral("会議"));
    // focusWidget() names the child that would have the focus, so this holds even if the window
    // isn't active.
    QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.txtURL));
    d.txtName->clear();
    d.cmdAddClick();
    // The address is still unacceptable at this point, so this message also shows that the content
    // is checked before the address.
    QCOMPARE(mBoxes.shown.last(), QStringLiteral("内容を入力してください。"));
    QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.txtName));
}

// Uses the button that opens the address at once, without saving. An empty field is ignored
// silently, a foreign scheme brings the same message as a save does, and the single recorded
// address shows that the refused one did not get through.
void TestScheduleDialog::openNowRefusesOtherSchemes()
{
    TfrmSchedule &d = *mDlg;
    d.SetMode(0);
    d.show();
    d.txtURL->clear();
    d.cmdURLClick();  // empty: nothing at all
    QVERIFY(mBoxes.shown.isEmpty());
    d.txtURL->setText(QStringLiteral("file:///etc/passwd"));
    d.cmdURLClick();
    QCOMPARE(mBoxes.shown, QStringList{QStringLiteral("URLを入力してください。")});
    d.txtURL->setText(QStringLiteral("https://example.com/page"));
    d.cmdURLClick();
    QCOMPARE(mUrls.opened, QStringList{QStringLiteral("https://example.com/page")});
}

// Widgets need a full application object, unlike tests that work on logic alone.
QTEST_MAIN(TestScheduleDialog)
#include "test_scheduledialog.moc"
