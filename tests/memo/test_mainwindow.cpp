// The main window's own logic: its keys, the separator key inside the editor, the last-line
// insertion, the stored window rectangle, delete/restore through the button, raw editor text and
// the positions of editors that were never shown.
#include <QApplication>
#include <QClipboard>
#include <QDialog>

#include "fakes/FakeNotifier.h"
#include "fakes/RecordingUrls.h"
#include "fakes/ScriptedBoxes.h"
#include "TempDataFolder.h"
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "app/DataLocations.h"
#include "app/Globals.h"
#include "memo/CalendarPane.h"
#include "memo/ClockPanel.h"
#include "memo/MainLayout.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainTabs.h"
#include "memo/ZTMainTray.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "settings/ZTIniFile.h"

using namespace zt;

namespace {

// Answers the window's modal dialogs from fields the test sets, so that no call blocks waiting for
// a user.
class ScriptedDialogs : public IMainDialogs {
public:
    QString saveName;
    QString input;
    // Tells a scripted answer, which may be an empty string, from no script at all. While it is
    // false, inputBox() hands back the text it was offered, as if the user pressed OK without
    // typing.
    bool inputGiven = false;
    QString saveTextFileName(QWidget *) override { return saveName; }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &d) override
    {
        return inputGiven ? input : d;
    }
    // Font and colour choices are refused and the reference argument is left untouched.
    bool chooseFont(QWidget *, QFont &) override { return false; }
    bool chooseColor(QWidget *, QColor &) override { return false; }
};

// Records launches instead of running anything. start() reports success each time, so a program
// that fails to start is not covered by these tests.
class FakePrograms : public IProgramLauncher {
public:
    QString installed;  // the one program "on the PATH"
    QStringList started;
    bool start(const QString &program) override
    {
        started << program;
        return true;
    }
    // A null string means "not found". With installed set to "kcalc", a search for "kcalc" gives
    // "/usr/bin/kcalc" and a search for another name gives nothing.
    QString find(const QString &name) override
    {
        return name == installed ? QStringLiteral("/usr/bin/") + name : QString();
    }
};

// A data folder of its own, the program's settings pointed at it, and a window over it.
struct Fixture : TempDataFolder {
    // create() hands the addresses of these fakes to the window, so they must outlive it: they are
    // declared before w, and members are destroyed in reverse order.
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
    RecordingUrls urls;
    FakePrograms programs;
    // Today's notice at start-up: a window of its own would take the activation these tests wait for.
    FakeNotifier notifier;
    // Null until create() runs. The fixture owns the window; the tests work with a borrowed
    // pointer.
    std::unique_ptr<TfrmMemo> w;

    // The window goes first, while the fakes and the data folder it may still use exist. The clock
    // and the two exit flags are process-wide, so they are put back here; otherwise a row of
    // closeRequest() would leave its flag set for the tests after it.
    ~Fixture()
    {
        w.reset();
        setClock(nullptr);
        gbExitRequested = gbSessionEnding = false;
    }
    // Slot numbers count from 0 and slot 0 has no number in its file name: slot 0 is zetto.zte,
    // slot 3 is zetto3.zte.
    QString memoPath(int i) const { return dir.path() + (i == 0 ? QStringLiteral("/zetto.zte")
                                                              : QStringLiteral("/zetto%1.zte").arg(i)); }
    // Writes the bytes as given, with no text mode, so a test decides itself about the byte order
    // mark and CR LF. QVERIFY in a helper leaves just the helper: the test is marked as failed but
    // its next statements still run.
    void writeMemo(int i, const QByteArray &bytes) const
    {
        QFile f(memoPath(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or unreadable file gives an empty array, so a comparison with empty bytes cannot
    // tell it from an empty file.
    QByteArray readMemo(int i) const
    {
        QFile f(memoPath(i));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Tests write their memo files and settings before this call, since start-up reads them. A
    // second call would build the new window first and then destroy the former one, leaving older
    // pointers dangling.
    TfrmMemo *create()
    {
        MainWindowSeams s;
        s.boxes = &boxes;
        s.dialogs = &dialogs;
        s.urls = &urls;
        s.programs = &programs;
        s.notifier = &notifier;
        w = std::make_unique<TfrmMemo>(s);
        // The search dialog releases the hold at start-up; there is none here.
        gbTimerHold = false;
        return w.get();
    }
    // Gives false when the window does not become active within the wait. Callers wrap it in
    // QVERIFY, because the focus and the keys sent through the window depend on an active window.
    bool showActive()
    {
        w->ShowMainWindow();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w.get());
    }
};

// The line the program inserts at the test time, a Wednesday noon. It ends in a break, so text
// behind the insertion point moves to the next line; the clipboard row of clockPanel_data() chops
// that break off.
QString dateTimeLine() { return QStringLiteral("2024/05/15(水) 12:00:00\n"); }

}  // namespace

// Tests that need a window build a Fixture of their own for each data row, so neither files nor
// editors carry over from row to row. keyActions() and storedRect() call free functions and need
// no window.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editorsFilledWhenSeen();
    void neverShownMemos_data();
    void neverShownMemos();
    void dataFolderChanges_data();
    void dataFolderChanges();
    void keyActions_data();
    void keyActions();
    void keysThroughTheWindow_data();
    void keysThroughTheWindow();
    void separatorKey_data();
    void separatorKey();
    void lastLineInsertion_data();
    void lastLineInsertion();
    void clockPanel_data();
    void clockPanel();
    void storedRect_data();
    void storedRect();
    void windowLayout_data();
    void windowLayout();
    void deleteRestore_data();
    void deleteRestore();
    void rawText_data();
    void rawText();
    void hiddenStartKeepsPositions();
    void shownStartKeepsPositions_data();
    void shownStartKeepsPositions();
    void longLineMemoKeepsPositions_data();
    void longLineMemoKeepsPositions();
    void contextMenu();
    void multiRowTabs_data();
    void multiRowTabs();
    void urlAndCalculator_data();
    void urlAndCalculator();
    void closeRequest_data();
    void closeRequest();
    void everyWindowButtonWorks();
    void runTimeButtonAsksForTheReport();
};

// ---- Keys ----

void TestMainWindow::keyActions_data()
{
    // Key, modifiers and action travel as int; keyActions() casts the modifiers back for the call
    // and compares the actions as numbers.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("action");
    const int C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier, M = Qt::MetaModifier,
              K = Qt::KeypadModifier;
    using MA = MainKeyAction;
    // Ctrl alone walks through the tabs.
    QTest::newRow("ctrl pgup") << int(Qt::Key_PageUp) << C << int(MA::PrevTab);
    QTest::newRow("ctrl pgdn") << int(Qt::Key_PageDown) << C << int(MA::NextTab);
    // A page key on the keypad carries the keypad modifier as well. It has to be masked out before
    // the comparison, or Ctrl+PgDn would work on one of the two keys and not on the other.
    QTest::newRow("ctrl pgdn on keypad") << int(Qt::Key_PageDown) << (C | K) << int(MA::NextTab);
    // Ctrl with exactly one of Shift and Alt moves the memo. With both held the answer is None, as
    // the row with all three modifiers shows.
    QTest::newRow("ctrl shift pgup") << int(Qt::Key_PageUp) << (C | S) << int(MA::MoveMemoPrev);
    QTest::newRow("ctrl alt pgup") << int(Qt::Key_PageUp) << (C | A) << int(MA::MoveMemoPrev);
    QTest::newRow("ctrl shift pgdn") << int(Qt::Key_PageDown) << (C | S) << int(MA::MoveMemoNext);
    QTest::newRow("ctrl alt pgdn") << int(Qt::Key_PageDown) << (C | A) << int(MA::MoveMemoNext);
    QTest::newRow("ctrl shift alt pgdn") << int(Qt::Key_PageDown) << (C | S | A) << int(MA::None);
    // Alt alone turns the calendar's pages. A further Shift cancels it, so the modifiers are
    // matched exactly and not by a single bit.
    QTest::newRow("alt pgup") << int(Qt::Key_PageUp) << A << int(MA::CalendarPrevMonth);
    QTest::newRow("alt pgdn") << int(Qt::Key_PageDown) << A << int(MA::CalendarNextMonth);
    QTest::newRow("alt shift pgdn") << int(Qt::Key_PageDown) << (A | S) << int(MA::None);
    QTest::newRow("shift pgdn") << int(Qt::Key_PageDown) << S << int(MA::None);
    QTest::newRow("plain pgdn") << int(Qt::Key_PageDown) << 0 << int(MA::None);
    // Meta is not masked out as the keypad bit is: with it held, a combination that is otherwise
    // known gives None.
    QTest::newRow("ctrl meta pgdn") << int(Qt::Key_PageDown) << (C | M) << int(MA::None);
    // Home has a meaning with Alt alone; Ctrl and Ctrl+Alt, which do something for the page keys,
    // give None here.
    QTest::newRow("alt home") << int(Qt::Key_Home) << A << int(MA::CalendarToday);
    QTest::newRow("ctrl home") << int(Qt::Key_Home) << C << int(MA::None);
    QTest::newRow("ctrl alt home") << int(Qt::Key_Home) << (C | A) << int(MA::None);
}

void TestMainWindow::keyActions()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, action);
    QCOMPARE(int(MainKeyActionFor(key, Qt::KeyboardModifiers(mods))), action);
}

