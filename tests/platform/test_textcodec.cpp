#include <QtTest>

#include "platform/AtomicFile.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"

using namespace zt;

Q_DECLARE_METATYPE(zt::TextEncoding)

class TestTextCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The built-in code page 932 table is checked against Qt's converter.
    void initTestCase() { QVERIFY(QStringDecoder("windows-31j").isValid()); }
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void lossless_data();
    void lossless();
    void splitLines_data();
    void splitLines();
    void lossless_bytes_data();
    void lossless_bytes();
    void randomBytesRoundTrip();
    void cp932TableMatchesConverter();
    void cp932Duplicates();
    void cp932EncodeMatchesConverter();
    void utf16StandInRunKeepsAlignment();
    void encodeEdited_data();
    void encodeEdited();
    void lineDetection_data();
    void lineDetection();
    void atomicWriteKeepsOldFileOnFailure();
    void singleInstance();
};

// decode() runs each row in both directions, so the bytes listed must also be what the encoder
// writes for that text. A second spelling of a character would fail here; those have their own
// test in cp932Duplicates().
void TestTextCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("invalid");

    // The second byte of the first pair is 0x5C, the code of a backslash. It must be read as part
    // of the pair, while the same byte on its own, a few rows down, is a backslash.
    QTest::newRow("cp932 予定") << QByteArray("\x97\x5c\x92\xe8") << QString::fromUtf8("予定") << TextEncoding::Cp932 << false;
    QTest::newRow("cp932 wave dash") << QByteArray("\x81\x60") << QString::fromUtf8("～") << TextEncoding::Cp932 << false;
    QTest::newRow("cp932 circled one") << QByteArray("\x87\x40") << QString::fromUtf8("①") << TextEncoding::Cp932 << false;
    QTest::newRow("cp932 taka") << QByteArray("\xfb\xfc") << QString::fromUtf8("髙") << TextEncoding::Cp932 << false;
    // The literal is split because "b" is a hex digit and would otherwise be taken into the
    // escape.
    QTest::newRow("lone backslash") << QByteArray("a\x5c" "b") << QStringLiteral("a\\b") << TextEncoding::Cp932 << false;
    // Control characters keep their codes (ICU's table would rotate 0x1A, 0x1C and 0x7F).
    QTest::newRow("cp932 controls") << QByteArray("\x1a\x1c\x7f\x82\xa0") << QString::fromUtf8("\x1a\x1c\x7f" "あ") << TextEncoding::Cp932 << false;
    QTest::newRow("ascii only") << QByteArray("abc\r\n") << QStringLiteral("abc\r\n") << TextEncoding::Cp932 << false;
    QTest::newRow("utf8 without mark") << QByteArray("\xe4\xba\x88\xe5\xae\x9a") << QString::fromUtf8("予定") << TextEncoding::Utf8 << false;
    QTest::newRow("utf8 mark") << QByteArray("\xef\xbb\xbf\xe4\xba\x88") << QString::fromUtf8("予") << TextEncoding::Utf8Bom << false;
    QTest::newRow("utf16le mark") << QByteArray("\xff\xfe\x88\x4e\x9a\x5b", 6) << QString::fromUtf8("予定") << TextEncoding::Utf16LE << false;
    QTest::newRow("utf16be mark") << QByteArray("\xfe\xff\x4e\x88\x5b\x9a", 6) << QString::fromUtf8("予定") << TextEncoding::Utf16BE << false;
    // A multibyte sequence cut short is not valid UTF-8, so the bytes fall to code page 932.
    QTest::newRow("truncated utf8") << QByteArray("\xe4\xba") << QString::fromUtf8("莠") << TextEncoding::Cp932 << false;
    QTest::newRow("truncated cp932") << QByteArray("a\x97") << (QStringLiteral("a") + standInFor(0x97)) << TextEncoding::Cp932 << true;
    // Half-width katakana are valid UTF-8 of two-byte sequences, and stay code page 932.
    QTest::newRow("half-width katakana") << QByteArray("\xc3\xbd\xc4\xb1 ok") << QString::fromUtf8("ﾃｽﾄｱ ok") << TextEncoding::Cp932 << false;
    QTest::newRow("utf8 without mark, one stray FF") << QByteArray("\xe4\xba\x88\xff\xe5\xae\x9a") << (QString::fromUtf8("予") + standInFor(0xFF) + QString::fromUtf8("定")) << TextEncoding::Utf8 << true;
    // Code page 932 has no character at 0x80, so these two bytes can only be UTF-8. In the next
    // row C3 and A9 are both half-width katakana, and code page 932 wins.
    QTest::newRow("utf8 two-byte, not code page 932") << QByteArray("\xc3\x80") << QString::fromUtf8("À") << TextEncoding::Utf8 << false;
    QTest::newRow("utf8 two-byte, valid code page 932") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("cafﾃｩ") << TextEncoding::Cp932 << false;
    // Three bad bytes are more than a stray byte or two: a code page 932 line in a UTF-8 file.
    const QByteArray mixed = "\xe4\xba\x88\x93\xfa\x8b\x4c";
    // The expected text comes from the decoder itself, told to use code page 932. The row
    // therefore checks which encoding is chosen, not the characters that result. Read as pairs the
    // bytes are E4 BA, 88 93 and FA 8B, followed by a plain 4C.
    bool mixedInvalid = false;
    const QString mixedText = decodeAs(mixed, TextEncoding::Cp932, &mixedInvalid);
    QTest::newRow("utf8 with a code page 932 word") << mixed << mixedText << TextEncoding::Cp932 << mixedInvalid;
    QTest::newRow("empty") << QByteArray() << QString() << TextEncoding::Cp932 << false;
}

void TestTextCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, invalid);
    const DecodedText d = decodeText(bytes);
    QTEST(d.encoding, "encoding");
    QCOMPARE(d.hadInvalidBytes, invalid);
    QCOMPARE(d.text, text);
    // inspectText() must agree with decodeText() on encoding and bad bytes.
    QTEST(inspectText(bytes).encoding, "encoding");
    QCOMPARE(inspectText(bytes).hadInvalidBytes, invalid);
    // Going back must give the same bytes, including those of the rows marked invalid.
    QCOMPARE(encodeText(d.text, d.encoding), bytes);
}

void TestTextCodec::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    // The sample holds a pair with 0x5C as second byte, a real backslash, vendor characters and a
    // CR LF, so a slip in any of these shows up in one text.
    const QString jp = QString::fromUtf8("予定～①髙\\ \r\nabc");
    QTest::newRow("cp932") << jp << TextEncoding::Cp932;
    QTest::newRow("cp932 controls") << QString::fromUtf8("\x1a\x1c\x7f\x1b") << TextEncoding::Cp932;
    QTest::newRow("utf8") << jp << TextEncoding::Utf8;
    QTest::newRow("utf8 mark") << jp << TextEncoding::Utf8Bom;
    // The UTF-16 rows use an accent and an emoji, which code page 932 cannot hold; the emoji takes
    // two units, a surrogate pair.
    QTest::newRow("utf16le") << QString::fromUtf8("é😀予") << TextEncoding::Utf16LE;
    QTest::newRow("utf16be") << QString::fromUtf8("é😀予") << TextEncoding::Utf16BE;
}

void TestTextCodec::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);
    bool ok = false;
    const QByteArray bytes = encodeText(text, encoding, &ok);
    QVERIFY(ok);
    // For an encoding without a mark the prefix is empty and this holds for whatever bytes follow.
    QVERIFY(bytes.startsWith(byteOrderMark(encoding)));
    const DecodedText d = decodeText(bytes);
    QCOMPARE(d.text, text);
    // The encoding has to be found again from the bytes alone. Text that also reads as valid code
    // page 932, such as "café" in UTF-8 without a mark, would not pass here.
    QCOMPARE(d.encoding, encoding);
}

void TestTextCodec::lossless_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cp932");
    QTest::newRow("japanese") << QString::fromUtf8("予定①髙～") << true;
    QTest::newRow("accent") << QString::fromUtf8("café") << false;
    QTest::newRow("emoji") << QString::fromUtf8("😀") << false;
    QTest::newRow("hangul") << QString::fromUtf8("한") << false;
}

