// Small rules of the main window that need no window: its keys and its stored rectangle.
#include "memo/ZTMain.h"

namespace zt {

MainKeyAction MainKeyActionFor(int nKey, Qt::KeyboardModifiers mods)
{
    // The keypad flag says where the key sits, not which modifiers are held.
    const Qt::KeyboardModifiers m =
        mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    switch (nKey) {
    case Qt::Key_PageUp:
        if (m == alt)
            return MainKeyAction::CalendarPrevMonth;
        if (m == ctrl)
            return MainKeyAction::PrevTab;
        if (m == ctrlShift || m == ctrlAlt)
            return MainKeyAction::MoveMemoPrev;
        break;
    case Qt::Key_PageDown:
        if (m == alt)
            return MainKeyAction::CalendarNextMonth;
        if (m == ctrl)
            return MainKeyAction::NextTab;
        if (m == ctrlShift || m == ctrlAlt)
            return MainKeyAction::MoveMemoNext;
        break;
    case Qt::Key_Home:
        if (m == alt)
            return MainKeyAction::CalendarToday;
        break;
    default:
        break;
    }
    return MainKeyAction::None;
}

std::optional<QRect> StoredWindowRect(int nTop, int nLeft, int nHeight, int nWidth,
                                      const QList<QRect> &screens)
{
    if (nTop <= 0 || nLeft <= 0 || nHeight <= 0 || nWidth <= 0)
        return std::nullopt;
    const QRect r(nLeft, nTop, nWidth, nHeight);
    // The corner with the title bar must lie on screens that exist now, with room to grab it;
    // it may straddle two monitors side by side.
    const QRect grip(nLeft, nTop, qMin(nWidth, 40), qMin(nHeight, 20));
    qint64 covered = 0;
    for (const QRect &s : screens) {
        const QRect part = s.intersected(grip);
        if (!part.isEmpty())
            covered += qint64(part.width()) * part.height();
    }
    if (covered >= qint64(grip.width()) * grip.height())
        return r;
    return std::nullopt;
}

}  // namespace zt
