// The holiday list and its editor as windows: what they show, the editor's modes and spin boxes,
// and what closing the list does to the file.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include "HolidayFixture.h"
#include "fakes/ScriptedBoxes.h"
#include "holiday/ZTHoliday.h"
#include "holiday/ZTHolidayList.h"

Q_DECLARE_METATYPE(zt::BoxAnswer)
Q_DECLARE_METATYPE(zt::HolidayEntry)

using namespace zt;

namespace {

// The two windows wired as the program wires them, with the editor's modal run replaced by a
// script: `fill` plays the user in the shown editor, then clicks `click`.
struct Windows {
    HolidayFixture fx;
    ScriptedBoxes boxes;
    std::unique_ptr<TfrmHolidayList> list;
    std::unique_ptr<TfrmHoliday> editor;
    std::function<void(TfrmHoliday &)> fill;
    QPushButton *TfrmHoliday::*click = &TfrmHoliday::cmdAdd;
    QList<int> opened;  // nNo of each editor run

    explicit Windows(const QByteArray &bytes = HolidayFixture::fixtureBytes()) : fx(bytes)
    {
        HolidayListSeams ls;
        ls.boxes = &boxes;
        ls.fileName = [this] { return fx.file; };
        ls.editHoliday = [this](int nNo) {
            opened << nNo;
            editor->SetNo(nNo);
            editor->show();
            if (fill)
                fill(*editor);
            ((*editor).*click)->click();
            const bool saved = editor->result() == QDialog::Accepted && !editor->isVisible();
            editor->hide();
            return saved ? editor->SavedRow() : -1;
        };
        list = std::make_unique<TfrmHolidayList>(ls);
        HolidayEditorSeams es;
        es.boxes = &boxes;
        es.list = &list->Model();
        editor = std::make_unique<TfrmHoliday>(es);
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < list->StringGrid1->rowCount(); ++r)
            out << list->StringGrid1->item(r, c)->text();
        return out;
    }
};

void clearSpin(QSpinBox *spin)
{
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Backspace);
}

}  // namespace

class TestHolidayWindows : public QObject {
    Q_OBJECT
private slots:
    void openingShowsEachHolidayOnce();
    void editorModes_data();
    void editorModes();
    void spinRules();
    void emptyNameKeepsTheEditorOpen();
    void saveAsNewKeepsTheOriginal();
    void addWhileSortedThenClose();
    void deleteThroughTheToolButton();
    void closingWithoutAnEditWritesNothing();
    void failedWriteOffersToStay_data();
    void failedWriteOffersToStay();
};

void TestHolidayWindows::openingShowsEachHolidayOnce()
{
    Windows w;
    for (int pass = 0; pass < 2; ++pass) {
        w.list->show();
        QCOMPARE(w.column(0), QStringList({"01/01", "02/30", "05/01", "12/31"}));
        QCOMPARE(w.column(3), QStringList({"元日休み", "ない日", "創立記念日", "大晦日"}));
        QCOMPARE(w.list->CurrentRow(), 0);
        w.list->close();
        QVERIFY(!w.list->isVisible());
    }
    QCOMPARE(w.list->windowTitle(), QStringLiteral("休日一覧"));
    QCOMPARE(w.list->ToolButton1->toolTip(), QStringLiteral("新規休日の追加..."));
    QVERIFY(w.boxes.shown.isEmpty());
}

void TestHolidayWindows::editorModes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("addText");
    QTest::addColumn<bool>("newShown");
    QTest::addColumn<HolidayEntry>("shown");
    // The fixture's clock: 2024-05-15.
    QTest::newRow("new: today") << -1 << "新規休日の登録" << "新規登録" << false
                                << HolidayEntry{5, 15, 2024, 2024, QString()};
    QTest::newRow("modify: the row") << 2 << "休日の修正" << "修正" << true
                                     << HolidayEntry{5, 1, 2024, 2030, QStringLiteral("創立記念日")};
}

