// The backup engine and clock: folder names, what a backup holds, rotation, the schedule, the
// missed-backup check, failures, and the clock's tick.
#include <QtTest>

#include <cerrno>

#include "app/Globals.h"
#include "backup/BackUpClock.h"
#include "backup/BackUpEngine.h"
#include "fakes/PendingBoxes.h"
#include "memo/MemoStore.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "BackUpFixture.h"
#include "memo/MemoFakes.h"

using namespace zt;
using namespace zt::test;

namespace {

// Text in another layout gives an invalid QDateTime and no error, so a mistyped row is not caught
// here.
QDateTime at(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Builds the [BackUp] section from list positions, not from calendar values. Offset 0 is daily, 1
// weekly, 2 monthly; week 0 is Sunday; day 0 is the 1st; time counts half hours from midnight, so
// 24 is 12:00 and 47 is 23:30. Nothing is range-checked, which lets the fallback rows pass bad
// values through.
QString iniBackUp(int offset, int week, int day, int time, int max = 5)
{
    return QStringLiteral("[BackUp]\r\nOffset=%1\r\nWeekday=%2\r\nDay=%3\r\nTime=%4\r\nMax=%5\r\n")
        .arg(offset).arg(week).arg(day).arg(time).arg(max);
}

}  // namespace

// Each test lays out its own BackUpFixture, whose clock reads 2024-05-15 12:00:00 until a test
// sets it; that is where the name 20240515_120000 comes from. Two settings live outside the
// fixture, gbTimerHold and the faults given to setAtomicWriteFaultsForTest, so a test that sets
// one has to put it back for those after it.
class TestBackUpEngine : public QObject {
    Q_OBJECT
private slots:
    void folderNames_data();
    void folderNames();
    void nameValidity_data();
    void nameValidity();
    void contents();
    void contentsFromTheMemoStore();
    void backUpMadeOnWindows_data();
    void backUpMadeOnWindows();
    void tabNames_data();
    void tabNames();
    void rotation_data();
    void rotation();
    void rotationKeepsTheBackUpJustWritten();
    void incompleteBackUpIsReportedAndRotatesNothing_data();
    void incompleteBackUpIsReportedAndRotatesNothing();
    void rootThatCannotBeCreated();
    void deleteTakesOnlyBackUpFolders();
    void listShowsOnlyBackUps();
    void backUpCutShortNeverCounts();
    void backUpTime_data();
    void backUpTime();
    void missed_data();
    void missed();
    void settingsFallbacks_data();
    void settingsFallbacks();
    void ageText_data();
    void ageText();
    void restoreNamingForAllTabs();
    void clockTick();
    void clockHeldOrBusy();
    void clockFailureBoxBlocksTheNextBackUp();
    void clockStartUpCatchesUp();
};

void TestBackUpEngine::folderNames_data()
{
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<bool>("onDemand");
    QTest::addColumn<QString>("name");
    // Dropping the seconds gives every automatic backup of one minute the same folder name:
    // 12:00:42 becomes 120000. backUpCutShortNeverCounts relies on this for its second backup.
    QTest::newRow("automatic: seconds always 00") << at("2024-11-01 12:00:42") << false << "20241101_120000";
    QTest::newRow("automatic at midnight") << at("2024-01-05 00:30:59") << false << "20240105_003000";
    QTest::newRow("on demand keeps the seconds") << at("2024-11-01 12:00:42") << true << "20241101_120042_Zetto";
    QTest::newRow("on demand, evening") << at("2024-11-01 15:30:42") << true << "20241101_153042_Zetto";
}

void TestBackUpEngine::folderNames()
{
    QFETCH(QDateTime, t);
    QFETCH(bool, onDemand);
    QFETCH(QString, name);
    QCOMPARE(BackUpFolderName(t, onDemand ? BackUpKind::OnDemand : BackUpKind::Automatic), name);
    QCOMPARE(IsAutoBackUpName(name), !onDemand);
    QCOMPARE(IsOnDemandBackUpName(name), onDemand);
    // The dereference needs a value; nameValidity checks that a name of either kind yields one.
    const QDateTime moment = *BackUpNameMoment(name);
    QCOMPARE(moment.date(), t.date());
    QCOMPARE(moment.time(), QTime(t.time().hour(), t.time().minute(), onDemand ? t.time().second() : 0));
}

void TestBackUpEngine::nameValidity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isAuto");
    QTest::addColumn<bool>("isOnDemand");
    QTest::newRow("automatic") << "20240515_120000" << true << false;
    QTest::newRow("on demand") << "20240515_120042_Zetto" << false << true;
    // Exactly 15 characters, the length of an automatic name. Length alone must not be enough,
    // because rotation deletes folders whose names pass as automatic.
    QTest::newRow("any 15 characters") << "my notes 2024!!" << false << false;
    // An automatic name ends in seconds 00, so this well-formed date and time belongs to neither
    // kind.
    QTest::newRow("15 characters, seconds not 00") << "20240515_120042" << false << false;
    QTest::newRow("no such day") << "20240230_120000" << false << false;
    QTest::newRow("hour 24") << "20240515_240000" << false << false;
    // Unicode counts ５ as a decimal digit and QChar::isDigit accepts it, so the check has to be
    // for 0 to 9 alone.
    QTest::newRow("full-width digit") << QStringLiteral("2024051５_120000") << false << false;
    QTest::newRow("no underscore") << "20240515-120000" << false << false;
    QTest::newRow("suffix in other case") << "20240515_120042_zetto" << false << false;
    QTest::newRow("on demand with a bad time") << "20240515_126142_Zetto" << false << false;
    QTest::newRow("14 characters") << "20240515_12000" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestBackUpEngine::nameValidity()
{
    QFETCH(QString, name);
    QFETCH(bool, isAuto);
    QFETCH(bool, isOnDemand);
    QCOMPARE(IsAutoBackUpName(name), isAuto);
    QCOMPARE(IsOnDemandBackUpName(name), isOnDemand);
    // A moment exists exactly when one of the two kinds matches, so the optional can also serve as
    // the test for a valid name.
    QCOMPARE(BackUpNameMoment(name).has_value(), isAuto || isOnDemand);
}

void TestBackUpEngine::contents()
{
    BackUpFixture f;
    // Files in three encodings: a copy must hold the very bytes, marks included.
    const QByteArray schedule = QByteArray("\xEF\xBB\xBF") + "20240515,12,00,5,0,0,0,0,0,0,\xE4\xBC\x9A\xE8\xAD\xB0,,0\r\n";
    // The explicit length 6 keeps the zero bytes, at which a plain literal would end. The total of
    // 2 + 6 + 3 = 11 bytes is no whole number of UTF-16 units.
    const QByteArray holiday = QByteArray("\xFF\xFE") + QByteArray("1\x00\r\x00\n\x00", 6) + "\x80\x82\xA0";  // odd tail
    writeBytes(f.path("Schedule.dat"), schedule);
    writeBytes(f.path("Holiday.dat"), holiday);
    f.memos[0] = QByteArray("\xEF\xBB\xBF") + "first\r\nline";
    f.memos[29] = "last";
    // Code page 932 has no Hangul, so these names come back unchanged only if the tab name file is
    // written in an encoding that can hold them.
    f.tabNames = {QStringLiteral("買い物"), QStringLiteral("한국어"), QStringLiteral("①")};
    BackUpEngine engine(f.sources());
    // The first argument picks the kind, 0 for automatic and 1 for on demand; the second is how
    // many automatic backups may remain.
    const BackUpResult r = engine.SaveBackUpData(0, 5);
    QVERIFY2(r.ok(), qPrintable(r.failures.join(u'\n')));
    QCOMPARE(r.name, QStringLiteral("20240515_120000"));
    const QString dir = f.root() + QStringLiteral("/20240515_120000/");
    QCOMPARE(fileBytes(dir + "Schedule.dat"), schedule);
    QCOMPARE(fileBytes(dir + "Holiday.dat"), holiday);
    QCOMPARE(fileBytes(dir + "zetto.zte"), f.memos[0]);
    // File numbers count from 0 and the fixture's texts from 1, so index 1 is zetto1.zte holding
    // memo2. Index 0 has no number in its file name.
    QCOMPARE(fileBytes(dir + "zetto1.zte"), QByteArray("memo2\r\n"));
    QCOMPARE(fileBytes(dir + "zetto29.zte"), QByteArray("last"));
    QVERIFY(!QFile::exists(dir + "zetto30.zte"));
    // Nothing else is copied.
    QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2 + 30 + 1);
    const QStringList names = engine.ReadTabNames(r.name, DefaultBackUpTabCaptions());
    QCOMPARE(names.size(), 30);
    QCOMPARE(names.mid(0, 3), f.tabNames);
    QCOMPARE(names[3], QString());  // an empty stored name stays empty
}

