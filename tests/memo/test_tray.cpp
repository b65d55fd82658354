// The main window's visibility: hot-key registration from the stored settings, the hot key and
// the tray menu showing and hiding the window, the animation switch, always-on-top, start-up
// hidden and the close box, with and without a system tray.
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include "fakes/FakeHotKeys.h"
#include "app/Globals.h"
#include "memo/ZTMainTray.h"
#include "platform/AtomicFile.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"
#include "platform/HotKeyService.h"
#include "settings/ZTIniFile.h"

using namespace zt;
using Result = IHotKeyBackend::Result;

namespace {

// A main window stand-in that closes the way the real one does: the exit flag lets the close
// through, otherwise it is refused and the window leaves the screen.
class Window : public QWidget {
public:
    // Not owned. It has to be set before a refused close, because closeEvent uses it without a
    // check; makeTray does so as soon as the controller exists.
    TrayController *tray = nullptr;
    // Counts accepted and refused close events alike, so a test can tell hiding through the menu
    // (0) from the exit item (1).
    int closes = 0;

protected:
    // The flag is read when the event arrives, so a caller that wants the window closed must set
    // gbExitRequested before calling close().
    void closeEvent(QCloseEvent *e) override
    {
        ++closes;
        if (gbExitRequested) {
            e->accept();
        } else {
            // An ignored event makes QWidget::close() return false, which closeBox compares with
            // the exit flag.
            e->ignore();
            tray->HideAfterRefusedClose();
        }
    }
};

// Finds the boxes by scanning the application's top-level widgets, so no test needs a pointer to
// them. Hidden boxes are left out. The pointers are borrowed, except that cleanup deletes whatever
// is still on screen.
QList<QMessageBox *> noticeBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            boxes << b;
    }
    return boxes;
}

}  // namespace

// Qt Test runs init, one test function and cleanup for each data row, so every row starts with a
// new folder, cleared key calls and default globals. A test writes its settings first, directly or
// through makeTray, and then registers keys or shows the window itself.
class TestTray : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registrationFromStoredValues_data();
    void registrationFromStoredValues();
    void kindChangeKeepsUnpairedPress();
    void toldOnce_data();
    void toldOnce();
    void noX11ToldOnceAndNothingBreaks();

    void hotKeyTogglesWindow_data();
    void hotKeyTogglesWindow();
    void trayMenu();
    void closeBox_data();
    void closeBox();
    void startUp_data();
    void startUp();
    void trayComingAndGoing();
    void alwaysOnTop_data();
    void alwaysOnTop();
    void autoStartItem_data();
    void autoStartItem();

private:
    void writeIni(const QByteArray &text);
    QString iniValue(const QString &key) const;
    void makeTray(bool bTray, const QByteArray &ini = QByteArray());

    // Replacing the object removes the previous row's folder with its settings file and autostart
    // entry.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ini;
    // Not set back between rows; the tests rely only on time differences made with advanceMs.
    FakeClock m_clock;
    // The controller and the services get this object's address, so it is declared before m_tray
    // and outlives it.
    FakeHotKeys m_keys;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<TrayController> m_tray;
};

void TestTray::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ini = m_dir->filePath(QStringLiteral("zetto.ini"));
    setClock(&m_clock);
    // Assigned in place: recorded calls and a forced result are dropped while the address stays
    // the same.
    m_keys = FakeHotKeys();
    gbExitRequested = false;
    // These globals last for the whole process. Without the reset, a row would start with the kind
    // and seconds of the one before, or with a first press still waiting for its pair.
    gnPauseKeyKind = 1;
    gnPauseKeySeconds = 1;
    gdtLastPauseKey = QDateTime();
    // The autostart entry goes to this test's folder, never the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
}

void TestTray::cleanup()
{
    // The controller was built on a plain pointer to the window, so it goes first.
    m_tray.reset();
    m_window.reset();
    // A box left on screen would be counted by the next row's size checks. The loop runs over a
    // returned list, so deleting boxes does not disturb it.
    for (QMessageBox *b : noticeBoxes())
        delete b;
    setClock(nullptr);
    gbExitRequested = false;
}

