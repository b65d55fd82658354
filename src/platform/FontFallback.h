#pragma once
// Stored font names often come from Windows ("ＭＳ ゴシック", "MS PGothic", "ＭＳ Ｐ明朝"), whose
// faces Linux does not have. They are drawn with an installed face of the same kind; the stored
// name itself is never changed.
#include <QString>

namespace zt {

// Is a Windows face name one of the fixed-pitch ones ("ＭＳ ゴシック", "MS Mincho", "...Mono")?
bool IsFixedPitchFaceName(const QString &sName);

// The installed family a stored face name is drawn with: the name itself when installed, else a
// Japanese face of the same kind (gothic or mincho, proportional or fixed pitch), else the
// desktop's fixed-pitch font for a fixed-pitch name (and the name for Qt to resolve otherwise).
QString SubstituteFontFamily(const QString &sName);

}  // namespace zt
