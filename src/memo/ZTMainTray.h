#pragma once
// The main window's life in the notification area: the tray icon and its menu, showing and
// hiding (with the opening and closing animation), the show/hide hot key, the close box that only
// hides, always-on-top, and what happens where the desktop has no tray at all.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/Seams.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QVariantAnimation;
class QWidget;

namespace zt {

class HotKeyService;
class IHotKeyBackend;
class IHotKeySettings;
class TrayPresenceX11;

// The hot key's kind and pairing window in the program's settings file.
std::unique_ptr<IHotKeySettings> makeProgramHotKeySettings();

class TrayController : public QObject, public INotifier {
    Q_OBJECT
public:
    // window: the main window. backend: where hot-key presses come from; null uses the X11
    // listener of the running display. The hot key is registered later, by RegisterAtStartup of
    // hotKeys() (the program does it once all its windows exist).
    explicit TrayController(QWidget *window, IHotKeyBackend *backend = nullptr,
                            QObject *parent = nullptr);
    ~TrayController() override;

    // Shown means visible and not minimised; a window on its way out (closing animation)
    // already counts as hidden.
    bool isShown() const;
    // Makes the main window visible, grown out of its centre when REG_ShowAnimation is 0.
    void ShowMainWindow();
    // Hides it, shrunk to its centre first when REG_ShowAnimation is 0.
    void HideMainWindow();
    void ToggleMainWindow();
    // First showing: bHide (REG_ZettoHide = 1) leaves only the tray icon, or, where there is no
    // tray, shows the window minimised so that it can still be reached.
    void ShowAtStartUp(bool bHide);
    // After a refused close (the close box): hidden into the tray, or minimised without one.
    void HideAfterRefusedClose();
    // ToolButton26: stores REG_WinTop and applies the stacking.
    void SetAlwaysOnTop(bool bOn);
    // Applies the stacking without storing it (start-up). The window stays as visible as it was.
    void ApplyAlwaysOnTop(bool bOn);

    // Tray menu: the show/hide item's caption for the current state, and the two commands.
    QString CaptionN1() const;
    void N1Click();
    void N3Click();
    // The checkable "start with the session" item: writes or removes the autostart entry.
    void AutoStartClick(bool bOn);

    // Tells the user something once (the caller decides what is worth saying): a balloon from
    // the tray icon, or a small window where there is no tray. Also written to stderr.
    void Notify(const QString &sText);

    // A balloon from the tray icon (the reminders use it); where there is no tray, the fallback
    // notifier shows it (the desktop's notification service or a small window of our own).
    void balloon(const QString &title, const QString &text) override;
    // Replaces the fallback (tests); null restores the desktop's.
    void setFallbackNotifier(INotifier *n) { m_fallback = n; }

    // Whether a tray exists right now.
    bool trayAvailable() const;
    // Tests replace the question "is there a tray?"; null restores the real one.
    void setTrayProbe(std::function<bool()> probe);
    // Looks again whether a tray came or went (also done on its own when a tray's owner
    // changes, or every few seconds where that cannot be watched).
    void CheckTray();
    // Whether the tray is looked at by a timer (no X11 display to watch).
    bool looksByTimer() const { return m_trayTimer != nullptr; }

    HotKeyService *hotKeys() const { return m_hotKeys; }
    QSystemTrayIcon *trayIcon() const { return m_icon; }
    QMenu *trayMenu() const { return m_menu.get(); }
    QAction *actionN1() const { return m_N1; }
    QAction *actionN3() const { return m_N3; }
    QAction *actionAutoStart() const { return m_AutoStart; }
    bool isAnimating() const;

Q_SIGNALS:
    // The menu item changed the autostart entry; bOn is what the session does now.
    void autoStartChanged(bool bOn);

private:
    void stopAnimation();
    void startAnimation(bool bShowing);

    QPointer<QWidget> m_window;
    std::unique_ptr<IHotKeyBackend> m_ownBackend;
    std::unique_ptr<IHotKeySettings> m_hotKeySettings;
    HotKeyService *m_hotKeys = nullptr;
    QSystemTrayIcon *m_icon = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_N1 = nullptr;
    QAction *m_N3 = nullptr;
    QAction *m_AutoStart = nullptr;
    QVariantAnimation *m_anim = nullptr;
    bool m_bHiding = false;          // the closing animation runs
    void LookAtTraySoon();

    QTimer *m_trayTimer = nullptr;
    std::unique_ptr<TrayPresenceX11> m_trayWatch;
    bool m_bTrayWas = false;         // tray state at the last look
    std::function<bool()> m_trayProbe;
    INotifier *m_fallback = nullptr;
    std::unique_ptr<INotifier> m_ownFallback;
};

}  // namespace zt
