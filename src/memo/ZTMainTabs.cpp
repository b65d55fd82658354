/*
 * Lays the visible tabs out left to right, starting a new row when the next would cross the width,
 * and keeps the rectangles for painting and hit-testing. Only refresh() and a resize replace that
 * stored layout; height queries compute their own for the width asked. Nothing here listens to the
 * tab widget, so a changed caption or visibility needs refresh() before drawing and clicks match
 * it.
 */
#include "memo/ZTMainTabs.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace zt {

TMultiRowTabBar::TMultiRowTabBar(QTabWidget *tabs, QWidget *parent) : QWidget(parent), m_tabs(tabs)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

int TMultiRowTabBar::tabHeight() const
{
    return fontMetrics().height() + 8;
}

int TMultiRowTabBar::tabWidth(int i) const
{
    // The caption as the tab bar shows it: without the mnemonic marker.
    QString text = m_tabs->tabText(i);
    text.remove(QLatin1Char('&'));
    return fontMetrics().horizontalAdvance(text) + 20;
}

TMultiRowTabBar::Layout TMultiRowTabBar::layoutFor(int width) const
{
    Layout l;
    if (!m_tabs)
        return l;
    const int n = m_tabs->count();
    const int h = tabHeight();
    int x = 0, row = 0;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (!m_tabs->isTabVisible(i)) {
            // A hidden tab still takes an entry, so an index into the rectangles is also the tab's
            // index.
            l.rects << QRect();
            continue;
        }
        const int w = qMin(tabWidth(i), qMax(1, width));
        // At width 100, tabs of 60, 30 and 40 put the third on row 1, since 90 + 40 exceeds 100.
        if (any && x + w > width) {
            ++row;
            x = 0;
        }
        l.rects << QRect(x, row * h, w, h);
        x += w;
        any = true;
    }
    l.rows = any ? row + 1 : 0;
    l.height = l.rows * h;
    return l;
}

void TMultiRowTabBar::refresh()
{
    m_layout = layoutFor(width());
    updateGeometry();
    update();
}

int TMultiRowTabBar::rowCount() const { return m_layout.rows; }

QRect TMultiRowTabBar::tabRect(int i) const
{
    return (i >= 0 && i < m_layout.rects.size()) ? m_layout.rects[i] : QRect();
}

QSize TMultiRowTabBar::sizeHint() const
{
    // Before the bar has a width, the height is worked out for 200.
    return QSize(200, qMax(tabHeight(), heightForWidth(width() > 0 ? width() : 200)));
}

QSize TMultiRowTabBar::minimumSizeHint() const
{
    return QSize(40, tabHeight());
}

int TMultiRowTabBar::heightForWidth(int w) const
{
    // One row is kept even with no visible tab, so the bar does not collapse.
    return qMax(tabHeight(), layoutFor(w).height);
}

void TMultiRowTabBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int before = m_layout.height;
    m_layout = layoutFor(width());
    // The parent layout is asked again only when the wrapping changed the height.
    if (m_layout.height != before)
        updateGeometry();
}

void TMultiRowTabBar::paintEvent(QPaintEvent *)
{
    if (!m_tabs)
        return;
    QStylePainter p(this);
    const int current = m_tabs->currentIndex();
    for (int i = 0; i < m_layout.rects.size(); ++i) {
        const QRect r = m_layout.rects[i];
        if (r.isEmpty())
            continue;
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.shape = QTabBar::RoundedNorth;
        opt.rect = r;
        opt.text = m_tabs->tabText(i);
        opt.row = r.y() / tabHeight();
        opt.position = QStyleOptionTab::Middle;
        if (i == current)
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
}

void TMultiRowTabBar::mousePressEvent(QMouseEvent *e)
{
    if (!m_tabs || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    for (int i = 0; i < m_layout.rects.size(); ++i) {
        // A hidden tab's null rectangle contains no point, so a click cannot select it.
        if (m_layout.rects[i].contains(e->position().toPoint())) {
            m_tabs->setCurrentIndex(i);
            update();
            return;
        }
    }
}

}  // namespace zt
