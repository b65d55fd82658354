// The balloon list and its editor as the user meets them: what the grid shows, the buttons, the
// editor's controls, and the file written when the list closes.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "balloon/BalloonHintBook.h"
#include "balloon/BalloonFiles.h"
#include "balloon/ZTBalloonHint.h"
#include "balloon/ZTBalloonHintList.h"
#include "fakes/FakeClock.h"
#include "fakes/ScriptedBoxes.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

using namespace zt;
using namespace zt::test;

namespace {

// The list and its editor wired as the program wires them, with the editor driven by a script
// instead of a person: `fill` sets the editor's controls once it has opened.
struct Fixture {
    // The order of these members matters. They are destroyed from last to first, so the two
    // windows go before the boxes and the book they refer to.
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0, 30))};
    QString format = QStringLiteral("hh:nn");
    BalloonHintBook book{[this] { return format; }};
    ScriptedBoxes boxes;
    std::unique_ptr<TfrmBalloonHint> editor;
    std::unique_ptr<TfrmBalloonHintList> list;
    std::function<void(TfrmBalloonHint &)> fill;
    bool useNew = false;  // "save as new" instead of the default button
    // Counts the times the list asked for the editor, so a test can also prove that it was not
    // opened.
    int editorOpened = 0;

    explicit Fixture(const QStringList &lines = {})
    {
        setClock(&clock);
        // With no lines there is no file at all, so the book starts from a missing file, which it
        // loads as an empty list.
        if (!lines.isEmpty())
            writeRaw(file(), cp932(joinLinesCrLf(lines)));
        book.Load(file());
        editor = std::make_unique<TfrmBalloonHint>(book, &boxes);
        BalloonHintListSeams seams;
        seams.boxes = &boxes;
        // Stands in for the modal editor. It uses show() and direct clicks, so the whole edit is
        // over when the list's button click returns and no event loop can block the test.
        seams.editEntry = [this](int nNo) {
            ++editorOpened;
            editor->SetNo(nNo);
            editor->show();
            // Must come after show(), because opening fills the controls from the entry or the
            // clock and would overwrite what the script has set.
            if (fill)
                fill(*editor);
            if (useNew)
                editor->cmdNew->click();
            else
                editor->cmdAdd->click();
            // A refused save leaves the editor on screen, so success needs both the accepted
            // result and a closed window. The hide() after it clears away an editor that was
            // refused.
            const bool saved = editor->result() == QDialog::Accepted && !editor->isVisible();
            editor->hide();
            return saved;
        };
        list = std::make_unique<TfrmBalloonHintList>(book, seams);
    }
    // The clock is a member of this fixture, so the global pointer is reset before the member is
    // destroyed.
    ~Fixture() { setClock(nullptr); }

    QString file() const { return dir.filePath(QStringLiteral("BalloonHint.dat")); }
    // Buttons are found by object name, and a wrong name gives null. In these tests 1 adds, 2
    // modifies, 3 deletes, 5 sorts ascending, 6 sorts descending and 8 closes.
    QToolButton *button(const char *name) const
    {
        return list->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // Gives each grid row as "mark|time|message". A hidden entry has an empty mark, so its text
    // starts with the bar.
    QStringList shownRows() const
    {
        QStringList out;
        QTableWidget *g = list->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 0)->text() + u'|' + g->item(r, 1)->text() + u'|' + g->item(r, 2)->text();
        return out;
    }
};

}  // namespace

class TestBalloonWindows : public QObject {
    Q_OBJECT

private slots:
    void gridShowsTheList();
    void modifyWithTitleRowDoesNothing();
    void addForTheNextMinute();
    void emptyMessageKeepsTheEditorOpen();
    void modifyAndSaveAsNew_data();
    void modifyAndSaveAsNew();
    void emptiedSpinBoxIsZero();
    void deleteFromTheList();
    void sortButtons();
    void closingWrites_data();
    void closingWrites();
    void formatChangeShowsInTheGrid();
};

