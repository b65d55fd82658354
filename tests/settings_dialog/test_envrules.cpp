// The settings dialog's rules without its widgets: the four format lists as the user sees them,
// the spin boxes' ranges and fallbacks for stored values, the week-number label, the sound rows'
// file rules and the version text.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "settings/ZTIniFile.h"
#include "settings_dialog/EnvRules.h"

using namespace zt;

// Checks the dialog's rule functions by comparing fixed inputs with the exact values the user
// would see. Qt Test calls the private slots itself: a slot ending in _data fills a table, and the
// slot of the same name without that ending then runs once per row. No slot leaves state for
// another, so they can be run singly or in any order. What they need, such as temporary files or a
// calendar core, they create locally.
class TestEnvRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatLists_data();
    void formatLists();
    void formatListsHaveNoRepeats();
    void spinValues_data();
    void spinValues();
    void gradation_data();
    void gradation();
    void weekNoLabel_data();
    void weekNoLabel();
    void waveRules();
    void rowsOfTheFamilies();
    void versionText();
};

// Count, and items at given positions (1-based, as the lists are numbered to the user).
void TestEnvRules::formatLists_data()
{
    // The column names and types must match the QFETCH calls in formatLists(), and each row
    // streams its values in this column order. The plain string literals at the row ends are
    // stored as QString, which is why the last column has that type.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("item");
    const QStringList date = DateFormatItems();
    const QStringList dateTime = DateTimeFormatItems();
    const QStringList month = MonthFormatItems();
    const QStringList hhnn = BalloonHintFormatItems();
    QTest::newRow("date first") << date << 36 << 1 << "yy/m/d";
    // The date list has no yyyy/m/d(aaaa), so position 9 is already yyyy/mm/dd, while position 9
    // of the date-time list is the long-weekday form. An index from one list therefore can't be
    // used in the other.
    QTest::newRow("date 8: no long weekday after yyyy/m/d") << date << 36 << 8 << "yyyy/m/d(aaa)";
    QTest::newRow("date 9") << date << 36 << 9 << "yyyy/mm/dd";
    QTest::newRow("date 10: the default") << date << 36 << 10 << "yyyy/mm/dd(aaa)";
    QTest::newRow("date 17") << date << 36 << 17 << "yyyy年mm月dd日(aaaa)";
    QTest::newRow("date 33") << date << 36 << 33 << "ggee年mm月dd日";
    QTest::newRow("date last") << date << 36 << 36 << "yyyymmdd";
    QTest::newRow("date-time first") << dateTime << 74 << 1 << "yy/m/d h:n";
    QTest::newRow("date-time 9: with the long weekday") << dateTime << 74 << 9 << "yyyy/m/d(aaaa) h:n";
    QTest::newRow("date-time 18") << dateTime << 74 << 18 << "yyyy年mm月dd日(aaaa) hh時nn分";
    QTest::newRow("date-time 36") << dateTime << 74 << 36 << "ggee年mm月dd日(aaaa) hh時nn分";
    // The formats with seconds begin here, 36 places after their counterparts without: 1 pairs
    // with 37, and 36 with 72.
    QTest::newRow("date-time 37") << dateTime << 74 << 37 << "yy/m/d h:n:s";
    QTest::newRow("date-time 47: the default") << dateTime << 74 << 47 << "yyyy/mm/dd(aaa) hh:nn:ss";
    QTest::newRow("date-time 49") << dateTime << 74 << 49 << "yyyy年m月d日 h時n分s秒";
    QTest::newRow("date-time 72") << dateTime << 74 << 72 << "ggee年mm月dd日(aaaa) hh時nn分ss秒";
    QTest::newRow("date-time 73") << dateTime << 74 << 73 << "yyyymmdd hhnnss";
    QTest::newRow("date-time last") << dateTime << 74 << 74 << "yyyymmddhhnnss";
    QTest::newRow("month 4: the default") << month << 16 << 4 << "yyyy/mm";
    QTest::newRow("month 8") << month << 16 << 8 << "yyyy年mm月";
    QTest::newRow("month last") << month << 16 << 16 << "ggee年mm月";
    QTest::newRow("time first: the default") << hhnn << 20 << 1 << "hh:nn";
    QTest::newRow("time 4") << hhnn << 20 << 4 << "h時n分";
    QTest::newRow("time 5") << hhnn << 20 << 5 << "AM/PM hh:nn";
    QTest::newRow("time 10") << hhnn << 20 << 10 << "AMPM h:n";
    QTest::newRow("time 15") << hhnn << 20 << 15 << "am/pm hh時nn分";
    QTest::newRow("time last") << hhnn << 20 << 20 << "Am/Pm h時n分";
    QTest::newRow("gradation") << GradationItems() << 3 << 3 << "無し";
}