void TestBackUpEngine::contentsFromTheMemoStore()
{
    // The memo store's own bytes: a UTF-16 memo with an unsaved edit is backed up as the store
    // would write it now, not as the file on disk holds it.
    BackUpFixture f;
    writeBytes(GetFileNameMemo(0), QByteArray("\xFF\xFE") + QByteArray("a\0\r\0\n\0b\0", 8));
    // Without a mark the store has to work out the encoding itself. This memo is never edited, and
    // the backup must hold the same four bytes.
    writeBytes(GetFileNameMemo(1), "\x82\xA0\r\n");  // あ in code page 932
    FakeMemoSettings settings;
    MemoStore store(&settings);
    store.LoadMemos();
    // The store's text uses bare \n, while the bytes expected in the backup have \r\n again and
    // the UTF-16 mark the file began with.
    store.setText(0, QStringLiteral("a\nb\nunsaved"));
    BackUpSources src = f.sources();
    // Both lambdas hold a reference to the store, so it must outlive the engine. Locals are
    // destroyed in reverse order, so declaring the store first ensures that.
    src.memoFile = [&store](int n) { return store.fileName(n); };
    src.memoBytes = [&store](int n, QByteArray *b) { return store.FileBytes(n, b); };
    BackUpEngine engine(src);
    const BackUpResult r = engine.SaveBackUpData(1, 5);
    QVERIFY(r.ok());
    QCOMPARE(r.name, QStringLiteral("20240515_120000_Zetto"));
    const QString dir = r.folder + u'/';
    QCOMPARE(fileBytes(dir + "zetto.zte"), encodeText(QStringLiteral("a\r\nb\r\nunsaved"), TextEncoding::Utf16LE));
    QCOMPARE(fileBytes(dir + "zetto1.zte"), QByteArray("\x82\xA0\r\n"));
    // Memo 3 has no file, and its backup is an empty file. An absent one would read as
    // "<missing>", so this also proves the file was created.
    QCOMPARE(fileBytes(dir + "zetto2.zte"), QByteArray());
    // The memo file itself was not written.
    QCOMPARE(fileBytes(GetFileNameMemo(0)), QByteArray("\xFF\xFE") + QByteArray("a\0\r\0\n\0b\0", 8));
}

