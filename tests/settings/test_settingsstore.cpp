/*
 * Drives SettingsStore against a real ini file in a temporary folder, checking the values it
 * returns and, in many tests, the exact bytes it leaves on disk. Qt Test calls init before every
 * test function and every data row, so each starts with an empty folder. A typical test seeds the
 * file with put, builds a store on path(), reads or writes through REG_ numbers, and compares with
 * fileBytes. A few open a second store on the same path to prove that a value came from the file
 * and not from memory. The write fault and write hook seams are set through free functions, not on
 * a store, so scope guards reset them even when a check ends the test early.
 */
#include "settings/IniFile.h"
#include "settings/ZTIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include <sys/stat.h>

using namespace zt;

// Qt Test runs the private slots in declaration order, except that init runs before each one and a
// slot ending in _data only supplies rows to its namesake. The helpers below sit under plain
// private so that they are not run as tests.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void defaultsWithoutFile();
    void integerReading_data();
    void integerReading();
    void emptyValues();
    void fonts_data();
    void fonts();
    void fontWriteOrder();
    void wrongKindOrNumber();
    void longText_data();
    void longText();
    void colourRoundTrip();
    void legacyCodePageFile();
    void textRoundTrip_data();
    void textRoundTrip();
    void injectionThroughStore();
    void failedWritesReportedOncePerRun();
    void readOnlyFolder();
    void unreadableFileIsNotOverwritten();
    void storesSeeEachOther();
    void untouchedLinesKeepTheirBytes();
    void mixedEncodingFileUnchangedOnExit();
    void undecodableBytesToldOnce();
    void outsideChangeNeverUndone();
    void changeDuringSave();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("zetto.ini")); }
    // Rewrites the file in place, as an outside program would, and closes it on return, so a store
    // sees the bytes at once. A failed QVERIFY here leaves only this helper: the failure is
    // recorded, but the calling test goes on.
    void put(const QByteArray &bytes)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing or unopenable file gives an empty array, the same as an empty file. Tests that
    // care about the difference check existence separately.
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Assigning a new folder in init destroys the previous one, and QTemporaryDir deletes its
    // contents with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::defaultsWithoutFile()
{
    SettingsStore s(path());
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 3);
    QCOMPARE(s.ReadSettingString(REG_EnvFormatDate), QStringLiteral("yyyy/mm/dd(aaa)"));
    QCOMPARE(s.ReadSettingString(REG_ShowTabName05), QStringLiteral("メモ６"));
    QCOMPARE(s.ReadSettingInteger(REG_CalendarColorWeekNo), -16777203);
    QCOMPARE(s.ReadSettingInteger(REG_PCItem01Width), 200);
    // A font has no default of its own: the caller's font is the fallback. The four fields hold
    // unusual values so that any overwritten one would show.
    FontSpec f{0x123456, QStringLiteral("IPAGothic"), 11, 3};
    const FontSpec before = f;
    // True means that the number names a font setting, not that anything was stored; with no file
    // it is still true and f stays as it was.
    QVERIFY(s.ReadSettingFont(REG_EnvFontMemo05, f));
    QCOMPARE(f, before);
    QVERIFY(!QFile::exists(path()));  // reading never creates the file
}

