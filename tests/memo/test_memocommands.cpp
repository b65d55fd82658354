/*
 * These table-driven tests check the memo commands' helper functions against exact results: font
 * size steps, inserted text, the URL to open, the calculator lookup and text file output. Where a
 * test has a data function, Qt Test runs the body once for each row of its table. The file tests
 * create their own temporary folder and compare raw bytes, so encoding, marks and line breaks all
 * count.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "memo/MemoCommands.h"

using namespace zt;

Q_DECLARE_METATYPE(zt::TextEncoding)

class TestMemoCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds a table by name, so fontSteps_data must keep the name of its test plus
    // "_data"; otherwise the test would run without its rows.
    void fontSteps_data();
    void fontSteps();
    void insertedTexts_data();
    void insertedTexts();
    void url_data();
    void url();
    void calculator();
    void appendToFile_data();
    void appendToFile();
    void writeWholeFile();
};

void TestMemoCommands::fontSteps_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bigger");
    QTest::addColumn<int>("smaller");

    // Each band of the step table at its edges.
    QTest::newRow("1") << 1 << 2 << 1;
    QTest::newRow("8") << 8 << 9 << 8;
    QTest::newRow("9") << 9 << 10 << 8;
    QTest::newRow("11") << 11 << 12 << 10;
    // From 12 up a step is 2 points, but going down from 12 gives 11, not 10. From 28 up the next
    // sizes are 36, 48 and 72.
    QTest::newRow("12") << 12 << 14 << 11;
    QTest::newRow("13") << 13 << 15 << 11;
    QTest::newRow("27") << 27 << 29 << 25;
    QTest::newRow("28") << 28 << 36 << 26;
    // Steps need not undo each other: 27 goes up to 29, and 29 goes down to 28.
    QTest::newRow("29") << 29 << 36 << 28;
    QTest::newRow("35") << 35 << 36 << 28;
    QTest::newRow("36") << 36 << 48 << 28;
    QTest::newRow("37") << 37 << 48 << 36;
    QTest::newRow("47") << 47 << 48 << 36;
    QTest::newRow("48") << 48 << 72 << 36;
    QTest::newRow("49") << 49 << 72 << 48;
    QTest::newRow("71") << 71 << 72 << 48;
    QTest::newRow("72") << 72 << 72 << 48;
    // A size above 72 is left alone by the bigger step, yet the smaller step goes straight to 48,
    // not to 72.
    QTest::newRow("100") << 100 << 100 << 48;
}

void TestMemoCommands::fontSteps()
{
    // The name and type given to QFETCH must match the column, or the test aborts at run time.
    QFETCH(int, size);
    QFETCH(int, bigger);
    QFETCH(int, smaller);
    QCOMPARE(FontSizeBigger(size), bigger);
    QCOMPARE(FontSizeSmaller(size), smaller);
}

void TestMemoCommands::insertedTexts_data()
{
    QTest::addColumn<QString>("produced");
    QTest::addColumn<QString>("expected");

    // In this format mm is the month and nn the minute. Month 5 and minute 7 differ, so swapping
    // them would fail the row.
    const QString line = DateTimeLine(QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss"),
                                      QDateTime(QDate(2024, 5, 6), QTime(9, 7, 5)));
    QTest::newRow("date-time line") << line << "2024/05/06(月) 09:07:05\n";
    // A break is put in front only when the memo has text that does not already end in one.
    QTest::newRow("last line into empty memo") << EndInsertionText(QString(), line) << line;
    QTest::newRow("last line after abc") << EndInsertionText(QStringLiteral("abc"), line) << "\n" + line;
    QTest::newRow("last line after a break") << EndInsertionText(QStringLiteral("abc\n"), line) << line;
    QTest::newRow("separator after only") << SeparatorText(QStringLiteral("----"), false, true) << "----\n";
    QTest::newRow("separator both") << SeparatorText(QStringLiteral("=="), true, true) << "\n==\n";
    QTest::newRow("separator bare") << SeparatorText(QStringLiteral("=="), false, false) << "==";
    // The index is zero-based and the message counts from one, so 2 is shown as 3.
    QTest::newRow("status") << MemoStatusText(2, QStringLiteral("メモ３")) << "3 番目のメモを表示中 [メモ３]";
}

void TestMemoCommands::insertedTexts()
{
    // The helpers have already run while the table was built; only the comparison is left here.
    QFETCH(QString, produced);
    QFETCH(QString, expected);
    QCOMPARE(produced, expected);
}

void TestMemoCommands::url_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("caretLine");
    QTest::addColumn<QString>("expected");  // empty: refused

    QTest::newRow("selected https") << "https://example.com/a?b=1" << "" << "https://example.com/a?b=1";
    // A selection is trimmed and may be http or https in either case, but it must be a single line
    // with a host.
    QTest::newRow("selected http, trimmed") << "  http://example.com/ \n" << "" << "http://example.com/";
    QTest::newRow("selected upper-case scheme") << "HTTPS://EXAMPLE.COM" << "" << "HTTPS://EXAMPLE.COM";
    QTest::newRow("selected two lines") << "https://a.example\nhttps://b.example" << "" << "";
    QTest::newRow("selected file url") << "file:///etc/passwd" << "" << "";
    QTest::newRow("selected program path") << "/usr/bin/xterm" << "" << "";
    QTest::newRow("selected other scheme") << "javascript:alert(1)" << "" << "";
    QTest::newRow("selected no host") << "https:///path" << "" << "";
    QTest::newRow("line https with note") << "" << "https://example.com/ メモ" << "https://example.com/ メモ";
    QTest::newRow("line plain http") << "" << "http://example.com/" << "";
    QTest::newRow("line upper-case scheme") << "" << "HTTPS://example.com/" << "";
    QTest::newRow("line indented") << "" << " https://example.com/" << "";
    QTest::newRow("line scheme only") << "" << "https://" << "";
    QTest::newRow("empty line") << "" << "" << "";
    // The prefix is 20 characters long, so 1003 letters bring the result to the limit of 1023.
    QTest::newRow("long line cut") << "" << "https://example.com/" + QString(2000, u'a')
                                   << "https://example.com/" + QString(1023 - 20, u'a');
}

void TestMemoCommands::url()
{
    QFETCH(QString, selection);
    QFETCH(QString, caretLine);
    QFETCH(QString, expected);
    QCOMPARE(UrlToOpen(selection, caretLine), expected);
}

void TestMemoCommands::calculator()
{
    struct Launcher : IProgramLauncher {
        QStringList installed;
        bool start(const QString &) override { return true; }
        QString find(const QString &name) override
        {
            return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        }
    } launcher;
    QCOMPARE(FindCalculator(launcher), QString());
    // xcalc is listed first but kcalc is expected, so the preference comes from FindCalculator,
    // not from the order of this list.
    launcher.installed = {QStringLiteral("xcalc"), QStringLiteral("kcalc")};
    QCOMPARE(FindCalculator(launcher), QStringLiteral("/usr/bin/kcalc"));
}

void TestMemoCommands::appendToFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("after");

    const QByteArray sjis = encodeText(QStringLiteral("既存"), TextEncoding::Cp932);
    // Byte columns need QByteArray values: Qt Test stores a bare string literal as a QString,
    // which would not match the column type.
    QTest::newRow("cp932 without final break")
        << sjis << "追加" << true << sjis + "\r\n" + encodeText(QStringLiteral("追加\r\n"), TextEncoding::Cp932);
    QTest::newRow("ends with break, two lines")
        << QByteArray("a\r\n") << "b\nc" << true << QByteArray("a\r\nb\r\nc\r\n");
    // The letter after the mark must not be a hex digit: C++ would read it as part of the \xBF
    // escape.
    QTest::newRow("utf-8 with mark keeps one mark")
        << QByteArray("\xEF\xBB\xBFx\r\n") << "é😀" << true
        << QByteArray("\xEF\xBB\xBFx\r\n") + QStringLiteral("é😀\r\n").toUtf8();
    QTest::newRow("utf-16 le") << encodeText(QStringLiteral("x"), TextEncoding::Utf16LE) << "y" << true
                               << encodeText(QStringLiteral("x\r\ny\r\n"), TextEncoding::Utf16LE);
    QTest::newRow("cp932 cannot hold: refused") << sjis << "é" << false << sjis;
    // Pure ASCII bytes do not settle the encoding, so é can go in as UTF-8, and no mark is added.
    QTest::newRow("ascii file takes utf-8") << QByteArray("x\r\n") << "é" << true
                                            << QByteArray("x\r\n") + QStringLiteral("é\r\n").toUtf8();
    // An empty file gets no leading break, only the one after the text.
    QTest::newRow("empty file") << QByteArray() << "only" << true << QByteArray("only\r\n");
}

void TestMemoCommands::appendToFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, selection);
    QFETCH(bool, ok);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
    // Closing flushes the buffered bytes, so the append sees the whole starting content.
    f.close();
    // Cp932 is passed for every row, so the UTF-8 and UTF-16 rows show that the encoding found in
    // the file wins over it.
    const FileOutputResult r = AppendTextToFile(path, selection, TextEncoding::Cp932);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.error.isEmpty(), ok);
    // This also runs for the refused row, where the file must keep its old bytes.
    QCOMPARE(readFileBytes(path), after);
}

void TestMemoCommands::writeWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    FileOutputResult r = WriteTextFile(path, QStringLiteral("メモ\nabc"), TextEncoding::Cp932);
    QVERIFY(r.ok);
    // Unlike appending, writing a whole file adds no final break; it only turns \n into \r\n.
    QCOMPARE(readFileBytes(path), encodeText(QStringLiteral("メモ\r\nabc"), TextEncoding::Cp932));
    r = WriteTextFile(path, QStringLiteral("é"), TextEncoding::Cp932);
    // Cp932 has no é, so the write falls back to UTF-8 with a mark and reports that in used. The
    // bytes below also show that the earlier content is replaced.
    QCOMPARE(r.used, TextEncoding::Utf8Bom);
    QCOMPARE(readFileBytes(path), QByteArray("\xEF\xBB\xBF\xC3\xA9"));
    // The parent folders do not exist, so the write must fail with a message.
    r = WriteTextFile(dir.filePath(QStringLiteral("no/such/folder.txt")), QStringLiteral("x"), TextEncoding::Cp932);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
}

// No application object is created, so tests added here cannot count on one or on its event loop.
QTEST_APPLESS_MAIN(TestMemoCommands)
#include "test_memocommands.moc"
