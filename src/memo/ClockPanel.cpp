#include "memo/ClockPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>

#include "app/FormatDateTime.h"
#include "platform/Clock.h"

namespace zt {

TClockFace::TClockFace(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TClockFace::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(QStringLiteral("00:00:00")), fm.height());
}

QList<TClockFace::Cell> TClockFace::cellsOf(const QString &text) const
{
    const QFontMetricsF fm(font());
    QList<qreal> edges;
    edges.reserve(text.size() + 1);
    qreal x = 0;
    edges << x;
    for (QChar c : text) {
        x += fm.horizontalAdvance(c);
        edges << x;
    }
    const qreal left = std::floor((width() - x) / 2);
    QList<Cell> cells;
    cells.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qreal a = left + edges[i], b = left + edges[i + 1];
        // The first and the last cell reach to the edges: a glyph may stand out of its advance.
        const int ia = i == 0 ? 0 : int(std::floor(a));
        const int ib = i + 1 == text.size() ? width() : int(std::floor(b));
        cells << Cell{QRect(ia, 0, ib - ia, height()), a};
    }
    return cells;
}

void TClockFace::setText(const QString &text)
{
    if (text == msText)
        return;
    const QList<Cell> cells = cellsOf(text);
    QRegion dirty;
    const qsizetype n = std::max(cells.size(), mCells.size());
    for (qsizetype i = 0; i < n; ++i) {
        const bool same = i < cells.size() && i < mCells.size() && cells[i].rect == mCells[i].rect
                          && cells[i].x == mCells[i].x && text[i] == msText[i];
        if (same)
            continue;
        // The neighbours' cells hold a little of this glyph too.
        for (qsizetype j = std::max<qsizetype>(0, i - 1); j <= std::min(n - 1, i + 1); ++j) {
            if (j < cells.size())
                dirty += cells[j].rect;
            if (j < mCells.size())
                dirty += mCells[j].rect;
        }
    }
    msText = text;
    mCells = cells;
    // Painted now rather than posted: the tick then costs one wake and no round through the
    // event queue, which is a tenth of what an idle second costs.
    repaint(dirty);
}

const QStaticText &TClockFace::laidOut(QChar c)
{
    auto it = mLaidOut.find(c);
    if (it == mLaidOut.end()) {
        QStaticText t{QString(c)};
        t.setTextFormat(Qt::PlainText);
        t.prepare(QTransform(), font());
        it = mLaidOut.insert(c, t);
    }
    return *it;
}

void TClockFace::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const QRect area = e->rect();
    p.fillRect(area, palette().color(backgroundRole()));
    p.setPen(palette().color(foregroundRole()));
    // Vertically centred as the painter centres a line of text in a rectangle.
    const QFontMetricsF fm(font());
    const qreal top = (height() - fm.height()) / 2;
    for (qsizetype i = 0; i < msText.size(); ++i) {
        // A glyph's edge may reach into the neighbouring cells.
        const QRect reach = mCells[i].rect.adjusted(i > 0 ? -mCells[i - 1].rect.width() : 0, 0,
                                                    i + 1 < mCells.size() ? mCells[i + 1].rect.width() : 0, 0);
        if (reach.intersects(area))
            p.drawStaticText(QPointF(mCells[i].x, top), laidOut(msText[i]));
    }
}

void TClockFace::changeEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::FontChange:
        mLaidOut.clear();
        mCells = cellsOf(msText);
        updateGeometry();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void TClockFace::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    mCells = cellsOf(msText);
}

TClockPanel::TClockPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlClock"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedWidth(141);
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(4, 1, 2, 1);
    box->setSpacing(1);
    lblClock = new TClockFace(this);
    lblClock->setObjectName(QStringLiteral("lblClock"));
    QFont f = lblClock->font();
    f.setBold(true);
    lblClock->setFont(f);
    lblClock->setText(FormatDateTime(QStringLiteral("hh:nn:ss"), clock().now()));
    // The clock changes every second for as long as the program runs: a face that is opaque is
    // repainted alone, where a see-through one makes the panel and the window behind it paint
    // their part again at every tick.
    lblClock->setAttribute(Qt::WA_OpaquePaintEvent);
    // Of fixed size, so that a new text never makes the panel lay out again.
    const QMargins margins = box->contentsMargins();
    lblClock->setFixedSize(maximumWidth() - 2 * frameWidth() - margins.left() - margins.right()
                               - 2 * box->spacing() - 2 * 20,
                           lblClock->sizeHint().height());
    box->addWidget(lblClock, 1);
    auto button = [this, box](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(20, 20);
        box->addWidget(b);
        return b;
    };
    btnClockCaret = button(QStringLiteral("btnClockCaret"), QStringLiteral("|"),
                           QStringLiteral("カーソル位置に現在の日時を挿入"));
    connect(btnClockCaret, &QToolButton::clicked, this, &TClockPanel::insertAtCaretRequested);
    btnClockEnd = button(QStringLiteral("btnClockEnd"), QStringLiteral("＿"), QStringLiteral("最下行に現在の日時を挿入"));
    connect(btnClockEnd, &QToolButton::clicked, this, &TClockPanel::insertAtEndRequested);

    mnuClock = new QMenu(this);
    mnuClock->setObjectName(QStringLiteral("mnuClock"));
    mnuClock->addAction(QStringLiteral("カーソル位置に現在の日時を挿入"), this,
                        &TClockPanel::insertAtCaretRequested);
    mnuClock->addAction(QStringLiteral("最下行に現在の日時を挿入"), this, &TClockPanel::insertAtEndRequested);
    mnuClock->addSeparator();
    mnuClock->addAction(QStringLiteral("クリップボードへ日時をコピー"), this, &TClockPanel::copyRequested);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { mnuClock->popup(mapToGlobal(p)); });
}

void TClockPanel::SetTime(const QString &s) { lblClock->setText(s); }

QString TClockPanel::Time() const { return lblClock->text(); }

}  // namespace zt
