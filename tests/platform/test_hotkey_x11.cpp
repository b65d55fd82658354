// The X11 hot-key listener against a real X server: keys are sent with xdotool (XTEST), exactly
// as a keyboard would send them, and another client competes for the Pause key.
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "platform/HotKeyX11.h"

using namespace zt;
using Result = IHotKeyBackend::Result;

namespace {

// xdotool with the given arguments, e.g. {"key", "Pause"}; false when it failed.
bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// A second X client, as another program on the desktop would be.
class OtherClient {
public:
    OtherClient() { m_conn = xcb_connect(nullptr, nullptr); }
    ~OtherClient()
    {
        if (!m_conn)
            return;
        // Give the keys back and wait for the server to have done it: a mere disconnect is
        // processed later, and the next registration would still find the key taken.
        if (ok()) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
            free(xcb_request_check(m_conn, xcb_ungrab_key_checked(m_conn, XCB_GRAB_ANY, root,
                                                                  XCB_MOD_MASK_ANY)));
        }
        xcb_disconnect(m_conn);
    }
    bool ok() const { return m_conn && !xcb_connection_has_error(m_conn); }
    // Takes the plain Pause key on the root window; false when it could not.
    bool grabPause()
    {
        xcb_key_symbols_t *syms = xcb_key_symbols_alloc(m_conn);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(syms, 0xff13);
        bool ok = codes && codes[0] != XCB_NO_SYMBOL;
        if (ok) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
            xcb_generic_error_t *err = xcb_request_check(
                m_conn, xcb_grab_key_checked(m_conn, 0, root, 0, codes[0], XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC));
            ok = err == nullptr;
            free(err);
        }
        free(codes);
        xcb_key_symbols_free(syms);
        return ok;
    }

private:
    xcb_connection_t *m_conn = nullptr;
};

}  // namespace

class TestHotKeyX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pauseWithLockKeys_data();
    void pauseWithLockKeys();
    void loneModifierTaps_data();
    void loneModifierTaps();
    void keyHeldByAnotherProgram();
    void unregisterGivesTheKeyBack();

private:
    std::unique_ptr<HotKeyX11> m_keys;
    int m_presses = 0;
};

void TestHotKeyX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X11 display");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool");
}

void TestHotKeyX11::init()
{
    m_keys = std::make_unique<HotKeyX11>();
    QVERIFY(m_keys->hasConnection());
    m_presses = 0;
    m_keys->setPressedHandler([this] { ++m_presses; });
}

void TestHotKeyX11::cleanup() { m_keys.reset(); }

// lock: a lock key switched on around the press (and off again afterwards).
void TestHotKeyX11::pauseWithLockKeys_data()
{
    QTest::addColumn<QString>("lock");
    QTest::newRow("no lock") << QString();
    QTest::newRow("NumLock on") << QStringLiteral("Num_Lock");
    QTest::newRow("CapsLock on") << QStringLiteral("Caps_Lock");
}

void TestHotKeyX11::pauseWithLockKeys()
{
    QFETCH(QString, lock);
    QCOMPARE(m_keys->registerHotKey(HotKeySource::Pause), Result::Ok);
    if (!lock.isEmpty())
        QVERIFY(xdotool({"key", lock}));
    QVERIFY(xdotool({"key", "Pause"}));
    QVERIFY(xdotool({"key", "Pause"}));
    if (!lock.isEmpty())
        QVERIFY(xdotool({"key", lock}));
    QTRY_COMPARE(m_presses, 2);
    // Other keys are not taken for the hot key.
    QVERIFY(xdotool({"key", "a", "shift", "Scroll_Lock"}));
    QTest::qWait(200);
    QCOMPARE(m_presses, 2);
}

// keys: xdotool arguments sent after registering; taps: presses expected from them.
void TestHotKeyX11::loneModifierTaps_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("taps");

    const int shift = int(HotKeySource::Shift);
    const int ctrl = int(HotKeySource::Ctrl);
    QTest::newRow("Shift tapped twice") << shift << QStringList{"key", "shift", "shift"} << 2;
    // By keycode (62 Shift_R, 105 Control_R): asked for Shift_R by name, xdotool adds Shift_L.
    QTest::newRow("right Shift") << shift << QStringList{"key", "62"} << 1;
    QTest::newRow("capital letters") << shift << QStringList{"type", "ABC"} << 0;
    QTest::newRow("Shift with a letter held")
        << shift << QStringList{"keydown", "shift", "keydown", "a", "keyup", "a", "keyup", "shift"} << 0;
    QTest::newRow("Ctrl does not count for Shift") << shift << QStringList{"key", "ctrl"} << 0;
    QTest::newRow("Ctrl tapped") << ctrl << QStringList{"key", "ctrl", "105"} << 2;
    QTest::newRow("Shift does not count for Ctrl") << ctrl << QStringList{"key", "shift"} << 0;
    QTest::newRow("Pause does not count for Ctrl") << ctrl << QStringList{"key", "Pause"} << 0;
}

void TestHotKeyX11::loneModifierTaps()
{
    QFETCH(int, source);
    QFETCH(QStringList, keys);
    QFETCH(int, taps);
    QCOMPARE(m_keys->registerHotKey(HotKeySource(source)), Result::Ok);
    QVERIFY(xdotool(keys));
    // Raw events come after the server has processed xdotool's requests; give them a moment.
    if (taps > 0)
        QTRY_COMPARE(m_presses, taps);
    QTest::qWait(200);
    QCOMPARE(m_presses, taps);
}

void TestHotKeyX11::keyHeldByAnotherProgram()
{
    OtherClient other;
    QVERIFY(other.ok());
    QVERIFY(other.grabPause());
    QCOMPARE(m_keys->registerHotKey(HotKeySource::Pause), Result::KeyTaken);
    // The variants we did get still work: with NumLock on the key reaches us.
    QVERIFY(xdotool({"key", "Num_Lock", "Pause", "Num_Lock"}));
    QTRY_COMPARE(m_presses, 1);
    // A kind that does not need the Pause key is unaffected.
    QCOMPARE(m_keys->registerHotKey(HotKeySource::Shift), Result::Ok);
}

void TestHotKeyX11::unregisterGivesTheKeyBack()
{
    QCOMPARE(m_keys->registerHotKey(HotKeySource::Pause), Result::Ok);
    {
        OtherClient other;
        QVERIFY(other.ok());
        QVERIFY(!other.grabPause());
    }
    m_keys->unregisterHotKey();
    QVERIFY(xdotool({"key", "Pause"}));
    QTest::qWait(200);
    QCOMPARE(m_presses, 0);
    {
        OtherClient other;
        QVERIFY(other.grabPause());
    }

    // A change of kind stops listening for the old key.
    QCOMPARE(m_keys->registerHotKey(HotKeySource::Ctrl), Result::Ok);
    QCOMPARE(m_keys->registerHotKey(HotKeySource::Pause), Result::Ok);
    QVERIFY(xdotool({"key", "ctrl", "ctrl"}));
    QTest::qWait(200);
    QCOMPARE(m_presses, 0);
}

QTEST_MAIN(TestHotKeyX11)
#include "test_hotkey_x11.moc"
