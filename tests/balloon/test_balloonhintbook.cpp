// The daily balloon messages without a window: the line format, the file kept byte for byte, the
// lookup by time, the display time, the editor's rules and the delete guards.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "balloon/BalloonHintBook.h"
#include "balloon/BalloonFiles.h"
#include "balloon/BalloonHintEditor.h"
#include "fakes/FakeClock.h"
#include "fakes/ScriptedBoxes.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

using namespace zt;
using namespace zt::test;

namespace {

// The entries as "flag hh:nn msg" in list order, for short comparisons.
QStringList rowsOf(const BalloonHintBook &b)
{
    QStringList out;
    // Rows count from 1 up to and including RowCount(). Number 0 means the title row and carries
    // no entry, so a loop from 0 would be wrong here.
    for (int r = 1; r <= b.RowCount(); ++r)
        out << QString::number(b.Row(r).bShow) + u' ' + b.Row(r).key() + u' ' + b.Row(r).sMsg;
    return out;
}

}  // namespace

// Lets BoxAnswer be used as a column type in a test table, which deleteGuards_data() and its
// QFETCH need.
Q_DECLARE_METATYPE(zt::BoxAnswer)

class TestBalloonHintBook : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row, not just once per test function. It resets mFormat because
    // displayTime() and formatChangeRebuildsTimes() change it, and a leftover format would alter
    // the sHHNN values the other tests compare.
    void init()
    {
        setClock(&mClock);
        mFormat = QStringLiteral("hh:nn");
    }
    // The clock set in init() is a member of this object, so the global pointer is taken back
    // before the object can go away.
    void cleanup() { setClock(nullptr); }

    void parseLine_data();
    void parseLine();
    void writeLine_data();
    void writeLine();
    void lookup_data();
    void lookup();
    void displayTime_data();
    void displayTime();
    void formatChangeRebuildsTimes();
    void loadKeepsEveryByte_data();
    void loadKeepsEveryByte();
    void editKeepsOtherLinesAndComments();
    void stableSortKeepsTheWinner();
    void addWhileSortedStaysAtBottom();
    void failedSaveKeepsTheList();
    void changedOutside();
    void unreadableFileIsNotWrittenOver();
    void presets_data();
    void presets();
    void editorOpen();
    void editorSave_data();
    void editorSave();
    void deleteGuards_data();
    void deleteGuards();

private:
    // All tests share the one folder, which lives as long as the test object. A file left by an
    // earlier row is still there, so a test either writes its file anew or uses a name of its own.
    QString path(const char *name) const { return mDir.filePath(QString::fromLatin1(name)); }
    std::unique_ptr<BalloonHintBook> book()
    {
        // The book gets a function instead of a string, so it sees a later change of mFormat
        // without being rebuilt. The function captures this, so a book must not outlive the test
        // object.
        return std::make_unique<BalloonHintBook>([this] { return mFormat; });
    }
    // A book loaded from the given lines (CR LF after each).
    std::unique_ptr<BalloonHintBook> bookOf(const QStringList &lines, const char *name = "BalloonHint.dat")
    {
        const QString p = path(name);
        // The file must be on disk before Load(), and an older one of the same name is
        // overwritten. An empty list of lines gives a book with no entries.
        writeRaw(p, cp932(joinLinesCrLf(lines)));
        auto b = book();
        b->Load(p);
        return b;
    }

    FakeClock mClock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    QString mFormat;
    QTemporaryDir mDir;
};