void TestTray::writeIni(const QByteArray &text)
{
    // The file is in place before the settings are pointed at it, so the first read already finds
    // the row's values. A failed QVERIFY returns from this helper only, not from the test that
    // called it.
    QVERIFY(writeFileAtomic(m_ini, text));
    SetSettingsFileName(m_ini);
}

// The value of a key as the file holds it now (empty when absent); keys here are unique.
QString TestTray::iniValue(const QString &key) const
{
    // Reads the bytes on disk instead of asking the settings functions, so a value found here has
    // really been written. Sections are ignored, and a key with an empty value gives the same
    // result as a missing key.
    const QString text = QString::fromUtf8(readFileBytes(m_ini));
    // The key goes into the pattern unescaped, so it must be plain letters. The multiline option
    // lets ^ and $ match at each line; trimmed() below removes a carriage return that a CR LF line
    // may leave in the capture.
    const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(key),
                                QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Leaves the window hidden and no key registered. Call it once per test: a second call would
// destroy the window while the old controller still points to it.
void TestTray::makeTray(bool bTray, const QByteArray &ini)
{
    writeIni(ini);
    m_window = std::make_unique<Window>();
    m_window->setWindowTitle(QStringLiteral("Zetto"));
    m_window->resize(400, 300);
    m_tray = std::make_unique<TrayController>(m_window.get(), &m_keys);
    // Captured by value, since the probe is called after this function has returned. It decides
    // whether a tray exists, whatever the desktop running the test offers.
    m_tray->setTrayProbe([bTray] { return bTray; });
    m_window->tray = m_tray.get();
}

// kind and ss: as stored ("" absent); then what is in force, what is registered, and what the
// file holds afterwards.
void TestTray::registrationFromStoredValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ss");
    QTest::addColumn<int>("kindInForce");
    QTest::addColumn<int>("secondsInForce");
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("kindInFile");
    QTest::addColumn<QString>("ssInFile");

    QTest::newRow("nothing stored") << "" << "" << 1 << 1 << "Pause" << "" << "";
    // Numbers out of range become 1 in memory and in the file, each value on its own: in the next
    // row kind 2 stays while window 0 turns into 1.
    QTest::newRow("kind 7, window 5 corrected") << "7" << "5" << 1 << 1 << "Pause" << "1" << "1";
    QTest::newRow("window 0 corrected") << "2" << "0" << 2 << 1 << "Pause" << "2" << "1";
    QTest::newRow("kind 0 keeps the Pause key") << "0" << "3" << 0 << 3 << "Pause" << "0" << "3";
    QTest::newRow("kind 3 listens to Shift") << "3" << "2" << 3 << 2 << "Shift" << "3" << "2";
    QTest::newRow("kind 4 listens to Ctrl") << "4" << "-1" << 4 << 1 << "Ctrl" << "4" << "1";
    // Text that is no number also gives 1 and 1 in force, but unlike a number out of range it
    // stays in the file as it was.
    QTest::newRow("not a number") << "abc" << "x" << 1 << 1 << "Pause" << "abc" << "x";
}

void TestTray::registrationFromStoredValues()
{
    QFETCH(QString, kind);
    QFETCH(QString, ss);
    QFETCH(int, kindInForce);
    QFETCH(int, secondsInForce);
    QFETCH(QString, registered);
    QFETCH(QString, kindInFile);
    QFETCH(QString, ssInFile);

    QByteArray ini = "[PauseKey]\r\n";
    // An empty column leaves the whole line out, so the first row tests missing keys and not keys
    // with an empty value.
    if (!kind.isEmpty())
        ini += "Kind=" + kind.toUtf8() + "\r\n";
    if (!ss.isEmpty())
        ini += "SS=" + ss.toUtf8() + "\r\n";
    writeIni(ini);
    // Plants an old first press. Without it the isValid() check below would pass on the invalid
    // time from init, even if registering cleared nothing.
    gdtLastPauseKey = m_clock.now();

    const auto keySettings = makeProgramHotKeySettings();
    HotKeyService service(&m_keys, keySettings.get());
    service.RegisterAtStartup();
    QCOMPARE(gnPauseKeyKind, kindInForce);
    QCOMPARE(gnPauseKeySeconds, secondsInForce);
    // Exactly one call: nothing is released before the first registration.
    QCOMPARE(m_keys.calls, QStringList{registered});
    QVERIFY(!gdtLastPauseKey.isValid());
    QCOMPARE(iniValue(QStringLiteral("Kind")), kindInFile);
    QCOMPARE(iniValue(QStringLiteral("SS")), ssInFile);

    // The key is given back when the service goes (the end of the program).
    m_keys.calls.clear();
}

