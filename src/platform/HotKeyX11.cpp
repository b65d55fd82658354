/*
 * Catches the show/hide key on X11 by two routes. Pause is taken with key grabs on the root
 * windows, while lone Shift or Ctrl taps are recognised by a LoneTapDetector fed with XInput 2 raw
 * events, which leave the keys usable elsewhere. registerHotKey picks the route, and
 * nativeEventFilter turns matching events into firePressed, which reports through the base class
 * handler. The application object must exist before construction, since both the connection and
 * the event filter depend on it.
 */
#include "platform/HotKeyX11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

namespace zt {

namespace {

constexpr xcb_keysym_t kXK_Pause = 0xff13;
constexpr xcb_keysym_t kXK_Num_Lock = 0xff7f;
constexpr xcb_keysym_t kXK_Shift_L = 0xffe1;
constexpr xcb_keysym_t kXK_Shift_R = 0xffe2;
constexpr xcb_keysym_t kXK_Control_L = 0xffe3;
constexpr xcb_keysym_t kXK_Control_R = 0xffe4;
// The core protocol's error when another client already holds the same grab.
constexpr quint8 kBadAccess = 10;

// Button presses are included so that a click with Shift held spoils the tap; button releases
// would add nothing.
constexpr quint32 kRawMask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS
                             | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
                             | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;

// Keycodes of a keysym in the current keyboard map (a keysym may sit on several keys).
QList<quint8> keycodesOf(xcb_key_symbols_t *syms, xcb_keysym_t sym)
{
    QList<quint8> codes;
    xcb_keycode_t *list = xcb_key_symbols_get_keycode(syms, sym);
    if (list) {
        // XCB_NO_SYMBOL is 0 and ends the list; real keycodes start at 8. The caller owns the list
        // and frees it.
        for (xcb_keycode_t *k = list; *k != XCB_NO_SYMBOL; ++k)
            codes.append(*k);
        std::free(list);
    }
    return codes;
}

}  // namespace

HotKeyX11::HotKeyX11()
{
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers with the interface but no connection.
    xcb_connection_t *conn = x11 ? x11->connection() : nullptr;
    if (!conn || xcb_connection_has_error(conn))
        return;
    // Set only once the connection has proved usable, so a null m_conn tells the other methods
    // that there is nothing to talk to.
    m_conn = conn;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn)); it.rem;
         xcb_screen_next(&it))
        m_roots.append(it.data->root);
    m_syms = xcb_key_symbols_alloc(m_conn);
    // This reply belongs to libxcb's cache and must not be freed. m_xiOpcode is filled only when
    // the extension is present, which selectRawKeys relies on.
    const xcb_query_extension_reply_t *xi = xcb_get_extension_data(m_conn, &xcb_input_id);
    if (xi && xi->present)
        m_xiOpcode = xi->major_opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