void TestHolidayWindows::editorModes()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(QString, addText);
    QFETCH(bool, newShown);
    QFETCH(HolidayEntry, shown);
    Windows w;
    w.list->show();
    w.list->SetCurrentRow(row < 0 ? 0 : row);
    w.click = &TfrmHoliday::cmdClose;
    HolidayEntry seen;
    w.fill = [&](TfrmHoliday &e) {
        QCOMPARE(e.windowTitle(), caption);
        QCOMPARE(e.cmdAdd->text(), addText);
        QCOMPARE(e.cmdNew->isVisible(), newShown);
        seen = e.Entry();
    };
    if (row < 0)
        w.list->ToolButton1->click();
    else
        w.list->ToolButton2->click();
    QCOMPARE(w.opened, QList<int>{row});
    QCOMPARE(seen, shown);
    QCOMPARE(w.editor->SavedRow(), -1);
    QCOMPARE(w.list->Model().RowCount(), 4);
}

// An emptied month or day box shows 1 at once; a year box left empty takes this year. A year
// outside 1900 ... 2100 in a hand-made line survives opening and saving the row.
void TestHolidayWindows::spinRules()
{
    Windows w("0501,1850,2200,古い休日\r\n");
    w.list->show();
    w.fill = [&](TfrmHoliday &e) {
        QCOMPARE(e.spinStart->value(), 1850);
        QCOMPARE(e.spinEnd->value(), 2200);
        clearSpin(e.spinMM);
        QCOMPARE(e.spinMM->value(), 1);
        QCOMPARE(e.spinMM->text(), QStringLiteral("1"));
        QTest::keyClick(e.spinMM, Qt::Key_3);  // the 1 is selected: typing replaces it
        QCOMPARE(e.spinMM->value(), 3);
        clearSpin(e.spinDD);
        QCOMPARE(e.spinDD->text(), QStringLiteral("1"));
        clearSpin(e.spinStart);
        QCOMPARE(e.spinStart->text(), QString());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e.spinStart, &out);
        QCOMPARE(e.spinStart->value(), 2024);
        QCOMPARE(e.spinStart->text(), QStringLiteral("2024"));
        // Saved with Enter while still in the box: the rule applies as well.
        clearSpin(e.spinEnd);
    };
    w.list->ToolButton2->click();
    QCOMPARE(w.list->Model().Row(0).e, (HolidayEntry{3, 1, 2024, 2024, QStringLiteral("古い休日")}));
}

void TestHolidayWindows::emptyNameKeepsTheEditorOpen()
{
    Windows w;
    w.list->show();
    bool stillOpen = false;
    w.fill = [&](TfrmHoliday &e) {
        e.txtName->clear();
        e.spinDD->setValue(20);
        e.cmdAdd->click();
        stillOpen = e.isVisible() && e.focusWidget() == e.txtName && e.spinDD->value() == 20;
        e.txtName->setText(QStringLiteral("本社,支社"));
    };
    w.list->ToolButton1->click();
    QVERIFY(stillOpen);
    QCOMPARE(w.boxes.shown, QStringList{QStringLiteral("休日名称を入力してください。")});
    // The second try went through, with the comma stored as the reader can take it.
    QCOMPARE(w.column(3).last(), QStringLiteral("本社、支社"));
    QCOMPARE(w.list->CurrentRow(), 4);
}

// "新規登録" in modify mode adds a row and leaves the row it was opened on alone; refused for an
// empty name, the dialog still modifies its row.
void TestHolidayWindows::saveAsNewKeepsTheOriginal()
{
    Windows w;
    w.list->show();
    w.list->SetCurrentRow(2);
    w.click = &TfrmHoliday::cmdNew;
    w.fill = [&](TfrmHoliday &e) {
        e.txtName->clear();
        e.cmdNew->click();
        QCOMPARE(e.No(), 2);
        e.txtName->setText(QStringLiteral("支社創立記念日"));
    };
    w.list->EditCurrentHoliday();
    QCOMPARE(w.column(3), QStringList({"元日休み", "ない日", "創立記念日", "大晦日", "支社創立記念日"}));
    QCOMPARE(w.column(0).last(), QStringLiteral("05/01"));
}