// A first press has to survive a change of kind: press under kind 2, change to kind 3, press again
// 500 ms later, within the 1 second window, and one toggle is due.
void TestTray::kindChangeKeepsUnpairedPress()
{
    writeIni("[PauseKey]\r\nKind=2\r\nSS=1\r\n");
    const auto keySettings = makeProgramHotKeySettings();
    HotKeyService service(&m_keys, keySettings.get());
    QSignalSpy toggles(&service, &HotKeyService::toggleRequested);
    service.RegisterAtStartup();

    m_keys.press();                      // first of a pair
    service.ChangeKind(3);
    m_clock.advanceMs(500);
    m_keys.press();                      // pairs across the change
    QCOMPARE(toggles.count(), 1);
    // The old key is given back before the new one is taken.
    QCOMPARE(m_keys.calls, (QStringList{"Pause", "release", "Shift"}));
    QCOMPARE(iniValue(QStringLiteral("Kind")), QStringLiteral("3"));

    service.ChangeSeconds(3);
    QCOMPARE(gnPauseKeySeconds, 3);
    QCOMPARE(iniValue(QStringLiteral("SS")), QStringLiteral("3"));
    m_keys.press();
    // 2500 ms is too long for the old window of 1 second but fits the new one of 3, so these two
    // presses pair only if ChangeSeconds took effect at once.
    m_clock.advanceMs(2500);
    m_keys.press();
    QCOMPARE(toggles.count(), 2);

    m_keys.calls.clear();
    service.Release();
    QCOMPARE(m_keys.calls, QStringList{"release"});
}

// Registering the same kind twice and then another kind: how often the user is told.
void TestTray::toldOnce_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("notices");

    QTest::newRow("key free") << int(Result::Ok) << 2 << 0;
    QTest::newRow("key taken") << int(Result::KeyTaken) << 2 << 1;
    // Kind 0 still registers the Pause key, as the registration rows show, yet a taken key is not
    // reported for it.
    QTest::newRow("key taken, kind 0 never acts") << int(Result::KeyTaken) << 0 << 0;
    QTest::newRow("no raw input") << int(Result::NoRawInput) << 3 << 1;
    QTest::newRow("no window system") << int(Result::NoWindowSystem) << 1 << 1;
}

void TestTray::toldOnce()
{
    QFETCH(int, result);
    QFETCH(int, kind);
    QFETCH(int, notices);
    writeIni(QByteArray("[PauseKey]\r\nKind=") + QByteArray::number(kind) + "\r\n");
    m_keys.result = Result(result);
    const auto keySettings = makeProgramHotKeySettings();
    HotKeyService service(&m_keys, keySettings.get());
    // Connected before registering, because the first notice is already due in RegisterAtStartup.
    QSignalSpy said(&service, &HotKeyService::notice);
    service.RegisterAtStartup();
    // Both calls pass the kind that is already in force, and neither may add a second notice to
    // the one from start-up.
    service.ChangeKind(kind);
    service.ChangeKind(kind);
    QCOMPARE(said.count(), notices);
}

