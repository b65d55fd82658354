#include "settings/IniFile.h"

#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace zt;

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void copiesLookUpKeysOnTheirOwn();
    void reading_data();
    void reading();
    void editKeepsOtherLines_data();
    void editKeepsOtherLines();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void lineBreaksCannotInject();
    void encodings_data();
    void encodings();
    void bytesKept_data();
    void bytesKept();
    void bytesOutliveTheirSource_data() { bytesKept_data(); }
    void bytesOutliveTheirSource();
    void lookupsFollowEdits();
    void mixedEncodingLines();
    void newLines_data();
    void newLines();
    void randomFilesKeepEveryValue();
    void fuzzFindingsKeepEveryValue_data();
    void fuzzFindingsKeepEveryValue();
    void removeAndList();
    void repeatedWritesGiveCheckedBytes_data();
    void repeatedWritesGiveCheckedBytes();
};

namespace {

// Files written by hand or by Windows: odd spacing, comments, repeats, mixed line ends.
const char kHandFile[] =
    "; settings\r\n"
    "stray=before any section\r\n"
    "[Show]\r\n"
    "Calendar = 0 \r\n"
    "calendar=1\r\n"
    "  RefFile\t=\t\"quoted\"\r\n"
    "Single='single'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Url=a=b\r\n"
    "\r\n"
    "[ tabname ]\n"
    "01=メモ帳\r"
    "[SHOW]\r\n"
    "Calendar=7\r\n"
    "Later=only in the repeat\r\n"
    "[Open\r\n"
    "Key=no closing bracket\r\n";

}  // namespace

void TestIniFile::reading_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    QTest::newRow("blanks around key and value") << "show" << "CALENDAR" << true << "0";
    QTest::newRow("first key wins") << "Show" << "Calendar" << true << "0";
    QTest::newRow("quotes stripped") << "Show" << "RefFile" << true << "quoted";
    QTest::newRow("single quotes stripped") << "Show" << "Single" << true << "single";
    QTest::newRow("empty value") << "Show" << "Empty" << true << "";
    QTest::newRow("line without =") << "Show" << "NoEquals" << false << "";
    QTest::newRow("= inside value") << "Show" << "Url" << true << "a=b";
    QTest::newRow("bare CR and LF ends") << "TabName" << "01" << true << "メモ帳";
    QTest::newRow("repeated section ignored") << "Show" << "Later" << false << "";
    QTest::newRow("key before sections") << "" << "stray" << false << "";
    QTest::newRow("unclosed header") << "Open" << "Key" << true << "no closing bracket";
    QTest::newRow("missing section") << "Nowhere" << "Calendar" << false << "";
    // Only ASCII letters fold: the Kelvin sign is not "k".
    QTest::newRow("no Unicode folding") << "Open" << QStringLiteral("\u212Aey") << false << "";
}

void TestIniFile::reading()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    const IniFile ini = IniFile::fromBytes(QByteArray(kHandFile));
    const auto v = ini.value(section, key);
    QCOMPARE(v.has_value(), found);
    if (found)
        QTEST(*v, "value");
}

void TestIniFile::editKeepsOtherLines_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray head = "; note\r\n[A]\r\nx = 1 ; keep\r\n  Y=2\r\n\r\n[B]\r\nz=3\r\n";
    QTest::newRow("replace in place, key spelling kept")
        << "a" << "y" << "20" << QByteArray("; note\r\n[A]\r\nx = 1 ; keep\r\n  Y=20\r\n\r\n[B]\r\nz=3\r\n");
    QTest::newRow("append after last line of section, before blank")
        << "A" << "New" << "v" << QByteArray("; note\r\n[A]\r\nx = 1 ; keep\r\n  Y=2\r\nNew=v\r\n\r\n[B]\r\nz=3\r\n");
    QTest::newRow("append to last section")
        << "B" << "w" << "4" << QByteArray("; note\r\n[A]\r\nx = 1 ; keep\r\n  Y=2\r\n\r\n[B]\r\nz=3\r\nw=4\r\n");
    QTest::newRow("new section at end")
        << "C" << "k" << "" << QByteArray("; note\r\n[A]\r\nx = 1 ; keep\r\n  Y=2\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=\r\n");
    QTest::newRow("same value: nothing changes") << "B" << "Z" << "3" << head;
}

