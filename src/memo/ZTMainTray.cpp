#include "memo/ZTMainTray.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "app/Globals.h"
#include "platform/DesktopNotifier.h"
#include "platform/HotKeyService.h"
#include "platform/HotKeyX11.h"
#include "platform/TrayPresenceX11.h"
#include "settings/AutoStartSetting.h"
#include "settings/ZTIniFile.h"

namespace zt {

namespace {

constexpr int kShowMs = 300;
constexpr int kHideMs = 500;
constexpr int kTrayLookMs = 5000;
constexpr int kTrayLookAfterChangeMs[] = {250, 2000};

// A small memo sheet, used when the icon theme has nothing fitting.
QIcon fallbackIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(255, 250, 205));
    p.drawRoundedRect(QRectF(5.5, 2.5, 21, 27), 2, 2);
    p.setPen(QPen(QColor(70, 110, 180), 1.5));
    for (int y = 10; y <= 24; y += 5)
        p.drawLine(QPointF(9, y), QPointF(23, y));
    return QIcon(pm);
}

bool animationOn() { return ReadSettingInteger(REG_ShowAnimation) == 0; }

// The part of the window left visible at step t (0 nothing, 1 everything), around its centre.
QRegion centreRegion(const QSize &size, qreal t)
{
    const int w = qMax(1, qRound(size.width() * t));
    const int h = qMax(1, qRound(size.height() * t));
    return QRegion((size.width() - w) / 2, (size.height() - h) / 2, w, h);
}

class ProgramHotKeySettings : public IHotKeySettings {
public:
    int readKind() override { return ReadSettingInteger(REG_EnvPauseKeyKind); }
    void writeKind(int nKind) override { WriteSettingInteger(REG_EnvPauseKeyKind, nKind); }
    int readSeconds() override { return ReadSettingInteger(REG_EnvPauseKeySS); }
    void writeSeconds(int nSeconds) override { WriteSettingInteger(REG_EnvPauseKeySS, nSeconds); }
};

}  // namespace

std::unique_ptr<IHotKeySettings> makeProgramHotKeySettings()
{
    return std::make_unique<ProgramHotKeySettings>();
}

TrayController::TrayController(QWidget *window, IHotKeyBackend *backend, QObject *parent)
    : QObject(parent), m_window(window)
{
    if (!backend) {
        m_ownBackend = std::make_unique<HotKeyX11>();
        backend = m_ownBackend.get();
    }
    m_hotKeySettings = makeProgramHotKeySettings();
    m_hotKeys = new HotKeyService(backend, m_hotKeySettings.get(), this);
    setHotKeyService(m_hotKeys);
    connect(m_hotKeys, &HotKeyService::toggleRequested, this, &TrayController::ToggleMainWindow);
    connect(m_hotKeys, &HotKeyService::notice, this, &TrayController::Notify);

    m_menu = std::make_unique<QMenu>();
    m_N1 = m_menu->addAction(CaptionN1());
    m_menu->addSeparator();
    // Starting with the session, also offered by the settings dialog. What the menu shows is read
    // from the autostart entry each time, since the dialog or a desktop tool may have changed it.
    m_AutoStart = m_menu->addAction(QStringLiteral("ログイン時に起動(&A)"));
    m_AutoStart->setCheckable(true);
    m_N3 = m_menu->addAction(QStringLiteral("終了(&X)"));
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        m_N1->setText(CaptionN1());
        m_AutoStart->setChecked(ReadAutoStart());
    });
    connect(m_AutoStart, &QAction::triggered, this, &TrayController::AutoStartClick);
    connect(m_N1, &QAction::triggered, this, &TrayController::N1Click);
    connect(m_N3, &QAction::triggered, this, &TrayController::N3Click);

    QIcon icon = window ? window->windowIcon() : QIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("accessories-text-editor"), fallbackIcon());
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(QStringLiteral("Zetto"));
    m_icon->setContextMenu(m_menu.get());
    // Clicks on the icon itself do nothing: only the right-click menu acts.
    m_icon->show();

    m_bTrayWas = trayAvailable();
    // A tray that comes or goes is looked at when it happens: the XEmbed tray selection's owner
    // (X11) and the StatusNotifier watcher's name on the session bus say so. Only without X11
    // does a timer look every few seconds.
    m_trayWatch = std::make_unique<TrayPresenceX11>([this] { LookAtTraySoon(); });
    auto *notifierWatch = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                                  QDBusConnection::sessionBus(),
                                                  QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(notifierWatch, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { LookAtTraySoon(); });
    if (!m_trayWatch->active()) {
        m_trayTimer = new QTimer(this);
        m_trayTimer->setInterval(kTrayLookMs);
        connect(m_trayTimer, &QTimer::timeout, this, &TrayController::CheckTray);
        m_trayTimer->start();
    }
}

void TrayController::LookAtTraySoon()
{
    // Qt learns of the new tray from the messages that follow the selection change: look once
    // it had the time to, and once more later in case it had not.
    for (const int ms : kTrayLookAfterChangeMs)
        QTimer::singleShot(ms, this, &TrayController::CheckTray);
}

TrayController::~TrayController()
{
    stopAnimation();
    // The key is given back when the main window goes, not when the process happens to end.
    m_hotKeys->Release();
    if (hotKeyService() == m_hotKeys)
        setHotKeyService(nullptr);
    delete m_hotKeys;
    m_hotKeys = nullptr;
    delete m_icon;
    m_icon = nullptr;
}

