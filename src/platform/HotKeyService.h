#pragma once
// The show/hide hot key as the program uses it: registered from the stored kind and window,
// re-registered when the kind changes, and turned into "toggle the main window" by the pairing
// rule. The key itself is caught by a backend (X11 in the window layer, a fake in tests).
#include <QObject>
#include <QSet>
#include <functional>

#include "platform/HotKeyLogic.h"

namespace zt {

class IHotKeyBackend {
public:
    enum class Result {
        Ok,
        NoWindowSystem,  // no global keys here (not X11, or no display connection)
        KeyTaken,        // another program holds the key
        NoRawInput,      // the display cannot report lone modifier taps (no XInput2)
    };
    virtual ~IHotKeyBackend() = default;
    // Starts listening for the key, replacing whatever was registered before.
    virtual Result registerHotKey(HotKeySource source) = 0;
    // Stops listening; harmless when nothing is registered.
    virtual void unregisterHotKey() = 0;
    // Called once for every press of the registered key.
    void setPressedHandler(std::function<void()> handler) { m_onPressed = std::move(handler); }

protected:
    void pressed() { if (m_onPressed) m_onPressed(); }

private:
    std::function<void()> m_onPressed;
};

// Where the kind (0..3) and the pairing window (seconds) are kept between runs. The program passes
// its settings file; tests pass what they like.
class IHotKeySettings {
public:
    virtual ~IHotKeySettings() = default;
    virtual int readKind() = 0;
    virtual void writeKind(int nKind) = 0;
    virtual int readSeconds() = 0;
    virtual void writeSeconds(int nSeconds) = 0;
};

class HotKeyService : public QObject {
    Q_OBJECT
public:
    // Neither the backend nor the settings are owned; both outlive the service.
    HotKeyService(IHotKeyBackend *backend, IHotKeySettings *settings, QObject *parent = nullptr);
    ~HotKeyService() override;

    // Reads the stored kind and window (out-of-range values are corrected and written back),
    // registers the key of the kind and forgets any unpaired press.
    void RegisterAtStartup();
    // A kind chosen in the settings dialog: re-registers and stores it; an unpaired press stays.
    void ChangeKind(int nKind);
    // A window chosen in the settings dialog (seconds): stored at once.
    void ChangeSeconds(int nSeconds);
    // Releases the key (at the end of the program).
    void Release();

    // One press of the registered key (the backend calls this; tests may too).
    void HotKeyPressed();

    bool isRegistered() const { return m_bRegistered; }

signals:
    // The main window is to be shown when hidden, hidden when shown.
    void toggleRequested();
    // Something the user should be told once, e.g. the key is held by another program.
    void notice(const QString &sText);

private:
    void registerKind(int nKind);

    IHotKeyBackend *m_backend;
    IHotKeySettings *m_settings;
    bool m_bRegistered = false;
    QSet<int> m_told;  // results already reported this run
};

// The program's service, installed by the main window; null until then.
HotKeyService *hotKeyService();
void setHotKeyService(HotKeyService *service);

}  // namespace zt
