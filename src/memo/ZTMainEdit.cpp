// The memo editor: a plain-text editor that keeps every character, hands a few keys to the window,
// and remembers a scroll position until it has a size to scroll in.
#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>

#include <utility>

#include "memo/ZTMain.h"

namespace zt {

namespace {
// A line this long costs a visible share of a core when it is shaped again for every caret blink.
constexpr int kLongLine = 2000;
// How long the caret blinks after the last input before it rests, shown (GTK's default).
constexpr int kBlinkRestMs = 10'000;
}  // namespace

TMemoEdit::TMemoEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    // The tab key belongs to the text, as in a memo.
    setTabChangesFocus(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!mbSettingText)
            mbDirty = true;
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TMemoEdit::keepCaretLineShaped);

    // Anything Qt repaints for a reason of its own (an edit, a selection, a scroll, a caret that
    // moved) makes the kept picture of the caret's line stale; only our blink leaves it valid.
    // A repaint of the caret alone (Qt shows it again after focus or a flash-time change) leaves it.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        // (Qt widens its repaints by a pixel each way.)
        if (dy != 0 || !mCaretRect.adjusted(-2, -2, 2, 2).contains(rect))
            mbLinePixValid = false;
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        mbLinePixValid = false;
        mbCaretOn = true;
    });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { mbLinePixValid = false; });
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        mbLinePixValid = false;
        mbCaretOn = true;
    });
    // Qt shows the caret steadily when blinking stops; so does the long line's.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, [this] {
        mbCaretOn = true;
        if (drawsCaretLine())
            blinkCaret();
    });
    const QList<QObject *> kids = children();
    for (QObject *o : kids) {
        if (o->inherits("QWidgetTextControl")) {
            mpControl = o;
            o->installEventFilter(this);
            break;
        }
    }
}

TMemoEdit::~TMemoEdit()
{
    endBlinkRest();
}

// ---- The caret of a long line ----
// Qt draws a line by walking every glyph run in it, however little of it the repaint shows, and
// its blinking caret asks for the caret's place in the line twice a second, which walks the runs
// up to the caret again. On a line of some megabytes each blink costs a large part of a second.
// While the caret sits in such a line (unwrapped, so the block is one line), the editor draws
// that line into a picture once per change, once without the caret and once with it, and blinks
// by showing the one or the other; Qt's own blink is held back meanwhile.

bool TMemoEdit::drawsCaretLine() const
{
    if (mShapedLine.isNull() || lineWrapMode() != QPlainTextEdit::NoWrap || overwriteMode())
        return false;
    const QTextBlock block = textCursor().block();
    if (block.length() <= kLongLine)
        return false;
    const QTextLayout *layout = block.layout();
    return layout && layout->lineCount() == 1 && layout->preeditAreaText().isEmpty();
}

bool TMemoEdit::isQtBlinkTimer(int id) const
{
    // The control's blink timer runs at half the flash time; its other timer (triple clicks)
    // must go through, or a later click would still count as the third.
    const int half = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(mpControl);
    for (const auto &t : timers) {
        if (t.timerId == id)
            return t.interval == half;
    }
    return false;
}

bool TMemoEdit::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == mpControl && e->type() == QEvent::Timer && drawsCaretLine()
        && isQtBlinkTimer(static_cast<QTimerEvent *>(e)->timerId())) {
        // Qt's blink keeps the time; showing or hiding the caret of this line is ours.
        if (!mbLineCaretResting || !mbCaretOn) {
            mbCaretOn = !mbCaretOn;
            blinkCaret();
        }
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, e);
}

void TMemoEdit::blinkCaret()
{
    if (mbLinePixValid && !mCaretRect.isEmpty()) {
        mbBlinkPaint = true;
        viewport()->update(mCaretRect);
    } else {
        viewport()->update(mLineRect.isEmpty() ? viewport()->rect() : mLineRect);
    }
}

// ---- Blinking rests ----
// As GTK desktops do, the caret stops blinking and stays shown once the user has not typed or
// clicked for a while: an idle editor then wakes the program for nothing. Qt's controls take the
// flash time from the application's style hints, so the rest holds for the whole program while
// this editor has the focus, and ends with the next input or when the focus leaves.

