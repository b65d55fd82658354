// The schedule list's rules without its window: the nearest occurrence of every kind, the columns
// of a row, the sorts, delete, and what closing does to the file.
#include <QtTest>

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>

#include "calendar/Schedules.h"
#include "fakes/FakeClock.h"
#include "fakes/ScriptedBoxes.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "schedule/ScheduleList.h"

using namespace zt;

namespace {

// "Today" of every test here: Wednesday 2024-05-15.
const QDate kToday(2024, 5, 15);

// Gives the bytes of a schedule file as code page 932. The encoder is looked up by name, which
// needs a Qt build with a converter library such as ICU that knows it.
QByteArray cp932(const QString &s)
{
    QStringEncoder enc("windows-31j");
    // encode returns a proxy that refers to the encoder; storing it as a QByteArray does the
    // conversion while enc is still alive.
    const QByteArray b = enc.encode(s);
    return b;
}

// Returns empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, as WriteOnly truncates it. A short write counts as failure.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Turns a file line into a record for the date tests. A line that does not parse aborts the whole
// program through qFatal, so a mistyped table row cannot pass as a wrong date.
ScheduleLine parsed(const QString &line)
{
    ScheduleLine r;
    if (!ParseScheduleLine(line, &r))
        qFatal("test line does not parse: %s", qPrintable(line));
    return r;
}

using Holidays = QList<QDate>;
// The lambda holds its own copy of the list, so the predicate stays valid after the caller's list
// is gone.
HolidayPredicate holidaysOf(const Holidays &days)
{
    return [days](const QDate &d) { return days.contains(d); };
}

// The walk as the list describes it, one candidate after another from the start: the oracle the
// direct computation is checked against on small ranges.
QDate literalWalk(const ScheduleLine &rec, const QDate &today, const HolidayPredicate &isHoliday)
{
    // The month's end day comes from GetMonthEndDay, so the walk checks the stepping and leaves
    // the weekend and holiday rule to the fixed rows of nextOccurrence_data.
    const auto monthEnd = [&](int y, int m) {
        return QDate(y, m, GetMonthEndDay(rec.nKind, y, m, QDate(y, m, 1).daysInMonth(), isHoliday));
    };
    const bool isMonthEnd = rec.nKind >= 3 && rec.nKind <= 5;
    // For month-end kinds the start's day is ignored and only its month matters. A start of
    // 2024-08-31 with kind 4 begins at August 30, the Friday before that Saturday.
    QDate c = isMonthEnd ? monthEnd(rec.nYYYY, rec.nMM) : QDate(rec.nYYYY, rec.nMM, rec.nDD);
    const QDate last(rec.nYYYY2, rec.nMM2, rec.nDD2);
    // result trails c by one step, so a candidate is judged once its successor is known to be in
    // range. Weekly from April 30 with today May 15 passes May 7 and 14, then returns May 21. If
    // the range ends first, the last candidate is returned although it is past.
    QDate result = c;
    // The guard turns an endless walk into a clear abort. The random records span fewer than 1500
    // days, far below the limit even in daily steps.
    for (int guard = 0; guard < 100000; ++guard) {
        if (result < c) {
            if (today <= result)
                return result;
            result = c;
        }
        // A record without repetition has its start as the one candidate, whatever today and the
        // last date are.
        if (rec.nLoop != 1)
            return result;
        QDate next;
        switch (rec.nKind) {
        case 0: next = c.addDays(1); break;
        case 1: next = c.addDays(7); break;
        case 6: next = c.addDays(14); break;
        case 7:
            // February 29 does not exist in most years, and QDate is then invalid, so the search
            // goes on. Twelve years are enough, since leap years lie at most eight apart, as from
            // 2096 to 2104.
            for (int i = 1; i <= 12 && !next.isValid(); ++i)
                next = QDate(c.year() + i, c.month(), c.day());
            break;
        case 2: {
            QDate m = QDate(c.year(), c.month(), 1);
            // Months too short for the day are skipped, not shortened: from January 31 the next is
            // March 31. The loop ends because the day is at most 31 here.
            do {
                m = m.addMonths(1);
            } while (m.daysInMonth() < rec.nDD);
            next = QDate(m.year(), m.month(), rec.nDD);
            break;
        }
        case 3:
        case 4:
        case 5: {
            // Stepping from the first of the month avoids a clipped day, so no month is missed or
            // met twice.
            const QDate m = QDate(c.year(), c.month(), 1).addMonths(1);
            next = monthEnd(m.year(), m.month());
            break;
        }
        default:
            // Kinds 8 and 9 divide to a step of zero days, which would repeat the same day for
            // ever, so the walk stops at the start.
            if (rec.nKind / 10 == 0)
                return result;
            next = c.addDays(rec.nKind / 10);
        }
        // At this point result equals c, so returning it gives the last candidate in range. The
        // start itself is never tested against the last date, and a record that starts after it
        // still yields its start.
        if (!next.isValid() || next > last)
            return result;
        c = next;
    }
    qFatal("literal walk did not end");
}

// Sets the program-wide clock to noon of kToday for the life of the object. The destructor takes
// the pointer back before the member dies, also when a failed check leaves the test early.
struct ClockFixture {
    FakeClock clock{QDateTime(kToday, QTime(12, 0))};
    ClockFixture() { setClock(&clock); }
    ~ClockFixture() { setClock(nullptr); }
};

// Clears the injected write faults at the end of the scope. A failed QCOMPARE returns from the
// test at once, so a call at its end would be skipped and the fault would reach later tests.
struct FaultsReset {
    ~FaultsReset() { setAtomicWriteFaultsForTest({}); }
};

// A schedule file in a folder of its own, and a list opened on it.
struct ListFixture : ClockFixture {
    // Members are built in this order: path needs dir, and the clock of the base class is set
    // before the list exists. The folder and its contents go when the fixture does.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Schedule.dat"));
    ScheduleListModel list{[](const QDate &) { return false; }};