void TestMainWindow::keysThroughTheWindow_data()
{
    // Tab numbers count from 0, while the texts count from 1: tab 2 starts out with "m3".
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("texts");  // memos 1 .. 5 afterwards
    const QStringList start = {"m1", "m2", "m3", "m4", "m5"};
    const int C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    // From tab 2 the key must lead to tab 3. If both the editor and a parent widget acted on the
    // same key press, it would end on tab 4.
    QTest::newRow("ctrl pgdn: one tab, not one per widget")
        << 2 << int(Qt::Key_PageDown) << C << 3 << start;
    QTest::newRow("ctrl pgup") << 2 << int(Qt::Key_PageUp) << C << 1 << start;
    // Five memos are shown, so index 4 is the last visible tab although further slots exist. The
    // walk stops there instead of going on to a hidden tab or wrapping round.
    QTest::newRow("ctrl pgdn on the last visible tab") << 4 << int(Qt::Key_PageDown) << C << 4 << start;
    QTest::newRow("ctrl pgup on the first tab") << 0 << int(Qt::Key_PageUp) << C << 0 << start;
    // The memo at index 2 changes places with its neighbour and stays the current one: "m3" ends
    // at index 3, and so does the selected tab.
    QTest::newRow("ctrl shift pgdn moves the memo")
        << 2 << int(Qt::Key_PageDown) << (C | S) << 3 << QStringList{"m1", "m2", "m4", "m3", "m5"};
    QTest::newRow("ctrl alt pgup moves the memo")
        << 2 << int(Qt::Key_PageUp) << (C | A) << 1 << QStringList{"m1", "m3", "m2", "m4", "m5"};
    // With no visible tab to move to, both the order and the current tab stay as they were.
    QTest::newRow("ctrl shift pgdn on the last visible tab") << 4 << int(Qt::Key_PageDown) << (C | S) << 4 << start;
    QTest::newRow("ctrl shift alt pgdn does nothing") << 2 << int(Qt::Key_PageDown) << (C | S | A) << 2 << start;
    QTest::newRow("shift pgdn does nothing") << 2 << int(Qt::Key_PageDown) << S << 2 << start;
}

void TestMainWindow::keysThroughTheWindow()
{
    QFETCH(int, active);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, current);
    QFETCH(QStringList, texts);

    Fixture fx;
    // Each text names the slot it started in, so the final order of the texts shows which memo
    // went where.
    for (int i = 0; i < 5; ++i)
        fx.writeMemo(i, QStringLiteral("m%1").arg(i + 1).toLatin1());
    WriteSettingInteger(REG_ShowZettoCount, 5);
    WriteSettingInteger(REG_ZettoActiveTab, active);
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    QCOMPARE(w->CurrentMemo(), active);
    // The focus arrives through the event loop, so it is waited for. A key sent earlier would not
    // reach the editor and the test would not cover the way through it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->memo(active)));

    // The key goes to the native window and not to a widget, so that Qt's shortcut handling and
    // focus dispatch run as they do for a real key press.
    QTest::keyClick(w->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(mods));

    QCOMPARE(w->CurrentMemo(), current);
    QCOMPARE(w->memoTabs()->currentIndex(), current);
    // A moved memo takes its tab name along.
    const int nameNo = texts[current].mid(1).toInt();
    // The panel shows the position and the tab name separately. When "m3" has moved to index 3,
    // nameNo is 3 and the panel says position 4 with the name メモ３. 0xFF10 is the full-width zero,
    // so adding nameNo gives the full-width digit; this works for one digit, which is enough for
    // five memos.
    QCOMPARE(w->StatusPanel(5), QStringLiteral("%1 番目のメモを表示中 [メモ%2]")
                                    .arg(current + 1)
                                    .arg(QChar(0xFF10 + nameNo)));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(w->memo(i)->memoText(), texts[i]);
}

void TestMainWindow::separatorKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("expected");
    // The separator line expected here is forty hyphens.
    const QString mark(40, u'-');
    QTest::newRow("caret mid-line keeps the rest of the line")
        << "abcd" << 2 << 2 << false << true << "ab" + mark + "\ncd";
    // The rows vary the two break options independently: "before" puts a line break ahead of the
    // mark, "after" puts one behind it.
    QTest::newRow("break before and after") << "abc" << 3 << 3 << true << true << "abc\n" + mark + "\n";
    QTest::newRow("neither break") << "abc" << 3 << 3 << false << false << "abc" + mark;
    // Positions 1 to 6 cover "-sel-". The mark takes the place of the selection, and the "d"
    // behind it moves to the next line.
    QTest::newRow("replaces the selection") << "a-sel-d" << 1 << 6 << false << true << "a" + mark + "\nd";
}

void TestMainWindow::separatorKey()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(QString, expected);

    Fixture fx;
    fx.writeMemo(0, text.toUtf8());
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    // These are process-wide options. Each row sets both after the window is built, so no row
    // depends on what start-up or an earlier row left in them.
    gbSeparationBefore = before;
    gbSeparationAfter = after;
    TMemoEdit *m = w->memo(0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m));
    // textCursor() returns a copy, so the selection takes effect in the editor only with the
    // setTextCursor() call below.
    QTextCursor c = m->textCursor();
    c.setPosition(selStart);
    c.setPosition(selEnd, QTextCursor::KeepAnchor);
    m->setTextCursor(c);

    // Through the window as a user presses it: the text control must not delete to the line end.
    QTest::keyClick(w->windowHandle(), Qt::Key_K, Qt::ControlModifier);

    QCOMPARE(m->memoText(), expected);
    // The caret must end right behind what was inserted. The inserted length is the growth of the
    // text plus the length of the replaced selection. For "a-sel-d" the text grows from 7 to 43
    // characters and 5 were selected, so the caret is at 1 + 36 + 5 = 42, just before the "d".
    QCOMPARE(m->textCursor().position(), selStart + int(expected.size() - text.size()) + (selEnd - selStart));
}