// For a line that is no entry, the columns after "entry" are only fillers: parseLine() returns
// before it compares them.
void TestBalloonHintBook::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("hh");
    QTest::addColumn<int>("nn");
    QTest::addColumn<QString>("msg");

    QTest::newRow("shown") << "1,0705,おはよう" << true << true << 7 << 5 << "おはよう";
    QTest::newRow("not shown") << "0,1200,昼休み" << true << false << 12 << 0 << "昼休み";
    // Only "1" means shown. Any other flag still makes an entry, just a hidden one.
    QTest::newRow("other flag is not shown") << "x,1200,a" << true << false << 12 << 0 << "a";
    QTest::newRow("midnight") << "1,0000,深夜" << true << true << 0 << 0 << "深夜";
    QTest::newRow("last minute") << "1,2359,寝る" << true << true << 23 << 59 << "寝る";
    // Only the first two commas separate fields. Everything after the second belongs to the
    // message, including doubled and trailing commas.
    QTest::newRow("commas in message") << "1,1200,a,b,,c," << true << true << 12 << 0 << "a,b,,c,";
    QTest::newRow("empty message") << "1,1200," << true << true << 12 << 0 << "";
    // Six characters, flag, comma and four digits, are the shortest line that counts. "1,120"
    // further down has five and is refused.
    QTest::newRow("no message") << "1,1200" << true << true << 12 << 0 << "";
    QTest::newRow("300 characters cut to 256") << "1,0800," + QString(300, u'あ') << true << true << 8 << 0
                                               << QString(256, u'あ');
    // The length is counted in UTF-16 units. After 255 letters the emoji takes units 256 and 257,
    // so a plain cut at 256 would leave half of it. The cut steps back and the message ends at
    // 255.
    QTest::newRow("cut never splits a pair")
        << "1,0800," + QString(255, u'a') + QStringLiteral("😀b") << true << true << 8 << 0 << QString(255, u'a');
    QTest::newRow("comment") << "/1,1200,comment" << false << false << 0 << 0 << "";
    QTest::newRow("hour 24") << "1,2400,x" << false << false << 0 << 0 << "";
    QTest::newRow("minute 60") << "1,1260,x" << false << false << 0 << 0 << "";
    QTest::newRow("letter in time") << "1,12a0,x" << false << false << 0 << 0 << "";
    // These characters are digits to Unicode, so a check with QChar::isDigit() would let them
    // through. Only ASCII 0 to 9 may form a time.
    QTest::newRow("full-width digits") << "1,１２００,x" << false << false << 0 << 0 << "";
    QTest::newRow("semicolons") << "1;1200;x" << false << false << 0 << 0 << "";
    QTest::newRow("no comma after time") << "1,1200x" << false << false << 0 << 0 << "";
    QTest::newRow("too short") << "1,120" << false << false << 0 << 0 << "";
    QTest::newRow("empty") << "" << false << false << 0 << 0 << "";
}

void TestBalloonHintBook::parseLine()
{
    QFETCH(QString, line);
    QFETCH(bool, entry);
    const std::optional<BalloonHintEntry> e = ParseBalloonHintLine(line);
    QCOMPARE(e.has_value(), entry);
    // Without an entry the optional is empty, and reading through e below would be undefined.
    if (!entry)
        return;
    QTEST(e->bShow, "show");
    QTEST(e->nHH, "hh");
    QTEST(e->nNN, "nn");
    QTEST(e->sMsg, "msg");
    // Unedited, the entry writes back the very line it came from.
    QCOMPARE(e->line(), line);
}

void TestBalloonHintBook::writeLine_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("hh");
    QTest::addColumn<int>("nn");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("line");

    QTest::newRow("shown") << true << 7 << 5 << "おはよう" << "1,0705,おはよう";
    QTest::newRow("hidden midnight") << false << 0 << 0 << "深夜" << "0,0000,深夜";
    QTest::newRow("commas") << true << 12 << 0 << "a, b,,c" << "1,1200,a, b,,c";
    // A message that starts with a comma gives two in a row, "1,2359,,x". The reader must take the
    // second as the end of the time and the third character group as ",x".
    QTest::newRow("leading comma") << true << 23 << 59 << ",x" << "1,2359,,x";
}

void TestBalloonHintBook::writeLine()
{
    QFETCH(bool, show);
    QFETCH(int, hh);
    QFETCH(int, nn);
    QFETCH(QString, msg);
    QFETCH(QString, line);
    QCOMPARE(BalloonHintLine(show, hh, nn, msg), line);

    // Through the file and back: written by a save, read by a fresh load.
    auto b = bookOf({});
    // Row -1 appends a new entry; a row number from 1 up replaces that entry, as in
    // editKeepsOtherLinesAndComments().
    b->SetEntry(-1, show, hh, nn, msg);
    QVERIFY(b->SaveBalloonHintList().ok);
    QCOMPARE(readRaw(path("BalloonHint.dat")), cp932(line + QStringLiteral("\r\n")));
    // A second book is used because the first one would still have the entry in memory, and the
    // check would then say nothing about the file.
    auto again = book();
    QVERIFY(again->Load(path("BalloonHint.dat")));
    QCOMPARE(again->RowCount(), 1);
    QCOMPARE(again->Row(1).bShow, show);
    // The key is padded to two digits each, so 7 and 5 give "07:05" whatever the display format
    // is.
    QCOMPARE(again->Row(1).key(), QString::asprintf("%.2d:%.2d", hh, nn));
    QCOMPARE(again->Row(1).sMsg, msg);
}