    bool write(const QByteArray &bytes) { return writeRaw(path, bytes); }
    // Joins with CR LF and closes the last line as well. An empty list has to give an empty file,
    // since the join alone would leave one blank line.
    bool writeLines(const QStringList &lines)
    {
        return write(lines.isEmpty() ? QByteArray()
                                     : cp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    // Names in grid order from row 1, because row 0 is the title row. Tests use it to compare both
    // content and order.
    QStringList names() const
    {
        QStringList n;
        for (int r = 1; r < list.RowCount(); ++r)
            n << list.Cell(r, slcName);
        return n;
    }
};

// A record line of the list's fixtures: a name and its start relative to today.
QString lineAt(int nDays, const QString &name)
{
    // Without repetition the nearest date is the start, so the distance the list shows equals
    // nDays, negative for the past. The time is 10:00 with an alarm of 10.
    const QDate d = kToday.addDays(nDays);
    return d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("1000,10,0,0,0,")
           + d.toString(QStringLiteral("yyyyMMdd")) + u',' + name;
}

}  // namespace

// Tests that touch a file build a ListFixture each, so no rows or files pass from one test to the
// next. The clock and the write faults are program-wide, and their guards put them back. The date
// tests need neither, since today and the holidays are handed in.
class TestScheduleList : public QObject {
    Q_OBJECT

private slots:
    void nextOccurrence_data();
    void nextOccurrence();
    void nextOccurrenceAgreesWithTheLiteralWalk();
    void distanceText_data();
    void distanceText();

    void columnsRowByRow();
    void titleRowAndWidths();
    void sortOrders_data();
    void sortOrders();
    void lineForm_data();
    void lineForm();

    void unchangedOpenWritesNothing_data();
    void unchangedOpenWritesNothing();
    void editKeepsEveryOtherLineByteForByte();
    void modifyWithNoChangeIsNoChange();
    void deleteRows_data();
    void deleteRows();
    void rowsFromTheEditor();

    void failedWriteKeepsWindowAndFile_data();
    void failedWriteKeepsWindowAndFile();
    void unreadableFileIsNeverWritten();
    void outsideChangeIsKeptBeside();
    void hostileRecordsEnd();
};

// ---- Nearest occurrence ----

void TestScheduleList::nextOccurrence_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Holidays>("holidays");
    QTest::addColumn<QDate>("expected");