void TMemoEdit::noteInput()
{
    mbLineCaretResting = false;
    endBlinkRest();
    if (hasFocus())
        mBlinkRest.start(kBlinkRestMs, this);
}

void TMemoEdit::endBlinkRest()
{
    if (mnRestedFlashTime < 0)
        return;
    const int flash = std::exchange(mnRestedFlashTime, -1);
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
}

void TMemoEdit::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != mBlinkRest.timerId()) {
        QPlainTextEdit::timerEvent(e);
        return;
    }
    mBlinkRest.stop();
    QStyleHints *hints = QGuiApplication::styleHints();
    if (!hasFocus() || mnRestedFlashTime >= 0 || hints->cursorFlashTime() <= 0)
        return;
    if (drawsCaretLine()) {
        // A new flash time makes Qt find the caret's place in the line again, a walk over the
        // whole line: this caret rests on its own instead, shown.
        mbLineCaretResting = true;
        return;
    }
    mnRestedFlashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
}

void TMemoEdit::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    mbLinePixValid = false;
    mbCaretOn = true;
    noteInput();
}

void TMemoEdit::focusOutEvent(QFocusEvent *e)
{
    mBlinkRest.stop();
    endBlinkRest();
    QPlainTextEdit::focusOutEvent(e);
    mbLinePixValid = false;
}

bool TMemoEdit::viewportEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        noteInput();
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(e);
}

void TMemoEdit::inputMethodEvent(QInputMethodEvent *e)
{
    noteInput();
    QPlainTextEdit::inputMethodEvent(e);
}

void TMemoEdit::paintEvent(QPaintEvent *e)
{
    const bool bBlink = std::exchange(mbBlinkPaint, false);
    if (!drawsCaretLine()) {
        QPlainTextEdit::paintEvent(e);
        return;
    }
    const QTextBlock caretBlock = textCursor().block();
    QPointF offset(contentOffset());
    const QRectF caretLine = blockBoundingRect(caretBlock).translated(offset);
    QRect er = e->rect();
    // Qt takes a block when its bottom edge touches the repaint, hence the extra row.
    if (er.top() > caretLine.bottom() || er.bottom() < caretLine.top()) {
        QPlainTextEdit::paintEvent(e);
        return;
    }

    // The rest follows Qt's own drawing of the blocks, so every other line looks the same.
    QPainter painter(viewport());
    const QRect viewportRect = viewport()->rect();
    const qreal maximumWidth = document()->documentLayout()->documentSize().width();
    painter.setBrushOrigin(offset);
    const int maxX = int(offset.x() + qMax(qreal(viewportRect.width()), maximumWidth)
                         - document()->documentMargin() + cursorWidth());
    er.setRight(qMin(er.right(), maxX));
    painter.setClipRect(er);
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());

    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && r.bottom() >= er.top() && r.top() <= er.bottom()) {
            if (block == caretBlock) {
                paintCaretLine(painter, block, r, bBlink);
            } else {
                const QBrush bg = block.blockFormat().background();
                if (bg != Qt::NoBrush) {
                    QRectF contents = r;
                    contents.setWidth(qMax(r.width(), maximumWidth));
                    painter.fillRect(contents, bg);
                }
                block.layout()->draw(&painter, offset, blockSelections(block, context), er);
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewportRect.height())
            break;
        block = block.next();
    }
    if (backgroundVisible() && !block.isValid() && offset.y() <= er.bottom()
        && (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->value())) {
        painter.fillRect(QRect(QPoint(er.left(), int(offset.y())), er.bottomRight()), palette().window());
    }
}

// The selections (the user's and the extra ones, such as a find highlight) that fall in the block,
// in the block's own positions.
QList<QTextLayout::FormatRange> TMemoEdit::blockSelections(
    const QTextBlock &block, const QAbstractTextDocumentLayout::PaintContext &context) const
{
    QList<QTextLayout::FormatRange> out;
    const int blpos = block.position();
    const int bllen = block.length();
    for (const auto &range : context.selections) {
        const int selStart = range.cursor.selectionStart() - blpos;
        const int selEnd = range.cursor.selectionEnd() - blpos;
        if (selStart < bllen && selEnd > 0 && selEnd > selStart) {
            out.append({selStart, selEnd - selStart, range.format});
        } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(range.cursor.position())) {
            // A full-width highlight needs only a position to name its line.
            const QTextLine l = block.layout()->lineForTextPosition(range.cursor.position() - blpos);
            QTextLayout::FormatRange o{l.textStart(), l.textLength(), range.format};
            if (o.start + o.length == bllen - 1)
                ++o.length;
            out.append(o);
        }
    }
    return out;
}