// The default is 1, so a row expecting 1 says that the text was refused. Accepted texts therefore
// all stand for some other number.
void TestSettingsStore::integerReading_data()
{
    QTest::addColumn<QByteArray>("stored");  // the value text of BackUp/Offset (default 1)
    QTest::addColumn<int>("expected");

    QTest::newRow("0x2") << QByteArray("0x2") << 2;
    QTest::newRow("$2") << QByteArray("$2") << 2;
    QTest::newRow("two") << QByteArray("two") << 1;
    QTest::newRow("0X upper, mixed hex case") << QByteArray("0XfF") << 255;
    QTest::newRow("0x alone") << QByteArray("0x") << 1;
    QTest::newRow("$ alone") << QByteArray("$") << 1;
    QTest::newRow("blanks around") << QByteArray("  7\t") << 7;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    QTest::newRow("negative") << QByteArray("-16777211") << -16777211;
    QTest::newRow("sign alone") << QByteArray("-") << 1;
    // A sign goes with decimal digits only: this gives the default 1, not -2.
    QTest::newRow("sign before hex") << QByteArray("-$2") << 1;
    QTest::newRow("hex without prefix") << QByteArray("FF") << 1;
    QTest::newRow("decimal point") << QByteArray("1.5") << 1;
    QTest::newRow("inner blank") << QByteArray("1 2") << 1;
    QTest::newRow("int max") << QByteArray("2147483647") << 2147483647;
    // Written through numeric_limits because -2147483648 is a minus applied to a literal too large
    // for int, which would make the value a wider type than the int column.
    QTest::newRow("int min") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    QTest::newRow("above int max") << QByteArray("2147483648") << 1;
    QTest::newRow("below int min") << QByteArray("-2147483649") << 1;
    QTest::newRow("huge decimal") << QByteArray("99999999999999999999") << 1;
    // Hex is taken as a 32-bit pattern: 0xFF000005 is 4278190085, and less 4294967296 that is
    // -16777211. Decimal text gets no such wrap, so 2147483648 above falls back to the default.
    QTest::newRow("system colour as hex") << QByteArray("0xFF000005") << -16777211;
    QTest::newRow("all bits") << QByteArray("$FFFFFFFF") << -1;
    // The value decides, not the digit count: ten digits are accepted here because they fit in 32
    // bits, while $100000000 below needs a 33rd.
    QTest::newRow("leading zeros in hex") << QByteArray("$000000000A") << 10;
    QTest::newRow("more than 32 bits") << QByteArray("$100000000") << 1;
    QTest::newRow("quoted number") << QByteArray("\"4\"") << 4;
    QTest::newRow("full-width digits") << QByteArray("２") << 1;
}

void TestSettingsStore::integerReading()
{
    QFETCH(QByteArray, stored);
    put("[BackUp]\r\nOffset=" + stored + "\r\n");
    SettingsStore s(path());
    // QTEST needs the same type on both sides, hence the cast to the column's int.
    QTEST(int(s.ReadSettingInteger(REG_BackUpOffset)), "expected");
}

void TestSettingsStore::emptyValues()
{
    // Both keys exist with nothing after the equals sign. An empty number is unreadable and gives
    // the default 3, but an empty text is a proper value and comes back empty.
    put("[ShowZetto]\r\nCount=\r\n[Separation]\r\nMark=\r\n");
    SettingsStore s(path());
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 3);
    QCOMPARE(s.ReadSettingString(REG_EnvSeparationMark), QString());
    // Missing key in an existing section: the default text.
    QCOMPARE(s.ReadSettingString(REG_EnvFormatDateTime), QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss"));
}

// Each row lists only some keys; whatever is absent or unreadable must keep the caller's value,
// field by field.
void TestSettingsStore::fonts_data()
{
    QTest::addColumn<QByteArray>("section");  // body of [FontMemo03]; empty: no section at all
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");

    // The caller's font: colour 42, "Caller", 9 points, bold.
    QTest::newRow("no section") << QByteArray() << 42 << "Caller" << 9 << 1;
    QTest::newRow("style 5") << QByteArray("Style=5\r\n") << 42 << "Caller" << 9 << 5;
    QTest::newRow("style 0 clears bold") << QByteArray("Style=0\r\n") << 42 << "Caller" << 9 << 0;
    // 53 is 32 + 16 + 4 + 1; only the low four bits count, which leaves 4 + 1 = 5.
    QTest::newRow("high style bits ignored") << QByteArray("Style=53\r\n") << 42 << "Caller" << 9 << 5;
    QTest::newRow("all keys")
        << QByteArray("Color=-16777208\r\nName=ＭＳ ゴシック\r\nSize=12\r\nStyle=10\r\n")
        << -16777208 << "ＭＳ ゴシック" << 12 << 10;
    QTest::newRow("bad numbers keep caller's values")
        << QByteArray("Color=red\r\nSize=\r\nStyle=bold\r\n") << 42 << "Caller" << 9 << 1;
    QTest::newRow("empty name is empty") << QByteArray("Name=\r\n") << 42 << "" << 9 << 1;
}