void TestIniFile::editKeepsOtherLines()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    const QByteArray head = "; note\r\n[A]\r\nx = 1 ; keep\r\n  Y=2\r\n\r\n[B]\r\nz=3\r\n";
    IniFile ini = IniFile::fromBytes(head);
    QCOMPARE(ini.setValue(section, key, value), expected != head);
    QCOMPARE(ini.toBytes(), expected);
    QCOMPARE(ini.value(section, key), std::optional<QString>(value));
}

// Every value must come back exactly as given; plain values must be stored as they are, so files
// shared with older versions keep reading the same.
void TestIniFile::valueRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain") << "hello" << "hello";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Windows path") << "C:\\new\\readme.txt" << "C:\\new\\readme.txt";
    QTest::newRow("percent in plain value") << "100%0A off" << "100%0A off";
    QTest::newRow("inner blanks") << "a  b" << "a  b";
    QTest::newRow("one leading quote") << "\"abc" << "\"abc";
    QTest::newRow("different quotes") << "\"abc'" << "\"abc'";
    QTest::newRow("brackets") << "[Section]" << "[Section]";
    QTest::newRow("Japanese") << "ＭＳ Ｐゴシック" << "ＭＳ Ｐゴシック";
    QTest::newRow("ideographic space kept plain") << "\u3000字\u3000" << "\u3000字\u3000";
    QTest::newRow("control characters") << "a\x1a\x1c\x7f\tb" << "a\x1a\x1c\x7f\tb";
    QTest::newRow("leading blank") << "  lead" << "\"  lead\"";
    QTest::newRow("trailing tab") << "trail\t" << "\"trail\t\"";
    QTest::newRow("only blanks") << "   " << "\"   \"";
    QTest::newRow("double-quoted") << "\"q\"" << "\"\"q\"\"";
    QTest::newRow("single-quoted") << "'q'" << "\"'q'\"";
    QTest::newRow("lone quote pair") << "\"\"" << "\"\"\"\"";
    QTest::newRow("line breaks") << "a\r\nb\nc\rd" << "\"a%0D%0Ab%0Ac%0Dd\"";
    QTest::newRow("percent when quoted") << " 50%0A " << "\" 50%250A \"";
}

void TestIniFile::valueRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QCOMPARE(IniFile::encodeValue(value), stored);
    IniFile ini;
    QVERIFY(ini.setValue(QStringLiteral("S"), QStringLiteral("k"), value));
    QVERIFY(ini.setValue(QStringLiteral("S"), QStringLiteral("after"), QStringLiteral("x")));
    const IniFile back = IniFile::fromBytes(ini.toBytes());
    QCOMPARE(back.lines().size(), 3);
    QCOMPARE(back.value(QStringLiteral("s"), QStringLiteral("K")), std::optional<QString>(value));
    QCOMPARE(back.value(QStringLiteral("s"), QStringLiteral("after")), std::optional<QString>(QStringLiteral("x")));
}

