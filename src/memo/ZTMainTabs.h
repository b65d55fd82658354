#pragma once
// The memo tabs in several rows: a tab bar that wraps its tabs into as many rows as the width
// needs. It mirrors the tabs of a QTabWidget (captions, hidden tabs, the current tab) and selects
// through it, so the tab widget stays the one place that knows the tabs.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QTabWidget;

namespace zt {

class TMultiRowTabBar : public QWidget {
    Q_OBJECT
public:
    explicit TMultiRowTabBar(QTabWidget *tabs, QWidget *parent = nullptr);

    // Captions, visibility or the current tab changed.
    void refresh();
    // Rows at the current width, and the rectangle of tab i (empty for a hidden tab).
    int rowCount() const;
    QRect tabRect(int i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Layout {
        QList<QRect> rects;  // per tab; empty rectangle for a hidden tab
        int rows = 0;
        int height = 0;
    };
    Layout layoutFor(int width) const;
    int tabHeight() const;
    int tabWidth(int i) const;

    QPointer<QTabWidget> m_tabs;
    Layout m_layout;
};

}  // namespace zt
