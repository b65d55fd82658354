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

// A flat icon button at the end of a toolbar, never taking the focus from the memo.
QToolButton *AddToolButton(QToolBar *bar, const QString &name, const QString &hint, const QIcon &icon,
                           bool bCheckable = false);

}  // namespace zt
