#pragma once
// Where the main window stands and how its panes divide it: the stored frame rectangle (used only
// where it lies on a current screen), the calendar column's width, the diary's height and the
// reference pane's height, followed as the user drags the splitters and written back at the real
// exit.
#include <QObject>
#include <QRect>
#include <optional>

class QMainWindow;
class QSplitter;
class QWidget;

namespace zt {

class TCalendarPane;

class MainWindowLayout : public QObject {
    Q_OBJECT
public:
    // splMain: left column | calendar column; splLeft: memo area / reference pane / day
    // information. Everything outlives this object.
    MainWindowLayout(QMainWindow &window, QSplitter *splMain, QSplitter *splLeft, TCalendarPane *calendar,
                     QWidget *refPane);

    // From the settings: the frame rectangle, then the pane sizes.
    void Load();
    // To the settings: the frame as the window stands (as stored when it was never shown) and the
    // pane sizes.
    void Save();
    // Gives the splitters the stored sizes, or waits for their first resize when they have no
    // size yet.
    void ApplyPaneSizes();
    int CalendarPaneWidth() const { return mnCalendarWidth; }
    int RefPaneHeight() const { return mnRefHeight; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QMainWindow &mWindow;
    QSplitter *splMain;
    QSplitter *splLeft;
    TCalendarPane *mpCalendar;
    QWidget *mpRefPane;
    bool mbEverShown = false;
    bool mbPaneSizesPending = false;
    int mnCalendarWidth = 185;
    int mnRefHeight = 145;
    std::optional<QRect> mStoredRect;
    int mnStoredTop = 0, mnStoredLeft = 0, mnStoredHeight = 0, mnStoredWidth = 0;
};

}  // namespace zt
