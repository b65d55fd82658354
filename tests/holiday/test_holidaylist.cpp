// The holiday list and editor rules without their windows: rows and their order, what is kept and
// what is written, the editor's checks, delete's warnings, and the write's failure paths.
#include <QtTest>

#include <cerrno>

#include "HolidayFixture.h"
#include "fakes/ScriptedBoxes.h"
#include "holiday/HolidayList.h"
#include "platform/FileStamp.h"

// Drives HolidayList on real files in a temporary folder: a test loads a fixture, edits, sorts or
// deletes rows, saves, and then checks both the rows in memory and the bytes on disk, in places
// through a second list that reads the file afresh. ScriptedBoxes gives the user's answers and
// records what was asked. The free functions that check a name, parse a line and build one are
// tested directly with data rows. The declaration below lets BoxAnswer be a column of the delete
// test's data and has to stand outside any namespace.
Q_DECLARE_METATYPE(zt::BoxAnswer)

using namespace zt;

namespace {

// Gives the rows in their present display order, so one comparison checks content, count and order
// together.
QStringList monthDays(const HolidayList &l)
{
    QStringList out;
    for (int i = 0; i < l.RowCount(); ++i)
        out << l.Row(i).MonthDayText();
    return out;
}

// The two years are the first and last in which the holiday applies, so entry(5, 1, 2024, 2030,
// name) is 1 May from 2024 to 2030.
HolidayEntry entry(int mm, int dd, int from, int to, const QString &name)
{
    return HolidayEntry{mm, dd, from, to, name};
}

// The faults are global to the process. The destructor puts the defaults back even when a failing
// check returns from the test early, so later tests write normally.
struct WriteFaults {
    explicit WriteFaults(const AtomicWriteFaults &f) { setAtomicWriteFaultsForTest(f); }
    ~WriteFaults() { setAtomicWriteFaultsForTest(AtomicWriteFaults{}); }
};

}  // namespace

// Qt Test calls a slot ending in _data first and then runs its partner once per row. Each test
// that needs a file builds its own fixture, so none relies on what another left behind.
class TestHolidayList : public QObject {
    Q_OBJECT
private slots:
    void rowsOfTheFixtureSortedAndEveryLineKept();
    void sortOrder_data();
    void sortOrder();
    void addWhileSortedStaysAtTheBottom();
    void editRewritesItsLineInPlace();
    void deleteRow_data();
    void deleteRow();
    void saveCheck_data();
    void saveCheck();
    void spinRules_data();
    void spinRules();
    void lineForm_data();
    void lineForm();
    void encodingOfTheWrite_data();
    void encodingOfTheWrite();
    void failedWriteKeepsTheFileAndTheEdit();
    void fileChangedOutsideIsKeptBesideIt();
    void unreadableFileIsNeverWritten();
    void missingFileStartsEmpty();
};

// Opening shows the fixed-date lines sorted by month and day, twice in a row the same; closing
// without an edit writes nothing.
void TestHolidayList::rowsOfTheFixtureSortedAndEveryLineKept()
{
    HolidayFixture fx;
    const QDateTime before = QFileInfo(fx.file).lastModified();
    HolidayList l;
    // The second pass loads into the same object, which would show rows left over from the first
    // load or an order that depends on it.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(l.Load(fx.file));
        QCOMPARE(monthDays(l), QStringList({"01/01", "02/30", "05/01", "12/31"}));
    }
    const HolidayRow &r = l.Row(2);
    QCOMPARE(r.e, entry(5, 1, 2024, 2030, QStringLiteral("創立記念日")));
    // Month and day read as 501. 20501 is 20000 plus that and -19499 is that minus 20000, which
    // gives both keys a fixed width, so comparing them as text gives the right order.
    QCOMPARE(r.AscendingKey(), QStringLiteral("20501"));
    QCOMPARE(r.DescendingKey(), QStringLiteral("-19499"));
    // Only four lines become rows, but the list holds every line of the file, because a save has
    // to write back comments and malformed lines too.
    QCOMPARE(l.FileLines(), HolidayFixture::fixtureLines());
    QVERIFY(!l.IsModified());
    const HolidayList::SaveResult s = l.Save(QDateTime::currentDateTime());
    // With nothing to save the result is still a success; written is what tells whether the file
    // was touched.
    QVERIFY(s.write.ok);
    QVERIFY(!s.written);
    QCOMPARE(fx.bytes(), HolidayFixture::fixtureBytes());
    // Equal bytes alone would not reveal a rewrite with the same content, so the time stamp is
    // compared as well.
    QCOMPARE(QFileInfo(fx.file).lastModified(), before);
}

