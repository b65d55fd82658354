#pragma once
// A tab page whose one widget is built the first time the page is shown or someone asks for it.
// A window with many tabs shows one of them: building the editors of all the others at start
// would cost the start-up most of its time and memory for pages the user may never open.
#include <QWidget>
#include <functional>

namespace zt {

class TTabPage : public QWidget {
    Q_OBJECT
public:
    // build makes the page's widget, a child of the page it is given.
    explicit TTabPage(std::function<QWidget *(TTabPage *)> build, QWidget *parent = nullptr);

    // The page's widget, built now when it was not yet.
    QWidget *content();
    // The page's widget, or null while it has not been built.
    QWidget *builtContent() const { return mpContent; }

    // The page measures as its widget does (nothing before it is built, so that the tab set
    // measures as its built pages do).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    std::function<QWidget *(TTabPage *)> mBuild;
    QWidget *mpContent = nullptr;
};

}  // namespace zt