void TestIniFile::lineBreaksCannotInject()
{
    IniFile ini = IniFile::fromBytes("[Search]\r\nString=old\r\n[ShowZetto]\r\nCount=3\r\n");
    const QString evil = QStringLiteral("x\r\n[ShowZetto]\r\nCount=9\n[Evil]\rk=v");
    QVERIFY(ini.setValue(QStringLiteral("Search"), QStringLiteral("String"), evil));
    const IniFile back = IniFile::fromBytes(ini.toBytes());
    QCOMPARE(back.lines().size(), 4);
    QCOMPARE(back.sections(), QStringList({QStringLiteral("Search"), QStringLiteral("ShowZetto")}));
    QCOMPARE(back.value(QStringLiteral("ShowZetto"), QStringLiteral("Count")), std::optional<QString>(QStringLiteral("3")));
    QCOMPARE(back.value(QStringLiteral("Search"), QStringLiteral("String")), std::optional<QString>(evil));

    // Names with line breaks or brackets are refused rather than written.
    QVERIFY(!ini.setValue(QStringLiteral("A]\r\n[B"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(!ini.setValue(QStringLiteral("A"), QStringLiteral("k=v\r\nx"), QStringLiteral("v")));
    QVERIFY(!ini.setValue(QStringLiteral("A"), QStringLiteral(""), QStringLiteral("v")));
    QCOMPARE(IniFile::fromBytes(ini.toBytes()).lines().size(), 4);
}

void TestIniFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("main");       // TextEncoding new lines are written in
    QTest::addColumn<int>("afterEmoji"); // TextEncoding of the file once it holds an emoji

    const QString text = QStringLiteral("[TabName]\r\n01=予定表～①\r\n");
    const int cp932 = int(TextEncoding::Cp932), utf8 = int(TextEncoding::Utf8), bom = int(TextEncoding::Utf8Bom);
    QTest::newRow("code page 932") << encodeText(text, TextEncoding::Cp932) << cp932 << bom;
    QTest::newRow("UTF-8") << encodeText(text, TextEncoding::Utf8) << utf8 << utf8;
    QTest::newRow("UTF-8 with mark") << encodeText(text, TextEncoding::Utf8Bom) << bom << bom;
    QTest::newRow("UTF-16 LE") << encodeText(text, TextEncoding::Utf16LE) << int(TextEncoding::Utf16LE) << int(TextEncoding::Utf16LE);
    QTest::newRow("UTF-16 BE") << encodeText(text, TextEncoding::Utf16BE) << int(TextEncoding::Utf16BE) << int(TextEncoding::Utf16BE);
}

void TestIniFile::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, main);
    QFETCH(int, afterEmoji);
    IniFile ini = IniFile::fromBytes(bytes);
    QCOMPARE(ini.value(QStringLiteral("TabName"), QStringLiteral("01")), std::optional<QString>(QStringLiteral("予定表～①")));
    QCOMPARE(int(ini.writeEncoding()), main);
    QVERIFY(!ini.hadInvalidBytes());
    // Japanese goes in the file's own encoding, after the unchanged bytes.
    IniFile more = ini;
    QVERIFY(more.setValue(QStringLiteral("TabName"), QStringLiteral("02"), QStringLiteral("日記")));
    QCOMPARE(more.toBytes(), encodeText(QStringLiteral("[TabName]\r\n01=予定表～①\r\n02=日記\r\n"), TextEncoding(main)));
    // A character the encoding cannot hold turns the whole file into UTF-8 with a mark.
    QVERIFY(ini.setValue(QStringLiteral("TabName"), QStringLiteral("02"), QStringLiteral("😀 emoji")));
    const QByteArray out = ini.toBytes();
    QCOMPARE(out, encodeText(QStringLiteral("[TabName]\r\n01=予定表～①\r\n02=😀 emoji\r\n"), TextEncoding(afterEmoji)));
    const IniFile back = IniFile::fromBytes(out);
    QCOMPARE(back.value(QStringLiteral("TabName"), QStringLiteral("01")), std::optional<QString>(QStringLiteral("予定表～①")));
    QCOMPARE(back.value(QStringLiteral("TabName"), QStringLiteral("02")), std::optional<QString>(QStringLiteral("😀 emoji")));
}

namespace {

QByteArray sjis(const char *utf8) { return encodeText(QString::fromUtf8(utf8), TextEncoding::Cp932); }
QByteArray utf8(const char *s) { return QByteArray(s); }

// A UTF-8 settings file in which another program wrote one line in code page 932.
QByteArray mixedFile()
{
    return utf8("[TabName]\r\n01=仕事\r\n02=買い物\r\n") + sjis("03=日記\r\n")
           + utf8("[FontMemo]\r\nName=ＭＳ ゴシック\r\n");
}

}  // namespace