void TestMainWindow::lastLineInsertion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The inserted line has to start at the beginning of a line. A break is put before it just
    // when the memo has text that does not end in one; an empty memo and a trailing empty line get
    // none.
    QTest::newRow("empty memo: no leading break") << "" << dateTimeLine();
    QTest::newRow("ends with text: break first") << "abc" << "abc\n" + dateTimeLine();
    QTest::newRow("ends with a break: none added") << "abc\n" << "abc\n" + dateTimeLine();
    QTest::newRow("ends with an empty line") << "abc\n\n" << "abc\n\n" + dateTimeLine();
}

void TestMainWindow::lastLineInsertion()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    Fixture fx;
    // The row with the empty text writes no file, so it also covers a start without content for
    // that memo. The other rows are written with the store's own line breaks.
    if (!text.isEmpty())
        fx.writeMemo(0, MemoStore::toFileText(text).toUtf8());
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    TMemoEdit *m = w->memo(0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m));
    // The caret sits at the top: the line still goes to the end.
    m->moveCursor(QTextCursor::Start);

    // Sent through the window, like the separator key, so that the shortcut is resolved with the
    // editor in focus.
    QTest::keyClick(w->windowHandle(), Qt::Key_L, Qt::ControlModifier);

    QCOMPARE(m->memoText(), expected);
    // The caret follows the insertion to the very end, behind the final break, and leaves nothing
    // selected, so typing goes on below the new line.
    QCOMPARE(m->textCursor().position(), int(expected.size()));
    QVERIFY(!m->textCursor().hasSelection());
}

// The clock panel's buttons and menu act on the current memo (the caret stays after "a"), or copy.
void TestMainWindow::clockPanel_data()
{
    QTest::addColumn<QString>("button");  // else a menu item
    // An index into the menu's actions, where a separator would count as an entry too. It is -1 in
    // the rows that press a button, which do not use it.
    QTest::addColumn<int>("menuItem");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("clipboard");
    const QString line = dateTimeLine();
    QTest::newRow("caret button") << "btnClockCaret" << -1 << "a" + line + "bc" << "";
    QTest::newRow("end button") << "btnClockEnd" << -1 << "abc\n" + line << "";
    QTest::newRow("menu: at the caret") << "" << 0 << "a" + line + "bc" << "";
    QTest::newRow("menu: at the end") << "" << 1 << "abc\n" + line << "";
    // The copy leaves the memo alone and has no trailing break, so chopped(1) takes the break off
    // the expected line.
    QTest::newRow("menu: to the clipboard") << "" << 3 << "abc" << line.chopped(1);
}

void TestMainWindow::clockPanel()
{
    QFETCH(QString, button);
    QFETCH(int, menuItem);
    QFETCH(QString, expected);
    QFETCH(QString, clipboard);
    Fixture fx;
    fx.writeMemo(0, "abc");
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    TMemoEdit *m = w->memo(0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m));
    QTextCursor c = m->textCursor();
    // A caret inside the text tells the two commands apart: at the caret gives "a", the line, then
    // "bc", while at the end gives "abc", a break, then the line.
    c.setPosition(1);
    m->setTextCursor(c);
    // The clipboard is filled beforehand so that an unwanted copy shows. An empty clipboard column
    // means that "before" must still be there at the end.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    if (!button.isEmpty()) {
        auto *b = w->clockPanel()->findChild<QToolButton *>(button);
        QVERIFY(b);
        // A click() from code does not move the focus, so the policy is checked by itself. A
        // button that took the focus would pull it away from the editor the command is meant for.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        b->click();
    } else {
        // Triggers the action without opening the menu, whose popup would wait for a user.
        w->clockPanel()->menu()->actions().at(menuItem)->trigger();
    }
    QCOMPARE(m->memoText(), expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard.isEmpty() ? QStringLiteral("before") : clipboard);
}

// ---- Window layout ----

void TestMainWindow::storedRect_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    // The column holds a QRect in the usual x, y, width, height order; storedRect() takes it apart
    // for the call.
    QTest::addColumn<QRect>("stored");  // left, top, width, height as stored
    QTest::addColumn<bool>("used");
    const QList<QRect> one = {QRect(0, 0, 1280, 800)};
    const QList<QRect> two = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    QTest::newRow("on the screen") << one << QRect(100, 50, 800, 600) << true;
    // With a single screen starting at x = 0, a window stored at a negative position would come up
    // where nobody can reach it, so the stored place is dropped.
    QTest::newRow("left -1200: a monitor on the left") << one << QRect(-1200, 50, 800, 600) << false;
    // A left or top of 0 counts as nothing stored. That is also what closeRequest() expects to
    // read from settings that were not written.
    QTest::newRow("left 0") << one << QRect(0, 50, 800, 600) << false;
    QTest::newRow("top 0") << one << QRect(100, 0, 800, 600) << false;
    QTest::newRow("on a monitor that is gone") << one << QRect(1500, 50, 800, 600) << false;
    // The same rectangle is refused in the row before and accepted here: what counts is the
    // screens present now, not the numbers alone.
    QTest::newRow("on the second monitor") << two << QRect(1500, 50, 800, 600) << true;
    // The window starts 10 pixels left of the border at x = 1280. With the second screen there,
    // the title corner continues onto it and the place is used; with one screen, the next row,
    // those 10 pixels are too little to grab.
    QTest::newRow("title corner across both monitors") << two << QRect(1270, 50, 800, 600) << true;
    QTest::newRow("title corner off the right edge") << one << QRect(1270, 50, 800, 600) << false;
    QTest::newRow("below the screen") << one << QRect(100, 900, 800, 600) << false;
    QTest::newRow("zero size") << one << QRect(100, 50, 0, 0) << false;
}

void TestMainWindow::storedRect()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, stored);
    QFETCH(bool, used);
    // The function takes top, left, height, width, which is the reverse of QRect within each pair.
    // All are plain ints, so swapped arguments would compile without a warning.
    const std::optional<QRect> r =
        StoredWindowRect(stored.y(), stored.x(), stored.height(), stored.width(), screens);
    // An empty optional means the stored place is refused. An accepted rectangle comes back as
    // stored, neither moved nor shrunk.
    QCOMPARE(r.has_value(), used);
    if (used)
        QCOMPARE(*r, stored);
}

void TestMainWindow::windowLayout_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("used");
    QTest::addColumn<int>("calendarWidth");
    QTest::addColumn<int>("expectedCalendarWidth");
    QTest::newRow("stored position used") << 100 << true << 185 << 185;
    QTest::newRow("left -1200 ignored") << -1200 << false << 200 << 200;
    QTest::newRow("left 0 ignored") << 0 << false << 185 << 185;
    // Place and calendar width are judged separately: the position is ignored while the width is
    // still taken, here raised from 50 to the least width of 100.
    QTest::newRow("off-screen ignored, narrow calendar widened") << 5000 << false << 50 << 100;
}