void TestSettingsStore::fonts()
{
    QFETCH(QByteArray, section);
    // The [Other] section is a decoy: its Name must not reach the font when [FontMemo03] has none.
    // With an empty body no file is written at all.
    if (!section.isEmpty())
        put("[Other]\r\nName=not this\r\n[FontMemo03]\r\n" + section);
    SettingsStore s(path());
    // These values must match the ones the rows expect for untouched fields.
    FontSpec f{42, QStringLiteral("Caller"), 9, 1};
    QVERIFY(s.ReadSettingFont(REG_EnvFontMemo03, f));
    QTEST(int(f.color), "color");
    QTEST(f.name, "name");
    QTEST(f.size, "size");
    QTEST(f.style, "style");
}

void TestSettingsStore::fontWriteOrder()
{
    // Size exists beforehand, so it is updated where it stands and the missing keys follow it as
    // Color, Name, Style. The second font has no section yet and shows the full order: Color,
    // Name, Size, Style.
    put("[FontCalendar]\r\nSize=8\r\n");
    SettingsStore s(path());
    // 6 | 16 is 22, a style with a bit above the low four; the file must hold Style=6.
    const FontSpec f{255, QStringLiteral("IPAPGothic"), 10, 6 | 16};
    QVERIFY(s.WriteSettingFont(REG_CalendarFont, f));
    QVERIFY(s.WriteSettingFont(REG_CalendarFontMonth, f));
    QCOMPARE(fileBytes(),
             QByteArray("[FontCalendar]\r\nSize=10\r\nColor=255\r\nName=IPAPGothic\r\nStyle=6\r\n"
                        "[CalendarFontMonth]\r\nColor=255\r\nName=IPAPGothic\r\nSize=10\r\nStyle=6\r\n"));
    FontSpec back;
    QVERIFY(s.ReadSettingFont(REG_CalendarFontMonth, back));
    QCOMPARE(back, (FontSpec{255, QStringLiteral("IPAPGothic"), 10, 6}));
}

// A number that names no setting, or one of another kind, reads as 0, empty text or an untouched
// font. Writes to it return false and leave the file alone.
void TestSettingsStore::wrongKindOrNumber()
{
    // The stored text looks like a number on purpose: the kind of the setting decides, so the
    // integer read below still gives 0 and not 5.
    put("[Sound]\r\nBalloonHint=5\r\n");
    const QByteArray before = fileBytes();
    SettingsStore s(path());
    for (int n : {0, 422, 455, -1}) {
        QCOMPARE(s.ReadSettingInteger(n), 0);
        QCOMPARE(s.ReadSettingString(n), QString());
        FontSpec f{1, QStringLiteral("x"), 2, 3};
        QVERIFY(!s.ReadSettingFont(n, f));
        QCOMPARE(f, (FontSpec{1, QStringLiteral("x"), 2, 3}));
        QVERIFY(!s.WriteSettingInteger(n, 1));
        QVERIFY(!s.WriteSettingString(n, QStringLiteral("x")));
        QVERIFY(!s.WriteSettingFont(n, f));
    }
    QCOMPARE(s.ReadSettingInteger(REG_SoundBalloonHint), 0);
    QVERIFY(!s.WriteSettingInteger(REG_SoundBalloonHint, 7));
    QVERIFY(!s.WriteSettingString(REG_ShowZettoCount, QStringLiteral("7")));
    QVERIFY(!s.WriteSettingFont(REG_ShowTabName, FontSpec()));
    QCOMPARE(s.ReadSettingString(REG_EnvFontMemo), QString());
    FontSpec f;
    QVERIFY(!s.ReadSettingFont(REG_ShowZettoCount, f));
    QCOMPARE(fileBytes(), before);
}

// The limit is 2047 UTF-16 units, not characters as a reader sees them. An emoji takes two units:
// after 2046 letters it would end at 2048, and cutting at 2047 would leave half a pair. After 2045
// letters it ends at exactly 2047 and stays.
void TestSettingsStore::longText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("3000 characters") << QString(3000, u'x') << QString(2047, u'x');
    QTest::newRow("exactly 2047") << QString(2047, u'y') << QString(2047, u'y');
    const QString emoji = QStringLiteral("😀");
    // The pair would straddle the cut: it goes entirely.
    QTest::newRow("surrogate pair at the cut")
        << QString(2046, u'a') + emoji + QStringLiteral("tail") << QString(2046, u'a');
    QTest::newRow("surrogate pair before the cut")
        << QString(2045, u'a') + emoji + QStringLiteral("tail") << QString(2045, u'a') + emoji;
}

