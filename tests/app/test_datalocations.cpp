/*
 * Tests how the program picks the folder and file names for its settings, memos, schedules, log,
 * diary and backups. Tests that go through the path functions first load a made-up installation
 * into shared state with setDataFolderFacts, then either set gbUseProgramFolder themselves or let
 * InitDataFolder or runDataMove settle it. That order matters, because the path functions answer
 * from those two globals. The choice of folder is also tested alone, as a plain function of its
 * inputs, with table rows for each outcome. The disk tests work in temporary folders and check
 * what was copied, created or left untouched.
 */
#include <QtTest>

#include "app/DataLocations.h"
#include "platform/AtomicFile.h"
#include "settings/ZTIniFile.h"

using namespace zt;

namespace {

DataFolderFacts windowsFacts(const QString &programFile)
{
    // Works purely on the text of the path, so no such file has to exist:
    // "C:\Tools\Zetto\Zetto.exe" is cut at its last backslash to give the folder "C:\Tools\Zetto".
    // The installed flag is derived from that folder, so a row cannot contradict itself.
    DataFolderFacts f;
    f.programFile = programFile;
    f.programFolder = programFile.left(programFile.lastIndexOf(u'\\'));
    f.installed = isWindowsInstalledFolder(f.programFolder);
    f.userDataFolder = QStringLiteral("C:\\ProgramData\\Zetto");
    return f;
}

// A Linux program file in prog, its per-user data folder under user.
DataFolderFacts linuxFacts(const QTemporaryDir &prog, const QTemporaryDir &user, bool bInstalled)
{
    DataFolderFacts f;
    f.programFile = prog.path() + QStringLiteral("/zetto");
    f.programFolder = prog.path();
    // Passed in by the caller, since a temporary folder does not normally lie under /usr or /opt
    // and so could not stand for an installed program by its path.
    f.installed = bInstalled;
    // Only the path is set here. The folder does not exist yet, which lets a test check whether
    // the code under test makes it.
    f.userDataFolder = user.path() + QStringLiteral("/Zetto");
    return f;
}

QByteArray readAll(const QString &path)
{
    return readFileBytes(path);
}

}  // namespace

// Qt Test runs the slots in the order declared and calls a slot named with _data first to fill the
// table for its namesake. There is no init or cleanup slot, so the folder facts and
// gbUseProgramFolder carry over from one test to the next. A new test that uses the path functions
// must set them itself.
class TestDataLocations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsPaths_data();
    void windowsPaths();
    void decision_data();
    void decision();
    void linuxInstalledLocation_data();
    void linuxInstalledLocation();
    void linuxEmptyFilesCreated();
    void moveCopiesBytesAndRetriesAfterFailure();
    void namesFromWindows_data();
    void namesFromWindows();
    void settingsWrittenToTheFileFound();
    void userDataFolderInAnyCase_data();
    void userDataFolderInAnyCase();
};

void TestDataLocations::windowsPaths_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<bool>("useProgramFolder");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("memo1");
    // Memo numbers in the column names count from one while the function's index counts from zero:
    // memo 30 is index 29 and its file ends in "29.zte". Index 0 gets no number at all, giving
    // "Zetto.zte".
    QTest::addColumn<QString>("memo30");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("runtimeLog");
    QTest::addColumn<QString>("backup");

    QTest::newRow("beside the program") << "C:\\Tools\\Zetto\\Zetto.exe" << true
        << "C:\\Tools\\Zetto\\Zetto.ini" << "C:\\Tools\\Zetto\\Zetto.zte"
        << "C:\\Tools\\Zetto\\Zetto29.zte" << "C:\\Tools\\Zetto\\Schedule.dat"
        << "C:\\Tools\\Zetto\\Zetto.zdt" << "C:\\Tools\\Zetto\\BackUp";
    QTest::newRow("installed") << "C:\\Program Files (x86)\\Zetto\\Zetto.exe" << false
        << "C:\\ProgramData\\Zetto\\Zetto.ini" << "C:\\ProgramData\\Zetto\\Zetto.zte"
        << "C:\\ProgramData\\Zetto\\Zetto29.zte" << "C:\\ProgramData\\Zetto\\Schedule.dat"
        << "C:\\ProgramData\\Zetto\\Zetto.zdt" << "C:\\ProgramData\\Zetto\\BackUp";
    // Settings, memo and log names follow the program file's base name, so Notes.exe gives
    // Notes.ini. Schedule.dat and BackUp are fixed and stay the same under any program name.
    QTest::newRow("other program name") << "C:\\Tools\\Zetto\\Notes.exe" << true
        << "C:\\Tools\\Zetto\\Notes.ini" << "C:\\Tools\\Zetto\\Notes.zte"
        << "C:\\Tools\\Zetto\\Notes29.zte" << "C:\\Tools\\Zetto\\Schedule.dat"
        << "C:\\Tools\\Zetto\\Notes.zdt" << "C:\\Tools\\Zetto\\BackUp";
    QTest::newRow("other name installed") << "C:\\Program Files (x86)\\Zetto\\Notes.exe" << false
        << "C:\\ProgramData\\Zetto\\Notes.ini" << "C:\\ProgramData\\Zetto\\Notes.zte"
        << "C:\\ProgramData\\Zetto\\Notes29.zte" << "C:\\ProgramData\\Zetto\\Schedule.dat"
        << "C:\\ProgramData\\Zetto\\Notes.zdt" << "C:\\ProgramData\\Zetto\\BackUp";
}

