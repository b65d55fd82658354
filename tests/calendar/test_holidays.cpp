// Holiday rules, the built-in list and the holiday file.
#include <QtTest>

#include "calendar/Holidays.h"
#include "calendar/HolidayReference.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

using namespace zt;

namespace {

// Turns the whole table into one string of "yyyymmdd=name" lines in the table's own index order,
// so two tables compare equal only if keys, names and order all match. The last test splits the
// result at the line breaks again to compare it with the reference's list.
QString dump(const HolidayTable &t)
{
    QStringList out;
    const auto &h = t.Holidays();
    for (qsizetype i = 0; i < h.Count(); ++i)
        out << h.KeyAt(i) + '=' + h.ObjectAt(i)->sName;
    return out.join('\n');
}

// Holidays of a year as "yyyymmdd=name" lines.
QStringList yearHolidays(const HolidayTable &t, int year)
{
    QStringList out;
    for (const auto &[key, name] : t.YearHolidays(year))
        out << key + '=' + name;
    return out;
}

// Must return void: QVERIFY leaves the function with a bare return when it fails.
void writeFile(const QString &path, const QString &text, TextEncoding enc)
{
    QVERIFY(writeFileAtomic(path, encodeText(text, enc)));
}

}  // namespace

// Qt Test runs a slot named with _data first and then calls its partner once for each row, so the
// two names must stay paired. Each test builds its own table, and those that write use their own
// temporary folder, so none depends on another having run.
class TestHolidays : public QObject {
    Q_OBJECT
private slots:
    void builtInList();
    void fullYearTables_data();
    void fullYearTables();
    void namedDays_data();
    void namedDays();
    void nthMonday_data();
    void nthMonday();
    void userLines_data();
    void userLines();
    void malformedLinesSkipped();
    void loadTwiceEqualsOnce();
    void missingAndUnreadableFiles();
    void saveSortsAndKeepsEncoding_data();
    void saveSortsAndKeepsEncoding();
    void saveKeepsUnchangedBytes_data();
    void saveKeepsUnchangedBytes();
    void sameAsExpandingEveryYear_data();
    void sameAsExpandingEveryYear();
};

void TestHolidays::builtInList()
{
    const QStringList &lines = HolidayTable::DefaultHolidayLines();
    // The list has four runs: 39 lines (0-38, the comment line counted), 54 for the spring equinox
    // (39-92), 63 for the autumn equinox (93-155) and 14 from 156 to 169, 170 in all. The checks
    // below pin the first and last line of the runs, so a line added to one of them shifts the
    // indexes of those after it.
    QCOMPARE(lines.size(), 39 + 54 + 63 + 14);
    QVERIFY(lines[0].startsWith("//"));
    QCOMPARE(lines[1], QStringLiteral("0101,1948,2100,元日"));
    QCOMPARE(lines[38], QStringLiteral("10w2,2022,2100,スポーツの日"));
    QCOMPARE(lines[39], QStringLiteral("0321,1950,1959,春分の日"));
    QCOMPARE(lines[39 + 53], QStringLiteral("0320,2104,2104,春分の日"));
    QCOMPARE(lines[39 + 54], QStringLiteral("0923,1950,1950,秋分の日"));
    QCOMPARE(lines[39 + 54 + 62], QStringLiteral("0923,2104,2106,秋分の日"));
    QCOMPARE(lines[39 + 54 + 63], QStringLiteral("0922,2009,2009,国民の休日"));
    QCOMPARE(lines.last(), QStringLiteral("0922,2099,2099,国民の休日"));
}

void TestHolidays::fullYearTables_data()
{
    QTest::addColumn<int>("year");
    QTest::newRow("2024") << 2024;
    QTest::newRow("2025") << 2025;
    QTest::newRow("2026") << 2026;
}

void TestHolidays::fullYearTables()
{
    QFETCH(int, year);
    // ZETTO_TEST_DATA has to be a string literal macro, since it is joined to the rest of the path
    // at compile time.
    QFile f(QStringLiteral(ZETTO_TEST_DATA "/calendar/holidays_2024_2026.tsv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList expected;
    // Lines that do not begin with the year are skipped, which also covers a trailing empty line.
    // A line "2024-01-01", tab, "元日" becomes "20240101=元日", the form yearHolidays gives.
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.startsWith(QString::number(year))) {
            const QStringList parts = line.split('\t');
            expected << QString(parts[0]).remove('-') + '=' + parts[1];
        }
    }
    // Guards against a short or damaged data file: a year needs at least 18 entries before the
    // comparison counts for anything.
    QVERIFY(expected.size() >= 18);
    // No file is loaded: a freshly constructed table already holds the built-in rules. The
    // comparison is of ordered lists, so the data file must keep the order in which YearHolidays
    // returns the days.
    HolidayTable t;
    QCOMPARE(yearHolidays(t, year), expected);
}

