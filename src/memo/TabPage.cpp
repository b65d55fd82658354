#include "memo/TabPage.h"

namespace zt {

TTabPage::TTabPage(std::function<QWidget *(TTabPage *)> build, QWidget *parent)
    : QWidget(parent), mBuild(std::move(build))
{
    // As the editors the pages hold: they take what room the tab set has.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QWidget *TTabPage::content()
{
    if (mpContent || !mBuild)
        return mpContent;
    mpContent = mBuild(this);
    if (!mpContent)
        return nullptr;
    mpContent->setParent(this);
    mpContent->setGeometry(rect());
    // Whoever gives the page the focus (the tab set, when its tab is chosen) gives it the widget.
    setFocusProxy(mpContent);
    // A child made while the page is on screen is not shown with it; made before, it is.
    if (isVisible())
        mpContent->show();
    updateGeometry();
    return mpContent;
}

QSize TTabPage::sizeHint() const
{
    return mpContent ? mpContent->sizeHint() : QSize();
}

QSize TTabPage::minimumSizeHint() const
{
    return mpContent ? mpContent->minimumSizeHint() : QSize();
}

void TTabPage::showEvent(QShowEvent *e)
{
    content();
    QWidget::showEvent(e);
}

void TTabPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (mpContent)
        mpContent->setGeometry(rect());
}

}  // namespace zt