void TestMainWindow::windowLayout()
{
    QFETCH(int, left);
    QFETCH(bool, used);
    QFETCH(int, calendarWidth);
    QFETCH(int, expectedCalendarWidth);

    Fixture fx;
    // The four frame values and the calendar width must be stored before create(), as the window
    // takes its layout from them.
    WriteSettingInteger(REG_MainFrameTop, 40);
    WriteSettingInteger(REG_MainFrameLeft, left);
    WriteSettingInteger(REG_MainFrameHeight, 420);
    WriteSettingInteger(REG_MainFrameWidth, 610);
    WriteSettingInteger(REG_MainCalendarWidth, calendarWidth);
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    if (used) {
        QCOMPARE(w->pos(), QPoint(left, 40));
        QCOMPARE(w->size(), QSize(610, 420));
    } else {
        // Where the window goes instead is left to the platform, so the test checks just that it
        // is not the refused place.
        QVERIFY(w->pos() != QPoint(left, 40));
    }
    // This is the width the layout works with, after the minimum is applied. The width of the
    // widget itself is checked below and can be larger.
    QCOMPARE(w->windowLayout().CalendarPaneWidth(), expectedCalendarWidth);
    // The pane is shown at least one month wide (wider columns for a wide stand-in face).
    QTRY_COMPARE(w->calendarPane()->width(),
                 std::max(expectedCalendarWidth, w->calendarPane()->minimumSizeHint().width()));

    // A stored layout comes back unchanged from a window that was shown and not moved.
    w->windowLayout().Save();
    // What is saved is the corrected width: the row that started with 50 now has 100 in the
    // settings, and not the width the pane may have been stretched to by its font.
    QCOMPARE(ReadSettingInteger(REG_MainCalendarWidth), expectedCalendarWidth);
    // In the other rows the position was not taken from the settings, so there is no known number
    // to compare with.
    if (used) {
        QCOMPARE(ReadSettingInteger(REG_MainFrameLeft), left);
        QCOMPARE(ReadSettingInteger(REG_MainFrameTop), 40);
        QCOMPARE(ReadSettingInteger(REG_MainFrameWidth), 610);
        QCOMPARE(ReadSettingInteger(REG_MainFrameHeight), 420);
    }
}

// ---- Delete and restore ----

void TestMainWindow::deleteRestore_data()
{
    QTest::addColumn<QString>("file");        // memo 1's file
    QTest::addColumn<QString>("typed");       // typed at the end after start-up
    QTest::addColumn<QList<int>>("answers");  // one click per answer (0 = no question expected)
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("questions");
    // The button's hint tells what the next click will do: delete while the memo has its text,
    // restore once it has been deleted.
    const QString del = QStringLiteral("カレントのメモを削除"), res = QStringLiteral("カレントのメモを復元");
    const int yes = int(BoxAnswer::Yes), no = int(BoxAnswer::No);
    // Deleting empties the editor and leaves the file as it is; that remaining file text is what a
    // restore can bring back.
    QTest::newRow("yes deletes, file keeps the text") << "abc" << "" << QList<int>{yes} << "" << "abc" << res << 1;
    QTest::newRow("Esc on the question deletes nothing") << "abc" << "" << QList<int>{no} << "abc" << "abc" << del << 1;
    // The typed "!" is in the editor alone when the button is pressed. It has to be written first,
    // or a later restore would bring back "abc" and lose it.
    QTest::newRow("typed text reaches the file before the memo empties")
        << "abc" << "!" << QList<int>{yes} << "" << "abc!" << res << 1;
    // The 0 stands for the second click, which restores and must not ask: two clicks, one
    // question.
    QTest::newRow("delete then restore") << "abc" << "" << QList<int>{yes, 0} << "abc" << "abc" << del << 1;
}

void TestMainWindow::deleteRestore()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QList<int>, answers);
    QFETCH(QString, editor);
    QFETCH(QString, fileAfter);
    QFETCH(QString, hint);
    QFETCH(int, questions);

    Fixture fx;
    fx.writeMemo(0, file.toUtf8());
    fx.writeMemo(1, "other");
    TfrmMemo *w = fx.create();
    TMemoEdit *m = w->memo(0);
    if (!typed.isEmpty()) {
        m->moveCursor(QTextCursor::End);
        m->insertPlainText(typed);
    }
    for (int a : answers) {
        // An answer is queued just for clicks that should ask. The 0 marker works because neither
        // answer used in the rows has that value.
        if (a)
            fx.boxes.answers << BoxAnswer(a);
        w->deleteButton()->click();
    }
    QCOMPARE(m->memoText(), editor);
    // The test calls no save itself, so text that was typed can only have reached the file through
    // the click.
    QCOMPARE(QString::fromUtf8(fx.readMemo(0)), fileAfter);
    QCOMPARE(w->deleteButton()->toolTip(), hint);
    // The count catches a restore that asks. The two checks below need at least one question,
    // because first() on an empty list is not allowed; every row expects exactly one.
    QCOMPARE(fx.boxes.shown.size(), questions);
    QVERIFY(fx.boxes.shown.first().contains(QStringLiteral("メモNo = [1]")));
    QVERIFY(fx.boxes.shown.first().contains(QStringLiteral("メモ名称 = [メモ１]")));
}

// ---- Editor text ----

void TestMainWindow::rawText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");          // as the editor holds it
    QTest::addColumn<QByteArray>("afterEdit");  // the file after typing "!" at the end
    // The UTF-8 byte order mark. The rows with characters beyond ASCII start with it, and it must
    // still be there after the save.
    const QByteArray bom("\xEF\xBB\xBF");
    // The literal is split before "b" because a hex escape takes in all hex digits that follow,
    // and b is one. The no-break space itself is at risk because Qt's plain text export turns it
    // into an ordinary space.
    QTest::newRow("no-break space survives")
        << bom + "a\xC2\xA0" "b" << QStringLiteral("a\u00A0b") << bom + "a\xC2\xA0" "b!";
    // The editor holds a single LF for each break, and the save turns it back into CR LF; the tab
    // must come through both ways.
    QTest::newRow("CR LF lines, tab")
        << QByteArray("a\tb\r\nc") << QStringLiteral("a\tb\nc") << QByteArray("a\tb\r\nc!");
    // Qt's plain text export would turn U+2028 into a line feed, which would split the line in the
    // file. It has to stay a character within the line.
    QTest::newRow("line separator kept as a character")
        << bom + "a\xE2\x80\xA8" "b" << QStringLiteral("a\u2028b") << bom + "a\xE2\x80\xA8" "b!";
}

void TestMainWindow::rawText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QByteArray, afterEdit);

    Fixture fx;
    fx.writeMemo(0, file);
    TfrmMemo *w = fx.create();
    TMemoEdit *m = w->memo(0);
    QCOMPARE(m->memoText(), text);
    m->moveCursor(QTextCursor::End);
    // A small edit makes the memo differ from its file, so that the save has something to write
    // and the whole text goes through the conversion.
    m->insertPlainText(QStringLiteral("!"));
    w->SaveMemos(kMemoSlots);
    QCOMPARE(fx.readMemo(0), afterEdit);
}

