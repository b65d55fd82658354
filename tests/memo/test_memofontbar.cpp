// The memo font toolbar and the font and colour commands of the current memo: what each dialog is
// preset with, what is written when the user confirms, and that a cancelled dialog writes nothing.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "MemoFakes.h"
#include "memo/MemoFontBar.h"
#include "memo/MemoStore.h"
#include "memo/ZTMainShared.h"

using namespace zt;
using namespace zt::test;

namespace {

// Records the preset each dialog is opened with and answers as scripted.
struct ScriptedDialogs : IMainDialogs {
    bool accept = true;
    int chosenSize = 0;   // 0: keep the preset's size
    QColor chosenColor;
    QFont presetFont;
    QColor presetColor;
    int opened = 0;
    QString saveTextFileName(QWidget *) override { return QString(); }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &d) override { return d; }
    bool chooseFont(QWidget *, QFont &font) override
    {
        ++opened;
        // The font comes in as the preset and goes out as the choice through the same reference,
        // so it is copied here before the size below overwrites it.
        presetFont = font;
        if (accept && chosenSize > 0)
            font.setPointSize(chosenSize);
        return accept;
    }
    bool chooseColor(QWidget *, QColor &color) override
    {
        ++opened;
        presetColor = color;
        // On a cancel the reference keeps the preset, so the return value is what tells the caller
        // that the user declined.
        if (accept)
            color = chosenColor;
        return accept;
    }
};

// The test table carries these as int, which is why the rows cast them and the test compares the
// fetched int with the enumerator.
enum Command { ChooseFont, ResetFont };

// The current memo is slot 2 with a 20-point font of its own under a Windows face name.
struct Fixture {
    FakeMemoSettings settings;
    FakeBoxes boxes;
    // Members are built in declaration order: settings and boxes must exist before the store takes
    // their addresses, and store and dialogs before the bar is given them.
    MemoStore store{&settings, &boxes};
    ScriptedDialogs dialogs;
    TMemoFontBar bar{store, dialogs};
    FontSpec own;
    Fixture()
    {
        store.setCurrentMemo(2);
        own = MemoStore::defaultMemoFont();
        own.size = 20;
        own.color = 0x0000FF;
        store.setFont(2, own);
        store.setBackColor(2, 0xFFFFFF);
        // Drops whatever the setup above recorded, so the list afterwards holds just what the
        // command under test wrote.
        settings.written.clear();
    }
};

}  // namespace

class TestMemoFontBar : public QObject {
    Q_OBJECT
private slots:
    void fontDialogs_data();
    void fontDialogs();
    void backColor_data();
    void backColor();
    void buttons_data();
    void buttons();
};

void TestMemoFontBar::fontDialogs_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("chosenSize");
    QTest::addColumn<int>("presetSize");
    QTest::addColumn<int>("storedSize");   // slot 2's size afterwards
    QTest::addColumn<bool>("written");

    QTest::newRow("font: preset with the memo's own, the choice stored")
        << int(ChooseFont) << true << 14 << 20 << 14 << true;
    QTest::newRow("font: cancelled, nothing written") << int(ChooseFont) << false << 14 << 20 << 20 << false;
    QTest::newRow("reset: preset with the standard font, stored as confirmed")
        << int(ResetFont) << true << 0 << 9 << 9 << true;
    // The preset is 9 but slot 2 must still hold 20, which shows that the standard font is only
    // proposed and not stored before the user confirms.
    QTest::newRow("reset: cancelled, the memo's font stays") << int(ResetFont) << false << 0 << 9 << 20 << false;
}

void TestMemoFontBar::fontDialogs()
{
    QFETCH(int, command);
    QFETCH(bool, accept);
    QFETCH(int, chosenSize);
    QFETCH(int, presetSize);
    QFETCH(int, storedSize);
    QFETCH(bool, written);
    // Each row gets a fresh fixture, so no size, colour or recorded write carries over from the
    // row before.
    Fixture fx;
    fx.dialogs.accept = accept;
    fx.dialogs.chosenSize = chosenSize;
    const FontSpec other = fx.store.font(0);
    if (command == ChooseFont)
        fx.bar.ChooseMemoFont();
    else
        fx.bar.ResetMemoFont();
    QCOMPARE(fx.dialogs.opened, 1);
    QCOMPARE(fx.dialogs.presetFont.pointSize(), presetSize);
    const FontSpec after = fx.store.font(2);
    QCOMPARE(after.size, storedSize);
    // Comparing the whole list also rules out a second write of the same setting or a write for
    // another slot.
    QCOMPARE(fx.settings.written, written ? QList<int>{REG_EnvFontMemo + 2} : QList<int>());
    // The face that stood in for the Windows name is never stored in its place.
    QCOMPARE(after.name, QStringLiteral("ＭＳ ゴシック"));
    // Only the chosen memo changes.
    QCOMPARE(fx.store.font(0), other);
}

void TestMemoFontBar::backColor_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<qint32>("stored");
    // Red is the lowest byte: QColor(0x12, 0x34, 0x56) gives 0x12 + (0x34 << 8) + (0x56 << 16) =
    // 0x563412.
    QTest::newRow("a chosen colour is stored as 0x00BBGGRR") << true << qint32(0x563412);
    QTest::newRow("cancelled, the colour stays") << false << qint32(0xFFFFFF);
}

void TestMemoFontBar::backColor()
{
    QFETCH(bool, accept);
    QFETCH(qint32, stored);
    Fixture fx;
    fx.dialogs.accept = accept;
    fx.dialogs.chosenColor = QColor(0x12, 0x34, 0x56);
    fx.bar.ChooseMemoBackColor();
    // White reads the same in either byte order, so this checks the preset's source; the order
    // itself is covered by the stored value.
    QCOMPARE(fx.dialogs.presetColor, QColor(Qt::white));
    QCOMPARE(fx.store.backColor(2), stored);
    QCOMPARE(fx.settings.written.isEmpty(), !accept);
}

void TestMemoFontBar::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<int>("insertRequests");
    // The fixture's memo has 20 points, so one click moves the size by two: 20 to 22 here, 20 to
    // 18 in the next row.
    QTest::newRow("larger") << "ToolButton33" << 22 << 0;
    QTest::newRow("smaller") << "ToolButton34" << 18 << 0;
    QTest::newRow("standard size") << "ToolButton35" << 9 << 0;
    QTest::newRow("date and time at the caret") << "ToolButton36" << 20 << 1;
}

void TestMemoFontBar::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, storedSize);
    QFETCH(int, insertRequests);
    Fixture fx;
    // The spy has to be connected before the click, as it counts only signals emitted after its
    // construction.
    QSignalSpy inserts(&fx.bar, &TMemoFontBar::insertDateTimeRequested);
    auto *b = fx.bar.findChild<QToolButton *>(button);
    // Leaves the test if no button has that object name, before the pointer is used.
    QVERIFY(b);
    // A button without focus leaves the keyboard focus, and so the caret, where it was when it is
    // clicked.
    QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    // The click runs directly connected slots before it returns, so the results can be checked
    // without an event loop.
    b->click();
    QCOMPARE(fx.store.font(2).size, storedSize);
    QCOMPARE(fx.store.font(2).name, QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(inserts.size(), insertRequests);
    QCOMPARE(fx.dialogs.opened, 0);
}

// The bar's tool buttons are widgets and need a QApplication, which this macro creates; the
// variant without an application would not do.
QTEST_MAIN(TestMemoFontBar)
#include "test_memofontbar.moc"
