// The schedule file: expansion of every repetition kind, the three tables, writing records back.
#include <QtTest>

#include "calendar/CalendarTypes.h"
#include "calendar/KWCalendarCore.h"
#include "calendar/Schedules.h"
#include "platform/TextCodec.h"

using namespace zt;
using namespace Qt::StringLiterals;

namespace {

// ZETTO_TEST_DATA has to expand to a plain string literal, because it is joined to "/schedule/" at
// compile time. The trailing slash lets callers append a bare fixture name.
const QString kData = QStringLiteral(ZETTO_TEST_DATA "/schedule/");

// The set is captured by value, so the predicate stays usable after the key list and this
// function's locals are gone. Keys are eight digits, yyyyMMdd, as in the data rows.
HolidayPredicate holidaysOf(const QStringList &keys)
{
    QSet<QDate> days;
    for (const QString &k : keys)
        days.insert(QDate::fromString(k, QStringLiteral("yyyyMMdd")));
    return [days](const QDate &d) { return days.contains(d); };
}

// A file that cannot be opened reads as empty bytes, so a comparison with non-empty expected bytes
// still fails for it.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns a bool for the caller to pass to QVERIFY, since that macro leaves the current function
// with a plain return and so belongs in the void test slots. The file is closed when f goes out of
// scope, so the bytes are on disk before the caller loads the path.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives a test its own writable copy of a fixture, so that saving never touches the source data.
// Every fixture gets the same target name inside the temporary folder.
QString copyFixture(const QTemporaryDir &dir, const QString &name)
{
    const QString to = dir.filePath(QStringLiteral("Schedule.dat"));
    // QFile::copy refuses to overwrite an existing file, so a previous copy has to go first.
    QFile::remove(to);
    QFile::copy(kData + name, to);
    // The copy takes over the permissions of its source. A fixture from a read-only source tree
    // would otherwise give a file the tests cannot write to.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

// Every day from..to that has entries, as "yyyymmdd" (a day with two entries appears twice).
QStringList occurrences(const ScheduleStore &s, const QDate &from, const QDate &to)
{
    QStringList out;
    // Both ends are included, and days come out in ascending order, so expected lists must be
    // written in date order. A day without entries adds nothing, which lets a comparison also
    // prove that no stray day was filled.
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        for (int i = s.GetScheduleCount(d.year(), d.month(), d.day()); i > 0; --i)
            out << d.toString(QStringLiteral("yyyyMMdd"));
    }
    return out;
}

}  // namespace

// Drives the schedule store mostly through real files: a test writes or copies a schedule file
// into a temporary folder, loads it and checks what the queries, the saved bytes or the line list
// give back. QtTest runs each private slot as a test and first calls the slot of the same name
// ending in _data, whose rows the test reads with QFETCH. The slots share no members, so they can
// run singly and in any order. The last two go further out, through the command line tool and
// through the calendar core with its own holiday table.
class TestSchedules : public QObject {
    Q_OBJECT
private slots:
    void expansion_data();
    void expansion();
    void queries_data();
    void queries();
    void dayList();
    void prevMonthSchedule_data();
    void prevMonthSchedule();
    void createWritesLine_data();
    void createWritesLine();
    void createKeepsOtherLinesBytes_data();
    void createKeepsOtherLinesBytes();
    void keepsLinesTheTablesSkip();
    void replaceByLineIndex();
    void failedSaveKeepsEverything();
    void unreadableFileIsNeverOverwritten();
    void badInputLoads();
    void farRepetitionsKeepEveryRecord();
    void monthEndsFollowTheHolidaysOfTheirMonth();
    void encodingRoundTrip_data();
    void encodingRoundTrip();
    void calendarTool();
    void calendarCoreMonthEnds();
};