void TestSettingsStore::longText()
{
    QFETCH(QString, value);
    SettingsStore s(path());
    // The write succeeds even when the text is too long; the shortening shows only in what is read
    // back.
    QVERIFY(s.WriteSettingString(REG_SearchString, value));
    QTEST(s.ReadSettingString(REG_SearchString), "expected");
}

void TestSettingsStore::colourRoundTrip()
{
    SettingsStore s(path());
    // The colour is given as its bit pattern but stored as signed decimal, -16777211. The line
    // break at the front of the searched bytes makes sure that Holiday is the whole key and not
    // the tail of a longer one.
    QVERIFY(s.WriteSettingInteger(REG_CalendarColorHoliday, qint32(0xFF000005u)));
    QVERIFY(fileBytes().contains("\r\nHoliday=-16777211\r\n"));
    QCOMPARE(s.ReadSettingInteger(REG_CalendarColorHoliday), qint32(0xFF000005u));
}

// A settings file brought from Windows is in code page 932 without a mark.
void TestSettingsStore::legacyCodePageFile()
{
    // In code page 932 the second byte of ソ and of 表 is 0x5C, the same as a backslash. Next to a
    // real backslash they show that the text is decoded before it is interpreted, not handled byte
    // by byte.
    const QString text = QStringLiteral(
        "[TabName]\r\n01=予定表\r\n02=ソフト\\表示\r\n[FontMemo]\r\nName=ＭＳ Ｐゴシック\r\nSize=10\r\n"
        "[Sound]\r\nAlarm=C:\\Windows\\Media\\notify.wav\r\n");
    bool lossless = false;
    // The lossless flag proves that the sample itself fits code page 932; otherwise a later
    // mismatch could come from the encoding of the test data.
    put(encodeText(text, TextEncoding::Cp932, &lossless));
    QVERIFY(lossless);
    SettingsStore s(path());
    QCOMPARE(s.ReadSettingString(REG_ShowTabName), QStringLiteral("予定表"));
    QCOMPARE(s.ReadSettingString(REG_ShowTabName01), QStringLiteral("ソフト\\表示"));
    QCOMPARE(s.ReadSettingString(REG_SoundAlarm), QStringLiteral("C:\\Windows\\Media\\notify.wav"));
    FontSpec f;
    QVERIFY(s.ReadSettingFont(REG_EnvFontMemo, f));
    QCOMPARE(f.name, QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(f.size, 10);

    // A write keeps the file in code page 932: the new line is added in it, the rest as it was.
    QVERIFY(s.WriteSettingString(REG_ShowTabName02, QStringLiteral("第三")));
    // The new key 03 belongs at the end of [TabName], before the next header, so the expected
    // bytes are the original text with that line inserted and encoded again.
    QCOMPARE(fileBytes(), encodeText(QString(text).replace(QStringLiteral("[FontMemo]"), QStringLiteral("03=第三\r\n[FontMemo]")),
                                     TextEncoding::Cp932));
    // A fresh store has to recognise the encoding from the changed file alone.
    QCOMPARE(SettingsStore(path()).ReadSettingString(REG_ShowTabName), QStringLiteral("予定表"));
}

// Blanks at either end, or quotes around the whole text, get an extra outer pair, since reading
// strips one pair. A lone opening quote needs none.
void TestSettingsStore::textRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");  // as the file holds it

    QTest::newRow("plain") << "abc" << QByteArray("String=abc");
    QTest::newRow("Linux path") << "/home/u/メモ.txt" << QByteArray("String=/home/u/メモ.txt");
    QTest::newRow("leading blanks") << "  abc" << QByteArray("String=\"  abc\"");
    QTest::newRow("trailing blank") << "abc " << QByteArray("String=\"abc \"");
    QTest::newRow("quoted") << "\"abc\"" << QByteArray("String=\"\"abc\"\"");
    QTest::newRow("apostrophes") << "'abc'" << QByteArray("String=\"'abc'\"");
    QTest::newRow("opening quote only") << "\"abc" << QByteArray("String=\"abc");
    // A raw line break would end the ini line, so CR and LF are stored as %0D and %0A inside
    // quotes.
    QTest::newRow("multi-line selection") << "one\r\ntwo" << QByteArray("String=\"one%0D%0Atwo\"");
    QTest::newRow("LF only") << "one\ntwo" << QByteArray("String=\"one%0Atwo\"");
    // The percent sign is escaped too: %0A typed by the user is stored as %250A and reads back as
    // those three characters, not as a line feed.
    QTest::newRow("percent with blank") << "%0A " << QByteArray("String=\"%250A \"");
}

