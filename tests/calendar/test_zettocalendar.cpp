// The zetto-calendar tool against the reference tables.
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the built zetto-calendar program in a child process and compares the text it prints with
// reference tables and literal rows. Every test goes through run(), which turns standard output
// into lines; readTable() loads the tab-separated references keyed by ISO date. One long run
// covers 39 years against the tables, and the data-driven tests cover the options and the
// arguments that must be refused. The tests share no state, as each call starts a new process.
QString tool() { return QStringLiteral(ZETTO_BIN_DIR "/zetto-calendar"); }

// Runs the tool; the lines of its output (empty on failure, with *exitCode set).
QStringList run(const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(tool(), args);
    // A failed start or a run over 60 seconds returns before *exitCode is written, so the caller's
    // initial value stays. badArguments() starts from 0 and so fails on such a run instead of
    // taking it for a refusal.
    if (!p.waitForFinished(60000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // Output ending in a line break leaves one empty string after the split, and so does no output
    // at all. Removing it makes a silent run an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A file that cannot be opened gives an empty table and no error, so callers have to notice that
// themselves. If a date occurs twice, the later row wins.
QHash<QString, QString> readTable(const QString &name)
{
    QHash<QString, QString> rows;
    QFile f(QStringLiteral(ZETTO_TEST_DATA "/calendar/") + name);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
            const QStringList parts = line.split('\t');
            if (parts.size() == 2 && !line.startsWith('#'))
                rows.insert(parts[0], parts[1]);
        }
    }
    return rows;
}

}  // namespace

class TestZettoCalendar : public QObject {
    Q_OBJECT
private slots:
    void wholeRangeAgainstTables();
    void options_data();
    void options();
    void badArguments_data();
    void badArguments();
};

void TestZettoCalendar::wholeRangeAgainstTables()
{
    const QStringList lines = run({"2001-01-01", "2039-12-31"});
    // Both end dates are included: 39 years of 365 days are 14235, plus the 9 leap days from 2004
    // to 2036.
    QCOMPARE(lines.size(), 14244);
    const auto rokuyou = readTable("rokuyou_samples.tsv");
    const auto weeks = readTable("weekno_min3.tsv");
    const auto holidays = readTable("holidays_2024_2026.tsv");
    int rokuyouChecked = 0, weeksChecked = 0;
    QDate expected(2001, 1, 1);
    for (const QString &line : lines) {
        // The fields are date, holiday name, rokuyō and week number. Split keeps empty parts, so a
        // day without a holiday still has four.
        const QStringList f = line.split('\t');
        QCOMPARE(f.size(), 4);
        QCOMPARE(f[0], expected.toString(Qt::ISODate));
        expected = expected.addDays(1);
        if (rokuyou.contains(f[0])) {
            QCOMPARE(f[2], rokuyou[f[0]]);
            ++rokuyouChecked;
        }
        if (weeks.contains(f[0])) {
            QCOMPARE(f[3], weeks[f[0]]);
            ++weeksChecked;
        }
        // These three years are compared in full: a date absent from the table yields an empty
        // string, so an extra holiday fails as well as a missing one.
        if (f[0].startsWith("2024") || f[0].startsWith("2025") || f[0].startsWith("2026"))
            QCOMPARE(f[1], holidays.value(f[0]));
    }
    // Dates absent from a table are skipped above, so an empty or unread table would pass
    // unnoticed without these minimum counts.
    QVERIFY(rokuyouChecked > 1800);
    QVERIFY(weeksChecked > 4000);
}

