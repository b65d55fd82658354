/*
 * Checks the numbered catalog of settings behind LookupSetting: each number from 1 to 454 except
 * 422 must give an entry with its id, place in the settings file, kind, default and comment. Some
 * tests compare hand-written rows, others compute the expected names of whole families or sweep
 * the number range for totals and duplicates, and the last one holds the constants in SettingIds.h
 * against the catalog. The tests share no state, so each can run alone. The total of 453 entries
 * is built into several of them, so adding or removing a setting means changing those numbers
 * together.
 */
#include "settings/ZTIniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace zt;

namespace {

// Drops the result of LookupSetting. An undefined number still shows up in the callers, because a
// failed lookup leaves the id empty and their comparison of sId then fails.
SettingDef lookup(int n)
{
    SettingDef d;
    LookupSetting(n, d);
    return d;
}

// Moves each decimal digit to the full-width block that starts at U+FF10, as the default tab names
// use it: 10 gives "１０", from U+FF11 and U+FF10.
QString fullWidth(int n)
{
    QString s;
    for (QChar c : QString::number(n))
        s += QChar(char16_t(0xFF10 + (c.unicode() - u'0')));
    return s;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once for each row.
class TestSettingsCatalog : public QObject {
    Q_OBJECT
private slots:
    void countsPerKind();
    void failedLookups_data();
    void failedLookups();
    void entries_data();
    void entries();
    void familyRules_data();
    void familyRules();
    void uniqueIdsAndPlaces();
    void idConstantsMatchTheCatalog();
};

void TestSettingsCatalog::countsPerKind()
{
    int counts[4] = {0, 0, 0, 0};
    // The sweep goes past both ends of the catalog, so an entry defined by mistake at 0 or 455
    // would raise one of the totals below.
    for (int n = -10; n <= 500; ++n) {
        SettingDef d;
        if (LookupSetting(n, d)) {
            // Must come before the count: the kind is used as an index into an array of four, and
            // QVERIFY2 leaves the function when the kind is out of range.
            QVERIFY2(d.nKind >= skInteger && d.nKind <= skFont, qPrintable(QString::number(n)));
            ++counts[d.nKind];
            // Defaults belong to their kind only.
            if (d.nKind != skInteger)
                QCOMPARE(d.nDefault, 0);
            if (d.nKind != skString)
                QVERIFY(d.sDefault.isEmpty());
            // Works in both directions: a font with a key fails, and so does an integer or string
            // setting without one.
            QCOMPARE(d.sKey.isEmpty(), d.nKind == skFont);
            QVERIFY(!d.sSection.isEmpty());
            QVERIFY(!d.sComment.isEmpty());
        }
    }
    QCOMPARE(counts[skInteger], 338);
    QCOMPARE(counts[skString], 53);
    // The two font families of 30 (memo and reference file) plus the two calendar fonts, numbers
    // 138 and 394.
    QCOMPARE(counts[skFont], 62);
}

void TestSettingsCatalog::failedLookups_data()
{
    QTest::addColumn<int>("number");
    // 0 and 455 lie just outside the catalog and 422 is the gap within it. The two int limits
    // would show up a lookup that overflows or wraps while working out an offset into a family.
    QTest::newRow("0") << 0;
    QTest::newRow("422") << 422;
    QTest::newRow("455") << 455;
    QTest::newRow("-1") << -1;
    QTest::newRow("min") << std::numeric_limits<int>::min();
    QTest::newRow("max") << std::numeric_limits<int>::max();
}

void TestSettingsCatalog::failedLookups()
{
    QFETCH(int, number);
    // A stale entry from an earlier lookup must not leak out of a failed one.
    SettingDef d;
    // This entry has text in its id, section, key, comment and default (40 hyphens), so any text
    // field that a failed lookup forgets to clear is caught below.
    QVERIFY(LookupSetting(REG_EnvSeparationMark, d));
    QVERIFY(!LookupSetting(number, d));
    QVERIFY(d.sId.isEmpty() && d.sSection.isEmpty() && d.sKey.isEmpty() && d.sComment.isEmpty());
    QVERIFY(d.sDefault.isEmpty());
    QCOMPARE(d.nKind, int(skNone));
    QCOMPARE(d.nDefault, 0);
}

void TestSettingsCatalog::entries_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sDefault");
    QTest::addColumn<int>("nDefault");
    QTest::addColumn<QString>("comment");

    // The values must be streamed in the order the columns were added above. The id also serves as
    // the row's name, so a failure names the setting.
    auto row = [](int n, const char *id, const char *sec, const char *key, int kind, const QString &sd,
                  int nd, const QString &comment) {
        QTest::newRow(id) << n << QString::fromUtf8(id) << QString::fromUtf8(sec) << QString::fromUtf8(key)
                          << kind << sd << nd << comment;
    };
    // First and last member of every family.
    row(1, "REG_RefFileName01", "RefFileName", "1", 2, "", 0, "参照ファイル名01");
    row(10, "REG_RefFileName10", "RefFileName", "10", 2, "", 0, "参照ファイル名10");
    row(11, "REG_EnvFontMemo", "FontMemo", "", 3, "", 0, "環境設定-メモのフォント");
    row(40, "REG_EnvFontMemo29", "FontMemo29", "", 3, "", 0, "環境設定-メモのフォント");
    row(41, "REG_EnvMemoBackColor", "BackColor", "Memo", 1, "", 16777215, "環境設定-メモの背景色");
    row(70, "REG_EnvMemoBackColor29", "BackColor", "Memo29", 1, "", 16777215, "環境設定-メモの背景色");
    row(71, "REG_EnvFontRef", "FontRefFile", "", 3, "", 0, "環境設定-参照ファイルのフォント");
    row(100, "REG_EnvFontRef29", "FontRefFile29", "", 3, "", 0, "環境設定-参照ファイルのフォント");
    row(101, "REG_EnvRefBackColor", "BackColor", "RefFile", 1, "", 16777215, "環境設定-参照ファイルの背景色");
    row(130, "REG_EnvRefBackColor29", "BackColor", "RefFile29", 1, "", 16777215, "環境設定-参照ファイルの背景色");
    row(146, "REG_ShowTabName", "TabName", "01", 2, "メモ１", 0, "Zettoのタブ名");
    row(155, "REG_ShowTabName09", "TabName", "10", 2, "メモ１０", 0, "Zettoのタブ名");
    row(175, "REG_ShowTabName29", "TabName", "30", 2, "メモ３０", 0, "Zettoのタブ名");
    row(176, "REG_MemoScrollPos", "MemoScrollPos", "01", 1, "", 0, "Zettoのスクロール位置");
    row(205, "REG_MemoScrollPos29", "MemoScrollPos", "30", 1, "", 0, "Zettoのスクロール位置");
    row(206, "REG_MemoSelStart", "MemoSelStart", "01", 1, "", 0, "Zettoのカーソル位置");
    row(235, "REG_MemoSelStart29", "MemoSelStart", "30", 1, "", 0, "Zettoのカーソル位置");
    row(236, "REG_MemoSelLength", "MemoSelLength", "01", 1, "", 0, "Zettoの選択範囲");
    row(265, "REG_MemoSelLength29", "MemoSelLength", "30", 1, "", 0, "Zettoの選択範囲");
    row(266, "REG_RefScrollPos", "RefScrollPos", "01", 1, "", 0, "参照ファイルのスクロール位置");
    row(295, "REG_RefScrollPos29", "RefScrollPos", "30", 1, "", 0, "参照ファイルのスクロール位置");
    row(296, "REG_RefSelStart", "RefSelStart", "01", 1, "", 0, "参照ファイルのカーソル位置");
    row(325, "REG_RefSelStart29", "RefSelStart", "30", 1, "", 0, "参照ファイルのカーソル位置");
    row(326, "REG_RefSelLength", "RefSelLength", "01", 1, "", 0, "参照ファイルの選択範囲");
    row(355, "REG_RefSelLength29", "RefSelLength", "30", 1, "", 0, "参照ファイルの選択範囲");
    row(371, "REG_PCItem00Width", "PCItemWidth", "0", 1, "", 100, "PCの項目00サイズ");
    row(372, "REG_PCItem01Width", "PCItemWidth", "1", 1, "", 200, "PCの項目01サイズ");
    row(376, "REG_PCItem05Width", "PCItemWidth", "5", 1, "", 40, "PCの項目05サイズ");
    row(377, "REG_PCItem06Width", "PCItemWidth", "6", 1, "", 80, "PCの項目06サイズ");
    // Single entries around the families, the gap and the system-colour defaults.
    row(131, "REG_ShowCalendar", "Show", "Calendar", 1, "", 1, "カレンダー表示");
    row(134, "REG_EnvSeparationMark", "Separation", "Mark", 2, QString(40, u'-'), 0, "環境設定-区切り文字列");
    row(138, "REG_CalendarFont", "FontCalendar", "", 3, "", 0, "カレンダーのフォント");
    // The negative colours are signed 32-bit values with the top byte set: -16777211 is
    // 0xFF000005, while the plain colour 16777215 used above is 0xFFFFFF and fits in 24 bits.
    row(139, "REG_CalendarBackColor", "Calendar", "BackColor", 1, "", -16777211, "カレンダー色-背景（月の間に表示されます）");
    row(140, "REG_CalendarTextColor", "Calendar", "TextColor", 1, "", -16777208, "カレンダー色-現在の月の日付とテキストラベル");
    row(141, "REG_CalendarTitleBackColor", "Calendar", "TitleBackColor", 1, "", -16777214, "カレンダー色-タイトルバーの背景");
    row(144, "REG_CalendarTrailingTextColor", "Calendar", "TrailingTextColor", 1, "", -16777197, "カレンダー色-現在の月以外の日付");
    row(145, "REG_ShowZettoCount", "ShowZetto", "Count", 1, "", 3, "環境設定-メモの表示数");
    row(356, "REG_ZettoActiveTab", "ActiveTab", "Zetto", 1, "", 0, "Zettoのアクティブなタブ");
    row(358, "REG_PCTimeStartDate", "PCTime", "Start", 1, "", -1, "PC起動時刻の表示開始日");
    row(370, "REG_PCCalendarWidth", "PCCalendar", "Width", 1, "", 154, "PCカレンダの幅");
    row(378, "REG_ZettoHide", "Zetto", "Hide", 1, "", 0, "起動時にZetto非表示");
    row(393, "REG_CalendarColorWeekNo", "CalendarColor", "WeekNo", 1, "", -16777203, "カレンダ：通算週番号の色");
    row(394, "REG_CalendarFontMonth", "CalendarFontMonth", "", 3, "", 0, "カレンダ：年月のフォント");
    row(421, "REG_SoundBalloonHint", "Sound", "BalloonHint", 2, "", 0, "サウンド：バルーンヒント");
    row(423, "REG_WeekNo", "WeekNo", "Min", 1, "", 3, "週番号の開始最小日数");
    row(435, "REG_MultiLineMemo", "MultiLine", "Memo", 1, "", 0, "表示メモが1 列で収まりきらない時は複数の行で表示");
    row(450, "REG_BackUpWeek", "BackUp", "Weekday", 1, "", 1, "データバックアップの週");
    row(453, "REG_ShowAnimation", "Zetto", "Animation", 1, "", 0, "画面を開く時にアニメーション表示しない");
    row(454, "REG_AutoStart", "Zetto", "AutoStart", 1, "", 0, "ログイン時にZettoを起動する");
}

void TestSettingsCatalog::entries()
{
    QFETCH(int, number);
    SettingDef d;
    QVERIFY(LookupSetting(number, d));
    QTEST(d.sId, "id");
    QTEST(d.sSection, "section");
    QTEST(d.sKey, "key");
    QTEST(d.nKind, "kind");
    QTEST(d.sDefault, "sDefault");
    // QTEST reads the column as the type of its first argument, so the cast keeps that type equal
    // to the int the column was declared with.
    QTEST(int(d.nDefault), "nDefault");
    QTEST(d.sComment, "comment");
}

// Every member of a family follows its family's numbering: the id suffix counts from zero (none
// for the first member), the keys of most families count from one.
void TestSettingsCatalog::familyRules_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("idStem");
    QTest::addColumn<QString>("section");   // "%1" is replaced by the zero-based suffix
    QTest::addColumn<QString>("key");       // "%1" zero-based suffix, "%2" one-based two digits
    QTest::addColumn<int>("kind");