    const Holidays none;
    const QDate t = kToday;
    QTest::newRow("once, yesterday") << "202405141000,10,0,0,0,20240514,x" << t << none << QDate(2024, 5, 14);
    // The comparison is by day: 08:00 has passed at the fixture's noon, yet the date still counts
    // as today and not as past.
    QTest::newRow("once, today, time passed") << "202405150800,10,0,0,0,20240515,x" << t << none << t;
    QTest::newRow("once, last date ignored") << "202405200800,10,0,0,0,20241231,x" << t << none << QDate(2024, 5, 20);
    QTest::newRow("daily spanning today") << "202404100900,05,0,1,0,20240620,x" << t << none << t;
    QTest::newRow("daily, not begun") << "202406010900,05,0,1,0,20241231,x" << t << none << QDate(2024, 6, 1);
    QTest::newRow("daily, start after last date") << "202406010900,05,0,1,0,20240501,x" << t << none << QDate(2024, 6, 1);
    // The steps from April 1 reach May 6; May 13 would be after the last date, so the past May 6
    // stays the answer.
    QTest::newRow("weekly, ended last week") << "202404010930,10,1,1,1,20240510,x" << t << none << QDate(2024, 5, 6);
    QTest::newRow("weekly, next one") << "202404300930,10,1,1,1,20241231,x" << t << none << QDate(2024, 5, 21);
    QTest::newRow("every other week") << "202405010930,10,1,1,6,20241231,x" << t << none << t;
    // -31 is the all-day form of kind 30, its bitwise complement. Steps of 3 days from May 1 reach
    // May 13 and then 16, the first not before today.
    QTest::newRow("every 3 days") << "202405010000,00,0,1,-31,20240531,x" << t << none << QDate(2024, 5, 16);
    QTest::newRow("every 3 days, ended") << "202405010000,00,0,1,30,20240512,x" << t << none << QDate(2024, 5, 10);
    QTest::newRow("monthly 31st") << "202403311200,00,0,1,2,20241231,x" << t << none << QDate(2024, 5, 31);
    QTest::newRow("monthly 31st skips April") << "202403311200,00,0,1,2,20241231,x" << QDate(2024, 4, 1) << none << QDate(2024, 5, 31);
    QTest::newRow("monthly 31st skips February") << "202401311200,00,0,1,2,20241231,x" << QDate(2024, 2, 5) << none << QDate(2024, 3, 31);
    // April has no 31st and the range ends with April, so the walk stays at March 31.
    QTest::newRow("monthly 31st, ended in April") << "202401311200,00,0,1,2,20240430,x" << t << none << QDate(2024, 3, 31);
    QTest::newRow("monthly, from year 1") << "000101311200,00,0,1,2,99991231,x" << t << none << QDate(2024, 5, 31);
    QTest::newRow("month end, future month") << "202407101200,00,0,1,3,20241231,x" << t << none << QDate(2024, 7, 31);
    // The move to the month's end applies without repetition too: a start on July 10 yields July
    // 31.
    QTest::newRow("month end, future month, no repeat") << "202407101200,00,0,0,3,20240710,x" << t << none << QDate(2024, 7, 31);
    // Kind 3 ignores weekends but still steps back from a holiday, here from July 31 to July 30.
    QTest::newRow("month end on a holiday") << "202407011200,00,0,1,3,20241231,x" << QDate(2024, 7, 2) << Holidays{QDate(2024, 7, 31)} << QDate(2024, 7, 30);
    QTest::newRow("month end, Sunday, weekends fine") << "202406011800,10,0,1,3,20241231,x" << t << none << QDate(2024, 6, 30);
    // June 30, 2024 is a Sunday. Kind 3 leaves it, kind 4 goes back to Friday 28 and kind 5 to
    // Saturday 29.
    QTest::newRow("month end, Sunday, to Friday") << "202406011800,10,0,1,4,20241231,x" << t << none << QDate(2024, 6, 28);
    QTest::newRow("month end, Sunday, to Saturday") << "202406011800,10,0,1,5,20241231,x" << t << none << QDate(2024, 6, 29);
    QTest::newRow("month end, Saturday, to Friday") << "202408011800,10,0,1,4,20241231,x" << QDate(2024, 8, 1) << none << QDate(2024, 8, 30);
    // The holiday moves May's end to the 30th, which is already past on the 31st, so June answers:
    // its 30th is a Sunday and kind 4 gives Friday 28. The move has to come before the comparison
    // with today.
    QTest::newRow("month end today, holiday moves it back") << "202401011800,10,0,1,4,20241231,x" << QDate(2024, 5, 31) << Holidays{QDate(2024, 5, 31)} << QDate(2024, 6, 28);
    // The moved date may lie before the record's own start day: August 30 for a start on August
    // 31.
    QTest::newRow("month end, before start day") << "202408311800,10,0,1,4,20241231,x" << QDate(2024, 8, 1) << none << QDate(2024, 8, 30);
    // When stepping back finds no free day in the month, the real last day is used, here February
    // 29.
    QTest::newRow("month end, every day a holiday") << "202402011800,10,0,1,3,20240229,x" << QDate(2024, 2, 1) << [] {
        Holidays h;
        for (int d = 1; d <= 29; ++d)
            h << QDate(2024, 2, d);
        return h;
    }() << QDate(2024, 2, 29);
    // -8 is the complement of yearly kind 7. February 29, 2024 is past, and the next year that has
    // the day is 2028.
    QTest::newRow("yearly 29 February") << "202002290000,00,0,1,-8,20301231,x" << t << none << QDate(2028, 2, 29);
    QTest::newRow("yearly 29 February, ended") << "202002290000,00,0,1,-8,20271231,x" << t << none << QDate(2024, 2, 29);
    QTest::newRow("yearly 29 February from year 4") << "000402290000,00,0,1,7,99991231,x" << t << none << QDate(2028, 2, 29);
    QTest::newRow("yearly, this year still ahead") << "200005200900,00,0,1,7,20991231,x" << t << none << QDate(2024, 5, 20);
    // About 739,000 days lie between the start and today.
    QTest::newRow("daily from year 1 to 9999") << "000101010000,00,0,1,0,99991231,x" << t << none << t;
    QTest::newRow("kind 8 steps nowhere") << "202401010800,00,0,1,8,20241231,x" << t << none << QDate(2024, 1, 1);
    QTest::newRow("kind 9 steps nowhere") << "000101010800,00,0,1,9,99991231,x" << t << none << QDate(1, 1, 1);
    // The kind divided by ten is a step of 214748364 days, far beyond year 9999, so the start is
    // the sole candidate.
    QTest::newRow("a step of 214748364 days") << "202401010800,00,0,1,2147483640,99991231,x" << t << none << QDate(2024, 1, 1);
}

void TestScheduleList::nextOccurrence()
{
    QFETCH(QString, line);
    QFETCH(QDate, today);
    QFETCH(Holidays, holidays);
    QFETCH(QDate, expected);
    QCOMPARE(NextScheduleDate(parsed(line), today, holidaysOf(holidays)), expected);
}

// Random records over a few years against the step-by-step walk: the jumps to today's
// neighbourhood must give the same day as walking every candidate.
void TestScheduleList::nextOccurrenceAgreesWithTheLiteralWalk()
{
    // The fixed seed gives the same 4000 records on each run, so a failure can be repeated. Adding
    // or moving a draw changes all records after it.
    QRandomGenerator rng(20240515);
    // Kind 8 stands for the zero step, and the last four are spans of 1, 2, 7 and 31 days.
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 70, 310};
    const QDate base(2022, 1, 1);
    // A few holidays, some on month ends.
    const Holidays holidays{QDate(2023, 1, 31), QDate(2023, 3, 31), QDate(2023, 3, 30),
                            QDate(2024, 2, 29), QDate(2024, 6, 28), QDate(2025, 8, 29)};
    const HolidayPredicate isHoliday = holidaysOf(holidays);
    for (int i = 0; i < 4000; ++i) {
        ScheduleLine rec;
        const QDate start = base.addDays(rng.bounded(1500));
        // The last date runs from 100 days before the start to 1499 days after it, so reversed
        // ranges are covered as well.
        const QDate last = start.addDays(rng.bounded(1600) - 100);
        rec.nYYYY = start.year();
        rec.nMM = start.month();
        // Days 29 and 31 are forced more often than chance would give, as they are missing from
        // some months. The limits by month length keep the start a real date.
        rec.nDD = rng.bounded(8) == 0 ? std::min(29, start.daysInMonth()) : start.day();
        if (rng.bounded(6) == 0 && start.daysInMonth() == 31)
            rec.nDD = 31;
        rec.nLoop = rng.bounded(10) == 0 ? 0 : 1;
        rec.nKind = kinds[rng.bounded(int(std::size(kinds)))];
        rec.nYYYY2 = last.year();
        rec.nMM2 = last.month();
        rec.nDD2 = last.day();
        // Today is drawn apart from the record, so it can fall before, within or after its range.
        const QDate today = base.addDays(rng.bounded(2000));
        const QDate got = NextScheduleDate(rec, today, isHoliday);
        const QDate want = literalWalk(rec, today, isHoliday);
        // The message carries the whole record with both answers, so a failing case can be copied
        // into nextOccurrence_data as a fixed row.
        if (got != want) {
            QFAIL(qPrintable(QStringLiteral("kind %1 loop %2 start %3-%4-%5 last %6 today %7: %8, walk %9")
                                 .arg(rec.nKind).arg(rec.nLoop).arg(rec.nYYYY).arg(rec.nMM).arg(rec.nDD)
                                 .arg(last.toString(Qt::ISODate), today.toString(Qt::ISODate),
                                      got.toString(Qt::ISODate), want.toString(Qt::ISODate))));
        }
    }
}

void TestScheduleList::distanceText_data()
{
    QTest::addColumn<qint64>("d");
    QTest::addColumn<QString>("text");
    // The cast is needed because the streamed type must match the column exactly; a plain int
    // would not fit a qint64 column.
    QTest::newRow("past") << qint64(-1) << "1日前";
    QTest::newRow("today") << qint64(0) << "本日";
    QTest::newRow("future") << qint64(44) << "44日後";
    QTest::newRow("far past") << qint64(-730000) << "730000日前";
}