void TestMainWindow::hiddenStartKeepsPositions()
{
    Fixture fx;
    QByteArray text;
    for (int i = 0; i < 60; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    fx.writeMemo(1, text);
    WriteSettingInteger(REG_ZettoHide, 1);
    // Settings kept per memo are addressed as the base number plus the slot, so + 1 belongs to the
    // memo written above.
    WriteSettingInteger(REG_MemoScrollPos + 1, 20);
    WriteSettingInteger(REG_MemoSelStart + 1, 9);  // "line 0\r\nl": CR LF counts two
    WriteSettingInteger(REG_MemoSelLength + 1, 4);
    TfrmMemo *w = fx.create();
    // With a tray to come back from, a hidden start shows nothing at all.
    if (w->tray())
        w->tray()->setTrayProbe([] { return true; });
    // Start-up with the hide setting on: the selection must be in place although the window, and
    // with it the editor, has not been shown.
    w->ShowAtStartUp();
    QVERIFY(!w->isVisible());
    TMemoEdit *m = w->memo(1);
    // The stored 9 counts CR LF as two, the editor counts it as one. One break lies before the
    // position, so it becomes 8, and the four selected characters end at 12.
    QCOMPARE(m->textCursor().selectionStart(), 8);
    QCOMPARE(m->textCursor().selectionEnd(), 12);

    // The autosave of a window nobody has seen must not store the unscrolled editors' zeros.
    w->AutoSaveMemos();
    QCOMPARE(ReadSettingInteger(REG_MemoScrollPos + 1), 20);
    QCOMPARE(ReadSettingInteger(REG_MemoSelStart + 1), 9);
    QCOMPARE(ReadSettingInteger(REG_MemoSelLength + 1), 4);

    // Shown later, the editor scrolls to its stored line once it has a size.
    w->resize(600, 400);
    // The same window is now shown for the first time and the memo's tab chosen after it, so the
    // scroll position has to have been kept through the hidden time and the autosave.
    QVERIFY(fx.showActive());
    w->SelectMemo(1);
    // The scroll bar has no range before the text is laid out at its real size, so the value may
    // arrive late and is waited for.
    QTRY_COMPARE(m->verticalScrollBar()->value(), 20);
    QCOMPARE(m->firstVisibleLine(), 20);
}

// The current memo is filled when the window is first shown; it must come up at its stored line
// and selection, with the vertical scroll bar only when the text needs it.
void TestMainWindow::shownStartKeepsPositions_data()
{
    QTest::addColumn<int>("lines");
    // What the settings hold, against the line really expected on top. A two-line memo fits the
    // window, so a stored 20 has to end as 0.
    QTest::addColumn<int>("storedTop");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("bar");

    QTest::newRow("long memo") << 200 << 20 << 20 << true;
    QTest::newRow("short memo") << 2 << 0 << 0 << false;
    QTest::newRow("short memo, stored line beyond it") << 2 << 20 << 0 << false;
}

void TestMainWindow::shownStartKeepsPositions()
{
    QFETCH(int, lines);
    QFETCH(int, storedTop);
    QFETCH(int, top);
    QFETCH(bool, bar);
    Fixture fx;
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    fx.writeMemo(1, text);
    WriteSettingInteger(REG_ShowZettoCount, 3);
    WriteSettingInteger(REG_ZettoActiveTab, 1);
    WriteSettingInteger(REG_MemoScrollPos + 1, storedTop);
    WriteSettingInteger(REG_MemoSelStart + 1, 9);  // "line 0\r\nl": CR LF counts two
    WriteSettingInteger(REG_MemoSelLength + 1, 4);
    TfrmMemo *w = fx.create();
    w->resize(600, 400);
    QVERIFY(fx.showActive());
    // builtMemo() looks up the editor without making one, while memo() would build it and hide a
    // failure to do so at start-up.
    const TMemoEdit *m = w->builtMemo(1);
    QVERIFY(m);
    QTRY_VERIFY(m->isFilled());
    // The text ends with a break, and the editor keeps an empty block behind it: 200 lines make
    // 201 blocks.
    QCOMPARE(m->document()->blockCount(), lines + 1);
    QTRY_COMPARE(m->verticalScrollBar()->value(), top);
    QCOMPARE(m->textCursor().selectionStart(), 8);
    QCOMPARE(m->textCursor().selectionEnd(), 12);
    // The bar's visibility settles with the layout, so this too is waited for.
    QTRY_COMPARE(m->verticalScrollBar()->isVisible(), bar);
}

// A memo with a line of 100,000 characters (shown in chunks): the stored line, selection and
// caret come up where they were, are stored again as the same numbers, the file is not written
// while nothing changed, and a typed key lands in the file exactly where the caret was.
void TestMainWindow::longLineMemoKeepsPositions_data()
{
    QTest::addColumn<int>("storedTop");
    QTest::addColumn<int>("selStart");  // in the stored units: CR LF counts two
    QTest::addColumn<int>("selLength");
    const int hugeStart = 5;  // after "top\r\n"
    // The long line starts behind the five units of "top" and its break; another 100000 and a
    // break of two put the text below it at 100007.
    const int afterHuge = hugeStart + 100000 + 2;
    QTest::newRow("selection inside the long line") << 1 << hugeStart + 70001 << 3000;
    // Starts before the "p" of "top" and runs over the first break, so a real break and soft ones
    // lie inside the same selection.
    QTest::newRow("selection from above into the long line") << 0 << 2 << 1500;
    QTest::newRow("caret below the long line, scrolled there") << 20 << afterHuge + 3 * 9 + 4 << 0;
    // The end of one chunk and the start of the next are the same place in the memo. A caret there
    // must still be stored as one number and type in the right place.
    QTest::newRow("caret at a chunk's end") << 1 << hugeStart + 512 << 0;
}

void TestMainWindow::longLineMemoKeepsPositions()
{
    QFETCH(int, storedTop);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    Fixture fx;
    QString line;
    while (line.size() < 100000)
        line += QStringLiteral("長い一行 text\u00a0");
    // The repeated piece is ten characters long, so the loop already ends at 100000. The cut keeps
    // the length exact if the piece is changed, because the positions in the data rows are counted
    // from it.
    line.truncate(100000);
    QString text = QStringLiteral("top\r\n") + line + QStringLiteral("\r\n");
    // The number is padded to two digits so that each line has the same length, which the 3 * 9 in
    // the data rows relies on.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line %1\r\n").arg(i, 2, 10, QLatin1Char('0'));
    const QByteArray bom("\xEF\xBB\xBF");
    fx.writeMemo(1, bom + text.toUtf8());
    WriteSettingInteger(REG_ShowZettoCount, 3);
    WriteSettingInteger(REG_ZettoActiveTab, 1);
    WriteSettingInteger(REG_MemoScrollPos + 1, storedTop);
    WriteSettingInteger(REG_MemoSelStart + 1, selStart);
    WriteSettingInteger(REG_MemoSelLength + 1, selLength);
    TfrmMemo *w = fx.create();
    w->resize(600, 400);
    QVERIFY(fx.showActive());
    TMemoEdit *m = w->builtMemo(1);
    QVERIFY(m);
    QTRY_VERIFY(m->isFilled());
    // Makes sure that the line really is shown in chunks; without soft breaks the checks below
    // would prove nothing about them.
    QVERIFY(m->hasSoftBreaks());
    // Counted in lines of the memo, not in blocks of the editor. The long line alone fills many
    // blocks, so the scroll bar's own value would not match the stored number.
    QTRY_COMPARE(m->firstVisibleLine(), storedTop);
    // The memo counts a break as one character, the settings as two, so each CR LF before the
    // position takes one off. For the caret below the long line there are five: 100038 becomes
    // 100033.
    const int crlfBefore = int(QStringView(text).left(selStart).count(QStringLiteral("\r\n")));
    QCOMPARE(m->memoSelectionStart(), selStart - crlfBefore);
    // The selected text must contain the memo's own breaks and none of the separators added for
    // display, or a copy would carry them elsewhere.
    QCOMPARE(m->selectedMemoText(), text.mid(selStart, selLength).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Nothing was edited, so this save must put the same three numbers back and leave the file
    // byte for byte as it was. An error in the mapping would make the position drift with each
    // start.
    w->AutoSaveMemos();
    QCOMPARE(ReadSettingInteger(REG_MemoScrollPos + 1), storedTop);
    QCOMPARE(ReadSettingInteger(REG_MemoSelStart + 1), selStart);
    QCOMPARE(ReadSettingInteger(REG_MemoSelLength + 1), selLength);
    QCOMPARE(fx.readMemo(1), bom + text.toUtf8());

    // A plain key replaces the selection, if there is one, and otherwise types at the caret.
    QTest::keyClick(m, Qt::Key_X);
    w->SaveMemos(kMemoSlots);
    // Built from the file text in the stored units. In the row that starts in "top" the selection
    // includes the CR LF, so the first line and the rest of the long line are joined there, with
    // the x in between.
    const QString edited = text.left(selStart) + u'x' + text.mid(selStart + selLength);
    // Compares the whole file, so a display separator that leaked into the saved text would show
    // wherever it is.
    QCOMPARE(fx.readMemo(1), bom + edited.toUtf8());
}

void TestMainWindow::contextMenu()
{
    Fixture fx;
    TfrmMemo *w = fx.create();
    // Each entry becomes "text|shortcut" and a separator "-", so that one comparison covers the
    // order, the access keys and the shortcuts. PortableText keeps the key names the same in every
    // language.
    QStringList items;
    for (QAction *a : w->memoMenu()->actions()) {
        if (a->isSeparator())
            items << QStringLiteral("-");
        else
            items << a->text() + QStringLiteral("|") + a->shortcut().toString(QKeySequence::PortableText);
    }
    const QStringList expected = {
        "元に戻す(&U)|Ctrl+Z", "-", "切り取り(&T)|Ctrl+X", "コピー(&C)|Ctrl+C", "貼り付け(&P)|Ctrl+V",
        "削除(&D)|", "-", "文字列検索...|Ctrl+F", "次を検索|F3", "-", "すべて選択(&A)|Ctrl+A", "-",
        "区切り文字列挿入(&K)|Ctrl+K", "最下行に現在の日時を挿入(&L)|Ctrl+L", "-", "ファイル出力(&S)...|Ctrl+S",
        "選択範囲のみファイル出力(&W)|", "選択文字列、またはカーソル行をURLとして開く(&E)|",
        "選択文字列(数式)をコピーし電卓を起動する(&G)...|", "-", "フォント(&F)...|", "背景色(&B)...|",
        "フォント初期化(&I)...|", "-", "メモ名称の変更(&T)...|", "メモ移動(&M)|"};
    QCOMPARE(items, expected);

    // The move submenu: 30 targets, separators after the 10th and 20th, enabled up to the count
    // read again when the menu opens.
    WriteSettingInteger(REG_ShowZettoCount, 3);
    // Called directly in place of opening the menu, which would wait for a user.
    w->UpdateMoveMenu();
    QStringList moves;
    QList<bool> enabled;
    for (QAction *a : w->moveMenu()->actions()) {
        moves << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!a->isSeparator())
            enabled << a->isEnabled();
    }
    // Thirty targets and two separators. The first ten targets are at 0 to 9, the separator at 10,
    // the next ten at 11 to 20, the second separator at 21 and the last ten at 22 to 31.
    QCOMPARE(moves.size(), 32);
    QCOMPARE(moves[0], QStringLiteral("先頭へ移動"));
    QCOMPARE(moves[1], QStringLiteral("2番目へ移動"));
    QCOMPARE(moves[10], QStringLiteral("-"));
    QCOMPARE(moves[21], QStringLiteral("-"));
    QCOMPARE(moves[30], QStringLiteral("29番目へ移動"));
    QCOMPARE(moves[31], QStringLiteral("最後へ移動"));
    // The enabled list leaves the separators out, so its indices are memo numbers from 0. The
    // count and the first three together show that no later target is on.
    QCOMPARE(enabled.count(true), 3);
    QVERIFY(enabled[0] && enabled[1] && enabled[2] && !enabled[3]);
}

void TestMainWindow::multiRowTabs_data()
{
    QTest::addColumn<int>("multiLine");
    QTest::newRow("one row with scroll arrows") << 0;
    QTest::newRow("as many rows as needed") << 1;
}

void TestMainWindow::multiRowTabs()
{
    QFETCH(int, multiLine);

    Fixture fx;
    WriteSettingInteger(REG_MultiLineMemo, multiLine);
    WriteSettingInteger(REG_ShowZettoCount, 30);
    TfrmMemo *w = fx.create();
    w->resize(520, 400);
    QVERIFY(fx.showActive());
    TMultiRowTabBar *rows = w->memoTabRows();
    // The two kinds of tab row exclude each other: whichever the setting picks, the other one is
    // hidden.
    QCOMPARE(rows->isVisible(), multiLine == 1);
    QCOMPARE(w->memoTabs()->tabBar()->isVisible(), multiLine == 0);
    // The checks below are about several rows and do not apply to the single scrolling row.
    if (!multiLine)
        return;
    // Thirty tabs do not fit in 520 pixels: every one is reachable in some row.
    QTRY_VERIFY(rows->rowCount() > 1);
    // The bar must be given all the height its rows need at this width, or the last rows would be
    // cut off and out of reach.
    QVERIFY(rows->height() >= rows->heightForWidth(rows->width()));
    // Index 29 is the thirtieth memo, the one most likely to fall outside. It is checked to have
    // an area, to lie inside the bar and to react to a click.
    const QRect last = rows->tabRect(29);
    QVERIFY(!last.isEmpty());
    QVERIFY(rows->rect().contains(last));
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, last.center());
    QCOMPARE(w->CurrentMemo(), 29);
    QCOMPARE(w->StatusPanel(5), QStringLiteral("30 番目のメモを表示中 [メモ３０]"));
    // Names read afresh: the rows are laid out with them (once, after the last).
    const int narrow = rows->tabRect(0).width();
    WriteSettingString(REG_ShowTabName + 0, QStringLiteral("買い物と用事"));
    w->ReadTabNames();
    // The longer name must widen its tab. That shifts the tabs behind it, perhaps into another
    // row, so the last one is checked to be inside again.
    QVERIFY(rows->tabRect(0).width() > narrow);
    QVERIFY(rows->rect().contains(rows->tabRect(29)));
    // A tab hidden by a smaller count leaves its row.
    WriteSettingInteger(REG_ShowZettoCount, 3);
    // The smaller count takes effect with this call. Hidden tabs have an empty rectangle, and the
    // three left fit into a single row.
    w->ApplyMemoCount();
    QVERIFY(rows->tabRect(29).isEmpty());
    QCOMPARE(rows->rowCount(), 1);
}

