#include "platform/HotKeyService.h"

#include "settings/ZTIniFile.h"

namespace zt {

namespace {
HotKeyService *gService = nullptr;
}

HotKeyService *hotKeyService() { return gService; }
void setHotKeyService(HotKeyService *service) { gService = service; }

HotKeyService::HotKeyService(IHotKeyBackend *backend, QObject *parent)
    : QObject(parent), m_backend(backend)
{
    if (m_backend)
        m_backend->setPressedHandler([this] { HotKeyPressed(); });
}

HotKeyService::~HotKeyService()
{
    Release();
    if (m_backend)
        m_backend->setPressedHandler({});
    if (gService == this)
        gService = nullptr;
}

void HotKeyService::RegisterAtStartup()
{
    const int nStoredKind = ReadSettingInteger(REG_EnvPauseKeyKind);
    gnPauseKeyKind = CorrectPauseKeyKind(nStoredKind);
    if (gnPauseKeyKind != nStoredKind)
        WriteSettingInteger(REG_EnvPauseKeyKind, gnPauseKeyKind);
    registerKind(gnPauseKeyKind);

    const int nStoredSeconds = ReadSettingInteger(REG_EnvPauseKeySS);
    gnPauseKeySeconds = CorrectPauseKeySeconds(nStoredSeconds);
    if (gnPauseKeySeconds != nStoredSeconds)
        WriteSettingInteger(REG_EnvPauseKeySS, gnPauseKeySeconds);

    gdtLastPauseKey = QDateTime();
}

void HotKeyService::ChangeKind(int nKind)
{
    nKind = CorrectPauseKeyKind(nKind);
    Release();
    registerKind(nKind);
    gnPauseKeyKind = nKind;
    WriteSettingInteger(REG_EnvPauseKeyKind, nKind);
}

void HotKeyService::ChangeSeconds(int nSeconds)
{
    gnPauseKeySeconds = CorrectPauseKeySeconds(nSeconds);
    WriteSettingInteger(REG_EnvPauseKeySS, gnPauseKeySeconds);
}

void HotKeyService::Release()
{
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