    // Fonts carry the suffix in the section and leave the key empty; the other families carry a
    // number in the key. Both back colour families share the section BackColor, so only the
    // prefixes Memo and RefFile keep their keys apart.
    QTest::newRow("memo font") << 11 << 30 << "REG_EnvFontMemo" << "FontMemo%1" << "" << 3;
    QTest::newRow("memo back") << 41 << 30 << "REG_EnvMemoBackColor" << "BackColor" << "Memo%1" << 1;
    QTest::newRow("ref font") << 71 << 30 << "REG_EnvFontRef" << "FontRefFile%1" << "" << 3;
    QTest::newRow("ref back") << 101 << 30 << "REG_EnvRefBackColor" << "BackColor" << "RefFile%1" << 1;
    QTest::newRow("tab name") << 146 << 30 << "REG_ShowTabName" << "TabName" << "%2" << 2;
    QTest::newRow("memo scroll") << 176 << 30 << "REG_MemoScrollPos" << "MemoScrollPos" << "%2" << 1;
    QTest::newRow("memo caret") << 206 << 30 << "REG_MemoSelStart" << "MemoSelStart" << "%2" << 1;
    QTest::newRow("memo sel") << 236 << 30 << "REG_MemoSelLength" << "MemoSelLength" << "%2" << 1;
    QTest::newRow("ref scroll") << 266 << 30 << "REG_RefScrollPos" << "RefScrollPos" << "%2" << 1;
    QTest::newRow("ref caret") << 296 << 30 << "REG_RefSelStart" << "RefSelStart" << "%2" << 1;
    QTest::newRow("ref sel") << 326 << 30 << "REG_RefSelLength" << "RefSelLength" << "%2" << 1;
}

