/*
 * Asks XFixes for owner changes of each screen's tray selection and passes them on to a callback.
 * The constructor subscribes and, once at least one atom is held, installs the object as a native
 * event filter. nativeEventFilter then compares each X event with m_firstEvent and m_atoms, both
 * filled in the constructor, and the destructor removes the filter under the same m_bActive flag.
 */
#include "platform/TrayPresenceX11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace zt {

TrayPresenceX11::TrayPresenceX11(std::function<void()> changed, QObject *parent)
    : QObject(parent), m_changed(std::move(changed))
{
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Under the offscreen platform the interface exists but has no connection.
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    // Each early return leaves m_bActive false, so no filter is installed and the destructor has
    // none to remove.
    if (!c)
        return;
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present)
        return;
    // XFixes answers nothing before its version is asked.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
    // The server assigns extension event numbers at run time, so the filter needs this base.
    m_firstEvent = ext->first_event;
    int screen = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it), ++screen) {
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        // The 0 (only_if_exists) creates a missing atom, so a tray that starts later is still
        // noticed.
        xcb_intern_atom_reply_t *atom
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
        if (!atom)
            continue;
        m_atoms.append(atom->atom);
        xcb_xfixes_select_selection_input(c, it.data->root, atom->atom,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        std::free(atom);
    }
    // Requests wait in xcb's buffer until flushed.
    xcb_flush(c);
    m_bActive = !m_atoms.isEmpty();
    if (m_bActive)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayPresenceX11::~TrayPresenceX11()
{
    if (m_bActive && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TrayPresenceX11::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *ev = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off.
    if ((ev->response_type & 0x7f) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto *sel = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(ev);
    if (m_atoms.contains(sel->selection) && m_changed)
        m_changed();
    return false;  // Qt's own tray tracking sees it too
}

}  // namespace zt