void TestSchedules::expansion_data()
{
    // A line holds start minute, alarm minutes, open flag, loop flag, repetition kind, last date,
    // name and URL. The rows pin the kinds down: 0 daily, 1 weekly, 2 monthly, 3 to 5 month end, 6
    // every other week, 7 yearly, 30 every three days. A negative kind is the bitwise complement
    // of the same kind for an all-day record.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("holidays");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    // Holidays of April/May 2018 and 2019 and March 2024 as the calendar's table has them.
    const QStringList april2018 = {"20180429", "20180430", "20180503", "20180504", "20180505"};
    const QStringList april2019 = {"20190429", "20190501", "20190503", "20190504", "20190505",
                                   "20190506"};
    const QStringList march2024 = {"20240320"};

    // The day is not clamped to shorter months: February, April, June, September and November have
    // no 31st and get no entry, and the step still finds the 31st again afterwards.
    QTest::newRow("monthly from Jan 31 skips short months")
        << "202401310900,00,0,1,2,20241231,m," << none
        << QStringList{"20240131", "20240331", "20240531", "20240731", "20240831", "20241031",
                       "20241231"};
    // Kind 4 steps back over weekends. August 31, 2024 is a Saturday, so the entry moves to Friday
    // the 30th; September 30 is a Monday and stays.
    QTest::newRow("month end Fri from 2024-08-01")
        << "202408010900,00,0,1,4,20240930,m," << none
        << QStringList{"20240830", "20240930"};
    // Kind 3 steps back over holidays only. June 30 is a holiday here, and the 29th is accepted
    // although it is a Saturday.
    QTest::newRow("month end, month ends on a holiday")
        << "202406010900,00,0,1,3,20240731,m," << QStringList{"20240630"}
        << QStringList{"20240629", "20240731"};
    // Stepping back repeats until a day qualifies: April 30 and 29 are both holidays, so kind 3
    // stops on Saturday the 28th. The next two rows use the same month: kind 4 also refuses the
    // Saturday and lands on the 27th, while kind 5 accepts it.
    QTest::newRow("month end April 2018") << "201804010900,00,0,1,3,20180531,m," << april2018
                                          << QStringList{"20180428", "20180531"};
    QTest::newRow("month end Fri April 2018") << "201804010900,00,0,1,4,20180531,m," << april2018
                                              << QStringList{"20180427", "20180531"};
    QTest::newRow("month end Sat April 2018") << "201804010900,00,0,1,5,20180531,m," << april2018
                                              << QStringList{"20180428", "20180531"};
    // April 30, 2019 lies between two holidays but is not in the table itself, so it remains the
    // month end. The predicate alone decides what a holiday is.
    QTest::newRow("month end April 2019") << "201904150900,00,0,1,3,20190531,m," << april2019
                                          << QStringList{"20190430", "20190531"};
    QTest::newRow("month end Fri April 2019") << "201904150900,00,0,1,4,20190531,m," << april2019
                                              << QStringList{"20190430", "20190531"};
    // March 31, 2024 is a Sunday and no holiday. Kind 3 keeps it, kind 4 goes back to Friday the
    // 29th and kind 5 to Saturday the 30th. The holiday on the 20th lies too early to matter.
    QTest::newRow("month end March 2024 (Sunday)")
        << "202403010900,00,0,1,3,20240331,m," << march2024 << QStringList{"20240331"};
    QTest::newRow("month end Fri March 2024")
        << "202403010900,00,0,1,4,20240331,m," << march2024 << QStringList{"20240329"};
    QTest::newRow("month end Sat March 2024")
        << "202403010900,00,0,1,5,20240331,m," << march2024 << QStringList{"20240330"};
    // The first pass only moves to the start month, so its month-end day counts even when it
    // lies before the start day.
    QTest::newRow("month end Fri starting on the 31st")
        << "202403310900,00,0,1,4,20240430,m," << none
        << QStringList{"20240329", "20240430"};
    // The last date is compared with the computed month-end day, not with the month: April 30 lies
    // after April 10, so only March is entered.
    QTest::newRow("month end past the last date")
        << "202403150900,00,0,1,3,20240410,m," << none << QStringList{"20240331"};
    // A yearly record from February 29 exists in leap years only; it moves neither to February 28
    // nor to March 1 in the years between.
    QTest::newRow("yearly from Feb 29") << "202402290900,00,0,1,7,20321231,y," << none
                                        << QStringList{"20240229", "20280229", "20320229"};
    QTest::newRow("every 3 days (kind 30)") << "202405011200,00,0,1,30,20240510,n," << none
                                            << QStringList{"20240501", "20240504", "20240507",
                                                           "20240510"};
    QTest::newRow("weekly") << "202405010900,00,0,1,1,20240522,w," << none
                            << QStringList{"20240501", "20240508", "20240515", "20240522"};
    QTest::newRow("every other week") << "202405010900,00,0,1,6,20240530,b," << none
                                      << QStringList{"20240501", "20240515", "20240529"};
    // -1 is the complement of 0, so this is the daily kind marked all-day.
    QTest::newRow("all-day daily (-1)") << "202405010000,00,0,1,-1,20240503,a," << none
                                        << QStringList{"20240501", "20240502", "20240503"};
    // The complement of -31 is 30, so the step is three days, as in the timed row with kind 30.
    QTest::newRow("all-day every 3 days (-31)") << "202405010000,00,0,1,-31,20240507,a," << none
                                                << QStringList{"20240501", "20240504",
                                                               "20240507"};
    // With loop 0 the record is a single entry on its start day, and even a last date in 2099 adds
    // nothing.
    QTest::newRow("loop 0 ignores the last date") << "202405010900,00,0,0,0,20991231,o," << none
                                                  << QStringList{"20240501"};
    // A month-end kind takes its days from the repetition alone. With loop 0 there is none, and
    // the start day is not used in its place, unlike for kind 0 above.
    QTest::newRow("loop 0 month end enters nothing")
        << "202405010900,00,0,0,3,20991231,o," << none << QStringList{};
    QTest::newRow("loop 0 month end Fri enters nothing")
        << "202405010900,00,0,0,4,20991231,o," << none << QStringList{};
    QTest::newRow("loop 0 month end Sat enters nothing")
        << "202405010900,00,0,0,5,20991231,o," << none << QStringList{};
    // The start day is entered before the last date is looked at, so a last date nine days earlier
    // still leaves one entry.
    QTest::newRow("start after the last date is entered once")
        << "202405100900,00,0,1,0,20240501,s," << none << QStringList{"20240510"};
    // Kinds 8 and 9 have no step to the next day. The far last date makes the row useful: an
    // expansion that waited to reach 2099 without moving on would not finish.
    QTest::newRow("kind 8 (no step) once") << "202405010900,00,0,1,8,20991231,z," << none
                                           << QStringList{"20240501"};
    QTest::newRow("kind 9 (no step) once") << "202405010900,00,0,1,9,20991231,z," << none
                                           << QStringList{"20240501"};
}