// Substitute-holiday chains, era changes and the Olympic years as the rules give them.
void TestHolidays::namedDays_data()
{
    // An empty name in a row means that the day must not be a holiday.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("name");
    const QString furikae = QStringLiteral("振替休日");
    // In each of these years May 3, 4 or 5 is a Sunday, and the substitute goes to the first day
    // after it that is not a holiday. In 2009 May 3 is the Sunday, the 4th and 5th are holidays
    // themselves, so it lands on Wednesday the 6th.
    for (int y : {2008, 2009, 2014, 2015, 2019, 2020, 2026})
        QTest::addRow("%d-05-06", y) << QDate(y, 5, 6) << furikae;
    // The substitute for Sunday, May 4, 2008 stops at the 6th; the 7th is reached only if
    // something else takes the 6th, as a row of userLines_data does.
    QTest::newRow("2008-05-07 free") << QDate(2008, 5, 7) << QString();
    QTest::newRow("2009-05-04") << QDate(2009, 5, 4) << QStringLiteral("みどりの日");
    QTest::newRow("2009-05-05") << QDate(2009, 5, 5) << QStringLiteral("こどもの日");
    QTest::newRow("2021-08-08") << QDate(2021, 8, 8) << QStringLiteral("山の日");
    QTest::newRow("2021-08-09") << QDate(2021, 8, 9) << furikae;
    // Substitutes start with the whole year 1973: February 11 was a Sunday, so the 12th already
    // counts, early in that year.
    QTest::newRow("1973-02-12 by year") << QDate(1973, 2, 12) << furikae;
    // The row's name gives the Sunday holiday; the day looked up is the Monday after it, which
    // stays ordinary because 1971 is before the first year with substitutes.
    QTest::newRow("1971-10-10 Sunday, none yet") << QDate(1971, 10, 11) << QString();
    QTest::newRow("2019-12-23 no birthday") << QDate(2019, 12, 23) << QString();
    QTest::newRow("2019-02-23 no birthday") << QDate(2019, 2, 23) << QString();
    QTest::newRow("2018-12-23") << QDate(2018, 12, 23) << QStringLiteral("天皇誕生日");
    QTest::newRow("2018-12-24") << QDate(2018, 12, 24) << furikae;
    QTest::newRow("2019-05-01") << QDate(2019, 5, 1) << QStringLiteral("天皇の即位");
    QTest::newRow("2019-10-22") << QDate(2019, 10, 22) << QStringLiteral("即位礼正殿の儀");
    QTest::newRow("2020-02-24") << QDate(2020, 2, 24) << furikae;
    // July 20 is the third Monday of July 2020, the usual place of this holiday. The 2020 and 2021
    // rows check both sides of a move: the new date has the name and the usual date is free.
    QTest::newRow("2020-07-20 moved") << QDate(2020, 7, 20) << QString();
    QTest::newRow("2020-07-23") << QDate(2020, 7, 23) << QStringLiteral("海の日");
    QTest::newRow("2020-07-24") << QDate(2020, 7, 24) << QStringLiteral("スポーツの日");
    QTest::newRow("2020-08-10") << QDate(2020, 8, 10) << QStringLiteral("山の日");
    QTest::newRow("2020-08-11 moved") << QDate(2020, 8, 11) << QString();
    QTest::newRow("2020-10-12 moved") << QDate(2020, 10, 12) << QString();
    QTest::newRow("2021-07-22") << QDate(2021, 7, 22) << QStringLiteral("海の日");
    QTest::newRow("2021-07-23") << QDate(2021, 7, 23) << QStringLiteral("スポーツの日");
    QTest::newRow("2021-10-11 moved") << QDate(2021, 10, 11) << QString();
    QTest::newRow("2019-10-14 sports under old name") << QDate(2019, 10, 14) << QStringLiteral("体育の日");
    QTest::newRow("2004-09-23 single line") << QDate(2004, 9, 23) << QStringLiteral("秋分の日");
    // The day between two holidays is not worked out here but comes from a built-in line of its
    // own, "0922,2009,2009,国民の休日".
    QTest::newRow("2009-09-22") << QDate(2009, 9, 22) << QStringLiteral("国民の休日");
    QTest::newRow("2096-03-19") << QDate(2096, 3, 19) << QStringLiteral("春分の日");
    QTest::newRow("1988-04-29") << QDate(1988, 4, 29) << QStringLiteral("天皇誕生日");
    QTest::newRow("2025-01-01") << QDate(2025, 1, 1) << QStringLiteral("元日");
    QTest::newRow("plain day") << QDate(2025, 1, 2) << QString();
}

