// The rules of long lines shown in chunks, without an editor: where a line is cut, how the
// editor's lines are found, and that a memo's text, its positions and its line numbers survive the
// trip into the chunked editor text and back unchanged.
#include <QTest>

#include "memo/LongLines.h"
#include "memo/MemoStore.h"

using namespace zt;

namespace {

const QString kHigh = QString(QChar(0xd83d));
const QString kLow = QString(QChar(0xde00));
const QString kPair = kHigh + kLow;  // one character outside the BMP

// The editor's raw text for a display text: Qt keeps U+2029 between blocks.
QString rawOf(const LongLines::Display &d)
{
    return QString(d.text).replace(u'\n', QChar::ParagraphSeparator);
}

// Editor positions of the soft separators.
QList<int> softBreaksOf(const LongLines::Display &d)
{
    QList<int> out;
    int block = 0;
    int k = 0;
    for (int i = 0; i < d.text.size(); ++i) {
        if (d.text[i] != u'\n')
            continue;
        ++block;
        if (k < d.softBlocks.size() && d.softBlocks[k] == block) {
            out.append(i);
            ++k;
        }
    }
    return out;
}

}  // namespace

class TestLongLines : public QObject {
    Q_OBJECT
private slots:
    void cuts_data();
    void cuts();
    void blockLines_data();
    void blockLines();
    void roundTrip_data();
    void roundTrip();
};

void TestLongLines::cuts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qsizetype>>("cuts");
    // Split above 10 characters, chunks of 4.
    QTest::newRow("empty") << QString() << QList<qsizetype>{};
    QTest::newRow("at the split length: whole") << QString(10, u'a') << QList<qsizetype>{};
    QTest::newRow("one above it") << QString(11, u'a') << QList<qsizetype>{4, 8};
    QTest::newRow("exact multiple of the chunk") << QString(12, u'a') << QList<qsizetype>{4, 8};
    QTest::newRow("pair across a cut: cut before it")
        << QString(3, u'a') + kPair + QString(8, u'b') << QList<qsizetype>{3, 7, 11};
    QTest::newRow("pair right after a cut") << QString(4, u'a') + kPair + QString(8, u'b')
                                            << QList<qsizetype>{4, 8, 12};
    QTest::newRow("pairs only") << kPair.repeated(7) << QList<qsizetype>{4, 8, 12};
    QTest::newRow("odd pairs") << u'a' + kPair.repeated(6) << QList<qsizetype>{3, 7, 11};
    QTest::newRow("lone low surrogate at a cut") << QString(4, u'a') + kLow + QString(8, u'b')
                                                 << QList<qsizetype>{4, 8, 12};
    QTest::newRow("lone high surrogate before a cut") << QString(3, u'a') + kHigh + QString(8, u'b')
                                                      << QList<qsizetype>{4, 8};
}

void TestLongLines::cuts()
{
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, cuts);
    QCOMPARE(LongLines::cutsOf(line, 10, 4), cuts);
}

void TestLongLines::blockLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList{QString()};
    QTest::newRow("LF") << QStringLiteral("a\nbc") << QStringList{"a", "bc"};
    QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("CR alone") << QStringLiteral("a\rb") << QStringList{"a", "b"};
    QTest::newRow("LF CR is two") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QStringList{"a", "b"};
    QTest::newRow("line separator stays in the line") << QStringLiteral("a\u2028b") << QStringList{"a\u2028b"};
    QTest::newRow("trailing break") << QStringLiteral("a\n") << QStringList{"a", ""};
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\n") << QStringList{"", "", ""};
}

// As Qt's text cursor breaks an inserted text into blocks.
void TestLongLines::blockLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList got;
    for (QStringView l : LongLines::blockLines(text))
        got.append(l.toString());
    QCOMPARE(got, lines);
}

void TestLongLines::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("softBreaks");
    const QString l11 = QStringLiteral("abcdefghijk");
    QTest::newRow("no long line") << QStringLiteral("ab\ncd\n\nef") << 0;
    QTest::newRow("one long line") << l11 << 2;
    QTest::newRow("long lines among short and empty ones")
        << QStringLiteral("\n") + l11 + QStringLiteral("\n\nxy\n") + l11 + l11 + QStringLiteral("\n") << 7;
    QTest::newRow("exact multiple of the chunk") << QString(12, u'q') + QStringLiteral("\nz") << 2;
    QTest::newRow("pairs at the cuts") << kPair.repeated(9) + QStringLiteral("\n") + u'a' + kPair.repeated(6) << 7;
    QTest::newRow("CR LF breaks become the store's") << QStringLiteral("ab\r\n") + l11 + QStringLiteral("\r\ncd") << 2;
    QTest::newRow("no-break space and line separator kept")
        << QStringLiteral("a\u00a0b\u2028cdefghijklm\u00a0") << 3;
}

// The memo text comes back unchanged (its line breaks as the store makes them), no chunk is
// longer than a chunk, and positions and line numbers map to the same characters and lines.
void TestLongLines::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, softBreaks);
    const LongLines::Display d = LongLines::displayOf(text, 10, 4);
    QCOMPARE(d.softBlocks.size(), softBreaks);
    const QList<int> soft = softBreaksOf(d);
    QCOMPARE(soft.size(), softBreaks);
    const QString memo = MemoStore::normalizeLineBreaks(text);
    QCOMPARE(MemoStore::normalizeLineBreaks(LongLines::withoutSoftBreaks(rawOf(d), soft)), memo);
    const QStringList blocks = d.text.split(u'\n');
    for (int b : d.softBlocks) {
        QVERIFY(blocks[b - 1].size() <= 4);
        QVERIFY(!blocks[b].isEmpty());
    }

    // Every memo position maps to an editor position showing the same character, and back.
    for (int p = 0; p <= memo.size(); ++p) {
        const int e = LongLines::editorPosition(p, soft);
        QCOMPARE(LongLines::memoPosition(e, soft), p);
        // (Right at a soft break, the character is the one after its separator.)
        if (p < memo.size() && memo[p] != u'\n')
            QCOMPARE(d.text[soft.contains(e) ? e + 1 : e], memo[p]);
        // Before a soft break the position is the end of the earlier chunk.
        QVERIFY(!soft.contains(e - 1));
    }
    for (int e = 0; e <= d.text.size(); ++e) {
        const int p = LongLines::memoPosition(e, soft);
        QCOMPARE(p, e - int(std::count_if(soft.begin(), soft.end(), [e](int s) { return s < e; })));
    }
    // Every memo line maps to the block of its first chunk, and every block to its memo line.
    const int memoLines = int(memo.count(u'\n')) + 1;
    int line = 0;
    for (int b = 0; b < blocks.size(); ++b) {
        if (b > 0 && !d.softBlocks.contains(b))
            ++line;
        QCOMPARE(LongLines::memoLine(b, d.softBlocks), line);
        if (b == 0 || !d.softBlocks.contains(b))
            QCOMPARE(LongLines::editorBlock(line, d.softBlocks), b);
    }
    QCOMPARE(line + 1, memoLines);
}

QTEST_APPLESS_MAIN(TestLongLines)
#include "test_longlines.moc"
