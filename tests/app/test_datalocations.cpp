#include <QtTest>

#include "app/DataLocations.h"
#include "platform/AtomicFile.h"

using namespace zt;

namespace {

DataFolderFacts windowsFacts(const QString &programFile)
{
    DataFolderFacts f;
    f.programFile = programFile;
    f.programFolder = programFile.left(programFile.lastIndexOf(u'\\'));
    f.installed = isWindowsInstalledFolder(f.programFolder);
    f.userDataFolder = QStringLiteral("C:\\ProgramData\\Zetto");
    return f;
}

QByteArray readAll(const QString &path)
{
    return readFileBytes(path);
}

}  // namespace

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
};

void TestDataLocations::windowsPaths_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<bool>("useProgramFolder");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("memo1");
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
    setDataFolderFacts(windowsFacts(programFile));
    gbUseProgramFolder = useProgramFolder;
    QTEST(GetSettingsFileName(), "settings");
    QTEST(GetFileNameMemo(0), "memo1");
    QTEST(GetFileNameMemo(29), "memo30");
    QTEST(GetFileNameSchedule(), "schedule");
    QTEST(GetFileNameRunTimeLog(), "runtimeLog");
    QTEST(GetPathNameBackUp(), "backup");
    // The legacy location is always beside the program.
    QVERIFY(GetFileNameMemo(5, true).startsWith(dataFolderFacts().programFolder + u'\\'));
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
    QTest::newRow("case differs") << "C:\\program files (x86)\\Zetto" << true << true << false << false << true << false;
    QTest::newRow("app data lookup fails") << inst << false << true << false << false << true << false;
    QTest::newRow("fresh install") << inst << true << false << false << false << false << false;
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
    if (localAppDataKnown)
        in.localAppData = QStringLiteral("C:\\Users\\u\\AppData\\Local");
    QStringList asked;
    in.dirExists = [&](const QString &p) {
        asked << p;
        return virtualStoreExists;
    };
    in.sharedFolderExisted = sharedExisted;
    in.movePending = movePending;
    const DataFolderDecision d = decideDataFolder(in);
    QTEST(d.useProgramFolder, "useProgramFolder");
    QTEST(d.runMove, "runMove");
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
    DataFolderFacts f;
    f.programFile = prog.path() + QStringLiteral("/zetto");
    f.programFolder = prog.path();
    f.installed = false;
    f.userDataFolder = user.path() + QStringLiteral("/Zetto");
    setDataFolderFacts(f);
    const InitDataFolderResult r = InitDataFolder();
    QVERIFY(!r.moved);
    QVERIFY(gbUseProgramFolder);
    QCOMPARE(GetSettingsFileName(), prog.path() + QStringLiteral("/zetto.ini"));
    QCOMPARE(GetFileNameMemo(3), prog.path() + QStringLiteral("/zetto3.zte"));
    QVERIFY(QFileInfo::exists(GetFileNameSchedule()));
    QVERIFY(QFileInfo::exists(GetFileNameHoliday()));
    QVERIFY(!QFileInfo::exists(GetFileNameBalloonHint()));
    QVERIFY(!QFileInfo::exists(f.userDataFolder));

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
    QVERIFY(QDir().mkpath(locked));

    InitDataFolderResult r = runDataMove(store.path());
    QVERIFY(r.moved);
    QVERIFY(!gbUseProgramFolder);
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
        in.sharedFolderExisted = true;
        in.movePending = QFileInfo::exists(marker);
        QVERIFY(decideDataFolder(in).runMove);
    }
    QVERIFY(QDir(locked).removeRecursively());
    QVERIFY(writeFileAtomic(locked, "h"));
    r = runDataMove(store.path());
    QVERIFY(r.failedCopies.isEmpty());
    QVERIFY(!QFileInfo::exists(marker));
    QCOMPARE(readAll(f.userDataFolder + QStringLiteral("/Holiday.dat")), QByteArray("h"));
}

QTEST_GUILESS_MAIN(TestDataLocations)
#include "test_datalocations.moc"