void TestSettingsCatalog::familyRules()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QString, idStem);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, kind);
    for (int n = 0; n < count; ++n) {
        // For the tab names, n = 9 looks up number 155: the suffix is "09" and the one-based
        // number "10", giving id REG_ShowTabName09, key "10" and default "メモ１０". With n = 0 the
        // suffix is empty, so the first memo back colour has the plain key "Memo".
        const QString suffix = n == 0 ? QString() : QString::asprintf("%02d", n);
        const QString oneBased = QString::asprintf("%02d", n + 1);
        const SettingDef d = lookup(first + n);
        // Takes its argument by value because replace() changes the string in place, and the
        // fetched pattern is needed again for the next member.
        const auto fill = [&](QString s) {
            return s.replace(QLatin1String("%1"), suffix).replace(QLatin1String("%2"), oneBased);
        };
        QCOMPARE(d.sId, idStem + suffix);
        QCOMPARE(d.sSection, fill(section));
        QCOMPARE(d.sKey, fill(key));
        QCOMPARE(d.nKind, kind);
        // Tab names are the only string family in the table, so this default is tied to the kind
        // alone. A new string family with other defaults would need its own rule here.
        if (kind == skString)
            QCOMPARE(d.sDefault, QStringLiteral("メモ") + fullWidth(n + 1));
    }
    // The reference-file names are one-based in id and key.
    for (int n = 0; n < 10; ++n) {
        // These names do not fit the table, as the id is padded to two digits and the key is not:
        // n = 0 gives REG_RefFileName01 with key "1". The loop does not depend on the row and
        // repeats for each one.
        const SettingDef d = lookup(REG_RefFileName01 + n);
        QCOMPARE(d.sId, QString::asprintf("REG_RefFileName%02d", n + 1));
        QCOMPARE(d.sKey, QString::number(n + 1));
    }
}

