#pragma once
// Reminder balloons where the desktop has no tray: the desktop's notification service
// (org.freedesktop.Notifications on the session bus), or, where none answers, a small window of
// the program's own in the corner of the screen.
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/Seams.h"

class QWidget;

namespace zt {

class DesktopNotifier : public QObject, public INotifier {
public:
    // bUseBus false: always the program's own window (tests, and desktops known to have none).
    explicit DesktopNotifier(bool bUseBus = true) : m_bUseBus(bUseBus) {}
    ~DesktopNotifier() override;
    void balloon(const QString &title, const QString &text) override;

    // The program's own window while it is shown (tests look at it).
    QWidget *popup() const { return m_popup; }
    // Shows the program's own window at once.
    void showPopup(const QString &title, const QString &text);

private:
    bool m_bUseBus;
    QPointer<QWidget> m_popup;
};

}  // namespace zt