void TestEnvRules::formatLists()
{
    QFETCH(QStringList, items);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QString, item);
    // A failed QCOMPARE leaves the slot, so a list of the wrong length stops here before at() can
    // be asked for an index past its end.
    QCOMPARE(items.size(), count);
    QCOMPARE(items.at(position - 1), item);
    // Looks the text up again to prove the way back: position 10 is index 9, and ItemIndexOf must
    // return 9 for that text.
    QCOMPARE(ItemIndexOf(items, item), position - 1);
}

void TestEnvRules::formatListsHaveNoRepeats()
{
    // A set drops duplicates, so its size falls below the list's if a format occurs twice. A
    // repeated text would make ItemIndexOf ambiguous, as it returns one index per text.
    for (const QStringList &l : {DateFormatItems(), DateTimeFormatItems(), MonthFormatItems(), BalloonHintFormatItems()})
        QCOMPARE(QSet<QString>(l.begin(), l.end()).size(), l.size());
    QVERIFY(!DateFormatItems().contains(QStringLiteral("yyyy/m/d(aaaa)")));
    // An unlisted format gives -1 and not the index of some default, so callers must handle a
    // negative result.
    QCOMPARE(ItemIndexOf(DateFormatItems(), QStringLiteral("yyyy-mm-dd")), -1);
}

// Lets SpinRule travel through the test table as a QVariant-style value. The macro has to stand at
// global scope, with the qualified name, before the first addColumn<SpinRule>.
Q_DECLARE_METATYPE(zt::SpinRule)

// Stored values outside a box's range: the calendar's fallback, or the box's own limit.
void TestEnvRules::spinValues_data()
{
    QTest::addColumn<SpinRule>("rule");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // Out-of-range values on both sides go to the fallback 3, not to the nearer limit: 9 does not
    // become 7, nor 0 become 1. The limits 1 and 7 themselves are kept.
    QTest::newRow("week-number minimum 9") << kWeekNoRule << 9 << 3;
    QTest::newRow("week-number minimum 0") << kWeekNoRule << 0 << 3;
    QTest::newRow("week-number minimum 1") << kWeekNoRule << 1 << 1;
    QTest::newRow("week-number minimum 7") << kWeekNoRule << 7 << 7;
    QTest::newRow("start month 13") << kWeekNoMonthRule << 13 << 1;
    QTest::newRow("start month 12") << kWeekNoMonthRule << 12 << 12;
    QTest::newRow("start day 32") << kWeekNoDayRule << 32 << 1;
    QTest::newRow("start day 0") << kWeekNoDayRule << 0 << 1;
    // Zero is a valid offset and must survive, so the fallback 5 may depend only on the range, not
    // on the value being zero.
    QTest::newRow("offset X 11") << kOffsetXRule << 11 << 5;
    QTest::newRow("offset X 0") << kOffsetXRule << 0 << 0;
    QTest::newRow("offset Y -1") << kOffsetYRule << -1 << 2;
    // This rule clamps instead of falling back: 500 stops at the upper limit 360 and -5 at the
    // lower limit 0.
    QTest::newRow("alarm 500 clamps") << kAlarmRule << 500 << 360;
    QTest::newRow("alarm -5 clamps") << kAlarmRule << -5 << 0;
    QTest::newRow("memo count 31 clamps") << kShowCountRule << 31 << 30;
    QTest::newRow("pause window 4") << kPauseSecondsRule << 4 << 1;
}

void TestEnvRules::spinValues()
{
    QFETCH(SpinRule, rule);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QCOMPARE(LoadSpinValue(rule, stored), shown);
}

void TestEnvRules::gradation_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("direction");
    QTest::newRow("0 top to bottom") << 0 << 0 << int(alTop);
    QTest::newRow("1 left to right") << 1 << 1 << int(alLeft);
    QTest::newRow("2 none") << 2 << 2 << int(alNone);
    // GradationItems() has three entries, indices 0 to 2, so a stored 3 has no entry of its own.
    // It still passes the correction unchanged, and only its direction is the same as for 0.
    QTest::newRow("3 kept, draws top to bottom") << 3 << 3 << int(alTop);
    QTest::newRow("4 read as 0") << 4 << 0 << int(alTop);
    QTest::newRow("-1 read as 0") << -1 << 0 << int(alTop);
}

void TestEnvRules::gradation()
{
    QFETCH(int, stored);
    QFETCH(int, kind);
    QFETCH(int, direction);
    QCOMPARE(CorrectGradationType(stored), kind);
    // The direction is taken from the corrected value, so a stored 4 first becomes 0 and then
    // gives alTop. The cast to int matches the table's column type.
    QCOMPARE(int(GradationDirectionOf(CorrectGradationType(stored))), direction);
}

