// The memo editor shows a very long line as several blocks joined by soft breaks. Whatever the
// user does, the memo must be the one an ordinary editor would hold: random edits go through real
// key events both to the memo editor and to a plain QPlainTextEdit that holds the same memo with
// its lines whole, and after every step the memo's text, the caret, the selection and what went to
// the clipboard must agree. Undo and redo go through the same keys, so the texts they restore are
// compared too. Qt joins consecutive deletions into one undo step only where they touch in its own
// storage, which a soft break interrupts: there the memo editor may take more undo steps than the
// plain one, each restoring a text the memo had before, never a text it never had. Positions and line numbers leaving the editor are the memo's.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "memo/LongLines.h"
#include "memo/MemoStore.h"
#include "memo/TMemoEdit.h"
#include "memo/ZTMainShared.h"

using namespace zt;

namespace {

// Japanese, ASCII, a tab, a no-break space and a character outside the BMP, without a break.
QString longLine(int chars, int phase = 0)
{
    const QString piece = QStringLiteral("長い一行のメモ text\twith\u00a0breaks 12345 \U0001F600 、。");
    QString s;
    while (s.size() < chars + phase)
        s += piece;
    s = s.mid(phase, chars);
    if (!s.isEmpty() && s.back().isHighSurrogate())
        s.chop(1);
    return s;
}

QString plainText(const QPlainTextEdit &e)
{
    return MemoStore::normalizeLineBreaks(e.document()->toRawText());
}

// The memo positions where the editor has a soft break: the two editor positions around its
// separator are the same memo position.
QList<int> softBreaksOf(const TMemoEdit &e)
{
    QList<int> out;
    for (QTextBlock b = e.document()->firstBlock().next(); b.isValid(); b = b.next()) {
        if (e.memoPosition(b.position()) == e.memoPosition(b.position() - 1))
            out.append(e.memoPosition(b.position()));
    }
    return out;
}

int redoKey(Qt::KeyboardModifiers *mods)
{
    const QKeyCombination k = QKeySequence::keyBindings(QKeySequence::Redo).value(0)[0];
    *mods = k.keyboardModifiers();
    return k.key();
}

// The memo editor and the plain editor, side by side.
struct Pair {
    TMemoEdit ours;
    QPlainTextEdit ref;
    Pair(const QString &text, bool wrap, bool overwrite)
    {
        for (QPlainTextEdit *e : {static_cast<QPlainTextEdit *>(&ours), &ref}) {
            e->setFont(FontFromSpec(MemoStore::defaultMemoFont()));
            e->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            e->setOverwriteMode(overwrite);
            e->resize(500, 300);
        }
        ours.setWordWrap(wrap);
        ours.setMemoText(text);
        ref.setPlainText(text);
        ours.show();
        ref.show();
    }
    template <typename F>
    void both(F f)
    {
        f(static_cast<QPlainTextEdit &>(ours));
        f(ref);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString &text = QString())
    {
        both([&](QPlainTextEdit &e) { QTest::sendKeyEvent(QTest::Click, &e, Qt::Key(k), text, m); });
    }
    // Selects memo positions [anchor, caret) in both; at a soft break ours takes the side given.
    void select(int anchor, int caret, bool afterSoftBreak)
    {
        ours.setMemoSelection(anchor, caret);
        if (afterSoftBreak && anchor == caret) {
            QTextCursor c = ours.textCursor();
            if (c.atBlockEnd() && c.block().next().isValid()
                && ours.memoPosition(c.block().next().position()) == caret) {
                c.setPosition(c.block().next().position());
                ours.setTextCursor(c);
            }
        }
        QTextCursor r(ref.document());
        r.setPosition(anchor);
        r.setPosition(caret, QTextCursor::KeepAnchor);
        ref.setTextCursor(r);
    }
};

}  // namespace

class TestMemoEditSoftBreaks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsOrdinaryEditor_data();
    void sameAsOrdinaryEditor();
    void shortLinesLeftWhole();
    void positionsRoundTrip_data();
    void positionsRoundTrip();
    void copiedTextHasNoSoftBreaks();
};

void TestMemoEditSoftBreaks::initTestCase()
{
    // The differential test needs lines well above the split length, in a few chunks each.
    QVERIFY(LongLines::kSplitAbove < 9000);
}

void TestMemoEditSoftBreaks::sameAsOrdinaryEditor_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("seed 1") << 1u << false << false;
    QTest::newRow("seed 2") << 2u << false << false;
    QTest::newRow("seed 3, word wrap") << 3u << true << false;
    QTest::newRow("seed 4") << 4u << false << false;
    QTest::newRow("seed 5, overwrite") << 5u << false << true;
    QTest::newRow("seed 6, word wrap") << 6u << true << false;
    QTest::newRow("seed 7") << 7u << false << false;
    QTest::newRow("seed 8") << 8u << false << false;
    QTest::newRow("seed 9, overwrite") << 9u << false << true;
    QTest::newRow("seed 10, word wrap") << 10u << true << false;
}