// Files that are read and written back unchanged keep every byte, whatever they hold.
void TestIniFile::bytesKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("mixed encodings") << mixedFile() << false;
    QTest::newRow("code page 932 bad bytes") << QByteArray("[A]\r\nk=\x81 \xff\xfd\r\nj=\x82") << true;
    QTest::newRow("UTF-8 stray byte") << utf8("[A]\r\nk=仕事\xff\r\n") << true;
    QTest::newRow("mixed line ends, no final break") << utf8("[A]\nk=1\rj=2\r\n\r\nx=3") << false;
    QTest::newRow("NUL bytes") << QByteArray("[A]\r\nk=a\0b\r\n", 12) << false;
    QTest::newRow("UTF-16 odd count") << QByteArray("\xff\xfe[\0A\0]\0\r\0\n\0k\0=\0\x01", 17) << true;
    QTest::newRow("UTF-8 mark, code page 932 line") << utf8("\xef\xbb\xbf[A]\r\n") + sjis("k=日記\r\n") << true;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestIniFile::bytesKept()
{
    QFETCH(QByteArray, bytes);
    IniFile ini = IniFile::fromBytes(bytes);
    QTEST(ini.hadInvalidBytes(), "invalid");
    QCOMPARE(ini.toBytes(), bytes);
    // Writing a value the file already holds changes nothing.
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section))
            QVERIFY(!ini.setValue(section, key, *ini.value(section, key)));
    }
    QCOMPARE(ini.toBytes(), bytes);
}

// The parsed file keeps the bytes it was read from even when they were only a view of memory the
// caller then reuses, and a copy keeps them after the original is gone.
void TestIniFile::bytesOutliveTheirSource()
{
    QFETCH(QByteArray, bytes);
    QByteArray scratch = bytes;
    scratch.detach();
    std::optional<IniFile> copy;
    {
        const IniFile ini = IniFile::fromBytes(QByteArray::fromRawData(scratch.constData(), scratch.size()));
        copy = ini;
    }
    scratch.fill('#');
    QCOMPARE(copy->toBytes(), bytes);
}

// Keys are found by line: an edit that adds or removes lines in one section must not send a later
// lookup in another section to the wrong line.
void TestIniFile::lookupsFollowEdits()
{
    IniFile ini = IniFile::fromBytes(QByteArray("[A]\r\na=1\r\n[B]\r\nb=2\r\nc=3\r\n[C]\r\nd=4\r\n"));
    QCOMPARE(ini.value(u"B"_qs, u"c"_qs), std::optional<QString>(u"3"_qs));
    QVERIFY(ini.setValue(u"A"_qs, u"new"_qs, u"x"_qs));  // a line more before [B]
    QCOMPARE(ini.value(u"b"_qs, u"C"_qs), std::optional<QString>(u"3"_qs));
    QVERIFY(ini.setValue(u"B"_qs, u"c"_qs, u"30"_qs));
    QVERIFY(ini.removeKey(u"A"_qs, u"a"_qs));  // a line fewer
    QCOMPARE(ini.value(u"C"_qs, u"d"_qs), std::optional<QString>(u"4"_qs));
    QCOMPARE(ini.keys(u"B"_qs), QStringList({u"b"_qs, u"c"_qs}));
    QCOMPARE(ini.toBytes(), QByteArray("[A]\r\nnew=x\r\n[B]\r\nb=2\r\nc=30\r\n[C]\r\nd=4\r\n"));
}