void TestSettingsStore::textRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    SettingsStore s(path());
    QVERIFY(s.WriteSettingString(REG_SearchString, value));
    // The whole file is compared, so a stray extra line or a different line end would fail as
    // well.
    QCOMPARE(fileBytes(), "[Search]\r\n" + line + "\r\n");
    QCOMPARE(s.ReadSettingString(REG_SearchString), value);
    // The first read uses the store that wrote the value; this one has nothing but the file.
    QCOMPARE(SettingsStore(path()).ReadSettingString(REG_SearchString), value);
}

void TestSettingsStore::injectionThroughStore()
{
    SettingsStore s(path());
    QVERIFY(s.WriteSettingInteger(REG_ShowZettoCount, 4));
    // Text shaped like ini headers and keys, with both CR LF and lone LF breaks, must stay one
    // value. If it leaked into the file as lines, Count would read 9 and Hide would read 1.
    const QString evil = QStringLiteral("find\r\n[ShowZetto]\r\nCount=9\r\n[Zetto]\nHide=1");
    QVERIFY(s.WriteSettingString(REG_SearchString, evil));
    QVERIFY(s.WriteSettingString(REG_SoundAlarm, QStringLiteral("a\rb")));
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 4);
    QCOMPARE(s.ReadSettingInteger(REG_ZettoHide), 0);
    QCOMPARE(s.ReadSettingString(REG_SearchString), evil);
    QCOMPARE(s.ReadSettingString(REG_SoundAlarm), QStringLiteral("a\rb"));
    // Three sections with one key each make six lines. Equal counts of CR LF, LF and CR mean that
    // each break in the file is a full pair and none came from the values.
    QCOMPARE(fileBytes().count("\r\n"), 6);
    QCOMPARE(fileBytes().count('\n'), 6);
    QCOMPARE(fileBytes().count('\r'), 6);
}

// A file standing where the folder should be makes every write fail, for root as well.
void TestSettingsStore::failedWritesReportedOncePerRun()
{
    const QString folder = m_dir->filePath(QStringLiteral("data"));
    const QString file = folder + QStringLiteral("/zetto.ini");
    // Called twice: the first time nothing is there to remove, the second time the folder with its
    // zetto.ini goes before a plain file takes its name.
    const auto blockFolder = [&] {
        QDir(folder).removeRecursively();
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    blockFolder();
    SettingsStore s(file);
    QStringList reports;
    s.setErrorReporter([&](const QString &m) { reports << m; });

    // Four failures in a row, across the integer, font and text writers, count as one run and give
    // one report.
    QVERIFY(!s.WriteSettingInteger(REG_MainFrameTop, 1));
    QVERIFY(!s.WriteSettingInteger(REG_MainFrameLeft, 2));
    QVERIFY(!s.WriteSettingFont(REG_EnvFontMemo, FontSpec()));
    QVERIFY(!s.WriteSettingString(REG_SearchString, QStringLiteral("x")));
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().startsWith(QStringLiteral("「zetto.ini」を保存できませんでした。")), qPrintable(reports.first()));
    QVERIFY(reports.first().contains(folder));
    // Reads still answer with defaults.
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 3);

    // A write that succeeds ends the run; the next failure is reported again.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(s.WriteSettingInteger(REG_MainFrameTop, 1));
    QCOMPARE(reports.size(), 1);
    // Succeeds and adds no report, so the two failures after it are what raises the count from 1
    // to 2.
    QVERIFY(s.WriteSettingInteger(REG_MainFrameTop, 1));  // unchanged value: nothing to write
    blockFolder();
    QVERIFY(!s.WriteSettingInteger(REG_MainFrameTop, 5));
    QVERIFY(!s.WriteSettingInteger(REG_MainFrameTop, 6));
    QCOMPARE(reports.size(), 2);
}