void TestTextCodec::lossless()
{
    QFETCH(QString, text);
    QFETCH(bool, cp932);
    QCOMPARE(canEncode(text, TextEncoding::Cp932), cp932);
    TextEncoding used = TextEncoding::Cp932;
    // Code page 932 is the wish, not a promise. If one character does not fit, the whole text is
    // written as UTF-8 with a mark, and "used" reports the change.
    const QByteArray bytes = encodeForWrite(text, TextEncoding::Cp932, &used);
    QCOMPARE(used, cp932 ? TextEncoding::Cp932 : TextEncoding::Utf8Bom);
    // Whatever was chosen, nothing is lost.
    QCOMPARE(decodeText(bytes).text, text);
}

void TestTextCodec::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lf") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("cr") << "a\rb\r" << QStringList{"a", "b"};
    // CR LF ends "a", the next LF ends an empty line, a lone CR ends "b" and the last CR LF ends
    // another empty line. That makes four lines; a break at the very end does not start a fifth.
    QTest::newRow("mixed blank") << "a\r\n\nb\r\r\n" << QStringList{"a", "", "b", ""};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestTextCodec::splitLines()
{
    QFETCH(QString, text);
    // The namespace is spelled out because the test slot of the same name hides the function
    // inside this class. The same goes for encodeEdited() further down.
    QTEST(zt::splitLines(text), "lines");
}

namespace {

QString standIns(std::initializer_list<uchar> bytes)
{
    QString s;
    for (uchar b : bytes)
        s += standInFor(b);
    return s;
}

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Every byte string decodes to text that encodes back to the same bytes; what cannot be decoded
// becomes stand-ins, and only that.
void TestTextCodec::lossless_bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    // The mark settles the encoding. Rows that consist mostly of malformed UTF-8 start with it, so
    // that they do not depend on how unmarked bytes are judged.
    const QByteArray bom8("\xef\xbb\xbf");
    QTest::newRow("cp932 lead then space") << QByteArray("\x81\x20x") << TextEncoding::Cp932 << standIns({0x81}) + u(" x");
    QTest::newRow("cp932 FF") << QByteArray("a\xff" "b") << TextEncoding::Cp932 << u("a") + standIns({0xff}) + u("b");
    QTest::newRow("cp932 FD FE") << QByteArray("\xfd\xfe") << TextEncoding::Cp932 << standIns({0xfd, 0xfe});
    QTest::newRow("cp932 80 A0") << QByteArray("\x80\xa0\x82\xa0") << TextEncoding::Cp932 << standIns({0x80, 0xa0}) + u("あ");
    QTest::newRow("cp932 lone lead at end") << QByteArray("\x82\xa0\x82") << TextEncoding::Cp932 << u("あ") + standIns({0x82});
    QTest::newRow("cp932 lead before line break") << QByteArray("\x82\r\n\x82\xa0") << TextEncoding::Cp932 << standIns({0x82}) + u("\r\nあ");
    QTest::newRow("cp932 unassigned pairs") << QByteArray("\x85\x40\xeb\x40\x82\xa0") << TextEncoding::Cp932 << standIns({0x85, 0x40, 0xeb, 0x40}) + u("あ");
    // The length is given because the text holds a NUL, at which a plain literal would be cut.
    QTest::newRow("cp932 NUL and controls") << QByteArray("a\0\x1a\x1c\x7f\x82\xa0", 7) << TextEncoding::Cp932 << QString::fromUtf16(u"a\0\x1a\x1c\x7f", 5) + u("あ");
    QTest::newRow("utf8 stray FF") << QByteArray("\xe6\x97\xa5\xff\n") << TextEncoding::Utf8 << u("日") + standIns({0xff}) + u("\n");
    QTest::newRow("utf8 overlong") << QByteArray("\xe6\x97\xa5\xc0\x80") << TextEncoding::Utf8 << u("日") + standIns({0xc0, 0x80});
    QTest::newRow("utf8 truncated at end") << QByteArray("\xe6\x97\xa5\xe6\x97") << TextEncoding::Utf8 << u("日") + standIns({0xe6, 0x97});
    // These three bytes would spell U+D800, half of a surrogate pair, which UTF-8 does not allow.
    // The next row would spell U+110000, one past the last code point.
    QTest::newRow("utf8 encoded surrogate") << bom8 + "\xed\xa0\x80" << TextEncoding::Utf8Bom << standIns({0xed, 0xa0, 0x80});
    QTest::newRow("utf8 above U+10FFFF") << bom8 + "\xf4\x90\x80\x80!" << TextEncoding::Utf8Bom << standIns({0xf4, 0x90, 0x80, 0x80}) + u("!");
    QTest::newRow("utf8 overlong three bytes") << bom8 + "\xe0\x80\xaf" << TextEncoding::Utf8Bom << standIns({0xe0, 0x80, 0xaf});
    QTest::newRow("utf8 genuine U+F7xx") << bom8 + "\xef\x9c\x80\xef\x9f\xbf" << TextEncoding::Utf8Bom << standIns({0xef, 0x9c, 0x80, 0xef, 0x9f, 0xbf});
    // One mark is taken off. The second belongs to the text as U+FEFF and has to survive the way
    // back.
    QTest::newRow("utf8 mark twice") << bom8 + bom8 + "a" << TextEncoding::Utf8Bom << QString(QChar(0xfeff)) + u("a");
    QTest::newRow("utf16le odd count") << QByteArray("\xff\xfe\x41\x00\x42", 5) << TextEncoding::Utf16LE << u("A") + standIns({0x42});
    QTest::newRow("utf16be odd count") << QByteArray("\xfe\xff\x00\x41\x42", 5) << TextEncoding::Utf16BE << u("A") + standIns({0x42});
    QTest::newRow("utf16le lone surrogates") << QByteArray("\xff\xfe\x00\xd8\x41\x00\x00\xdc", 8) << TextEncoding::Utf16LE << QString(QChar(0xd800)) + u("A") + QChar(0xdc00);
    QTest::newRow("utf16le U+F7xx unit") << QByteArray("\xff\xfe\x0d\xf7\x41\x00", 6) << TextEncoding::Utf16LE << standIns({0x0d, 0xf7}) + u("A");
    QTest::newRow("utf16be U+F7xx unit and odd byte") << QByteArray("\xfe\xff\xf7\x00\x01", 5) << TextEncoding::Utf16BE << standIns({0xf7, 0x00, 0x01});
}

