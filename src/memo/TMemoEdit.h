#pragma once
// The memo editor: a plain-text editor that keeps every character, knows whether the user
// changed it, scrolls where it was left even before it is first laid out, and hands the window's
// command keys to the window. Its document is built the first time it is needed (shown, or asked
// for by a command): until then the memo store holds the text and the editor holds nothing.
#include <QBasicTimer>
#include <QKeyCombination>
#include <QList>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>

class QMimeData;
class QPainter;

#include <functional>

namespace zt {

// ---- The memo editor ----
class TMemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemoEdit(QWidget *parent = nullptr);
    ~TMemoEdit() override;

    // The text with every character kept (U+00A0 included) and '\n' line breaks.
    QString memoText() const;
    // Replaces the text without counting as a user edit; the editor is filled from then on.
    void setMemoText(const QString &text);
    // What fills the editor the first time it is needed (it calls setMemoText). Until then
    // isFilled() is false, the editor is empty and never dirty.
    void setFiller(std::function<void()> fill) { mFill = std::move(fill); }
    bool isFilled() const { return mbFilled; }
    void ensureFilled();
    // Changed by the user since the last takeDirty().
    bool takeDirty();
    bool isDirty() const { return mbDirty; }

    // A line of more than LongLines::kSplitAbove characters is shown as several blocks (chunks)
    // whose breaks are soft: they are no part of memoText(). Positions and line numbers outside
    // the editor are the memo's; these map them (the same numbers when no line is split).
    int memoPosition(int editorPos) const;
    int editorPosition(int memoPos) const;
    // The selection in memo positions: anchor, caret, start and end.
    int memoAnchor() const { return memoPosition(textCursor().anchor()); }
    int memoCaret() const { return memoPosition(textCursor().position()); }
    int memoSelectionStart() const { return memoPosition(textCursor().selectionStart()); }
    int memoSelectionEnd() const { return memoPosition(textCursor().selectionEnd()); }
    // Selects from anchor to caret (memo positions, kept within the text).
    void setMemoSelection(int anchor, int caret);
    // The selected text of the memo, with '\n' line breaks and every character kept.
    QString selectedMemoText() const;
    // The memo line the caret is in, whole.
    QString caretMemoLine() const;
    int memoLineCount() const;
    // Inserts text at the cursor as the user's edit (one undo step), a long line in chunks.
    void insertMemoText(QTextCursor &cursor, const QString &text);
    // Whether some line of the text is shown in chunks.
    bool hasSoftBreaks() const { return mbHasSoft; }

    // First visible line, as a memo line (the line number of the editor when no line is split in
    // chunks; in word-wrap mode the editor's visual line). A scroll asked for before the editor was
    // laid out waits for its first showing; until then it is also what firstVisibleLine() answers.
    void setFirstVisibleLine(int nLine);
    int firstVisibleLine() const;
    // Whether the editor has been shown with a size at least once.
    bool wasLaidOut() const { return mbLaidOut; }

    // Tab stops every nChars average characters of the editor's font.
    void SetTabStops(int nChars);
    void setWordWrap(bool bWrap);

    // Keys the editor hands to the window instead of acting on them itself (Ctrl+K is the
    // platform's delete-to-end-of-line in the text control and must reach the separator command).
    void setCommandKeys(const QList<QKeyCombination> &keys) { mCommandKeys = keys; }

    // Whether the editor paints the caret's line and blinks the caret itself: the caret's line is
    // one very long unwrapped line, where Qt would walk the whole line for every blink.
    bool drawsCaretLine() const;
    // How often the caret's long line was drawn in full (not taken from the kept picture).
    quint64 caretLineDraws() const { return mnCaretLineDraws; }

Q_SIGNALS:
    void commandKey(QKeyCombination key);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // The editor positions of the soft separators and the numbers of the blocks after them.
    QList<int> softBreakPositions() const;
    void findSoftBreaks() const;
    QList<int> softBlockNumbers() const;
    static bool isSoftStart(const QTextBlock &block);
    void insertParagraph();
    // How much of the memo line stays before the cursor's selection and after it.
    void lineAround(const QTextCursor &cursor, qsizetype *before, qsizetype *after) const;
    // Whether text put in at the cursor makes a line long enough to be shown in chunks.
    bool needsSplit(const QTextCursor &cursor, const QString &text) const;
    void stepOverSoftBreaks(bool bForward);
    int pendingTopInEditor() const;
    void keepVisibleChunksShaped();
    bool isCommandKey(const QKeyEvent *e) const;
    void applyPendingScroll(bool bFinal = false);
    void fillAfterShowing();
    void keepCaretLineShaped();
    void noteInput();
    void blinkCaret();
    void endBlinkRest();
    void paintCaretLine(QPainter &painter, const QTextBlock &block, const QRectF &r, bool bBlink);
    bool isQtBlinkTimer(int id) const;
    QList<QTextLayout::FormatRange> blockSelections(const QTextBlock &block,
                                                    const QAbstractTextDocumentLayout::PaintContext &context) const;

    QList<QKeyCombination> mCommandKeys;
    std::function<void()> mFill;
    // Start of the long line whose shaped glyphs are kept (null when none is): a cursor, so that it
    // follows edits before it.
    QTextCursor mShapedLine;
    // The text control inside QPlainTextEdit, whose blink timer is held back while the editor
    // blinks the caret of a long line itself.
    QObject *mpControl = nullptr;
    // Time since the last input, until the caret rests from blinking.
    QBasicTimer mBlinkRest;
    // The flash time in force before the rest began (-1: not resting).
    int mnRestedFlashTime = -1;
    // The long line's caret rests (shown) while Qt's blink goes on ticking.
    bool mbLineCaretResting = false;
    bool mbCaretOn = true;
    // The next paint is a blink of ours: the kept picture of the caret's line may serve it.
    bool mbBlinkPaint = false;
    // The caret's long line as last drawn, without the caret and with it, in viewport pixels;
    // valid until anything but a blink asks for a repaint.
    QPixmap mLinePix[2];
    QRect mLineRect;
    QRect mCaretRect;
    bool mbLinePixValid = false;
    quint64 mnCaretLineDraws = 0;
    bool mbFilled = false;
    bool mbDirty = false;
    bool mbSettingText = false;
    bool mbLaidOut = false;
    // Memo line waiting to be the first visible one (-1: none).
    int mnPendingTop = -1;
    // Some block began after a soft break since the text was set (never reset by edits: it only
    // spares ordinary memos the mapping walks).
    bool mbHasSoft = false;
    // Changes of the document so far, and the soft breaks as found at the given count.
    quint64 mnChanges = 0;
    mutable quint64 mnSoftFoundAt = ~quint64(0);
    mutable QList<int> mSoftBreaks;
    mutable QList<int> mSoftBlocks;
    // Starts of the chunks on screen whose shaped glyphs are kept (see keepVisibleChunksShaped).
    QList<QTextCursor> mKeptChunks;
    int mnTabChars = 4;
};

}  // namespace zt