// The real listener on a display that is not X11 (this test runs offscreen).
void TestTray::noX11ToldOnceAndNothingBreaks()
{
    writeIni("[PauseKey]\r\nKind=2\r\n");
    Window window;
    // No backend is passed in, so the controller uses its own instead of m_keys; that is why
    // makeTray is not used here.
    TrayController tray(&window);
    tray.setTrayProbe([] { return false; });
    window.tray = &tray;
    QCOMPARE(hotKeyService(), tray.hotKeys());
    tray.hotKeys()->RegisterAtStartup();
    tray.hotKeys()->ChangeKind(3);
    tray.hotKeys()->ChangeKind(2);
    const QList<QMessageBox *> boxes = noticeBoxes();
    // Three registrations with kinds 2, 3 and 2 may bring up only one box.
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first()->text().contains(QStringLiteral("X11")));
    QVERIFY(!boxes.first()->isModal());
    // The rest of the window's life goes on.
    tray.ShowMainWindow();
    QVERIFY(window.isVisible());
}

// animation: REG_ShowAnimation as stored; 0 animates both ways.
void TestTray::hotKeyTogglesWindow_data()
{
    QTest::addColumn<QByteArray>("animation");
    QTest::addColumn<bool>("animated");
    QTest::newRow("animation on (0)") << QByteArray("0") << true;
    QTest::newRow("animation off (1)") << QByteArray("1") << false;
    QTest::newRow("any other value (5)") << QByteArray("5") << false;
}

void TestTray::hotKeyTogglesWindow()
{
    QFETCH(QByteArray, animation);
    QFETCH(bool, animated);
    makeTray(true, "[Zetto]\r\nAnimation=" + animation + "\r\n[PauseKey]\r\nKind=2\r\n");
    m_tray->hotKeys()->RegisterAtStartup();

    m_tray->ShowMainWindow();
    QVERIFY(m_window->isVisible());
    // Checked before the event loop runs again; QTRY_VERIFY below then processes events until the
    // animation is over. The mask must be gone by then, or part of the window would stay cut off.
    QCOMPARE(m_tray->isAnimating(), animated);
    QTRY_VERIFY(!m_tray->isAnimating());
    QVERIFY(m_window->mask().isEmpty());

    // First press of a pair: nothing yet.
    m_keys.press();
    QVERIFY(m_tray->isShown());
    // No SS is stored, so the window is 1 second and 400 ms makes a pair.
    m_clock.advanceMs(400);
    m_keys.press();
    // isShown() changes with the key press, while isVisible() follows only when the shrinking is
    // done.
    QVERIFY(!m_tray->isShown());
    QCOMPARE(m_window->isVisible(), animated);  // still shrinking when animated
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_window->mask().isEmpty());

    // Puts the last press well outside the 1 second window, so the next press can only be the
    // first of a new pair.
    m_clock.advanceMs(2000);
    m_keys.press();
    m_clock.advanceMs(300);
    m_keys.press();
    QVERIFY(m_tray->isShown());
    QVERIFY(m_window->isVisible());
    QCOMPARE(!m_window->mask().isEmpty(), animated);  // growing out of the centre
    QTRY_VERIFY(m_window->mask().isEmpty());
}

void TestTray::trayMenu()
{
    // Animation=1 switches the animation off, so visibility can be checked right after each
    // trigger without waiting.
    makeTray(true, "[Zetto]\r\nAnimation=1\r\n");
    gnPauseKeyKind = 3;
    m_tray->ShowMainWindow();
    // The menu is never really opened. Sending aboutToShow makes the item take its text from the
    // current state, so it is sent again after the window is hidden.
    emit m_tray->trayMenu()->aboutToShow();
    QCOMPARE(m_tray->actionN1()->text(), QStringLiteral("非表示(&H)  2Shift"));
    QCOMPARE(m_tray->actionN3()->text(), QStringLiteral("終了(&X)"));
    QCOMPARE(m_tray->trayMenu()->actions().size(), 4);
    QVERIFY(m_tray->trayMenu()->actions().at(1)->isSeparator());
    QCOMPARE(m_tray->trayMenu()->actions().at(2), m_tray->actionAutoStart());

    m_tray->actionN1()->trigger();
    QVERIFY(!m_window->isVisible());
    emit m_tray->trayMenu()->aboutToShow();
    QCOMPARE(m_tray->actionN1()->text(), QStringLiteral("表示(&S)  2Shift"));

    // Clicks on the icon itself do nothing.
    emit m_tray->trayIcon()->activated(QSystemTrayIcon::Trigger);
    emit m_tray->trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(!m_window->isVisible());
    // The menu item hid the window without a close event.
    QCOMPARE(m_window->closes, 0);

    m_tray->actionN1()->trigger();
    QVERIFY(m_window->isVisible());

    // The flag has to be set before the window is closed, or closeEvent would refuse and the
    // window would only be hidden.
    m_tray->actionN3()->trigger();
    QVERIFY(gbExitRequested);
    QCOMPARE(m_window->closes, 1);
    QVERIFY(!m_window->isVisible());
}