void TestIniFile::mixedEncodingLines()
{
    IniFile ini = IniFile::fromBytes(mixedFile());
    QCOMPARE(ini.value(QStringLiteral("TabName"), QStringLiteral("01")), std::optional<QString>(QStringLiteral("仕事")));
    QCOMPARE(ini.value(QStringLiteral("TabName"), QStringLiteral("02")), std::optional<QString>(QStringLiteral("買い物")));
    QCOMPARE(ini.value(QStringLiteral("TabName"), QStringLiteral("03")), std::optional<QString>(QStringLiteral("日記")));
    QCOMPARE(ini.value(QStringLiteral("FontMemo"), QStringLiteral("Name")), std::optional<QString>(QStringLiteral("ＭＳ ゴシック")));
    QCOMPARE(ini.writeEncoding(), TextEncoding::Utf8);

    // One edit changes that line only; the code page 932 line keeps its bytes.
    IniFile edited = ini;
    QVERIFY(edited.setValue(QStringLiteral("TabName"), QStringLiteral("02"), QStringLiteral("旅行")));
    QCOMPARE(edited.toBytes(), QByteArray(mixedFile()).replace(utf8("02=買い物"), utf8("02=旅行")));
    // The code page 932 line itself, once changed, is written in the file's main encoding.
    QVERIFY(edited.setValue(QStringLiteral("TabName"), QStringLiteral("03"), QStringLiteral("日記帳")));
    const QByteArray out = edited.toBytes();
    QCOMPARE(out, utf8("[TabName]\r\n01=仕事\r\n02=旅行\r\n03=日記帳\r\n[FontMemo]\r\nName=ＭＳ ゴシック\r\n"));
    // A two-byte UTF-8 value reads right in a file whose other lines are UTF-8.
    QVERIFY(ini.setValue(QStringLiteral("Search"), QStringLiteral("String"), QStringLiteral("café")));
    const IniFile back = IniFile::fromBytes(ini.toBytes());
    QVERIFY(ini.toBytes().startsWith(mixedFile()));
    QCOMPARE(back.value(QStringLiteral("Search"), QStringLiteral("String")), std::optional<QString>(QStringLiteral("café")));
    QCOMPARE(back.value(QStringLiteral("TabName"), QStringLiteral("03")), std::optional<QString>(QStringLiteral("日記")));
}

// Changed and new lines never make another line read otherwise.
void TestIniFile::newLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("value");  // for A/new
    QTest::addColumn<QByteArray>("expected");

    const QByteArray bom("\xef\xbb\xbf");
    const QByteArray ascii("[A]\r\nk=x\r\n");
    QTest::newRow("ASCII file, Japanese: UTF-8") << ascii << QStringLiteral("仕事") << ascii + utf8("new=仕事\r\n");
    // "café" alone in UTF-8 is also valid code page 932 (cafﾃｩ): a mark makes it certain.
    QTest::newRow("ASCII file, two-byte UTF-8: mark") << ascii << QStringLiteral("café") << bom + ascii + utf8("new=café\r\n");
    QTest::newRow("code page 932 file, Japanese") << sjis("[A]\r\nk=予定\r\n") << QStringLiteral("日記") << sjis("[A]\r\nk=予定\r\nnew=日記\r\n");
    QTest::newRow("code page 932 file, half-width katakana") << sjis("[A]\r\nk=予定\r\n") << QStringLiteral("ﾃｽﾄｱ") << sjis("[A]\r\nk=予定\r\nnew=ﾃｽﾄｱ\r\n");
    QTest::newRow("code page 932 file, emoji: all UTF-8 with mark") << sjis("[A]\r\nk=予定\r\n") << QStringLiteral("😀") << bom + utf8("[A]\r\nk=予定\r\nnew=😀\r\n");
    QTest::newRow("katakana-only file stays code page 932") << sjis("[A]\r\nk=ﾃｽﾄｱ\r\n") << QStringLiteral("仕事") << sjis("[A]\r\nk=ﾃｽﾄｱ\r\nnew=仕事\r\n");
    QTest::newRow("no final break") << QByteArray("[A]\r\nk=x") << QStringLiteral("y") << QByteArray("[A]\r\nk=x\r\nnew=y\r\n");
    QTest::newRow("UTF-16 BE") << encodeText(QStringLiteral("[A]\nk=x\n"), TextEncoding::Utf16BE) << QStringLiteral("予定")
                               << encodeText(QStringLiteral("[A]\nk=x\nnew=予定\r\n"), TextEncoding::Utf16BE);
    // The stray byte of an odd-length UTF-16 file stays last, or every line after it is shifted.
    const auto le = [](const char *text) { return encodeBody(QString::fromUtf8(text), TextEncoding::Utf16LE); };
    const QByteArray utf16 = encodeText(QStringLiteral("[A]\r\nk=x\r\n"), TextEncoding::Utf16LE);
    QTest::newRow("UTF-16 odd count, stray byte alone") << utf16 + '\x0d' << QStringLiteral("v") << utf16 + le("new=v\r\n") + '\x0d';
    QTest::newRow("UTF-16 odd count, stray byte ends a line") << utf16 + le("j=y") + '\x41' << QStringLiteral("v")
                                                              << utf16 + le("new=v\r\nj=y") + '\x41';
    // A stand-in of an ASCII byte (EF 61 has no character) reads as "a" under a mark: the file keeps
    // its bytes and only the line code page 932 cannot hold is in UTF-8, which it decides alone.
    const QByteArray invalidPair("[A]\r\nk=\xe4\xba\x35\xef\x61\r\n");
    QTest::newRow("code page 932 file with an invalid pair, U+FFFD") << invalidPair << QStringLiteral("x\uFFFDy")
                                                                     << invalidPair + utf8("new=x\uFFFDy\r\n");
    // Lines that only UTF-8 can hold are no evidence of the file's encoding: a second emoji line
    // must not turn the half-width katakana (valid two-byte UTF-8 too) into other letters.
    const QByteArray katakana = sjis("[A]\r\nk=予定\r\nh=ﾃｽﾄｱ\r\n") + "b=\xe4\xba\x35\xef\x61\r\n" + utf8("e=😀\r\n");
    QTest::newRow("code page 932 file with emoji lines keeps its katakana") << katakana << QStringLiteral("🎉")
                                                                            << katakana + utf8("new=🎉\r\n");
}