// A backup folder copied from Windows names its memos after Zetto.exe and may spell the tab name
// file otherwise: the restore finds them where the exact name is missing.
void TestBackUpEngine::backUpMadeOnWindows_data()
{
    QTest::addColumn<QStringList>("files");      // in the backup folder
    QTest::addColumn<QString>("memo4");          // the file memo 4 is restored from
    QTest::addColumn<QString>("firstTabName");
    QTest::newRow("Windows names") << QStringList{"Zetto3.zte", "TABNAME.TXT"} << "Zetto3.zte" << "TABNAME.TXT";
    // This row needs a file system that tells upper from lower case; elsewhere the second write of
    // each pair would land in the first file.
    QTest::newRow("both spellings: the exact one")
        << QStringList{"Zetto3.zte", "zetto3.zte", "TabName.txt", "tabname.txt"} << "zetto3.zte" << "TabName.txt";
    // Zetto33.zte starts with Zetto3 but belongs to index 33, so a prefix match would restore the
    // wrong memo. With nothing found, the exact name is returned although no such file exists, so
    // the path is no proof of a file.
    QTest::newRow("another memo's file is not it") << QStringList{"Zetto33.zte"} << "zetto3.zte" << "";
}

void TestBackUpEngine::backUpMadeOnWindows()
{
    QFETCH(QStringList, files);
    QFETCH(QString, memo4);
    QFETCH(QString, firstTabName);
    BackUpFixture f;
    const QString dir = f.root() + QStringLiteral("/20240101_090000");
    // Each file holds its own name, so the first tab name read tells which spelling was opened.
    for (const QString &name : files)
        writeBytes(dir + u'/' + name, name.toLatin1() + "\r\n");
    BackUpEngine engine(f.sources());
    QCOMPARE(engine.BackUpMemoFile(QStringLiteral("20240101_090000"), 3), dir + u'/' + memo4);
    const QStringList names = engine.ReadTabNames(QStringLiteral("20240101_090000"), DefaultBackUpTabCaptions());
    QCOMPARE(names.value(0), firstTabName.isEmpty() ? QStringLiteral("メモ1") : firstTabName);
}

void TestBackUpEngine::tabNames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("first");  // the first names read
    QTest::addColumn<QString>("thirtieth");
    // Missing lines are filled from the captions at the same position: two lines are read, so the
    // third name is メモ3 and the thirtieth メモ30.
    QTest::newRow("two lines: defaults for the rest")
        << QByteArray("\x94\x83\x82\xA2\x95\xA8\r\nB\r\n") << QStringList{QStringLiteral("買い物"), "B", QStringLiteral("メモ3")}
        << QStringLiteral("メモ30");
    QTest::newRow("no final line break") << QByteArray("A\r\nB") << QStringList{"A", "B", QStringLiteral("メモ3")}
                                         << QStringLiteral("メモ30");
    // With no line at all even the first name is a caption. That differs from a line that is there
    // but empty, which stays an empty name, as the contents test shows.
    QTest::newRow("empty file") << QByteArray() << QStringList{QStringLiteral("メモ1")} << QStringLiteral("メモ30");
    QByteArray many;
    for (int i = 1; i <= 35; ++i)
        many += "n" + QByteArray::number(i) + "\r\n";
    QTest::newRow("lines beyond the 30th ignored") << many << QStringList{"n1", "n2"} << "n30";
    QTest::newRow("UTF-16 with a mark") << (QByteArray("\xFF\xFE") + QByteArray("x\0\r\0\n\0", 6))
                                        << QStringList{"x", QStringLiteral("メモ2")} << QStringLiteral("メモ30");
    // An odd byte count: the last byte, 0A, is a stand-in, written back as that byte it would end
    // the line early.
    QTest::newRow("stand-in for a line feed byte") << (QByteArray("\xFE\xFF") + QByteArray("\0x\x0a", 3))
                                                   << QStringList{QStringLiteral("x") + standInFor('\n')}
                                                   << QStringLiteral("メモ30");
}

void TestBackUpEngine::tabNames()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, first);
    QFETCH(QString, thirtieth);
    const QStringList names = ParseTabNames(file, DefaultBackUpTabCaptions());
    QCOMPARE(names.size(), 30);
    QCOMPARE(names.mid(0, first.size()), first);
    QCOMPARE(names[29], thirtieth);
    // Written back and read again: the same names (a stand-in for a line break byte as a space).
    QStringList expected = names;
    // Written as a real line feed, this character would split one name in two and push the later
    // names down a line.
    for (QString &n : expected)
        n.replace(standInFor('\n'), u' ');
    // The captions passed here are empty, so a line missing from the written file could not be
    // filled in and would show as a difference.
    QCOMPARE(ParseTabNames(TabNamesFileBytes(names), {}), expected);
}

