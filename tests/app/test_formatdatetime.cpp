/*
 * Checks the text that FormatDateTime makes from a pattern and a moment, and that zt::FormatFloat
 * makes from a pattern and a double. Each slot ending in _data fills a table, and Qt Test runs the
 * slot of the same name once per row, so a new case is normally one more row. QFETCH finds a
 * column by name at run time, so column names and types have to match the variables fetched. Rows
 * share no state, and the whole output is compared, so a stray space or a missing pad digit fails.
 */
#include <QTest>

#include "app/FormatDateTime.h"

using zt::FormatDateTime;

class TestFormatDateTime : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void eras_data();
    void eras();
    void dateOnly();
    void numbers_data();
    void numbers();
};

void TestFormatDateTime::tokens_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("dt");
    QTest::addColumn<QString>("expected");

    // Month, day, hour, minute and second are all single digits, so padded and unpadded tokens
    // give different text. The 45 ms show zzz padding to three digits, 045.
    const QDateTime morning(QDate(2024, 5, 6), QTime(9, 7, 5, 45));  // a Monday
    // Month 12 and minute 30 differ, so each m row shows which of the two was taken. The 999 ms
    // must not round the seconds up: ss stays 59.
    const QDateTime afternoon(QDate(2024, 12, 25), QTime(14, 30, 59, 999));  // a Wednesday
    const QDateTime midnight(QDate(2024, 1, 7), QTime(0, 0, 0));  // a Sunday
    const QDateTime noon(QDate(2024, 1, 6), QTime(12, 5, 0));  // a Saturday

    QTest::newRow("default date") << "yyyy/mm/dd(aaa)" << morning << "2024/05/06(月)";
    QTest::newRow("default date-time") << "yyyy/mm/dd(aaa) hh:nn:ss" << afternoon
                                       << "2024/12/25(水) 14:30:59";
    QTest::newRow("yy") << "yy" << morning << "24";
    QTest::newRow("m d unpadded") << "m/d" << morning << "5/6";
    QTest::newRow("long weekday") << "aaaa" << midnight << "日曜日";
    QTest::newRow("short weekday Sat") << "aaa" << noon << "土";
    QTest::newRow("h n s unpadded") << "h:n:s" << morning << "9:7:5";
    QTest::newRow("hh nn ss padded") << "hh:nn:ss" << morning << "09:07:05";
    QTest::newRow("zzz") << "ss.zzz" << morning << "05.045";
    QTest::newRow("m after h is minutes") << "h:m" << morning << "9:7";
    QTest::newRow("mm after hh is minutes") << "hh時mm分" << afternoon << "14時30分";
    QTest::newRow("mm before h is month") << "mm hh:mm" << afternoon << "12 14:30";
    // The x cuts the tie to the hour, so mm is the month, 12, and not the minute, 30. A colon or 時
    // in between does not cut it.
    QTest::newRow("m after another letter is month") << "hh x mm" << afternoon << "14 x 12";
    // The era year is 2024 - 2018 = 6; ee pads it to 06, a single e leaves 6.
    QTest::newRow("era full and year") << "ggee年" << morning << "令和06年";
    QTest::newRow("era short and year") << "ge.m.d" << morning << "令6.5.6";
    QTest::newRow("Japanese literals copied") << "yyyy年m月d日" << afternoon << "2024年12月25日";
    QTest::newRow("quoted text copied") << "\"day\" d 'h'" << morning << "day 6 h";
    QTest::newRow("AM/PM morning") << "h:nn AM/PM" << morning << "9:07 AM";
    // The marker comes after the hour and still turns 14 into 02, so the hour cannot be written
    // before the rest of the pattern is known.
    QTest::newRow("AM/PM afternoon") << "hh:nn AM/PM" << afternoon << "02:30 PM";
    QTest::newRow("am/pm keeps case") << "h am/pm" << afternoon << "2 pm";
    QTest::newRow("A/P") << "h A/P" << afternoon << "2 P";
    QTest::newRow("AMPM locale marker") << "AMPM h:nn" << afternoon << "午後 2:30";
    QTest::newRow("AMPM morning") << "AMPMh時" << morning << "午前9時";
    // Hour 0 becomes 12, not 0, once a marker is present.
    QTest::newRow("12-hour midnight is 12") << "h AM/PM" << midnight << "12 AM";
    QTest::newRow("12-hour noon is 12 PM") << "h AM/PM" << noon << "12 PM";
    QTest::newRow("24-hour without marker") << "h" << midnight << "0";
    QTest::newRow("other letters copied") << "Q x" << morning << "Q x";
    // A weekday needs at least aaa; a single a is plain text.
    QTest::newRow("lone a copied") << "a" << morning << "a";
    QTest::newRow("empty format") << "" << morning << "";
}