void TestBalloonHintBook::lookup_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<int>("hh");
    QTest::addColumn<int>("nn");
    QTest::addColumn<QString>("expected");

    // The lines are deliberately not in time order, so the lookup has to work on a list that
    // loading has rearranged.
    const QStringList day{"1,1200,昼休み", "1,0000,日付が変わった", "0,1500,おやつ", "1,0705,起床"};
    QTest::newRow("shown") << day << 12 << 0 << "昼休み";
    QTest::newRow("midnight") << day << 0 << 0 << "日付が変わった";
    QTest::newRow("not shown") << day << 15 << 0 << "";
    QTest::newRow("no entry") << day << 12 << 1 << "";
    QTest::newRow("leading zero") << day << 7 << 5 << "起床";
    QTest::newRow("empty list") << QStringList() << 12 << 0 << "";
    // The first entry of a time decides alone. If it is hidden, the lookup gives nothing and does
    // not go on to a shown entry further down.
    QTest::newRow("hidden first hides shown") << QStringList{"0,1200,隠す", "1,1200,見せる"} << 12 << 0 << "";
    QTest::newRow("shown first wins") << QStringList{"1,1200,一つ目", "1,1200,二つ目"} << 12 << 0 << "一つ目";
    // Loading sorts by time but keeps file order among equal times. Both 12:00 lines move above
    // 13:00, the hidden one still first, so nothing is shown.
    QTest::newRow("later line of the same time sorts after")
        << QStringList{"1,1300,後", "0,1200,隠す", "1,1200,見せる"} << 12 << 0 << "";
    QTest::newRow("comment is no entry") << QStringList{"/1,1200,コメント", "1,1200,本物"} << 12 << 0 << "本物";
}

void TestBalloonHintBook::lookup()
{
    QFETCH(QStringList, file);
    QFETCH(int, hh);
    QFETCH(int, nn);
    QFETCH(QString, expected);
    auto b = bookOf(file);
    QCOMPARE(b->ShowBalloonHint(hh, nn), expected);
    const BalloonHintEntry *due = b->DueAt(QString::asprintf("%.2d:%.2d", hh, nn));
    // The two lookups must agree. A hidden entry and a missing one look the same to the caller: an
    // empty string from ShowBalloonHint(), a null pointer from DueAt().
    QCOMPARE(due != nullptr, !expected.isEmpty());
    if (due) {
        // This equals the key only because init() set the display format to "hh:nn"; displayTime()
        // covers formats where the two differ.
        QCOMPARE(due->sHHNN, QString::asprintf("%.2d:%.2d", hh, nn));
        QCOMPARE(due->sMsg, expected);
    }
    // A key that is no "hh:nn" finds nothing.
    for (const char *bad : {"12-00", "1200", "12:0", "１２:００", ""})
        QVERIFY(!b->DueAt(QString::fromUtf8(bad)));
}

void TestBalloonHintBook::displayTime_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("hh");
    QTest::addColumn<int>("nn");
    QTest::addColumn<QString>("shown");

    // An empty format falls back to "hh:nn".
    QTest::newRow("default") << "" << 7 << 5 << "07:05";
    QTest::newRow("hh:nn") << "hh:nn" << 7 << 5 << "07:05";
    // A single letter drops the leading zero, so 7 and 5 become "7時5分"; the doubled letters in the
    // next row keep it.
    QTest::newRow("h時n分") << "h時n分" << 7 << 5 << "7時5分";
    QTest::newRow("hh時nn分") << "hh時nn分" << 7 << 5 << "07時05分";
    QTest::newRow("h:n midnight") << "h:n" << 0 << 0 << "0:0";
    QTest::newRow("h時n分 evening") << "h時n分" << 19 << 45 << "19時45分";
}

void TestBalloonHintBook::displayTime()
{
    QFETCH(QString, format);
    QFETCH(int, hh);
    QFETCH(int, nn);
    QFETCH(QString, shown);
    QCOMPARE(BalloonHintDisplayTime(format, hh, nn, QDate(2024, 5, 15)), shown);

    // The display time is the balloon's title; the key of the lookup stays on the 24-hour clock.
    mFormat = format;
    auto b = bookOf({BalloonHintLine(true, hh, nn, QStringLiteral("msg"))});
    QCOMPARE(b->Row(1).sHHNN, shown);
    const QString key = QString::asprintf("%.2d:%.2d", hh, nn);
    QCOMPARE(b->Row(1).key(), key);
    QVERIFY(b->DueAt(key));
    QCOMPARE(b->DueAt(key)->sHHNN, shown);
}