void TestBackUpEngine::rotation_data()
{
    QTest::addColumn<QStringList>("present");   // auto "A…", on demand "D…", other folders as named
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("remaining");  // the root afterwards (new backup 20240515_120000 included)
    const QStringList sevenAuto{"20240401_120000", "20240408_120000", "20240415_120000", "20240422_120000",
                                "20240429_120000", "20240506_120000", "20240513_120000"};
    const QStringList twoOnDemand{"20240301_101010_Zetto", "20240502_090909_Zetto"};
    // The new backup counts towards max: 7 + 1 = 8 automatic ones against 5, so the three oldest
    // go, 1, 8 and 15 April. The on-demand folder from March is older still, but on-demand backups
    // are neither counted nor deleted.
    QTest::newRow("seven automatic, two on demand, max 5")
        << sevenAuto + twoOnDemand << 5
        << QStringList{"20240301_101010_Zetto", "20240422_120000", "20240429_120000", "20240502_090909_Zetto",
                       "20240506_120000", "20240513_120000", "20240515_120000"};
    QTest::newRow("fewer than max: nothing goes") << QStringList{"20240506_120000"} << 5
                                                  << QStringList{"20240506_120000", "20240515_120000"};
    // Four real automatic names plus the new one make exactly 5, so nothing goes. Counting one of
    // the other three folders would bring the total to 6 and cost a folder.
    QTest::newRow("user folders of 15 characters are not counted")
        << QStringList{"00000000_000000x", "2024 notes here", "20240506_120042", "20240101_120000", "20240506_120000",
                       "20240507_120000", "20240508_120000"}
        << 5
        << QStringList{"00000000_000000x", "20240101_120000", "2024 notes here", "20240506_120000", "20240506_120042",
                       "20240507_120000", "20240508_120000", "20240515_120000"};
}

void TestBackUpEngine::rotation()
{
    QFETCH(QStringList, present);
    QFETCH(int, max);
    QFETCH(QStringList, remaining);
    BackUpFixture f;
    for (const QString &n : present)
        f.makeBackUp(n);
    BackUpEngine engine(f.sources());
    const BackUpResult r = engine.SaveBackUpData(0, max);
    QVERIFY(r.ok());
    QStringList expected = remaining;
    // entries() sorts by character code, which need not be the order of the row: "2024 notes here"
    // sorts before "20240101_120000", because a space comes before a digit.
    expected.sort();
    QCOMPARE(f.entries(), expected);
}

void TestBackUpEngine::rotationKeepsTheBackUpJustWritten()
{
    BackUpFixture f;
    // Five newer automatic backups (the clock was set back since), a link and a file with
    // backup names, pointing at data that must survive.
    const QStringList newer{"20250101_120000", "20250102_120000", "20250103_120000", "20250104_120000", "20250105_120000"};
    for (const QString &n : newer)
        f.makeBackUp(n);
    writeBytes(f.path("elsewhere/precious.txt"), "keep me");
    // Counted as backups, this link and the file below would be the oldest entries and the first
    // to be deleted.
    QVERIFY(QFile::link(f.path("elsewhere"), f.root() + QStringLiteral("/20200101_120000")));
    writeBytes(f.root() + QStringLiteral("/20200102_120000"), "a file named like a backup");
    BackUpEngine engine(f.sources());
    const BackUpResult r = engine.SaveBackUpData(0, 5);
    QVERIFY(r.ok());
    // Five newer backups plus the new one make 6, one too many. The new one is the oldest by name,
    // yet it is exempt, so the next oldest goes. Going by name alone would delete the backup just
    // made.
    QCOMPARE(r.rotated, QStringList{"20250101_120000"});
    QVERIFY(QFileInfo(r.folder).isDir());
    QCOMPARE(engine.AutoBackUpNames(), QStringList({"20240515_120000"}) + newer.mid(1));
    QCOMPARE(fileBytes(f.path("elsewhere/precious.txt")), QByteArray("keep me"));
    QVERIFY(QFileInfo(f.root() + QStringLiteral("/20200101_120000")).isSymLink());
    QVERIFY(QFile::exists(f.root() + QStringLiteral("/20200102_120000")));
}

void TestBackUpEngine::incompleteBackUpIsReportedAndRotatesNothing_data()
{
    QTest::addColumn<bool>("diskFails");
    QTest::addColumn<int>("unreadableMemo");  // -1: none
    QTest::addColumn<QString>("told");
    QTest::newRow("the disk fails") << true << -1 << QStringLiteral("zetto.zte");
    // Memo numbers in messages count from 1, so index 7 is reported as メモ8.
    QTest::newRow("a memo could not be read") << false << 7 << QStringLiteral("メモ8 の内容が読み込めていない");
}

void TestBackUpEngine::incompleteBackUpIsReportedAndRotatesNothing()
{
    QFETCH(bool, diskFails);
    QFETCH(int, unreadableMemo);
    QFETCH(QString, told);
    BackUpFixture f;
    const QStringList old{"20240401_120000", "20240408_120000", "20240415_120000", "20240422_120000", "20240429_120000"};
    for (const QString &n : old)
        f.makeBackUp(n);
    if (unreadableMemo >= 0)
        f.unreadableMemos << unreadableMemo;
    if (diskFails) {
        AtomicWriteFaults faults;
        // Makes the rename step of atomic writes fail with EIO until the faults are cleared.
        faults.renameError = EIO;
        setAtomicWriteFaultsForTest(faults);
    }
    BackUpEngine engine(f.sources());
    const BackUpResult r = engine.SaveBackUpData(0, 5);
    // Cleared before the first check, because a failed QVERIFY leaves the slot at once and the
    // fault would then reach the tests that follow.
    setAtomicWriteFaultsForTest({});
    QVERIFY(!r.ok());
    QVERIFY2(r.failures.join(u'\n').contains(told), qPrintable(r.failures.join(u'\n')));
    // Six automatic folders now stand against a max of 5. Rotating here would give up a complete
    // backup in exchange for an incomplete one, so a backup with failures deletes nothing. The
    // incomplete folder still keeps its normal name and is listed.
    QVERIFY(r.rotated.isEmpty());
    // The oldest complete backup is still there.
    QCOMPARE(engine.AutoBackUpNames(), old + QStringList{"20240515_120000"});
    QVERIFY(BackUpClock::FailureText(r).contains(told));
}