void TestSchedules::expansion()
{
    QFETCH(QString, line);
    QFETCH(QStringList, holidays);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    // The line goes through the file in code page 932, so that every row also passes through
    // decoding and line splitting.
    QVERIFY(writeAll(path, encodeText(joinLinesCrLf({line}), TextEncoding::Cp932)));
    ScheduleStore s;
    s.SetHolidayPredicate(holidaysOf(holidays));
    QVERIFY(s.LoadScheduleFile(path));

    ScheduleLine rec;
    // The same line is parsed again directly, to get the start, last date, alarm and all-day flag
    // for the checks below without repeating them in each row.
    QVERIFY(ParseScheduleLine(line, &rec));
    const QDate start(rec.nYYYY, rec.nMM, rec.nDD);
    const QDate last(rec.nYYYY2, rec.nMM2, rec.nDD2);
    // The window reaches two months beyond the record on both sides, so entries outside the
    // expected range show up as well. min and max are needed because a row may start after its
    // last date: start May 10 and last May 1 give March 1 to July 10.
    QCOMPARE(occurrences(s, std::min(start, last).addMonths(-2), std::max(start, last).addMonths(2)),
             expected);
    // The start minute and (for timed records) the alarm minute of every occurrence answer
    // with the record, and the minutes beside them do not.
    for (const QString &day : expected) {
        const QDateTime at(QDate::fromString(day, QStringLiteral("yyyyMMdd")), QTime(rec.nHH, rec.nNN));
        const auto key = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyyMMddHHmm")); };
        int n = 0;
        QString text;
        QCOMPARE(s.GetScheduleName(key(at), n, text), rec.sName);
        QCOMPARE(s.GetScheduleName(key(at.addSecs(60)), n, text), QString());
        // Every row here has alarm 00, so this is the start minute itself; offsets other than zero
        // are covered by the queries test. An all-day record must answer with an empty name even
        // in this minute.
        const QDateTime alarm = at.addSecs(-60 * rec.nAlarm);
        QCOMPARE(s.GetScheduleNameAlarm(key(alarm), n, text), rec.bAllDay ? QString() : rec.sName);
        QCOMPARE(s.GetScheduleNameAlarm(key(alarm.addSecs(-60)), n, text), QString());
    }
}

void TestSchedules::queries_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("alarmQuery");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");  // nOpen or nAlarm
    QTest::addColumn<QString>("text");  // sURL or sHHNN

    // A failed name query clears its text argument, whereas a failed alarm query leaves it as the
    // caller passed it. Both set the number to 0. This marker makes the difference visible in the
    // last row.
    const QString untouched = QStringLiteral("untouched");
    // Both 09:00 records share one key, and the query gives the later line's name, open flag and
    // URL. The comma inside the URL survives because the URL is the last field and takes the rest
    // of the line.
    QTest::newRow("same minute: later line wins")
        << "202405010900" << false << "later" << 1 << "http://x/?a=1,b=2";
    QTest::newRow("no schedule in that minute") << "202405010901" << false << "" << 0 << "";
    QTest::newRow("not a minute key") << "2024050109" << false << "" << 0 << "";
    // 10:15 less 15 minutes gives the key 10:00, while the text returned is the start time, not
    // the alarm time.
    QTest::newRow("alarm 15 before 10:15") << "202405031000" << true << "warn" << 15 << "10:15";
    QTest::newRow("alarm 0 is the start minute")
        << "202405031100" << true << "zero" << 0 << "11:00";
    // 00:10 on May 4 less 15 minutes is 23:55 on May 3, so the date part of the key has to change
    // too. The key comes from the calendar's own helper, so the row also checks that helper and
    // table agree.
    QTest::newRow("alarm across midnight")
        << YYYYMMDDHHNNAlarmtoKey(2024, 5, 4, 0, 10, 15) << true << "midnight" << 15 << "00:10";
    QTest::newRow("all-day found by its start minute")
        << "202405050000" << false << "allday" << 0 << "";
    QTest::newRow("all-day has no alarm") << "202405050000" << true << "" << 0 << untouched;
}