void TestIniFile::newLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    const IniFile before = IniFile::fromBytes(bytes);
    IniFile ini = before;
    QVERIFY(ini.setValue(QStringLiteral("A"), QStringLiteral("new"), value));
    const QByteArray out = ini.toBytes();
    QCOMPARE(out.toHex(' '), expected.toHex(' '));
    const IniFile back = IniFile::fromBytes(out);
    QCOMPARE(back.value(QStringLiteral("A"), QStringLiteral("new")), std::optional<QString>(value));
    for (const QString &key : before.keys(QStringLiteral("A")))
        QCOMPARE(back.value(QStringLiteral("A"), key), before.value(QStringLiteral("A"), key));
}

// Files made of lines in every encoding, with every kind of break: unchanged they keep their bytes;
// with one value set, that value reads back and no other value reads otherwise.
void TestIniFile::randomFilesKeepEveryValue()
{
    const QList<QByteArray> values = {
        "x", utf8("仕事"), sjis("日記"), sjis("ﾃｽﾄｱ"), utf8("café"), QByteArray("\x81 \xff"), utf8("ＭＳ ゴシック"),
        QByteArray("\xe6\x97\xa5\xff"), utf8("😀"), sjis("①髙"),
    };
    const QStringList newValues = {QStringLiteral("新しい"), QStringLiteral("ﾃｽﾄ"), QStringLiteral("café"),
                                   QStringLiteral("😀"), QStringLiteral("plain"), QStringLiteral("①")};
    const QList<QByteArray> breaks = {"\r\n", "\n", "\r"};
    QRandomGenerator rng(12);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = rng.bounded(6) == 0 ? QByteArray("\xef\xbb\xbf") : QByteArray();
        bytes += "[S]" + breaks[rng.bounded(3)];
        const int keys = int(rng.bounded(1, 6));
        for (int k = 0; k < keys; ++k)
            bytes += "k" + QByteArray::number(k) + "=" + values[rng.bounded(values.size())] + breaks[rng.bounded(3)];
        if (rng.bounded(3) == 0)
            bytes.chop(1);
        const IniFile before = IniFile::fromBytes(bytes);
        QCOMPARE(before.toBytes(), bytes);
        IniFile ini = before;
        const QString key = rng.bounded(2) ? QStringLiteral("k0") : QStringLiteral("new");
        const QString value = newValues[rng.bounded(newValues.size())];
        ini.setValue(QStringLiteral("S"), key, value);
        const IniFile back = IniFile::fromBytes(ini.toBytes());
        QCOMPARE(back.value(QStringLiteral("S"), key), std::optional<QString>(value));
        for (int k = 0; k < keys; ++k) {
            const QString other = QStringLiteral("k%1").arg(k);
            if (other != key)
                QVERIFY2(back.value(QStringLiteral("S"), other) == before.value(QStringLiteral("S"), other),
                         bytes.toHex(' ').constData());
        }
    }
}

