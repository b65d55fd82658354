// The schedule list window with the real schedule editor behind it, wired as the program wires
// them: opening, new, modify (and its second 新規登録), delete, and the close that writes the file.
#include <QtTest>

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTableWidget>
#include <QToolButton>

#include <cerrno>

#include "TempDataFolder.h"
#include "fakes/ScriptedBoxes.h"
#include "platform/AtomicFile.h"
#include "schedule/ZTSchedule.h"
#include "schedule/ZTScheduleList.h"

using namespace zt;

namespace {

// Each test drives a list window and an editor joined by callbacks, over a schedule file the
// Fixture writes as CP932 bytes. A button click runs a callback that fills and shows the editor,
// and the editor's buttons pass the result back to the list through its rows pointer. The tests
// then compare the grid, the recorded message boxes and the bytes or decoded lines on disk. The
// list reads the file when shown and writes it on close, so file contents must be prepared before
// show() and checked after close().
QByteArray cp932(const QString &s)
{
    QStringEncoder enc("windows-31j");
    return enc.encode(s);
}

// Opened without the Text flag, so CRLF pairs come back untouched and before/after comparisons are
// byte for byte. A path that cannot be opened gives the same empty array as an empty file.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Today is 2024-05-15 (TempDataFolder): 会議 is 1 day past, 旅行 20 days ahead, 体操 today.
const QStringList kLines{
    QStringLiteral("/ コメント"),
    QStringLiteral("202405141000,10,0,0,0,20240514,会議"),
    QStringLiteral("202406041200,30,0,0,0,20240604,旅行"),
    QStringLiteral("202404100900,05,0,1,0,20240620,体操"),
};

// Member order matters: the editor holds a raw pointer to the list, and both hold one to boxes.
// Members are destroyed in reverse order, so the editor goes first, then the list, then boxes.
struct Fixture : TempDataFolder {
    ScriptedBoxes boxes;
    std::unique_ptr<TfrmScheduleList> list;
    std::unique_ptr<TfrmSchedule> editor;
    QString file = GetFileNameSchedule();

    // The file is written before either window exists, and nothing is shown here, so a test can
    // still replace the file before the first show().
    explicit Fixture(const QStringList &lines = kLines)
    {
        writeFile(lines);
        ScheduleListSeams s;
        s.boxes = &boxes;
        // With no day a holiday, the expected times and distances depend only on the lines and the
        // fixed today.
        s.isHoliday = [](const QDate &) { return false; };
        // As the program does, but shown without a nested loop so the test can drive the editor.
        s.newSchedule = [this] {
            // The callbacks capture this rather than the editor, which is still null when the list
            // is built. They dereference it only when a button is pressed, by which time the
            // constructor has finished.
            editor->SetMode(1);
            editor->show();
        };
        s.modifySchedule = [this](const ScheduleFields &f) {
            editor->SetMode(1);
            // Both callbacks call SetMode(1), so this call alone turns the form into a
            // modification: the title becomes 予定の修正 and cmdNew appears. It also reloads the fields
            // on each opening.
            editor->SetScheduleData(f.nLine, f.sYYYYMMDD, f.nHH, f.nNN, f.nAlarm, f.nOpen, f.nLoop,
                                    f.nKind, f.nYYYY2, f.nMM2, f.nDD2, f.sName, f.sURL, f.bAllDay);
            editor->show();
        };
        list = std::make_unique<TfrmScheduleList>(s);
        ScheduleEditorSeams es;
        es.boxes = &boxes;
        // The list has to be constructed before this line, since the editor reports its results to
        // it directly.
        es.rows = list.get();
        editor = std::make_unique<TfrmSchedule>(es);
    }
    // The write faults are global to the process. Clearing them here keeps a test that stops early
    // at a failed check from breaking the writes of the next one.
    ~Fixture() { setAtomicWriteFaultsForTest({}); }

