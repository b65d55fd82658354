// Filling an editor with a whole text must leave it as QPlainTextEdit::setPlainText does: same
// text, caret, history, modified flag and signals, whatever the editor held before.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include "platform/PlainTextFill.h"

namespace {

// The starting states of the editor. The data table carries them as int, and the test casts them
// back.
enum class Before { Fresh, Edited, Bold, Filled };

// Brings an editor into one of the starting states. The size is set for all of them, Fresh
// included, because the scroll bar compared later depends on the height.
void prepare(QPlainTextEdit &e, Before before)
{
    e.resize(300, 120);
    if (before == Before::Fresh)
        return;
    if (before == Before::Filled) {
        e.setPlainText(QStringLiteral("前の\nメモ"));
        return;
    }
    // Typed text with a history, the caret in the middle and a selection.
    QTest::keyClicks(&e, QStringLiteral("first line"));
    QTest::keyClick(&e, Qt::Key_Return);
    QTest::keyClicks(&e, QStringLiteral("second"));
    QTextCursor c = e.textCursor();
    c.setPosition(3);
    // The anchor stays at 3 and the caret goes to 7, which selects "st l" of "first line".
    c.setPosition(7, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    // With a selection present the merge makes the selected characters bold, and the caret right
    // after them takes on bold too.
    if (before == Before::Bold) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        e.mergeCurrentCharFormat(bold);
    }
}

// What a user or a connected slot could notice after a fill. A new field must be added to
// operator== and to fill() as well, or a difference in it goes unnoticed.
struct State {
    QString text;
    int position = -1, anchor = -1, blocks = 0, scroll = -1, changed = 0;
    bool undo = true, redo = true, modified = true;
    bool operator==(const State &o) const
    {
        return text == o.text && position == o.position && anchor == o.anchor && blocks == o.blocks
               && scroll == o.scroll && changed == o.changed && undo == o.undo && redo == o.redo
               && modified == o.modified;
    }
};

State fill(Before before, const QString &text, bool ours)
{
    QPlainTextEdit e;
    prepare(e, before);
    // The spy starts after prepare(), so typing and earlier fills are not counted. The number of
    // signals is compared, not just whether one came.
    QSignalSpy changed(&e, &QPlainTextEdit::textChanged);
    if (ours)
        zt::fillPlainText(&e, text);
    else
        e.setPlainText(text);
    State s;
    s.text = e.toPlainText();
    s.position = e.textCursor().position();
    s.anchor = e.textCursor().anchor();
    s.blocks = e.document()->blockCount();
    s.scroll = e.verticalScrollBar()->value();
    s.changed = int(changed.count());
    s.undo = e.document()->isUndoAvailable();
    s.redo = e.document()->isRedoAvailable();
    s.modified = e.document()->isModified();
    return s;
}

}  // namespace

class TestPlainTextFill : public QObject {
    Q_OBJECT
private slots:
    void sameAsSetPlainText_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("text");
        // 500 lines are far taller than the 120 pixel editor, so the scroll position means
        // something. The last break adds an empty block, 501 in all.
        QString many;
        for (int i = 0; i < 500; ++i)
            many += QStringLiteral("%1行目のメモ\n").arg(i);
        const QList<std::pair<const char *, Before>> befores = {
            {"fresh", Before::Fresh}, {"edited", Before::Edited}, {"bold caret", Before::Bold},
            {"filled", Before::Filled}};
        for (const auto &[name, b] : befores) {
            QTest::addRow("%s, empty", name) << int(b) << QString();
            QTest::addRow("%s, one line", name) << int(b) << QStringLiteral("今日の予定");
            QTest::addRow("%s, lines and a last break", name) << int(b) << QStringLiteral("a\n\nb\n");
            QTest::addRow("%s, 500 lines", name) << int(b) << many;
        }
    }
    void sameAsSetPlainText()
    {
        QFETCH(int, before);
        QFETCH(QString, text);
        const State ours = fill(Before(before), text, true);
        const State qts = fill(Before(before), text, false);
        // Checked on its own first: it shows the differing text on failure, where the comparison
        // of whole states reports just false.
        QCOMPARE(ours.text, text);
        QVERIFY(ours == qts);
    }

    // Undo right after a fill must not bring the old text back over the new one, and typing goes
    // on from the start.
    void undoKeepsTheNewText()
    {
        // The first undo must find nothing to take back. "x" then lands before the new text, which
        // shows the caret at the start, and the second undo removes "x" alone.
        QPlainTextEdit e;
        prepare(e, Before::Edited);
        zt::fillPlainText(&e, QStringLiteral("新しい\nテキスト"));
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.toPlainText(), QStringLiteral("新しい\nテキスト"));
        QTest::keyClicks(&e, QStringLiteral("x"));
        QCOMPARE(e.toPlainText(), QStringLiteral("x新しい\nテキスト"));
        QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.toPlainText(), QStringLiteral("新しい\nテキスト"));
    }

    // The new text takes no format from the old caret: a memo has none of its own.
    void noFormatFromTheOldCaret()
    {
        QPlainTextEdit e;
        prepare(e, Before::Bold);
        zt::fillPlainText(&e, QStringLiteral("one\ntwo"));
        for (QTextBlock b = e.document()->firstBlock(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it)
                QCOMPARE(it.fragment().charFormat().fontWeight(), int(QFont::Normal));
        }
        // An empty selection still has a format, the one that typed text would get, so the
        // fragments alone do not settle it.
        QCOMPARE(e.textCursor().charFormat().fontWeight(), int(QFont::Normal));
    }
};

// Widgets need a QApplication, which the guiless main does not create.
QTEST_MAIN(TestPlainTextFill)
#include "test_plaintextfill.moc"
