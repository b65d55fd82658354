#include "platform/HotKeyLogic.h"

#include "platform/Clock.h"

namespace zt {

int gnPauseKeyKind = 1;
int gnPauseKeySeconds = 1;
QDateTime gdtLastPauseKey;

HotKeySource HotKeySourceOfKind(int nKind)
{
    switch (nKind) {
    case 3: return HotKeySource::Shift;
    case 4: return HotKeySource::Ctrl;
    default: return HotKeySource::Pause;
    }
}

int CorrectPauseKeyKind(int nStored)
{
    return (nStored >= 0 && nStored <= 4) ? nStored : 1;
}

int CorrectPauseKeySeconds(int nStored)
{
    return (nStored <= 0 || nStored > 3) ? 1 : nStored;
}

bool PauseKeyPressed()
{
    if (gnPauseKeyKind == 0)
        return false;
    const QDateTime now = clock().now();
    // Measured on the absolute time line, so a daylight-saving change between two presses
    // does not shift the span by an hour.
    const bool bPaired = gdtLastPauseKey.isValid()
        && qAbs(gdtLastPauseKey.msecsTo(now)) < qint64(gnPauseKeySeconds) * 1000;
    if (gnPauseKeyKind == 1 || bPaired) {
        gdtLastPauseKey = QDateTime();
        return true;
    }
    gdtLastPauseKey = now;
    return false;
}

QString TrayShowHideCaption(int nKind, bool bVisible)
{
    const QString sAction = bVisible ? QStringLiteral("非表示(&H)") : QStringLiteral("表示(&S)");
    switch (nKind) {
    case 0: return sAction;
    case 2: return sAction + QStringLiteral("  2Pause");
    case 3: return sAction + QStringLiteral("  2Shift");
    case 4: return sAction + QStringLiteral("  2Ctrl");
    default: return sAction + QStringLiteral("   Pause");
    }
}

void LoneTapDetector::reset()
{
    m_held.clear();
    m_nCandidate = 0;
    m_candidate = Key::Other;
}

void LoneTapDetector::keyPress(quint32 nCode, Key key)
{
    if (m_held.contains(nCode))
        return;  // auto-repeat of a key already down
    // A modifier becomes a candidate only when nothing else is held: Shift pressed while a
    // letter is still down is part of typing, not a tap.
    if (key != Key::Other && m_held.isEmpty()) {
        m_nCandidate = nCode;
        m_candidate = key;
    } else {
        m_candidate = Key::Other;
    }
    m_held.insert(nCode);
}

LoneTapDetector::Key LoneTapDetector::keyRelease(quint32 nCode)
{
    m_held.remove(nCode);
    if (m_candidate == Key::Other || nCode != m_nCandidate)
        return Key::Other;
    const Key tapped = m_candidate;
    m_candidate = Key::Other;
    return tapped;
}

void LoneTapDetector::otherInput()
{
    m_candidate = Key::Other;
}

}  // namespace zt