void TestBackUpEngine::rootThatCannotBeCreated()
{
    // A file where the backup root should be: the folder cannot be made, nothing is written.
    BackUpFixture f;
    writeBytes(f.root(), "not a folder");
    BackUpEngine engine(f.sources());
    const BackUpResult r = engine.SaveBackUpData(0, 5);
    // One failure is the whole list: no message per file follows once the folder cannot be made.
    // r.folder is filled in even so, as the path that was tried.
    QCOMPARE(r.failures, QStringList{QStringLiteral("データバックアップフォルダの作成失敗\r\n作成フォルダ名 = ") + r.folder});
    QCOMPARE(BackUpClock::FailureText(r), r.failures.first());
    QCOMPARE(fileBytes(f.root()), QByteArray("not a folder"));
    QVERIFY(engine.BackUpNames().isEmpty());
    // With no automatic backup to be found, the answer is missed, here even for a default
    // schedule.
    QVERIFY(engine.IsBackUpMissed(f.clock.now(), BackUpSchedule{}));
}

void TestBackUpEngine::deleteTakesOnlyBackUpFolders()
{
    BackUpFixture f;
    f.makeBackUp("20240401_120000", {0, 1});
    // A plain directory listing leaves out dot files, and a folder that still holds one cannot be
    // removed.
    writeBytes(f.root() + QStringLiteral("/20240401_120000/.hidden"), "h");
    f.makeBackUp("20240402_120000");
    writeBytes(f.root() + QStringLiteral("/20240402_120000/sub/inner.txt"), "i");
    writeBytes(f.path("elsewhere/precious.txt"), "keep me");
    QVERIFY(QFile::link(f.path("elsewhere"), f.root() + QStringLiteral("/20240403_120000")));
    writeBytes(f.path("outside/20240404_120000/x"), "x");
    BackUpEngine engine(f.sources());
    // The argument is a full path and not a name, so the function has to check for itself that the
    // folder lies in the root.
    QVERIFY(engine.DelBackUpData(f.root() + QStringLiteral("/20240401_120000")));
    QVERIFY(!QFileInfo::exists(f.root() + QStringLiteral("/20240401_120000")));
    // A sub-folder keeps the folder (its files go).
    QVERIFY(!engine.DelBackUpData(f.root() + QStringLiteral("/20240402_120000")));
    // A false result does not mean that nothing happened: the files directly in the folder are
    // gone, and only the sub-folder kept it from being removed.
    QVERIFY(!QFile::exists(f.root() + QStringLiteral("/20240402_120000/marker")));
    QCOMPARE(fileBytes(f.root() + QStringLiteral("/20240402_120000/sub/inner.txt")), QByteArray("i"));
    // A link is refused: what it points to is not the program's.
    QVERIFY(!engine.DelBackUpData(f.root() + QStringLiteral("/20240403_120000")));
    QCOMPARE(fileBytes(f.path("elsewhere/precious.txt")), QByteArray("keep me"));
    // A folder outside the root is refused, whatever its name.
    QVERIFY(!engine.DelBackUpData(f.path("outside/20240404_120000")));
    QVERIFY(QFile::exists(f.path("outside/20240404_120000/x")));
}

void TestBackUpEngine::listShowsOnlyBackUps()
{
    BackUpFixture f;
    for (const char *n : {"20240401_120000", "20240502_090909_Zetto", "my old stuff", "20240501_120000"})
        f.makeBackUp(QString::fromLatin1(n));
    // A file and, below, a link get valid backup names. Both must be left out, so the name alone
    // does not make an entry a backup.
    writeBytes(f.root() + QStringLiteral("/20240601_120000"), "file");
    writeBytes(f.path("elsewhere/x"), "x");
    QVERIFY(QFile::link(f.path("elsewhere"), f.root() + QStringLiteral("/20240701_120000")));
    BackUpEngine engine(f.sources());
    // BackUpNames gives both kinds with the newest first, while AutoBackUpNames gives automatic
    // ones with the oldest first. Callers that take the first or last entry depend on this.
    QCOMPARE(engine.BackUpNames(), (QStringList{"20240502_090909_Zetto", "20240501_120000", "20240401_120000"}));
    QCOMPARE(engine.AutoBackUpNames(), (QStringList{"20240401_120000", "20240501_120000"}));
}

void TestBackUpEngine::backUpCutShortNeverCounts()
{
    // A crash in the middle of a backup leaves its hidden folder: never listed, never taken for
    // the newest backup, removed by the next backup.
    BackUpFixture f;
    // An unfinished backup is known by the leading dot together with the .zt-partial ending.
    const QString cut = f.root() + QStringLiteral("/.20240515_090000.zt-partial");
    writeBytes(cut + QStringLiteral("/zetto.zte"), "half");
    // Hidden too, but without that ending, so the clean-up in the next backup must leave it alone.
    f.makeBackUp(QStringLiteral(".my hidden folder"));
    BackUpEngine engine(f.sources());
    QVERIFY(engine.BackUpNames().isEmpty());
    QVERIFY(engine.IsBackUpMissed(f.clock.now(), BackUpSchedule{}));
    const BackUpResult r = engine.SaveBackUpData(0, 5);
    QVERIFY(r.ok());
    QCOMPARE(f.entries(), (QStringList{".my hidden folder", "20240515_120000"}));
    // A second backup in the same minute writes into the whole one.
    f.memos[0] = "later";
    // The clock has not moved, so the name is the same and the folder already exists. The new memo
    // text replaces the old one there, and no second or partial folder is left behind.
    QVERIFY(engine.SaveBackUpData(0, 5).ok());
    QCOMPARE(fileBytes(r.folder + QStringLiteral("/zetto.zte")), QByteArray("later"));
    QCOMPARE(f.entries(), (QStringList{".my hidden folder", "20240515_120000"}));
}

