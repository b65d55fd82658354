// The tray on a real X display: a notification area (an XEmbed tray host, played here by a second
// X client) that appears after the program started is picked up, and one that goes away leaves
// the window reachable.
#include <QApplication>
#include <QCloseEvent>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <xcb/xcb.h>

#include "app/Globals.h"
#include "memo/ZTMainTray.h"
#include "platform/HotKeyService.h"
#include "settings/ZTIniFile.h"

using namespace zt;

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The smallest tray host: owns the tray selection of screen 0, announces itself and records the
// dock requests that icons send it.
class TrayHost {
public:
    TrayHost()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
        m_window = xcb_generate_id(m_conn);
        xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        m_opcode = atom(m_conn, "_NET_SYSTEM_TRAY_OPCODE");
        const xcb_atom_t selection = atom(m_conn, "_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_conn, m_window, selection, XCB_CURRENT_TIME);

        xcb_client_message_event_t ev = {};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = screen->root;
        ev.type = atom(m_conn, "MANAGER");
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = selection;
        ev.data.data32[2] = m_window;
        xcb_send_event(m_conn, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
        xcb_flush(m_conn);
        free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    }
    ~TrayHost()
    {
        xcb_destroy_window(m_conn, m_window);
        free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
        xcb_disconnect(m_conn);
    }
    // Dock requests received so far.
    int dockRequests()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn)) {
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto *cm = reinterpret_cast<xcb_client_message_event_t *>(e);
                if (cm->type == m_opcode && cm->data.data32[1] == 0)  // SYSTEM_TRAY_REQUEST_DOCK
                    ++m_docks;
            }
            free(e);
        }
        return m_docks;
    }

private:
    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_opcode = 0;
    int m_docks = 0;
};

class Window : public QWidget {
public:
    TrayController *tray = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        tray->HideAfterRefusedClose();
    }
};

// The main window with its tray controller, over a settings file of its own, without the
// showing animation; not shown yet.
struct Program {
    Program()
    {
        SetSettingsFileName(dir.filePath(QStringLiteral("zetto.ini")));
        WriteSettingInteger(REG_ShowAnimation, 1);
        window.setWindowTitle(QStringLiteral("Zetto"));
        window.resize(300, 200);
        tray = std::make_unique<TrayController>(&window);
        window.tray = tray.get();
    }
    QTemporaryDir dir;
    Window window;
    std::unique_ptr<TrayController> tray;
};

}  // namespace

class TestTrayX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void panelStartsLaterAndGoesAway();
    void panelGoingAwaySeenWithoutLooking();
};

void TestTrayX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X11 display");
}

void TestTrayX11::panelStartsLaterAndGoesAway()
{
    Program p;
    Window &window = p.window;
    TrayController &tray = *p.tray;
    QVERIFY(!tray.trayAvailable());
    tray.ShowAtStartUp(false);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // No tray: the close box keeps the window reachable.
    window.close();
    QTRY_VERIFY(window.isMinimized());
    tray.ShowMainWindow();
    QTRY_VERIFY(tray.isShown());

    // The panel comes up: the icon docks into it and the close box hides into the tray.
    auto host = std::make_unique<TrayHost>();
    QTRY_VERIFY(tray.trayAvailable());
    tray.CheckTray();
    QTRY_VERIFY(host->dockRequests() >= 1);
    window.close();
    QVERIFY(!window.isVisible());

    // The panel goes while the window is in it: the window comes back, minimised.
    host.reset();
    QTRY_VERIFY(!tray.trayAvailable());
    tray.CheckTray();
    QVERIFY(window.isVisible());
    QVERIFY(window.isMinimized());
}

// Nobody calls CheckTray here: the change of the tray selection's owner is seen when it happens,
// well before a look every few seconds would see it, and no timer wakes the idle program.
void TestTrayX11::panelGoingAwaySeenWithoutLooking()
{
    Program p;
    Window &window = p.window;
    TrayController &tray = *p.tray;
    QVERIFY(!tray.looksByTimer());
    tray.ShowAtStartUp(false);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto host = std::make_unique<TrayHost>();
    QTRY_VERIFY(host->dockRequests() >= 1);
    window.close();
    QVERIFY(!window.isVisible());
    host.reset();
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 3000);
    QVERIFY(window.isMinimized());
}

QTEST_MAIN(TestTrayX11)
#include "test_tray_x11.moc"
