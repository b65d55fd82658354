// The backup windows: the settings page, the restore dialog and the explanation, driven as a user
// drives them, over a real backup engine in a temporary data folder.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "backup/BackUpClock.h"
#include "backup/BackUpPage.h"
#include "backup/ZTBackUpInfo.h"
#include "backup/ZTBackUpMemo.h"
#include "fakes/ScriptedBoxes.h"
#include "platform/TextCodec.h"
#include "settings_dialog/ZTEnv.h"
#include "BackUpFixture.h"

using namespace zt;
using namespace zt::test;

namespace {

// The main window's memos as the restore dialog sees them.
struct FakeMemos {
    // Indexed from 0, like the tab rows, while the text counts from 1: texts[0] is "current 1",
    // texts[29] is "current 30".
    QStringList texts;
    // Tab index and text of each write, in call order, so a test can check which memo was
    // overwritten as well as with what.
    QList<QPair<int, QString>> writes;
    // Counts attempts, not successes: it goes up before safetyFails is looked at.
    int safetyBackUps = 0;
    // When set, the safety back-up reports a failure and the engine isn't called, so no folder
    // appears on disk.
    bool safetyFails = false;

    FakeMemos()
    {
        for (int i = 0; i < 30; ++i)
            texts << QStringLiteral("current %1").arg(i + 1);
    }
};

// The member order matters. The engine is built from f, so f comes first, and the dialog comes
// last so that it is destroyed before the engine, memos and boxes that its seams point to. The
// lambdas capture this, so an object of this type must stay where it was built.
struct RestoreSetUp {
    BackUpFixture f;
    BackUpEngine engine{f.sources()};
    FakeMemos memos;
    ScriptedBoxes boxes;
    std::unique_ptr<TfrmBackUpMemo> dialog;

    RestoreSetUp()
    {
        f.makeBackUp(QStringLiteral("20240514_060000"), {0, 1, 2, 3, 4});  // 30 hours before "now"
        // Holds memo 1 alone, so every other tab of this back-up has nothing to show. It also has
        // no TabName.txt.
        f.makeBackUp(QStringLiteral("20240510_120000"), {0});
        writeBytes(f.root() + QStringLiteral("/20240514_060000/TabName.txt"),
                   encodeText(QStringLiteral("買い物\r\n仕事\r\n"), TextEncoding::Cp932));
        // The seams read and write memos at the moment they are called. A test can therefore
        // change texts after construction and the dialog sees the change at its next read.
        BackUpMemoSeams s;
        s.engine = &engine;
        s.boxes = &boxes;
        s.currentText = [this](int n) { return memos.texts.value(n); };
        s.tabName = [](int n) { return QStringLiteral("タブ%1").arg(n + 1); };
        // Records the write and also updates texts. Without the update isUpdateMemo would go on
        // reporting a difference after a save, and closing would bring up the save question.
        s.writeMemo = [this](int n, const QString &text) {
            memos.writes.append({n, text});
            memos.texts[n] = text;
            return true;
        };
        // True means that the text equals the stored memo, so there is nothing to save.
        s.isUpdateMemo = [this](int n, const QString &text) { return memos.texts.value(n) == text; };
        s.safetyBackUp = [this] {
            ++memos.safetyBackUps;
            if (memos.safetyFails) {
                BackUpResult r;
                r.failures << QStringLiteral("データバックアップフォルダの作成失敗\r\n作成フォルダ名 = x");
                return r;
            }
            // A real back-up in the temporary folder, so a test can look for its name and its
            // files afterwards.
            return engine.SaveBackUpData(1, 5);
        };
        dialog = std::make_unique<TfrmBackUpMemo>(s);
    }
    // May be called again on the same dialog after it was closed, which is how the tests get a
    // second showing. A failing QVERIFY returns from this function only: the test is marked as
    // failed, but its body carries on.
    void show()
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
};

}  // namespace

// QTest runs the private slots in declaration order, and a slot ending in _data supplies the rows
// for the test it is named after. Each test builds its own fixture as local variables, so nothing
// carries over from one test or row to the next.
class TestBackUpWindows : public QObject {
    Q_OBJECT
private slots:
    void restoreShowsNewestWithStatusTexts();
    void restoreNamingForAllTabs();
    void lowerPaneStartsFromTheEditor();
    void saveQuestion_data();
    void saveQuestion();
    void safetyBackUpBeforeTheFirstOverwrite();
    void safetyBackUpFails();
    void wholeMemoCopy();
    void coupling_data();
    void coupling();
    void pageLoadsAndWritesSettings();
    void pageControlsFollowTheInterval_data();
    void pageControlsFollowTheInterval();
    void pageBackUpNow_data();
    void pageBackUpNow();
    void pageDelete_data();
    void pageDelete();
    void infoAndSettingsDialog();
};

