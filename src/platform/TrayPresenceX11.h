#pragma once
// Tells when a system tray comes or goes on an X11 desktop, without looking every few seconds: a
// tray (XEmbed) owns the selection _NET_SYSTEM_TRAY_S<screen> while it runs, and XFixes reports
// every change of that selection's owner.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>

namespace zt {

class TrayPresenceX11 : public QObject, public QAbstractNativeEventFilter {
public:
    // changed: called (from the event loop) when the owner of a tray selection changed.
    explicit TrayPresenceX11(std::function<void()> changed, QObject *parent = nullptr);
    ~TrayPresenceX11() override;

    // False where there is no X11 display or no XFixes: the caller must look by other means.
    bool active() const { return m_bActive; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::function<void()> m_changed;
    bool m_bActive = false;
    quint8 m_firstEvent = 0;
    QList<quint32> m_atoms;  // the tray selections watched, one per screen
};

}  // namespace zt