// With --minutes a line has seven fields, the start answer before the alarm answer. A lead of 1500
// minutes is 25 hours, so the start at 08:30 on 30 April rings at 07:30 on the 29th.
void TestZettoCalendar::options_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("outside the rokuyō range") << QStringList{"2000-12-31", "2001-01-01"}
        << QStringList{u"2000-12-31\t\t----\t53"_s, u"2001-01-01\t元日\t赤口\t1"_s};
    // 1 January 2022 is a Saturday. With a minimum of 1 that single day makes week 1, and Sunday
    // the 2nd opens week 2.
    QTest::newRow("week numbers with WeekNoMin 1") << QStringList{"2022-01-01", "2022-01-02", "--weeknomin", "1"}
        << QStringList{u"2022-01-01\t元日\t先負\t1"_s, u"2022-01-02\t\t仏滅\t2"_s};
    // Both days lie in the same week, Wednesday and Thursday, yet the number goes from 53 to 1 at
    // the new year.
    QTest::newRow("December row counted in its year") << QStringList{"2025-12-31", "2026-01-01"}
        << QStringList{u"2025-12-31\t\t仏滅\t53"_s, u"2026-01-01\t元日\t大安\t1"_s};
    QTest::newRow("user holiday file (code page 932)")
        << QStringList{"2008-05-06", "2008-05-07", "--holidays", ZETTO_TEST_DATA "/calendar/Holiday_user.dat"}
        << QStringList{u"2008-05-06\t私の日\t大安\t19"_s, u"2008-05-07\t振替休日\t赤口\t19"_s};
    // Start answers (name, open flag, URL) and alarm answers (name, minutes, start time): the later
    // line wins a shared minute, alarms fall on the day (or month) before, a negative lead rings
    // after the start, all-day records have a start minute and no alarm, a bad line is skipped.
    QTest::newRow("minute answers")
        << QStringList{"2024-04-29", "2024-05-02", "--schedules", ZETTO_TEST_DATA "/schedule/minutes.dat", "--minutes"}
        << QStringList{
               u"2024-04-29 07:30\t\t0\t\t月末\t1500\t08:30"_s,
               u"2024-04-30 08:30\t月末\t0\t\t\t0\t"_s,
               u"2024-04-30 23:35\t\t0\t\t日をまたぐ警告\t30\t00:05"_s,
               u"2024-05-01 00:05\t日をまたぐ警告\t0\t\t\t0\t"_s,
               u"2024-05-01 08:50\t\t0\t\t後の行\t10\t09:00"_s,
               u"2024-05-01 09:00\t後の行\t1\thttps://example.com/?a=1,b=2\t先の行\t0\t09:00"_s,
               u"2024-05-01 12:00\t後で鳴る\t0\t\t\t0\t"_s,
               u"2024-05-01 12:05\t\t0\t\t後で鳴る\t-5\t12:00"_s,
               u"2024-05-01 23:35\t\t0\t\t日をまたぐ警告\t30\t00:05"_s,
               u"2024-05-02 00:00\t終日の予定\t0\t\t\t0\t"_s,
               u"2024-05-02 00:05\t日をまたぐ警告\t0\t\t\t0\t"_s,
           };
}

void TestZettoCalendar::options()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    QCOMPARE(run(args), expected);
}

void TestZettoCalendar::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("one date") << QStringList{"2024-01-01"};
    QTest::newRow("reversed") << QStringList{"2024-01-02", "2024-01-01"};
    QTest::newRow("not a date") << QStringList{"2024-13-01", "2024-12-31"};
    QTest::newRow("week minimum 8") << QStringList{"2024-01-01", "2024-01-02", "--weeknomin", "8"};
    QTest::newRow("minutes without a schedule file") << QStringList{"2024-01-01", "2024-01-02", "--minutes"};
    QTest::newRow("missing holiday file") << QStringList{"2024-01-01", "2024-01-02", "--holidays", "/nonexistent/h.dat"};
}

void TestZettoCalendar::badArguments()
{
    QFETCH(QStringList, args);
    int code = 0;
    // Only standard output is read, so text on standard error does not count here. A refused call
    // must print no partial result and must also report a nonzero code.
    QVERIFY(run(args, &code).isEmpty());
    QVERIFY(code != 0);
}

QTEST_GUILESS_MAIN(TestZettoCalendar)
#include "test_zettocalendar.moc"