// The display time is derived from the hour, the minute and the format, and ShowList() derives it
// again. The lookup key takes no part in this, so "07:05" finds the entry under either format.
void TestBalloonHintBook::formatChangeRebuildsTimes()
{
    auto b = bookOf({"1,0705,朝", "1,1200,昼"});
    QCOMPARE(b->Row(1).sHHNN, QStringLiteral("07:05"));
    mFormat = QStringLiteral("h時n分");
    b->ShowList();
    QCOMPARE(b->Row(1).sHHNN, QStringLiteral("7時5分"));
    QCOMPARE(b->DueAt(QStringLiteral("07:05"))->sHHNN, QStringLiteral("7時5分"));
    // Rebuilding the times does not select an entry: the title row, number 0, stays current.
    QCOMPARE(b->CurrentRow(), 0);

    // Changes the file does not hold yet are not thrown away by a change of the format.
    b->SetEntry(-1, true, 8, 0, QStringLiteral("新しい"));
    mFormat = QStringLiteral("hh:nn");
    b->ShowList();
    QCOMPARE(b->RowCount(), 3);
    // The new 08:00 entry is still below 12:00. With unsaved changes ShowList() rebuilds the times
    // but neither reads the file again nor sorts the list.
    QCOMPARE(b->Row(3).sHHNN, QStringLiteral("08:00"));
    QCOMPARE(b->Row(1).sHHNN, QStringLiteral("07:05"));
}

// Each row holds something that would get lost if the file were rebuilt from the parsed entries:
// order, foreign lines, a missing last line break, long messages, the encoding or the kind of line
// break.
void TestBalloonHintBook::loadKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray mixed = cp932(QStringLiteral("/ 毎日のメッセージ\r\n1,1200,昼休み\r\n壊れた行\r\n0,0700,a,b\r\n"));
    QTest::newRow("comments, malformed, unsorted") << mixed;
    QTest::newRow("no break after the last line") << mixed + cp932(QStringLiteral("1,0600,最後"));
    QTest::newRow("300 characters") << cp932("1,0800," + QString(300, u'長') + QStringLiteral("\r\n"));
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral("1,1200,😀\r\n").toUtf8();
    QTest::newRow("LF only") << cp932(QStringLiteral("1,1200,a\n0,1100,b\n"));
    // In code page 932 the byte 0x81 starts a two-byte character, and 0x20 cannot be its second
    // byte. Text decoded from this could not give back the same bytes.
    QTest::newRow("undecodable byte") << QByteArray("1,1200,\x81\x20x\r\n");
}

void TestBalloonHintBook::loadKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    const QString p = path("keep.dat");
    writeRaw(p, bytes);
    // The file is dated an hour back so that a rewrite shows in its time even if it happens within
    // the same second. The inner block closes the file before the book reads it.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    auto b = book();
    QVERIFY(b->Load(p));
    // Loading sorts the list, but that alone is no change. The save that follows therefore reports
    // success without writing.
    QVERIFY(!b->IsModified());
    QVERIFY(b->SaveBalloonHintList().ok);
    QCOMPARE(readRaw(p), bytes);
    // Not even touched.
    QCOMPARE(QFileInfo(p).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    // Every line is in what the list would write.
    QStringList lines = b->Lines();
    QStringList fileLines = splitLines(decodeText(bytes).text);
    // Lines() follows the list's order and the file its own, so both are sorted first. The check
    // is that no line is missing, added or altered, not where it stands.
    lines.sort();
    fileLines.sort();
    QCOMPARE(lines, fileLines);
}

void TestBalloonHintBook::editKeepsOtherLinesAndComments()
{
    const QString longMsg = QString(300, u'長');
    auto b = bookOf({"/ 昼のこと", "1,1200,昼休み", "1,0800," + longMsg, "壊れた行", "0,0700,朝", "/ 最後のメモ"});
    // Only the message in the row is cut to 256 characters. The saved file below still has all
    // 300, because this entry is never edited.
    QCOMPARE(rowsOf(*b), (QStringList{"0 07:00 朝", "1 08:00 " + longMsg.left(256), "1 12:00 昼休み"}));
    QCOMPARE(b->CurrentRow(), 0);

    // Edit 07:00; the entry read with a cut message keeps its whole line, the comment stays above
    // its entry, and the malformed line above the entry it stood before.
    b->SetEntry(1, true, 7, 30, QStringLiteral("朝の散歩"));
    QVERIFY(b->IsModified());
    QCOMPARE(b->CurrentRow(), 1);
    QVERIFY(b->SaveBalloonHintList().ok);
    QVERIFY(!b->IsModified());
    // Each foreign line travels with the entry below it: the malformed line with 07:00, now 07:30,
    // and the first comment with 12:00. The last note has no entry below and stays at the end.
    const QStringList expected{"壊れた行", "1,0730,朝の散歩", "1,0800," + longMsg, "/ 昼のこと", "1,1200,昼休み",
                               "/ 最後のメモ"};
    QCOMPARE(readRaw(path("BalloonHint.dat")), cp932(joinLinesCrLf(expected)));

    // Deleting an entry keeps the lines that stood with it, with the entry below.
    b->SetCurrentRow(1);
    ScriptedBoxes boxes;
    boxes.answer = BoxAnswer::Yes;
    // The deletion acts on the current row and happens only because the scripted answer is Yes.
    // The malformed line then passes to the 08:00 entry.
    QVERIFY(b->DeleteCurrent(boxes));
    QVERIFY(b->SaveBalloonHintList().ok);
    QCOMPARE(readRaw(path("BalloonHint.dat")),
             cp932(joinLinesCrLf({"壊れた行", "1,0800," + longMsg, "/ 昼のこと", "1,1200,昼休み", "/ 最後のメモ"})));
    // A message the file's code page cannot hold turns the file into UTF-8 with a mark, whole.
    b->SetEntry(-1, true, 9, 0, QStringLiteral("🍙"));
    QVERIFY(b->SaveBalloonHintList().ok);
    const QByteArray utf8 = readRaw(path("BalloonHint.dat"));
    QVERIFY(utf8.startsWith("\xEF\xBB\xBF"));
    auto again = book();
    QVERIFY(again->Load(path("BalloonHint.dat")));
    QCOMPARE(again->ShowBalloonHint(9, 0), QStringLiteral("🍙"));
    // Three entries, 08:00, 12:00 and 09:00, plus two comments and the malformed line make six, so
    // the change of encoding dropped none.
    QCOMPARE(again->Lines().size(), 6);
}

