// Date values, keys and the lookup table.
#include <QtTest>

#include "calendar/CalendarTypes.h"

using namespace zt;

namespace {
// The id tells apart entries whose keys are equal, which is what the order checks depend on.
struct Obj {
    int id;
};
std::unique_ptr<Obj> obj(int id) { return std::make_unique<Obj>(Obj{id}); }

// Lists the entries by index, so one string comparison checks the order, the stored spelling of
// each key and which object belongs to it.
QString dump(const LookupTable<Obj> &t)
{
    QStringList out;
    for (qsizetype i = 0; i < t.Count(); ++i)
        out << t.KeyAt(i) + ":" + QString::number(t.ObjectAt(i)->id);
    return out.join(' ');
}
}  // namespace

// QtTest runs a slot that has a _data twin once per row. QFETCH finds a column by name, so the
// names and types in the two must match.
class TestCalendarTypes : public QObject {
    Q_OBJECT
private slots:
    void dateTimeValue_data();
    void dateTimeValue();
    void dayNumbers();
    void keys();
    void alarmKey_data();
    void alarmKey();
    void incMonth_data();
    void incMonth();
    void tableOrder_data();
    void tableOrder();
    void tableBulkEqualsInserts_data();
    void tableBulkEqualsInserts();
};

void TestCalendarTypes::dateTimeValue_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("value");
    QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("epoch 06:00") << QDateTime(QDate(1899, 12, 30), QTime(6, 0)) << 0.25;
    // Before the epoch the fraction still counts forward from midnight.
    QTest::newRow("day before 06:00") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("2024-01-01 12:00") << QDateTime(QDate(2024, 1, 1), QTime(12, 0)) << 45292.5;
    // February 29 is 59 days after January 1, hence 45292 + 59 = 45351. One millisecond short of
    // midnight, a careless rounding on the way back would land on March 1.
    QTest::newRow("last ms of a day") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))
                                      << 45351.0 + 86399999.0 / 86400000.0;
}

void TestCalendarTypes::dateTimeValue()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, value);
    // QCOMPARE on doubles is fuzzy, about one part in 10^12, which near 45000 days is a few
    // milliseconds. The exact QDateTime comparison on the way back is what pins the millisecond.
    QCOMPARE(QDateTimeToDateTime(moment), value);
    QCOMPARE(DateTimeToQDateTime(value), moment);
    QCOMPARE(DateTimeToQDate(value), moment.date());
    // The two values share a day but not a time of day, so SameDate has to ignore the fraction,
    // also for the negative value.
    QVERIFY(SameDate(value, CalendarDate(moment.date())));
    QCOMPARE(DateTimeToQTime(CalendarDate(moment.date())), QTime(1, 1, 1, 1));
}

void TestCalendarTypes::dayNumbers()
{
    // Day numbers count from January 1 of year 1 as day 1, and date values from 1899-12-30. The
    // two differ by 693594: 45292 + 693594 = 738886 for 2024-01-01.
    QCOMPARE(DayNumberFromDate(QDate(1899, 12, 30)), kDayNumberOf18991230);
    QCOMPARE(DayNumberFromDate(QDate(1, 1, 1)), 1);
    QCOMPARE(DayNumberFromDate(QDate(2024, 1, 1)), 738886);
    QCOMPARE(DateFromDayNumber(738886), QDate(2024, 1, 1));
    QCOMPARE(DateFromDayNumber(693594), QDate(1899, 12, 30));
}