void TestHolidayList::sortOrder_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("ascending: 1 January first") << false << QStringList{"01/01", "02/30", "05/01", "12/31"};
    QTest::newRow("descending: 31 December first") << true << QStringList{"12/31", "05/01", "02/30", "01/01"};
}

// The sort and the hidden key columns agree: the keys' text order is the rows' order.
void TestHolidayList::sortOrder()
{
    QFETCH(bool, descending);
    QFETCH(QStringList, order);
    HolidayFixture fx;
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    l.Sort(descending);
    QCOMPARE(monthDays(l), order);
    for (int i = 1; i < l.RowCount(); ++i) {
        const HolidayRow &a = l.Row(i - 1), &b = l.Row(i);
        const QString ka = descending ? a.DescendingKey() : a.AscendingKey();
        const QString kb = descending ? b.DescendingKey() : b.AscendingKey();
        // The comparison is strict because no two fixture rows share a month and day. Equal keys
        // would fail here.
        QVERIFY2(QString::compare(ka, kb, Qt::CaseInsensitive) < 0, qPrintable(ka + u' ' + kb));
    }
    // Sorting is a view: the file is not rewritten for it.
    QVERIFY(!l.IsModified());
}

void TestHolidayList::addWhileSortedStaysAtTheBottom()
{
    HolidayFixture fx;
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    l.Sort(true);
    // Row -1 means a new row, and the return value is its index: 4, after rows 0 to 3. In
    // descending order 06/15 would belong between 12/31 and 05/01, so its place at the end shows
    // that adding does not sort again.
    const int row = l.SetRow(-1, entry(6, 15, 2025, 2026, QStringLiteral("夏休み")));
    QCOMPARE(row, 4);
    QCOMPARE(monthDays(l), QStringList({"12/31", "05/01", "02/30", "01/01", "06/15"}));
    QVERIFY(l.IsModified());
    const HolidayList::SaveResult s = l.Save(QDateTime::currentDateTime());
    // The descending view must not reach the file: the old lines keep their file order and the new
    // one is appended.
    QVERIFY(s.write.ok && s.written);
    // Every line of the fixture keeps its bytes; the new one follows in code page 932, CR LF.
    QCOMPARE(fx.bytes(), HolidayFixture::fixtureBytes() + QByteArray("0615,2025,2026,") +
                             encodeBody(u"夏休み", TextEncoding::Cp932) + "\r\n");
    QVERIFY(!l.IsModified());
    HolidayList again;
    QVERIFY(again.Load(fx.file));
    // A fresh load sorts in ascending order, so the added row now stands in its place by date.
    QCOMPARE(monthDays(again), QStringList({"01/01", "02/30", "05/01", "06/15", "12/31"}));
}

// A modified row is written in the editor's form where its line was; text after its name stays.
void TestHolidayList::editRewritesItsLineInPlace()
{
    HolidayFixture fx;
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    // Row 2 of the sorted view is the 05/01 line, which is at index 5 in the file. The edit has to
    // find its line through the row, not through the row's position.
    QCOMPARE(l.SetRow(2, entry(5, 2, 2024, 2031, QStringLiteral("創立記念日"))), 2);
    QVERIFY(l.Save(QDateTime::currentDateTime()).written);
    QStringList expected = HolidayFixture::fixtureLines();
    expected[5] = QStringLiteral("0502,2024,2031,創立記念日,本社のみ");
    QCOMPARE(fx.lines(), expected);
    // Saving the same values again changes nothing.
    QVERIFY(l.Load(fx.file));
    l.SetRow(2, l.Row(2).e);
    QVERIFY(!l.IsModified());
}