// The sign picks the wording and is not printed: -1 becomes 1日前, 44 becomes 44日後, and 0 has a word
// of its own.
void TestScheduleList::distanceText()
{
    QFETCH(qint64, d);
    QFETCH(QString, text);
    QCOMPARE(ScheduleDistanceText(d), text);
}

// ---- The rows ----

// The fixture of a real file, every column of every row in file order.
void TestScheduleList::columnsRowByRow()
{
    ListFixture fx;
    // Ten lines give eight rows, since the comment and the malformed line become none. The kinds
    // -8 and -31 must appear as 7 and 30 with the all-day mark set.
    QVERIFY(fx.writeLines({
        QStringLiteral("/ 予定一覧のテスト"),
        QStringLiteral("202405141000,10,0,0,0,20240514,昨日の会議"),
        QStringLiteral("202404100900,05,0,1,0,20240620,毎朝の体操,https://example.com/a,b"),
        QStringLiteral("202404010930,10,1,1,1,20240510,週次報告,https://example.com/"),
        QStringLiteral("202403311200,00,0,1,2,20241231,月末払い"),
        QStringLiteral("this is not a schedule"),
        QStringLiteral("202406011800,10,0,1,4,20241231,締め(金)"),
        QStringLiteral("202002290000,00,0,1,-8,20301231,うるう日"),
        QStringLiteral("202405010000,00,0,1,-31,20240531,3日ごと"),
        QStringLiteral("202401010800,00,0,1,8,20241231,種類8"),
    }));
    // Load keeps the file's order and leaves the title row current, unlike Open, which sorts and
    // selects row 1. The expected rows can therefore follow the lines.
    QVERIFY(fx.list.Load(fx.path));
    QCOMPARE(fx.list.DataRowCount(), 8);
    QCOMPARE(fx.list.CurrentRow(), 0);

    // 0 distance, 1 start, 2 nearest, 3 hh, 4 nn, 5 alarm, 6 loop mark, 7 kind text, 8 last date,
    // 9 name, 10 open, 11 URL, 12 start12, 13 loop, 14 kind, 15-17 last, 18 d, 19 index,
    // 20 all-day, 21 near key, 22 far key.
    const QList<QStringList> expected{
        {"1日前", "2024/05/14", "2024/05/14(火) 10:00", "10", "0", "10", "", "", "", "昨日の会議", "", "",
         "202405141000", "0", "0", "2024", "5", "14", "-1", "1", "0", "30001", "-29999"},
        {"本日", "2024/04/10", "2024/05/15(水) 09:00", "9", "0", "5", "〇", "毎日", "2024/06/20(木)", "毎朝の体操", "",
         "https://example.com/a,b", "202404100900", "1", "0", "2024", "6", "20", "0", "2", "0", "30000", "-30000"},
        {"9日前", "2024/04/01", "2024/05/06(月) 09:30", "9", "30", "10", "〇", "毎週", "2024/05/10(金)", "週次報告", "〇",
         "https://example.com/", "202404010930", "1", "1", "2024", "5", "10", "-9", "3", "0", "30009", "-29991"},
        {"16日後", "2024/03/31", "2024/05/31(金) 12:00", "12", "0", "0", "〇", "毎月", "2024/12/31(火)", "月末払い", "", "",
         "202403311200", "1", "2", "2024", "12", "31", "16", "4", "0", "30016", "-29984"},
        {"44日後", "2024/06/01", "2024/06/28(金) 18:00", "18", "0", "10", "〇", "月末：金", "2024/12/31(火)", "締め(金)", "", "",
         "202406011800", "1", "4", "2024", "12", "31", "44", "5", "0", "30044", "-29956"},
        {"1385日後", "2020/02/29", "2028/02/29(火) 終日", "0", "0", "0", "〇", "毎年", "2030/12/31(火)", "うるう日", "", "",
         "202002290000", "1", "7", "2030", "12", "31", "1385", "6", "1", "31385", "-28615"},
        {"1日後", "2024/05/01", "2024/05/16(木) 終日", "0", "0", "0", "〇", "日間隔", "2024/05/31(金)", "3日ごと", "", "",
         "202405010000", "1", "30", "2024", "5", "31", "1", "7", "1", "30001", "-29999"},
        {"135日前", "2024/01/01", "2024/01/01(月) 08:00", "8", "0", "0", "〇", "日間隔", "2024/12/31(火)", "種類8", "", "",
         "202401010800", "1", "8", "2024", "12", "31", "-135", "8", "0", "30135", "-29865"},
    };
    // Expected row r is grid row r + 1, after the title. Both sort keys use the distance without
    // its sign: 9 days ago gives 30000 + 9 = 30009 and 9 - 30000 = -29991.
    for (int r = 0; r < expected.size(); ++r) {
        const QStringList cells = fx.list.RowCells(r + 1);
        QCOMPARE(cells.size(), int(kScheduleListColumns));
        for (int c = 0; c < kScheduleListColumns; ++c) {
            if (cells.at(c) != expected.at(r).at(c))
                QFAIL(qPrintable(QStringLiteral("row %1 column %2: \"%3\", expected \"%4\"")
                                     .arg(r + 1).arg(c).arg(cells.at(c), expected.at(r).at(c))));
        }
    }
}

void TestScheduleList::titleRowAndWidths()
{
    ScheduleListModel list;
    QCOMPARE(list.RowCount(), 1);
    const QStringList titles = list.RowCells(0);
    QCOMPARE(titles.size(), int(kScheduleListColumns));
    // These three lists run in parallel. A column not listed in shown is hidden: its title is
    // empty and its width is -1.
    const QList<int> shown{0, 2, 5, 7, 8, 9, 10, 11};
    const QStringList names{"本日から", "直近の予定時刻", "警告(分)", "間隔", "最終日", "内容", "開く", "URL"};
    const QList<int> widths{64, 128, 52, 32, 100, 200, 32, 200};
    for (int c = 0; c < kScheduleListColumns; ++c) {
        // indexOf gives the place in the parallel lists, or -1 for a hidden column, which picks
        // the other expectation on both lines below.
        const qsizetype i = shown.indexOf(c);
        QCOMPARE(titles.at(c), i < 0 ? QString() : names.at(i));
        QCOMPARE(ScheduleListColumnWidth(c), i < 0 ? -1 : widths.at(i));
    }
    // The sort cells of the title row are empty, so it keeps the top under either sort.
    QVERIFY(titles.at(slcSortNear).isEmpty() && titles.at(slcSortFar).isEmpty());
}