void TestSchedules::queries()
{
    QFETCH(QString, key);
    QFETCH(bool, alarmQuery);
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, text);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    const QStringList lines = {
        "202405010900,00,0,0,0,20240501,earlier,",
        "202405010900,00,1,0,0,20240501,later,http://x/?a=1,b=2",
        "202405031015,15,0,0,0,20240503,warn,",
        "202405031100,00,0,0,0,20240503,zero,",
        "202405040010,15,0,0,0,20240504,midnight,",
        "202405050000,00,0,0,-1,20240505,allday,",
    };
    QVERIFY(writeAll(path, encodeText(joinLinesCrLf(lines), TextEncoding::Cp932)));
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));

    // Starting values that no expected result shares for the number: -1 appears in no row, so each
    // query has to write it, even when it finds nothing.
    int n = -1;
    QString t = QStringLiteral("untouched");
    const QString got = alarmQuery ? s.GetScheduleNameAlarm(key, n, t)
                                   : s.GetScheduleName(key, n, t);
    QCOMPARE(got, name);
    QCOMPARE(n, number);
    QCOMPARE(t, text);
}

void TestSchedules::dayList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    // The lines are out of order on purpose, and the names mix upper and lower case, so neither
    // file order nor a plain byte comparison would give the expected list.
    const QStringList lines = {
        "202405011330,00,0,0,0,20240501,b afternoon,",
        "202405010900,00,0,0,0,20240501,B morning,",
        "202405010000,00,0,0,-1,20240501,zz all day,",
        "202405010900,00,0,0,0,20240501,a morning,",
        "202405010000,00,0,0,-1,20240501,AA all day,",
    };
    QVERIFY(writeAll(path, encodeText(joinLinesCrLf(lines), TextEncoding::Cp932)));
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    QCOMPARE(s.GetScheduleCount(2024, 5, 1), 5);
    // All-day entries come first, then timed ones by start minute, and equal times by name without
    // regard to case: "a morning" stands before "B morning", though "B" has the smaller code. Each
    // entry ends with a line break, the last one included.
    QCOMPARE(s.GetScheduleList(2024, 5, 1),
             QStringLiteral("終日  AA all day\r\n終日  zz all day\r\n09:00  a morning\r\n"
                            "09:00  B morning\r\n13:30  b afternoon\r\n"));
    QCOMPARE(s.GetScheduleList(2024, 5, 2), QString());
    QCOMPARE(s.GetScheduleCount(2024, 5, 2), 0);
}

void TestSchedules::prevMonthSchedule_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("y2");
    QTest::addColumn<bool>("expected");
    // Three schedules on April 30; rows of height 12 from y1 = 0.
    QTest::newRow("first column") << 5 << 30 << 10 << 100 << false;
    // The list needs 3 rows of 12 plus 3, which is 39. With y2 at 39 it fits and the answer is
    // false; at 38, in the next row, it no longer fits and the answer is true.
    QTest::newRow("three lines fit") << 5 << 30 << 100 << 3 + 36 << false;
    QTest::newRow("two lines fit") << 5 << 30 << 100 << 3 + 35 << true;
    QTest::newRow("no schedules that day") << 5 << 29 << 100 << 3 << false;
    // Asked from March, the previous month is February 2024 with 29 days, so day 30 does not
    // exist. The record on February 29 must not be taken for it; counted, it would need 15 and not
    // fit in 3.
    QTest::newRow("previous month too short") << 3 << 30 << 100 << 3 << false;
}

void TestSchedules::prevMonthSchedule()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, left);
    QFETCH(int, y2);
    QFETCH(bool, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    // One of the three April 30 records is all-day, so the row count has to include all-day
    // entries as well as timed ones.
    QVERIFY(writeAll(path, "202404300900,00,0,0,0,20240430,a,\r\n"
                           "202404301000,00,0,0,0,20240430,b,\r\n"
                           "202404300000,00,0,0,-1,20240430,c,\r\n"
                           "202402290000,00,0,0,-1,20240229,feb,\r\n"));
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    // The month passed is the one on display, while the day belongs to the month before it: month
    // 5 with day 30 asks about April 30.
    QCOMPARE(s.IsPrevMonthSchedule(2024, month, day, left, 0, y2, 12), expected);
    // No layout yet (zero row height) must not divide by zero.
    QVERIFY(!s.IsPrevMonthSchedule(2024, month, day, left, 0, y2, 0));
}

void TestSchedules::createWritesLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("weekly meeting") << "会議" << "" << false
                                    << encodeText("202405070930,10,0,1,1,20240625,会議,\r\n",
                                                  TextEncoding::Cp932);
    // A comma would end the name field early, so it is stored as the full-width "、". The URL needs
    // no such change, since nothing follows it on the line.
    QTest::newRow("comma in the name") << "A,B,C" << "http://h/?q=1,2" << false
                                       << encodeText("202405070930,10,0,1,1,20240625,A、B、C,"
                                                     "http://h/?q=1,2\r\n",
                                                     TextEncoding::Cp932);
    // The caller passes kind 1 with the all-day flag, and the file gets its complement, -2.
    QTest::newRow("all-day complement") << "x" << "" << true
                                        << QByteArray("202405070930,10,0,1,-2,20240625,x,\r\n");
    // A line break would split the record in two when the file is read again, so it is stored as a
    // space.
    QTest::newRow("line break in the name") << "a\nb" << "" << false
                                            << QByteArray("202405070930,10,0,1,1,20240625,a b,\r\n");
}

