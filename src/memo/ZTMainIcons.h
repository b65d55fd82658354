#pragma once
// Toolbar icons of the main window: the desktop theme's icon where one says the same thing, else a
// small icon drawn here, so every button is recognisable on a bare system.
#include <QIcon>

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

}  // namespace zt
