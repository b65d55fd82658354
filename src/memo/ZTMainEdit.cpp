// The memo editor: a plain-text editor that keeps every character, hands a few keys to the window,
// and remembers a scroll position until it has a size to scroll in.
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "memo/ZTMain.h"

namespace zt {

namespace {
// A line this long costs a visible share of a core when it is shaped again for every caret blink.
constexpr int kLongLine = 2000;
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
    setPlainText(text);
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
    ensureFilled();
    QPlainTextEdit::showEvent(e);
    if (viewport()->height() > 0)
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