// The answer column also tells which box is expected: Ok stands for a warning with nothing to
// decide, Yes or No for the question. An empty message means that the text is not compared.
void TestHolidayList::deleteRow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("current");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QStringList>("rowsAfter");
    const QByteArray three = "0101,2024,2030,a\r\n0505,2024,2030,b\r\n1231,2024,2030,c\r\n";
    const QString question = QStringLiteral("削除します？\r\n\r\n月日　　 = [05/05]\r\n休日名称 = [b]");
    QTest::newRow("no rows") << QByteArray("// only a comment\r\n") << 0 << BoxAnswer::Ok
                             << QStringLiteral("削除データなし") << 0 << QStringList{};
    QTest::newRow("no current row") << three << -1 << BoxAnswer::Ok << QStringLiteral("削除データ不明") << -1
                                    << QStringList{"01/01", "05/05", "12/31"};
    QTest::newRow("answered no") << three << 1 << BoxAnswer::No << question << 1
                                 << QStringList{"01/01", "05/05", "12/31"};
    QTest::newRow("middle row: the next takes its place")
        << three << 1 << BoxAnswer::Yes << question << 1 << QStringList{"01/01", "12/31"};
    // Deleting index 2 of three rows leaves 0 and 1, so the current row moves to 1. In the middle
    // case index 1 stays valid and now names the following row.
    QTest::newRow("last row: the one before becomes current")
        << three << 2 << BoxAnswer::Yes << QString() << 1 << QStringList{"01/01", "05/05"};
    QTest::newRow("only row: none left") << QByteArray("0505,2024,2030,b\r\n") << 0 << BoxAnswer::Yes
                                         << question << -1 << QStringList{};
}

void TestHolidayList::deleteRow()
{
    QFETCH(QByteArray, file);
    QFETCH(int, current);
    QFETCH(BoxAnswer, answer);
    QFETCH(QString, message);
    QFETCH(int, currentAfter);
    QFETCH(QStringList, rowsAfter);
    HolidayFixture fx(file);
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    ScriptedBoxes boxes;
    boxes.answers << answer;
    QCOMPARE(l.DeleteRow(current, boxes), currentAfter);
    // Each call shows exactly one box, either a warning or the question, including when nothing is
    // deleted.
    QCOMPARE(boxes.shown.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(boxes.shown[0], message);
    const bool asked = answer != BoxAnswer::Ok;
    QCOMPARE(boxes.buttons[0], asked ? BoxButtons::YesNo : BoxButtons::Ok);
    QCOMPARE(boxes.icons[0], asked ? BoxIcon::Question : BoxIcon::Warning);
    QCOMPARE(monthDays(l), rowsAfter);
    // A deleted row leaves the file; the comment stays.
    QVERIFY(l.Save(QDateTime::currentDateTime()).write.ok);
    HolidayList again;
    QVERIFY(again.Load(fx.file));
    QCOMPARE(monthDays(again), rowsAfter);
    // Only the first data row's file starts with a comment, so the comment must be found there and
    // in no other case.
    QCOMPARE(fx.lines().contains(QStringLiteral("// only a comment")), file.startsWith("//"));
}

void TestHolidayList::saveCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString() << false << QString();
    // The middle character is a full-width space, which has to count as blank just as the ASCII
    // ones do.
    QTest::newRow("spaces only") << QStringLiteral(" 　 ") << false << QString();
    QTest::newRow("plain") << QStringLiteral("創立記念日") << true << QStringLiteral("創立記念日");
    // The reader would cut the name at the comma: it is stored as the schedules store it.
    QTest::newRow("comma") << QStringLiteral("本社,支社休み") << true << QStringLiteral("本社、支社休み");
    QTest::newRow("pasted line break") << QStringLiteral("夏\r\n休み\u2029") << true << QStringLiteral("夏休み");
    // 300 characters are cut to 255 without a message, and the save goes ahead.
    QTest::newRow("longer than 255") << QString(300, u'x') << true << QString(255, u'x');
}

void TestHolidayList::saveCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    HolidayEntry e = entry(1, 2, 2024, 2024, name);
    ScriptedBoxes boxes;
    // The entry is changed in place when the name is accepted, so the checks below read the
    // cleaned name from e itself.
    QCOMPARE(PrepareHolidaySave(e, boxes), ok);
    if (ok) {
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(e.sName, stored);
        // The stored name reads back whole from the line.
        HolidayRow r;
        QVERIFY(ParseHolidayListLine(BuildHolidayLine(e), &r));
        QCOMPARE(r.e, e);
        // A comma left in the name would end it early on reading and push the rest into the tail,
        // so an empty tail confirms that the whole name survived.
        QVERIFY(r.sTail.isEmpty());
    } else {
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("休日名称を入力してください。")});
        QCOMPARE(boxes.icons[0], BoxIcon::None);
        QCOMPARE(e.sName, name);  // the input is kept
    }
}