void TestMemoEditSoftBreaks::sameAsOrdinaryEditor()
{
    QFETCH(quint32, seed);
    QFETCH(bool, wrap);
    QFETCH(bool, overwrite);
    QRandomGenerator rng(seed);

    const QString start = QStringLiteral("短い行\n") + longLine(9000) + QStringLiteral("\n\nもう一行 short\n")
                          + longLine(4500, 7) + QStringLiteral("\n") + longLine(5000, 3);
    Pair p(start, wrap, overwrite);
    QVERIFY(p.ours.hasSoftBreaks());
    QVERIFY(p.ours.document()->blockCount() > p.ref.document()->blockCount());
    QCOMPARE(p.ours.memoText(), start);

    Qt::KeyboardModifiers redoMods;
    const int redo = redoKey(&redoMods);
    QClipboard *clip = QGuiApplication::clipboard();
    const QString pasteLong = QStringLiteral("貼り付け") + longLine(6000, 11) + QStringLiteral("\n次の行");

    clip->setText(QStringLiteral("クリップ\nボード"));
    // Every text the memo had so far.
    QSet<QString> seen{start};
    int extraSteps = 0;
    // After an undo or a redo of both: the memo editor may need more of them to reach the plain
    // editor's text, through texts the memo had.
    // Qt leaves the caret where the last step it undid or redid was: after extra steps the
    // memo editor's caret is put where the plain editor's is.
    auto catchUp = [&](bool bRedo) {
        int extra = 0;
        for (; extra < 6 && p.ours.memoText() != plainText(p.ref); ++extra) {
            QVERIFY2(seen.contains(p.ours.memoText()), "an undo step gave a text the memo never had");
            QTest::sendKeyEvent(QTest::Click, &p.ours, Qt::Key(bRedo ? redo : int(Qt::Key_Z)), QString(),
                                bRedo ? redoMods : Qt::ControlModifier);
        }
        if (extra > 0)
            p.ours.setMemoSelection(p.ref.textCursor().anchor(), p.ref.textCursor().position());
        extraSteps += extra;
    };
    QStringList log;
    for (int step = 0; step < 300; ++step) {
        const QString text = plainText(p.ref);
        const int len = int(text.size());
        auto pos = [&](int at) {
            at = qBound(0, at, len);
            if (at > 0 && at < len && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
                --at;
            return at;
        };
        // Most steps start right at a soft break (either side of it) or next to one.
        const QList<int> soft = softBreaksOf(p.ours);
        auto nearSoft = [&] {
            if (soft.isEmpty() || rng.bounded(4) == 0)
                return pos(int(rng.bounded(len + 1)));
            return pos(soft[rng.bounded(int(soft.size()))] + int(rng.bounded(5)) - 2);
        };
        QString what;
        const int op = int(rng.bounded(100));
        if (op < 30) {
            const int at = nearSoft();
            p.select(at, at, rng.bounded(2) == 0);
            what = QStringLiteral("caret %1").arg(at);
        } else if (op < 36) {
            const int a = nearSoft();
            const int b = pos(a + int(rng.bounded(3000)) - 1500);
            p.select(a, b, false);
            what = QStringLiteral("select %1-%2").arg(a).arg(b);
        } else if (op < 46) {
            static const QString typed = QStringLiteral("aあZ1 ");
            const QString t = typed.mid(int(rng.bounded(int(typed.size()))), 1);
            p.key(t == u"a" ? Qt::Key_A : Qt::Key_unknown, Qt::NoModifier, t);
            what = QStringLiteral("type ") + t;
        } else if (op < 50) {
            // Through the input method: a preedit, then its commit (an emoji); or a commit of a
            // line break alone. (After a preedit, Qt leaves the preedit text on the line that a
            // committed break splits, and then steps wrongly through that line: the plain editor,
            // whose line is the long one, would go astray, not the memo editor.)
            const bool bBreak = rng.bounded(2) == 0;
            p.both([&](QPlainTextEdit &e) {
                if (!bBreak) {
                    QInputMethodEvent pre(QStringLiteral("かな"), {});
                    QApplication::sendEvent(&e, &pre);
                }
                QInputMethodEvent commit;
                commit.setCommitString(bBreak ? QStringLiteral("改\n行") : QStringLiteral("仮\U0001F600"));
                QApplication::sendEvent(&e, &commit);
            });
            what = QStringLiteral("input method");
        } else if (op < 54) {
            p.key(Qt::Key_Return);
            what = QStringLiteral("enter");
        } else if (op < 62) {
            p.key(Qt::Key_Backspace);
            what = QStringLiteral("backspace");
        } else if (op < 70) {
            p.key(Qt::Key_Delete);
            what = QStringLiteral("delete");
        } else if (op < 82) {
            const bool left = rng.bounded(2) == 0;
            const bool shift = rng.bounded(2) == 0;
            p.key(left ? Qt::Key_Left : Qt::Key_Right, shift ? Qt::ShiftModifier : Qt::NoModifier);
            what = QStringLiteral("%1%2").arg(shift ? "shift+" : "", left ? "left" : "right");
        } else if (op < 84 && !wrap) {
            // Unwrapped, Home and End go to the ends of the memo line, as in the plain editor.
            const bool home = rng.bounded(2) == 0;
            const bool shift = rng.bounded(2) == 0;
            p.key(home ? Qt::Key_Home : Qt::Key_End, shift ? Qt::ShiftModifier : Qt::NoModifier);
            what = QStringLiteral("%1%2").arg(shift ? "shift+" : "", home ? "home" : "end");
        } else if (op < 85) {
            QString a, b;
            p.ours.copy();
            a = clip->text();
            p.ref.copy();
            b = clip->text();
            QCOMPARE(a, b);
            what = QStringLiteral("copy");
        } else if (op < 88) {
            QString a, b;
            QTest::keyClick(&p.ours, Qt::Key_X, Qt::ControlModifier);
            a = clip->text();
            QTest::keyClick(&p.ref, Qt::Key_X, Qt::ControlModifier);
            b = clip->text();
            QCOMPARE(a, b);
            what = QStringLiteral("cut");
        } else if (op < 90) {
            p.key(Qt::Key_V, Qt::ControlModifier);
            what = QStringLiteral("paste ") + QString::number(clip->text().size());
        } else if (op < 92) {
            clip->setText(pasteLong);
            p.key(Qt::Key_V, Qt::ControlModifier);
            what = QStringLiteral("paste a long line");
        } else if (op < 97) {
            p.key(Qt::Key_Z, Qt::ControlModifier);
            what = QStringLiteral("undo");
            catchUp(false);
        } else {
            p.key(redo, redoMods);
            what = QStringLiteral("redo");
            catchUp(true);
        }
        seen.insert(plainText(p.ref));
        log.append(what);
        if (log.size() > 12)
            log.removeFirst();

        const QByteArray where = QStringLiteral("step %1 (seed %2): %3").arg(step).arg(seed).arg(log.join(u", ")).toUtf8();
        const QString ours = p.ours.memoText();
        const QString ref = plainText(p.ref);
        if (ours != ref) {
            int d = 0;
            while (d < ours.size() && d < ref.size() && ours[d] == ref[d])
                ++d;
            qWarning() << "first difference at" << d << ours.mid(d - 5, 12) << "|" << ref.mid(d - 5, 12);
        }
        QVERIFY2(ours == ref, where.constData());
        QVERIFY2(p.ours.memoLineCount() == p.ref.document()->blockCount(), where.constData());
        const QTextCursor rc = p.ref.textCursor();
        QVERIFY2(p.ours.memoAnchor() == rc.anchor(), where.constData());
        QVERIFY2(p.ours.memoCaret() == rc.position(), where.constData());
        QVERIFY2(p.ours.selectedMemoText() == MemoStore::normalizeLineBreaks(rc.selectedText()), where.constData());
    }
    // Unwinding the whole history and winding it up again goes through the same texts. (Qt's own
    // undo does not always wind up to the latest text; the memo editor must do as Qt does.)
    for (int i = 0; i < 2000 && p.ref.document()->isUndoAvailable(); ++i) {
        p.key(Qt::Key_Z, Qt::ControlModifier);
        catchUp(false);
        QVERIFY2(p.ours.memoText() == plainText(p.ref), qPrintable(QStringLiteral("undo %1").arg(i)));
    }
    QVERIFY(!p.ours.document()->isUndoAvailable());
    QCOMPARE(p.ours.memoText(), start);
    for (int i = 0; i < 2000 && p.ref.document()->isRedoAvailable(); ++i) {
        p.key(redo, redoMods);
        catchUp(true);
        QVERIFY2(p.ours.memoText() == plainText(p.ref), qPrintable(QStringLiteral("redo %1").arg(i)));
    }
    qInfo() << "undo or redo steps more than the plain editor:" << extraSteps;
    QVERIFY(!p.ours.document()->isRedoAvailable());
}

// A memo without a line above the split length is put into the editor as it is.
void TestMemoEditSoftBreaks::shortLinesLeftWhole()
{
    TMemoEdit e;
    const QString text = longLine(int(LongLines::kSplitAbove)) + QStringLiteral("\n") + longLine(100);
    e.setMemoText(text);
    QVERIFY(!e.hasSoftBreaks());
    QCOMPARE(e.document()->blockCount(), 2);
    QCOMPARE(e.document()->toRawText(), QString(text).replace(u'\n', QChar::ParagraphSeparator));
    // Typing into it past the split length splits nothing: only text put in at once is split.
    QTextCursor c(e.document());
    c.movePosition(QTextCursor::EndOfBlock);
    e.setTextCursor(c);
    QTest::keyClicks(&e, QStringLiteral("abc"));
    QCOMPARE(e.document()->blockCount(), 2);
}

void TestMemoEditSoftBreaks::positionsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("firstLine");
    const QString huge = longLine(200000);
    const QString text = QStringLiteral("一行目\n二行目\n") + huge + QStringLiteral("\n後の行\n") + longLine(30000, 5)
                         + QStringLiteral("\n") + QString(60, u'\n') + QStringLiteral("最後");
    const int hugeStart = 8;
    const int after = hugeStart + int(huge.size()) + 1;
    QTest::newRow("caret before the long line") << text << 3 << 0 << 0;
    QTest::newRow("caret in the long line, at a chunk's end")
        << text << hugeStart + int(LongLines::kChunk) << 0 << 2;
    QTest::newRow("selection across many chunks") << text << hugeStart + 10 << 150000 << 2;
    QTest::newRow("selection into the next line") << text << after - 500 << 510 << 3;
    QTest::newRow("lines after the long ones") << text << int(text.size()) - 2 << 2 << 40;
    QTest::newRow("caret at the very end") << text << int(text.size()) << 0 << 20;
}

