/*
 * Joins the hot-key backend, the stored settings and the pairing rule. A press reported by the
 * backend runs HotKeyPressed, which asks PauseKeyPressed whether it counts and then emits
 * toggleRequested. Kind and window live in globals shared with that rule, so stored values take
 * effect only after RegisterAtStartup.
 */
#include "platform/HotKeyService.h"

namespace zt {

namespace {
HotKeyService *gService = nullptr;
}

HotKeyService *hotKeyService() { return gService; }
void setHotKeyService(HotKeyService *service) { gService = service; }

HotKeyService::HotKeyService(IHotKeyBackend *backend, IHotKeySettings *settings, QObject *parent)
    : QObject(parent), m_backend(backend), m_settings(settings)
{
    if (m_backend)
        m_backend->setPressedHandler([this] { HotKeyPressed(); });
}

HotKeyService::~HotKeyService()
{
    Release();
    // The handler captures this, so the longer-lived backend must drop it or a later press would
    // call into a destroyed service.
    if (m_backend)
        m_backend->setPressedHandler({});
    if (gService == this)
        gService = nullptr;
}

void HotKeyService::RegisterAtStartup()
{
    const int nStoredKind = m_settings->readKind();
    gnPauseKeyKind = CorrectPauseKeyKind(nStoredKind);
    if (gnPauseKeyKind != nStoredKind)
        m_settings->writeKind(gnPauseKeyKind);
    registerKind(gnPauseKeyKind);

    const int nStoredSeconds = m_settings->readSeconds();
    gnPauseKeySeconds = CorrectPauseKeySeconds(nStoredSeconds);
    if (gnPauseKeySeconds != nStoredSeconds)
        m_settings->writeSeconds(gnPauseKeySeconds);

    gdtLastPauseKey = QDateTime();
}

void HotKeyService::ChangeKind(int nKind)
{
    nKind = CorrectPauseKeyKind(nKind);
    // The old key is let go while m_bRegistered still describes it; registerKind overwrites the
    // flag.
    Release();
    registerKind(nKind);
    gnPauseKeyKind = nKind;
    m_settings->writeKind(nKind);
}

void HotKeyService::ChangeSeconds(int nSeconds)
{
    gnPauseKeySeconds = CorrectPauseKeySeconds(nSeconds);
    m_settings->writeSeconds(gnPauseKeySeconds);
}

void HotKeyService::Release()
{
    // The flag makes a second call do nothing, as when the destructor follows an explicit Release.
    if (m_backend && m_bRegistered)
        m_backend->unregisterHotKey();
    m_bRegistered = false;
}

void HotKeyService::HotKeyPressed()
{
    if (PauseKeyPressed())
        emit toggleRequested();
}

void HotKeyService::registerKind(int nKind)
{
    if (!m_backend)
        return;
    const IHotKeyBackend::Result result = m_backend->registerHotKey(HotKeySourceOfKind(nKind));
    // A partly successful registration (some lock-key variants) still needs releasing later.
    m_bRegistered = result != IHotKeyBackend::Result::NoWindowSystem;
    if (result == IHotKeyBackend::Result::Ok || nKind == 0)
        return;  // kind 0 never acts on a press, so a missing key costs the user nothing
    if (m_told.contains(int(result)))
        return;
    // Recorded before emitting, so a listener must be connected before RegisterAtStartup: an
    // unheard notice is not repeated. Switching between kinds 3 and 4 without raw input gives one
    // notice.
    m_told.insert(int(result));
    switch (result) {
    case IHotKeyBackend::Result::KeyTaken:
        emit notice(QStringLiteral("Pauseキーは他のプログラムが使用中のため、Pauseキーでの表示/非表示は使えません。"));
        break;
    case IHotKeyBackend::Result::NoRawInput:
        emit notice(QStringLiteral("この画面環境ではShift/Ctrlキーのダブル押下による表示/非表示は使えません。"));
        break;
    case IHotKeyBackend::Result::NoWindowSystem:
        emit notice(QStringLiteral("この画面環境ではキー操作による表示/非表示は使えません（X11のみ対応）。"));
        break;
    case IHotKeyBackend::Result::Ok:
        break;
    }
}

}  // namespace zt
