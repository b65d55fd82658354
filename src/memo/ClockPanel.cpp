#include "memo/ClockPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "app/FormatDateTime.h"
#include "platform/Clock.h"

namespace zt {

TClockPanel::TClockPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlClock"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedWidth(141);
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(4, 1, 2, 1);
    box->setSpacing(1);
    lblClock = new QLabel(FormatDateTime(QStringLiteral("hh:nn:ss"), clock().now()), this);
    lblClock->setObjectName(QStringLiteral("lblClock"));
    QFont f = lblClock->font();
    f.setBold(true);
    lblClock->setFont(f);
    lblClock->setAlignment(Qt::AlignCenter);
    // The clock changes every second for as long as the program runs: a label that fills its own
    // background is repainted alone, where a see-through one makes the panel and the window behind
    // it paint their part again at every tick.
    lblClock->setAutoFillBackground(true);
    // A label of fixed size takes a new text with a repaint of itself alone; one that may grow
    // would make the panel lay out again every second.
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