void TestDataLocations::windowsPaths()
{
    QFETCH(QString, programFile);
    QFETCH(bool, useProgramFolder);
    // Both globals have to be in place before the first path is asked for. InitDataFolder is not
    // called, so the flag comes straight from the row and the decision itself plays no part here.
    setDataFolderFacts(windowsFacts(programFile));
    gbUseProgramFolder = useProgramFolder;
    // QTEST compares the result with the named column of the current row, which is why the
    // expected paths are not fetched above. The separator must follow the facts: backslashes here,
    // forward slashes in the Linux tests of the same run.
    QTEST(GetSettingsFileName(), "settings");
    QTEST(GetFileNameMemo(0), "memo1");
    QTEST(GetFileNameMemo(29), "memo30");
    QTEST(GetFileNameSchedule(), "schedule");
    QTEST(GetFileNameRunTimeLog(), "runtimeLog");
    QTEST(GetPathNameBackUp(), "backup");
    // The legacy location is always beside the program.
    QVERIFY(GetFileNameMemo(5, true).startsWith(dataFolderFacts().programFolder + u'\\'));
    // The second argument asks for the legacy location, and it must win even in the rows where
    // gbUseProgramFolder is false. Index 5 with Zetto.exe ends in "Zetto5.zte".
    QVERIFY(GetFileNameMemo(5, true).endsWith(ProgramBaseName() + QStringLiteral("5.zte")));
}

void TestDataLocations::decision_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("localAppDataKnown");
    QTest::addColumn<bool>("virtualStoreExists");
    QTest::addColumn<bool>("sharedExisted");
    QTest::addColumn<bool>("movePending");
    QTest::addColumn<bool>("useProgramFolder");
    QTest::addColumn<bool>("runMove");

    const QString inst = QStringLiteral("C:\\Program Files (x86)\\Zetto");
    QTest::newRow("not installed") << "C:\\Tools\\Zetto" << true << true << false << false << true << false;
    // Differs from "first start after update" only in the case of the folder name, yet the program
    // folder is kept and nothing is moved. The installed check is therefore case-sensitive, unlike
    // the file name lookup tested further down.
    QTest::newRow("case differs") << "C:\\program files (x86)\\Zetto" << true << true << false << false << true << false;
    // With no local app data path the redirect folder cannot be worked out, so the decision falls
    // back to the program folder even for an installed program.
    QTest::newRow("app data lookup fails") << inst << false << true << false << false << true << false;
    QTest::newRow("fresh install") << inst << true << false << false << false << false << false;
    // These three rows fix the move rule. Old data in the redirect folder is moved when the shared
    // folder did not exist before. Once the shared folder exists, the move runs again only if an
    // earlier one is still marked as pending.
    QTest::newRow("first start after update") << inst << true << true << false << false << false << true;
    QTest::newRow("moved before") << inst << true << true << true << false << false << false;
    QTest::newRow("earlier move failed") << inst << true << true << true << true << false << true;
}