void TestScheduleList::sortOrders_data()
{
    QTest::addColumn<QStringList>("lines");  // "days name", in file order
    QTest::addColumn<int>("column");         // -1: the order on opening
    QTest::addColumn<QStringList>("order");

    const QStringList mixed{"-2 past2", "2 ahead2", "0 today", "5 ahead5", "-5 past5", "25000 far"};
    QTest::newRow("opening: farthest first, ties in file order")
        << mixed << -1 << QStringList{"far", "ahead5", "past5", "past2", "ahead2", "today"};
    // Ties keep the order the opening sort left, so past2 stays before ahead2 and ahead5 before
    // past5. The sort must be stable for this.
    QTest::newRow("nearest first: 2 days past and ahead side by side")
        << mixed << int(slcSortNear) << QStringList{"today", "past2", "ahead2", "ahead5", "past5", "far"};
    QTest::newRow("nearest first after opening keeps the opening's tie order")
        << QStringList{"3 b", "-3 a", "1 c"} << int(slcSortNear) << QStringList{"c", "b", "a"};
    // The far keys here are -29900, 1 and -1000. They differ in sign and length, so comparing them
    // as text could not be relied on for this order.
    QTest::newRow("beyond 20000 days still by number")
        << QStringList{"100 near", "-30001 older", "29000 later"} << int(slcSortFar)
        << QStringList{"older", "later", "near"};
}

void TestScheduleList::sortOrders()
{
    QFETCH(QStringList, lines);
    QFETCH(int, column);
    QFETCH(QStringList, order);
    ListFixture fx;
    QStringList file;
    for (const QString &l : lines) {
        const QStringList p = l.split(u' ');
        file << lineAt(p.at(0).toInt(), p.at(1));
    }
    QVERIFY(fx.writeLines(file));
    // Open has already sorted by distance, so a column of -1 checks that order as it stands and
    // the other rows sort on top of it.
    QVERIFY(fx.list.Open(fx.path));
    QCOMPARE(fx.list.CurrentRow(), 1);
    if (column >= 0)
        fx.list.GridSort(column);
    QCOMPARE(fx.names(), order);
    // The title row stays on top and the current row keeps its place.
    QCOMPARE(fx.list.Cell(0, slcName), QStringLiteral("内容"));
    QCOMPARE(fx.list.CurrentRow(), 1);
    // Sorting is no change to the file.
    QVERIFY(!fx.list.IsChanged());
}

void TestScheduleList::lineForm_data()
{
    QTest::addColumn<QString>("sYYYYMMDD");
    QTest::addColumn<int>("nHH");
    QTest::addColumn<int>("nAlarm");
    QTest::addColumn<int>("nOpen");
    QTest::addColumn<int>("nLoop");
    QTest::addColumn<int>("nKind");
    QTest::addColumn<bool>("bAllDay");
    QTest::addColumn<QString>("sName");
    QTest::addColumn<QString>("sURL");
    QTest::addColumn<QString>("line");

    // An empty URL leaves out the comma before it too, and the alarm is padded to two digits.
    QTest::newRow("no URL: no empty field") << "20240507" << 9 << 10 << 0 << 1 << 1 << false << "会議" << ""
                                            << "202405070900,10,0,1,1,20240625,会議";
    // All-day is stored as the complement of the kind: ~30 is -31. This works for daily as well,
    // where ~0 is -1.
    QTest::newRow("all-day kind 30 as -31") << "20240507" << 0 << 0 << 0 << 1 << 30 << true << "x" << ""
                                            << "202405070000,00,0,1,-31,20240625,x";
    QTest::newRow("all-day daily as -1") << "20240507" << 0 << 0 << 0 << 0 << 0 << true << "x" << ""
                                         << "202405070000,00,0,0,-1,20240625,x";
    // A comma separates the fields, so one in the content is replaced by 、 or it would begin the
    // URL field early.
    QTest::newRow("comma in the content") << "20240507" << 9 << 5 << 0 << 0 << 0 << false << "a,b" << ""
                                          << "202405070900,05,0,0,0,20240625,a、b";
    // The URL is the last field, so its commas can stay. Padding is a minimum width, and 360 is
    // written in full.
    QTest::newRow("alarm of three digits, URL with commas")
        << "20240507" << 23 << 360 << 1 << 0 << 0 << false << "x" << "https://e.com/?a=1,2"
        << "202405072300,360,1,0,0,20240625,x,https://e.com/?a=1,2";
}

// The line the list writes, and that it reads back as the same record.
void TestScheduleList::lineForm()
{
    QFETCH(QString, sYYYYMMDD);
    QFETCH(int, nHH);
    QFETCH(int, nAlarm);
    QFETCH(int, nOpen);
    QFETCH(int, nLoop);
    QFETCH(int, nKind);
    QFETCH(bool, bAllDay);
    QFETCH(QString, sName);
    QFETCH(QString, sURL);
    QFETCH(QString, line);
    // A row holds its distance from today, so the list gets the fixed clock even though the line
    // itself does not depend on the date.
    ClockFixture clock;
    const ScheduleFields f{-1, sYYYYMMDD, nHH, 0, nAlarm, nOpen, nLoop, nKind, 2024, 6, 25, sName, sURL, bAllDay};
    QCOMPARE(ScheduleListLine(f), line);

    // Through a row and back: the grid's columns give the same line and the same record.
    ScheduleListModel list;
    // Line -1 appends a new record, which becomes row 1; the parsed copy added below is then row
    // 2.
    list.SetSchedule2(true, -1, f);
    QCOMPARE(list.FileLines(), QStringList{line});
    list.AddScheduleLine(line);
    ScheduleFields back;
    QVERIFY(list.RowRecord(2, &back));
    QCOMPARE(back.nKind, nKind);
    QCOMPARE(back.bAllDay, bAllDay);
    QCOMPARE(back.sURL, sURL);
    // The replaced comma is not turned back on reading, so the content returns with 、 in its
    // place.
    QCOMPARE(back.sName, QString(sName).replace(u',', QStringLiteral("、")));
}