void TestSettingsStore::readOnlyFolder()
{
    put("[ShowZetto]\r\nCount=5\r\n");
    const QByteArray before = fileBytes();
    QFile::Permissions perms = QFile::permissions(m_dir->path());
    // Only the folder loses write permission; the file keeps its own. The write must fail because
    // putting a new file in place changes the folder.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    // Without the write permission back, the temporary folder could not be emptied afterwards, and
    // a fault left set would reach later tests.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(m_dir->path(), perms);
        setAtomicWriteFaultsForTest({});
    });
    {
        // Opening a new file is the test of whether the permission really binds this user. The
        // inner scope closes the probe before the store is used.
        QFile probe(m_dir->filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            // Root writes into read-only folders: the folder refuses the new file through the
            // writer's fault seam instead, as a read-only folder does.
            probe.remove();
            AtomicWriteFaults faults;
            faults.renameError = EACCES;
            setAtomicWriteFaultsForTest(faults);
        }
    }
    SettingsStore s(path());
    int reports = 0;
    s.setErrorReporter([&](const QString &) { ++reports; });
    QVERIFY(!s.WriteSettingInteger(REG_ShowZettoCount, 6));
    QVERIFY(!s.WriteSettingInteger(REG_ShowZettoCount, 7));
    QCOMPARE(reports, 1);
    // A refused write must not linger in memory: the store still answers with the 5 on disk, not
    // the 6 or 7 it was asked to save.
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 5);
    QCOMPARE(fileBytes(), before);
}

// A settings file that exists but cannot be read must not be replaced by one holding a single key.
void TestSettingsStore::unreadableFileIsNotOverwritten()
{
    // A folder in the file's place cannot be read as a file, whoever runs the test.
    QVERIFY(QDir().mkdir(path()));
    SettingsStore s(path());
    int reports = 0;
    s.setErrorReporter([&](const QString &) { ++reports; });
    // For reading, an unreadable file counts like a missing one and gives the default. For writing
    // it does not: the write below is refused rather than starting a new file.
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 3);
    QVERIFY(!s.WriteSettingInteger(REG_ShowZettoCount, 6));
    QCOMPARE(reports, 1);
    QVERIFY(QFileInfo(path()).isDir());
    QVERIFY(QDir().rmdir(path()));

    put("[ShowZetto]\r\nCount=5\r\n");
    // Writable but not readable: only the read tells that the file must be left alone.
    QVERIFY(QFile::setPermissions(path(), QFile::WriteOwner));
    // Gives the owner access again even if a check below ends the test early.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner); });
    // Root reads any file: for root the folder above is the unreadable file, and this half has
    // nothing more to show.
    QFile probe(path());
    if (!probe.open(QIODevice::ReadOnly)) {
        QVERIFY(!s.WriteSettingInteger(REG_ShowZettoCount, 6));
        // Read access has to come back before fileBytes, which would otherwise return an empty
        // array.
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(), QByteArray("[ShowZetto]\r\nCount=5\r\n"));
    }
}