void TestTextCodec::lossless_bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    const DecodedText d = decodeText(bytes);
    QCOMPARE(d.encoding, encoding);
    QCOMPARE(d.text, text);
    QCOMPARE(d.hadInvalidBytes, std::any_of(text.cbegin(), text.cend(), isStandIn));
    QCOMPARE(inspectText(bytes).encoding, d.encoding);
    QCOMPARE(inspectText(bytes).hadInvalidBytes, d.hadInvalidBytes);
    bool lossless = false;
    QCOMPARE(encodeText(d.text, d.encoding, &lossless), bytes);
    QVERIFY(lossless);
    // Unchanged text gives back the very bytes, and so does any edit that leaves these lines.
    QCOMPARE(zt::encodeEdited(bytes, d.text, TextEncoding::Cp932), bytes);
}

// Random bytes in every encoding. Lead bytes of the code page 932 rows that hold second spellings
// of characters (87, ED, EE, FA) are left out: those pairs are the documented exception.
void TestTextCodec::randomBytesRoundTrip()
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(1215);
    const QByteArray marks[] = {QByteArray(), QByteArray("\xef\xbb\xbf"), QByteArray("\xff\xfe"), QByteArray("\xfe\xff")};
    for (int round = 0; round < 4000; ++round) {
        // The rounds take turns between no mark and the three marks, which gives 1000 rounds for
        // each.
        QByteArray bytes = marks[round % 4];
        const int n = int(rng.bounded(1, 24));
        for (int i = 0; i < n; ++i) {
            uchar b = uchar(rng.bounded(256));
            // The filter looks at each byte, wherever it falls in a sequence, since the loop does
            // not know which will be read as lead bytes. Replacing them with FF also adds
            // undecodable bytes.
            if (b == 0x87 || b == 0xed || b == 0xee || b == 0xfa)
                b = 0xff;
            if (rng.bounded(4) == 0)  // plenty of ASCII and line breaks as well
                b = "a\r\n "[rng.bounded(4)];
            bytes += char(b);
        }
        const DecodedText d = decodeText(bytes);
        const DecodedText seen = inspectText(bytes);
        // Failures print the bytes in hex, because the random input appears nowhere else.
        if (seen.encoding != d.encoding || seen.hadInvalidBytes != d.hadInvalidBytes)
            QFAIL(qPrintable(QStringLiteral("inspected differently: %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
        const QByteArray back = encodeText(d.text, d.encoding);
        if (back != bytes)
            QFAIL(qPrintable(QStringLiteral("%1 -> %2 (%3)").arg(QString::fromLatin1(bytes.toHex(' ')),
                                                                  QString::fromLatin1(back.toHex(' ')),
                                                                  QLatin1String(encodingName(d.encoding)))));
        QCOMPARE(zt::encodeEdited(bytes, d.text, TextEncoding::Cp932), bytes);
    }
}

// Our code page 932 tables read every pair the converter knows, and nothing else.
void TestTextCodec::cp932TableMatchesConverter()
{
    int pairs = 0;
    // Lead bytes run from 81 to 9F and from E0 to FC. The second byte is tried over the whole span
    // from 40 to FC, so values that cannot end a pair are covered as well.
    for (int lead = 0x81; lead <= 0xfc; ++lead) {
        if (lead >= 0xa0 && lead < 0xe0)
            continue;  // half-width katakana and A0 are single bytes
        for (int trail = 0x40; trail <= 0xfc; ++trail) {
            QByteArray pair;
            pair += char(lead);
            pair += char(trail);
            // A new decoder for each pair starts without an error flag or half-read byte from the
            // pair before.
            QStringDecoder icu("windows-31j", QStringDecoder::Flag::Stateless);
            const QString expected = icu.decode(pair);
            // A pair counts as known if it gives exactly one character and that is not the
            // replacement character. Two bytes read as two characters are no pair.
            const bool known = !icu.hasError() && expected.size() == 1 && expected != QChar(0xfffd);
            bool invalid = false;
            const QString ours = decodeAs(pair, TextEncoding::Cp932, &invalid);
            if (known && ours.size() == 1) {
                QCOMPARE(ours, expected);
                ++pairs;
            } else {
                QVERIFY2(invalid, pair.toHex().constData());
            }
        }
    }
    // Guards against a run that compares nothing, for example if the converter rejected every
    // pair.
    QVERIFY(pairs > 7000);
}

// Pairs that spell a character a second time read as that character; an edit writes the pair
// Windows prefers, and only in the edited line.
void TestTextCodec::cp932Duplicates()
{
    const QByteArray nec = "\xed\x40\r\n\x87\x54\r\n";  // 纊 (NEC-selected), Ⅰ (NEC row 13)
    const DecodedText d = decodeText(nec);
    QCOMPARE(d.text, u("纊\r\nⅠ\r\n"));
    // The text no longer knows which spelling it came from. 纊 was read from ED 40 but is written
    // as FA 5C, while Ⅰ keeps 87 54 because that is its preferred pair.
    QCOMPARE(encodeText(d.text, TextEncoding::Cp932), QByteArray("\xfa\x5c\r\n\x87\x54\r\n"));
    QCOMPARE(encodeText(u("￢∵"), TextEncoding::Cp932), QByteArray("\x81\xca\x81\xe6"));
    // The first two lines are unchanged apart from their breaks, so their original bytes stay, ED
    // 40 included. Just the "x" is new.
    QCOMPARE(zt::encodeEdited(nec, u("纊\nⅠ\nx"), TextEncoding::Cp932), nec + "x");
}

// Every character beyond ASCII is written as the converter writes it (one that several pairs spell
// with the pair Windows prefers), and one the converter cannot write both ways is not lossless.
void TestTextCodec::cp932EncodeMatchesConverter()
{
    QStringEncoder icuEncoder("windows-31j", QStringEncoder::Flag::Stateless);
    QStringDecoder icuDecoder("windows-31j", QStringDecoder::Flag::Stateless);
    int written = 0;
    for (int u = 0x80; u <= 0xffff; ++u) {
        const QChar c{char16_t(u)};
        if (c.isSurrogate() || isStandIn(c) || u == 0xfffd)  // U+FFFD: what the converter reads its substitute as
            continue;
        const QString one(c);
        // The converter writes a substitute for a character it cannot hold (its error flag stays
        // set after the first one): it holds the character when its bytes read back as it.
        const QByteArray expected = icuEncoder.encode(one);
        const bool both = icuDecoder.decode(expected) == one;
        bool ok = true;
        const QByteArray ours = encodeText(one, TextEncoding::Cp932, &ok);
        // Checked both ways: claiming success for a character that would be lost is as wrong as
        // refusing one that fits.
        QVERIFY2(ok == both, qPrintable(QString::number(u, 16)));
        if (ok) {
            QCOMPARE(ours, expected);
            ++written;
        }
    }
    QVERIFY(written > 7000);
}

// A stand-in pasted alone into a UTF-16 text must not shift the units after it by a byte.
void TestTextCodec::utf16StandInRunKeepsAlignment()
{
    const QString pasted = u("a") + standIns({0x81}) + u("b");
    const QByteArray bytes = encodeText(pasted, TextEncoding::Utf16LE);
    QCOMPARE(bytes.size(), 2 + 3 * 2);
    QCOMPARE(decodeText(bytes).text, u("a") + standIns({0x81, 0xf7}) + u("b"));
}

// "ifNew" is the encoding for a file without earlier bytes; otherwise the original decides. "used"
// is the encoding that the result has in the end.
void TestTextCodec::encodeEdited_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("ifNew");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<TextEncoding>("used");

    const auto C = TextEncoding::Cp932;
    const QByteArray bom8("\xef\xbb\xbf");
    // Unchanged: the very bytes, whatever the breaks, marks or bad bytes.
    QTest::newRow("same, CR LF") << QByteArray("a\r\nb\r\n") << u("a\nb\n") << C << QByteArray("a\r\nb\r\n") << C;
    QTest::newRow("same, no final break") << QByteArray("a\r\nb") << u("a\r\nb") << C << QByteArray("a\r\nb") << C;
    // The editor's breaks differ from those in the file, yet the lines are the same, so the file
    // keeps its own LF.
    QTest::newRow("same, LF") << QByteArray("a\nb\n") << u("a\r\nb\r\n") << C << QByteArray("a\nb\n") << C;
    QTest::newRow("same, CR") << QByteArray("a\rb\r") << u("a\nb\n") << C << QByteArray("a\rb\r") << C;
    QTest::newRow("same, mixed") << QByteArray("a\r\nb\nc\rd") << u("a\nb\nc\nd") << C << QByteArray("a\r\nb\nc\rd") << C;
    QTest::newRow("same, stand-ins") << QByteArray("\x81 \xff\r\n\x82") << standIns({0x81}) + u(" ") + standIns({0xff}) + u("\n") + standIns({0x82}) << C << QByteArray("\x81 \xff\r\n\x82") << C;
    QTest::newRow("same, UTF-8 mark") << bom8 + "\xe6\x97\xa5\n" << u("日\r\n") << C << bom8 + "\xe6\x97\xa5\n" << TextEncoding::Utf8Bom;
    QTest::newRow("same, UTF-16") << encodeText(u("予定\nx"), TextEncoding::Utf16LE) << u("予定\r\nx") << C << encodeText(u("予定\nx"), TextEncoding::Utf16LE) << TextEncoding::Utf16LE;
    // One line changed: only its bytes change, and it ends with CR LF.
    QTest::newRow("middle changed") << QByteArray("a\nb\nc\n") << u("a\nX\nc\n") << C << QByteArray("a\nX\r\nc\n") << C;
    // The last line had no break and still has none; changing it does not add one.
    QTest::newRow("last changed, no break") << QByteArray("a\nb") << u("a\nc") << C << QByteArray("a\nc") << C;
    QTest::newRow("final break added") << QByteArray("a\nb") << u("a\nb\n") << C << QByteArray("a\nb\r\n") << C;
    QTest::newRow("final break removed") << QByteArray("a\nb\n") << u("a\nb") << C << QByteArray("a\nb") << C;
    QTest::newRow("added at start") << QByteArray("a\nb\n") << u("N\na\nb\n") << C << QByteArray("N\r\na\nb\n") << C;
    QTest::newRow("added in middle") << QByteArray("a\nb\n") << u("a\nN\nb\n") << C << QByteArray("a\nN\r\nb\n") << C;
    QTest::newRow("added at end") << QByteArray("a\nb\n") << u("a\nb\nN\n") << C << QByteArray("a\nb\nN\r\n") << C;
    // "b" ended the file without a break and needs one now that a line follows. It gets CR LF, and
    // the new last line gets none.
    QTest::newRow("added after unended line") << QByteArray("a\nb") << u("a\nb\nN") << C << QByteArray("a\nb\r\nN") << C;
    QTest::newRow("removed at start") << QByteArray("a\nb\nc\n") << u("b\nc\n") << C << QByteArray("b\nc\n") << C;
    QTest::newRow("removed in middle") << QByteArray("a\nb\nc\n") << u("a\nc\n") << C << QByteArray("a\nc\n") << C;
    QTest::newRow("removed at end") << QByteArray("a\nb\nc\n") << u("a\nb\n") << C << QByteArray("a\nb\n") << C;
    QTest::newRow("removed all") << QByteArray("a\nb\n") << QString() << C << QByteArray() << C;
    // Keeping the old bytes would put "a" with its CR next to the lone LF of the empty line. Read
    // together they are one CR LF, and the empty line would be gone. The text is therefore written
    // anew with CR LF breaks.
    QTest::newRow("bare CR kept beside a removed line") << QByteArray("a\rb\n\n") << u("a\n\n") << C << bom8 + "a\r\n\r\n" << TextEncoding::Utf8Bom;
    // Code page 932 with bad bytes elsewhere.
    QTest::newRow("cp932 line changed") << QByteArray("\xff\r\n\x82\xa0\r\n") << standIns({0xff}) + u("\nい\n") << C << QByteArray("\xff\r\n\x82\xa2\r\n") << C;
    // The emoji forces the whole file into UTF-8, so the unchanged first line is recoded too, but
    // keeps its LF. The undecodable FF stays as it is, and the new line ends with CR LF.
    QTest::newRow("cp932 cannot hold: UTF-8 with a mark") << QByteArray("\x82\xa0\n\xff\n") << u("あ\n") + standIns({0xff}) + u("\n😀\n") << C << bom8 + "\xe3\x81\x82\n\xff\n\xf0\x9f\x98\x80\r\n" << TextEncoding::Utf8Bom;
    QTest::newRow("UTF-8 line changed beside a stray byte") << QByteArray("\xe6\x97\xa5\xff\r\nb\r\n") << u("日") + standIns({0xff}) + u("\nc\n") << C << QByteArray("\xe6\x97\xa5\xff\r\nc\r\n") << TextEncoding::Utf8;
    // Without the Japanese line, the bytes of "café" also read as valid code page 932, and the
    // next start would show katakana. The mark prevents that.
    QTest::newRow("UTF-8 loses its Japanese line") << QByteArray("\xe6\x97\xa5\r\ncaf\xc3\xa9\r\n") << u("café\n") << C << bom8 + "caf\xc3\xa9\r\n" << TextEncoding::Utf8Bom;
    QTest::newRow("UTF-16 line changed") << encodeText(u("a\r\nb\r\n"), TextEncoding::Utf16BE) << u("a\nc\n") << C << encodeText(u("a\r\nc\r\n"), TextEncoding::Utf16BE) << TextEncoding::Utf16BE;
    // No encoding holds the whole text: the typed line must not merge with the stand-in before it.
    QTest::newRow("typed after a stand-in lead byte, beside a stand-in of an ASCII byte") << QByteArray("\x88\x69\r\nab\x8b\r\n") << standIns({0x88, 0x69}) + u("\nab") + standIns({0x8b}) + u("編集x\n") << C << bom8 + "\x88i\r\nab\x8b\xe7\xb7\xa8\xe9\x9b\x86x\r\n" << TextEncoding::Utf8Bom;
    // New files.
    QTest::newRow("new, code page 932") << QByteArray() << u("あ\n") << C << QByteArray("\x82\xa0\r\n") << C;
    QTest::newRow("new, UTF-8 with a mark") << QByteArray() << u("a") << TextEncoding::Utf8Bom << bom8 + "a" << TextEncoding::Utf8Bom;
    // No text means no bytes, not even a mark, though the encoding is still reported.
    QTest::newRow("new, empty") << QByteArray() << QString() << TextEncoding::Utf8Bom << QByteArray() << TextEncoding::Utf8Bom;
    QTest::newRow("new, cp932 cannot hold") << QByteArray() << u("é") << C << bom8 + "\xc3\xa9" << TextEncoding::Utf8Bom;
}

void TestTextCodec::encodeEdited()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, text);
    QFETCH(TextEncoding, ifNew);
    QFETCH(QByteArray, expected);
    // Starts with a value that differs from what nearly all rows expect, so a call that forgets to
    // set it fails.
    TextEncoding used = TextEncoding::Utf16BE;
    const QByteArray out = zt::encodeEdited(original, text, ifNew, &used);
    // Compared as hex, so that a failure shows breaks and undecodable bytes plainly.
    QCOMPARE(out.toHex(' '), expected.toHex(' '));
    QTEST(used, "used");
    // What was written reads back as the text (line by line, breaks aside); under a UTF-8 mark a kept
    // stand-in of an ASCII byte reads as that character, its byte unchanged.
    QString readBack = text;
    for (QChar &c : readBack) {
        if (used == TextEncoding::Utf8Bom && isStandIn(c) && c.unicode() < kStandInFirst + 0x80)
            c = QChar(char16_t(c.unicode() - kStandInFirst));
    }
    QCOMPARE(zt::splitLines(decodeText(out).text), zt::splitLines(readBack));
}