void TestCalendarTypes::keys()
{
    QCOMPARE(YYYYMMDDtoKey(2024, 5, 3), QStringLiteral("20240503"));
    QCOMPARE(YYYYMMDDtoKey(999, 1, 32), QStringLiteral("09990132"));  // no range check
    QCOMPARE(YYYYMMDDHHNNtoKey(2024, 5, 3, 9, 5), QStringLiteral("202405030905"));
    // Written exactly as printf's "%.4d%.2d%.2d..." would, negative and wide numbers included.
    for (int v : {0, 7, 12, 99, 100, 2024, 12345, -1, -12, -2024, 2147483647}) {
        // The precision is a minimum number of digits and leaves out the sign: -1 gives
        // "-0001-01-01", and 12345 is not cut.
        QCOMPARE(YYYYMMDDtoKey(v, v, v), QString::asprintf("%.4d%.2d%.2d", v, v, v));
        QCOMPARE(YYYYMMDDHHNNtoKey(v, 1, v, v, 2), QString::asprintf("%.4d%.2d%.2d%.2d%.2d", v, 1, v, v, 2));
    }
    // The key order is QString's case-insensitive order, ASCII fast path or not.
    const QStringList words = {"", "a", "A", "ab", "aB", "b", "20240101", "2024010", "_", "[", "Z", "z",
                               "é", "É", "ä", "日", "a日", "A日b", "Straße", "STRASSE"};
    // Each pair is tried in both directions. "_" and "[" lie between "Z" and "a" in ASCII, so
    // folding to upper case instead of lower would change their order against letters.
    for (const QString &x : words) {
        for (const QString &y : words) {
            const int expected = QString::compare(x, y, Qt::CaseInsensitive);
            // Only the signs are compared, because the size of a nonzero result carries no
            // meaning.
            QCOMPARE((CompareKeys(x, y) > 0) - (CompareKeys(x, y) < 0), (expected > 0) - (expected < 0));
        }
    }
}

void TestCalendarTypes::alarmKey_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QString>("key");
    auto at = [](int y, int m, int d, int h, int n) { return QDateTime(QDate(y, m, d), QTime(h, n)); };
    QTest::newRow("same day") << at(2024, 5, 3, 9, 5) << 5 << "202405030900";
    QTest::newRow("no alarm") << at(2024, 5, 3, 9, 5) << 0 << "202405030905";
    QTest::newRow("exactly midnight") << at(2024, 5, 3, 0, 10) << 10 << "202405030000";
    QTest::newRow("across midnight") << at(2024, 5, 3, 0, 10) << 15 << "202405022355";
    QTest::newRow("leap day") << at(2024, 3, 1, 0, 0) << 1 << "202402292359";
    QTest::newRow("no leap day") << at(2023, 3, 1, 0, 30) << 60 << "202302282330";
    QTest::newRow("year end") << at(2023, 1, 1, 5, 0) << 360 << "202212312300";
    QTest::newRow("a whole day") << at(2024, 1, 1, 8, 0) << 1440 << "202312310800";
    // 2881 minutes are two days and one minute, so the date goes back twice before 08:00 becomes
    // 07:59.
    QTest::newRow("more than a day") << at(2024, 1, 1, 8, 0) << 1441 + 1440 << "202312300759";
}

void TestCalendarTypes::alarmKey()
{
    QFETCH(QDateTime, start);
    QFETCH(int, alarm);
    QFETCH(QString, key);
    const QDate d = start.date();
    const QTime t = start.time();
    QCOMPARE(YYYYMMDDHHNNAlarmtoKey(d.year(), d.month(), d.day(), t.hour(), t.minute(), alarm), key);
}

void TestCalendarTypes::incMonth_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("to");
    // A day the target month does not have becomes that month's last day; it does not run over
    // into the next month.
    QTest::newRow("31st into February") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("31st into April") << QDate(2024, 3, 31) << 1 << QDate(2024, 4, 30);
    // Month 1 minus 2 falls below 1, so the year has to be borrowed from: November 2023.
    QTest::newRow("back over a year") << QDate(2024, 1, 15) << -2 << QDate(2023, 11, 15);
    QTest::newRow("non-leap February") << QDate(2024, 12, 31) << -10 << QDate(2024, 2, 29);
}

void TestCalendarTypes::incMonth()
{
    QFETCH(QDate, from);
    QFETCH(int, months);
    QFETCH(QDate, to);
    const TDateTime r = IncMonth(CalendarDate(from), months);
    QCOMPARE(DateTimeToQDate(r), to);
    QCOMPARE(DateTimeToQTime(r), QTime(1, 1, 1, 1));  // the time of day stays
}

