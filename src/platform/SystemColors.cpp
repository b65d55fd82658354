#include "platform/SystemColors.h"

#include <QPalette>

namespace zt {

QColor ColorValueToQColor(qint32 nColor, const QPalette &palette)
{
    if ((quint32(nColor) & 0xFF000000u) != 0xFF000000u)
        return QColor(nColor & 0xFF, (nColor >> 8) & 0xFF, (nColor >> 16) & 0xFF);
    // The nearest palette role of each system colour index.
    QPalette::ColorRole role = QPalette::Window;
    QPalette::ColorGroup group = QPalette::Active;
    switch (nColor & 0xFF) {
    case 0: role = QPalette::Mid; break;                      // scroll bar
    case 1: role = QPalette::Dark; break;                     // desktop
    case 2: role = QPalette::Highlight; break;                // active caption
    case 3: role = QPalette::Mid; break;                      // inactive caption
    case 4: role = QPalette::Window; break;                   // menu
    case 5: role = QPalette::Base; break;                     // window
    case 6: role = QPalette::Shadow; break;                   // window frame
    case 7: role = QPalette::WindowText; break;               // menu text
    case 8: role = QPalette::Text; break;                     // window text
    case 9: role = QPalette::HighlightedText; break;          // caption text
    case 10: case 11: role = QPalette::Window; break;         // borders
    case 12: role = QPalette::Mid; break;                     // application workspace
    case 13: role = QPalette::Highlight; break;
    case 14: role = QPalette::HighlightedText; break;
    case 15: role = QPalette::Button; break;                  // button face
    case 16: role = QPalette::Dark; break;                    // button shadow
    case 17: role = QPalette::Text; group = QPalette::Disabled; break;  // grey text
    case 18: role = QPalette::ButtonText; break;
    case 19: role = QPalette::Text; group = QPalette::Inactive; break;  // inactive caption text
    case 20: role = QPalette::Light; break;                   // button highlight
    case 21: role = QPalette::Shadow; break;                  // 3D dark shadow
    case 22: role = QPalette::Midlight; break;                // 3D light
    case 23: role = QPalette::ToolTipText; break;
    case 24: role = QPalette::ToolTipBase; break;
    case 26: role = QPalette::Link; break;                    // hot light
    case 27: case 29: role = QPalette::Highlight; break;      // gradient active caption, menu highlight
    case 28: role = QPalette::Mid; break;                     // gradient inactive caption
    case 30: role = QPalette::Window; break;                  // menu bar
    default: role = QPalette::Window; break;
    }
    return palette.color(group, role);
}

}  // namespace zt
