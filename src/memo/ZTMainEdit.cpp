// The memo editor: a plain-text editor that keeps every character, hands a few keys to the window,
// and remembers a scroll position until it has a size to scroll in.
#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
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

#include "memo/LongLines.h"
#include "memo/ZTMain.h"
#include "platform/PlainTextFill.h"

namespace zt {

namespace {
// A line this long costs a visible share of a core when it is shaped again for every caret blink.
constexpr int kLongLine = 2000;
// How long the caret blinks after the last input before it rests, shown (GTK's default).
constexpr int kBlinkRestMs = 10'000;
// Character format property of a block separator: the break is soft. The mark sits on the
// separator itself because Qt never changes a separator's format when text around it is removed
// and gives a removed separator its own format back on undo; a block format would not do: Qt
// keeps the first block's format when two blocks join, but the second's when the first is empty.
constexpr int kSoftStart = QTextFormat::UserProperty + 0x51;
// A block on screen longer than this keeps its glyphs while it stays there.
constexpr int kShapedChunk = 256;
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
        ++mnChanges;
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
    if (mbHasSoft && !isReadOnly() && !textCursor().hasSelection()
        && LongLines::blockLines(e->commitString()).size() > 1) {
        // Qt gives the separators of a committed line break the caret's character format, which
        // is a soft break's own at the start of an empty chunk.
        QTextCharFormat f = textCursor().charFormat();
        if (f.hasProperty(kSoftStart)) {
            f.clearProperty(kSoftStart);
            setCurrentCharFormat(f);
        }
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void TMemoEdit::paintEvent(QPaintEvent *e)
{
    const bool bBlink = std::exchange(mbBlinkPaint, false);
    if (mbHasSoft)
        keepVisibleChunksShaped();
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
    if (!mbHasSoft)
        return MemoStore::normalizeLineBreaks(document()->toRawText());
    return MemoStore::normalizeLineBreaks(
        LongLines::withoutSoftBreaks(document()->toRawText(), softBreakPositions()));
}

// ---- Long lines in chunks ----
// Qt lays a block out anew, all of it, at every change of it: a line of some megabytes would cost
// seconds per key. Such a line goes into the document as consecutive blocks of a few hundred
// characters; the separator of each soft break carries kSoftStart in its format. The document
// stays a plain one, so Qt's editing, painting and undo work as usual; the editor steps in only
// where a soft break must not count as a character: a key that would remove nothing but a soft
// break, a move that would only cross one, text that leaves the editor, and text coming in
// (whose new blocks must not inherit the mark).

bool TMemoEdit::isSoftStart(const QTextBlock &block)
{
    // A block's character format is that of the separator before it.
    return block.position() > 0 && block.charFormat().hasProperty(kSoftStart);
}

// The soft breaks are looked up once per change of the document: a caret move asks for them
// several times, and a walk over the blocks of some megabytes is not free.
void TMemoEdit::findSoftBreaks() const
{
    if (mnSoftFoundAt == mnChanges)
        return;
    mSoftBreaks.clear();
    mSoftBlocks.clear();
    int n = 1;
    for (QTextBlock b = document()->firstBlock().next(); b.isValid(); b = b.next(), ++n) {
        if (isSoftStart(b)) {
            mSoftBreaks.append(b.position() - 1);
            mSoftBlocks.append(n);
        }
    }
    mnSoftFoundAt = mnChanges;
}

QList<int> TMemoEdit::softBreakPositions() const
{
    if (!mbHasSoft)
        return {};
    findSoftBreaks();
    return mSoftBreaks;
}

QList<int> TMemoEdit::softBlockNumbers() const
{
    if (!mbHasSoft)
        return {};
    findSoftBreaks();
    return mSoftBlocks;
}

int TMemoEdit::memoPosition(int editorPos) const
{
    return mbHasSoft ? LongLines::memoPosition(editorPos, softBreakPositions()) : editorPos;
}

int TMemoEdit::editorPosition(int memoPos) const
{
    return mbHasSoft ? LongLines::editorPosition(memoPos, softBreakPositions()) : memoPos;
}

void TMemoEdit::setMemoSelection(int anchor, int caret)
{
    QTextCursor c(document());
    const int last = document()->characterCount() - 1;
    c.setPosition(qBound(0, editorPosition(qMax(0, anchor)), last));
    c.setPosition(qBound(0, editorPosition(qMax(0, caret)), last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TMemoEdit::selectedMemoText() const
{
    const QTextCursor c = textCursor();
    QString s = c.selectedText();
    if (mbHasSoft && c.hasSelection()) {
        const int start = c.selectionStart(), end = c.selectionEnd();
        QList<int> inside;
        for (int p : softBreakPositions()) {
            if (p >= start && p < end)
                inside.append(p - start);
        }
        if (!inside.isEmpty())
            s = LongLines::withoutSoftBreaks(s, inside);
    }
    return MemoStore::normalizeLineBreaks(s);
}

QString TMemoEdit::caretMemoLine() const
{
    QTextBlock b = textCursor().block();
    if (!mbHasSoft)
        return b.text();
    while (isSoftStart(b) && b.previous().isValid())
        b = b.previous();
    QString s = b.text();
    for (b = b.next(); b.isValid() && isSoftStart(b); b = b.next())
        s += b.text();
    return s;
}

int TMemoEdit::memoLineCount() const
{
    return document()->blockCount() - int(softBlockNumbers().size());
}

void TMemoEdit::lineAround(const QTextCursor &cursor, qsizetype *before, qsizetype *after) const
{
    QTextCursor s = cursor;
    s.setPosition(cursor.selectionStart());
    QTextBlock b = s.block();
    *before = s.position() - b.position();
    while (isSoftStart(b) && b.previous().isValid()) {
        b = b.previous();
        *before += b.length() - 1;
    }
    QTextCursor e = cursor;
    e.setPosition(cursor.selectionEnd());
    b = e.block();
    *after = b.position() + b.length() - 1 - e.position();
    for (b = b.next(); b.isValid() && isSoftStart(b); b = b.next())
        *after += b.length() - 1;
}

bool TMemoEdit::needsSplit(const QTextCursor &cursor, const QString &text) const
{
    const QList<QStringView> lines = LongLines::blockLines(text);
    for (QStringView l : lines) {
        if (l.size() > LongLines::kSplitAbove)
            return true;
    }
    // Only text that could make a line long is worth the look at the line around it.
    if (text.size() <= LongLines::kChunk)
        return false;
    qsizetype before = 0, after = 0;
    lineAround(cursor, &before, &after);
    if (lines.size() == 1)
        return before + text.size() + after > LongLines::kSplitAbove;
    return before + lines.first().size() > LongLines::kSplitAbove
           || lines.last().size() + after > LongLines::kSplitAbove;
}

void TMemoEdit::insertMemoText(QTextCursor &cursor, const QString &text)
{
    const bool bLong = needsSplit(cursor, text);
    const QList<QStringView> lines = LongLines::blockLines(text);
    qsizetype before = 0, after = 0;
    if (mbHasSoft || bLong)
        lineAround(cursor, &before, &after);
    if (!mbHasSoft && !bLong) {
        cursor.insertText(text);
        return;
    }
    // Every new separator gets its mark set here: insertText would give each the cursor's
    // character format, which is a soft separator's own at the start of an empty chunk.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextBlockFormat block = cursor.blockFormat();
    QTextCharFormat hard = cursor.charFormat();
    hard.clearProperty(kSoftStart);
    QTextCharFormat soft = hard;
    soft.setProperty(kSoftStart, true);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(block, hard);
        const QStringView l = lines[i];
        const qsizetype whole = (i == 0 ? before : 0) + l.size() + (i == lines.size() - 1 ? after : 0);
        qsizetype at = 0;
        if (whole > LongLines::kSplitAbove) {
            for (qsizetype cut : LongLines::cutsOf(l, 0, LongLines::kChunk)) {
                cursor.insertText(l.mid(at, cut - at).toString(), hard);
                cursor.insertBlock(block, soft);
                mbHasSoft = true;
                at = cut;
            }
        }
        if (at < l.size())
            cursor.insertText(l.mid(at).toString(), hard);
    }
    cursor.endEditBlock();
}

void TMemoEdit::insertParagraph()
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    QTextCharFormat hard = c.charFormat();
    hard.clearProperty(kSoftStart);
    c.insertBlock(c.blockFormat(), hard);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

// Qt shapes a line anew at every drawing and lets the glyphs go afterwards. A repaint of the whole
// view (a scroll, or the widest line growing by a typed key) would shape every chunk on screen,
// hundreds of characters each even where only a part shows: the chunks on screen keep their
// glyphs, and a chunk that leaves the screen lets them go.
void TMemoEdit::keepVisibleChunksShaped()
{
    QTextBlock b = firstVisibleBlock();
    if (!b.isValid())
        return;
    const int firstNo = b.blockNumber();
    int lastNo = firstNo;
    qreal y = contentOffset().y() + blockBoundingGeometry(b).top();
    const qreal bottom = viewport()->height();
    for (; b.isValid(); b = b.next()) {
        lastNo = b.blockNumber();
        QTextLayout *layout = b.layout();
        if (b.length() > kShapedChunk && layout && !layout->cacheEnabled()) {
            layout->setCacheEnabled(true);
            mKeptChunks.append(QTextCursor(b));
        }
        y += blockBoundingRect(b).height();
        if (y > bottom)
            break;
    }
    const QTextBlock caretLine = mShapedLine.isNull() ? QTextBlock() : mShapedLine.block();
    for (qsizetype i = 0; i < mKeptChunks.size();) {
        const QTextBlock k = mKeptChunks[i].block();
        const int n = k.blockNumber();
        if (n >= firstNo && n <= lastNo && k.length() > kShapedChunk) {
            ++i;
            continue;
        }
        if (k.isValid() && k.layout() && k != caretLine && k.layout()->cacheEnabled()) {
            k.layout()->setCacheEnabled(false);
            // Qt lets a layout's glyphs go at the end of a drawing; one that draws nothing does.
            QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&none);
            k.layout()->draw(&p, QPointF(), {}, QRectF(0, -1e6, 1, 1));
        }
        mKeptChunks.removeAt(i);
    }
}

// Puts the caret (without a selection) on the far side of the soft breaks next to it, so that a
// deletion there reaches the memo's neighbouring character, not an invisible break.
void TMemoEdit::stepOverSoftBreaks(bool bForward)
{
    QTextCursor c = textCursor();
    if (!mbHasSoft || c.hasSelection())
        return;
    QTextBlock b = c.block();
    int pos = c.position();
    if (bForward) {
        while (pos == b.position() + b.length() - 1 && b.next().isValid() && isSoftStart(b.next())) {
            b = b.next();
            pos = b.position();
        }
    } else {
        while (pos == b.position() && isSoftStart(b) && b.previous().isValid()) {
            b = b.previous();
            pos = b.position() + b.length() - 1;
        }
    }
    if (pos != c.position()) {
        c.setPosition(pos);
        setTextCursor(c);
    }
}

QMimeData *TMemoEdit::createMimeDataFromSelection() const
{
    QMimeData *data = QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor c = textCursor();
    if (!mbHasSoft || !data)
        return data;
    const int start = c.selectionStart(), end = c.selectionEnd();
    QList<int> inside;
    for (int p : softBreakPositions()) {
        if (p >= start && p < end)
            inside.append(p - start);
    }
    if (inside.isEmpty())
        return data;
    // The text as Qt gives it (one character per position), without the soft breaks; the rich
    // text would keep them as paragraphs, so it is left out.
    QString text = data->text();
    if (text.size() == end - start)
        text = LongLines::withoutSoftBreaks(text, inside);
    else
        text = selectedMemoText();
    delete data;
    auto *out = new QMimeData;
    out->setText(text);
    return out;
}

void TMemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly() || !(textInteractionFlags() & Qt::TextEditable))
        return;
    const QString text = source->text();
    if (text.isNull())
        return;
    if (!mbHasSoft && !needsSplit(textCursor(), text)) {
        // An ordinary memo gets Qt's own paste, undo steps and all.
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor c = textCursor();
    insertMemoText(c, text);
    setTextCursor(c);
    ensureCursorVisible();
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
    mbHasSoft = false;
    bool bLong = false;
    {
        qsizetype run = 0;
        for (const QChar ch : text) {
            if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator)
                run = 0;
            else if (++run > LongLines::kSplitAbove) {
                bLong = true;
                break;
            }
        }
    }
    if (!bLong) {
        fillPlainText(this, text);
    } else {
        const LongLines::Display d = LongLines::displayOf(text);
        fillPlainText(this, d.text);
        // The marks go in without an undo step: the text starts with nothing to undo.
        QTextDocument *doc = document();
        doc->setUndoRedoEnabled(false);
        QTextCharFormat soft;
        soft.setProperty(kSoftStart, true);
        QTextCursor c(doc);
        c.beginEditBlock();
        QTextBlock b = doc->firstBlock();
        int n = 0;
        for (int k : d.softBlocks) {
            for (; n < k && b.isValid(); ++n)
                b = b.next();
            c.setPosition(b.position() - 1);
            c.setPosition(b.position(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(soft);
        }
        c.endEditBlock();
        doc->setUndoRedoEnabled(true);
        doc->setModified(false);
        mbHasSoft = !d.softBlocks.isEmpty();
        moveCursor(QTextCursor::Start);
    }
    if (barPolicy == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(barPolicy);
    mbSettingText = false;
    mbDirty = false;
    // A new text starts at its top; an earlier scroll request does not apply to it.
    mnPendingTop = -1;
    mShapedLine = QTextCursor();
    mKeptChunks.clear();
    ++mnChanges;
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
    const int v = verticalScrollBar()->value();
    // Unwrapped, the scroll counts blocks; wrapped it counts visual lines, which chunks change
    // little, so those pass as they are.
    if (!mbHasSoft || lineWrapMode() != QPlainTextEdit::NoWrap)
        return v;
    return LongLines::memoLine(v, softBlockNumbers());
}

int TMemoEdit::pendingTopInEditor() const
{
    if (!mbHasSoft || lineWrapMode() != QPlainTextEdit::NoWrap)
        return mnPendingTop;
    return LongLines::editorBlock(mnPendingTop, softBlockNumbers());
}

void TMemoEdit::applyPendingScroll(bool bFinal)
{
    if (mnPendingTop < 0 || !isVisible() || viewport()->height() <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = pendingTopInEditor();
    bar->setValue(qMin(top, bar->maximum()));
    // The range may not be final before the first layout pass: keep the request until it fits
    // or the deferred pass after showing has run.
    if (bFinal || bar->maximum() >= top)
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
    const bool bEnter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (bEnter && !isReadOnly() && (e->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would insert U+2028, a line break that is no line break in the file (and
        // that code page 932 cannot hold): every break typed is a plain one.
        if (mbHasSoft)
            insertParagraph();
        else
            textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        e->accept();
        return;
    }
    const bool bLineStart = e->matches(QKeySequence::MoveToStartOfLine) || e->matches(QKeySequence::SelectStartOfLine);
    const bool bLineEnd = e->matches(QKeySequence::MoveToEndOfLine) || e->matches(QKeySequence::SelectEndOfLine);
    const bool bMove = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || bLineStart || bLineEnd;
    if (!mbHasSoft || (isReadOnly() && !bMove)) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    if ((bLineStart || bLineEnd) && lineWrapMode() == QPlainTextEdit::NoWrap) {
        // Unwrapped, a line is one row: Home and End go to the ends of the memo line, not of the
        // chunk's row.
        QTextCursor c = textCursor();
        QTextBlock b = c.block();
        if (bLineStart) {
            while (isSoftStart(b) && b.previous().isValid())
                b = b.previous();
        } else {
            while (b.next().isValid() && isSoftStart(b.next()))
                b = b.next();
        }
        const bool bSelect = e->matches(QKeySequence::SelectStartOfLine) || e->matches(QKeySequence::SelectEndOfLine);
        c.setPosition(bLineStart ? b.position() : b.position() + b.length() - 1,
                      bSelect ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(c);
        ensureCursorVisible();
        e->accept();
        return;
    }
    // A text with chunks: Qt would give a new block the mark of the one it splits, and remove or
    // step over a soft break as if it were a character.
    if (bEnter && !isReadOnly() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        insertParagraph();
        e->accept();
        return;
    }
    if (!isReadOnly()) {
        if (e->key() == Qt::Key_Backspace || e->matches(QKeySequence::DeleteStartOfWord))
            stepOverSoftBreaks(false);
        else if (e->key() == Qt::Key_Delete || e->matches(QKeySequence::DeleteEndOfWord)
                 || (overwriteMode() && !e->text().isEmpty() && e->text().at(0).isPrint()))
            stepOverSoftBreaks(true);
    }
    if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // A move that only crossed a soft break moves on: one key, one character of the memo.
    for (int i = 0; i < 16; ++i) {
        const int before = textCursor().position();
        const int memoBefore = memoPosition(before);
        QPlainTextEdit::keyPressEvent(e);
        const int after = textCursor().position();
        if (after == before || memoPosition(after) != memoBefore)
            break;
    }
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
