/*
 * Carries the window's frame and the pane sizes between the settings and the live widgets. Load
 * reads the stored numbers and has ApplyPaneSizes divide the splitters; while these have no size
 * yet, a pending flag leaves the work to the event filter, which tries again on a splitter's
 * resize. Drags update the cached calendar width and reference height, and Save writes those
 * caches instead of measuring the panes. Load must run before Save, because a window that was
 * never shown is saved with the numbers Load read.
 */
#include "memo/MainLayout.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>

#include "memo/CalendarPane.h"
#include "memo/ZTMainShared.h"
#include "settings/ZTIniFile.h"

namespace zt {

MainWindowLayout::MainWindowLayout(QMainWindow &window, QSplitter *main, QSplitter *left,
                                   TCalendarPane *calendar, QWidget *refPane)
    : QObject(&window), mWindow(window), splMain(main), splLeft(left), mpCalendar(calendar),
      mpRefPane(refPane)
{
    window.installEventFilter(this);
    splMain->installEventFilter(this);
    splLeft->installEventFilter(this);
    // A hidden or collapsed pane has size 0 in sizes(), so the width is taken only from a visible,
    // open calendar; otherwise the last real width stays for Save.
    connect(splMain, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = splMain->sizes();
        if (s.size() == 2 && mpCalendar->isVisible() && s[1] > 0)
            mnCalendarWidth = s[1];
    });
    // Zero is accepted here: a visible reference pane dragged shut is remembered as height 0,
    // which Load takes back as it is.
    connect(splLeft, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = splLeft->sizes();
        if (s.size() == 3 && mpRefPane->isVisible())
            mnRefHeight = s[1];
    });
}

void MainWindowLayout::Load()
{
    mnStoredTop = ReadSettingInteger(REG_MainFrameTop);
    mnStoredLeft = ReadSettingInteger(REG_MainFrameLeft);
    mnStoredHeight = ReadSettingInteger(REG_MainFrameHeight);
    mnStoredWidth = ReadSettingInteger(REG_MainFrameWidth);
    QList<QRect> screens;
    for (QScreen *s : QGuiApplication::screens())
        screens << s->geometry();
    mStoredRect = StoredWindowRect(mnStoredTop, mnStoredLeft, mnStoredHeight, mnStoredWidth, screens);
    if (mStoredRect) {
        mWindow.move(mStoredRect->topLeft());
        mWindow.resize(mStoredRect->size());
    }
    mnCalendarWidth = qMax(100, int(ReadSettingInteger(REG_MainCalendarWidth)));
    mpCalendar->SetDiaryHeight(qMax(100, int(ReadSettingInteger(REG_DiaryHeight))));
    mnRefHeight = qMax(0, int(ReadSettingInteger(REG_MainRefHeight)));
    ApplyPaneSizes();
}

void MainWindowLayout::ApplyPaneSizes()
{
    // The splitters can only be given pixel sizes once they have their own size: until then the
    // request waits for their first resize.
    if (!splMain->isVisible() || splMain->width() <= 0 || splLeft->height() <= 0) {
        mbPaneSizesPending = true;
        return;
    }
    // Cleared before setSizes, which can resize splLeft inside the main splitter: with the flag
    // still set, the event filter would enter this method again.
    mbPaneSizesPending = false;
    // The handle takes pixels too: width 1000, handle 5 and calendar 185 leave 810 for the left
    // column.
    const int w = splMain->width() - splMain->handleWidth();
    // Never narrower than one month of the calendar: its columns widen with a wide stand-in face.
    const int calendar = std::max(mnCalendarWidth, mpCalendar->minimumSizeHint().width());
    splMain->setSizes({qMax(0, w - calendar), calendar});
    // Three panes have two handles between them. The day information keeps its present height and
    // the memo area gets the rest: height 600, handles of 5, reference 145 and day information 60
    // leave 385.
    const int h = splLeft->height() - 2 * splLeft->handleWidth();
    const QList<int> cur = splLeft->sizes();
    const int dayInfo = cur.size() == 3 ? cur[2] : 0;
    splLeft->setSizes({qMax(0, h - mnRefHeight - dayInfo), mnRefHeight, dayInfo});
}

void MainWindowLayout::Save()
{
    int top = mnStoredTop, left = mnStoredLeft, height = mnStoredHeight, width = mnStoredWidth;
    if (mbEverShown) {
        // The position of the frame and the size of the window in its normal state.
        const QRect g = (mWindow.isMaximized() || mWindow.isMinimized()) ? mWindow.normalGeometry()
                                                                         : mWindow.geometry();
        // geometry() leaves out the title bar and borders, but the move() in Load places the
        // frame. Without this offset the window would creep down by its title bar at each start:
        // client top 130 and frame top 100 give 30, so 100 is stored.
        const QPoint frameOffset = mWindow.geometry().topLeft() - mWindow.frameGeometry().topLeft();
        top = g.y() - frameOffset.y();
        left = g.x() - frameOffset.x();
        height = g.height();
        width = g.width();
    }
    WriteSettingInteger(REG_MainFrameTop, top);
    WriteSettingInteger(REG_MainFrameLeft, left);
    WriteSettingInteger(REG_MainFrameHeight, height);
    WriteSettingInteger(REG_MainFrameWidth, width);
    WriteSettingInteger(REG_MainCalendarWidth, CalendarPaneWidth());
    WriteSettingInteger(REG_DiaryHeight, mpCalendar->DiaryHeight());
    WriteSettingInteger(REG_MainRefHeight, RefPaneHeight());
}

bool MainWindowLayout::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Show && o == &mWindow)
        mbEverShown = true;
    if (e->type() == QEvent::Resize && (o == splMain || o == splLeft) && mbPaneSizesPending)
        ApplyPaneSizes();
    // The base class returns false, so watched events still reach their widgets.
    return QObject::eventFilter(o, e);
}

}  // namespace zt
