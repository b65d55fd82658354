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
    // A label of fixed size takes a new text with a repaint of itself alone; one that may grow
    // would make the panel lay out again every second.
    const QMargins margins = box->contentsMargins();
    lblClock->setFixedSize(maximumWidth() - 2 * frameWidth() - margins.left() - margins.right()
                               - 2 * box->spacing() - 2 * 20,
                           lblClock->sizeHint().height());
    box->addWidget(lblClock, 1);
    btnClockCaret = new QToolButton(this);
    btnClockCaret->setObjectName(QStringLiteral("btnClockCaret"));
    btnClockCaret->setText(QStringLiteral("|"));
    btnClockCaret->setToolTip(QStringLiteral("カーソル位置に現在の日時を挿入"));
    btnClockCaret->setFocusPolicy(Qt::NoFocus);
    btnClockCaret->setFixedSize(20, 20);
    connect(btnClockCaret, &QToolButton::clicked, this, &TClockPanel::insertAtCaretRequested);
    box->addWidget(btnClockCaret);
    btnClockEnd = new QToolButton(this);
    btnClockEnd->setObjectName(QStringLiteral("btnClockEnd"));
    btnClockEnd->setText(QStringLiteral("＿"));
    btnClockEnd->setToolTip(QStringLiteral("最下行に現在の日時を挿入"));
    btnClockEnd->setFocusPolicy(Qt::NoFocus);
    btnClockEnd->setFixedSize(20, 20);
    connect(btnClockEnd, &QToolButton::clicked, this, &TClockPanel::insertAtEndRequested);
    box->addWidget(btnClockEnd);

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