void TestBackUpWindows::restoreShowsNewestWithStatusTexts()
{
    RestoreSetUp t;
    // Not a time-stamped name, so the list must leave it out: the count below is 2 although the
    // folder now holds three directories.
    t.f.makeBackUp(QStringLiteral("my old stuff"));
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("バックアップされたメモ情報からの復元"));
    QCOMPARE(d.lstBackUpDir->count(), 2);
    QCOMPARE(d.lstBackUpDir->item(0)->text(), QStringLiteral("20240514_060000"));
    QCOMPARE(d.upperText(), QStringLiteral("backup memo 1"));
    // The age is in whole days, rounded down: from 14 May 06:00 to 15 May 12:00 is 30 hours, which
    // gives 1.
    QCOMPARE(d.StatusPanel(0), QStringLiteral("1日前のBackUp [2024/05/14(火) 06:00:00]"));
    QCOMPARE(d.StatusPanel(1), QStringLiteral("買い物"));
    QCOMPARE(d.StatusPanel(2), QStringLiteral("→"));
    QCOMPARE(d.StatusPanel(3), QStringLiteral("タブ1"));
    QCOMPARE(d.TabControl1->tabText(2), QStringLiteral("メモ3"));  // TabName.txt has two lines
    // The lower captions come from the tabName seam, not from the back-up, so index 29 gives タブ30
    // whichever back-up is selected.
    QCOMPARE(d.TabControl2->tabText(29), QStringLiteral("タブ30"));
    // The older backup has no TabName.txt: the row's own captions.
    d.lstBackUpDir->setCurrentRow(1);
    QCOMPARE(d.TabControl1->tabText(0), QStringLiteral("メモ1"));
    // From 10 May 12:00 to 15 May 12:00 is exactly 5 days. Four characters are enough to cover the
    // number and its unit.
    QCOMPARE(d.StatusPanel(0).left(4), QStringLiteral("5日前の"));
    QCOMPARE(d.upperText(), QStringLiteral("backup memo 1"));
    // A tab whose memo the backup lacks: the warning line, and no copy.
    d.TabControl1->setCurrentIndex(1);
    QCOMPARE(d.upperText(), TfrmBackUpMemo::WarningLine());
    QVERIFY(d.backUpFileName().isEmpty());
    d.ToolButton2Click();
    QCOMPARE(t.boxes.shown.last(), QStringLiteral("バックアップファイルが削除されています!!"));
    // The rows are still coupled, so choosing upper tab 2 also moved the lower row to tab 2. The
    // refused copy left that memo's text untouched.
    QCOMPARE(d.lowerText(), QStringLiteral("current 2"));
}

void TestBackUpWindows::restoreNamingForAllTabs()
{
    RestoreSetUp t;
    QList<int> all;
    for (int n = 0; n < 30; ++n)
        all << n;
    // One hour before the fixture's "now" and newer than the two from the set-up, so it heads the
    // list and is the one the dialog opens with.
    t.f.makeBackUp(QStringLiteral("20240515_110000"), all);
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    // Counts down because the row starts at index 0. Each step, the last one to 0 included, is
    // then a real change of tab, whereas setting the current index again would signal nothing. The
    // lower pane follows through the coupling.
    for (int n = 29; n >= 0; --n) {
        d.TabControl1->setCurrentIndex(n);
        QCOMPARE(d.upperText(), QStringLiteral("backup memo %1").arg(n + 1));
        QCOMPARE(d.lowerText(), QStringLiteral("current %1").arg(n + 1));
    }
}

