#pragma once
// Toolbar icons of the main window: the desktop theme's icon where one says the same thing, else a
// small icon drawn here, so every button is recognisable on a bare system.
#include <QIcon>

class QToolBar;
class QToolButton;

namespace zt {

enum class MainIconId {
    Settings,
    StayOnTop,
    Search,
    Calendar,
    Calculator,
    BalloonList,
    MemoDelete,     // image 11
    MemoRestore,    // image 12
    RefPaneShown,   // image 1
    RefPaneHidden,  // image 2
    RunTime,
    Help,
    FontBigger,
    FontSmaller,
    FontReset,
    DateTimeCaret,
};

QIcon MainIcon(MainIconId id);

// True when the desktop's icon theme surely has no icon of this name, told from the theme caches
// without reading the themes' index files (see platform/IconThemeCache.h); false when it may have.
bool ThemeSurelyLacksIcon(const QString &sName);

// A flat icon button at the end of a toolbar, never taking the focus from the memo.
QToolButton *AddToolButton(QToolBar *bar, const QString &name, const QString &hint, const QIcon &icon,
                           bool bCheckable = false);

}  // namespace zt