void TestHolidayList::spinRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("monthDay");  // value a month or day box takes while typing, -1: none
    QTest::addColumn<int>("year");      // value a year box takes when left, -1: none
    QTest::newRow("emptied") << QString() << 1 << 2024;
    QTest::newRow("a space") << QStringLiteral(" ") << 1 << 2024;
    // Any digit counts as input and is left alone, even a year's first one; only blank text is
    // replaced.
    QTest::newRow("a digit") << QStringLiteral("5") << -1 << -1;
    QTest::newRow("a year") << QStringLiteral("1999") << -1 << -1;
}

void TestHolidayList::spinRules()
{
    QFETCH(QString, text);
    QFETCH(int, monthDay);
    QFETCH(int, year);
    QCOMPARE(HolidayMonthDayOnTyping(text), monthDay);
    // The date is passed in, so the year for an emptied box is 2024 whenever the test runs.
    QCOMPARE(HolidayYearOnLeave(text, QDate(2024, 5, 15)), year);
}

void TestHolidayList::lineForm_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("written");  // the line the editor writes for the row
    QTest::newRow("editor's form") << "0501,2024,2030,a" << true << "0501,2024,2030,a";
    // Spaces around a number are ignored and a short year is padded, not completed: 24 is written
    // as 0024, not 2024.
    QTest::newRow("short years, spaces") << "0501, 24 ,2030,a" << true << "0501,0024,2030,a";
    // The parser accepts a first year later than the last and the line is written back in the same
    // order, without swapping.
    QTest::newRow("first after last") << "0501,2030,2024,a" << true << "0501,2030,2024,a";
    // The comma after the last year is enough for a fourth, empty field. The same line without it
    // has three fields and is no row.
    QTest::newRow("empty name") << "0501,2024,2030," << true << "0501,2024,2030,";
    // A single slash at the start is enough to hide a line.
    QTest::newRow("comment") << "/0501,2024,2030,a" << false << "";
    QTest::newRow("n-th Monday") << "05w2,2024,2030,a" << false << "";
    QTest::newRow("three fields") << "0501,2024,2030" << false << "";
    QTest::newRow("month 13") << "1301,2024,2030,a" << false << "";
    QTest::newRow("day 0") << "0500,2024,2030,a" << false << "";
    QTest::newRow("five digits") << "05011,2024,2030,a" << false << "";
    QTest::newRow("year not a number") << "0501,20x4,2030,a" << false << "";
    QTest::newRow("year beyond 9999") << "0501,2024,12345,a" << false << "";
}

void TestHolidayList::lineForm()
{
    QFETCH(QString, line);
    QFETCH(bool, shown);
    QFETCH(QString, written);
    HolidayRow r;
    QCOMPARE(ParseHolidayListLine(line, &r), shown);
    // The row is only looked at when the line was accepted; for refused lines the written column
    // is just a filler.
    if (shown)
        QCOMPARE(BuildHolidayLine(r.e), written);
}

void TestHolidayList::encodingOfTheWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    // An empty file has no encoding to keep, so this row fixes the default for new content.
    QTest::newRow("new file: code page 932")
        << QByteArray() << QStringLiteral("休み") << QByteArray("0102,2024,2024,\x8b\x78\x82\xdd\r\n");
    QTest::newRow("UTF-8 with a mark stays so")
        << QByteArray("\xef\xbb\xbf// x\r\n") << QStringLiteral("休み")
        << QByteArray("\xef\xbb\xbf// x\r\n0102,2024,2024,\xe4\xbc\x91\xe3\x81\xbf\r\n");
    // One character outside code page 932 changes the encoding of the whole file, not just of its
    // line, since a file can only be read in one encoding. The mark is put in front of the
    // existing comment.
    QTest::newRow("a name code page 932 cannot hold: UTF-8 with a mark")
        << QByteArray("// x\r\n") << QStringLiteral("休み😀")
        << QByteArray("\xef\xbb\xbf// x\r\n0102,2024,2024,\xe4\xbc\x91\xe3\x81\xbf\xf0\x9f\x98\x80\r\n");
}