void TestBalloonHintBook::stableSortKeepsTheWinner()
{
    // Many entries of one time among others: whatever the sort, the first of 12:00 stays first.
    QStringList file;
    // Odd numbers get 12:00 and even ones 9 + i % 5, so 8, 18, 28 and 38 land on 12:00 too. Number
    // 1 is the first of them. Only number 0 is hidden, and it sits at 9:00. The number is the
    // message, so file order can be read back.
    for (int i = 0; i < 40; ++i)
        file << BalloonHintLine(i != 0, i % 2 ? 12 : 9 + i % 5, 0, QString::number(i));
    auto b = bookOf(file);
    QCOMPARE(b->ShowBalloonHint(12, 0), QString::number(1));
    // The last row after loading is number 34, the last of the 13:00 entries. It moves far on each
    // sort, which makes a selection that stayed on its row number show up.
    b->SetCurrentRow(b->RowCount());
    const QString current = b->Row(b->CurrentRow()).sMsg;
    // Descending is not ascending reversed: entries of equal time keep their order in both
    // directions. Otherwise sorting the list would change which message is shown.
    for (bool asc : {false, true, false}) {
        b->Sort(asc);
        QCOMPARE(b->ShowBalloonHint(12, 0), QString::number(1));
        QCOMPARE(b->Row(b->CurrentRow()).sMsg, current);  // the selection follows its entry
        for (int r = 2; r <= b->RowCount(); ++r) {
            const int prev = b->Row(r - 1).nHH, here = b->Row(r).nHH;
            // Comparing hours is enough, since each entry has minute 0.
            QVERIFY(asc ? prev <= here : prev >= here);
            if (prev == here)
                QVERIFY(b->Row(r - 1).sMsg.toInt() < b->Row(r).sMsg.toInt());
        }
    }
    // The first 12:00 entry hidden hides every later one of that time, in any order.
    auto hidden = bookOf({"0,1200,隠す", "1,1200,見せる", "1,1100,前"});
    hidden->Sort(false);
    QCOMPARE(hidden->ShowBalloonHint(12, 0), QString());
    hidden->Sort(true);
    QCOMPARE(hidden->ShowBalloonHint(12, 0), QString());
}

void TestBalloonHintBook::addWhileSortedStaysAtBottom()
{
    auto b = bookOf({"1,1200,昼", "1,0700,朝"});
    b->Sort(true);
    // SetEntry() returns the row of the entry. A new one goes to the end even in a sorted list, so
    // 06:00 becomes row 3, below 12:00.
    const int row = b->SetEntry(-1, true, 6, 0, QStringLiteral("早朝"));
    QCOMPARE(row, 3);
    QCOMPARE(b->CurrentRow(), 3);
    QCOMPARE(rowsOf(*b), (QStringList{"1 07:00 朝", "1 12:00 昼", "1 06:00 早朝"}));
    // In effect at once, before any save.
    QCOMPARE(b->ShowBalloonHint(6, 0), QStringLiteral("早朝"));
    // Sorting again moves the entry from row 3 to row 1, and the current row goes with it.
    b->Sort(true);
    QCOMPARE(rowsOf(*b).first(), QStringLiteral("1 06:00 早朝"));
    QCOMPARE(b->CurrentRow(), 1);
}