void TestBackUpWindows::lowerPaneStartsFromTheEditor()
{
    RestoreSetUp t;
    // The no-break space at the end is deliberate: QPlainTextEdit::toPlainText() turns it into an
    // ordinary space, so lowerText() has to get the text another way for the comparison to hold.
    t.memos.texts[0] = QStringLiteral("typed a moment ago, not saved yet\nline 2\u00A0");
    t.show();
    QCOMPARE(t.dialog->lowerText(), t.memos.texts[0]);
    t.dialog->cmdClose->click();
    QVERIFY(t.boxes.shown.isEmpty());  // nothing typed in the pane: no question
    // Typed on in the main window; the next showing starts from that.
    t.memos.texts[0] += QStringLiteral("\nmore");
    t.show();
    QCOMPARE(t.dialog->lowerText(), t.memos.texts[0]);
    // 元に戻す brings back the editor's text.
    t.dialog->Memo2->setPlainText(QStringLiteral("scribble"));
    t.dialog->cmdCancel->click();
    QCOMPARE(t.dialog->lowerText(), t.memos.texts[0]);
    // Neither closing nor undoing may reach writeMemo.
    QVERIFY(t.memos.writes.isEmpty());
}

void TestBackUpWindows::saveQuestion_data()
{
    QTest::addColumn<bool>("byClosing");  // else by switching the lower tab
    QTest::addColumn<bool>("yes");
    QTest::newRow("switch tab, No") << false << false;
    QTest::newRow("switch tab, Yes") << false << true;
    QTest::newRow("close, No") << true << false;
    QTest::newRow("close, Yes") << true << true;
}

// Leaving a changed lower pane brings up one question, whether by closing or by switching tabs.
// Yes writes the text to the memo being left, and No drops it.
void TestBackUpWindows::saveQuestion()
{
    QFETCH(bool, byClosing);
    QFETCH(bool, yes);
    RestoreSetUp t;
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    // Uncoupled, so that the tab switch below moves the lower row alone and the upper pane stays
    // on memo 1.
    d.cmdSynchro->setChecked(false);
    d.ToolButton2Click();  // the backup's memo 1 into the lower pane
    QCOMPARE(d.lowerText(), QStringLiteral("backup memo 1"));
    // Queued before the action, because the question is asked and answered while the click or the
    // tab change is still being handled.
    t.boxes.answers << (yes ? BoxAnswer::Yes : BoxAnswer::No);
    if (byClosing)
        d.cmdClose->click();
    else
        d.TabControl2->setCurrentIndex(2);
    QCOMPARE(t.boxes.shown, QStringList{QStringLiteral("変更内容を保存しますか？\r\n")});
    QCOMPARE(t.boxes.icons.value(0), BoxIcon::Warning);
    // The write goes to index 0, the tab being left, and not to index 2, the tab being entered.
    // Saving by this route takes the safety back-up as well.
    if (yes) {
        QCOMPARE(t.memos.writes, (QList<QPair<int, QString>>{{0, QStringLiteral("backup memo 1")}}));
        QCOMPARE(t.memos.safetyBackUps, 1);
    } else {
        QVERIFY(t.memos.writes.isEmpty());
        QCOMPARE(t.memos.texts[0], QStringLiteral("current 1"));
    }
    // The switch goes ahead after either answer, so the pane shows the memo of index 2.
    if (!byClosing)
        QCOMPARE(d.lowerText(), QStringLiteral("current 3"));
}

// One safety back-up is taken per showing, before its first overwrite. Later overwrites in the
// same showing add none, and closing and showing again starts afresh.
void TestBackUpWindows::safetyBackUpBeforeTheFirstOverwrite()
{
    RestoreSetUp t;
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    d.ToolButton2Click();
    d.cmdUpdate->click();
    // The memo's old text is in an on-demand backup made before the write.
    QCOMPARE(t.memos.safetyBackUps, 1);
    // The fixture's fixed "now", 15 May 2024 12:00:00, followed by the suffix of an on-demand
    // back-up.
    const QString safety = QStringLiteral("20240515_120000_Zetto");
    QCOMPARE(t.engine.BackUpNames().first(), safety);
    // These bytes come from the fixture's data folder, which the engine copies. FakeMemos keeps
    // its texts in memory only, so "current 1" isn't expected here.
    QCOMPARE(fileBytes(t.f.root() + u'/' + safety + QStringLiteral("/zetto.zte")), QByteArray("memo1\r\n"));
    QCOMPARE(t.memos.texts[0], QStringLiteral("backup memo 1"));
    // A second overwrite in the same showing: no second copy.
    d.Memo2->setPlainText(QStringLiteral("edited again"));
    d.cmdUpdate->click();
    QCOMPARE(t.memos.safetyBackUps, 1);
    QCOMPARE(t.memos.writes.size(), 2);
    d.cmdClose->click();
    // The next showing takes one again before its first overwrite.
    t.show();
    d.Memo2->setPlainText(QStringLiteral("third"));
    d.cmdUpdate->click();
    QCOMPARE(t.memos.safetyBackUps, 2);
    // No box in either showing: closing after an update finds the pane equal to the memo and asks
    // nothing.
    QVERIFY(t.boxes.shown.isEmpty());
}