void TestHolidays::namedDays()
{
    QFETCH(QDate, day);
    QFETCH(QString, name);
    HolidayTable t;
    QCOMPARE(t.GetHolidayName(YYYYMMDDtoKey(day)), name);
    // Both lookups must agree: a day has a name exactly when it counts as a holiday.
    QCOMPARE(t.IsHoliday(YYYYMMDDtoKey(day)), !name.isEmpty());
}

void TestHolidays::nthMonday_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("day");
    QTest::newRow("2024-01 2nd") << 2024 << 1 << 2 << 8;   // the 1st is a Monday
    QTest::newRow("2023-01 2nd") << 2023 << 1 << 2 << 9;   // the 1st is a Sunday
    QTest::newRow("2022-01 2nd") << 2022 << 1 << 2 << 10;  // the 1st is a Saturday
    QTest::newRow("2024-09 3rd") << 2024 << 9 << 3 << 16;
    // The result is the first Monday plus 7 × (n - 1): January 1, 2024 is a Monday, so n = 6 gives
    // 1 + 35 = 36. The function returns this number as it is, so a caller has to check that the
    // month has such a day.
    QTest::newRow("no check of the day") << 2024 << 1 << 6 << 36;
}

void TestHolidays::nthMonday()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, n);
    QFETCH(int, day);
    QCOMPARE(HolidayTable::GetNthMonday(year, month, n), day);
}

// Each row loads user lines and checks day names (empty: no holiday).
void TestHolidays::userLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<QStringList>("names");

    // Built-in rules come before the user's lines, and a day keeps the first real name it gets.
    QTest::newRow("May 5 keeps its name") << QStringList{"0505,2000,2030,私の日"}
        << QList<QDate>{QDate(2000, 5, 5), QDate(2030, 5, 5)} << QStringList{"こどもの日", "こどもの日"};
    // May 4, 2008 is a Sunday and its substitute sits on the 6th. A substitute gives way to a
    // user's line, so the 6th takes the user's name and the substitute goes on to the 7th.
    QTest::newRow("takes a substitute day; it moves on (from 2007)") << QStringList{"0506,2008,2008,私の日"}
        << QList<QDate>{QDate(2008, 5, 6), QDate(2008, 5, 7)} << QStringList{"私の日", "振替休日"};
    // February 11, 2001 is a Sunday with its substitute on the 12th. The user's line takes that
    // day as well, but in 2001 the substitute is dropped, so the 13th stays free.
    QTest::newRow("takes a substitute day; before 2007 it goes") << QStringList{"0212,2001,2001,私の日"}
        << QList<QDate>{QDate(2001, 2, 12), QDate(2001, 2, 13)} << QStringList{"私の日", ""};
    // June 2, 2024 is a Sunday. Rules read from a file are added without substitutes, unlike the
    // built-in ones, so Monday the 3rd stays free.
    QTest::newRow("a Sunday gets no substitute") << QStringList{"0602,2024,2024,私の日"}
        << QList<QDate>{QDate(2024, 6, 2), QDate(2024, 6, 3)} << QStringList{"私の日", ""};
    // A range that runs backwards is empty: neither of its two years gets the day, and the years
    // are not swapped.
    QTest::newRow("last year before first") << QStringList{"0610,2025,2024,私の日"}
        << QList<QDate>{QDate(2024, 6, 10), QDate(2025, 6, 10)} << QStringList{"", ""};
    // June 2024 has its first Monday on the 3rd and June 2025 on the 2nd, so the second Mondays
    // are the 10th and the 9th.
    QTest::newRow("nth Monday form and comments") << QStringList{"// note", "06w2,2024,2025,月曜の日"}
        << QList<QDate>{QDate(2024, 6, 10), QDate(2025, 6, 9)} << QStringList{"月曜の日", "月曜の日"};
    QTest::newRow("first name of a day wins") << QStringList{"0701,2024,2024,一", "0701,2024,2024,二"}
        << QList<QDate>{QDate(2024, 7, 1)} << QStringList{"一"};
    QTest::newRow("text after a fourth comma") << QStringList{"0702,2024,2024,名前,残り"}
        << QList<QDate>{QDate(2024, 7, 2)} << QStringList{"名前"};
    const QString longName = QString(300, QChar(0x3042));  // 900 bytes in UTF-8, 600 in Shift_JIS
    QTest::newRow("long name kept whole") << QStringList{"0703,2024,2024," + longName}
        << QList<QDate>{QDate(2024, 7, 3)} << QStringList{longName};
}