void TestBalloonHintBook::failedSaveKeepsTheList()
{
    auto b = book();
    const QString p = path("no-such-folder/BalloonHint.dat");
    // A missing file is not a read error: Load() succeeds with no entries. Compare
    // unreadableFileIsNotWrittenOver(), where something is there but cannot be read.
    QVERIFY(b->Load(p));  // missing: an empty list
    QCOMPARE(b->RowCount(), 0);
    b->SetEntry(-1, true, 12, 0, QStringLiteral("昼"));
    QVERIFY(!b->SaveBalloonHintList().ok);
    // After a failed save the list must still count as modified, or the next save would skip
    // writing and the entry would be lost on exit.
    QVERIFY(b->IsModified());
    // ShowList() must not go back to the file while changes are pending. Here that would empty the
    // list.
    b->ShowList();
    QCOMPARE(b->ShowBalloonHint(12, 0), QStringLiteral("昼"));
    QVERIFY(QDir().mkpath(path("no-such-folder")));
    QVERIFY(b->SaveBalloonHintList().ok);
    QCOMPARE(readRaw(p), QByteArray("1,1200,") + cp932(QStringLiteral("昼")) + "\r\n");
}

void TestBalloonHintBook::changedOutside()
{
    // The file has its own name so that the search for copies below can only match what this test
    // made.
    auto b = bookOf({"1,1200,昼"}, "outside.dat");
    const QString p = path("outside.dat");
    QVERIFY(!b->ReloadIfChangedOutside());
    writeRaw(p, cp932(QStringLiteral("1,1300,手で書いた\r\n1,1200,昼\r\n")));
    QVERIFY(b->ReloadIfChangedOutside());
    QCOMPARE(b->ShowBalloonHint(13, 0), QStringLiteral("手で書いた"));

    // With changes of its own pending, the list stays; the save keeps the other version beside.
    b->SetEntry(-1, true, 14, 0, QStringLiteral("私の"));
    const QByteArray other = cp932(QStringLiteral("1,1500,また外で\r\n"));
    writeRaw(p, other);
    // A reload now would drop the 14:00 entry, so it is refused while there are unsaved changes.
    QVERIFY(!b->ReloadIfChangedOutside());
    QVERIFY(b->SaveBalloonHintList().ok);
    const QStringList notices = b->TakeNotices();
    QCOMPARE(notices.size(), 1);
    const QStringList copies = QDir(mDir.path()).entryList({QStringLiteral("outside.dat.outside-*")});
    QCOMPARE(copies.size(), 1);
    // The copy holds the foreign version byte for byte, while the list's own entry goes to the
    // file itself. Neither side's work is lost, and the one notice is there to tell the user.
    QCOMPARE(readRaw(mDir.filePath(copies.first())), other);
    QVERIFY(decodeText(readRaw(p)).text.contains(QStringLiteral("1,1400,私の")));
}

void TestBalloonHintBook::unreadableFileIsNotWrittenOver()
{
    const QString p = path("BalloonHint-dir.dat");
    // A folder in the file's place exists but cannot be read as a file, which gives a read error
    // without depending on access rights.
    QVERIFY(QDir().mkpath(p));
    auto b = book();
    QVERIFY(!b->Load(p));
    QVERIFY(!b->LastReadError().isEmpty());
    QCOMPARE(b->RowCount(), 0);
    b->SetEntry(-1, true, 12, 0, QStringLiteral("昼"));
    // The list never saw what is at that path, so the save is refused instead of replacing it. The
    // entry stays usable in memory.
    QVERIFY(!b->SaveBalloonHintList().ok);
    QVERIFY(QFileInfo(p).isDir());
    QCOMPARE(b->ShowBalloonHint(12, 0), QStringLiteral("昼"));

    // Once the file can be read, an unchanged list reads it.
    auto later = book();
    QVERIFY(!later->Load(p));
    QVERIFY(!later->ReloadIfChangedOutside());
    QVERIFY(QDir(p).removeRecursively());
    writeRaw(p, cp932(QStringLiteral("1,1300,読めた\r\n")));
    QVERIFY(later->ReloadIfChangedOutside());
    QVERIFY(later->LastReadError().isEmpty());
    QCOMPARE(later->ShowBalloonHint(13, 0), QStringLiteral("読めた"));
    // The reload has taken note of the file's new state, so a second call finds nothing to do.
    QVERIFY(!later->ReloadIfChangedOutside());
}

