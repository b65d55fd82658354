// The search rules without a window: one memo's search, find next with its start position and
// wrap-around, the walk through the visible memos, the messages and the stored options.
#include <QTest>

#include "MemoFakes.h"
#include "memo/TextSearch.h"

using namespace zt;
using namespace zt::test;

namespace {

// Memo texts by slot; slots not given are empty.
struct Memos {
    QStringList texts;
    std::function<QString(int)> fn() const
    {
        return [this](int i) { return i < texts.size() ? texts[i] : QString(); };
    }
};

MemoSearch searchFor(FakeMemoSettings &settings, const QString &key, bool matchCase, bool all)
{
    settings.strings[REG_SearchString] = key;
    settings.ints[REG_SearchMode] = matchCase ? 1 : 0;
    settings.ints[REG_SearchAll] = all ? 1 : 0;
    MemoSearch s(&settings);
    s.ReadSettings();
    return s;
}

}  // namespace

class TestTextSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searchInText_data();
    void searchInText();
    void findNextSequence_data();
    void findNextSequence();
    void notFoundText();
    void confirmWritesSettings();
};

void TestTextSearch::searchInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("hit");  // 1-based, 0 = none
    QTest::newRow("first") << "abcabc" << "abc" << 1 << true << 1;
    QTest::newRow("from 2 finds the second") << "abcabc" << "abc" << 2 << true << 4;
    QTest::newRow("hit at the start position") << "abcabc" << "abc" << 4 << true << 4;
    QTest::newRow("past the last hit") << "abcabc" << "abc" << 5 << true << 0;
    QTest::newRow("start at the last character") << "abcx" << "x" << 4 << true << 4;
    QTest::newRow("start beyond the end") << "abc" << "c" << 4 << true << 0;
    QTest::newRow("far beyond the end") << "abc" << "c" << 99 << true << 0;
    QTest::newRow("empty key never matches") << "abc" << "" << 1 << false << 0;
    QTest::newRow("empty text") << "" << "a" << 1 << false << 0;
    QTest::newRow("case differs, case kept") << "xABC" << "abc" << 1 << true << 0;
    QTest::newRow("case folded") << "xABC" << "abc" << 1 << false << 2;
    QTest::newRow("folded key upper") << "xabc" << "ABC" << 1 << false << 2;
    QTest::newRow("full-width letters never fold") << "ａｂｃ" << "ＡＢＣ" << 1 << false << 0;
    QTest::newRow("full-width against ASCII") << "ＡＢＣ abc" << "ABC" << 1 << false << 5;
    QTest::newRow("accented letters never fold") << "é" << "É" << 1 << false << 0;
    QTest::newRow("Japanese") << "今日は晴れ" << "晴れ" << 1 << false << 4;
    QTest::newRow("line break counts one") << "a\nb\nkey" << "key" << 1 << true << 5;
    QTest::newRow("surrogate pair counts two") << "𠮷野家key" << "key" << 1 << true << 5;
    QTest::newRow("key across a line break") << "ab\ncd" << "b\nc" << 1 << true << 2;
}

void TestTextSearch::searchInText()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(int, start);
    QFETCH(bool, matchCase);
    QFETCH(int, hit);
    QCOMPARE(SearchInText(text, key, start, matchCase), hit);
    if (hit > 0) {
        // What a selection of the hit holds is the key (folded alike).
        const QString sel = text.mid(hit - 1, key.size());
        QCOMPARE(matchCase ? sel : AsciiUpper(sel), matchCase ? key : AsciiUpper(key));
    }
}