// Each row adds "key:id" entries in order; the expected table and the first entries found.
void TestCalendarTypes::tableOrder_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("findKey");
    QTest::addColumn<int>("foundId");
    QTest::addColumn<int>("count");

    const QStringList adds = {"20240503:1", "20240501:2", "20240503:3", "20240502:4", "20240503:5"};
    // Each new 20240503 goes in front of its equals, so ids 1, 3, 5 end up as 5, 3, 1 and Find
    // returns 5.
    QTest::newRow("accepted: newest first") << true << adds
        << "20240501:2 20240502:4 20240503:5 20240503:3 20240503:1" << "20240503" << 5 << 3;
    QTest::newRow("ignored: first stays") << false << adds
        << "20240501:2 20240502:4 20240503:1" << "20240503" << 1 << 1;
    // Keys differing only in case are equal but keep their own spelling. "aBb" sorts first because
    // b comes before c.
    QTest::newRow("case-insensitive keys") << true << QStringList{"abc:1", "ABC:2", "Abd:3", "aBb:4"}
        << "aBb:4 ABC:2 abc:1 Abd:3" << "Abc" << 2 << 2;
    QTest::newRow("case-insensitive ignore") << false << QStringList{"abc:1", "ABC:2"}
        << "abc:1" << "ABC" << 1 << 1;
    QTest::newRow("absent key") << true << QStringList{"20240101:1"} << "20240101:1" << "20240102" << -1 << 0;
}

void TestCalendarTypes::tableOrder()
{
    QFETCH(bool, accept);
    QFETCH(QStringList, adds);
    QFETCH(QString, table);
    QFETCH(QString, findKey);
    QFETCH(int, foundId);
    QFETCH(int, count);

    LookupTable<Obj> t(accept ? Duplicates::Accept : Duplicates::Ignore);
    for (const QString &a : adds) {
        const QStringList kv = a.split(':');
        t.Add(kv[0], obj(kv[1].toInt()));
    }
    QCOMPARE(dump(t), table);
    Obj *o = t.Find(findKey);
    // -1 stands for "not found", so no row may use it as a real id.
    QCOMPARE(o ? o->id : -1, foundId);
    const auto r = t.EqualRange(findKey);
    // The range is half open, so the difference is the number of equal keys, 0 for an absent one.
    QCOMPARE(int(r.second - r.first), count);
    // For a key that occurs, IndexOf must give the first of its equals. Its result for an absent
    // key is not checked here.
    if (count > 0)
        QCOMPARE(t.IndexOf(findKey), r.first);
}

void TestCalendarTypes::tableBulkEqualsInserts_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accept") << true;
    QTest::newRow("ignore") << false;
}

// The bulk path must give exactly the table of repeated inserts, also when mixed with them.
void TestCalendarTypes::tableBulkEqualsInserts()
{
    QFETCH(bool, accept);
    const Duplicates d = accept ? Duplicates::Accept : Duplicates::Ignore;
    LookupTable<Obj> one(d), bulk(d);
    quint32 seed = 12345;
    // A fixed seed makes a failure repeatable. The unsigned arithmetic wraps by design, and the
    // high half is used because the low bits of such a generator repeat quickly.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    int id = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            // Three months by five days give at most 15 date keys, so 400 adds produce many
            // duplicates. The compiler may evaluate the two calls in either order, but both tables
            // receive the same key.
            QString key = QString::asprintf("2024%02u%02u", next() % 3 + 1, next() % 5 + 1);
            if (next() % 7 == 0)
                key = next() % 2 ? "Ab" : "aB";
            // Both tables get separate objects with the same id, so their dumps can be compared
            // directly.
            one.Add(key, obj(id));
            bulk.AppendUnsorted(key, obj(id));
            ++id;
        }
        // From the second round on, new entries are merged into a table that already holds sorted
        // ones. A plain stable sort would leave equal keys oldest first, the reverse of what
        // Accept requires.
        bulk.Sort();
        QCOMPARE(dump(bulk), dump(one));
        // A single insert between bulk rounds goes where Add puts it.
        one.Add("20240203", obj(id));
        bulk.Add("20240203", obj(id));
        ++id;
    }
    // Covers the single insert of the last round, which no comparison inside the loop sees.
    QCOMPARE(dump(bulk), dump(one));
    bulk.Clear();
    QCOMPARE(bulk.Count(), 0);
}

// No application object is created, since these tests need no event loop. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestCalendarTypes)
#include "test_calendartypes.moc"
