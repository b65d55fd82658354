#pragma once
// The hot key on an X11 display, through Qt's own xcb connection. The Pause key is taken with a
// passive grab on the root window (with the NumLock and CapsLock variants, so the lock keys do not
// disable it); lone Shift and Ctrl taps are observed through XInput2 raw key events, which every
// client may read without taking the keys from other programs.
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

#include "platform/HotKeyService.h"

struct xcb_connection_t;
typedef struct _XCBKeySymbols xcb_key_symbols_t;

namespace zt {

class HotKeyX11 : public IHotKeyBackend, public QAbstractNativeEventFilter {
public:
    // Looks for the X11 connection of the running QGuiApplication; without one (another
    // platform, or the offscreen test platform) every registration answers NoWindowSystem.
    HotKeyX11();
    ~HotKeyX11() override;

    Result registerHotKey(HotKeySource source) override;
    void unregisterHotKey() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    bool hasConnection() const { return m_conn != nullptr; }

private:
    Result grabPause();
    void ungrabPause();
    Result selectRawKeys();
    void deselectRawKeys();
    bool setRawMask(quint32 addBits, quint32 removeBits);
    quint16 numLockMask();
    LoneTapDetector::Key classify(quint32 keycode);
    bool isGrabbedCode(quint8 keycode) const;
    void firePressed();

    xcb_connection_t *m_conn = nullptr;
    xcb_key_symbols_t *m_syms = nullptr;
    QList<quint32> m_roots;
    quint8 m_xiOpcode = 0;  // major opcode of XInputExtension, 0 when absent

    bool m_active = false;
    HotKeySource m_source = HotKeySource::Pause;
    struct Grab {
        quint8 keycode;
        quint16 modifiers;
        bool operator==(const Grab &) const = default;
    };
    QList<Grab> m_grabs;    // grabs that succeeded, released on unregister
    bool m_pauseDown = false;
    bool m_rawSelected = false;
    LoneTapDetector m_taps;
    QObject m_context;      // owns the queued press notifications; they die with us
};

}  // namespace zt