void TestTray::closeBox_data()
{
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("exit");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");

    QTest::newRow("tray: hidden") << true << false << false << false;
    // Qt counts a minimised window as visible, so both columns are true here.
    QTest::newRow("no tray: minimised") << false << false << true << true;
    QTest::newRow("exit flag: closed") << true << true << false << false;
    QTest::newRow("exit flag, no tray: closed") << false << true << false << false;
}

void TestTray::closeBox()
{
    QFETCH(bool, tray);
    QFETCH(bool, exit);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    makeTray(tray, "[Zetto]\r\nAnimation=1\r\n");
    m_tray->ShowMainWindow();
    gbExitRequested = exit;
    QCOMPARE(m_window->close(), exit);
    QCOMPARE(m_window->isVisible(), visible);
    QCOMPARE(m_window->isMinimized(), minimized);
    // Holds for the minimised window too: isShown() is false there although isVisible() is true.
    QVERIFY(!m_tray->isShown());
    // Whatever happened, the hot key brings it back.
    if (!exit) {
        m_tray->ToggleMainWindow();
        QVERIFY(m_tray->isShown());
    }
}

void TestTray::startUp_data()
{
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");

    QTest::newRow("shown") << false << true << true << false;
    QTest::newRow("shown, no tray") << false << false << true << false;
    QTest::newRow("hidden into the tray") << true << true << false << false;
    QTest::newRow("hidden, no tray: minimised") << true << false << true << true;
}

void TestTray::startUp()
{
    QFETCH(bool, hide);
    QFETCH(bool, tray);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    makeTray(tray, "[Zetto]\r\nAnimation=1\r\n");
    m_tray->ShowAtStartUp(hide);
    QCOMPARE(m_window->isVisible(), visible);
    QCOMPARE(m_window->isMinimized(), minimized);
    // In the last row the window is minimised, hence visible to Qt, but the controller must not
    // count it as shown.
    QCOMPARE(m_tray->isShown(), !hide);
}

void TestTray::trayComingAndGoing()
{
    bool bTray = false;
    makeTray(false, "[Zetto]\r\nAnimation=1\r\n");
    // Replaces the probe from makeTray, which holds a fixed copy, with one that follows the local
    // variable, so the tray can appear and vanish during the test.
    m_tray->setTrayProbe([&bTray] { return bTray; });
    m_tray->ShowMainWindow();

    // A panel starts after us: from now on the close box hides into it.
    bTray = true;
    // Called directly, so the test need not wait for the controller to notice the change.
    m_tray->CheckTray();
    QVERIFY(m_tray->trayIcon()->isVisible());
    m_window->close();
    QVERIFY(!m_window->isVisible());

    // The panel goes away while the window is in it: the window comes back, minimised.
    bTray = false;
    m_tray->CheckTray();
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isMinimized());
}

void TestTray::alwaysOnTop_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("window shown") << true;
    QTest::newRow("window hidden") << false;
}