void TestEnvRules::weekNoLabel_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("label");
    QTest::newRow("3") << 3 << "ISO規格値";
    QTest::newRow("1") << 1 << "USA規格値";
    QTest::newRow("5") << 5 << "オリジナル値";
    // 2 lies between the two named values, which shows that the label depends on exact matches
    // with 1 and 3, not on a range.
    QTest::newRow("2") << 2 << "オリジナル値";
}

void TestEnvRules::weekNoLabel()
{
    QFETCH(int, min);
    QFETCH(QString, label);
    QCOMPARE(WeekNoLabel(min), label);
}

// The file dialog starts on an existing file only; a folder or a missing path is no file to play.
void TestEnvRules::waveRules()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("鐘.wav"));
    QFile f(wav);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Four bytes are no playable sound, but the rules under test look only at whether the path is
    // an existing file.
    f.write("RIFF");
    f.close();
    const QString gone = dir.filePath(QStringLiteral("gone.wav"));

    QCOMPARE(WaveDialogStartName(wav), wav);
    QCOMPARE(WaveDialogStartName(gone), QString());
    QCOMPARE(WaveDialogStartName(dir.path()), QString());
    QCOMPARE(WaveDialogStartName(QString()), QString());
    // An empty path means no sound is set and gives Nothing, whereas a path that is set but leads
    // to no file gives Missing.
    QCOMPARE(WavePlayDecision(QString()), WavePlay::Nothing);
    QCOMPARE(WavePlayDecision(wav), WavePlay::Play);
    QCOMPARE(WavePlayDecision(gone), WavePlay::Missing);
    QCOMPARE(WavePlayDecision(dir.path()), WavePlay::Missing);
    QCOMPARE(WaveMissingText(gone), QStringLiteral("ファイルがありません\r\n") + gone);
    QVERIFY(QFileInfo(MediaFolderName()).isDir());
    QCOMPARE(SeparatorLengthText(QString(40, u'-')), QStringLiteral("40 Byte"));
    // The number counts characters despite its unit: two full-width signs give 2, though they take
    // six bytes in UTF-8.
    QCOMPARE(SeparatorLengthText(QStringLiteral("＝＝")), QStringLiteral("2 Byte"));
}

// Each sound row and each colour button names its own setting, and the colour buttons read and
// set distinct calendar colours.
void TestEnvRules::rowsOfTheFamilies()
{
    QSet<int> settings;
    for (const WaveRow &r : WaveRows())
        settings << r.nSetting;
    // Compared as a set, so the order of the rows is free, but a setting left out or a foreign one
    // added fails.
    QCOMPARE(settings, (QSet<int>{REG_SoundTodayON, REG_SoundTodayOFF, REG_SoundAlarm, REG_SoundSchedule1,
                                  REG_SoundSchedule2, REG_SoundSchedule3, REG_SoundBalloonHint}));
    QCOMPARE(CalendarColorButtons().size(), 15);
    KWCalendarCore core;
    QSet<int> colorSettings;
    qint32 n = 1;
    // First pass: stores a different number, 1 to 15, through each row's setter. Reading starts
    // only after all are written, because two rows sharing a colour would pass if each were read
    // back at once. If rows 2 and 5 shared one, row 2 would later read 5.
    for (const ColorButtonRow &r : CalendarColorButtons()) {
        colorSettings << r.nSetting;
        (core.*r.set)(n);
        ++n;
    }
    QCOMPARE(colorSettings.size(), 15);
    n = 1;
    for (const ColorButtonRow &r : CalendarColorButtons()) {
        // Relies on the rows coming in the same order as in the first pass. The row's name is the
        // failure message, so the faulty button can be identified.
        QVERIFY2((core.*r.get)() == n, r.name);
        ++n;
    }
}

void TestEnvRules::versionText()
{
    // Anchored at both ends: exactly four dot-separated numbers after "Ver.", as in Ver.1.2.3.4,
    // with no suffix.
    QVERIFY(QRegularExpression(QStringLiteral("^Ver\\.\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(VersionText()).hasMatch());
    // The page 最新版の入手 opens is the homepage the desktop's software centre shows.
    QFile metainfo(QStringLiteral(ZETTO_TEST_DATA "/../../data/io.github.zetto.Zetto.metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    // Captures everything up to the next tag, so the comparison below is exact, including any
    // trailing slash.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<url type=\"homepage\">([^<]+)</url>"))
                                          .match(QString::fromUtf8(metainfo.readAll()));
    QVERIFY(m.hasMatch());
    QCOMPARE(MakerPageUrl(), m.captured(1));
}

// Runs the slots without creating an application object, so the rules tested here must work
// without one. The moc include that follows is needed because a class with Q_OBJECT is defined in
// this source file.
QTEST_APPLESS_MAIN(TestEnvRules)
#include "test_envrules.moc"