// ---- URL and calculator ----

void TestMainWindow::urlAndCalculator_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("outcome");  // opened URL, started program or the message shown
    // Without a selection the caret's line is used, and it is opened whole, with the space inside
    // it.
    QTest::newRow("https line without selection")
        << "url" << "https://example.com/a b" << false << "" << "https://example.com/a b";
    // Without a selection an http line is not enough; the user gets the message for a missing
    // selection.
    QTest::newRow("plain http line without selection")
        << "url" << "http://example.com" << false << "" << "選択文字列がありません";
    // A selected address is still checked for its scheme: a local file is not opened, and the
    // message is the same as for no selection.
    QTest::newRow("file URL selected") << "url" << "file:///etc/passwd" << true << "" << "選択文字列がありません";
    // A deliberate selection makes http acceptable, and the blanks around it are removed before it
    // is opened.
    QTest::newRow("http selected, trimmed") << "url" << "  http://example.com/x  " << true << ""
                                            << "http://example.com/x";
    // The fake knows a single program, and not the first one asked for, so the search has to go on
    // after a miss.
    QTest::newRow("second calculator found") << "calc" << "1+2" << true << "kcalc" << "/usr/bin/kcalc";
    QTest::newRow("no calculator") << "calc" << "1+2" << true << "" << "電卓プログラムが見つかりません。";
}