void TMemoEdit::paintCaretLine(QPainter &painter, const QTextBlock &block, const QRectF &r, bool bBlink)
{
    const QRect lineRect(0, qFloor(r.top()), viewport()->width(), qCeil(r.bottom()) - qFloor(r.top()));
    if (!bBlink || !mbLinePixValid || lineRect != mLineRect) {
        ++mnCaretLineDraws;
        const qreal dpr = viewport()->devicePixelRatioF();
        QPixmap pix(lineRect.size() * dpr);
        pix.setDevicePixelRatio(dpr);
        const QPointF at(contentOffset().x(), r.top() - lineRect.top());
        const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
        {
            QPainter p(&pix);
            p.fillRect(QRect(QPoint(), lineRect.size()), viewport()->palette().brush(viewport()->backgroundRole()));
            p.setBrushOrigin(at.x(), contentOffset().y() - lineRect.top());
            p.setPen(context.palette.text().color());
            const QBrush bg = block.blockFormat().background();
            if (bg != Qt::NoBrush)
                p.fillRect(QRectF(QPointF(0, at.y()), QSizeF(lineRect.width(), r.height())), bg);
            block.layout()->draw(&p, at, blockSelections(block, context), QRectF(QPointF(), lineRect.size()));
        }
        mLinePix[0] = pix;
        mLinePix[1] = pix.copy();
        mLinePix[1].setDevicePixelRatio(dpr);
        {
            QPainter p(&mLinePix[1]);
            p.setPen(context.palette.text().color());
            block.layout()->drawCursor(&p, at, textCursor().position() - block.position(), cursorWidth());
        }
        mLineRect = lineRect;
        // Where the two pictures differ, with the margin Qt gives its own caret repaints.
        const QRect caret = cursorRect();
        mCaretRect = QRect(caret.left() - 6, lineRect.top(), caret.width() + 12, lineRect.height())
                         .intersected(lineRect);
        mbLinePixValid = true;
    }
    const bool bCaret = mbCaretOn && hasFocus() && isEnabled()
                        && (!isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard));
    painter.drawPixmap(lineRect.topLeft(), mLinePix[bCaret ? 1 : 0]);
}

// Qt shapes a line's text again each time it draws the line or asks where the caret is in it, and
// drops the glyphs afterwards. The caret blinks twice a second, and each blink asks for the caret
// rectangle and redraws the caret's line: for a line of some hundred kilobytes that keeps a core
// busy while nothing happens. The line the caret is in keeps its shaped glyphs while it is long;
// the line it leaves lets them go at its next drawing.
void TMemoEdit::keepCaretLineShaped()
{
    const QTextBlock now = textCursor().block();
    if (!mShapedLine.isNull()) {
        const QTextBlock kept = mShapedLine.block();
        if (kept == now && now.length() > kLongLine)
            return;
        if (kept.isValid() && kept.layout())
            kept.layout()->setCacheEnabled(false);
        mShapedLine = QTextCursor();
    }
    if (now.isValid() && now.length() > kLongLine && now.layout()) {
        now.layout()->setCacheEnabled(true);
        mShapedLine = QTextCursor(now);
    }
}

QString TMemoEdit::memoText() const
{
    // toPlainText() would turn U+00A0 into a space; the raw text keeps it, with U+2029 between
    // paragraphs.
    return MemoStore::normalizeLineBreaks(document()->toRawText());
}

