// The reference pane as the user works it: the slot buttons open and close files through the open
// dialog, a start brings the stored files back where they were left, the tab menu reloads and
// opens the file (as a file URL, never through a shell), and the pane toggle hides everything but
// keeps the slots.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>

#include "MemoFakes.h"
#include "fakes/RecordingUrls.h"
#include "memo/RefPane.h"
#include "memo/TMemoEdit.h"

using namespace zt;
using namespace zt::test;

namespace {

struct Fixture {
    QTemporaryDir dir;
    FakeMemoSettings settings;
    ScriptedBoxes boxes;
    RecordingUrls urls;
    QString chosen;  // what the open dialog answers (empty: cancelled)
    int dialogs = 0;
    std::unique_ptr<TRefPane> pane;

    Fixture() { settings.ints[REG_ShowRefFile] = 1; }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
    TRefPane *create()
    {
        pane = std::make_unique<TRefPane>(&boxes, &urls, [this](QWidget *) {
            ++dialogs;
            return chosen;
        }, &settings);
        pane->InitRefButtons();
        pane->LoadRefFiles();
        pane->LoadPaneToggle();
        return pane.get();
    }
    // A click on slot button i as the user gives it.
    void click(int i) { pane->refButton(i)->click(); }
    // A file made and opened in slot i through its button; returns its path.
    QString openFile(int i, const QString &name, const QByteArray &bytes)
    {
        chosen = file(name, bytes);
        click(i);
        return chosen;
    }
    QString editorText(int i) const { return pane->refMemo(i)->memoText(); }
};

}  // namespace

class TestRefPane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slotButton_data();
    void slotButton();
    void closingTheLastSlotHidesThePane();
    void startUpRestores();
    void startUpDropsUnreadable_data();
    void startUpDropsUnreadable();
    void reload();
    void reloadDeletedFile();
    void openAsFileUrl_data();
    void openAsFileUrl();
    void paneToggleKeepsSlots();
    void positionsSaved();
    void lookReachesLateEditors_data();
    void lookReachesLateEditors();
};

void TestRefPane::slotButton_data()
{
    QTest::addColumn<QString>("choice");  // "file", "cancel", "gone", "folder"
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("boxes");
    QTest::newRow("a file") << "file" << true << 0;
    QTest::newRow("cancelled") << "cancel" << false << 0;
    QTest::newRow("a file that is not there") << "gone" << false << 0;
    QTest::newRow("a folder") << "folder" << false << 1;
}

void TestRefPane::slotButton()
{
    QFETCH(QString, choice);
    QFETCH(bool, open);
    QFETCH(int, boxes);
    Fixture fx;
    const QString path = fx.file(QStringLiteral("notes.txt"), "line 1\r\nline 2\r\n");
    fx.chosen = choice == QLatin1String("file")   ? path
                : choice == QLatin1String("gone") ? fx.dir.filePath(QStringLiteral("gone.txt"))
                : choice == QLatin1String("folder") ? fx.dir.path()
                                                    : QString();
    TRefPane *pane = fx.create();
    QVERIFY(pane->isHidden());

    fx.click(2);
    QCOMPARE(fx.dialogs, 1);
    QCOMPARE(pane->refButton(2)->isChecked(), open);
    QCOMPARE(pane->files().isOpen(2), open);
    QCOMPARE(pane->refTabs()->isTabVisible(2), open);
    QCOMPARE(pane->isVisible(), open);
    QCOMPARE(fx.boxes.shown.size(), boxes);
    if (open) {
        QCOMPARE(fx.editorText(2), QStringLiteral("line 1\nline 2\n"));
        QCOMPARE(pane->refTabs()->tabText(2), QStringLiteral("③notes.txt"));
        QCOMPARE(pane->refButton(2)->toolTip(), QStringLiteral("③") + path);
        QCOMPARE(pane->refTabs()->currentIndex(), 2);
        QCOMPARE(pane->ActiveSlot(), 2);
        QCOMPARE(fx.settings.strings.value(REG_RefFileName03), path);
        QVERIFY(pane->refMemo(2)->isReadOnly());
    } else {
        QCOMPARE(pane->refButton(2)->toolTip(), QStringLiteral("③テキストファイルを開く（参照モード）"));
        QVERIFY(fx.settings.strings.value(REG_RefFileName03).isEmpty());
        QVERIFY(fx.editorText(2).isEmpty());
    }
}