void TestSettingsStore::storesSeeEachOther()
{
    SettingsStore a(path());
    SettingsStore b(path());
    // b reads first, while no file exists, so it has had the chance to remember that state; the
    // read after a's write must still find 15.
    QCOMPARE(b.ReadSettingInteger(REG_AlarmTime), 10);
    QVERIFY(a.WriteSettingInteger(REG_AlarmTime, 15));
    QCOMPARE(b.ReadSettingInteger(REG_AlarmTime), 15);
    QVERIFY(b.WriteSettingInteger(REG_AlarmTime, 20));
    QCOMPARE(a.ReadSettingInteger(REG_AlarmTime), 20);

    // Another program (or an editor) rewriting the file in place, with the same size and at once.
    QFile f(path());
    // ReadWrite without truncation keeps the same file, and the replacement has the same length,
    // so neither the inode nor the size reveals the change.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes.replace("Time=20", "Time=30");
    // readAll leaves the position at the end; without the seek the new bytes would be appended.
    QVERIFY(f.seek(0));
    QCOMPARE(f.write(bytes), bytes.size());
    // Closing flushes the buffered write, without which the stores could still read 20.
    f.close();
    QCOMPARE(a.ReadSettingInteger(REG_AlarmTime), 30);
    QCOMPARE(b.ReadSettingInteger(REG_AlarmTime), 30);

    // The same file reached through another spelling of its path.
    SettingsStore c(m_dir->path() + QStringLiteral("/./zetto.ini"));
    QVERIFY(c.WriteSettingInteger(REG_AlarmTime, 40));
    QCOMPARE(a.ReadSettingInteger(REG_AlarmTime), 40);

    // The file removed by hand: defaults again, and the next write creates it.
    QVERIFY(QFile::remove(path()));
    QCOMPARE(a.ReadSettingInteger(REG_AlarmTime), 10);
    // b saw Time=40 written earlier, but the file is gone. Its write must create a file with Top
    // alone, so the alarm time stays at its default of 10 instead of returning to 40.
    QVERIFY(b.WriteSettingInteger(REG_WinTop, 1));
    QCOMPARE(a.ReadSettingInteger(REG_WinTop), 1);
    QCOMPARE(a.ReadSettingInteger(REG_AlarmTime), 10);
}

void TestSettingsStore::untouchedLinesKeepTheirBytes()
{
    // Mixes a byte order mark, a comment, odd spacing, an unknown key and names in unusual case,
    // so that any tidying of lines not being written would show.
    const QByteArray original =
        "\xEF\xBB\xBF; written by hand\r\n"
        "[Search]\r\n"
        "String = keep  this \r\n"
        "unknown=kept\r\n"
        "\r\n"
        "[backup]\r\n"
        "OFFSET=2\r\n"
        "Day=x\r\n";
    put(original);
    SettingsStore s(path());
    // [backup] and OFFSET match without regard to case and keep their spelling; only the value
    // changes. Max is new and goes to the end of that section.
    QVERIFY(s.WriteSettingInteger(REG_BackUpOffset, 0));
    QVERIFY(s.WriteSettingInteger(REG_BackUpMax, 9));
    QVERIFY(s.WriteSettingString(REG_SearchString, QStringLiteral("keep  this")));  // already so
    QCOMPARE(fileBytes(), QByteArray("\xEF\xBB\xBF; written by hand\r\n"
                                     "[Search]\r\n"
                                     "String = keep  this \r\n"
                                     "unknown=kept\r\n"
                                     "\r\n"
                                     "[backup]\r\n"
                                     "OFFSET=0\r\n"
                                     "Day=x\r\n"
                                     "Max=9\r\n"));
    // Day=x is no number, so the default is returned while the bad text stays in the file.
    QCOMPARE(s.ReadSettingInteger(REG_BackUpDay), 1);
}

namespace {

// A file replaced by a new one under the same name gets another inode, which a comparison of bytes
// cannot show. Gives -1 if the file cannot be examined.
qint64 inodeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

}  // namespace