// ---- Closing ----

void TestScheduleList::unchangedOpenWritesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The trailing comma, the blank line, the broken line and the alarm padded with a space are
    // forms the list does not write for records of its own, so a needless rewrite would show in
    // the bytes.
    const QByteArray lines = cp932(QStringLiteral(
        "/ コメント\r\n202405141000,10,0,0,0,20240514,会議,\r\n\r\n壊れた行\r\n"
        "202405150900, 5,0,1,0,20240620,体操,https://e.com/a,b\r\n"));
    QTest::newRow("code page 932") << lines;
    QTest::newRow("no final line break") << lines.chopped(2);
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + QStringLiteral(
        "/ コメント\r\n202405141000,10,0,0,0,20240514,会議\r\n").toUtf8();
    QTest::newRow("comments only") << cp932(QStringLiteral("/ a\r\n/ b\r\n"));
    QTest::newRow("empty") << QByteArray();
}

// Opening, sorting and closing with no edit leaves the file alone.
void TestScheduleList::unchangedOpenWritesNothing()
{
    QFETCH(QByteArray, bytes);
    ListFixture fx;
    QVERIFY(fx.write(bytes));
    // The time stamp is taken as well, because a rewrite with equal bytes would pass a comparison
    // of content alone.
    const QDateTime before = QFileInfo(fx.path).lastModified();
    QVERIFY(fx.list.Open(fx.path));
    fx.list.GridSort(slcSortNear);
    // Comments, blank lines and broken lines are not rows, but the list must still hold them, so
    // the number of lines has to match the file's.
    QCOMPARE(fx.list.FileLines().size(), splitLines(decodeText(bytes).text).size());
    ScriptedBoxes boxes;
    const ScheduleListModel::CloseResult c = fx.list.SaveOnClose(boxes);
    QVERIFY(c.close);
    QVERIFY(!c.written);
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(readRaw(fx.path), bytes);
    QCOMPARE(QFileInfo(fx.path).lastModified(), before);
}

// A delete rewrites the file; every other line keeps its bytes, comments and malformed lines
// where they were, records in the calendar's form (trailing comma, padded fields) as read.
void TestScheduleList::editKeepsEveryOtherLineByteForByte()
{
    ListFixture fx;
    const QString keep1 = QStringLiteral("/ 先頭のコメント");
    const QString rec1 = QStringLiteral("202405141000,10,0,0,0,20240514,会議,");
    const QString bad = QStringLiteral("2024051410,壊れた行");
    const QString gone = QStringLiteral("202412011000,10,0,0,0,20241201,消す予定");
    const QString keep2 = QStringLiteral("/ 消す予定の後のコメント");
    const QString rec2 = QStringLiteral("202405150900, 5,0,1,0,20240620,体操,https://e.com/a,b");
    const QString tail = QStringLiteral("/ 末尾");
    const QString halfWidth = QStringLiteral("202405160900,05,0,0,0,20240516,ﾃｽﾄ");
    QVERIFY(fx.writeLines({keep1, rec1, bad, gone, keep2, rec2, halfWidth, tail}));
    QVERIFY(fx.list.Open(fx.path));
    // Open has sorted the rows, so the one to delete is searched by name. 0 is the title row and
    // here means not found.
    int row = 0;
    for (int r = 1; r < fx.list.RowCount(); ++r)
        row = fx.list.Cell(r, slcName) == QStringLiteral("消す予定") ? r : row;
    QVERIFY(row > 0);
    fx.list.SetCurrentRow(row);
    ScriptedBoxes boxes;
    boxes.answers << BoxAnswer::Yes;
    QVERIFY(fx.list.DeleteCurrent(boxes));
    QVERIFY(fx.list.SaveOnClose(boxes).written);

    // The lines are in the grid's order (farthest first: 会議 and ﾃｽﾄ one day away in file order,
    // then 体操 today); each kept line travels with the record below it, the deleted record's
    // (the malformed line) goes to the row that took its place, the file's tail stays last.
    const QStringList written = splitLines(decodeText(readRaw(fx.path)).text);
    // The inherited broken line goes in front of what the row already carried, so it comes before
    // keep1 and not after it.
    QCOMPARE(written, (QStringList{bad, keep1, rec1, halfWidth, keep2, rec2, tail}));
    // Code page 932 in, code page 932 out, half-width katakana included.
    QVERIFY(readRaw(fx.path).contains(cp932(halfWidth)));
    QVERIFY(readRaw(fx.path).endsWith(cp932(tail) + "\r\n"));
}

// Covers a confirmed edit that altered nothing. Setting equal fields keeps the line as read, with
// its trailing comma; a real change rebuilds it in the list's own form, and the comma goes.
void TestScheduleList::modifyWithNoChangeIsNoChange()
{
    ListFixture fx;
    const QString rec = QStringLiteral("202405141000,10,0,0,0,20240514,会議,");
    QVERIFY(fx.writeLines({rec}));
    QVERIFY(fx.list.Open(fx.path));
    ScheduleFields f;
    QVERIFY(fx.list.CurrentRecord(&f));
    // nLine is the grid row the record came from, and handing it back replaces that row instead of
    // adding one.
    QCOMPARE(f.nLine, 1);
    QCOMPARE(f.sYYYYMMDD, QStringLiteral("20240514"));
    fx.list.SetSchedule2(true, f.nLine, f);
    QVERIFY(!fx.list.IsChanged());
    QCOMPARE(fx.list.FileLines(), QStringList{rec});

    f.sName = QStringLiteral("会議(変更)");
    fx.list.SetSchedule2(true, f.nLine, f);
    QVERIFY(fx.list.IsChanged());
    QCOMPARE(fx.list.DataRowCount(), 1);
    QCOMPARE(fx.list.FileLines(), QStringList{QStringLiteral("202405141000,10,0,0,0,20240514,会議(変更)")});
}