void TestRefPane::closingTheLastSlotHidesThePane()
{
    Fixture fx;
    TRefPane *pane = fx.create();
    fx.openFile(0, QStringLiteral("a.txt"), "aaa");
    fx.openFile(4, QStringLiteral("b.txt"), "bbb");
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->ActiveSlot(), 4);

    // Pressing an open slot's button closes it without asking for a file.
    fx.click(4);
    QCOMPARE(fx.dialogs, 2);
    QVERIFY(!pane->refButton(4)->isChecked());
    QVERIFY(!pane->refTabs()->isTabVisible(4));
    QVERIFY(fx.editorText(4).isEmpty());
    QVERIFY(fx.settings.strings.value(REG_RefFileName05).isEmpty());
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->ActiveSlot(), 0);

    fx.click(0);
    QVERIFY(pane->isHidden());
    QCOMPARE(pane->ActiveSlot(), -1);
    // The file itself is untouched.
    QFile f(fx.dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("aaa"));
}

// Two slots open (② and ⑤), ⑤ active at exit: after a start both are open, ⑤ is active and each
// editor has its stored caret and selection and first line.
void TestRefPane::startUpRestores()
{
    Fixture fx;
    QByteArray many;
    for (int k = 0; k < 200; ++k)
        many += "line " + QByteArray::number(k) + "\r\n";
    const QString two = fx.file(QStringLiteral("two.txt"), many);
    const QString five = fx.file(QStringLiteral("five.txt"), "ab\r\ncd\r\nef");
    fx.settings.strings[REG_RefFileName02] = two;
    fx.settings.strings[REG_RefFileName05] = five;
    fx.settings.ints[REG_RefFileActiveTab] = 4;
    fx.settings.ints[REG_RefScrollPos + 1] = 50;
    fx.settings.ints[REG_RefSelStart + 1] = 10;  // "line 1\r\n" begins at 8 (stored units)
    fx.settings.ints[REG_RefSelLength + 1] = 4;
    fx.settings.ints[REG_RefSelStart + 4] = 4;   // "cd": after one CR LF
    fx.settings.ints[REG_RefSelLength + 4] = 2;

    TRefPane *pane = fx.create();
    QVERIFY(pane->files().isOpen(1));
    QVERIFY(pane->files().isOpen(4));
    QVERIFY(pane->refButton(1)->isChecked());
    QVERIFY(pane->refButton(4)->isChecked());
    QCOMPARE(pane->refTabs()->currentIndex(), 4);
    QCOMPARE(pane->refMemo(4)->textCursor().selectedText(), QStringLiteral("cd"));
    QCOMPARE(pane->refMemo(1)->textCursor().selectedText(), QStringLiteral("ne 1"));
    QCOMPARE(pane->refMemo(1)->firstVisibleLine(), 50);
    pane->resize(400, 200);
    pane->show();
    pane->refTabs()->setCurrentIndex(1);
    QTRY_COMPARE(pane->refMemo(1)->firstVisibleLine(), 50);
    // Nothing was written at start-up: the stored names were right.
    QVERIFY(fx.settings.written.contains(REG_ShowRefFile));
    QVERIFY(!fx.settings.written.contains(REG_RefFileName02));
    QVERIFY(!fx.settings.written.contains(REG_RefFileName05));
}

void TestRefPane::startUpDropsUnreadable_data()
{
    QTest::addColumn<QString>("stored");  // "deleted": the file is gone; "folder": no file to read
    QTest::addColumn<int>("boxes");
    QTest::newRow("deleted") << "deleted" << 0;
    QTest::newRow("a folder") << "folder" << 1;
}

