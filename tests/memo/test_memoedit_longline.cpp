// The memo editor with a caret in one very long unwrapped line: the line it draws itself looks
// exactly as Qt draws it (text, selections, highlights, scrolled sideways, lines around it), and a
// blink of the caret repaints the caret's strip only, without drawing the line again.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>

#include "memo/LongLines.h"
#include "memo/MemoStore.h"
#include "memo/TMemoEdit.h"
#include "memo/ZTMainShared.h"

using namespace zt;

namespace {

// A line above the split length is shown in chunks, each of them short: the lines here stay
// below it, where the editor draws the caret's long line itself.
const int kBelowSplit = int(LongLines::kSplitAbove) - 96;

QString longLine(int chars)
{
    const QString piece = QStringLiteral("長い一行のメモ text\twithout breaks 1234567890, ");
    QString s;
    while (s.size() < chars)
        s += piece;
    s.truncate(chars);
    return s;
}

// The editor as the main window sets it up, unwrapped.
void setUp(TMemoEdit &e, const QString &text)
{
    e.setFont(FontFromSpec(MemoStore::defaultMemoFont()));
    e.setWordWrap(false);
    e.setMemoText(text);
    e.resize(420, 160);
}

// Counts the viewport's paint events and keeps the widest one.
struct PaintWatch : QObject {
    int paints = 0;
    QRect widest;
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::Paint) {
            ++paints;
            const QRect r = static_cast<QPaintEvent *>(ev)->rect();
            if (r.width() > widest.width())
                widest = r;
        }
        return false;
    }
};

}  // namespace

class TestMemoEditLongLine : public QObject {
    Q_OBJECT
private slots:
    void drawsAsQtDoes_data();
    void drawsAsQtDoes();
    void blinkRepaintsOnlyTheCaret();
    void shortLineLeftToQt();
};

void TestMemoEditLongLine::drawsAsQtDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");        // position of the caret in the text
    QTest::addColumn<int>("anchor");       // -1: no selection
    QTest::addColumn<int>("scrollX");      // horizontal scroll, pixels
    QTest::addColumn<bool>("highlight");   // an extra selection, as a find highlight
    const QString line = longLine(kBelowSplit);
    const QString around = QStringLiteral("上の行\n") + line + QStringLiteral("\n下の行 short\nもう一行");
    QTest::newRow("caret at start") << line << 0 << -1 << 0 << false;
    QTest::newRow("caret at end, scrolled to it") << line << int(line.size()) << -1 << 100000 << false;
    QTest::newRow("selection in view") << line << 40 << 5 << 0 << false;
    QTest::newRow("selection from outside the view") << line << 3000 << 10 << 20000 << false;
    QTest::newRow("find highlight") << line << 10 << -1 << 0 << true;
    QTest::newRow("lines above and below") << around << 20 << -1 << 0 << false;
    QTest::newRow("selection across lines") << around << 30 << 2 << 0 << true;
}

// Without the focus neither editor shows a caret, so the pictures must agree to the pixel. The
// reference is the same editor in overwrite mode, which the editor leaves wholly to Qt.
void TestMemoEditLongLine::drawsAsQtDoes()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, anchor);
    QFETCH(int, scrollX);
    QFETCH(bool, highlight);

    TMemoEdit ours, qts;
    qts.setOverwriteMode(true);
    for (TMemoEdit *e : {&ours, &qts}) {
        setUp(*e, text);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        QTextCursor c(e->document());
        c.setPosition(anchor >= 0 ? anchor : caret);
        c.setPosition(caret, anchor >= 0 ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        e->setTextCursor(c);
        e->horizontalScrollBar()->setValue(scrollX);
        if (highlight) {
            QTextEdit::ExtraSelection hit;
            hit.cursor = QTextCursor(e->document());
            hit.cursor.setPosition(12);
            hit.cursor.setPosition(25, QTextCursor::KeepAnchor);
            hit.format.setBackground(Qt::yellow);
            hit.format.setForeground(Qt::red);
            e->setExtraSelections({hit});
        }
    }
    QVERIFY(ours.drawsCaretLine());
    QVERIFY(!qts.drawsCaretLine());
    const quint64 before = ours.caretLineDraws();
    const QImage a = ours.viewport()->grab().toImage();
    const QImage b = qts.viewport()->grab().toImage();
    QVERIFY(ours.caretLineDraws() > before);
    QCOMPARE(a.size(), b.size());
    QVERIFY(a == b);
}

// While the editor has the focus the caret blinks; every blink repaints a strip the width of the
// caret and takes the line from the picture kept of it.
void TestMemoEditLongLine::blinkRepaintsOnlyTheCaret()
{
    if (QGuiApplication::styleHints()->cursorFlashTime() < 2)
        QSKIP("the caret does not blink on this platform");
    TMemoEdit e;
    setUp(e, longLine(kBelowSplit));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.activateWindow();
    QApplication::setActiveWindow(&e);
    e.setFocus();
    QTRY_VERIFY(e.hasFocus());
    e.moveCursor(QTextCursor::End);
    QVERIFY(e.drawsCaretLine());
    // The move repaints the line once; from then on only the caret changes.
    QTRY_VERIFY(e.caretLineDraws() > 0);
    QCoreApplication::processEvents();

    PaintWatch watch;
    e.viewport()->installEventFilter(&watch);
    const quint64 drawn = e.caretLineDraws();
    QTRY_VERIFY(watch.paints >= 3);
    QCOMPARE(e.caretLineDraws(), drawn);
    QVERIFY2(watch.widest.width() <= e.cursorRect().width() + 16,
             qPrintable(QStringLiteral("a blink repainted %1 px").arg(watch.widest.width())));

    // A typed character is drawn: the kept picture does not outlive an edit.
    QTest::keyClick(&e, Qt::Key_X);
    QTRY_VERIFY(e.caretLineDraws() > drawn);
    QVERIFY(e.document()->toRawText().endsWith(u'x'));
}

// A caret in a short line, or a wrapped long line, is Qt's own.
void TestMemoEditLongLine::shortLineLeftToQt()
{
    TMemoEdit e;
    setUp(e, QStringLiteral("短い行\n") + longLine(kBelowSplit));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QVERIFY(!e.drawsCaretLine());
    e.moveCursor(QTextCursor::End);
    QVERIFY(e.drawsCaretLine());
    e.setWordWrap(true);
    QVERIFY(!e.drawsCaretLine());
    e.setWordWrap(false);
    e.moveCursor(QTextCursor::Start);
    QVERIFY(!e.drawsCaretLine());
}

QTEST_MAIN(TestMemoEditLongLine)
#include "test_memoedit_longline.moc"