// Judges one line by itself. "definite" is true when its bytes fit just one of the two encodings;
// plain ASCII, bytes that fit both and bytes that fit neither yield the fallback.
void TestTextCodec::lineDetection_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<TextEncoding>("fallback");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("definite");

    const auto C = TextEncoding::Cp932, U = TextEncoding::Utf8;
    QTest::newRow("ascii") << QByteArray("01=abc") << U << U << false;
    QTest::newRow("utf8 Japanese") << QByteArray("01=\xe4\xbb\x95\xe4\xba\x8b") << C << U << true;
    QTest::newRow("cp932 Japanese") << QByteArray("03=\x93\xfa\x8b\x4c") << U << C << true;
    // These bytes are four half-width katakana or two UTF-8 letters. Both readings are valid, so
    // the encoding of the file decides.
    QTest::newRow("katakana, cp932 file") << QByteArray("\xc3\xbd\xc4\xb1") << C << C << false;
    QTest::newRow("two-byte UTF-8, UTF-8 file") << QByteArray("caf\xc3\xa9") << U << U << false;
    QTest::newRow("UTF-8 only") << QByteArray("\xc3\x80") << C << U << true;
    QTest::newRow("neither") << QByteArray("\xff") << U << U << false;
}

void TestTextCodec::lineDetection()
{
    QFETCH(QByteArray, line);
    QFETCH(TextEncoding, fallback);
    bool definite = false;
    QTEST(detectLineEncoding(line, fallback, &definite), "encoding");
    QTEST(definite, "definite");
}

void TestTextCodec::atomicWriteKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFileAtomic(path, "old"));
    QCOMPARE(readFileBytes(path), QByteArray("old"));
    // A folder that does not exist cannot take the file: the error is reported, nothing changes.
    const WriteResult r = writeFileAtomic(dir.filePath(QStringLiteral("missing/a.txt")), "new");
    // The failure has to carry a message as well as the flag.
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(writeFileAtomic(path, "new"));
    QCOMPARE(readFileBytes(path), QByteArray("new"));
    QVERIFY(copyFileAtomic(path, dir.filePath(QStringLiteral("b.txt"))));
    QVERIFY(copyFileAtomic(path, dir.filePath(QStringLiteral("b.txt"))));  // overwrites
    // Copying from a file that does not exist must report failure and not pass for an empty copy.
    QVERIFY(!copyFileAtomic(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("c.txt"))));
}

void TestTextCodec::singleInstance()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.tryAcquire());
    SingleInstance second(dir.path());
    // Both objects live in the same process, so the lock has to keep apart two holders and not
    // merely two processes. After release() the second one succeeds on the same object that was
    // refused before.
    QVERIFY(!second.tryAcquire());
    first.release();
    QVERIFY(second.tryAcquire());
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "test_textcodec.moc"