    void writeFile(const QStringList &lines)
    {
        QFile f(file);
        // join() puts CRLF only between lines, so the last one gets its own. WriteOnly truncates,
        // so a second call replaces the whole file.
        if (f.open(QIODevice::WriteOnly))
            f.write(cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    QStringList fileLines() const { return splitLines(decodeText(readRaw(file)).text); }
    QString gridText(int row, int col) const
    {
        const QTableWidgetItem *item = list->Grid1->item(row, col);
        return item ? item->text() : QString();
    }
    QStringList gridNames() const
    {
        QStringList n;
        for (int r = 0; r < list->Grid1->rowCount(); ++r)
            n << gridText(r, slcName);
        return n;
    }
    // Looks the row up by its displayed name, because row numbers change with sorting. An unknown
    // name gives -1, which leaves no current cell.
    void selectRow(const QString &name)
    {
        list->Grid1->setCurrentCell(int(gridNames().indexOf(name)), 0);
    }
};

}  // namespace

// QtTest runs each private slot as one test. Each builds its own Fixture, so edits do not carry
// over from one to the next.
class TestScheduleListWindow : public QObject {
    Q_OBJECT

private slots:
    void opensFarthestFirst();
    void modifyThroughTheEditor();
    void modifyThenSaveAsNew();
    void cancelledModifyChangesNothing();
    void newThroughTheEditor();
    void doubleClickModifies();
    void deleteAndClose();
    void closeWithNoEditWritesNothing();
    void failedWriteKeepsTheWindowOpen();
    void unreadableFileDisablesEditing();
    void reopeningReadsTheFileAgain();
};

void TestScheduleListWindow::opensFarthestFirst()
{
    Fixture fx;
    fx.list->show();
    QCOMPARE(fx.list->windowTitle(), QStringLiteral("予定一覧"));
    // The order follows the size of the distance, past or future: 20 days, then 1 day past, then
    // 0.
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議", "体操"}));
    QCOMPARE(fx.gridText(0, slcDistance), QStringLiteral("20日後"));
    QCOMPARE(fx.gridText(1, slcNext), QStringLiteral("2024/05/14(火) 10:00"));
    // 体操 is stored with 10 April, 35 days before today, yet shows 本日: the distance is taken from
    // the next occurrence, not the stored date.
    QCOMPARE(fx.gridText(2, slcDistance), QStringLiteral("本日"));
    QCOMPARE(fx.list->Grid1->currentRow(), 0);
    // The model's row number is one higher than the grid's, so grid row 0 is model row 1.
    QCOMPARE(fx.list->Model().CurrentRow(), 1);
    // Titles in the header, hidden columns hidden, the others at their widths.
    const QHeaderView *h = fx.list->Grid1->horizontalHeader();
    QCOMPARE(fx.list->Grid1->horizontalHeaderItem(slcNext)->text(), QStringLiteral("直近の予定時刻"));
    for (int c = 0; c < kScheduleListColumns; ++c) {
        // A negative width marks a hidden column. A positive one is a minimum, since the header
        // may be wider to fit its text.
        QCOMPARE(fx.list->Grid1->isColumnHidden(c), ScheduleListColumnWidth(c) < 0);
        if (ScheduleListColumnWidth(c) > 0)
            QVERIFY(h->sectionSize(c) >= ScheduleListColumnWidth(c));
    }
    QCOMPARE(h->sectionResizeMode(slcName), QHeaderView::Interactive);
    // Wide enough for the nearest time, whatever the fonts.
    QVERIFY(h->sectionSize(slcNext) > QFontMetrics(fx.list->Grid1->font()).horizontalAdvance(fx.gridText(1, slcNext)));
    // The sort buttons.
    fx.list->ToolButton6->click();
    QCOMPARE(fx.gridNames(), (QStringList{"体操", "会議", "旅行"}));
    fx.list->ToolButton5->click();
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議", "体操"}));
    QCOMPARE(fx.list->ToolButton3->toolTip(), QStringLiteral("カレント予定の削除"));
}

void TestScheduleListWindow::modifyThroughTheEditor()
{
    Fixture fx;
    QSignalSpy written(fx.list.get(), &TfrmScheduleList::scheduleFileWritten);
    fx.list->show();
    fx.selectRow(QStringLiteral("会議"));
    fx.list->ToolButton2->click();
    QVERIFY(fx.editor->isVisible());
    QCOMPARE(fx.editor->windowTitle(), QStringLiteral("予定の修正"));
    QCOMPARE(fx.editor->txtName->text(), QStringLiteral("会議"));
    QCOMPARE(fx.editor->dtDate->date(), QDate(2024, 5, 14));
    QVERIFY(fx.editor->cmdNew->isVisible());
    fx.editor->dtDate->setDate(QDate(2024, 5, 17));
    fx.editor->txtName->setText(QStringLiteral("会議,延期"));
    fx.editor->cmdAdd->click();
    QVERIFY(!fx.editor->isVisible());

    // The same row, still current, now two days ahead; the file waits for the close.
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議,延期", "体操"}));
    QCOMPARE(fx.list->Grid1->currentRow(), 1);
    QCOMPARE(fx.gridText(1, slcDistance), QStringLiteral("2日後"));
    QCOMPARE(fx.fileLines(), kLines);
    fx.list->ToolButton8->click();
    QVERIFY(!fx.list->isVisible());
    QCOMPARE(written.count(), 1);
    // The file takes the grid's order, and the comment line moves with the data line it stood
    // before, here 会議. The comma in the name is written as 、 because commas separate the fields,
    // while the grid keeps it as typed. The new date appears in both the first and the sixth
    // field.
    QCOMPARE(fx.fileLines(), (QStringList{kLines[2], kLines[0],
                                          QStringLiteral("202405171000,10,0,0,0,20240517,会議、延期"),
                                          kLines[3]}));
}

void TestScheduleListWindow::modifyThenSaveAsNew()
{
    Fixture fx;
    fx.list->show();
    fx.selectRow(QStringLiteral("旅行"));
    fx.list->EditCurrentSchedule();
    fx.editor->txtName->setText(QStringLiteral("旅行の準備"));
    fx.editor->cmdNew->click();
    // The modified row stays; the new one is added at the end and becomes current.
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議", "体操", "旅行の準備"}));
    QCOMPARE(fx.list->Grid1->currentRow(), 3);
    fx.list->close();
    // Only the name was changed, so the time, the 30 and the date are carried over from 旅行.
    QCOMPARE(fx.fileLines().last(), QStringLiteral("202406041200,30,0,0,0,20240604,旅行の準備"));
    QCOMPARE(fx.fileLines().size(), 5);
}

void TestScheduleListWindow::cancelledModifyChangesNothing()
{
    Fixture fx;
    QSignalSpy written(fx.list.get(), &TfrmScheduleList::scheduleFileWritten);
    fx.list->show();
    fx.list->EditCurrentSchedule();
    fx.editor->txtName->setText(QStringLiteral("変えたが閉じる"));
    fx.editor->cmdClose->click();
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議", "体操"}));
    // Saved without an edit: the line is kept as it was read.
    fx.list->EditCurrentSchedule();
    // The editor must have reloaded the row on opening. If the text abandoned above were still in
    // the field, this save would count as a change.
    fx.editor->cmdAdd->click();
    QVERIFY(!fx.list->Model().IsChanged());
    fx.list->close();
    QCOMPARE(written.count(), 0);
    QCOMPARE(fx.fileLines(), kLines);
}

void TestScheduleListWindow::newThroughTheEditor()
{
    Fixture fx;
    fx.list->show();
    fx.list->ToolButton1->click();
    QVERIFY(fx.editor->isVisible());
    QCOMPARE(fx.editor->windowTitle(), QStringLiteral("新規予定の登録"));
    QVERIFY(!fx.editor->cmdNew->isVisible());
    fx.editor->txtName->setText(QStringLiteral("歯医者"));
    fx.editor->dtDate->setDate(QDate(2024, 5, 20));
    fx.editor->cmdAdd->click();
    // An added row is not sorted in: at 5 days it would belong between 旅行 and 会議, but it stays
    // last.
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議", "体操", "歯医者"}));
    QCOMPARE(fx.list->Grid1->currentRow(), 3);
    QCOMPARE(fx.gridText(3, slcDistance), QStringLiteral("5日後"));
    // An empty content never reaches the grid.
    fx.list->ToolButton1->click();
    // The name field is empty again although 歯医者 was entered last time, so opening for a new entry
    // clears it. The refused save leaves the editor open.
    fx.editor->cmdAdd->click();
    QVERIFY(fx.editor->isVisible());
    QCOMPARE(fx.boxes.shown.last(), QStringLiteral("内容を入力してください。"));
    fx.editor->cmdClose->click();
    QCOMPARE(fx.list->Grid1->rowCount(), 4);
}

void TestScheduleListWindow::doubleClickModifies()
{
    Fixture fx;
    fx.list->show();
    // Row 0 is current here, so getting 体操 shows that the row carried by the signal is used.
    emit fx.list->Grid1->cellDoubleClicked(2, slcName);
    QVERIFY(fx.editor->isVisible());
    QCOMPARE(fx.editor->txtName->text(), QStringLiteral("体操"));
    QCOMPARE(fx.editor->Line(), 3);
    fx.editor->cmdClose->click();
    // With no data row nothing opens.
    Fixture empty(QStringList{QStringLiteral("/ コメントだけ")});
    empty.list->show();
    empty.list->EditCurrentSchedule();
    QVERIFY(!empty.editor->isVisible());
}

void TestScheduleListWindow::deleteAndClose()
{
    Fixture fx;
    QSignalSpy written(fx.list.get(), &TfrmScheduleList::scheduleFileWritten);
    fx.list->show();
    fx.selectRow(QStringLiteral("体操"));
    // The answer is queued before the click, because the confirmation is asked and answered inside
    // it.
    fx.boxes.answers << BoxAnswer::Yes;
    fx.list->ToolButton3->click();
    // The message gives the stored date, 10 April, not the next occurrence shown in the grid.
    QCOMPARE(fx.boxes.shown.last(),
             QStringLiteral("削除します？\r\n\r\n予定日時 = [2024/04/10]\r\n内容　　 = [体操]"));
    QCOMPARE(fx.gridNames(), (QStringList{"旅行", "会議"}));
    QCOMPARE(fx.list->Grid1->currentRow(), 1);  // the last row was deleted: the new last row
    // Escape closes as the close box does: the file is written.
    QTest::keyClick(fx.list.get(), Qt::Key_Escape);
    QVERIFY(!fx.list->isVisible());
    QCOMPARE(written.count(), 1);
    QCOMPARE(fx.fileLines(), (QStringList{kLines[2], kLines[0], kLines[1]}));
}

void TestScheduleListWindow::closeWithNoEditWritesNothing()
{
    Fixture fx;
    QSignalSpy written(fx.list.get(), &TfrmScheduleList::scheduleFileWritten);
    const QByteArray before = readRaw(fx.file);
    fx.list->show();
    // Sorting changes the order on screen but does not count as an edit, so closing leaves the
    // file's order alone.
    fx.list->ToolButton6->click();
    fx.list->close();
    QVERIFY(!fx.list->isVisible());
    QCOMPARE(written.count(), 0);
    QCOMPARE(readRaw(fx.file), before);
    QVERIFY(fx.boxes.shown.isEmpty());
}

void TestScheduleListWindow::failedWriteKeepsTheWindowOpen()
{
    Fixture fx;
    QSignalSpy written(fx.list.get(), &TfrmScheduleList::scheduleFileWritten);
    const QByteArray before = readRaw(fx.file);
    fx.list->show();
    fx.boxes.answers << BoxAnswer::Yes;
    // No row was selected, so this deletes the first one, 旅行. The deletion is the edit that makes
    // close() attempt a write.
    fx.list->ToolButton3->click();
    setAtomicWriteFaultsForTest({0, 0, 0});  // a full disk
    // Answers the question asked after the failed write. No refuses to discard the edits, so the
    // window stays open.
    fx.boxes.answers << BoxAnswer::No;
    fx.list->close();
    QVERIFY(fx.list->isVisible());
    QVERIFY(fx.boxes.shown.last().contains(QStringLiteral("保存せずに閉じますか")));
    QCOMPARE(readRaw(fx.file), before);
    QCOMPARE(written.count(), 0);
    // The deletion survives the failed write in memory, which lets the next close() save it
    // without repeating the edit.
    QCOMPARE(fx.gridNames(), (QStringList{"会議", "体操"}));

    setAtomicWriteFaultsForTest({});
    fx.list->close();
    QVERIFY(!fx.list->isVisible());
    QCOMPARE(written.count(), 1);
    QCOMPARE(fx.fileLines(), (QStringList{kLines[0], kLines[1], kLines[3]}));
}

void TestScheduleListWindow::unreadableFileDisablesEditing()
{
    Fixture fx;
    QVERIFY(QFile::remove(fx.file));
    // A directory at the file's path makes reading fail without relying on permissions. It has to
    // be in place before show(), which does the reading.
    QVERIFY(QDir().mkdir(fx.file));
    fx.list->show();
    QCOMPARE(fx.boxes.shown.size(), 1);
    QCOMPARE(fx.boxes.icons.first(), BoxIcon::Error);
    QVERIFY(!fx.list->ToolButton1->isEnabled());
    QVERIFY(!fx.list->ToolButton2->isEnabled());
    QVERIFY(!fx.list->ToolButton3->isEnabled());
    QVERIFY(fx.list->ToolButton8->isEnabled());
    fx.list->close();
    QVERIFY(!fx.list->isVisible());
    // Closing must not put a file in place of what could not be read.
    QVERIFY(QFileInfo(fx.file).isDir());
}

// Each opening reads the file again: what another program wrote in between is shown.
void TestScheduleListWindow::reopeningReadsTheFileAgain()
{
    Fixture fx;
    fx.list->show();
    // Nothing was edited, so this close writes nothing, and the lines written next are what the
    // second show() finds.
    fx.list->close();
    fx.writeFile({QStringLiteral("202405161000,10,0,0,0,20240516,後から")});
    fx.list->show();
    QCOMPARE(fx.gridNames(), QStringList{"後から"});
    QVERIFY(fx.list->ToolButton1->isEnabled());
    fx.list->close();
}

// Supplies main() with the QApplication that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestScheduleListWindow)
#include "test_schedulelistwindow.moc"