void TestDataLocations::decision()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, localAppDataKnown);
    QFETCH(bool, virtualStoreExists);
    QFETCH(bool, sharedExisted);
    QFETCH(bool, movePending);

    DataFolderDecisionInputs in;
    in.programFolder = programFolder;
    in.installedLocation = isWindowsInstalledFolder(programFolder);
    // Left unset in the row where the lookup fails; that is how the failure reaches the decision.
    if (localAppDataKnown)
        in.localAppData = QStringLiteral("C:\\Users\\u\\AppData\\Local");
    QStringList asked;
    // Stands in for the disk. It gives the row's answer to any question and records the path, so
    // the test can check which folder was asked about. It captures locals by reference, so it must
    // not be called after this function ends.
    in.dirExists = [&](const QString &p) {
        asked << p;
        return virtualStoreExists;
    };
    in.sharedFolderExisted = sharedExisted;
    in.movePending = movePending;
    const DataFolderDecision d = decideDataFolder(in);
    QTEST(d.useProgramFolder, "useProgramFolder");
    QTEST(d.runMove, "runMove");
    // In the shared folder case exactly one folder may be looked up. Its path is the program
    // folder with the drive "C:" dropped, placed under VirtualStore in local app data. Rows that
    // keep the program folder are not held to any particular lookups.
    if (!d.useProgramFolder) {
        QCOMPARE(asked, QStringList{QStringLiteral(
                            "C:\\Users\\u\\AppData\\Local\\VirtualStore\\Program Files (x86)\\Zetto")});
    }
}

void TestDataLocations::linuxInstalledLocation_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("installed");
    QTest::newRow("usr bin") << "/usr/bin" << true;
    QTest::newRow("opt") << "/opt/zetto/bin" << true;
    // The folder itself counts as well as what lies below it. The match must end at a path
    // separator, or "/usrx/bin" would pass because it begins with "/usr".
    QTest::newRow("usr itself") << "/usr" << true;
    QTest::newRow("home") << "/home/u/zetto" << false;
    QTest::newRow("usrlocal lookalike") << "/usrx/bin" << false;
    QTest::newRow("tmp") << "/tmp/x" << false;
}

void TestDataLocations::linuxInstalledLocation()
{
    QFETCH(QString, folder);
    QTEST(isInstalledLocation(folder), "installed");
}

void TestDataLocations::linuxEmptyFilesCreated()
{
    QTemporaryDir prog;
    QTemporaryDir user;
    DataFolderFacts f = linuxFacts(prog, user, false);
    setDataFolderFacts(f);
    const InitDataFolderResult r = InitDataFolder();
    QVERIFY(!r.moved);
    QVERIFY(gbUseProgramFolder);
    QCOMPARE(GetSettingsFileName(), prog.path() + QStringLiteral("/zetto.ini"));
    QCOMPARE(GetFileNameMemo(3), prog.path() + QStringLiteral("/zetto3.zte"));
    // Asking for the schedule or holiday path is what makes the empty file, not InitDataFolder:
    // the settings rows of namesFromWindows expect neither file after the same call. The balloon
    // hint path makes nothing.
    QVERIFY(QFileInfo::exists(GetFileNameSchedule()));
    QVERIFY(QFileInfo::exists(GetFileNameHoliday()));
    QVERIFY(!QFileInfo::exists(GetFileNameBalloonHint()));
    // A program that is not installed must leave no trace in the user's data folder.
    QVERIFY(!QFileInfo::exists(f.userDataFolder));

    // The same two folders are used again as an installed program. The schedule file left in the
    // program folder must not draw the paths back there.
    f.installed = true;
    setDataFolderFacts(f);
    InitDataFolder();
    QVERIFY(!gbUseProgramFolder);
    QVERIFY(QFileInfo(f.userDataFolder).isDir());
    QCOMPARE(GetSettingsFileName(), f.userDataFolder + QStringLiteral("/zetto.ini"));
    QCOMPARE(GetFileNameMemo(0), f.userDataFolder + QStringLiteral("/zetto.zte"));
    QCOMPARE(GetDiaryFolder(), f.userDataFolder + QStringLiteral("/Diary"));
}