// Added while sorted descending: at the bottom until the next sort; closing writes it, keeps every
// line the grid does not show, and tells the program.
void TestHolidayWindows::addWhileSortedThenClose()
{
    Windows w;
    QSignalSpy written(w.list.get(), &TfrmHolidayList::holidayFileWritten);
    w.list->show();
    w.list->ToolButton5->click();
    QCOMPARE(w.column(0), QStringList({"12/31", "05/01", "02/30", "01/01"}));
    w.fill = [](TfrmHoliday &e) {
        e.spinMM->setValue(5);
        e.spinDD->setValue(22);
        e.txtName->setText(QStringLiteral("来週の休み"));
    };
    w.list->ToolButton1->click();
    QCOMPARE(w.column(0), QStringList({"12/31", "05/01", "02/30", "01/01", "05/22"}));
    QCOMPARE(w.column(6).last(), QStringLiteral("20522"));
    QCOMPARE(w.list->CurrentRow(), 4);
    w.list->ToolButton6->click();
    QCOMPARE(w.column(0), QStringList({"01/01", "02/30", "05/01", "05/22", "12/31"}));
    QCOMPARE(written.count(), 0);
    w.list->ToolButton8->click();
    QVERIFY(!w.list->isVisible());
    QCOMPARE(written.count(), 1);
    QCOMPARE(w.fx.lines(), HolidayFixture::fixtureLines() << QStringLiteral("0522,2024,2024,来週の休み"));
}

void TestHolidayWindows::deleteThroughTheToolButton()
{
    Windows w;
    w.list->show();
    w.list->SetCurrentRow(3);
    w.boxes.answers << BoxAnswer::Yes;
    w.list->ToolButton3->click();
    QCOMPARE(w.boxes.shown, QStringList{QStringLiteral("削除します？\r\n\r\n月日　　 = [12/31]\r\n休日名称 = [大晦日]")});
    QCOMPARE(w.column(0), QStringList({"01/01", "02/30", "05/01"}));
    QCOMPARE(w.list->CurrentRow(), 2);
    w.list->close();
    QStringList expected = HolidayFixture::fixtureLines();
    expected.removeAt(1);
    QCOMPARE(w.fx.lines(), expected);
}

void TestHolidayWindows::closingWithoutAnEditWritesNothing()
{
    Windows w;
    QSignalSpy written(w.list.get(), &TfrmHolidayList::holidayFileWritten);
    w.list->show();
    w.list->ToolButton5->click();
    w.click = &TfrmHoliday::cmdClose;
    w.list->EditCurrentHoliday();
    QCOMPARE(w.opened.size(), 1);
    QTest::keyClick(w.list.get(), Qt::Key_Escape);
    QVERIFY(!w.list->isVisible());
    QCOMPARE(written.count(), 0);
    QCOMPARE(w.fx.bytes(), HolidayFixture::fixtureBytes());
}

void TestHolidayWindows::failedWriteOffersToStay_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("open");
    QTest::newRow("no: back to the list") << BoxAnswer::No << true;
    QTest::newRow("yes: closed, the file as it was") << BoxAnswer::Yes << false;
}

void TestHolidayWindows::failedWriteOffersToStay()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, open);
    Windows w;
    QSignalSpy written(w.list.get(), &TfrmHolidayList::holidayFileWritten);
    w.list->show();
    w.list->SetCurrentRow(0);
    w.boxes.answers << BoxAnswer::Yes << answer;
    w.list->ToolButton3->click();
    setAtomicWriteFaultsForTest(AtomicWriteFaults{0, 0, 0});
    w.list->close();
    setAtomicWriteFaultsForTest(AtomicWriteFaults{});
    QCOMPARE(w.boxes.shown.size(), 2);
    QVERIFY(w.boxes.shown[1].contains(QStringLiteral("Holiday.dat")));
    QCOMPARE(w.boxes.buttons[1], BoxButtons::YesNo);
    QCOMPARE(w.list->isVisible(), open);
    QCOMPARE(w.fx.bytes(), HolidayFixture::fixtureBytes());
    QCOMPARE(written.count(), 0);
    if (open) {
        // The edit is still there and goes through once the disk has room.
        QCOMPARE(w.column(0), QStringList({"02/30", "05/01", "12/31"}));
        w.list->close();
        QVERIFY(!w.list->isVisible());
        QCOMPARE(written.count(), 1);
    }
}

QTEST_MAIN(TestHolidayWindows)
#include "test_holidaywindows.moc"