void TestMainWindow::urlAndCalculator()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, installed);
    QFETCH(QString, outcome);

    Fixture fx;
    fx.writeMemo(0, text.toUtf8());
    fx.programs.installed = installed;
    TfrmMemo *w = fx.create();
    if (selectAll)
        w->memo(0)->selectAll();
    if (command == QLatin1String("url"))
        w->OpenUrl();
    else
        w->StartCalculator();
    // The commands either open, start or show a message. The first two are recorded in lists,
    // joined here so that one column can hold any of the outcomes.
    const QStringList done = fx.urls.opened + fx.programs.started;
    // When nothing was opened or started there must be exactly one message that starts with the
    // expected text. An action where a message was expected fails as well, since the recorded
    // string then differs.
    if (!done.isEmpty())
        QCOMPARE(done, QStringList{outcome});
    else
        QVERIFY2(fx.boxes.shown.size() == 1 && fx.boxes.shown[0].startsWith(outcome),
                 qPrintable(fx.boxes.shown.join(u'|')));
}

// ---- Closing ----

void TestMainWindow::closeRequest_data()
{
    QTest::addColumn<bool>("exitRequested");
    QTest::addColumn<bool>("sessionEnding");
    // What close() returns: true when the window accepts the close, false when it turns it down
    // and keeps running.
    QTest::addColumn<bool>("ends");
    QTest::newRow("close box: hidden, keeps running") << false << false << false;
    QTest::newRow("tray exit") << true << false << true;
    QTest::newRow("end of session") << false << true << true;
}

// Only the memo on screen has an editor at start; the others wait in the store, are written by no
// save while unchanged, and show the same text once their tab is chosen.
void TestMainWindow::editorsFilledWhenSeen()
{
    Fixture fx;
    // The three texts differ in their endings, with one break, none and two, so a save that
    // altered them would show.
    const QList<QByteArray> files{"zero\r\nline two\r\n", "one", "two\r\n\r\n"};
    for (int i = 0; i < files.size(); ++i)
        fx.writeMemo(i, files[i]);
    WriteSettingInteger(REG_ShowZettoCount, 3);
    WriteSettingInteger(REG_ZettoActiveTab, 1);
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    // Looks without building. Using memo() here would create the very editors whose absence is
    // being checked.
    const auto editor = [w](int i) { return w->builtMemo(i); };
    QVERIFY(editor(1) && editor(1)->isFilled());
    for (int i = 0; i < kMemoSlots; ++i) {
        if (i != 1)
            QVERIFY2(!editor(i), qPrintable(QString::number(i)));
    }
    // The tabs are there all the same.
    QCOMPARE(w->memoTabs()->count(), kMemoSlots);
    QVERIFY(w->memoTabs()->isTabVisible(2));
    QVERIFY(!w->memoTabs()->isTabVisible(3));

    // The caret of the fresh editor is at the top, so the text lands before "one".
    editor(1)->insertPlainText(QStringLiteral("edited "));
    w->SaveMemos(30);
    QCOMPARE(fx.readMemo(1), QByteArray("edited one"));
    for (int i : {0, 2})
        QCOMPARE(fx.readMemo(i), files[i]);
    // The save covered this slot too and must not have built an editor for it.
    QVERIFY(!editor(0));

    w->SelectMemo(2);
    QVERIFY(editor(2) && editor(2)->isFilled());
    QCOMPARE(editor(2)->memoText(), QStringLiteral("two\n\n"));
    // A command that asks for a hidden editor gets its text.
    QCOMPARE(w->memo(0)->memoText(), QStringLiteral("zero\nline two\n"));
}

void TestMainWindow::neverShownMemos_data()
{
    // Picks the branch of neverShownMemos(); a value other than the three named there means the
    // move.
    QTest::addColumn<QString>("action");
    QTest::newRow("typed into once built, then saved") << "type";
    QTest::newRow("a font set before it was built") << "font";
    QTest::newRow("changed on disk before it was built") << "outside";
    QTest::newRow("the shown memo moved past it") << "move";
}

// What happens to a memo whose editor was never built reaches the editor once it is: the store
// holds its text, look and file in the meantime, and an edit in the late editor is saved.
void TestMainWindow::neverShownMemos()
{
    QFETCH(QString, action);
    Fixture fx;
    const QList<QByteArray> files{"zero\r\n", "one\r\n", "two\r\n"};
    for (int i = 0; i < files.size(); ++i)
        fx.writeMemo(i, files[i]);
    WriteSettingInteger(REG_ShowZettoCount, 3);
    // No active tab is stored, so the first memo is shown and the third has no editor yet, which
    // is checked below.
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    QVERIFY(!w->builtMemo(2));
    if (action == QLatin1String("type")) {
        w->SelectMemo(2);
        TMemoEdit *m = w->builtMemo(2);
        QVERIFY(m);
        QTRY_VERIFY(m->isFilled());
        m->setFocus();
        // Typed as keys into the late editor, to show that its edits are noticed and saved like
        // those of one built at start.
        QTest::keyClicks(m, QStringLiteral("new "));
        w->SaveMemos(30);
        QCOMPARE(fx.readMemo(2), QByteArray("new two\r\n"));
        QCOMPARE(fx.readMemo(1), files[1]);
    } else if (action == QLatin1String("font")) {
        FontSpec f = MemoStore::defaultMemoFont();
        f.size = 21;
        // The colour numbers have red in the lowest byte: 0x0000FF is checked as red and 0x00FFFF
        // below as yellow.
        f.color = 0x0000FF;
        // Set in the store alone, while there is no editor to tell. The editor built by memo(2)
        // below has to fetch the look from there.
        w->store().setFont(2, f);
        w->store().setBackColor(2, 0x00FFFF);
        QVERIFY(!w->builtMemo(2));
        TMemoEdit *m = w->memo(2);
        QCOMPARE(m->font().pointSize(), 21);
        QCOMPARE(m->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(m->palette().color(QPalette::Base), QColor(Qt::yellow));
        // The other memos keep theirs.
        QCOMPARE(w->memo(1)->font().pointSize(), MemoStore::defaultMemoFont().size);
    } else if (action == QLatin1String("outside")) {
        fx.writeMemo(2, "changed elsewhere\r\n");
        // Called directly instead of waiting for the file watcher, which dataFolderChanges()
        // covers.
        w->CheckOutsideChanges();
        QVERIFY(!w->builtMemo(2));
        w->SelectMemo(2);
        QTRY_COMPARE(w->builtMemo(2)->memoText(), QStringLiteral("changed elsewhere\n"));
        // The change was taken over without a conflict, so the editor must accept input.
        QVERIFY(!w->builtMemo(2)->isReadOnly());
    } else {
        // A move and not a swap: "zero" goes to slot 2, and the two memos it passes each shift up
        // by one.
        w->MoveMemo(0, 2);
        QCOMPARE(w->CurrentMemo(), 2);
        QCOMPARE(w->memo(0)->memoText(), QStringLiteral("one\n"));
        QCOMPARE(w->memo(1)->memoText(), QStringLiteral("two\n"));
        QCOMPARE(w->memo(2)->memoText(), QStringLiteral("zero\n"));
        w->SaveMemos(30);
        // The files belong to the slots, so after the move the texts have to be written to
        // different files, those of memos without an editor included.
        QCOMPARE(fx.readMemo(0), files[1]);
        QCOMPARE(fx.readMemo(2), files[0]);
    }
}

void TestMainWindow::dataFolderChanges_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("remove");
    // Whether the change should lead to a look at the data files.
    QTest::addColumn<bool>("looks");
    // The run-time log and the settings are rewritten in the data folder all day long.
    QTest::newRow("the run-time log rewritten") << "zetto.zdt" << false << false;
    QTest::newRow("a file of another program") << "notes.txt" << false << false;
    // The file is written by an atomic replacement, so the watcher has to notice a new file under
    // the old name and not just a change of content.
    QTest::newRow("a memo replaced by a rename") << "zetto3.zte" << false << true;
    QTest::newRow("a memo taken away") << "zetto3.zte" << true << true;
    QTest::newRow("the missing schedule file made") << "Schedule.dat" << false << true;
}