// When the safety back-up fails, the user decides whether to overwrite without one. No leaves the
// memo alone, and the button can then be pressed again.
void TestBackUpWindows::safetyBackUpFails()
{
    RestoreSetUp t;
    t.memos.safetyFails = true;
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    d.ToolButton2Click();
    t.boxes.answers << BoxAnswer::No;
    d.cmdUpdate->click();
    QCOMPARE(t.boxes.shown.size(), 1);
    QVERIFY(t.boxes.shown[0].contains(QStringLiteral("バックアップを取らずに")));
    QVERIFY(t.memos.writes.isEmpty());
    // safetyFails is still set, so this write goes through without any copy having been made.
    t.boxes.answers << BoxAnswer::Yes;
    d.cmdUpdate->click();
    QCOMPARE(t.memos.writes.size(), 1);
}

// In the byte string below, the literal is split before "b" because a hex escape takes in every
// hex digit after it, and \xA0b would be read as one escape.
void TestBackUpWindows::wholeMemoCopy()
{
    RestoreSetUp t;
    // Every character of the backup reaches the lower pane: a no-break space, a tab, CR LF.
    writeBytes(t.f.root() + QStringLiteral("/20240514_060000/zetto.zte"),
               QByteArray("\xEF\xBB\xBF") + "a\xC2\xA0" "b\tc\r\n\xE6\x97\xA5\r\n");
    // Shown only after the file has been rewritten, so the dialog reads the new bytes.
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    d.ToolButton2Click();
    // The leading byte order mark is gone, C2 A0 has become U+00A0, E6 97 A5 has become 日, and
    // each CR LF is a single line feed.
    QCOMPARE(d.lowerText(), QStringLiteral("a\u00A0b\tc\n日\n"));
    d.cmdUpdate->click();
    QCOMPARE(t.memos.writes.value(0).second, QStringLiteral("a\u00A0b\tc\n日\n"));
    // Part of it: copy the upper selection, paste at the lower caret.
    d.Memo1->selectAll();
    d.ToolButton5Click();
    d.Memo2->setPlainText(QStringLiteral("X"));
    // setPlainText leaves the caret at the start, so without this move the paste would land before
    // the X.
    d.Memo2->moveCursor(QTextCursor::End);
    d.ToolButton6Click();
    QCOMPARE(d.lowerText(), QStringLiteral("Xa\u00A0b\tc\n日\n"));
}

// The last two columns are the tab indexes expected after the fifth tab, index 4, is clicked in
// one of the rows. A row that stays put keeps index 0.
void TestBackUpWindows::coupling_data()
{
    QTest::addColumn<bool>("synchro");
    QTest::addColumn<bool>("clickUpper");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::newRow("coupled, upper row") << true << true << 4 << 4;
    QTest::newRow("coupled, lower row") << true << false << 4 << 4;
    QTest::newRow("apart, upper row") << false << true << 4 << 0;
    QTest::newRow("apart, lower row") << false << false << 0 << 4;
}

void TestBackUpWindows::coupling()
{
    QFETCH(bool, synchro);
    QFETCH(bool, clickUpper);
    QFETCH(int, upper);
    QFETCH(int, lower);
    RestoreSetUp t;
    t.show();
    TfrmBackUpMemo &d = *t.dialog;
    // Coupling is on when the dialog opens. The rows that test it off have to switch it off first.
    QVERIFY(d.cmdSynchro->isChecked());
    d.cmdSynchro->setChecked(synchro);
    QTabBar *row = clickUpper ? d.TabControl1 : d.TabControl2;
    // A real mouse click at the middle of the tab, in the tab bar's own coordinates, so the path
    // from user input is tested and not just setCurrentIndex.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->tabRect(4).center());
    QCOMPARE(d.TabControl1->currentIndex(), upper);
    QCOMPARE(d.TabControl2->currentIndex(), lower);
    QCOMPARE(d.upperText(), QStringLiteral("backup memo %1").arg(upper + 1));
    QCOMPARE(d.lowerText(), QStringLiteral("current %1").arg(lower + 1));
    // The last panel names the lower tab, which matters in the uncoupled rows: with upper 4 and
    // lower 0 it must read タブ1.
    QCOMPARE(d.StatusPanel(3), QStringLiteral("タブ%1").arg(lower + 1));
}