// A stored ② that cannot be opened: at start-up ② is closed and its setting empty.
void TestRefPane::startUpDropsUnreadable()
{
    QFETCH(QString, stored);
    QFETCH(int, boxes);
    Fixture fx;
    fx.settings.strings[REG_RefFileName02] =
        stored == QLatin1String("folder") ? fx.dir.path() : fx.dir.filePath(QStringLiteral("deleted.txt"));
    fx.settings.strings[REG_RefFileName03] = fx.file(QStringLiteral("kept.txt"), "kept");
    fx.settings.ints[REG_RefFileActiveTab] = 1;
    TRefPane *pane = fx.create();
    QVERIFY(!pane->refButton(1)->isChecked());
    QVERIFY(!pane->refTabs()->isTabVisible(1));
    QVERIFY(fx.settings.strings.value(REG_RefFileName02).isEmpty());
    // The stored active tab is closed: the lowest open slot is shown.
    QCOMPARE(pane->ActiveSlot(), 2);
    QCOMPARE(fx.boxes.shown.size(), boxes);
}

void TestRefPane::reload()
{
    Fixture fx;
    TRefPane *pane = fx.create();
    fx.openFile(0, QStringLiteral("r.txt"), "one\r\ntwo\r\nthree");
    QTextCursor c = pane->refMemo(0)->textCursor();
    c.setPosition(8);  // "|three"
    pane->refMemo(0)->setTextCursor(c);

    fx.file(QStringLiteral("r.txt"), "\xef\xbb\xbf" "新しい\r\n内容");
    pane->ReloadActive();
    QCOMPARE(fx.editorText(0), QStringLiteral("新しい\n内容"));
    // The caret stays within the new, shorter text.
    QCOMPARE(pane->refMemo(0)->textCursor().position(), 6);
    QVERIFY(fx.boxes.shown.isEmpty());
}

// "再読込み" of a file deleted meanwhile says why; the editor keeps what it showed.
void TestRefPane::reloadDeletedFile()
{
    Fixture fx;
    TRefPane *pane = fx.create();
    const QString path = fx.openFile(6, QStringLiteral("d.txt"), "still here");
    QVERIFY(QFile::remove(path));
    pane->ReloadActive();
    QCOMPARE(fx.boxes.shown.size(), 1);
    QVERIFY(fx.boxes.shown[0].contains(path));
    QCOMPARE(fx.boxes.icons[0], BoxIcon::Error);
    QCOMPARE(fx.editorText(6), QStringLiteral("still here"));
    QVERIFY(pane->files().isOpen(6));
    QVERIFY(pane->refButton(6)->isChecked());
}

void TestRefPane::openAsFileUrl_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "notes.txt";
    QTest::newRow("command substitution") << "$(touch pwned).txt";
    QTest::newRow("quotes and back quotes") << "a'b\"c`touch pwned`.txt";
    QTest::newRow("semicolon and ampersand") << "x; touch pwned & y.txt";
    QTest::newRow("URL delimiters") << "a#b?c.txt";
}