// Writes the row's lines to a file, loads it and looks the days up by date. The lists days and
// names run in parallel, so a row needs a name, even an empty one, for each day.
void TestHolidays::userLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<QDate>, days);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    writeFile(path, joinLinesCrLf(lines), TextEncoding::Cp932);
    HolidayTable t;
    QVERIFY(t.LoadHolidayFile(path));
    // The table keeps the raw text of the lines it read, including comments and lines that give no
    // holiday, as "last year before first" does.
    QCOMPARE(t.HolidayDatas(), lines);
    QCOMPARE(t.FileNameHoliday(), path);
    for (int i = 0; i < days.size(); ++i)
        QCOMPARE(t.GetHolidayName(days[i]), names[i]);
}

void TestHolidays::malformedLinesSkipped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    // Valid lines stand after the broken ones, so the test also shows that a bad line is skipped
    // without ending the reading. The broken ones cover missing fields, a Monday number of 0 or no
    // number, letters for month or day, a date part that is too short, and a first or last year
    // that is not a number.
    const QStringList lines = {
        "",
        "0101",
        "0801,2024,2024",
        "08w0,2024,2024,w0",
        "08wx,2024,2024,wx",
        "ab01,2024,2024,month",
        "08cd,2024,2024,day",
        "080,2024,2024,short",
        "0802,abc,2024,first",
        "0803,2024,,last",
        "0804,2024,2024,良い行",
        "0805,1,2147483647,長い範囲",
        "0806,-5,3,負の年",
        "09w1,2024,2024,第一月曜",
    };
    writeFile(path, joinLinesCrLf(lines), TextEncoding::Utf8Bom);
    HolidayTable t;
    QVERIFY(t.LoadHolidayFile(path));
    QStringList aug;
    for (const QString &e : yearHolidays(t, 2024))
        if (e.startsWith("202408"))
            aug << e;
    // Of the lines for August only the 4th and 5th survive. The 11th is built in and falls on a
    // Sunday in 2024, which adds the substitute on the 12th.
    QCOMPARE(aug, (QStringList{"20240804=良い行", "20240805=長い範囲", "20240811=山の日", "20240812=振替休日"}));
    QCOMPARE(t.GetHolidayName(QDate(2024, 9, 2)), QStringLiteral("第一月曜"));
    // The range 1 to 2147483647 has to be cut to the supported years: counting up to the largest
    // int would run for ages and overflow at the end. Year 9999 and year 1 show that both ends
    // still work.
    QCOMPARE(t.GetHolidayName(QDate(9999, 8, 5)), QStringLiteral("長い範囲"));
    QCOMPARE(t.GetHolidayName(QDate(1, 8, 5)), QStringLiteral("長い範囲"));
    // A negative first year does not make the line invalid: of the range -5 to 3, the years from 1
    // on count.
    QCOMPARE(t.GetHolidayName(QDate(3, 8, 6)), QStringLiteral("負の年"));
    QCOMPARE(t.GetHolidayName(QDate(2024, 1, 1)), QStringLiteral("元日"));  // built-ins still there
}