void TestBalloonWindows::gridShowsTheList()
{
    Fixture fx({"1,1200,昼休み", "0,0705,起床", "/ コメント"});
    fx.list->show();
    QTableWidget *g = fx.list->grid();
    QCOMPARE(g->columnCount(), 3);
    QCOMPARE(g->horizontalHeaderItem(0)->text(), QStringLiteral("表示"));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("時間"));
    QCOMPARE(g->horizontalHeaderItem(2)->text(), QStringLiteral("メッセージ"));
    // The entries appear sorted by time, not in file order, and the comment line gets no row
    // although the file keeps it.
    QCOMPARE(fx.shownRows(), (QStringList{"|07:05|起床", "〇|12:00|昼休み"}));
    // Right after opening no entry is current (the title row).
    QCOMPARE(g->currentRow(), -1);
    QCOMPARE(fx.book.CurrentRow(), 0);
    QCOMPARE(fx.button("ToolButton1")->toolTip(), QStringLiteral("新規バルーンヒントの追加..."));
    QCOMPARE(fx.button("ToolButton8")->toolTip(), QStringLiteral("閉じる"));
    // Picking a row makes it the list's current entry.
    g->setCurrentCell(1, 2);
    QCOMPARE(fx.book.CurrentRow(), 2);
}

void TestBalloonWindows::modifyWithTitleRowDoesNothing()
{
    Fixture fx({"1,1200,昼休み"});
    fx.list->show();
    fx.button("ToolButton2")->click();
    QCOMPARE(fx.editorOpened, 0);
    // The same button works as soon as an entry is current, so it was the missing selection that
    // held it back before.
    fx.list->grid()->setCurrentCell(0, 0);
    fx.button("ToolButton2")->click();
    QCOMPARE(fx.editorOpened, 1);
}

void TestBalloonWindows::addForTheNextMinute()
{
    Fixture fx({"1,1200,昼休み"});
    fx.list->show();
    fx.fill = [&](TfrmBalloonHint &e) {
        // A new entry opens shown, at the current time, with no message.
        QCOMPARE(e.windowTitle(), QStringLiteral("バルーンヒントの新規登録"));
        QCOMPARE(e.cmdAdd->text(), QStringLiteral("新規登録"));
        QVERIFY(!e.cmdNew->isVisible());
        QVERIFY(e.chkShow->isChecked());
        // The fixture's clock stands at 12:00:30, which gives 12 and 0; the seconds are dropped.
        QCOMPARE(e.spinHH->value(), 12);
        QCOMPARE(e.spinNN->value(), 0);
        QVERIFY(e.cmbMsg->currentText().isEmpty());
        QCOMPARE(e.cmbMsg->count(), 12);
        e.spinNN->setValue(1);
        // Inserts at the cursor as typing would, instead of replacing the text with setEditText().
        e.cmbMsg->lineEdit()->insert(QStringLiteral("お茶の時間"));
    };
    fx.button("ToolButton1")->click();
    QCOMPARE(fx.editorOpened, 1);
    QCOMPARE(fx.shownRows(), (QStringList{"〇|12:00|昼休み", "〇|12:01|お茶の時間"}));
    QCOMPARE(fx.list->grid()->currentRow(), 1);
    // Looked up at that minute, before the file is written, and not a minute earlier.
    QCOMPARE(fx.book.ShowBalloonHint(12, 1), QStringLiteral("お茶の時間"));
    QCOMPARE(fx.book.ShowBalloonHint(12, 0), QStringLiteral("昼休み"));
    // The entry is already in effect, but the file still has only the old line. Closing the list
    // is what writes it.
    QCOMPARE(readRaw(fx.file()), cp932(QStringLiteral("1,1200,昼休み\r\n")));
    fx.list->close();
    QCOMPARE(readRaw(fx.file()), cp932(QStringLiteral("1,1200,昼休み\r\n1,1201,お茶の時間\r\n")));
}