void TestBackUpEngine::backUpTime_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("time");
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<bool>("due");
    // 2024-05-13 is a Monday.
    QTest::newRow("weekly Monday 12:00, Monday 12:00:45") << 1 << 1 << 0 << 24 << at("2024-05-13 12:00:45") << true;
    // Only the minute has to match: 12:00:45 is due in the row above, 12:01:00 is not. Making no
    // second backup within that minute is the clock's task, not this function's.
    QTest::newRow("weekly Monday 12:00, Monday 12:01") << 1 << 1 << 0 << 24 << at("2024-05-13 12:01:00") << false;
    QTest::newRow("weekly Monday 12:00, Tuesday 12:00") << 1 << 1 << 0 << 24 << at("2024-05-14 12:00:00") << false;
    // The setting counts Sunday as 0, while QDate::dayOfWeek gives 7 for it, so the two cannot be
    // compared directly.
    QTest::newRow("weekly Sunday 00:00 (Sunday = 1)") << 1 << 0 << 0 << 0 << at("2024-05-12 00:00:10") << true;
    QTest::newRow("weekly Saturday 23:30") << 1 << 6 << 0 << 47 << at("2024-05-18 23:30:00") << true;
    // Item 19 is 9 hours and one half hour, 09:30. The next row is twelve hours later and must not
    // match.
    QTest::newRow("daily 09:30") << 0 << 0 << 0 << 19 << at("2024-05-15 09:30:14") << true;
    QTest::newRow("daily 09:30 at 21:30") << 0 << 0 << 0 << 19 << at("2024-05-15 21:30:00") << false;
    // Item 27 is the 28th. It is the highest day accepted, as 28 falls back in settingsFallbacks,
    // so the chosen day exists in every month, February included.
    QTest::newRow("monthly on the 28th") << 2 << 0 << 27 << 24 << at("2024-02-28 12:00:00") << true;
    QTest::newRow("monthly on the 1st, the 2nd") << 2 << 0 << 0 << 24 << at("2024-02-02 12:00:00") << false;
}

void TestBackUpEngine::backUpTime()
{
    QFETCH(int, offset);
    QFETCH(int, week);
    QFETCH(int, day);
    QFETCH(int, time);
    QFETCH(QDateTime, t);
    QFETCH(bool, due);
    QCOMPARE(IsBackUpTime(t, BackUpSchedule{offset, week, day, time, 5}), due);
}

void TestBackUpEngine::missed_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("newest");  // empty: no automatic backup
    QTest::addColumn<bool>("missed");
    // 2024-05-15 is a Wednesday; weekly on Monday (item 1).
    QTest::newRow("no backup at all") << 1 << 1 << 1 << at("2024-05-15 09:00:00") << "" << true;
    QTest::newRow("weekly: this Monday's backup") << 1 << 1 << 1 << at("2024-05-15 09:00:00") << "20240513_120000" << false;
    // Monday 13 May at 12:00 was the last time due, and Saturday the 11th lies before it.
    QTest::newRow("weekly: last Saturday's only") << 1 << 1 << 1 << at("2024-05-15 09:00:00") << "20240511_120000" << true;
    // At 09:00 on Monday today's 12:00 is still to come, so the last time due is 6 May, and that
    // backup exists.
    QTest::newRow("weekly: on the day, a week back") << 1 << 1 << 1 << at("2024-05-13 09:00:00") << "20240506_120000" << false;
    QTest::newRow("weekly Sunday: start on Saturday") << 1 << 0 << 1 << at("2024-05-18 10:00:00") << "20240512_120000" << false;
    QTest::newRow("weekly Sunday: Sunday's missed") << 1 << 0 << 1 << at("2024-05-20 10:00:00") << "20240512_120000" << true;
    QTest::newRow("daily: yesterday's, later in the day") << 0 << 0 << 0 << at("2024-05-15 12:00:30") << "20240514_120000" << true;
    QTest::newRow("daily: yesterday's, earlier in the day") << 0 << 0 << 0 << at("2024-05-15 11:00:00") << "20240514_120000" << false;
    // Exactly 24 hours old already counts as missed; at 11:00, in the row above, the same backup
    // is 23 hours old and is not.
    QTest::newRow("daily: equal to the threshold") << 0 << 0 << 0 << at("2024-05-15 12:00:00") << "20240514_120000" << true;
    // Monthly on the 10th (item 9).
    QTest::newRow("monthly: on the 20th, this month's") << 2 << 0 << 9 << at("2024-05-20 08:00:00") << "20240510_120000" << false;
    QTest::newRow("monthly: on the 20th, last month's") << 2 << 0 << 9 << at("2024-05-20 08:00:00") << "20240410_120000" << true;
    // Before the 10th the last time due lies in the month before, 10 April, so that backup is
    // enough.
    QTest::newRow("monthly: on the 5th, last month's") << 2 << 0 << 9 << at("2024-05-05 08:00:00") << "20240410_120000" << false;
    QTest::newRow("monthly: on the 5th, last month's 10th was missed")
        << 2 << 0 << 9 << at("2024-05-05 08:00:00") << "20240407_120000" << true;
    // From January the month before is December of the previous year; just taking 1 from the month
    // would give month 0.
    QTest::newRow("monthly: 5 January looks into December") << 2 << 0 << 9 << at("2024-01-05 08:00:00") << "20231210_120000" << false;
    QTest::newRow("monthly: 5 January, November's only") << 2 << 0 << 9 << at("2024-01-05 08:00:00") << "20231110_120000" << true;
    // A backup of the future (the clock was set back) is not missed.
    QTest::newRow("newest ahead of the clock") << 0 << 0 << 0 << at("2024-05-15 12:00:00") << "20250101_120000" << false;
}