void TestSettingsCatalog::uniqueIdsAndPlaces()
{
    QSet<QString> ids, places, fontSections, keyedSections;
    int defined = 0;
    for (int n = 1; n <= 454; ++n) {
        SettingDef d;
        if (!LookupSetting(n, d))
            continue;
        ++defined;
        QVERIFY2(d.sId.startsWith(QLatin1String("REG_")), qPrintable(d.sId));
        // Tested before the insert, since a set silently swallows a duplicate.
        QVERIFY2(!ids.contains(d.sId), qPrintable(d.sId));
        ids.insert(d.sId);
        if (d.nKind == skFont) {
            const QString sec = d.sSection.toLower();
            QVERIFY2(!fontSections.contains(sec), qPrintable(d.sId));
            fontSections.insert(sec);
        } else {
            // Lower case, because IniFile finds sections and keys whatever the case of their ASCII
            // letters, so two names differing only in case would share one line. The line break
            // between the parts keeps section "AB" with key "C" distinct from "A" with "BC".
            const QString place = d.sSection.toLower() + u'\n' + d.sKey.toLower();
            QVERIFY2(!places.contains(place), qPrintable(d.sId));
            places.insert(place);
            keyedSections.insert(d.sSection.toLower());
        }
    }
    QCOMPARE(defined, 453);
    // A font owns its section: no other setting may put a key there.
    QVERIFY(!fontSections.intersects(keyedSections));
}

// SettingIds.h and the catalog are two views of one list; they must name every number alike.
void TestSettingsCatalog::idConstantsMatchTheCatalog()
{
    // The header is read as text at run time, so the test needs the source tree in place.
    // ZETTO_TEST_DATA has to be a string literal for the path to be joined to it.
    QFile f(QStringLiteral(ZETTO_TEST_DATA "/../../src/settings/SettingIds.h"));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QString text = QString::fromUtf8(f.readAll());
    // Matches only this exact spacing with a decimal number. A constant written in another way is
    // passed over here and noticed through the count at the end.
    static const QRegularExpression re(QStringLiteral("constexpr int (REG_\\w+) = (\\d+);"));
    int seen = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QCOMPARE(lookup(m.captured(2).toInt()).sId, m.captured(1));
        ++seen;
    }
    // Together with the comparison in the loop this covers both directions: 453 differently named
    // constants, each matching the id at its number, leave no catalog entry without a constant.
    QCOMPARE(seen, 453);
    // These three use the compiled constants rather than the text read above, and pin the first
    // tab name, the last memo font and the first column width to their numbers.
    QCOMPARE(REG_ShowTabName, 146);
    QCOMPARE(REG_EnvFontMemo29, 40);
    QCOMPARE(REG_PCItem00Width, 371);
}

// Runs the tests without creating an application object. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestSettingsCatalog)
#include "test_settingscatalog.moc"