void TestTray::alwaysOnTop()
{
    QFETCH(bool, shown);
    // Animation is on here, so the isAnimating() check below shows that changing the flag does not
    // play it again.
    makeTray(true, "[Zetto]\r\nAnimation=0\r\n");
    if (shown) {
        m_tray->ShowMainWindow();
        QTRY_VERIFY(!m_tray->isAnimating());
    }
    const QPoint pos = m_window->pos();

    // Changing the flags of a shown widget makes Qt hide it. A shown window must therefore be back
    // at the same place afterwards, and a hidden one must stay hidden.
    m_tray->SetAlwaysOnTop(true);
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(iniValue(QStringLiteral("Top")), QStringLiteral("1"));
    QCOMPARE(m_window->isVisible(), shown);
    QVERIFY(!m_tray->isAnimating());
    if (shown)
        QCOMPARE(m_window->pos(), pos);

    m_tray->SetAlwaysOnTop(false);
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(iniValue(QStringLiteral("Top")), QStringLiteral("0"));
    QCOMPARE(m_window->isVisible(), shown);
}

void TestTray::autoStartItem_data()
{
    QTest::addColumn<QByteArray>("entryBefore");  // "-": none; "folder blocked": a file in its folder's place
    QTest::addColumn<bool>("checkedOnOpen");
    QTest::addColumn<bool>("click");             // what the click asks for
    QTest::addColumn<bool>("entryAfter");
    QTest::addColumn<QString>("stored");          // AutoStart= in the settings file, "" when absent

    const QByteArray ours = "[Desktop Entry]\nType=Application\nName=Zetto\nExec=zetto\n";
    QTest::newRow("off, switched on") << QByteArray("-") << false << true << true << "1";
    QTest::newRow("on, switched off") << ours << true << false << false << "0";
    // The entry file exists, but Hidden=true makes it count as off. Switching on must also replace
    // "Exec=zetto" by the full path of the running program, which the test looks for.
    QTest::newRow("off by the desktop, switched on") << ours + "Hidden=true\n" << false << true << true << "1";
    // A failed attempt stores nothing, so AutoStart stays absent instead of claiming 1.
    QTest::newRow("folder cannot be made") << QByteArray("folder blocked") << false << true << false << "";
}

void TestTray::autoStartItem()
{
    QFETCH(QByteArray, entryBefore);
    QFETCH(bool, checkedOnOpen);
    QFETCH(bool, click);
    QFETCH(bool, entryAfter);
    QFETCH(QString, stored);
    const QString config = m_dir->filePath(QStringLiteral("config"));
    const QString entry = config + QStringLiteral("/autostart/io.github.zetto.Zetto.desktop");
    QVERIFY(QDir().mkpath(config));
    // A plain file with the folder's name prevents the folder from being made even for root, whom
    // permission bits would not stop.
    if (entryBefore == "folder blocked") {
        QVERIFY(writeFileAtomic(config + QStringLiteral("/autostart"), "a file, not a folder"));
    } else if (entryBefore != "-") {
        QVERIFY(QDir().mkpath(config + QStringLiteral("/autostart")));
        QVERIFY(writeFileAtomic(entry, entryBefore));
    }
    makeTray(true);

    emit m_tray->trayMenu()->aboutToShow();
    QAction *item = m_tray->actionAutoStart();
    QVERIFY(item->isCheckable());
    QCOMPARE(item->isChecked(), checkedOnOpen);
    // trigger() flips the check mark of a checkable item before the handler runs, so after a
    // failure the mark has to be put back; the next line expects it to match the real entry.
    item->trigger();
    QCOMPARE(item->isChecked(), entryAfter);
    QCOMPARE(QFileInfo(entry).isFile(), entryAfter);
    // The line breaks on both sides make sure the whole Exec line matches, not just its beginning.
    if (entryAfter)
        QVERIFY(readFileBytes(entry).contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + '\n'));
    QCOMPARE(iniValue(QStringLiteral("AutoStart")), stored);
    // A failure is said, and says where.
    const bool failed = entryAfter != click;
    QCOMPARE(noticeBoxes().size(), failed ? 1 : 0);
    if (failed)
        QVERIFY(noticeBoxes().first()->text().contains(config));
}

// Creates the QApplication that the windows, menus and boxes need.
QTEST_MAIN(TestTray)
#include "test_tray.moc"