void TestBackUpEngine::missed()
{
    QFETCH(int, offset);
    QFETCH(int, week);
    QFETCH(int, day);
    QFETCH(QDateTime, start);
    QFETCH(QString, newest);
    QFETCH(bool, missed);
    // Time item 24 sets 12:00 for each row, so the rows differ in the day and in which side of
    // noon the start falls on.
    const BackUpSchedule s{offset, week, day, 24, 5};
    // On-demand backups and other names never count, however new.
    QStringList names{"20991231_235959_Zetto", "2099 notes here"};
    // The backup from 2000 gives the function two automatic names to choose from, and the newer
    // one has to decide.
    if (!newest.isEmpty())
        names << "20000101_120000" << newest;
    QCOMPARE(IsBackUpMissed(start, s, names), missed);
    // The same through the folders on disk.
    BackUpFixture f;
    for (const QString &n : names)
        f.makeBackUp(n);
    QCOMPARE(BackUpEngine(f.sources()).IsBackUpMissed(start, s), missed);
}

void TestBackUpEngine::settingsFallbacks_data()
{
    // loaded is what LoadBackUpSettings returns. An empty storedMax means that the ini file is not
    // checked for a Max line.
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QList<int>>("loaded");  // offset, week, day, time, max
    QTest::addColumn<QString>("storedMax");  // the Max line afterwards
    QTest::newRow("defaults") << "" << QList<int>{1, 1, 1, 24, 5} << "";
    QTest::newRow("Saturday stays") << iniBackUp(0, 6, 27, 47, 99) << QList<int>{0, 6, 27, 47, 99} << "Max=99";
    // A bad value does not always fall back to the default of a missing one: week 9 becomes 0,
    // Sunday, while a missing week is 1, Monday. Max is limited to 5 to 99, so 2 becomes 5 and, in
    // the next row, 150 becomes 99.
    QTest::newRow("out of range") << iniBackUp(3, 9, 28, 48, 2) << QList<int>{1, 0, 1, 24, 5} << "Max=5";
    QTest::newRow("negative, max too large") << iniBackUp(-1, -1, -1, -1, 150) << QList<int>{1, 0, 1, 24, 99} << "Max=99";
}

void TestBackUpEngine::settingsFallbacks()
{
    QFETCH(QString, ini);
    QFETCH(QList<int>, loaded);
    QFETCH(QString, storedMax);
    BackUpFixture f(ini.toUtf8());
    const BackUpSchedule s = LoadBackUpSettings();
    QCOMPARE((QList<int>{s.nOffset, s.nWeek, s.nDay, s.nTime, s.nMax}), loaded);
    // Read after loading, because loading itself writes the corrected Max back to the file.
    const QByteArray after = fileBytes(f.path("zetto.ini"));
    if (!storedMax.isEmpty())
        QVERIFY2(after.contains(storedMax.toLatin1() + "\r\n"), after.constData());
    // The corrected list items are not written back.
    if (ini.contains(QStringLiteral("Weekday=9")))
        QVERIFY(after.contains("Weekday=9"));
}

void TestBackUpEngine::ageText_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    const QDateTime now = at("2024-11-04 12:00:00");
    QTest::newRow("three days") << now.addDays(-3) << QStringLiteral("3日前のBackUp [2024/11/01(金) 12:00:00]");
    // Whole days are counted and the rest dropped: 30 hours is 1 day, and 20 hours is none, which
    // gives the 24-hour wording.
    QTest::newRow("30 hours") << now.addSecs(-30 * 3600) << QStringLiteral("1日前のBackUp [2024/11/03(日) 06:00:00]");
    QTest::newRow("20 hours") << now.addSecs(-20 * 3600) << QStringLiteral("24時間以内のBackUp [2024/11/03(日) 16:00:00]");
    // A negative age must not show as -2 days; it gets the same wording as a fresh backup.
    QTest::newRow("ahead of the clock") << now.addDays(2) << QStringLiteral("24時間以内のBackUp [2024/11/06(水) 12:00:00]");
}

void TestBackUpEngine::ageText()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(BackUpAgeText(moment, at("2024-11-04 12:00:00")), text);
}

void TestBackUpEngine::restoreNamingForAllTabs()
{
    // Every tab's memo under the memo store's own file name, in the backup and in the data folder.
    BackUpFixture f;
    BackUpEngine engine(f.sources());
    for (int n = 0; n < 30; ++n) {
        const QString expected = n == 0 ? QStringLiteral("zetto.zte") : QStringLiteral("zetto%1.zte").arg(n);
        QCOMPARE(engine.MemoFileName(n), expected);
        // No such backup folder was made here, so the path comes from the names alone.
        QCOMPARE(engine.BackUpMemoFile(QStringLiteral("20240101_120000"), n),
                 f.root() + QStringLiteral("/20240101_120000/") + expected);
    }
}