void TestSchedules::createWritesLine()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(bool, allDay);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));  // missing: not an error, no path taken
    QVERIFY(!s.CreateScheduleRecord(-1, "20240507", 9, 30, 10, 0, 1, 1, 2024, 6, 25, name, url,
                                    allDay));  // no file name: nothing saved, and it says so
    s.SetScheduleFileName(path);
    QVERIFY(s.CreateScheduleRecord(-1, "20240507", 9, 30, 10, 0, 1, 1, 2024, 6, 25, name, url,
                                   allDay));
    // Exactly one line is expected, so the refused call above must not have left its record in
    // memory, or it would be saved here too.
    QCOMPARE(readAll(path), expected);
    // Reloaded at once: eight weekly occurrences with the name and URL whole.
    QCOMPARE(occurrences(s, QDate(2024, 5, 1), QDate(2024, 7, 31)).size(), 8);
    int nOpen = -1;
    QString sURL;
    QCOMPARE(s.GetScheduleName("202406250930", nOpen, sURL), QString(name).replace(',', "、")
                                                                  .replace('\n', ' '));
    QCOMPARE(sURL, url);
}

void TestSchedules::createKeepsOtherLinesBytes_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QByteArray>("expected");
    // A hand-edited file: a comment with bytes no codec reads, LF line ends, no final break.
    const QByteArray comment("/ memo \x81\x20\xff\n");
    const QByteArray last = "202405010900,00,0,0,0,20240501," + encodeText(QStringLiteral("会議"), TextEncoding::Cp932);
    // The old last line has no line break of its own. One is added before the new record, as
    // otherwise the two would run together into a single line. The comment stays on top in both
    // rows because "/" sorts before the digits.
    QTest::newRow("sorted after the last line")
        << "20240601" << comment + last + encodeText(QStringLiteral("\r\n202406010900,00,0,0,0,20240601,新,\r\n"), TextEncoding::Cp932);
    // The last line is not touched, so it still ends the file without a break.
    QTest::newRow("sorted before the last line")
        << "20240401" << comment + encodeText(QStringLiteral("202404010900,00,0,0,0,20240401,新,\r\n"), TextEncoding::Cp932) + last;
}

void TestSchedules::createKeepsOtherLinesBytes()
{
    QFETCH(QString, day);
    QFETCH(QByteArray, expected);
    const QByteArray old = QByteArray("/ memo \x81\x20\xff\n") + "202405010900,00,0,0,0,20240501,"
                           + encodeText(QStringLiteral("会議"), TextEncoding::Cp932);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    QVERIFY(writeAll(path, old));
    // A time far in the past, so that any write to the file would show in its modification time.
    const QDateTime stamp(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    // A save with no edit writes nothing.
    QVERIFY(s.SaveScheduleFile().ok);
    QCOMPARE(readAll(path), old);
    // Equal bytes alone would not tell a skipped write from a rewrite of the same content; the
    // unchanged time does.
    QCOMPARE(QFileInfo(path).lastModified(), stamp);
    const QDate d = QDate::fromString(day, QStringLiteral("yyyyMMdd"));
    QVERIFY(s.CreateScheduleRecord(-1, day, 9, 0, 0, 0, 0, 0, d.year(), d.month(), d.day(),
                                   QStringLiteral("新"), QString(), false));
    // The lines nobody touched keep their bytes; the new one is written in code page 932.
    QCOMPARE(readAll(path), expected);
}

void TestSchedules::keepsLinesTheTablesSkip()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "comment.dat");
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    // Only the two lines that parse as records are counted, although the store holds four lines.
    // The count and the size of ScheduleDatas therefore differ whenever a file has comments or
    // stray lines.
    QCOMPARE(s.RecordCount(), 2);
    int nOpen = 0;
    QString sURL;
    QCOMPARE(s.GetScheduleName("202405030900", nOpen, sURL), QStringLiteral("third"));
    QCOMPARE(sURL, QStringLiteral("http://h/?a=1,2"));

    QVERIFY(s.CreateScheduleRecord(-1, "20240502", 8, 0, 0, 0, 0, 0, 2024, 5, 2, "added", "",
                                   false));
    // Sorted by text; the comment, the stray line and the URL with a comma come back unchanged.
    QCOMPARE(readAll(path), QByteArray("// keep me\r\n"
                                       "202405010900,00,0,0,0,20240501,first,\r\n"
                                       "202405020800,00,0,0,0,20240502,added,\r\n"
                                       "202405030900,00,0,0,0,20240503,third,http://h/?a=1,2\r\n"
                                       "not a record at all\r\n"));
    QCOMPARE(s.RecordCount(), 3);
}