void TestDataLocations::moveCopiesBytesAndRetriesAfterFailure()
{
    QTemporaryDir prog;
    QTemporaryDir user;
    QTemporaryDir store;
    DataFolderFacts f;
    f.programFile = prog.path() + QStringLiteral("/zetto");
    f.programFolder = prog.path();
    f.installed = true;
    f.userDataFolder = user.path() + QStringLiteral("/Zetto");
    setDataFolderFacts(f);

    // Bytes that are neither valid UTF-8 nor complete code page 932 must arrive unchanged.
    const QByteArray memo("\x82\xa0\x82\xa2 lone \x82\r\nno final break", 27);
    QVERIFY(writeFileAtomic(prog.path() + QStringLiteral("/zetto.zte"), memo));
    QVERIFY(writeFileAtomic(prog.path() + QStringLiteral("/zetto7.zte"), "seven"));
    QVERIFY(writeFileAtomic(prog.path() + QStringLiteral("/Schedule.dat"), "old schedule\r\n"));
    QDir().mkpath(prog.path() + QStringLiteral("/Diary/202401"));
    QVERIFY(writeFileAtomic(prog.path() + QStringLiteral("/Diary/202401/20240102.txt"), "diary"));
    // The redirect folder wins over the program folder.
    QVERIFY(writeFileAtomic(store.path() + QStringLiteral("/Schedule.dat"), "redirected\r\n"));
    // A source that cannot be read (here a folder in the file's place, which fails even for
    // root) makes the move incomplete.
    const QString locked = prog.path() + QStringLiteral("/Holiday.dat");
    // The redirect folder has no Holiday.dat, so the program folder's entry is the one tried and
    // the one named in failedCopies.
    QVERIFY(QDir().mkpath(locked));

    InitDataFolderResult r = runDataMove(store.path());
    QVERIFY(r.moved);
    QVERIFY(!gbUseProgramFolder);
    // One failed copy must not stop the others: the memos, the schedule and the nested diary file
    // all arrive although Holiday.dat could not be read.
    QCOMPARE(readAll(f.userDataFolder + QStringLiteral("/zetto.zte")), memo);
    QCOMPARE(readAll(f.userDataFolder + QStringLiteral("/zetto7.zte")), QByteArray("seven"));
    QCOMPARE(readAll(f.userDataFolder + QStringLiteral("/Schedule.dat")), QByteArray("redirected\r\n"));
    QCOMPARE(readAll(f.userDataFolder + QStringLiteral("/Diary/202401/20240102.txt")), QByteArray("diary"));
    const QString marker = f.userDataFolder + u'/' + moveMarkerName();
    {
        QCOMPARE(r.failedCopies, QStringList{locked});
        QVERIFY(QFileInfo::exists(marker));
        // The next start sees the unfinished move and runs it again.
        DataFolderDecisionInputs in;
        in.programFolder = f.programFolder;
        in.installedLocation = true;
        in.localAppData = user.path();
        in.dirExists = [](const QString &) { return true; };
        // With the shared folder already there, only the pending flag can bring about another
        // move. The marker file on disk therefore decides the result, as in the "earlier move
        // failed" row of the decision table.
        in.sharedFolderExisted = true;
        in.movePending = QFileInfo::exists(marker);
        QVERIFY(decideDataFolder(in).runMove);
    }
    QVERIFY(QDir(locked).removeRecursively());
    QVERIFY(writeFileAtomic(locked, "h"));
    // The retry finds the other files already at the target from the first run, and they must not
    // be reported as failures. The marker goes only once every copy has succeeded.
    r = runDataMove(store.path());
    QVERIFY(r.failedCopies.isEmpty());
    QVERIFY(!QFileInfo::exists(marker));
    QCOMPARE(readAll(f.userDataFolder + QStringLiteral("/Holiday.dat")), QByteArray("h"));
}