void TestBackUpEngine::clockTick()
{
    BackUpFixture f(iniBackUp(1, 3, 1, 24).toUtf8());  // weekly, Wednesday 12:00
    BackUpEngine engine(f.sources());
    PendingBoxes boxes;
    BackUpClock clock(engine, &boxes);
    int made = 0;
    clock.SetBackUpMade([&] { ++made; });
    f.clock.set(at("2024-05-15 11:59:50"));
    // The result tells whether this tick ran a backup. Ten seconds before the time it does not.
    QVERIFY(!clock.Timer1Timer());
    f.clock.set(at("2024-05-15 12:00:05"));
    QVERIFY(clock.Timer1Timer());
    QCOMPARE(engine.BackUpNames(), QStringList{"20240515_120000"});
    // The other ticks of the minute leave it alone.
    f.clock.set(at("2024-05-15 12:00:20"));
    QVERIFY(!clock.Timer1Timer());
    QCOMPARE(made, 1);
    // A changed setting counts at the next tick.
    QVERIFY(WriteSettingInteger(REG_BackUpTime, 25));
    f.clock.set(at("2024-05-15 12:30:01"));
    QVERIFY(clock.Timer1Timer());
    QCOMPARE(engine.BackUpNames(), (QStringList{"20240515_123000", "20240515_120000"}));
    // A box is for failures; successful backups open none.
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestBackUpEngine::clockHeldOrBusy()
{
    BackUpFixture f(iniBackUp(0, 0, 0, 24).toUtf8());
    BackUpEngine engine(f.sources());
    bool busy = true;
    // The schedule is daily at 12:00 and the fixture's clock reads 12:00, so each tick here is due
    // and only busy or gbTimerHold can stop it.
    BackUpClock clock(engine, nullptr, [&] { return busy; });
    QVERIFY(!clock.Timer1Timer());
    busy = false;
    gbTimerHold = true;
    QVERIFY(!clock.Timer1Timer());
    gbTimerHold = false;
    QVERIFY(engine.BackUpNames().isEmpty());
    // Released: the same minute is backed up.
    QVERIFY(clock.Timer1Timer());
    QCOMPARE(engine.BackUpNames().size(), 1);
}

void TestBackUpEngine::clockFailureBoxBlocksTheNextBackUp()
{
    BackUpFixture f(iniBackUp(0, 0, 0, 24).toUtf8());
    BackUpEngine engine(f.sources());
    PendingBoxes boxes;
    BackUpClock clock(engine, &boxes);
    AtomicWriteFaults faults;
    faults.renameError = ENOSPC;
    setAtomicWriteFaultsForTest(faults);
    // True although the backup failed: the attempt counts as run, and the failure is told by the
    // box.
    QVERIFY(clock.Timer1Timer());
    QCOMPARE(boxes.openCount(), 1);
    QVERIFY(boxes.boxes[0].text.contains(QStringLiteral("完了できませんでした")));
    setAtomicWriteFaultsForTest({});
    // While the box is open no tick starts another backup, in this minute or the next day's.
    f.clock.set(at("2024-05-15 12:00:20"));
    QVERIFY(!clock.Timer1Timer());
    f.clock.set(at("2024-05-16 12:00:00"));
    // This minute is due and has had no backup, so the open box is all that holds it back. Without
    // that, an unattended program would pile up a box a day.
    QVERIFY(!clock.Timer1Timer());
    QCOMPARE(boxes.boxes.size(), 1);
    boxes.answer(0, BoxAnswer::Ok);
    f.clock.set(at("2024-05-16 12:00:15"));
    QVERIFY(clock.Timer1Timer());
    // An answered box stays in the list, so a size of 1 means that no new one was opened.
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(engine.BackUpNames().contains(QStringLiteral("20240516_120000")));
}

void TestBackUpEngine::clockStartUpCatchesUp()
{
    BackUpFixture f(iniBackUp(1, 1, 1, 24, 2).toUtf8());  // weekly Monday; a stored max of 2
    BackUpEngine engine(f.sources());
    BackUpClock clock(engine, nullptr);
    f.makeBackUp("20240513_120000");  // this Monday's: nothing missed on Wednesday morning
    f.clock.set(at("2024-05-15 09:00:00"));
    QVERIFY(!clock.StartUp());
    // The stored max of 2 is below the lowest allowed value, so StartUp raises it to 5, both in
    // the schedule the clock holds and in the ini file.
    QCOMPARE(clock.schedule().nMax, 5);
    QVERIFY(fileBytes(f.path("zetto.ini")).contains("Max=5\r\n"));
    BackUpFixture g(iniBackUp(1, 1, 1, 24).toUtf8());
    BackUpEngine engine2(g.sources());
    BackUpClock clock2(engine2, nullptr);
    g.makeBackUp("20240511_120000");  // last Saturday's: Monday was missed
    // Monday 13 May at 12:00 has passed and the newest backup is from the 11th, so StartUp makes
    // one at once, although Wednesday is not the day set. The folder is named after the present
    // moment, not after the time that was missed.
    QVERIFY(clock2.StartUp());
    QCOMPARE(engine2.AutoBackUpNames(), (QStringList{"20240511_120000", "20240515_120000"}));
}

// Runs with a QCoreApplication and no GUI, which is enough because PendingBoxes takes the place of
// real message boxes.
QTEST_GUILESS_MAIN(TestBackUpEngine)
#include "test_backupengine.moc"