// Loading has to start again from the built-in rules. If the second load built on the first, the
// user's line for May 6, 2008 would meet a table already changed by itself, and the kept lines
// would appear twice.
void TestHolidays::loadTwiceEqualsOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    writeFile(path, joinLinesCrLf({"0506,2008,2008,私の日", "0101,2024,2024,重なり", "1231,1990,2030,大晦日"}),
              TextEncoding::Cp932);
    HolidayTable once;
    once.LoadHolidayFile(path);
    HolidayTable twice;
    twice.LoadHolidayFile(path);
    twice.LoadHolidayFile(path);
    QCOMPARE(dump(twice), dump(once));
    QCOMPARE(twice.HolidayDatas(), once.HolidayDatas());
    QCOMPARE(twice.GetHolidayName(QDate(2008, 5, 7)), QStringLiteral("振替休日"));
    QVERIFY(!twice.IsHoliday(QDate(2008, 5, 8)));  // moved once, not twice
}

void TestHolidays::missingAndUnreadableFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    writeFile(path, "0807,2024,2024,最初\r\n", TextEncoding::Cp932);
    HolidayTable t;
    QVERIFY(t.LoadHolidayFile(path));
    // A table with no file loaded serves as the reference for "built-in holidays only".
    const QString builtInOnly = dump(HolidayTable());

    // Missing: built-in holidays only; the file name and lines of the last load stay.
    QVERIFY(!t.LoadHolidayFile(dir.filePath("none.dat")));
    QCOMPARE(dump(t), builtInOnly);
    QCOMPARE(t.FileNameHoliday(), path);
    // The line break at the end of the file does not add an empty last line.
    QCOMPARE(t.HolidayDatas(), QStringList{"0807,2024,2024,最初"});

    // A folder in place of the file cannot be read: the same.
    QVERIFY(QDir(dir.path()).mkdir("folder.dat"));
    QVERIFY(!t.LoadHolidayFile(dir.filePath("folder.dat")));
    QCOMPARE(t.FileNameHoliday(), path);

    // Nothing loaded yet: saving writes nothing.
    HolidayTable fresh;
    // Having no file to save to counts as success, not as an error.
    QVERIFY(fresh.SaveHolidayFile());
}

void TestHolidays::saveSortsAndKeepsEncoding_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("extra");  // a line added before saving
    QTest::addColumn<int>("written");
    QTest::newRow("cp932 stays") << int(TextEncoding::Cp932) << "0101,2030,2030,元日" << int(TextEncoding::Cp932);
    QTest::newRow("utf-16 stays") << int(TextEncoding::Utf16LE) << "0101,2030,2030,元日" << int(TextEncoding::Utf16LE);
    // One character that the file's encoding lacks moves the whole file to UTF-8 with a byte order
    // mark, so that nothing is lost.
    QTest::newRow("cp932 cannot hold it") << int(TextEncoding::Cp932) << "0101,2030,2030,😀" << int(TextEncoding::Utf8Bom);
}

void TestHolidays::saveSortsAndKeepsEncoding()
{
    QFETCH(int, encoding);
    QFETCH(QString, extra);
    QFETCH(int, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    // The two lines are deliberately out of order, December before May, so that saving has
    // something to sort.
    writeFile(path, joinLinesCrLf({"1224,2024,2024,イブ", "0505,2024,2024,こども"}), TextEncoding(encoding));
    HolidayTable t;
    QVERIFY(t.LoadHolidayFile(path));
    // HolidayDatas() hands out the table's own list, so an edit made here is what SaveHolidayFile
    // writes, to the path that was loaded.
    t.HolidayDatas().append(extra);
    QVERIFY(t.SaveHolidayFile());
    const QByteArray bytes = readFileBytes(path);
    // The extra line is expected in front, so each row's extra must sort before "0505".
    const QStringList sorted = {extra, "0505,2024,2024,こども", "1224,2024,2024,イブ"};
    QCOMPARE(bytes, encodeText(joinLinesCrLf(sorted), TextEncoding(written)));
}

void TestHolidays::saveKeepsUnchangedBytes_data()
{
    QTest::addColumn<QByteArray>("fileBytes");  // sorted already, no final break
    QTest::addColumn<QString>("extra");         // a line added before saving; empty: no edit
    QTest::addColumn<QByteArray>("expected");
    const QString first = QStringLiteral("0505,2024,2024,こども\r\n");
    const QString last = QStringLiteral("1224,2024,2024,イブ");
    // The added byte is half of a UTF-16 unit and stands for no character. Writing decoded text
    // back could not be relied on to reproduce it, so the file has to stay untouched when nothing
    // was edited.
    const QByteArray oddUtf16 = encodeText(first + last, TextEncoding::Utf16LE) + 'A';
    QTest::newRow("no edit, UTF-16 with an odd byte count") << oddUtf16 << QString() << oddUtf16;
    // "0601" sorts between the two existing lines. The new line brings its own CRLF, while the
    // last line still ends without one, as it did in the file.
    QTest::newRow("added before the last line")
        << encodeText(first + last, TextEncoding::Cp932) << "0601,2024,2024,追加"
        << encodeText(first + QStringLiteral("0601,2024,2024,追加\r\n") + last, TextEncoding::Cp932);
}

void TestHolidays::saveKeepsUnchangedBytes()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, extra);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    QVERIFY(writeFileAtomic(path, fileBytes));
    // A time long past, so that any rewrite of the file would show in its modification time.
    const QDateTime stamp(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        // The file must be open for its time to be set, and ReadWrite opens it without emptying
        // it. The block closes it again before the table loads and saves.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    HolidayTable t;
    QVERIFY(t.LoadHolidayFile(path));
    if (!extra.isEmpty())
        t.HolidayDatas().append(extra);
    QVERIFY(t.SaveHolidayFile());
    QCOMPARE(readFileBytes(path), expected);
    // Comparing bytes alone would miss a file that was replaced by an identical one; the old time
    // shows that no write took place.
    if (extra.isEmpty())
        QCOMPARE(QFileInfo(path).lastModified(), stamp);  // not even replaced
}