// A data folder copied from Windows holds Zetto.ini, Zetto3.zte and so on. When the exact name is
// missing and exactly one name differs from it only in case, that file or folder is the one read
// and written; nothing is renamed and no second file is made beside it.
void TestDataLocations::namesFromWindows_data()
{
    QTest::addColumn<QString>("what");       // which path function
    QTest::addColumn<QStringList>("onDisk");  // entries in the data folder; "name/" is a folder
    QTest::addColumn<QString>("expected");   // the name the path function answers with
    // A helper function is needed because a braced list can be passed as an argument but cannot
    // follow the << operator.
    const auto row = [](const char *name, const char *what, const QStringList &onDisk, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(what) << onDisk << QString::fromLatin1(expected);
    };
    // Rows that hold two spellings of one name need a case-sensitive file system; elsewhere both
    // would be the same entry.
    row("settings: only capital", "settings", {"Zetto.ini"}, "Zetto.ini");
    row("settings: both present", "settings", {"Zetto.ini", "zetto.ini"}, "zetto.ini");
    row("settings: neither", "settings", {"Notes.ini"}, "zetto.ini");
    row("settings: a folder with the name", "settings", {"Zetto.ini/"}, "zetto.ini");
    // With two candidates and no exact match there is no way to choose, so the answer is the exact
    // name, as if neither were there.
    row("settings: two spellings, none exact", "settings", {"Zetto.ini", "ZETTO.INI"}, "zetto.ini");
    // An exact name that is taken ends the search even when it is the wrong kind of entry, so the
    // capital file is not used in its place.
    row("settings: the exact name is a folder", "settings", {"zetto.ini/", "Zetto.ini"}, "zetto.ini");
    row("memo 1: only capital", "memo 0", {"Zetto.zte"}, "Zetto.zte");
    row("memo 30: only capital", "memo 29", {"Zetto29.zte", "Zetto2.zte"}, "Zetto29.zte");
    row("memo 30: capital extension", "memo 29", {"zetto29.ZTE"}, "zetto29.ZTE");
    // Index 3 looks for "zetto3.zte". "Zetto30.zte" differs by more than case, so it must not be
    // taken for it.
    row("memo 4: another memo's file is not it", "memo 3", {"Zetto.zte", "Zetto30.zte"}, "zetto3.zte");
    row("run-time log: only capital", "log", {"Zetto.zdt"}, "Zetto.zdt");
    row("schedules: other case", "schedule", {"schedule.dat"}, "schedule.dat");
    row("schedules: both present", "schedule", {"schedule.dat", "Schedule.dat"}, "Schedule.dat");
    row("schedules: neither (made empty)", "schedule", {}, "Schedule.dat");
    row("schedules: a folder with the name (made empty)", "schedule", {"SCHEDULE.DAT/"}, "Schedule.dat");
    row("holidays: other case", "holiday", {"HOLIDAY.DAT"}, "HOLIDAY.DAT");
    row("balloon hints: other case", "balloon", {"balloonhint.dat"}, "balloonhint.dat");
    row("balloon hints: neither", "balloon", {}, "BalloonHint.dat");
    row("diary: other case", "diary", {"diary/"}, "diary");
    // The kind of entry must match: a plain file cannot serve as the diary folder, just as a
    // folder cannot serve as a settings file.
    row("diary: a file with the name", "diary", {"diary"}, "Diary");
    row("backups: other case", "backup", {"Backup/"}, "Backup");
    row("backups: both present", "backup", {"Backup/", "BackUp/"}, "BackUp");
}