// What the window stores for a memo (selection start and length, first visible line) comes back
// the same number after the memo is filled, shown and asked again, whatever chunks lie before it.
void TestMemoEditSoftBreaks::positionsRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, firstLine);

    TMemoEdit e;
    e.setFont(FontFromSpec(MemoStore::defaultMemoFont()));
    e.setWordWrap(false);
    e.resize(500, 300);
    e.setMemoText(text);
    QVERIFY(e.hasSoftBreaks());
    e.setMemoSelection(selStart, selStart + selLength);
    e.setFirstVisibleLine(firstLine);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QTRY_VERIFY(e.wasLaidOut());
    QCoreApplication::processEvents();
    QCOMPARE(e.memoSelectionStart(), selStart);
    QCOMPARE(e.memoSelectionEnd() - e.memoSelectionStart(), selLength);
    QCOMPARE(e.firstVisibleLine(), firstLine);
    QCOMPARE(e.memoLineCount(), int(text.count(u'\n')) + 1);
    // The caret's line and the selection as the window reads them.
    QCOMPARE(e.selectedMemoText(), text.mid(selStart, selLength));
    const int lineStart = int(text.lastIndexOf(u'\n', qMax(0, selStart + selLength - 1)) + 1);
    const int caretAt = selStart + selLength;
    const int lineStartOfCaret = caretAt == 0 ? 0 : int(text.lastIndexOf(u'\n', caretAt - 1) + 1);
    Q_UNUSED(lineStart);
    QCOMPARE(e.caretMemoLine(), text.mid(lineStartOfCaret).section(u'\n', 0, 0));
}