// A change in the data folder brings a look at the data files only when one of them changed.
void TestMainWindow::dataFolderChanges()
{
    QFETCH(QString, file);
    QFETCH(bool, remove);
    QFETCH(bool, looks);
    Fixture fx;
    // Removed before the window is built, so that for the last row the file first appears while
    // the window is already watching.
    QFile::remove(fx.path(QStringLiteral("Schedule.dat")));
    TfrmMemo *w = fx.create();
    QVERIFY(w->dataWatcher());
    QVERIFY(w->dataWatcher()->directories().contains(QDir(fx.dir.path()).absolutePath()));
    // A second listener on the watcher's signal, so the test can tell that the folder change was
    // reported even when the window rightly does nothing.
    QSignalSpy folderChanged(w->dataWatcher(), &QFileSystemWatcher::directoryChanged);
    // What the start-up itself wrote is told and looked at first: a file of no interest made
    // after it is told after it.
    QVERIFY(writeFileAtomic(fx.path(QStringLiteral("barrier")), "x").ok);
    QTRY_VERIFY(folderChanged.count() > 0);
    // A look at the files is delayed by this timer. It has to run out first, or a look that
    // belongs to the start-up would be counted as the answer to the change below.
    QTRY_VERIFY(!w->watchDelay()->isActive());
    // Only notices from here on may satisfy the wait further down.
    folderChanged.clear();
    const int before = w->outsideLookCount();

    const QString path = fx.path(file);
    // The removal needs the file to be there already, since QFile::remove() fails on a missing
    // one; the other rows create or replace it.
    if (remove)
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(writeFileAtomic(path, "202405151000,00,0,0,0,20240515,outside\r\n").ok);
    QTRY_VERIFY(folderChanged.count() > 0);
    // Lets the window deal with events that are already waiting before its reaction is judged.
    QCoreApplication::processEvents();
    if (looks) {
        QTRY_VERIFY(w->outsideLookCount() > before);
    } else {
        // A look that is still to come would show as a running timer, so the absence of one can be
        // checked at once, without waiting for a time to pass.
        QVERIFY(!w->watchDelay()->isActive());
        QCOMPARE(w->outsideLookCount(), before);
    }
}

void TestMainWindow::closeRequest()
{
    QFETCH(bool, exitRequested);
    QFETCH(bool, sessionEnding);
    QFETCH(bool, ends);

    Fixture fx;
    fx.writeMemo(0, "one");
    WriteSettingInteger(REG_ShowZettoCount, 4);
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    w->SelectMemo(2);
    // Asking for the editor builds it although its tab was not chosen, and the text is left
    // unsaved so that the close has to write it.
    w->memo(3)->setPlainText(QStringLiteral("hidden slot text"));
    WriteSettingInteger(REG_ShowZettoCount, 2);  // the count shrank: slot 3 is hidden now
    // The two flags tell a real end of the program from the close box. The fixture's destructor
    // resets them.
    gbExitRequested = exitRequested;
    gbSessionEnding = sessionEnding;

    QCOMPARE(w->close(), ends);
    // Out of the way: hidden, or minimised where no tray could bring it back.
    QVERIFY(!w->isVisible() || (!ends && w->isMinimized()));
    // Every close writes all 30 slots, hidden ones included.
    QCOMPARE(fx.readMemo(3), QByteArray("hidden slot text"));
    // The active tab and the window size are stored when the program ends, not when the window is
    // put out of the way. In that case nothing was written and the settings read as 0.
    QCOMPARE(ReadSettingInteger(REG_ZettoActiveTab), ends ? 2 : 0);
    QCOMPARE(ReadSettingInteger(REG_MainFrameWidth), ends ? w->width() : 0);
}

// Every window is built: its button and menu items are on and say nothing of being unbuilt, and
// the gear asks the program for the settings dialog.
void TestMainWindow::everyWindowButtonWorks()
{
    Fixture fx;
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    int builtItems = 0;
    // Finds the actions at any depth below the window, so menu items and submenus are included.
    for (QAction *a : w->findChildren<QAction *>()) {
        QVERIFY2(!a->toolTip().contains(QStringLiteral("準備中")), qPrintable(a->text()));
        if (a->text().contains(QStringLiteral("一覧の表示")) || a->text().contains(QStringLiteral("検索"))) {
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
            ++builtItems;
        }
    }
    // Without a least count the loop would pass even if no such item existed.
    QVERIFY(builtItems >= 4);  // 予定一覧, 休日一覧, 文字列検索, 次を検索
    for (const QString &name : QStringList{"ToolButton1", "ToolButton18", "ToolButton24", "ToolButton25",
                                           "ToolButton28", "ToolButton30", "ToolButton4", "ToolButton6",
                                           "ToolButton15"}) {
        // Found by object name. A name that is gone gives null, which the check below reports with
        // that name instead of crashing.
        auto *b = w->findChild<QToolButton *>(name);
        QVERIFY2(b && b->isEnabled() && !b->toolTip().contains(QStringLiteral("準備中")), qPrintable(name));
    }
    auto *gear = w->findChild<QToolButton *>(QStringLiteral("ToolButton1"));
    QCOMPARE(gear->toolTip(), QStringLiteral("環境設定..."));
    // The spy has to exist before the click, as it records only signals sent after it was made.
    // The window just sends the request, so no dialog opens here.
    QSignalSpy asked(w, &TfrmMemo::settingsRequested);
    gear->click();
    QCOMPARE(asked.count(), 1);
}

// The run-time report is built: its button is on and asks the program for the window.
void TestMainWindow::runTimeButtonAsksForTheReport()
{
    Fixture fx;
    TfrmMemo *w = fx.create();
    QVERIFY(fx.showActive());
    auto *b = w->findChild<QToolButton *>(QStringLiteral("ToolButton18"));
    QVERIFY(b && b->isEnabled());
    QVERIFY(!b->toolTip().contains(QStringLiteral("準備中")));
    // As with the settings button, the window asks by a signal and opens nothing itself; exactly
    // one request must come from one click.
    QSignalSpy asked(w, &TfrmMemo::runTimeReportRequested);
    b->click();
    QCOMPARE(asked.count(), 1);
}

// Makes a full QApplication before the tests run, which widgets, the clipboard and window
// activation need.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