// A UTF-8 settings file with one line another program wrote in code page 932: every value reads
// right, and writing back the values it holds (as the program does on exit) leaves the file alone.
void TestSettingsStore::mixedEncodingFileUnchangedOnExit()
{
    // The code page 932 line sits between UTF-8 ones, so a single encoding guessed for the whole
    // file would misread one or the other.
    const QByteArray original = QByteArray("[TabName]\r\n01=仕事\r\n02=買い物\r\n")
                                + encodeText(QStringLiteral("03=日記\r\n"), TextEncoding::Cp932)
                                + QByteArray("[FontMemo]\r\nName=ＭＳ ゴシック\r\nSize=12\r\n");
    put(original);
    // Taken after put and before the store exists, so a later difference can come only from the
    // store.
    const qint64 inode = inodeOf(path());
    SettingsStore s(path());
    QStringList reports;
    s.setErrorReporter([&](const QString &m) { reports << m; });
    QCOMPARE(s.ReadSettingString(REG_ShowTabName), QStringLiteral("仕事"));
    QCOMPARE(s.ReadSettingString(REG_ShowTabName01), QStringLiteral("買い物"));
    QCOMPARE(s.ReadSettingString(REG_ShowTabName02), QStringLiteral("日記"));
    FontSpec f;
    QVERIFY(s.ReadSettingFont(REG_EnvFontMemo, f));
    QCOMPARE(f.name, QStringLiteral("ＭＳ ゴシック"));

    QVERIFY(s.WriteSettingString(REG_ShowTabName, QStringLiteral("仕事")));
    QVERIFY(s.WriteSettingString(REG_ShowTabName02, QStringLiteral("日記")));
    QCOMPARE(fileBytes(), original);
    QCOMPARE(inodeOf(path()), inode);  // not even replaced by the same bytes
    QVERIFY(reports.isEmpty());

    // One changed value changes its own line only.
    QVERIFY(s.WriteSettingString(REG_ShowTabName01, QStringLiteral("旅行")));
    QCOMPARE(fileBytes(), QByteArray(original).replace("02=買い物", "02=旅行"));
    QCOMPARE(SettingsStore(path()).ReadSettingString(REG_ShowTabName02), QStringLiteral("日記"));
}

void TestSettingsStore::undecodableBytesToldOnce()
{
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    const QByteArray original = "[Search]\r\nString=a\xff" "b\r\n";
    put(original);
    SettingsStore s(path());
    QStringList reports;
    s.setErrorReporter([&](const QString &m) { reports << m; });
    QCOMPARE(s.ReadSettingString(REG_SearchString), QStringLiteral("a") + standInFor(0xff) + QStringLiteral("b"));
    QCOMPARE(s.ReadSettingInteger(REG_ShowZettoCount), 3);
    QVERIFY(s.WriteSettingInteger(REG_ShowZettoCount, 4));
    // Two reads and a write went through the same file, yet the user is told once.
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().contains(QStringLiteral("読み取れない文字")));
    QCOMPARE(fileBytes(), original + "[ShowZetto]\r\nCount=4\r\n");
}

// Another program changes the file while the store holds it parsed: the next read sees the new
// value, and a write of another key keeps it.
void TestSettingsStore::outsideChangeNeverUndone()
{
    put("[Alarm]\r\nTime=10\r\n[ShowZetto]\r\nCount=3\r\n");
    SettingsStore s(path());
    // This read makes the store parse the file, so the change below meets values it already holds.
    QCOMPARE(s.ReadSettingInteger(REG_AlarmTime), 10);
    put("[Alarm]\r\nTime=25\r\n[ShowZetto]\r\nCount=3\r\n");  // same size, same moment
    QVERIFY(s.WriteSettingInteger(REG_ShowZettoCount, 5));
    QCOMPARE(fileBytes(), QByteArray("[Alarm]\r\nTime=25\r\n[ShowZetto]\r\nCount=5\r\n"));
    QCOMPARE(s.ReadSettingInteger(REG_AlarmTime), 25);
}

// The file changes between the store's read and its replacement of the file: the write starts
// over from the new file instead of putting the old values back.
void TestSettingsStore::changeDuringSave()
{
    put("[Alarm]\r\nTime=10\r\n");
    SettingsStore s(path());
    QCOMPARE(s.ReadSettingInteger(REG_AlarmTime), 10);
    int calls = 0;
    setSettingsWriteHookForTest([&] {
        // Only the first call changes the file. If every call did, each new attempt would find the
        // file changed again.
        if (++calls == 1)
            put("[Alarm]\r\nTime=30\r\n");
    });
    // The hook refers to the local counter, so it has to be gone before this function returns.
    const auto unhook = qScopeGuard([] { setSettingsWriteHookForTest({}); });
    QVERIFY(s.WriteSettingInteger(REG_ShowZettoCount, 6));
    // The first attempt is overtaken by Time=30 and dropped; the second starts from the new file
    // and goes through. The result holds both the outside change and Count=6.
    QCOMPARE(calls, 2);
    QCOMPARE(fileBytes(), QByteArray("[Alarm]\r\nTime=30\r\n[ShowZetto]\r\nCount=6\r\n"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
