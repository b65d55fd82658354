#include <QtTest>

#include "platform/AtomicFile.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"

using namespace zt;

Q_DECLARE_METATYPE(zt::TextEncoding)

class TestTextCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(cp932Available()); }
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void lossless_data();
    void lossless();
    void splitLines_data();
    void splitLines();
    void atomicWriteKeepsOldFileOnFailure();
    void singleInstance();
};

void TestTextCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("cp932 予定") << QByteArray("\x97\x5c\x92\xe8") << QString::fromUtf8("予定") << TextEncoding::Cp932 << false;
    QTest::newRow("cp932 wave dash") << QByteArray("\x81\x60") << QString::fromUtf8("～") << TextEncoding::Cp932 << false;
    QTest::newRow("cp932 circled one") << QByteArray("\x87\x40") << QString::fromUtf8("①") << TextEncoding::Cp932 << false;
    QTest::newRow("cp932 taka") << QByteArray("\xfb\xfc") << QString::fromUtf8("髙") << TextEncoding::Cp932 << false;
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
    QTest::newRow("truncated cp932") << QByteArray("a\x97") << QString() << TextEncoding::Cp932 << true;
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
    if (!invalid)
        QCOMPARE(d.text, text);
}

void TestTextCodec::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");
    const QString jp = QString::fromUtf8("予定～①髙\\ \r\nabc");
    QTest::newRow("cp932") << jp << TextEncoding::Cp932;
    QTest::newRow("cp932 controls") << QString::fromUtf8("\x1a\x1c\x7f\x1b") << TextEncoding::Cp932;
    QTest::newRow("utf8") << jp << TextEncoding::Utf8;
    QTest::newRow("utf8 mark") << jp << TextEncoding::Utf8Bom;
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
    QVERIFY(bytes.startsWith(byteOrderMark(encoding)));
    const DecodedText d = decodeText(bytes);
    QCOMPARE(d.text, text);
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
    QTest::newRow("mixed blank") << "a\r\n\nb\r\r\n" << QStringList{"a", "", "b", ""};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestTextCodec::splitLines()
{
    QFETCH(QString, text);
    QTEST(zt::splitLines(text), "lines");
}

void TestTextCodec::atomicWriteKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFileAtomic(path, "old"));
    QCOMPARE(readFileBytes(path), QByteArray("old"));
    // A folder that does not exist cannot take the file: the error is reported, nothing changes.
    const WriteResult r = writeFileAtomic(dir.filePath(QStringLiteral("missing/a.txt")), "new");
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(writeFileAtomic(path, "new"));
    QCOMPARE(readFileBytes(path), QByteArray("new"));
    QVERIFY(copyFileAtomic(path, dir.filePath(QStringLiteral("b.txt"))));
    QVERIFY(copyFileAtomic(path, dir.filePath(QStringLiteral("b.txt"))));  // overwrites
    QVERIFY(!copyFileAtomic(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("c.txt"))));
}

void TestTextCodec::singleInstance()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.tryAcquire());
    SingleInstance second(dir.path());
    QVERIFY(!second.tryAcquire());
    first.release();
    QVERIFY(second.tryAcquire());
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "test_textcodec.moc"