void TestBalloonHintBook::presets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("preset");
    const char16_t *expected[] = {
        u"＼(^O^)／",
        u"♪～(=^ε^= )\u3000",
        u"d(o^v^o)b",
        u"（ ＾-＾）_且~~~ ",
        u"(^o^)／~~~~~",
        u"♪♪♪♪♪・・・♪♪♪♪・・・♪♪♪・・・♪♪・・・♪・・・",
        u"スリーセブン！ （v＾ー＾） ∥７｜７｜７∥。\u3000\u3000\u3000懲りずに行くか... ",
        u"キョロ(・.・ )( ・.・)キョロ",
        u"タァーチ！ ((( -_-)∧(￣□￣;) えっ！？\u3000コウタイ？",
        u"o(^^ )o--------⊆^U)┬┬~... \u3000犬の散歩の時間・・・",
        u"(￣●●￣) クンクン・・・、お腹空いた・・・",
        u"...zzzZZZ\u3000\u3000[\u3000オ(^o^) ヤ(^O^) ス(^。^) ミ(^-^)ノ゛\u3000]\u3000\u3000...zzzZZZ",
    };
    for (int i = 0; i < 12; ++i)
        QTest::addRow("%d", i + 1) << i << QString::fromUtf16(expected[i]);
}

void TestBalloonHintBook::presets()
{
    QFETCH(int, index);
    QFETCH(QString, preset);
    // The size is checked first because at() needs a valid index, and a failed QCOMPARE leaves the
    // function.
    QCOMPARE(BalloonHintPresets().size(), 12);
    QCOMPARE(BalloonHintPresets().at(index), preset);
    // Kept as typed by a save: trailing blanks are part of the message.
    auto b = bookOf({});
    BalloonHintEditor editor(*b);
    ScriptedBoxes boxes;
    QVERIFY(editor.Save(true, 12, 0, preset, false, boxes));
    QCOMPARE(b->ShowBalloonHint(12, 0), preset);
}

void TestBalloonHintBook::editorOpen()
{
    auto b = bookOf({"0,0705,朝", "1,1200,昼"});
    BalloonHintEditor editor(*b);
    editor.SetNo(-1);
    // The seconds are dropped, not rounded: 16:42:59 opens as 16:42.
    const BalloonHintEditorValues n = editor.Open(QDateTime(QDate(2024, 5, 15), QTime(16, 42, 59)));
    QCOMPARE(n.sCaption, QStringLiteral("バルーンヒントの新規登録"));
    QCOMPARE(n.sAddCaption, QStringLiteral("新規登録"));
    QVERIFY(!n.bNewVisible);
    QVERIFY(n.bShow);
    QCOMPARE(n.nHH, 16);
    QCOMPARE(n.nNN, 42);
    QVERIFY(n.sMsg.isEmpty());

    editor.SetNo(1);
    // For an existing entry the given time is ignored, and the values come from row 1: hidden,
    // 07:05.
    const BalloonHintEditorValues m = editor.Open(QDateTime(QDate(2024, 5, 15), QTime(16, 42)));
    QCOMPARE(m.sCaption, QStringLiteral("バルーンヒントの修正"));
    QCOMPARE(m.sAddCaption, QStringLiteral("修正"));
    QVERIFY(m.bNewVisible);
    QVERIFY(!m.bShow);
    QCOMPARE(m.nHH, 7);
    QCOMPARE(m.nNN, 5);
    QCOMPARE(m.sMsg, QStringLiteral("朝"));

    // Modify is offered only for an entry: not with the title row current, not on an empty list.
    QVERIFY(!BalloonHintEditor::CanEditCurrent(*b));
    b->SetCurrentRow(2);
    QVERIFY(BalloonHintEditor::CanEditCurrent(*b));
    // Its own file name keeps this second book from overwriting the file that b was loaded from.
    QVERIFY(!BalloonHintEditor::CanEditCurrent(*bookOf({}, "empty.dat")));
}

// The file lists 12:00 before 07:05, so entry 2 is the 12:00 one once sorted. Each save passes
// "not shown, 21:30". A refused save must leave both the rows and the title row's selection, 0, as
// they were.
void TestBalloonHintBook::editorSave_data()
{
    QTest::addColumn<int>("no");
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");

    const QString two = QStringLiteral("1 07:05 朝");
    QTest::newRow("new") << -1 << false << "夜" << true << QStringList{two, "1 12:00 昼", "0 21:30 夜"} << 3;
    QTest::newRow("modify") << 2 << false << "夜" << true << QStringList{two, "0 21:30 夜"} << 2;
    QTest::newRow("save as new keeps the entry")
        << 2 << true << "夜" << true << QStringList{two, "1 12:00 昼", "0 21:30 夜"} << 3;
    QTest::newRow("empty message refused") << 2 << false << "" << false << QStringList{two, "1 12:00 昼"} << 0;
    // Line breaks are taken out before the check for an empty message, so a message made only of
    // them is refused too.
    QTest::newRow("only a line break refused") << -1 << false << "\r\n" << false << QStringList{two, "1 12:00 昼"} << 0;
    // An entry is one line of the file, so a break inside the message would split it in two. The
    // Unicode paragraph separator is removed as well as CR and LF.
    QTest::newRow("line breaks removed")
        << -1 << false << "一行目\r\n二行目\n三\u2029" << true << QStringList{two, "1 12:00 昼", "0 21:30 一行目二行目三"} << 3;
    // The message is not trimmed before the check: a single full-width blank counts as text.
    QTest::newRow("blank is a message") << 2 << false << "\u3000" << true << QStringList{two, "0 21:30 \u3000"} << 2;
    QTest::newRow("cut at 256") << -1 << false << QString(300, u'x') << true
                                << QStringList{two, "1 12:00 昼", "0 21:30 " + QString(256, u'x')} << 3;
}