// The table worked out a year at a time must give, for every year, exactly what expanding every
// rule over every year of its range in rule order gives (the reference). The files are built to
// reach every path: substitute holidays that give way and move on, chains that run over the end
// of a year, names beginning with 振替 in the user's lines, days that do not exist, the N-th Monday
// forms, ranges past the years and lines the reader skips.
void TestHolidays::sameAsExpandingEveryYear_data()
{
    // These rules reach the table through the file, without substitutes. Those in the second
    // column are added afterwards through AddHolidayRule.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("substituted");  // rules added with substitute holidays, as built-ins are

    // The row states no results, only that table and reference agree, so a line can be added
    // without working out its days. Some Monday rules hit only now and then: "02w5" gives 1 + 28 =
    // 29 in 2016, a real day, but 5 + 28 = 33 in 2024. "12w9" gives at least 57 and so never names
    // a day.
    const QStringList rich = {
        "// a comment",
        "0101,1,1999,年始",
        "0102,1,9999,振替正月",
        "0102,2000,2100,二日",
        "0103,1990,2050,振替三日",
        "0103,2005,2030,三日",
        "1229,2000,2200,振替年末A",
        "1230,2000,2200,振替年末B",
        "1231,2000,2200,振替大晦日",
        "1229,2010,2150,年末一",
        "1230,2010,2150,年末二",
        "1231,2010,2150,年末三",
        "0101,2150,2300,振替元旦",
        "0101,2012,2160,元旦二",
        "0506,2000,2030,私の日",
        "0505,1940,2200,こども2",
        "0507,2007,2040,振替連休",
        "0506,2010,2040,連休",
        "01w2,1,9999,月曜一",
        "02w5,1990,2100,二月第五月曜",
        "12w5,1,9999,十二月第五",
        "12w9,1,9999,無い日",
        "0230,1,9999,二月三十日",
        "0230,1,9999,振替二月三十日",
        "0231,2000,2010,振替A",
        "0231,2005,2010,B",
        "1301,2000,2001,十三月",
        "0000,2000,2001,零",
        "-1-1,2000,2001,負",
        " 7 4,2020,2022,空白",
        "0229,1,9999,閏日",
        "0229,2000,2400,振替閏",
        "0301,2000,2400,三月一日",
        "1224,1989,2018,イブ",
        "1225,2007,2018,振替クリスマス",
        "1226,2007,2018,ボクシング",
        "0811,2016,2100,山2",
        "0810,2010,2030,振替八月",
        "0723,1,9999,振替夏",
        "0724,2015,2025,夏二",
        "0101,9999,9999,振替最後",
        "1231,9999,9999,最後の日",
        "0901,2020,2020,",
        "abc",
        "0101",
        "0805,1,2147483647,長い範囲",
        "0806,-5,3,負の年",
        "0610,2025,2024,逆",
        "08w0,2024,2024,w0",
    };
    QTest::newRow("rich file") << rich << QStringList();
    // The same rules again, now each with substitutes, and with more holidays at the end of
    // December so that substitutes are pushed into January.
    QTest::newRow("rich file, user rules with substitutes too")
        << QStringList() << (rich + QStringList{"1231,1,9999,大晦日", "1230,2000,2200,三十日", "1231,1990,2300,振替末"});

    // A run of substitute-holiday names over whole years, then lines that push them along: the
    // chains cross the end of one year into the next.
    QStringList run;
    // 2008 is used only because it is a leap year: its 366 days give a line for each date,
    // February 29 included. In the range 2110 to 2113 that date exists only in 2112.
    for (QDate d(2008, 1, 1); d.year() == 2008; d = d.addDays(1))
        run << QStringLiteral("%1,2110,2113,振替%2").arg(d.toString("MMdd")).arg(d.dayOfYear());
    // These lines take days held by names that begin with 振替, which must then give way. The ranges
    // to 2114 and 2115 reach past the run, into the years where what is pushed out of 2113 can
    // land.
    run << "0101,2110,2113,先頭" << "1231,2111,2112,末尾" << "0102,2110,2114,二番目" << "0101,2112,2115,後";
    QTest::newRow("chains across years") << run << QStringList();
    // December 31, 2090 is a Sunday and January 1, 2091 a built-in holiday, so the substitute
    // belongs on January 2, in a different year from the rule that causes it.
    QTest::newRow("substitute of the 31st of December")
        << QStringList() << QStringList{"1231,2090,2300,大晦日", "0101,2095,2200,振替正月", "0102,2150,2250,二日"};
    QTest::newRow("built-ins only") << QStringList() << QStringList();
}