// Each step: the current memo, its caret and the visible memo count as the window has them (after
// the previous hit, unless the row changes them), and the hit expected (memo -1: not found).
void TestTextSearch::findNextSequence_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("steps");  // current, caret, count, hit memo, hit start; ...
    // The caret at the start: the first search begins one character on and finds the second abc,
    // the next one wraps to the first.
    QTest::newRow("wrap in one memo")
        << QStringList{"abcabc"} << "abc" << false << QList<int>{0, 0, 3, 0, 3, 0, 3, 3, 0, 0, 0, 0, 3, 0, 3};
    QTest::newRow("caret moved by the user")
        << QStringList{"x abc abc"} << "abc" << false << QList<int>{0, 5, 1, 0, 6, 0, 6, 1, 0, 2};
    QTest::newRow("a hit at the caret is passed over")
        << QStringList{"abca"} << "a" << false << QList<int>{0, 0, 1, 0, 3, 0, 3, 1, 0, 0};
    QTest::newRow("single hit wraps onto itself")
        << QStringList{"zzz key"} << "key" << false << QList<int>{0, 0, 1, 0, 4, 0, 4, 1, 0, 4};
    QTest::newRow("no hit, other memos not searched")
        << QStringList{"abc", "key"} << "key" << false << QList<int>{0, 0, 3, -1, 0};
    // Visible memos 1 .. 3, a hit only in memo 1, the search started in memo 2: memo 3 is
    // searched, then memo 1.
    QTest::newRow("all memos: on to the next, then from the first")
        << QStringList{"the key", "nothing", "none here"} << "key" << true
        << QList<int>{1, 0, 3, 0, 4, 0, 4, 3, 0, 4};
    QTest::newRow("all memos: the following memo first, hidden ones never")
        << QStringList{"key", "", "a key", "", "hidden key"} << "key" << true
        << QList<int>{0, 0, 4, 2, 2, 2, 2, 4, 0, 0, 0, 0, 4, 2, 2};
    QTest::newRow("all memos: the current memo last, from its top")
        << QStringList{"key x key", "", ""} << "key" << true << QList<int>{0, 6, 3, 0, 0};
    QTest::newRow("all memos: nothing anywhere")
        << QStringList{"a", "b", "c"} << "key" << true << QList<int>{1, 0, 3, -1, 0};
    // After the user switched tabs, the search starts in the memo shown, from its caret, not at
    // the position of the last hit in the other memo.
    QTest::newRow("tab switched after a hit")
        << QStringList{"0123456789 key", "key then key"} << "key" << false
        << QList<int>{0, 0, 2, 0, 11, 1, 0, 2, 1, 9};
    // The visible count was lowered below the memo of the last hit (the current memo went back
    // to the first): the hidden memo is never searched again.
    QTest::newRow("memo hidden after a hit")
        << QStringList{"", "", "", "", "key"} << "key" << true
        << QList<int>{4, 0, 5, 4, 0, 0, 0, 1, -1, 0};
    QTest::newRow("current memo beyond the count")
        << QStringList{"", "", "", "", "key"} << "key" << false << QList<int>{4, 0, 2, -1, 0};
}

void TestTextSearch::findNextSequence()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, key);
    QFETCH(bool, all);
    QFETCH(QList<int>, steps);
    FakeMemoSettings settings;
    MemoSearch search = searchFor(settings, key, false, all);
    const Memos memos{texts};
    for (int k = 0; k + 4 < steps.size(); k += 5) {
        const std::optional<SearchHit> hit = search.FindNext(memos.fn(), steps[k], steps[k + 1], steps[k + 2]);
        const QByteArray where = QByteArray("step ") + QByteArray::number(k / 5 + 1);
        if (steps[k + 3] < 0) {
            QVERIFY2(!hit, where);
            continue;
        }
        QVERIFY2(hit, where);
        QCOMPARE(hit->memo, steps[k + 3]);
        QCOMPARE(hit->start, steps[k + 4]);
        QCOMPARE(hit->length, key.size());
        QCOMPARE(texts[hit->memo].mid(hit->start, hit->length), key);
        // After a hit, find next continues one character after its start.
        QCOMPARE(search.searchMemo(), hit->memo);
        QCOMPARE(search.searchPos(), hit->start + 2);
    }
}

void TestTextSearch::notFoundText()
{
    QCOMPARE(NotFoundMessage(QStringLiteral("キー \"x\"")),
             QString::fromUtf8("未検出\n\r検索文字列 = \"キー \"x\"\""));
    QCOMPARE(NotFoundMessage(QString()), QString::fromUtf8("未検出\n\r検索文字列 = \"\""));
    QCOMPARE(EmptySearchStringMessage(), QString::fromUtf8("検索文字列が指定されていません"));
}

void TestTextSearch::confirmWritesSettings()
{
    FakeMemoSettings settings;
    MemoSearch search = searchFor(settings, QStringLiteral("old"), true, true);
    QCOMPARE(search.options().key, QStringLiteral("old"));
    QVERIFY(search.options().matchCase);
    QVERIFY(search.options().allMemos);
    settings.written.clear();
    search.Confirm({QStringLiteral("新しい"), false, true});
    QCOMPARE(settings.strings.value(REG_SearchString), QStringLiteral("新しい"));
    QCOMPARE(settings.ints.value(REG_SearchMode), 0);
    QCOMPARE(settings.ints.value(REG_SearchAll), 1);
    QCOMPARE(settings.written, (QList<int>{REG_SearchString, REG_SearchMode, REG_SearchAll}));
    // The next start reads what was confirmed.
    MemoSearch again(&settings);
    again.ReadSettings();
    QCOMPARE(again.options().key, QStringLiteral("新しい"));
    QVERIFY(!again.options().matchCase);
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