// "開く" hands the desktop's opener one file URL that names the whole path; nothing else runs.
void TestRefPane::openAsFileUrl()
{
    QFETCH(QString, name);
    Fixture fx;
    TRefPane *pane = fx.create();
    const QString path = fx.openFile(3, name, "text");
    QMenu *menu = pane->tabMenu();
    QAction *open = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == QStringLiteral("開く(&O)..."))
            open = a;
    }
    QVERIFY(open);
    open->trigger();
    QCOMPARE(fx.urls.opened.size(), 1);
    const QUrl url(fx.urls.opened[0], QUrl::StrictMode);
    QCOMPARE(url.scheme(), QStringLiteral("file"));
    QCOMPARE(url.toLocalFile(), path);
    QVERIFY(!QFile::exists(fx.dir.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

// Switching the pane off hides the pane and all ten buttons but keeps the slots open; switching
// it on shows the pane again.
void TestRefPane::paneToggleKeepsSlots()
{
    Fixture fx;
    TRefPane *pane = fx.create();
    fx.openFile(1, QStringLiteral("k.txt"), "keep");
    pane->paneButton()->click();
    QCOMPARE(fx.settings.ints.value(REG_ShowRefFile), 0);
    QVERIFY(pane->isHidden());
    for (int i = 0; i < kRefSlots; ++i)
        QVERIFY(pane->refButton(i)->isHidden());
    QVERIFY(pane->files().isOpen(1));
    QCOMPARE(pane->paneButton()->toolTip(), QStringLiteral("テキストファイル参照を表示"));

    pane->paneButton()->click();
    QCOMPARE(fx.settings.ints.value(REG_ShowRefFile), 1);
    QVERIFY(pane->isVisible());
    QCOMPARE(fx.editorText(1), QStringLiteral("keep"));
    QCOMPARE(pane->paneButton()->toolTip(), QStringLiteral("テキストファイル参照を非表示"));

    // A start with the pane off: the slots load, the pane stays hidden.
    Fixture again;
    again.settings.ints[REG_ShowRefFile] = 0;
    again.settings.strings[REG_RefFileName01] = again.file(QStringLiteral("k.txt"), "keep");
    TRefPane *off = again.create();
    QVERIFY(off->files().isOpen(0));
    QVERIFY(off->isHidden());
}

void TestRefPane::positionsSaved()
{
    Fixture fx;
    TRefPane *pane = fx.create();
    fx.openFile(8, QStringLiteral("p.txt"), "ab\r\ncd\r\nef");
    QTextCursor c = pane->refMemo(8)->textCursor();
    c.setPosition(6);
    c.setPosition(8, QTextCursor::KeepAnchor);
    pane->refMemo(8)->setTextCursor(c);
    pane->SaveRefPositions();
    pane->SaveActiveTab();
    QCOMPARE(fx.settings.ints.value(REG_RefSelStart + 8), 8);
    QCOMPARE(fx.settings.ints.value(REG_RefSelLength + 8), 2);
    QCOMPARE(fx.settings.ints.value(REG_RefFileActiveTab), 8);
    // Closed slots keep what they had.
    QVERIFY(!fx.settings.written.contains(REG_RefSelStart));
}

QTEST_MAIN(TestRefPane)

void TestRefPane::lookReachesLateEditors_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::newRow("wrapped") << true;
    QTest::newRow("not wrapped") << false;
}

// A slot's editor is made when a file is first shown in it: the font, colours and wrapping read
// before then are the ones it shows, and no slot that never held a file has an editor at all.
void TestRefPane::lookReachesLateEditors()
{
    QFETCH(bool, wrap);
    Fixture fx;
    FontSpec font = MemoStore::defaultMemoFont();
    font.size = 19;
    font.color = 0x0000FF;
    fx.settings.fonts[REG_EnvFontRef] = font;
    fx.settings.ints[REG_EnvRefBackColor] = 0x00FFFF;
    fx.settings.ints[REG_WordWrapRef] = wrap ? 1 : 0;
    TRefPane *p = fx.create();
    p->ApplyRefLook();
    p->ApplyWordWrap();
    QVERIFY(p->findChildren<TMemoEdit *>().isEmpty());
    fx.openFile(3, QStringLiteral("a.txt"), "text\r\n");
    const QList<TMemoEdit *> built = p->findChildren<TMemoEdit *>();
    QCOMPARE(built.size(), 1);
    TMemoEdit *e = p->refMemo(3);
    QCOMPARE(built.first(), e);
    QCOMPARE(e->memoText(), QStringLiteral("text\n"));
    QCOMPARE(e->font().pointSize(), 19);
    QCOMPARE(e->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::yellow));
    QCOMPARE(e->lineWrapMode(), wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QVERIFY(e->isReadOnly());
}

#include "test_refpane.moc"