void TestBackUpWindows::pageLoadsAndWritesSettings()
{
    // Weekday and Max are out of range on purpose, while Offset, Day and Time are valid. List
    // values count from 0, so Day=4 is shown as 5日.
    BackUpFixture f("[BackUp]\r\nOffset=2\r\nWeekday=9\r\nDay=4\r\nTime=19\r\nMax=150\r\n");
    BackUpEngine engine(f.sources());
    BackUpClock clock(engine, nullptr);
    ScriptedBoxes boxes;
    TBackUpPage page(clock, {&boxes, {}, {}});
    QCOMPARE(page.cmbBackUp1->currentText(), QStringLiteral("毎月"));
    QCOMPARE(page.cmbBackUp11->currentText(), QStringLiteral("日曜日"));
    QCOMPARE(page.cmbBackUp12->currentText(), QStringLiteral("5日"));
    // The time is stored as a count of half hours: 19 × 30 minutes is 570 minutes, or 09:30. A day
    // has 48 such steps, so the last index is 47.
    QCOMPARE(page.cmbBackUp20->currentText(), QStringLiteral("09:30"));
    QCOMPARE(page.cmbBackUp20->count(), 48);
    QCOMPARE(page.spnBackUp30->value(), 99);
    // Unlike the lists, the spin box has its corrected value stored as soon as the page loads: 150
    // has already become 99.
    QCOMPARE(ReadSettingInteger(REG_BackUpMax), 99);
    QCOMPARE(ReadSettingInteger(REG_BackUpWeek), 9);  // a list's corrected value stays as stored
    page.cmbBackUp11->setCurrentIndex(6);
    page.cmbBackUp20->setCurrentIndex(47);
    page.spnBackUp30->setValue(7);
    page.cmbBackUp1->setCurrentIndex(1);
    QCOMPARE(ReadSettingInteger(REG_BackUpWeek), 6);
    QCOMPARE(ReadSettingInteger(REG_BackUpTime), 47);
    QCOMPARE(ReadSettingInteger(REG_BackUpMax), 7);
    // Day was not touched, so the schedule compared below still holds the 4 from the file among
    // the four new values.
    QCOMPARE(ReadSettingInteger(REG_BackUpOffset), 1);
    // The clock uses them at once.
    QCOMPARE(clock.schedule(), (BackUpSchedule{1, 6, 4, 47, 7}));
    QCOMPARE(page.Label26->text(), QStringLiteral("にデータのバックアップを、最大              世代分、保存する"));
    QCOMPARE(page.Label25->text(), QStringLiteral("の"));
}

void TestBackUpWindows::pageControlsFollowTheInterval_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("weekday");
    QTest::addColumn<bool>("day");
    QTest::newRow("daily") << 0 << false << false;
    QTest::newRow("weekly") << 1 << true << false;
    QTest::newRow("monthly") << 2 << false << true;
}

void TestBackUpWindows::pageControlsFollowTheInterval()
{
    QFETCH(int, offset);
    QFETCH(bool, weekday);
    QFETCH(bool, day);
    BackUpFixture f;
    BackUpEngine engine(f.sources());
    BackUpClock clock(engine, nullptr);
    TBackUpPage page(clock);
    // Needed for the checks below: isVisible() is false for any child of a window that hasn't been
    // shown.
    page.show();
    page.cmbBackUp1->setCurrentIndex(offset);
    QCOMPARE(page.cmbBackUp11->isVisible(), weekday);
    QCOMPARE(page.cmbBackUp12->isVisible(), day);
    QVERIFY(page.cmbBackUp20->isVisible());
}

void TestBackUpWindows::pageBackUpNow_data()
{
    QTest::addColumn<bool>("rootIsAFile");
    QTest::newRow("succeeds") << false;
    QTest::newRow("the folder cannot be made") << true;
}