void TestBalloonHintBook::editorSave()
{
    QFETCH(int, no);
    QFETCH(bool, asNew);
    QFETCH(QString, msg);
    QFETCH(bool, saved);
    auto b = bookOf({"1,1200,昼", "1,0705,朝"});
    BalloonHintEditor editor(*b);
    editor.SetNo(no);
    ScriptedBoxes boxes;
    QCOMPARE(editor.Save(false, 21, 30, msg, asNew, boxes), saved);
    QTEST(rowsOf(*b), "rows");
    QTEST(b->CurrentRow(), "current");
    QCOMPARE(b->IsModified(), saved);
    if (saved) {
        QVERIFY(boxes.shown.isEmpty());
    } else {
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("メッセージを入力してください。")});
        QCOMPARE(boxes.icons.first(), BoxIcon::None);
        QCOMPARE(boxes.buttons.first(), BoxButtons::Ok);
    }
}

void TestBalloonHintBook::deleteGuards_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<int>("current");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("currentAfter");

    const QStringList three{"1,0700,朝", "0,1200,昼", "1,1800,夕"};
    const QString ask = QStringLiteral("削除します？\r\n\r\n時間　　　 = [12:00]\r\nメッセージ = [昼]");
    // The check for an empty list comes before the one for the title row. Row 0 is current in both
    // cases, but the message differs.
    QTest::newRow("no entry") << QStringList() << 0 << BoxAnswer::Yes << "削除データなし" << QStringList() << 0;
    QTest::newRow("title row current")
        << three << 0 << BoxAnswer::Yes << "削除データ不明" << QStringList{"1 07:00 朝", "0 12:00 昼", "1 18:00 夕"} << 0;
    QTest::newRow("answered No")
        << three << 2 << BoxAnswer::No << ask << QStringList{"1 07:00 朝", "0 12:00 昼", "1 18:00 夕"} << 2;
    // After deleting row 2 of three, row 2 stays current and now holds 18:00, the entry that moved
    // up.
    QTest::newRow("middle: same row number")
        << three << 2 << BoxAnswer::Yes << ask << QStringList{"1 07:00 朝", "1 18:00 夕"} << 2;
    // Row 3 no longer exists after the deletion, so the selection falls back to row 2.
    QTest::newRow("last: the new last row")
        << three << 3 << BoxAnswer::Yes << "削除します？\r\n\r\n時間　　　 = [18:00]\r\nメッセージ = [夕]"
        << QStringList{"1 07:00 朝", "0 12:00 昼"} << 2;
    QTest::newRow("the only entry: the title row alone")
        << QStringList{"0,1200,昼"} << 1 << BoxAnswer::Yes << ask << QStringList() << 0;
}

void TestBalloonHintBook::deleteGuards()
{
    QFETCH(QStringList, file);
    QFETCH(int, current);
    QFETCH(BoxAnswer, answer);
    QFETCH(QString, box);
    auto b = bookOf(file);
    b->SetCurrentRow(current);
    ScriptedBoxes boxes;
    boxes.answer = answer;
    const int before = b->RowCount();
    const bool deleted = b->DeleteCurrent(boxes);
    QCOMPARE(boxes.shown, QStringList{box});
    // Only the question offers Yes and No; the two notices have just OK.
    QCOMPARE(boxes.buttons.first(), box.startsWith(QStringLiteral("削除します")) ? BoxButtons::YesNo : BoxButtons::Ok);
    QCOMPARE(deleted, b->RowCount() < before);
    QCOMPARE(b->IsModified(), deleted);
    QTEST(rowsOf(*b), "rows");
    QTEST(b->CurrentRow(), "currentAfter");
    if (b->RowCount() == 0) {
        // A second delete has nothing to delete.
        ScriptedBoxes again;
        // No answer is scripted, because the empty list is noticed before any question is asked.
        QVERIFY(!b->DeleteCurrent(again));
        QCOMPARE(again.shown, QStringList{QStringLiteral("削除データなし")});
    }
}

// Runs with a QCoreApplication only, so the book and the editor's rules tested here must stay free
// of widgets.
QTEST_GUILESS_MAIN(TestBalloonHintBook)
#include "test_balloonhintbook.moc"