void TestHolidayList::encodingOfTheWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    HolidayFixture fx(file);
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    l.SetRow(-1, entry(1, 2, 2024, 2024, name));
    QVERIFY(l.Save(QDateTime::currentDateTime()).written);
    QCOMPARE(fx.bytes(), expected);
}

void TestHolidayList::failedWriteKeepsTheFileAndTheEdit()
{
    HolidayFixture fx;
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    l.SetRow(-1, entry(8, 13, 2024, 2030, QStringLiteral("お盆")));
    {
        // The block limits the fault to this one save; the retry below needs normal writing again.
        WriteFaults full(AtomicWriteFaults{0, 0, 0});
        const HolidayList::SaveResult s = l.Save(QDateTime::currentDateTime());
        QVERIFY(!s.write.ok);
        QVERIFY(!s.written);
        QCOMPARE(s.write.errorCode, ENOSPC);
    }
    QCOMPARE(fx.bytes(), HolidayFixture::fixtureBytes());
    // A failed save must leave the edit pending. If the flag were cleared, the next save would
    // find nothing to do and the new row, the fifth, would be lost.
    QVERIFY(l.IsModified());
    QCOMPARE(l.RowCount(), 5);
    // Once there is room the same edit goes through.
    QVERIFY(l.Save(QDateTime::currentDateTime()).written);
    QCOMPARE(fx.lines().last(), QStringLiteral("0813,2024,2030,お盆"));
}

// Another program wrote the file while the list was open: its version is kept beside the file,
// then the list's edit is written.
void TestHolidayList::fileChangedOutsideIsKeptBesideIt()
{
    HolidayFixture fx;
    HolidayList l;
    QVERIFY(l.Load(fx.file));
    // The list needs an edit of its own here, because a save without one writes nothing. Row 0 is
    // the 01/01 line.
    l.SetRow(0, entry(1, 2, 2020, 2030, QStringLiteral("正月")));
    const QByteArray theirs = "0303,2024,2024,outside\r\n";
    fx.write(theirs);
    const QDateTime now(QDate(2024, 5, 15), QTime(12, 0));
    // The copy's name depends on the time, so the same fixed moment is used here and for the save;
    // two readings of the clock could give different names.
    const QString copy = outsideCopyName(fx.file, now);
    const HolidayList::SaveResult s = l.Save(now);
    QVERIFY(s.write.ok && s.written);
    QCOMPARE(s.outsideCopy, copy);
    QCOMPARE(readFileBytes(s.outsideCopy), theirs);
    QVERIFY(fx.lines().contains(QStringLiteral("0102,2020,2030,正月")));
}

void TestHolidayList::unreadableFileIsNeverWritten()
{
    HolidayFixture fx;
    QFile::remove(fx.file);
    // A folder cannot be opened as a file whatever the user's permissions, so the read fails
    // reliably, even for root.
    QVERIFY(QDir().mkdir(fx.file));  // a folder where the file should be
    HolidayList l;
    QVERIFY(!l.Load(fx.file));
    QVERIFY(l.IsReadOnly());
    QVERIFY(l.LastReadError().contains(QStringLiteral("Holiday.dat")));
    QCOMPARE(l.RowCount(), 0);
    l.SetRow(-1, entry(1, 2, 2024, 2024, QStringLiteral("x")));
    const HolidayList::SaveResult s = l.Save(QDateTime::currentDateTime());
    // The added row is not written and no error is reported: for a read-only list, a save that
    // does nothing counts as success. Callers have to ask IsReadOnly() to know that edits will not
    // be stored.
    QVERIFY(s.write.ok && !s.written);
    QVERIFY(QFileInfo(fx.file).isDir());
}

void TestHolidayList::missingFileStartsEmpty()
{
    HolidayFixture fx;
    QFile::remove(fx.file);
    HolidayList l;
    // Unlike an unreadable file, a missing one is a successful load with no rows. Saving without
    // an edit must not create it.
    QVERIFY(l.Load(fx.file));
    QCOMPARE(l.RowCount(), 0);
    QVERIFY(!l.Save(QDateTime::currentDateTime()).written);
    QVERIFY(!QFileInfo::exists(fx.file));
}

// The rules need no window, so the tests run with a core application and without a display.
QTEST_GUILESS_MAIN(TestHolidayList)
#include "test_holidaylist.moc"