void TestFormatDateTime::tokens()
{
    QFETCH(QString, format);
    QFETCH(QDateTime, dt);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateTime(format, dt), expected);
}

void TestFormatDateTime::eras_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");  // "gg e / g"

    // An era's year 1 starts on its first day, not at New Year, so 2019 is 平成 31 up to 30 April
    // and 令和 1 from 1 May.
    QTest::newRow("Reiwa day before") << QDate(2019, 4, 30) << "平成 31 / 平";
    QTest::newRow("Reiwa first day") << QDate(2019, 5, 1) << "令和 1 / 令";
    QTest::newRow("Heisei day before") << QDate(1989, 1, 7) << "昭和 64 / 昭";
    QTest::newRow("Heisei first day") << QDate(1989, 1, 8) << "平成 1 / 平";
    QTest::newRow("Showa day before") << QDate(1926, 12, 24) << "大正 15 / 大";
    QTest::newRow("Showa first day") << QDate(1926, 12, 25) << "昭和 1 / 昭";
    QTest::newRow("Taisho day before") << QDate(1912, 7, 29) << "明治 45 / 明";
    QTest::newRow("Taisho first day") << QDate(1912, 7, 30) << "大正 1 / 大";
    QTest::newRow("Meiji first day") << QDate(1868, 10, 23) << "明治 1 / 明";
    // Without an era, g and gg give nothing and e gives the western year, which leaves the spaces
    // at both ends.
    QTest::newRow("before any era") << QDate(1868, 10, 22) << " 1868 / ";
}

void TestFormatDateTime::eras()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // At 23:59 the era must still be that of the date.
    QCOMPARE(FormatDateTime(QStringLiteral("gg e / g"), QDateTime(date, QTime(23, 59))), expected);
    QCOMPARE(FormatDateTime(QStringLiteral("gg e / g"), date), expected);
}

void TestFormatDateTime::dateOnly()
{
    // A date alone formats at midnight.
    QCOMPARE(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), QDate(2024, 2, 29)),
             QStringLiteral("2024/02/29 00:00"));
}

void TestFormatDateTime::numbers_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << "#,##0" << 0.0 << "0";
    QTest::newRow("three digits") << "#,##0" << 999.0 << "999";
    QTest::newRow("thousand") << "#,##0" << 1000.0 << "1,000";
    QTest::newRow("millions") << "#,##0" << 1234567.0 << "1,234,567";
    // Rounding half to even would give 1,234 here.
    QTest::newRow("rounds half away from zero") << "#,##0" << 1234.5 << "1,235";
    QTest::newRow("negative") << "#,##0" << -1234567.0 << "-1,234,567";
    // The sign has to follow the rounded value, or this would read -0.
    QTest::newRow("negative rounds to zero") << "#,##0" << -0.2 << "0";
    QTest::newRow("suffix copied") << "#,##0分" << 12345.0 << "12,345分";
    QTest::newRow("decimals") << "0.00" << 3.14159 << "3.14";
}

void TestFormatDateTime::numbers()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(zt::FormatFloat(pattern, value), expected);
}

QTEST_APPLESS_MAIN(TestFormatDateTime)
#include "test_formatdatetime.moc"