void TestBalloonWindows::emptyMessageKeepsTheEditorOpen()
{
    Fixture fx;
    fx.list->show();
    // Only the hour is set and the message stays empty, so the click on the default button is
    // refused. The book must then be neither longer nor marked as modified.
    fx.fill = [](TfrmBalloonHint &e) { e.spinHH->setValue(8); };
    fx.button("ToolButton1")->click();
    QCOMPARE(fx.boxes.shown, QStringList{QStringLiteral("メッセージを入力してください。")});
    QCOMPARE(fx.book.RowCount(), 0);
    QCOMPARE(fx.list->grid()->rowCount(), 0);
    QVERIFY(!fx.book.IsModified());
}

void TestBalloonWindows::modifyAndSaveAsNew_data()
{
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("modify") << false << QStringList{"|07:05|起床", "|13:15|午後の会議"};
    // Modifying replaces the 12:00 row where it stands. Saving as new leaves that row untouched
    // and puts the edited values in a third one at the bottom.
    QTest::newRow("save as new") << true << QStringList{"|07:05|起床", "〇|12:00|昼休み", "|13:15|午後の会議"};
}

void TestBalloonWindows::modifyAndSaveAsNew()
{
    QFETCH(bool, asNew);
    Fixture fx({"1,1200,昼休み", "0,0705,起床"});
    fx.useNew = asNew;
    fx.list->show();
    // Grid row 1 is 12:00, the first line of the file, because 07:05 sorts above it.
    fx.list->grid()->setCurrentCell(1, 0);
    fx.fill = [](TfrmBalloonHint &e) {
        QCOMPARE(e.windowTitle(), QStringLiteral("バルーンヒントの修正"));
        QCOMPARE(e.cmdAdd->text(), QStringLiteral("修正"));
        QVERIFY(e.cmdNew->isVisible());
        QVERIFY(e.chkShow->isChecked());
        QCOMPARE(e.spinHH->value(), 12);
        QCOMPARE(e.cmbMsg->currentText(), QStringLiteral("昼休み"));
        e.chkShow->setChecked(false);
        e.spinHH->setValue(13);
        e.spinNN->setValue(15);
        e.cmbMsg->setEditText(QStringLiteral("午後の会議"));
    };
    fx.button("ToolButton2")->click();
    QTEST(fx.shownRows(), "rows");
    QCOMPARE(fx.list->grid()->currentRow(), asNew ? 2 : 1);
}

void TestBalloonWindows::emptiedSpinBoxIsZero()
{
    Fixture fx;
    fx.list->show();
    fx.fill = [](TfrmBalloonHint &e) {
        e.spinHH->setValue(9);
        // The hour is set to 9 before its text is cleared. A spin box that fell back to its last
        // value would give 09, while an emptied field has to count as 0.
        e.spinHH->findChild<QLineEdit *>()->clear();
        e.spinNN->findChild<QLineEdit *>()->clear();
        e.cmbMsg->setEditText(QStringLiteral("深夜"));
    };
    fx.button("ToolButton1")->click();
    QCOMPARE(fx.shownRows(), QStringList{QStringLiteral("〇|00:00|深夜")});
}

void TestBalloonWindows::deleteFromTheList()
{
    Fixture fx({"1,1200,昼休み", "0,0705,起床"});
    fx.list->show();
    fx.button("ToolButton3")->click();  // the title row: nothing to delete
    QCOMPARE(fx.boxes.shown.last(), QStringLiteral("削除データ不明"));
    fx.boxes.answers = {BoxAnswer::Yes};
    fx.list->grid()->setCurrentCell(1, 0);
    fx.button("ToolButton3")->click();
    QCOMPARE(fx.boxes.shown.last(),
             QStringLiteral("削除します？\r\n\r\n時間　　　 = [12:00]\r\nメッセージ = [昼休み]"));
    QCOMPARE(fx.shownRows(), QStringList{QStringLiteral("|07:05|起床")});
    // The deleted row was the last, so the row above becomes current. That lets the next click
    // delete it without a new selection.
    QCOMPARE(fx.list->grid()->currentRow(), 0);
    fx.boxes.answers = {BoxAnswer::Yes};
    fx.button("ToolButton3")->click();
    QCOMPARE(fx.list->grid()->rowCount(), 0);
    fx.button("ToolButton3")->click();
    QCOMPARE(fx.boxes.shown.last(), QStringLiteral("削除データなし"));
    fx.list->close();
    // With no entries and no other lines left, closing leaves no bytes, not even a line break.
    QCOMPARE(readRaw(fx.file()), QByteArray());
}