bool TrayController::trayAvailable() const
{
    return m_trayProbe ? m_trayProbe() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayController::setTrayProbe(std::function<bool()> probe)
{
    m_trayProbe = std::move(probe);
    m_bTrayWas = trayAvailable();
}

void TrayController::CheckTray()
{
    const bool bNow = trayAvailable();
    if (bNow == m_bTrayWas)
        return;
    m_bTrayWas = bNow;
    if (bNow) {
        // A panel that started after us: hand it the icon again.
        m_icon->hide();
        m_icon->show();
    } else if (m_window && !m_window->isVisible()) {
        // The tray went away while the window was in it: keep the window reachable.
        m_window->showMinimized();
    }
}

bool TrayController::isShown() const
{
    return m_window && m_window->isVisible() && !m_window->isMinimized() && !m_bHiding;
}

bool TrayController::isAnimating() const { return m_anim != nullptr; }

void TrayController::stopAnimation()
{
    if (!m_anim)
        return;
    QVariantAnimation *anim = m_anim;
    m_anim = nullptr;
    anim->stop();
    anim->deleteLater();
    m_bHiding = false;
    if (m_window)
        m_window->clearMask();
}

void TrayController::startAnimation(bool bShowing)
{
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(bShowing ? kShowMs : kHideMs);
    m_anim->setStartValue(bShowing ? 0.0 : 1.0);
    m_anim->setEndValue(bShowing ? 1.0 : 0.0);
    m_bHiding = !bShowing;
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_window)
            m_window->setMask(centreRegion(m_window->size(), v.toReal()));
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this, bShowing] {
        const bool bHide = !bShowing;
        stopAnimation();
        if (bHide && m_window)
            m_window->hide();
    });
    m_anim->start();
}

void TrayController::ShowMainWindow()
{
    if (!m_window)
        return;
    stopAnimation();
    const bool bWasShown = m_window->isVisible() && !m_window->isMinimized();
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    if (!bWasShown && animationOn()) {
        m_window->setMask(centreRegion(m_window->size(), 0.0));
        m_window->show();
        startAnimation(true);
    } else {
        m_window->show();
    }
    m_window->raise();
    m_window->activateWindow();
}

void TrayController::HideMainWindow()
{
    if (!m_window || m_bHiding)
        return;
    stopAnimation();
    if (m_window->isVisible() && !m_window->isMinimized() && animationOn())
        startAnimation(false);
    else
        m_window->hide();
}

void TrayController::ToggleMainWindow()
{
    if (isShown())
        HideMainWindow();
    else
        ShowMainWindow();
}

void TrayController::ShowAtStartUp(bool bHide)
{
    if (!m_window)
        return;
    if (!bHide)
        ShowMainWindow();
    else if (!trayAvailable())
        m_window->showMinimized();
}

void TrayController::HideAfterRefusedClose()
{
    if (!m_window)
        return;
    // What is seen here counts as a look: a tray that goes right after must bring the window back.
    m_bTrayWas = trayAvailable();
    if (m_bTrayWas) {
        HideMainWindow();
    } else {
        stopAnimation();
        m_window->showMinimized();
    }
}

void TrayController::SetAlwaysOnTop(bool bOn)
{
    WriteSettingInteger(REG_WinTop, bOn ? 1 : 0);
    ApplyAlwaysOnTop(bOn);
}

void TrayController::ApplyAlwaysOnTop(bool bOn)
{
    if (!m_window || m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == bOn)
        return;
    // Changing a window flag re-creates the native window hidden: put it back as it was.
    const bool bWasVisible = m_window->isVisible();
    const bool bWasMinimized = m_window->isMinimized();
    const QRect geometry = m_window->geometry();
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, bOn);
    if (bWasVisible) {
        m_window->setGeometry(geometry);
        if (bWasMinimized)
            m_window->showMinimized();
        else
            m_window->show();
    }
}

QString TrayController::CaptionN1() const
{
    return TrayShowHideCaption(gnPauseKeyKind, isShown());
}

void TrayController::N1Click() { ToggleMainWindow(); }

void TrayController::AutoStartClick(bool bOn)
{
    QString sError;
    if (!WriteAutoStart(bOn, &sError)) {
        m_AutoStart->setChecked(!bOn);
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zetto"), sError, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAttribute(Qt::WA_QuitOnClose, false);
        box->open();
        return;
    }
    m_AutoStart->setChecked(bOn);
    emit autoStartChanged(bOn);
}

void TrayController::N3Click()
{
    gbExitRequested = true;
    if (m_window)
        m_window->close();
}

void TrayController::balloon(const QString &title, const QString &text)
{
    // A tray that cannot show messages would swallow the reminder: the fallback shows it instead.
    if (trayAvailable() && m_icon->isVisible() && QSystemTrayIcon::supportsMessages()) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_icon->showMessage(title, lines, QSystemTrayIcon::Information);
        return;
    }
    if (!m_fallback) {
        if (!m_ownFallback)
            m_ownFallback = std::make_unique<DesktopNotifier>();
        m_ownFallback->balloon(title, text);
        return;
    }
    m_fallback->balloon(title, text);
}

void TrayController::Notify(const QString &sText)
{
    qWarning("Zetto: %s", qUtf8Printable(sText));
    if (trayAvailable() && m_icon->isVisible()) {
        m_icon->showMessage(QStringLiteral("Zetto"), sText, QSystemTrayIcon::Warning, 10000);
        return;
    }
    // Not modal: the program goes on starting, and the hot key of another kind may still work.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Zetto ホットキー"), sText,
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace zt
