#pragma once
// Stored colours on the screen. The settings file keeps colours as Windows wrote them: 0x00BBGGRR,
// or 0xFF0000nn for system colour nn. Every window maps them here, so the memos and the calendar
// agree on what "window text" or "button face" looks like.
#include <QColor>
#include <QtGlobal>

class QPalette;

namespace zt {

// The screen colour of a stored colour value: the RGB value itself, or the palette role nearest to
// the system colour.
QColor ColorValueToQColor(qint32 nColor, const QPalette &palette);

}  // namespace zt