// Settings files the fuzzer once broke: one value set must read back, and every other value and
// the file's own bytes must stay.
void TestIniFile::fuzzFindingsKeepEveryValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QDir dir(QStringLiteral(ZETTO_TEST_DATA "/../../fuzz/seeds/regressions"));
    const QStringList names = dir.entryList({QStringLiteral("ini-*")}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(name)) << f.readAll();
    }
}

void TestIniFile::fuzzFindingsKeepEveryValue()
{
    QFETCH(QByteArray, bytes);
    const IniFile ini = IniFile::fromBytes(bytes);
    QCOMPARE(ini.toBytes().toHex(' '), bytes.toHex(' '));
    const QString value = QString::fromUtf8(bytes.right(48));
    IniFile edited = ini;
    QVERIFY(edited.setValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), value));
    const IniFile back = IniFile::fromBytes(edited.toBytes());
    // A character of the stand-in range in a new value is written as the byte it stands for.
    QString expected = value;
    for (QChar &c : expected) {
        if (c.unicode() >= 0xF700 && c.unicode() <= 0xF77F)
            c = QChar(char16_t(c.unicode() - 0xF700));
    }
    const std::optional<QString> got = back.value(QStringLiteral("Fuzz"), QStringLiteral("Key"));
    QVERIFY(got.has_value());
    if (*got != value)
        QCOMPARE(*got, expected);
    bool allSame = true;
    for (const QString &s : ini.sections()) {
        for (const QString &k : ini.keys(s))
            allSame = allSame && back.value(s, k) == ini.value(s, k);
    }
    QVERIFY(allSame);
}

void TestIniFile::removeAndList()
{
    IniFile ini = IniFile::fromBytes(QByteArray(kHandFile));
    QCOMPARE(ini.sections(), QStringList({QStringLiteral("Show"), QStringLiteral("tabname"), QStringLiteral("Open")}));
    QCOMPARE(ini.keys(QStringLiteral("show")),
             QStringList({QStringLiteral("Calendar"), QStringLiteral("RefFile"), QStringLiteral("Single"),
                          QStringLiteral("Empty"), QStringLiteral("Url")}));
    QVERIFY(ini.removeKey(QStringLiteral("Show"), QStringLiteral("calendar")));
    // The second spelling of the key is now the first occurrence.
    QCOMPARE(ini.value(QStringLiteral("Show"), QStringLiteral("Calendar")), std::optional<QString>(QStringLiteral("1")));
    QVERIFY(ini.removeSection(QStringLiteral("TABNAME")));
    QVERIFY(!ini.removeSection(QStringLiteral("TabName")));
    QVERIFY(!ini.contains(QStringLiteral("TabName"), QStringLiteral("01")));
    // The repeat of [Show] becomes visible only once the first [Show] is gone.
    QVERIFY(ini.removeSection(QStringLiteral("Show")));
    QCOMPARE(ini.value(QStringLiteral("Show"), QStringLiteral("Calendar")), std::optional<QString>(QStringLiteral("7")));
    QCOMPARE(ini.lines().first(), QStringLiteral("; settings"));
}