// Copying a selection over soft breaks gives the memo's characters only; pasting it back splits
// the long line again without changing a character.
void TestMemoEditSoftBreaks::copiedTextHasNoSoftBreaks()
{
    TMemoEdit e;
    const QString line = longLine(12000);
    e.setMemoText(QStringLiteral("上\n") + line + QStringLiteral("\n下"));
    e.setMemoSelection(0, int(line.size()) + 4);
    e.copy();
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    QVERIFY(m);
    QString expected = QStringLiteral("上\n") + line + QStringLiteral("\n下");
    // (Qt's copy of a plain text turns no-break spaces into spaces, as for any memo.)
    QCOMPARE(m->text(), expected.replace(QChar(0x00a0), u' '));
    QVERIFY(!m->hasHtml());
    const QString copied = m->text();

    TMemoEdit into;
    into.setMemoText(QStringLiteral("前後"));
    into.setMemoSelection(1, 1);
    into.paste();
    QCOMPARE(into.memoText(), QStringLiteral("前") + copied + QStringLiteral("後"));
    QVERIFY(into.hasSoftBreaks());
    for (QTextBlock b = into.document()->firstBlock(); b.isValid(); b = b.next())
        QVERIFY(b.length() - 1 <= LongLines::kChunk + 1);
    into.undo();
    QCOMPARE(into.memoText(), QStringLiteral("前後"));
    into.redo();
    QCOMPARE(into.memoText(), QStringLiteral("前") + copied + QStringLiteral("後"));
}

QTEST_MAIN(TestMemoEditSoftBreaks)
#include "test_memoedit_softbreaks.moc"