void TestSchedules::replaceByLineIndex()
{
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "comment.dat");
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    // The record's index among all lines (the comment counts), as the tables report it.
    const QList<TScheduleRecord> day = s.GetScheduleRecords(2024, 5, 3);
    QCOMPARE(day.size(), 1);
    // The index starts at 0 and refers to the line order at the moment of the query. Saving sorts
    // the lines: the record replaced at 3 ends up at 2 in the list below. An nLine taken before a
    // change must not be used after it.
    QCOMPARE(day.first().nLine, 3);
    QVERIFY(s.CreateScheduleRecord(day.first().nLine, "20240504", 7, 45, 5, 1, 0, 0, 2024, 5, 4,
                                   "moved", "", false));
    QCOMPARE(s.ScheduleDatas(), QStringList({"// keep me", "202405010900,00,0,0,0,20240501,first,",
                                             "202405040745,05,1,0,0,20240504,moved,",
                                             "not a record at all"}));
    QCOMPARE(s.GetScheduleCount(2024, 5, 3), 0);
    QCOMPARE(s.GetScheduleCount(2024, 5, 4), 1);
    // An index past the end replaces nothing.
    QVERIFY(!s.CreateScheduleRecord(4, "20240504", 7, 45, 5, 1, 0, 0, 2024, 5, 4, "x", "", false));
    QCOMPARE(s.ScheduleDatas().size(), 4);
}

void TestSchedules::failedSaveKeepsEverything()
{
    QTemporaryDir dir;
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(copyFixture(dir, "comment.dat")));
    // The line list from before the attempts. A record is added to memory as part of saving, so a
    // failed write has to take it out again for this comparison to hold.
    const QStringList before = s.ScheduleDatas();
    // The folder is gone: the atomic write cannot happen.
    s.SetScheduleFileName(dir.filePath("missing/Schedule.dat"));
    // The second round shows that a failure leaves no trace: an entry kept from the first attempt
    // would change the lines or raise the record count above 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const WriteResult r = s.CreateScheduleRecord(-1, "20240502", 8, 0, 0, 0, 0, 0, 2024, 5,
                                                     2, "added", "", false);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(s.ScheduleDatas(), before);  // a retry does not add the record twice
        QCOMPARE(s.RecordCount(), 2);
    }
}

void TestSchedules::unreadableFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    // A path that exists but cannot be read as a file.
    const QString path = dir.filePath("Schedule.dat");
    QVERIFY(QDir().mkpath(path));
    ScheduleStore s;
    // Unlike a missing file, which loads as an empty schedule, a path that exists but cannot be
    // read is reported as a failure. Saving has to be refused afterwards, since the store does not
    // know what it would replace.
    QVERIFY(!s.LoadScheduleFile(path));
    QVERIFY(!s.CreateScheduleRecord(-1, "20240502", 8, 0, 0, 0, 0, 0, 2024, 5, 2, "x", "", false));
    QVERIFY(!s.SaveScheduleFile().ok);
    QVERIFY(QFileInfo(path).isDir());
}

void TestSchedules::badInputLoads()
{
    // ctest gives this test a time limit; a hanging expansion fails it there.
    QTemporaryDir dir;
    const QString path = copyFixture(dir, "bad.dat");
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    // The first two days come from the kinds without a step, the last three from the good line.
    // Unusable lines must add no day and must not stop the lines after them from loading.
    QCOMPARE(occurrences(s, QDate(2024, 4, 1), QDate(2024, 6, 30)),
             QStringList({"20240501", "20240502", "20240510", "20240511", "20240512"}));
    // Kinds 8 and 9 once each, the good line three times.
    QCOMPARE(occurrences(s, QDate(1990, 1, 1), QDate(2100, 12, 31)).size(), 5);
    // Saving writes every line back, the unusable ones included.
    const QByteArray before = readAll(path);
    QVERIFY(s.SaveScheduleFile());
    QCOMPARE(readAll(path).size(), before.size());
    // Twelve lines are kept, including those that give no entry, so a user's damaged line is still
    // there to be corrected.
    QCOMPARE(s.ScheduleDatas().size(), 12);
}

void TestSchedules::farRepetitionsKeepEveryRecord()
{
    // Two daily records from the year 1 to 9999 (the editor's date picker allows it) beside a
    // one-off meeting, and records at the far end of the years: every one is found on its days.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    // Each of the two daily records covers about 3.65 million days, so a cap on entries, or room
    // used up by the first record, would make the later lines disappear. The year 9999 records
    // check that stepping stops at the end of the range.
    QVERIFY(writeAll(path, "000101010000,00,0,1,0,99991231,forever,\r\n"
                           "000101010000,00,0,1,0,99991231,forever too,\r\n"
                           "202405010900,10,0,0,0,20240501,meeting,\r\n"
                           "999912010900,00,0,1,0,99991231,end,\r\n"
                           "999901310900,00,0,1,2,99991231,monthly,\r\n"
                           "999602290900,00,0,1,7,99991231,yearly,\r\n"));
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    QCOMPARE(s.RecordCount(), 6);
    QCOMPARE(s.GetScheduleCount(2024, 5, 1), 3);
    QCOMPARE(s.GetScheduleList(2024, 5, 1), u"00:00  forever\r\n00:00  forever too\r\n09:00  meeting\r\n"_s);
    int n = 0;
    QString text;
    QCOMPARE(s.GetScheduleNameAlarm("202405010850", n, text), u"meeting"_s);
    // Both daily records start in this minute, and the later line answers, as in the queries test.
    QCOMPARE(s.GetScheduleName("000101010000", n, text), u"forever too"_s);
    QCOMPARE(s.GetScheduleCount(1, 1, 1), 2);
    QCOMPARE(s.GetScheduleCount(9999, 12, 31), 4);  // two daily, end, monthly, not the yearly
    // Only the two daily records: February has no 31st for the monthly one, and 9999 is not a leap
    // year, so the yearly one has no day either. On February 29, 9996 the yearly record joins them
    // and makes three.
    QCOMPARE(s.GetScheduleCount(9999, 2, 28), 2);
    QCOMPARE(s.GetScheduleCount(9999, 1, 31), 3);
    QCOMPARE(s.GetScheduleCount(9996, 2, 29), 3);
}