void TestDataLocations::namesFromWindows()
{
    QFETCH(QString, what);
    QFETCH(QStringList, onDisk);
    QFETCH(QString, expected);
    // Each row runs twice, with the data beside the program and then in the user's folder, because
    // the name lookup must work alike in both. Each pass gets fresh temporary folders.
    for (bool bInstalled : {false, true}) {
        QTemporaryDir prog;
        QTemporaryDir user;
        const DataFolderFacts f = linuxFacts(prog, user, bInstalled);
        setDataFolderFacts(f);
        const QString root = bInstalled ? f.userDataFolder : prog.path();
        // Needed for the installed pass, where the user's data folder does not exist yet and the
        // entries have to be laid down before InitDataFolder runs. In the other pass the folder is
        // already there and mkpath simply succeeds.
        QVERIFY(QDir().mkpath(root));
        // Each file holds its own name as text, so a mix-up or overwrite between two spellings
        // shows in the contents check at the end.
        for (const QString &entry : onDisk) {
            if (entry.endsWith(u'/'))
                QVERIFY(QDir().mkpath(root + u'/' + entry));
            else
                QVERIFY(writeFileAtomic(root + u'/' + entry, "the user's " + entry.toUtf8()));
        }
        InitDataFolder();
        QCOMPARE(gbUseProgramFolder, !bInstalled);
        QString path;
        if (what == QLatin1String("settings"))
            path = GetSettingsFileName();
        else if (what.startsWith(QLatin1String("memo ")))
            path = GetFileNameMemo(what.mid(5).toInt());
        else if (what == QLatin1String("log"))
            path = GetFileNameRunTimeLog();
        else if (what == QLatin1String("schedule"))
            path = GetFileNameSchedule();
        else if (what == QLatin1String("holiday"))
            path = GetFileNameHoliday();
        else if (what == QLatin1String("balloon"))
            path = GetFileNameBalloonHint();
        else if (what == QLatin1String("diary"))
            path = GetDiaryFolder();
        else if (what == QLatin1String("backup"))
            path = GetPathNameBackUp();
        QCOMPARE(path, root + u'/' + expected);
        // Nothing was renamed, and only a missing schedule or holiday file was made.
        QStringList after = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        QStringList before;
        for (const QString &entry : onDisk)
            before << (entry.endsWith(u'/') ? entry.chopped(1) : entry);
        // The comparison is case-sensitive. For "SCHEDULE.DAT/" the expected "Schedule.dat" is not
        // in the list, so it is added and both entries must be present. For "schedule.dat" the
        // expected name is already listed and no new file is allowed.
        if ((what == QLatin1String("schedule") || what == QLatin1String("holiday")) && !before.contains(expected))
            before << expected;
        // entryList sorts by name with case counting, and so does this sort; the two lists could
        // not be compared element by element otherwise.
        before.sort();
        QCOMPARE(after, before);
        for (const QString &entry : onDisk)
            if (!entry.endsWith(u'/'))
                QCOMPARE(readAll(root + u'/' + entry), "the user's " + entry.toUtf8());
    }
}

// The settings store, given the path function's answer, changes the user's Zetto.ini in place.
void TestDataLocations::settingsWrittenToTheFileFound()
{
    QTemporaryDir prog;
    QTemporaryDir user;
    setDataFolderFacts(linuxFacts(prog, user, false));
    InitDataFolder();
    const QString windows = prog.path() + QStringLiteral("/Zetto.ini");
    // Written after InitDataFolder, so the file can only be found if the name is looked up when
    // GetSettingsFileName is called.
    QVERIFY(writeFileAtomic(windows, "[ShowZetto]\r\nCount=4\r\n"));
    // The store must be given its file before the first read or write, or it would not be working
    // on the file made above.
    SetSettingsFileName(GetSettingsFileName());
    QCOMPARE(ReadSettingInteger(REG_ShowZettoCount), 4);
    WriteSettingInteger(REG_ShowZettoCount, 7);
    QCOMPARE(ReadSettingInteger(REG_ShowZettoCount), 7);
    // Reading the file directly shows that the new value has reached the disk, not just the
    // store's memory.
    QVERIFY(readAll(windows).contains("Count=7"));
    QVERIFY(!QFileInfo::exists(prog.path() + QStringLiteral("/zetto.ini")));
}

void TestDataLocations::userDataFolderInAnyCase_data()
{
    QTest::addColumn<QStringList>("folders");  // under ~/.local/share
    QTest::addColumn<QString>("expected");
    QTest::newRow("only another case") << QStringList{"zetto"} << "zetto";
    QTest::newRow("both") << QStringList{"zetto", "Zetto"} << "Zetto";
    QTest::newRow("neither") << QStringList{"Other"} << "Zetto";
}

void TestDataLocations::userDataFolderInAnyCase()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QTemporaryDir home;
    // currentDataFolderFacts works out the real facts from the environment, so HOME is pointed at
    // a temporary folder to keep the user's own data out of the test.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/.local/share/") + folder));
    const QString found = currentDataFolderFacts().userDataFolder;
    // HOME is put back before the comparison, because a failing QCOMPARE returns from the function
    // at once and later code would still see the temporary folder.
    qputenv("HOME", oldHome);
    QCOMPARE(found, home.path() + QStringLiteral("/.local/share/") + expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataLocations)
#include "test_datalocations.moc"