// A copy shares the parsed lines with its original; a key looked up in one must still be found,
// and changed in place, in the other (a lost lookup adds the key a second time).
void TestIniFile::copiesLookUpKeysOnTheirOwn()
{
    const IniFile original = IniFile::fromBytes("[Zetto]\r\nA=1\r\n[Sound]\r\nAlarm=a\r\nSchedule2=gone\r\n[Separation]\r\nX=1\r\n");
    IniFile copy = original;
    QCOMPARE(original.value(QStringLiteral("Sound"), QStringLiteral("Alarm")), std::optional<QString>(u"a"_qs));
    QCOMPARE(copy.value(QStringLiteral("Sound"), QStringLiteral("Schedule2")), std::optional<QString>(u"gone"_qs));
    QVERIFY(copy.setValue(QStringLiteral("Sound"), QStringLiteral("Schedule2"), QString()));
    QCOMPARE(copy.toBytes(), QByteArray("[Zetto]\r\nA=1\r\n[Sound]\r\nAlarm=a\r\nSchedule2=\r\n[Separation]\r\nX=1\r\n"));
    QCOMPARE(original.value(QStringLiteral("Sound"), QStringLiteral("Schedule2")), std::optional<QString>(u"gone"_qs));
}

QTEST_APPLESS_MAIN(TestIniFile)
#include "test_inifile.moc"

// A log rewritten every few seconds: after the first write, edits of ASCII lines skip the read-back
// check. Each write must still give the bytes the checked path gives, and read back as written.
// The edits are "section/key=value" steps, each followed by a write.
void TestIniFile::repeatedWritesGiveCheckedBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("edits");
    const auto cp932 = [](const char *s) { return encodeText(QString::fromUtf8(s), TextEncoding::Cp932); };
    const QStringList stamps = {u"738886/E=100"_qs, u"738886/E=200"_qs, u"738887/S=300"_qs, u"738887/E=400"_qs};
    QTest::newRow("code page 932 log") << cp932("[738886]\r\nS=1\r\nE=2\r\nM=会議の日\r\n") << stamps;
    QTest::newRow("UTF-8 without a mark") << QByteArray("[738886]\r\nS=1\r\nE=2\r\nM=\xE4\xBC\x9A\xE8\xAD\xB0\r\n") << stamps;
    QTest::newRow("UTF-16 LE with a mark")
        << (QByteArray("\xFF\xFE") + encodeText(u"[738886]\r\nS=1\r\nE=2\r\nM=会議\r\n"_qs, TextEncoding::Utf16LE)) << stamps;
    QTest::newRow("last line without a break") << QByteArray("[738886]\r\nS=1\nE=2") << stamps;
    QTest::newRow("new file") << QByteArray() << stamps;
    // ﾃｽﾄｱ in code page 932 is valid UTF-8 too: it reads by the lines that decide. Replacing those
    // (non-ASCII) lines with ASCII ones tips the count toward UTF-8: the check must run again.
    QByteArray tip = cp932("[A]\r\nk=ﾃｽﾄｱ\r\nb=日本\r\nd=漢字\r\n");
    tip += "c=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n";
    QTest::newRow("ASCII over the lines that decide") << tip << QStringList{u"A/x=1"_qs, u"A/b=2"_qs, u"A/d=3"_qs, u"A/x=4"_qs};
    QTest::newRow("a non-ASCII value between stamps")
        << cp932("[738886]\r\nE=2\r\n") << QStringList{u"738886/E=3"_qs, u"738886/M=日記"_qs, u"738886/E=4"_qs};
}

void TestIniFile::repeatedWritesGiveCheckedBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, edits);
    IniFile ini = IniFile::fromBytes(file);
    const QString tipValue = ini.value(u"A"_qs, u"k"_qs, QString());
    for (const QString &edit : edits) {
        const qsizetype slash = edit.indexOf(u'/'), eq = edit.indexOf(u'=');
        ini.setValue(edit.left(slash), edit.mid(slash + 1, eq - slash - 1), edit.mid(eq + 1));
        const QByteArray bytes = ini.toBytes();
        QCOMPARE(bytes, ini.toBytesChecked());
        const IniFile back = IniFile::fromBytes(bytes);
        QCOMPARE(back.lines(), ini.lines());
    }
    if (!tipValue.isEmpty())
        QCOMPARE(IniFile::fromBytes(ini.toBytes()).value(u"A"_qs, u"k"_qs, QString()), tipValue);
}