void TestScheduleList::deleteRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QString>("box");

    const QString unknown = QStringLiteral("削除データ不明");
    // Row 0 is no record, so a notice with an OK button appears and nothing is removed, even with
    // Yes scripted.
    QTest::newRow("title row current") << 3 << 0 << BoxAnswer::Yes << QStringList{"r1", "r2", "r3"} << 0 << unknown;
    QTest::newRow("no rows at all") << 0 << 0 << BoxAnswer::Yes << QStringList{} << 0 << unknown;
    // Row r1 lies one day after kToday, hence 2024/05/16 in the question. In rows where the box
    // text is empty it is not compared.
    QTest::newRow("first row") << 3 << 1 << BoxAnswer::Yes << QStringList{"r2", "r3"} << 1
                               << "削除します？\r\n\r\n予定日時 = [2024/05/16]\r\n内容　　 = [r1]";
    QTest::newRow("middle row: same index") << 3 << 2 << BoxAnswer::Yes << QStringList{"r1", "r3"} << 2 << "";
    // The index stays the same while a row is there to fill it; otherwise it falls back to the new
    // last row, and to the title row when none is left.
    QTest::newRow("last row: new last row") << 3 << 3 << BoxAnswer::Yes << QStringList{"r1", "r2"} << 2 << "";
    QTest::newRow("only row: title row") << 1 << 1 << BoxAnswer::Yes << QStringList{} << 0 << "";
    QTest::newRow("answered No") << 3 << 2 << BoxAnswer::No << QStringList{"r1", "r2", "r3"} << 2 << "";
    // No is the one answer here that keeps the row; Cancel removes it just as Yes does.
    QTest::newRow("box closed otherwise") << 2 << 2 << BoxAnswer::Cancel << QStringList{"r1"} << 1 << "";
}

void TestScheduleList::deleteRows()
{
    QFETCH(int, rows);
    QFETCH(int, current);
    QFETCH(BoxAnswer, answer);
    QFETCH(QStringList, left);
    QFETCH(int, currentAfter);
    QFETCH(QString, box);
    ListFixture fx;
    QStringList file;
    for (int i = 1; i <= rows; ++i)
        file << lineAt(i, QStringLiteral("r%1").arg(i));
    QVERIFY(fx.writeLines(file));
    // Load and not Open, so that row i is record ri; sorting farthest first would reverse them.
    QVERIFY(fx.list.Load(fx.path));
    fx.list.SetCurrentRow(current);
    ScriptedBoxes boxes;
    boxes.answer = answer;
    const bool deleted = fx.list.DeleteCurrent(boxes);
    // The expected result follows from the names left: fewer than before means the call must
    // report a deletion and the list must count as changed.
    QCOMPARE(deleted, left.size() < rows);
    QCOMPARE(fx.names(), left);
    QCOMPARE(fx.list.CurrentRow(), currentAfter);
    QCOMPARE(fx.list.IsChanged(), deleted);
    QCOMPARE(boxes.shown.size(), 1);
    if (!box.isEmpty())
        QCOMPARE(boxes.shown.first(), box);
    QCOMPARE(boxes.buttons.first(), box == QStringLiteral("削除データ不明") ? BoxButtons::Ok : BoxButtons::YesNo);
    // The file is not touched before the close.
    QCOMPARE(splitLines(decodeText(readRaw(fx.path)).text), file);
}

void TestScheduleList::rowsFromTheEditor()
{
    ListFixture fx;
    QVERIFY(fx.writeLines({lineAt(1, QStringLiteral("a")), lineAt(2, QStringLiteral("b"))}));
    QVERIFY(fx.list.Load(fx.path));
    // A new record: appended, current, not sorted in.
    fx.list.SetSchedule2(true, -1, QStringLiteral("20240101"), 7, 5, 10, 0, 0, 0, 2024, 1, 1,
                         QStringLiteral("new"), QString(), false);
    QCOMPARE(fx.names(), (QStringList{"a", "b", "new"}));
    QCOMPARE(fx.list.CurrentRow(), 3);
    QCOMPARE(fx.list.Cell(3, slcIndex), QStringLiteral("3"));
    // January 1 is 135 days before the fixture's today, so the distance of a row from the editor
    // is worked out on insertion.
    QCOMPARE(fx.list.Cell(3, slcDistance), QStringLiteral("135日前"));
    // Without bSelect the current row stays.
    fx.list.SetSchedule2(false, 1, QStringLiteral("20240515"), 7, 5, 10, 0, 0, 0, 2024, 5, 15,
                         QStringLiteral("a2"), QString(), false);
    QCOMPARE(fx.names(), (QStringList{"a2", "b", "new"}));
    QCOMPARE(fx.list.CurrentRow(), 3);
    // A row that is no longer there is added rather than lost.
    fx.list.SetSchedule2(true, 9, QStringLiteral("20240515"), 7, 5, 10, 0, 0, 0, 2024, 5, 15,
                         QStringLiteral("late"), QString(), false);
    QCOMPARE(fx.names(), (QStringList{"a2", "b", "new", "late"}));
    QCOMPARE(fx.list.CurrentRow(), 4);
    ScriptedBoxes boxes;
    QVERIFY(fx.list.SaveOnClose(boxes).written);
    // The file follows the grid: the replaced row stays first and the added ones follow unsorted.
    // Nothing is reordered for the save.
    QCOMPARE(splitLines(decodeText(readRaw(fx.path)).text),
             (QStringList{"202405150705,10,0,0,0,20240515,a2", lineAt(2, QStringLiteral("b")),
                          "202401010705,10,0,0,0,20240101,new", "202405150705,10,0,0,0,20240515,late"}));
}

void TestScheduleList::failedWriteKeepsWindowAndFile_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::newRow("stay in the list") << BoxAnswer::No;
    QTest::newRow("close without saving") << BoxAnswer::Yes;
}