void TestHolidays::sameAsExpandingEveryYear()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, substituted);
    QTemporaryDir dir;
    const QString path = dir.filePath("Holiday.dat");
    // Some rows have no lines at all, so an empty file must load successfully too.
    writeFile(path, joinLinesCrLf(lines), TextEncoding::Utf8Bom);

    // Both sides get their rules in the same order, first the file's lines and then the
    // substituted ones, because the order decides which name a day keeps.
    reference::ExpandedHolidays expected(lines);
    for (const QString &line : substituted)
        expected.AddHolidayRule(line, true);
    HolidayTable t;
    QVERIFY(t.LoadHolidayFile(path));
    for (int i = 0; i < substituted.size(); ++i)
        t.AddHolidayRule(i, substituted[i], true);

    // Years asked for out of order first, as a user jumps about, then every year.
    for (int y : {2026, 9999, 2150, 1, 2011, 2012})
        t.YearHolidays(y);
    // Only six years have been asked for so far, yet the dump must hold them all, and the order in
    // which they were worked out must not show. Comparing lists rather than one long string lets a
    // failure name the first entry that differs.
    QCOMPARE(dump(t).split('\n'), expected.dump());

    // Looks up each expected key as a string, without turning it into a date first.
    const QHash<QString, QString> &names = expected.names();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QVERIFY(t.IsHoliday(it.key()));
        QCOMPARE(t.GetHolidayName(it.key()), it.value());
    }
    // Lookups by date on a fresh table, year by year forwards and backwards, agree too.
    HolidayTable fresh;
    QVERIFY(fresh.LoadHolidayFile(path));
    for (int i = 0; i < substituted.size(); ++i)
        fresh.AddHolidayRule(i, substituted[i], true);
    // Going down from the end of 2200, a year is asked for before the one preceding it, although a
    // chain may run into it from there. Such a carry-over has to be found without the earlier year
    // having been requested.
    for (QDate d(2200, 12, 31); d >= QDate(1990, 1, 1); d = d.addDays(-1)) {
        const QString key = YYYYMMDDtoKey(d);
        // Both checks are needed: value() gives an empty string for a missing key, so comparing
        // names alone could not tell a holiday with an empty name from an ordinary day.
        if (fresh.GetHolidayName(d) != names.value(key) || fresh.IsHoliday(d) != names.contains(key))
            QFAIL(qPrintable(key + ": " + fresh.GetHolidayName(d) + " / " + names.value(key)));
    }
}

// Runs the tests without creating an application object, so the code they reach must work without
// one. The moc file is included below because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestHolidays)
#include "test_holidays.moc"