void TMemoEdit::setMemoText(const QString &text)
{
    mbFilled = true;
    mbSettingText = true;
    // When the vertical scroll bar comes up because of the new text, the view narrows, and Qt
    // lays the whole text out anew, giving every line a layout object of its own (some 300 bytes
    // a line: about a megabyte for a long memo). So the bar is put up before the text goes in;
    // a text that does not need it lets it go again (a short text is cheap to lay out anew).
    const Qt::ScrollBarPolicy barPolicy = verticalScrollBarPolicy();
    if (barPolicy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setPlainText(text);
    if (barPolicy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(barPolicy);
    mbSettingText = false;
    mbDirty = false;
    // A new text starts at its top; an earlier scroll request does not apply to it.
    mnPendingTop = -1;
    mShapedLine = QTextCursor();
    keepCaretLineShaped();
}

void TMemoEdit::ensureFilled()
{
    if (mbFilled)
        return;
    mbFilled = true;
    if (mFill)
        mFill();
}

bool TMemoEdit::takeDirty()
{
    const bool b = mbDirty;
    mbDirty = false;
    return b;
}

void TMemoEdit::setFirstVisibleLine(int nLine)
{
    mnPendingTop = qMax(0, nLine);
    applyPendingScroll();
}

int TMemoEdit::firstVisibleLine() const
{
    if (mnPendingTop >= 0)
        return mnPendingTop;
    return verticalScrollBar()->value();
}

void TMemoEdit::applyPendingScroll(bool bFinal)
{
    if (mnPendingTop < 0 || !isVisible() || viewport()->height() <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(qMin(mnPendingTop, bar->maximum()));
    // The range may not be final before the first layout pass: keep the request until it fits
    // or the deferred pass after showing has run.
    if (bFinal || bar->maximum() >= mnPendingTop)
        mnPendingTop = -1;
}

void TMemoEdit::SetTabStops(int nChars)
{
    mnTabChars = nChars;
    const QFontMetricsF fm(font());
    setTabStopDistance(fm.averageCharWidth() * nChars);
    viewport()->update();
}

void TMemoEdit::setWordWrap(bool bWrap)
{
    setLineWrapMode(bWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(bWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool TMemoEdit::isCommandKey(const QKeyEvent *e) const
{
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeyCombination k(mods, Qt::Key(e->key()));
    return mCommandKeys.contains(k);
}

bool TMemoEdit::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Claim our command keys before the text control does (Ctrl+K would delete to the end of
        // the line) and before any window shortcut sees them.
        auto *ke = static_cast<QKeyEvent *>(e);
        if (isCommandKey(ke)) {
            ke->accept();
            return true;
        }
    } else if (e->type() == QEvent::FontChange) {
        const bool b = QPlainTextEdit::event(e);
        SetTabStops(mnTabChars);
        return b;
    }
    return QPlainTextEdit::event(e);
}

void TMemoEdit::keyPressEvent(QKeyEvent *e)
{
    noteInput();
    if (isCommandKey(e)) {
        e->accept();
        const Qt::KeyboardModifiers mods =
            e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        Q_EMIT commandKey(QKeyCombination(mods, Qt::Key(e->key())));
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly()
        && (e->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would insert U+2028, a line break that is no line break in the file (and
        // that code page 932 cannot hold): every break typed is a plain one.
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TMemoEdit::showEvent(QShowEvent *e)
{
    // At the window's first showing the editor is shown before the tab page around it gets its
    // size: a text put in now would be laid out anew at the page's width (see setMemoText). So
    // the text goes in once the showing is done (the window is not mapped before), ahead of the
    // first paint, unless someone asks for the editor earlier.
    if (!mbFilled && mFill && !window()->testAttribute(Qt::WA_Mapped))
        QTimer::singleShot(0, this, [this] { fillAfterShowing(); });
    else
        ensureFilled();
    QPlainTextEdit::showEvent(e);
    if (viewport()->height() > 0)
        mbLaidOut = true;
    applyPendingScroll();
    if (mnPendingTop >= 0)
        QTimer::singleShot(0, this, [this] { applyPendingScroll(true); });
}

void TMemoEdit::fillAfterShowing()
{
    ensureFilled();
    // What showEvent does for an editor filled by then: the stored scroll, again once the range
    // is final.
    if (isVisible() && viewport()->height() > 0)
        mbLaidOut = true;
    applyPendingScroll();
    if (mnPendingTop >= 0)
        QTimer::singleShot(0, this, [this] { applyPendingScroll(true); });
}

void TMemoEdit::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    if (isVisible() && viewport()->height() > 0)
        mbLaidOut = true;
    applyPendingScroll();
}

}  // namespace zt
