// Searching as the user does it in the main window and the search dialog: the dialog's preset,
// its validation and what it stores; find next selecting exactly the key in the memo shown, past
// line breaks and surrogate pairs; the search through all visible memos switching tabs; the
// not-found message.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

#include "TempDataFolder.h"
#include "fakes/ScriptedBoxes.h"
#include "memo/TMemoEdit.h"
#include "memo/TextSearch.h"
#include "memo/ZTMain.h"
#include "memo/ZTSearch.h"
#include "platform/TextCodec.h"

using namespace zt;

namespace {

struct Fixture : TempDataFolder {
    ScriptedBoxes boxes;
    std::unique_ptr<TfrmMemo> w;

    ~Fixture() { w.reset(); }
    void writeMemo(int i, const QString &text) const
    {
        QFile f(path(i == 0 ? QStringLiteral("zetto.zte") : QStringLiteral("zetto%1.zte").arg(i)));
        if (f.open(QIODevice::WriteOnly))
            f.write(encodeText(QString(text).replace(u'\n', QStringLiteral("\r\n")), TextEncoding::Utf8Bom));
    }
    void searchSettings(const QString &key, bool matchCase, bool all, int showCount = 3)
    {
        WriteSettingString(REG_SearchString, key);
        WriteSettingInteger(REG_SearchMode, matchCase ? 1 : 0);
        WriteSettingInteger(REG_SearchAll, all ? 1 : 0);
        WriteSettingInteger(REG_ShowZettoCount, showCount);
    }
    TfrmMemo *create()
    {
        MainWindowSeams s;
        s.boxes = &boxes;
        w = std::make_unique<TfrmMemo>(s);
        return w.get();
    }
    QString selected() const { return w->currentMemoEdit()->textCursor().selectedText(); }
    int selStart() const { return w->currentMemoEdit()->textCursor().selectionStart(); }
};

}  // namespace

class TestSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findNextSelectsTheKey_data();
    void findNextSelectsTheKey();
    void allMemosSwitchesTab();
    void editedTextIsSearched();
    void notFound();
    void dialogPreset_data();
    void dialogPreset();
    void dialogValidation();
    void dialogConfirm();
};

// Line breaks and characters outside the basic plane before the hit: what is selected is the key.
void TestSearch::findNextSelectsTheKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("selected");
    QTest::newRow("after line breaks") << "one\ntwo\nthree key" << "key" << true << "key";
    QTest::newRow("after a surrogate pair") << "𠮷野家の𩸽\nkey" << "key" << true << "key";
    QTest::newRow("after CR LF lines and pairs") << "a\n\n\n😀😀\nxx検索キー" << "検索キー" << true << "検索キー";
    QTest::newRow("case folded selects the text's letters") << "x\nAbC" << "abc" << false << "AbC";
    QTest::newRow("after a no-break space") << "a\u00a0b key" << "key" << true << "key";
}

void TestSearch::findNextSelectsTheKey()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, matchCase);
    QFETCH(QString, selected);
    Fixture fx;
    fx.writeMemo(0, text);
    fx.searchSettings(key, matchCase, false);
    TfrmMemo *w = fx.create();
    w->SearchNextClick();
    QVERIFY(fx.boxes.shown.isEmpty());
    QCOMPARE(fx.selected(), selected);
    QCOMPARE(fx.selStart(), int(text.indexOf(selected)));
    // Again: the only hit is found again by the wrap-around.
    w->SearchNextClick();
    QCOMPARE(fx.selected(), selected);
    QVERIFY(fx.boxes.shown.isEmpty());
}

// Visible memos 1 .. 3, the hit only in memo 2, searched from memo 1: memo 2 becomes the shown
// tab with the hit selected and the status says so.
void TestSearch::allMemosSwitchesTab()
{
    Fixture fx;
    fx.writeMemo(0, QStringLiteral("nothing here"));
    fx.writeMemo(1, QStringLiteral("first line\n二番目のメモの単語"));
    fx.writeMemo(3, QStringLiteral("単語 in a hidden memo"));
    fx.searchSettings(QStringLiteral("単語"), false, true);
    TfrmMemo *w = fx.create();
    QCOMPARE(w->CurrentMemo(), 0);
    w->SearchNextClick();
    QCOMPARE(w->CurrentMemo(), 1);
    QCOMPARE(w->memoTabs()->currentIndex(), 1);
    QCOMPARE(fx.selected(), QStringLiteral("単語"));
    QVERIFY(w->StatusPanel(5).startsWith(QStringLiteral("2 番目のメモを表示中")));
    // The next one wraps through memo 3 and memo 1 back to the same hit; the hidden memo 4 is
    // never searched.
    w->SearchNextClick();
    QCOMPARE(w->CurrentMemo(), 1);
    QCOMPARE(fx.selStart(), 18);
    QVERIFY(fx.boxes.shown.isEmpty());
}