// A read-only file: the close says why and, unless the user gives the changes up, the list stays
// open with them; the file keeps its bytes either way, and a later close can still write them.
void TestScheduleList::failedWriteKeepsWindowAndFile()
{
    QFETCH(BoxAnswer, answer);
    ListFixture fx;
    FaultsReset reset;
    const QByteArray bytes = cp932(lineAt(1, QStringLiteral("a")) + QStringLiteral("\r\n/ c\r\n"));
    QVERIFY(fx.write(bytes));
    QVERIFY(fx.list.Open(fx.path));
    fx.list.SetSchedule2(true, -1, QStringLiteral("20240601"), 9, 0, 10, 0, 0, 0, 2024, 6, 1,
                         QStringLiteral("追加"), QString(), false);
    // The file is made read-only after it was opened, so loading succeeds and the trouble first
    // appears at the close.
    QCOMPARE(::chmod(QFile::encodeName(fx.path).constData(), 0444), 0);
    // Root writes read-only files: the writer meets a read-only file system instead.
    setAtomicWriteFaultsForTest({-1, 0, EROFS});

    ScriptedBoxes boxes;
    boxes.answers << answer;
    const ScheduleListModel::CloseResult c = fx.list.SaveOnClose(boxes);
    // Yes gives the changes up and closes; No keeps the list open. Neither counts as written.
    QCOMPARE(c.close, answer == BoxAnswer::Yes);
    QVERIFY(!c.written);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.icons.first(), BoxIcon::Warning);
    QCOMPARE(boxes.buttons.first(), BoxButtons::YesNo);
    QVERIFY2(boxes.shown.first().contains(QStringLiteral("Schedule.dat")), qPrintable(boxes.shown.first()));
    QCOMPARE(readRaw(fx.path), bytes);
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // found.
    QStringList leftovers = QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(leftovers, QStringList{"Schedule.dat"});

    if (answer == BoxAnswer::No) {
        QVERIFY(fx.list.IsChanged());
        QCOMPARE(fx.names(), (QStringList{"a", "追加"}));
        // Both obstacles must go before the second close: the injected fault and the file mode.
        setAtomicWriteFaultsForTest({});
        QCOMPARE(::chmod(QFile::encodeName(fx.path).constData(), 0644), 0);
        const ScheduleListModel::CloseResult again = fx.list.SaveOnClose(boxes);
        QVERIFY(again.close && again.written);
        // The comment at the end of the file stays at the end.
        QCOMPARE(readRaw(fx.path), cp932(lineAt(1, QStringLiteral("a"))
                                         + QStringLiteral("\r\n202406010900,10,0,0,0,20240601,追加\r\n/ c\r\n")));
    }
}

void TestScheduleList::unreadableFileIsNeverWritten()
{
    ListFixture fx;
    QVERIFY(QDir().mkdir(fx.path));  // a folder where the file should be
    // Open reports the failure, and the list stays usable but empty. Rows can still be added, yet
    // Save has to refuse, because replacing content that was never read would lose it.
    QVERIFY(!fx.list.Open(fx.path));
    QVERIFY(fx.list.LoadFailed());
    QVERIFY(fx.list.LoadError().contains(QStringLiteral("Schedule.dat")));
    QCOMPARE(fx.list.DataRowCount(), 0);
    fx.list.SetSchedule2(true, -1, QStringLiteral("20240601"), 9, 0, 10, 0, 0, 0, 2024, 6, 1,
                         QStringLiteral("x"), QString(), false);
    const ScheduleListModel::SaveResult r = fx.list.Save();
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(QStringLiteral("上書きしません")));
    QVERIFY(QFileInfo(fx.path).isDir());
}

// Another program changed the file while the list was open: ours is written, theirs kept beside
// it and the user told where.
void TestScheduleList::outsideChangeIsKeptBeside()
{
    ListFixture fx;
    QVERIFY(fx.writeLines({lineAt(1, QStringLiteral("a"))}));
    QVERIFY(fx.list.Open(fx.path));
    // These bytes are written after Open, so the file no longer matches what the list has read.
    // The save has to notice that before it replaces them.
    const QByteArray theirs = cp932(lineAt(2, QStringLiteral("外で追加")) + QStringLiteral("\r\n"));
    QVERIFY(fx.write(theirs));
    fx.list.SetSchedule2(true, -1, QStringLiteral("20240601"), 9, 0, 10, 0, 0, 0, 2024, 6, 1,
                         QStringLiteral("b"), QString(), false);
    ScriptedBoxes boxes;
    const ScheduleListModel::CloseResult c = fx.list.SaveOnClose(boxes);
    QVERIFY(c.close && c.written);
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown.first().contains(QStringLiteral("外の内容")));
    QStringList copies = QDir(fx.dir.path()).entryList({QStringLiteral("Schedule.dat.outside-*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    // The copy must hold the other program's bytes exactly. Its record is not merged into the
    // list, whose names stay a and b.
    QCOMPARE(readRaw(fx.dir.filePath(copies.first())), theirs);
    QCOMPARE(fx.names(), (QStringList{"a", "b"}));
}

// Records a hand-edited file can hold: each opens at once as one row.
void TestScheduleList::hostileRecordsEnd()
{
    ListFixture fx;
    // The smallest 32-bit kind has the complement 2147483647, a step of 214748364 days. The last
    // record has no following year that QDate's four-digit dates here could hold as a last date,
    // so it stays on its start.
    QVERIFY(fx.writeLines({
        QStringLiteral("000101010000,00,0,1,8,99991231,kind 8"),
        QStringLiteral("000101010000,00,0,1,9,99991231,kind 9"),
        QStringLiteral("000101010000,00,0,1,-9,99991231,all-day kind 8"),
        QStringLiteral("000101010000,00,0,1,0,99991231,daily for ever"),
        QStringLiteral("000101310000,00,0,1,2,99991231,monthly for ever"),
        QStringLiteral("000101010000,2147483647,0,1,-2147483648,99991231,extremes"),
        QStringLiteral("999912310000,00,0,1,7,99991231,last day"),
    }));
    QVERIFY(fx.list.Open(fx.path));
    QCOMPARE(fx.list.DataRowCount(), 7);
    // Each record must still get a nearest date, even where the step is zero or leads past the
    // last date.
    for (int r = 1; r < fx.list.RowCount(); ++r)
        QVERIFY2(!fx.list.Cell(r, slcNext).isEmpty(), qPrintable(fx.list.Cell(r, slcName)));
}

// The list model runs without its window, so no GUI application is started and the tests need no
// display.
QTEST_GUILESS_MAIN(TestScheduleList)
#include "test_schedulelist.moc"