// An ordinary file at the path of the back-up root keeps the folder from being made. Either way
// one click gives exactly one box, an error or a confirmation.
void TestBackUpWindows::pageBackUpNow()
{
    QFETCH(bool, rootIsAFile);
    BackUpFixture f;
    if (rootIsAFile)
        writeBytes(f.root(), "file");
    else
        f.makeBackUp(QStringLiteral("20240101_120000"));
    BackUpEngine engine(f.sources());
    BackUpClock clock(engine, nullptr);
    ScriptedBoxes boxes;
    TBackUpPage page(clock, {&boxes, {}, {}});
    page.Button1->click();
    QCOMPARE(boxes.shown.size(), 1);
    if (rootIsAFile) {
        QVERIFY(boxes.shown[0].startsWith(QStringLiteral("データバックアップフォルダの作成失敗\r\n作成フォルダ名 = ")));
        QCOMPARE(boxes.icons[0], BoxIcon::Error);
        QCOMPARE(page.lstBackUpDir->count(), 0);
    } else {
        QCOMPARE(boxes.shown[0], QStringLiteral("現在の状態をバックアップしました。"));
        // The page refreshes its list by itself. The new back-up, from May, comes before the one
        // from January.
        QCOMPARE(page.lstBackUpDir->count(), 2);
        QCOMPARE(page.lstBackUpDir->item(0)->text(), QStringLiteral("20240515_120000_Zetto"));
    }
}

// The second column is the list expected afterwards, newest first. The folder "not a backup" is in
// neither row because it is never listed.
void TestBackUpWindows::pageDelete_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Yes") << BoxAnswer::Yes << QStringList{"20240101_120000"};
    QTest::newRow("No") << BoxAnswer::No << QStringList{"20240301_101010_Zetto", "20240101_120000"};
}

void TestBackUpWindows::pageDelete()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(QStringList, after);
    BackUpFixture f;
    f.makeBackUp(QStringLiteral("20240101_120000"));
    f.makeBackUp(QStringLiteral("20240301_101010_Zetto"));
    f.makeBackUp(QStringLiteral("not a backup"));
    BackUpEngine engine(f.sources());
    BackUpClock clock(engine, nullptr);
    ScriptedBoxes boxes;
    TBackUpPage page(clock, {&boxes, {}, {}});
    // No selection: nothing is asked.
    page.lstBackUpDir->setCurrentRow(-1);
    page.cmdBackUpDelDir->click();
    QVERIFY(boxes.shown.isEmpty());
    // Row 0 is the newest, 20240301_101010_Zetto, the name that the question has to quote.
    page.lstBackUpDir->setCurrentRow(0);
    boxes.answers << answer;
    page.cmdBackUpDelDir->click();
    QCOMPARE(boxes.shown, QStringList{QStringLiteral("下記バックアップファイルを削除します\r\n20240301_101010_Zetto")});
    QCOMPARE(boxes.icons[0], BoxIcon::Warning);
    QStringList listed;
    for (int i = 0; i < page.lstBackUpDir->count(); ++i)
        listed << page.lstBackUpDir->item(i)->text();
    QCOMPARE(listed, after);
    // A folder that isn't a back-up must still be there after either answer.
    QVERIFY(QFileInfo(f.root() + QStringLiteral("/not a backup")).isDir());
}

void TestBackUpWindows::infoAndSettingsDialog()
{
    TfrmBackUpInfo info;
    QCOMPARE(info.windowTitle(), QStringLiteral("データ・バックアップの補足説明"));
    const QStringList lines = info.textArea()->toPlainText().split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("データ・バックアップでは下記ファイルを指定され日時に自動バックアップします。"));
    QCOMPARE(lines.value(3), QStringLiteral("\u30001.すべてのメモ情報（メモ1～30）"));
    QCOMPARE(lines.value(7), QStringLiteral("■バックアップ先"));
    // Pins the length of the text, so a line added or dropped fails here even if the lines checked
    // above still match.
    QCOMPARE(lines.size(), 11);

    BackUpFixture f;
    BackUpEngine engine(f.sources());
    BackUpClock clock(engine, nullptr);
    int infoShown = 0, restoreShown = 0;
    // Declared after the engine and the clock, so it is destroyed first, and the page it has taken
    // in goes with it while the clock that the page refers to still exists.
    TfrmEnv env{EnvSeams{}};
    // No message boxes are supplied, since this test presses only the two buttons that call the
    // counting functions.
    auto *page = new TBackUpPage(clock, {nullptr, [&] { ++infoShown; }, [&] { ++restoreShown; }});
    env.setBackUpPage(page);
    // The tab is looked up through the page's parent, because setBackUpPage puts the page inside a
    // container and it is the container that the tab widget holds.
    QCOMPARE(env.pages()->tabText(env.pages()->indexOf(page->parentWidget())), QStringLiteral("データ・バックアップ"));
    page->cmdBackUpInfo->click();
    page->cmdBackUpRest->click();
    QCOMPARE(infoShown, 1);
    QCOMPARE(restoreShown, 1);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBackUpWindows)
#include "test_backupwindows.moc"