// Text typed into an editor is searched at once (through the store's copy).
void TestSearch::editedTextIsSearched()
{
    Fixture fx;
    fx.searchSettings(QStringLiteral("typed"), false, true);
    TfrmMemo *w = fx.create();
    w->memo(2)->insertPlainText(QStringLiteral("just typed"));
    w->SearchNextClick();
    QCOMPARE(w->CurrentMemo(), 2);
    QCOMPARE(fx.selected(), QStringLiteral("typed"));
}

void TestSearch::notFound()
{
    Fixture fx;
    fx.writeMemo(0, QStringLiteral("abc"));
    fx.writeMemo(1, QStringLiteral("key in memo 2"));
    fx.searchSettings(QStringLiteral("key"), false, false);
    TfrmMemo *w = fx.create();
    QTextCursor c = w->currentMemoEdit()->textCursor();
    c.setPosition(1);
    w->currentMemoEdit()->setTextCursor(c);
    w->SearchNextClick();
    QCOMPARE(fx.boxes.shown, QStringList{QString::fromUtf8("未検出\n\r検索文字列 = \"key\"")});
    QCOMPARE(fx.boxes.icons, QList<BoxIcon>{BoxIcon::Warning});
    // Selection and current memo unchanged.
    QCOMPARE(w->CurrentMemo(), 0);
    QCOMPARE(fx.selStart(), 1);
    QVERIFY(fx.selected().isEmpty());
}

void TestSearch::dialogPreset_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("preset");
    QTest::newRow("no selection: the stored string") << "" << "stored";
    QTest::newRow("the selection") << "sel" << "sel";
    QTest::newRow("a selection over lines: its first line") << "sel\nmore" << "sel";
}

void TestSearch::dialogPreset()
{
    QFETCH(QString, selection);
    QFETCH(QString, preset);
    Fixture fx;
    fx.writeMemo(0, QStringLiteral("xx sel\nmore yy"));
    fx.searchSettings(QStringLiteral("stored"), false, false);
    TfrmMemo *w = fx.create();
    if (!selection.isEmpty()) {
        QTextCursor c = w->currentMemoEdit()->textCursor();
        c.setPosition(3);
        c.setPosition(3 + int(selection.size()), QTextCursor::KeepAnchor);
        w->currentMemoEdit()->setTextCursor(c);
    }
    QSignalSpy spy(w, &TfrmMemo::searchRequested);
    w->StartSearch();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), preset);

    // The dialog opens with the preset and the stored options.
    TfrmSearch dialog(w->search(), &fx.boxes);
    dialog.SetShowKey(preset);
    dialog.show();
    QCOMPARE(dialog.txtStringEdit()->text(), preset);
    QVERIFY(!dialog.modeCheck()->isChecked());
    QVERIFY(!dialog.allCheck()->isChecked());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("文字列検索"));
}

void TestSearch::dialogValidation()
{
    Fixture fx;
    fx.searchSettings(QStringLiteral("old"), true, true);
    TfrmMemo *w = fx.create();
    TfrmSearch dialog(w->search(), &fx.boxes);
    dialog.SetShowKey(QString());
    dialog.show();
    QVERIFY(dialog.modeCheck()->isChecked());
    QVERIFY(dialog.allCheck()->isChecked());
    dialog.searchButton()->click();
    QCOMPARE(fx.boxes.shown, QStringList{QStringLiteral("検索文字列が指定されていません")});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // Nothing was stored.
    QCOMPARE(ReadSettingString(REG_SearchString), QStringLiteral("old"));
    // Closing stores nothing either.
    dialog.txtStringEdit()->setText(QStringLiteral("new"));
    dialog.closeButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(ReadSettingString(REG_SearchString), QStringLiteral("old"));
}

void TestSearch::dialogConfirm()
{
    Fixture fx;
    fx.searchSettings(QStringLiteral("old"), true, false);
    TfrmMemo *w = fx.create();
    TfrmSearch dialog(w->search(), &fx.boxes);
    dialog.SetShowKey(QStringLiteral("old"));
    dialog.show();
    dialog.txtStringEdit()->setText(QStringLiteral("新しい語"));
    dialog.modeCheck()->setChecked(false);
    dialog.allCheck()->setChecked(true);
    // Enter confirms: the search button is the default one.
    QTest::keyClick(dialog.txtStringEdit(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(ReadSettingString(REG_SearchString), QStringLiteral("新しい語"));
    QCOMPARE(ReadSettingInteger(REG_SearchMode), 0);
    QCOMPARE(ReadSettingInteger(REG_SearchAll), 1);
    QCOMPARE(w->search().options().key, QStringLiteral("新しい語"));
    QVERIFY(fx.boxes.shown.isEmpty());
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