void TestBalloonWindows::sortButtons()
{
    Fixture fx({"1,0705,朝", "1,1200,昼", "1,1800,夕"});
    fx.list->show();
    fx.list->grid()->setCurrentCell(0, 0);
    // Descending comes first because the file is already in ascending order, where the other
    // button would change nothing.
    fx.button("ToolButton6")->click();
    QCOMPARE(fx.shownRows(), (QStringList{"〇|18:00|夕", "〇|12:00|昼", "〇|07:05|朝"}));
    QCOMPARE(fx.list->grid()->currentRow(), 2);  // still 朝
    fx.button("ToolButton5")->click();
    QCOMPARE(fx.shownRows(), (QStringList{"〇|07:05|朝", "〇|12:00|昼", "〇|18:00|夕"}));
    QCOMPARE(fx.list->grid()->currentRow(), 0);
}

void TestBalloonWindows::closingWrites_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void TestBalloonWindows::closingWrites()
{
    QFETCH(QString, how);
    // An unsorted file is left alone when nothing changed, and written in list order otherwise.
    const QByteArray original = cp932(QStringLiteral("1,1200,昼\r\n1,0705,朝\r\n"));
    Fixture fx({"1,1200,昼", "1,0705,朝"});
    // QVERIFY in here returns only from the lambda. A failure is recorded, but the rest of the
    // test still runs.
    auto closeList = [&] {
        if (how == QLatin1String("button"))
            fx.button("ToolButton8")->click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(fx.list.get(), Qt::Key_Escape);
        else
            fx.list->close();
        QVERIFY(!fx.list->isVisible());
    };
    fx.list->show();
    closeList();
    QCOMPARE(readRaw(fx.file()), original);

    fx.list->show();
    // Only the message is set, so the time stays at the clock's 12:00, the same as an entry
    // already there. The new one goes below it.
    fx.fill = [](TfrmBalloonHint &e) { e.cmbMsg->setEditText(QStringLiteral("夜")); };
    fx.button("ToolButton1")->click();
    closeList();
    // The old lines are written in sorted order this time, because a changed list replaces the
    // whole file.
    QCOMPARE(readRaw(fx.file()), cp932(QStringLiteral("1,0705,朝\r\n1,1200,昼\r\n1,1200,夜\r\n")));
    QVERIFY(fx.boxes.shown.isEmpty());
}

void TestBalloonWindows::formatChangeShowsInTheGrid()
{
    Fixture fx({"1,0705,朝"});
    fx.list->show();
    fx.format = QStringLiteral("h時n分");
    // Changing the format does nothing by itself. The window's ShowList() renews the times in the
    // book as well as in the grid, which the DueAt() check confirms.
    fx.list->ShowList();
    QCOMPARE(fx.shownRows(), QStringList{QStringLiteral("〇|7時5分|朝")});
    QCOMPARE(fx.book.DueAt(QStringLiteral("07:05"))->sHHNN, QStringLiteral("7時5分"));
    // The column is wide enough for the longer time.
    QTableWidget *g = fx.list->grid();
    QVERIFY(g->columnWidth(1) >= g->fontMetrics().horizontalAdvance(QStringLiteral("7時5分")));
}

// Widgets need a full QApplication, unlike the tests of the book alone.
QTEST_MAIN(TestBalloonWindows)
#include "test_balloonwindows.moc"