void TestSchedules::monthEndsFollowTheHolidaysOfTheirMonth()
{
    // A month asked about once is kept; a changed holiday table moves its month-end days.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    QVERIFY(writeAll(path, "202406010900,00,0,1,3,20240731,end,\r\n"));
    // Declared before the store because the predicate refers to it; locals are destroyed in
    // reverse order, so the set outlives the store that calls into it.
    QSet<QDate> holidays;
    ScheduleStore s;
    s.SetHolidayPredicate([&holidays](const QDate &d) { return holidays.contains(d); });
    QVERIFY(s.LoadScheduleFile(path));
    QCOMPARE(occurrences(s, QDate(2024, 6, 1), QDate(2024, 7, 31)), QStringList({"20240630", "20240731"}));
    holidays.insert(QDate(2024, 6, 30));
    // The store cannot see that the set behind its predicate has changed. Without this call the
    // June result kept from the first question could still be returned.
    s.HolidaysChanged();
    // June 30 is now a holiday, so the entry moves to the 29th; July has no holiday and keeps its
    // 31st.
    QCOMPARE(occurrences(s, QDate(2024, 6, 1), QDate(2024, 7, 31)), QStringList({"20240629", "20240731"}));
}

void TestSchedules::encodingRoundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("encoding");
    QTest::newRow("UTF-8 with a mark stays so") << "utf8bom.dat" << "追加" << int(TextEncoding::Utf8Bom);
    // "②" belongs to the extensions of code page 932 and is missing from plain Shift_JIS, so the
    // row needs the Windows table to succeed.
    QTest::newRow("code page 932 stays so") << "cp932.dat" << "追加②" << int(TextEncoding::Cp932);
    // The emoji has no code in the file's encoding. The whole file changes to UTF-8 with a mark,
    // so that the name is not lost.
    QTest::newRow("code page 932 that cannot hold the name")
        << "cp932.dat" << "追加😀" << int(TextEncoding::Utf8Bom);
    // Its code page 932 bytes are valid UTF-8 ("日本"): written so, it would come back changed.
    QTest::newRow("code page 932 bytes that read as UTF-8")
        << "ascii.dat" << "譌･譛ｬ" << int(TextEncoding::Utf8Bom);
    // The fixture alone reads the same in either encoding, so the new name decides, and code page
    // 932 is the default for such a file.
    QTest::newRow("ASCII stays code page 932") << "ascii.dat" << "予定" << int(TextEncoding::Cp932);
}

void TestSchedules::encodingRoundTrip()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(int, encoding);

    QTemporaryDir dir;
    const QString path = copyFixture(dir, fixture);
    const DecodedText original = decodeText(readAll(path));
    ScheduleStore s;
    QVERIFY(s.LoadScheduleFile(path));
    QVERIFY(s.CreateScheduleRecord(-1, "20240502", 8, 0, 0, 0, 0, 0, 2024, 5, 2, name, "", false));
    const QByteArray bytes = readAll(path);
    const DecodedText back = decodeText(bytes);
    QCOMPARE(int(back.encoding), encoding);
    // The whole file is compared, not just the new line: the old lines must come through a change
    // of encoding with their text intact. The new record is expected last, which relies on each
    // fixture line sorting before 202405020800.
    QCOMPARE(bytes, encodeText(joinLinesCrLf(splitLines(original.text)
                                             << "202405020800,00,0,0,0,20240502," + name + ","),
                               TextEncoding(encoding)));
    QCOMPARE(int(s.ScheduleEncoding()), encoding);
    // A second store knows only the bytes on disk, so equal lines show that the encoding can be
    // recognised again without help from the first one.
    ScheduleStore again;
    QVERIFY(again.LoadScheduleFile(path));
    QCOMPARE(again.ScheduleDatas(), s.ScheduleDatas());
}