HotKeyX11::~HotKeyX11()
{
    if (!m_conn)
        return;
    // The connection belongs to Qt and goes away with the application, so requests are sent only
    // while the application exists.
    if (QCoreApplication::instance()) {
        unregisterHotKey();
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    if (m_syms)
        xcb_key_symbols_free(m_syms);
}

IHotKeyBackend::Result HotKeyX11::registerHotKey(HotKeySource source)
{
    // Undoes both routes, so switching from Shift to Pause leaves no raw selection behind.
    unregisterHotKey();
    if (!m_conn || !m_syms)
        return Result::NoWindowSystem;
    m_source = source;
    // Set before the outcome is known: after KeyTaken some lock-key variants may still be held,
    // and their presses must pass the filter.
    m_active = true;
    // Releases go unseen while raw events are off; a key still remembered as held would block
    // every later tap.
    m_taps.reset();
    return source == HotKeySource::Pause ? grabPause() : selectRawKeys();
}

void HotKeyX11::unregisterHotKey()
{
    if (!m_conn)
        return;
    ungrabPause();
    deselectRawKeys();
    m_active = false;
    m_pauseDown = false;
    // The ungrab requests are only buffered until now; flushing lets other programs have the key
    // at once.
    xcb_flush(m_conn);
}

IHotKeyBackend::Result HotKeyX11::grabPause()
{
    const QList<quint8> codes = keycodesOf(m_syms, kXK_Pause);
    const quint16 num = numLockMask();
    const quint16 caps = XCB_MOD_MASK_LOCK;
    // A grab matches the modifier state exactly, so each lock-key combination needs its own. With
    // CapsLock at 0x02 and NumLock at 0x10 the masks are 0, 0x02, 0x10 and 0x12.
    const quint16 variants[] = {0, caps, num, quint16(num | caps)};

    struct Pending { xcb_void_cookie_t cookie; Grab grab; xcb_window_t root; };
    QList<Pending> pending;
    for (quint32 root : std::as_const(m_roots)) {
        for (quint8 code : codes) {
            for (quint16 mods : variants) {
                // owner_events off: the press is always reported on the root window, never as
                // an ordinary key press in one of our own windows.
                const xcb_void_cookie_t c = xcb_grab_key_checked(
                    m_conn, 0, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                pending.append({c, {code, mods}, root});
            }
        }
    }
    bool taken = false;
    // Errors are collected after the whole batch is sent, which spares a server round trip for
    // each grab.
    for (const Pending &p : std::as_const(pending)) {
        if (xcb_generic_error_t *err = xcb_request_check(m_conn, p.cookie)) {
            taken = taken || err->error_code == kBadAccess;
            std::free(err);
        } else if (!m_grabs.contains(p.grab)) {
            // Recorded once however many roots accepted it, because ungrabPause applies each entry
            // to every root.
            m_grabs.append(p.grab);
        }
    }
    // Whatever variants we did get stay ours: with NumLock on, Pause may still work even when
    // another program holds the plain key.
    return taken ? Result::KeyTaken : Result::Ok;
}

void HotKeyX11::ungrabPause()
{
    // Ungrabbing has no effect on a root where this client holds no such grab, so partly accepted
    // entries can be released everywhere.
    for (quint32 root : std::as_const(m_roots)) {
        for (const Grab &g : std::as_const(m_grabs))
            xcb_ungrab_key(m_conn, g.keycode, root, g.modifiers);
    }
    m_grabs.clear();
}

IHotKeyBackend::Result HotKeyX11::selectRawKeys()
{
    if (!m_xiOpcode)
        return Result::NoRawInput;
    if (!setRawMask(kRawMask, 0)) {
        // Qt announces XInput 2 support for its connection; if it did not, do it ourselves.
        xcb_input_xi_query_version_reply_t *v = xcb_input_xi_query_version_reply(
            m_conn, xcb_input_xi_query_version(m_conn, 2, 2), nullptr);
        // The reply's content is not needed; the second setRawMask shows whether announcing the
        // version helped.
        std::free(v);
        if (!setRawMask(kRawMask, 0))
            return Result::NoRawInput;
    }
    m_rawSelected = true;
    return Result::Ok;
}

void HotKeyX11::deselectRawKeys()
{
    // The flag also keeps XInput requests away from a server that lacks the extension.
    if (m_rawSelected)
        setRawMask(0, kRawMask);
    m_rawSelected = false;
}

// The root window's selection for all master devices is shared with anything else in this
// process that uses the same connection, so only our own bits are added or removed.
bool HotKeyX11::setRawMask(quint32 addBits, quint32 removeBits)
{
    bool ok = true;
    for (quint32 root : std::as_const(m_roots)) {
        quint32 current = 0;
        xcb_input_xi_get_selected_events_reply_t *reply = xcb_input_xi_get_selected_events_reply(
            m_conn, xcb_input_xi_get_selected_events(m_conn, root), nullptr);
        if (reply) {
            for (xcb_input_event_mask_iterator_t it =
                     xcb_input_xi_get_selected_events_masks_iterator(reply);
                 it.rem; xcb_input_event_mask_next(&it)) {
                // mask_len counts 32-bit words, and the raw events used here all have their bits
                // in the first one.
                if (it.data->deviceid == XCB_INPUT_DEVICE_ALL_MASTER && it.data->mask_len > 0)
                    current = xcb_input_event_mask_mask(it.data)[0];
            }
            std::free(reply);
        }
        // Selecting replaces the device's whole mask, hence the merge: with 0b0100 selected,
        // adding 0b0011 sends 0b0111, and removing 0b0011 restores 0b0100. The mask word must
        // directly follow the header in memory.
        struct {
            xcb_input_event_mask_t head;
            quint32 mask;
        } sel = {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, (current | addBits) & ~removeBits};
        const xcb_void_cookie_t c = xcb_input_xi_select_events_checked(m_conn, root, 1, &sel.head);
        if (xcb_generic_error_t *err = xcb_request_check(m_conn, c)) {
            // The remaining roots are still updated, but the caller learns that not all accepted.
            ok = false;
            std::free(err);
        }
    }
    return ok;
}

quint16 HotKeyX11::numLockMask()
{
    quint16 mask = 0;
    const QList<quint8> numCodes = keycodesOf(m_syms, kXK_Num_Lock);
    xcb_get_modifier_mapping_reply_t *reply =
        xcb_get_modifier_mapping_reply(m_conn, xcb_get_modifier_mapping(m_conn), nullptr);
    if (reply) {
        const xcb_keycode_t *map = xcb_get_modifier_mapping_keycodes(reply);
        const int per = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8 && !mask; ++mod) {
            for (int k = 0; k < per; ++k) {
                // The map holds eight rows of per keycodes. With per = 4, a NumLock keycode at
                // index 17 is in row 4, giving 1 << 4 = 0x10, which is Mod2.
                const xcb_keycode_t code = map[mod * per + k];
                if (code != XCB_NO_SYMBOL && numCodes.contains(code)) {
                    mask = quint16(1u << mod);
                    break;
                }
            }
        }
        std::free(reply);
    }
    return mask ? mask : quint16(XCB_MOD_MASK_2);  // where NumLock sits on almost every map
}

LoneTapDetector::Key HotKeyX11::classify(quint32 keycode)
{
    // Column 0 is the unshifted symbol, so the answer does not depend on modifiers held at the
    // time.
    const xcb_keysym_t sym = xcb_key_symbols_get_keysym(m_syms, xcb_keycode_t(keycode), 0);
    if (sym == kXK_Shift_L || sym == kXK_Shift_R)
        return LoneTapDetector::Key::Shift;
    if (sym == kXK_Control_L || sym == kXK_Control_R)
        return LoneTapDetector::Key::Ctrl;
    return LoneTapDetector::Key::Other;
}

// m_context is the timer's receiver, so a call still queued when this object is destroyed is
// dropped.
void HotKeyX11::firePressed()
{
    // Act after the event has been dispatched: the press may show or hide windows, which is
    // better not done from inside the native event filter.
    QTimer::singleShot(0, &m_context, [this] { pressed(); });
}

bool HotKeyX11::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_conn || eventType != "xcb_generic_event_t")
        return false;
    auto *ev = static_cast<xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client with SendEvent.
    const quint8 type = ev->response_type & 0x7f;

    if (type == XCB_MAPPING_NOTIFY) {
        // Done even when no key is registered, so that later keycode lookups use the current
        // layout.
        xcb_refresh_keyboard_mapping(m_syms, reinterpret_cast<xcb_mapping_notify_event_t *>(ev));
        return false;  // Qt needs it too
    }
    if (!m_active)
        return false;

    if ((type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && m_source == HotKeySource::Pause) {
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(ev);
        if (!m_roots.contains(key->event) || !isGrabbedCode(key->detail))
            return false;
        if (type == XCB_KEY_PRESS) {
            // A held key repeats; one press is one press.
            if (!m_pauseDown)
                firePressed();
            m_pauseDown = true;
        } else {
            m_pauseDown = false;
        }
        // Press and release are both consumed, so Qt never sees half of a pair.
        return true;
    }

    if (type == XCB_GE_GENERIC && m_rawSelected) {
        auto *ge = reinterpret_cast<xcb_ge_generic_event_t *>(ev);
        // Generic events of different extensions share one type, and event_type has meaning only
        // within its own extension.
        if (ge->extension != m_xiOpcode)
            return false;
        // Raw key and button events share one layout, so this struct serves all the cases below.
        auto *raw = reinterpret_cast<xcb_input_raw_key_press_event_t *>(ev);
        switch (ge->event_type) {
        case XCB_INPUT_RAW_KEY_PRESS:
            m_taps.keyPress(raw->detail, classify(raw->detail));
            break;
        case XCB_INPUT_RAW_KEY_RELEASE: {
            const LoneTapDetector::Key tapped = m_taps.keyRelease(raw->detail);
            // A lone tap of the other modifier is ignored. Each matching tap counts as one press;
            // pairing two of them is left to PauseKeyPressed.
            if ((tapped == LoneTapDetector::Key::Shift && m_source == HotKeySource::Shift)
                || (tapped == LoneTapDetector::Key::Ctrl && m_source == HotKeySource::Ctrl))
                firePressed();
            break;
        }
        case XCB_INPUT_RAW_BUTTON_PRESS:
            m_taps.otherInput();
            break;
        default:
            break;
        }
    }
    return false;
}

bool HotKeyX11::isGrabbedCode(quint8 keycode) const
{
    // Modifiers are not compared, since the server matched them at the press and they may have
    // changed by the release.
    for (const Grab &g : m_grabs) {
        if (g.keycode == keycode)
            return true;
    }
    return false;
}

}  // namespace zt