void TestSchedules::calendarTool()
{
    QProcess p;
    p.start(QStringLiteral(ZETTO_BIN_DIR "/zetto-calendar"),
            {"2024-01-01", "2024-12-31", "--schedules", kData + "sample.dat"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One line for each day of the range, both ends included; 2024 is a leap year.
    QCOMPARE(lines.size(), 366);
    QStringList days;
    for (const QString &line : lines) {
        const QStringList f = line.split('\t');
        // Each line has five fields separated by tabs, empty ones included. The fifth holds the
        // day's schedules, joined by " | " in the order of the day list, with all-day entries
        // first.
        QCOMPARE(f.size(), 5);
        if (!f[4].isEmpty())
            days << f[0] + ' ' + f[4];
    }
    // Every kind of the fixture: yearly, weekly, monthly from the 31st, month end (all-day),
    // month end on a weekday (all-day), every three days, once.
    QCOMPARE(days, QStringList({
                       "2024-01-01 09:00  年始の挨拶",
                       "2024-01-05 09:30  週次会議",
                       "2024-01-12 09:30  週次会議",
                       "2024-01-19 09:30  週次会議",
                       "2024-01-26 09:30  週次会議",
                       "2024-01-31 08:00  月次報告",
                       "2024-02-02 09:30  週次会議",
                       "2024-03-31 終日  月末締め | 08:00  月次報告",
                       "2024-04-30 終日  月末締め | 終日  月末：金",
                       "2024-05-01 12:00  三日おき",
                       "2024-05-04 12:00  三日おき",
                       "2024-05-07 12:00  三日おき",
                       "2024-05-10 12:00  三日おき",
                       "2024-05-31 終日  月末締め | 終日  月末：金 | 08:00  月次報告",
                       "2024-06-15 07:00  単発",
                       "2024-06-28 終日  月末：金",
                       "2024-06-30 終日  月末締め",
                       "2024-07-31 08:00  月次報告",
                       "2024-08-31 08:00  月次報告",
                       "2024-10-31 08:00  月次報告",
                       "2024-12-31 08:00  月次報告",
                   }));

    // A schedule file that cannot be read is an error, not an empty column.
    p.start(QStringLiteral(ZETTO_BIN_DIR "/zetto-calendar"),
            {"2024-01-01", "2024-01-02", "--schedules", kData + "missing.dat"});
    QVERIFY(p.waitForFinished(60000));
    // The tool is stricter than the store, for which a missing file loads as an empty schedule: a
    // path named on the command line has to exist.
    QCOMPARE(p.exitCode(), 1);
}

void TestSchedules::calendarCoreMonthEnds()
{
    // The calendar's own holiday table: 2018-04-29 (Sunday) and its substitute 2018-04-30.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    QVERIFY(writeAll(path, "201804010900,00,0,1,3,20180430,end,\r\n"
                           "201804010900,00,0,1,4,20180430,fri,\r\n"
                           "201804010900,00,0,1,5,20180430,sat,\r\n"
                           "202406010900,00,0,1,4,20240630,june,\r\n"));
    KWCalendarCore core;
    int repaints = 0;
    // Counts the repaint requests, so the checks can tell one request for a whole operation from
    // one for each step in it.
    core.hooks().repaint = [&] { ++repaints; };
    QVERIFY(core.LoadScheduleFile(path));
    QCOMPARE(repaints, 1);
    // April 30 and 29 are holidays and the 28th is a Saturday, so only the kind 4 record goes back
    // to Friday the 27th. The other two stop on the 28th and are listed by name.
    QCOMPARE(core.GetScheduleList(2018, 4, 27), QStringLiteral("09:00  fri\r\n"));
    QCOMPARE(core.GetScheduleList(2018, 4, 28), QStringLiteral("09:00  end\r\n09:00  sat\r\n"));
    // June 30, 2024 is a Sunday and the 29th a Saturday, which leaves Friday the 28th. Asking now
    // matters, because the month is then already known when the holiday is added below.
    QCOMPARE(core.GetScheduleCount(2024, 6, 28), 1);

    // A holiday added later moves a month end at once, though the month was asked about before;
    // loading the schedules again keeps it there.
    const QString holidays = dir.filePath(QStringLiteral("Holiday.dat"));
    // Makes June 28 a holiday for 2024 only, first and last year being the same. The month end
    // then goes back one more day, to Thursday the 27th.
    QVERIFY(writeAll(holidays, "0628,2024,2024,test\r\n"));
    QVERIFY(core.LoadHolidayFile(holidays));
    QCOMPARE(core.GetScheduleCount(2024, 6, 28), 0);
    QCOMPARE(core.GetScheduleCount(2024, 6, 27), 1);
    QVERIFY(core.LoadScheduleFile(path));
    QCOMPARE(core.GetScheduleCount(2024, 6, 28), 0);
    QCOMPARE(core.GetScheduleCount(2024, 6, 27), 1);

    // Adding through the calendar saves, reloads and repaints.
    core.SetScheduleFileName(path);
    // Reset so that only the requests made by the following call are counted. Saving and reloading
    // together must still give a single repaint.
    repaints = 0;
    QVERIFY(core.CreateScheduleRecord(-1, "20240701", 10, 0, 0, 0, 0, 0, 2024, 7, 1, "new", "",
                                      false));
    QCOMPARE(repaints, 1);
    int nOpen = 0;
    QString sURL;
    QCOMPARE(core.GetScheduleName("202407011000", nOpen, sURL), QStringLiteral("new"));
}

// Starts a QCoreApplication and not a GUI application, so the tests run without a display. The moc
// file included below is needed because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestSchedules)
#include "test_schedules.moc"
