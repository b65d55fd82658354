#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

#include "memo/MemoFakes.h"
#include "memo/MemoStore.h"
#include "platform/AtomicFile.h"

using namespace zt;
using zt::test::FakeBoxes;
using zt::test::FakeMemoSettings;

Q_DECLARE_METATYPE(zt::TextEncoding)
Q_DECLARE_METATYPE(zt::BoxAnswer)

namespace {

const QDateTime kOld(QDate(2001, 2, 3), QTime(4, 5, 6));

// A memo folder in a temporary directory with its own store, settings and boxes.
struct Fixture {
    QTemporaryDir dir;
    FakeMemoSettings settings;
    FakeBoxes boxes;
    std::unique_ptr<MemoStore> store;

    Fixture() { reopen(); }
    QString path(int i) const { return dir.filePath(QStringLiteral("zetto%1.zte").arg(i == 0 ? QString() : QString::number(i))); }
    // A fresh store over the same files and settings, as after a restart.
    MemoStore &reopen()
    {
        store = std::make_unique<MemoStore>(&settings, &boxes);
        store->setFileNameFunction([this](int i) { return path(i); });
        return *store;
    }
    void put(int i, const QByteArray &bytes) const
    {
        QFile f(path(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        QVERIFY(f.setFileTime(kOld, QFileDevice::FileModificationTime));
        f.close();
    }
    QByteArray bytes(int i) const { return readFileBytes(path(i)); }
    bool untouched(int i) const
    {
        return QFileInfo(path(i)).lastModified() == kOld;
    }
};

QByteArray cp932(const QString &s) { return encodeText(s, TextEncoding::Cp932); }

}  // namespace

class TestMemoStore : public QObject {
    Q_OBJECT
private slots:
    void encodings_data();
    void encodings();
    void newMemoTakesUtf8WhenCp932CannotHold();
    void changeTest_data();
    void changeTest();
    void lossless_data();
    void lossless();
    void unopenedMemoKeepsItsText_data();
    void unopenedMemoKeepsItsText();
    void outsideChangeAtLook();
    void memoReadAgainAtFirstUse_data();
    void memoReadAgainAtFirstUse();
    void wholeStoreGuard();
    void autosaveVisibleCloseAll();
    void unreadableFileNeverOverwritten();
    void writeFailureKeepsText();
    void deleteRestore_data();
    void deleteRestore();
    void deleteOnlyNonEmptyMemoSurvivesRestart();
    void moveMemo_data();
    void moveMemo();
    void moveSubmenu();
    void rename();
    void storedValuesBroughtIntoRange_data();
    void storedValuesBroughtIntoRange();
    void positions_data();
    void positions();
    void positionInFileTextSameAsInText();
    void writeMemoOneAndIsUpdate();
};

// ---- Encodings ----

void TestMemoStore::encodings_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<zt::TextEncoding>("encoding");

    const QString t = QStringLiteral("日本語のメモ\r\nabc\r\n");
    QTest::newRow("cp932") << cp932(t) << TextEncoding::Cp932;
    QTest::newRow("utf-8 with mark") << encodeText(t, TextEncoding::Utf8Bom) << TextEncoding::Utf8Bom;
    QTest::newRow("utf-16 le") << encodeText(t, TextEncoding::Utf16LE) << TextEncoding::Utf16LE;
    QTest::newRow("utf-16 be") << encodeText(t, TextEncoding::Utf16BE) << TextEncoding::Utf16BE;
    QTest::newRow("utf-8 without mark") << t.toUtf8() << TextEncoding::Utf8;
}

void TestMemoStore::encodings()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(zt::TextEncoding, encoding);

    Fixture fx;
    fx.put(0, fileBytes);
    fx.store->LoadMemos();
    QCOMPARE(fx.store->encoding(0), encoding);
    QCOMPARE(fx.store->text(0), QStringLiteral("日本語のメモ\nabc\n"));

    // An edit the encoding can hold keeps encoding and mark.
    fx.store->setText(0, fx.store->text(0) + QStringLiteral("追記"));
    QCOMPARE(fx.store->SaveMemos(1).written, 1);
    const QString expected = QStringLiteral("日本語のメモ\r\nabc\r\n追記");
    QCOMPARE(fx.bytes(0), encodeText(expected, encoding));

    // Characters code page 932 cannot hold survive a save and a restart.
    fx.store->setText(0, fx.store->text(0) + QStringLiteral("é😀"));
    fx.store->SaveMemos(1);
    MemoStore &again = fx.reopen();
    again.LoadMemos();
    QCOMPARE(again.text(0), QStringLiteral("日本語のメモ\nabc\n追記é😀"));
    const TextEncoding after = encoding == TextEncoding::Cp932 ? TextEncoding::Utf8Bom : encoding;
    QCOMPARE(again.encoding(0), after);
    QVERIFY(!fx.bytes(0).contains('?'));
}

void TestMemoStore::newMemoTakesUtf8WhenCp932CannotHold()
{
    Fixture fx;
    fx.store->LoadMemos();
    fx.store->setText(0, QStringLiteral("メモ1"));
    fx.store->setText(1, QStringLiteral("カフェ é😀\n"));
    fx.store->SaveMemos(2);
    QCOMPARE(fx.bytes(0), cp932(QStringLiteral("メモ1")));
    QCOMPARE(fx.bytes(1), QByteArray("\xEF\xBB\xBF") + QStringLiteral("カフェ é😀\r\n").toUtf8());
    QCOMPARE(fx.store->encoding(1), TextEncoding::Utf8Bom);
    MemoStore &again = fx.reopen();
    again.LoadMemos();
    QCOMPARE(again.text(1), QStringLiteral("カフェ é😀\n"));
}

// ---- Change test and guard ----

void TestMemoStore::changeTest_data()
{
    QTest::addColumn<QByteArray>("fileBytes");

    QTest::newRow("CR LF") << cp932(QStringLiteral("一行目\r\n二行目\r\n"));
    QTest::newRow("LF only") << QByteArray("first\nsecond\n");
    QTest::newRow("lone CR") << QByteArray("first\rsecond\r");
    QTest::newRow("empty line at end") << QByteArray("a\r\n\r\n");
    QTest::newRow("no final line break") << cp932(QStringLiteral("一行目\r\n二行目"));
    QTest::newRow("UTF-16 without final break") << encodeText(QStringLiteral("x\r\ny"), TextEncoding::Utf16LE);
}

void TestMemoStore::changeTest()
{
    QFETCH(QByteArray, fileBytes);

    // A memo nobody edited is never written, whatever its line ends.
    Fixture fx;
    fx.put(0, fileBytes);
    fx.store->LoadMemos();
    fx.store->setText(29, QStringLiteral("keeps the guard off"));
    QCOMPARE(fx.store->SaveMemos(1).written, 0);
    QVERIFY(fx.untouched(0));
    QCOMPARE(fx.bytes(0), fileBytes);
    // Handed the same text again by the editor (typed and undone): still nothing to write.
    fx.store->setText(0, fx.store->text(0) + u'x');
    fx.store->setText(0, fx.store->text(0).chopped(1));
    QCOMPARE(fx.store->SaveMemos(1).written, 0);
    QVERIFY(fx.untouched(0));
}

void TestMemoStore::lossless_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QByteArray>("afterEdit");  // "Q" typed at the very start
    QTest::addColumn<bool>("told");             // the user hears of undecodable bytes
    QTest::addColumn<bool>("atEnd");            // "\n編集" typed after the last line instead

    const QByteArray invalid932 = cp932(QStringLiteral("一行目")) + QByteArray("\x81\x20x\xff\r\n", 6)
                                  + cp932(QStringLiteral("二行目")) + "\xfd" "end";
    const QByteArray strayFF = QStringLiteral("日本語").toUtf8() + "\xff" + QStringLiteral("テキスト\r\n二行目").toUtf8();
    const QByteArray loneLead = cp932(QStringLiteral("一行目\r\n二行目")) + "\x82";
    const QByteArray utf16Odd = QByteArray("\xff\xfe" "a\0b\0\r\0\n\0c\0d\0" "A", 15);
    const QByteArray nul("a\0b\r\nc\0d", 9);
    QTest::newRow("code page 932 with 81 20, FF, FD") << invalid932 << "Q" + invalid932 << true << false;
    QTest::newRow("UTF-8 with a stray FF") << strayFF << "Q" + strayFF << true << false;
    QTest::newRow("lone lead byte at the end") << loneLead << "Q" + loneLead << true << false;
    QTest::newRow("no final line break") << cp932(QStringLiteral("一\r\n二")) << "Q" + cp932(QStringLiteral("一\r\n二")) << false << false;
    QTest::newRow("LF only") << QByteArray("a\nb\nc\n") << QByteArray("Qa\r\nb\nc\n") << false << false;
    QTest::newRow("CR only") << QByteArray("a\rb\rc\r") << QByteArray("Qa\r\nb\rc\r") << false << false;
    QTest::newRow("half-width katakana") << QByteArray("\xc3\xbd\xc4\xb1 ok") << QByteArray("Q\xc3\xbd\xc4\xb1 ok") << false << false;
    QTest::newRow("UTF-16 with an odd byte count") << utf16Odd << QByteArray("\xff\xfeQ\0", 4) + utf16Odd.mid(2) << true << false;
    QTest::newRow("NUL bytes") << nul << "Q" + nul << false << false;
    QTest::newRow("UTF-8 Japanese without a mark") << QStringLiteral("日本語\r\n二行目").toUtf8()
                                                 << "Q" + QStringLiteral("日本語\r\n二行目").toUtf8() << false << false;
    // The stand-in of the odd byte cannot be followed in UTF-16: the file becomes UTF-8 with a mark,
    // its lines still ended by CR LF.
    QTest::newRow("UTF-16 with an odd byte count, typed after it")
        << encodeText(QStringLiteral("good 行\r\nsecond"), TextEncoding::Utf16BE) + '\0'
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("good 行\r\nsecond").toUtf8() + '\0'
               + QStringLiteral("\r\n編集").toUtf8()
        << true << true;
}

void TestMemoStore::lossless()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(QByteArray, afterEdit);
    QFETCH(bool, told);
    QFETCH(bool, atEnd);

    Fixture fx;
    fx.put(0, fileBytes);
    fx.store->LoadMemos();
    QCOMPARE(fx.boxes.shown.size(), told ? 1 : 0);
    if (told)
        QVERIFY(fx.boxes.shown.first().contains(QStringLiteral("読み取れない文字")));
    // Load and save with no edit: the same bytes, not even rewritten.
    QCOMPARE(fx.store->SaveMemos(30).written, 29);  // the missing ones are created
    QVERIFY(fx.untouched(0));
    QCOMPARE(fx.bytes(0), fileBytes);
    // One edit: only that line's bytes change.
    const QString typed = atEnd ? QStringLiteral("\n編集") : QStringLiteral("Q");
    fx.store->setText(0, atEnd ? fx.store->text(0) + typed : typed + fx.store->text(0));
    QCOMPARE(fx.store->SaveMemos(30).written, 1);
    QCOMPARE(fx.bytes(0), afterEdit);
    // After a restart the memo reads as it was typed, and nobody is told twice in one run.
    fx.reopen().LoadMemos();
    QVERIFY(atEnd ? fx.store->text(0).endsWith(typed) : fx.store->text(0).startsWith(typed));
    QCOMPARE(fx.store->SaveMemos(30).written, 0);
}

void TestMemoStore::unopenedMemoKeepsItsText_data()
{
    QTest::addColumn<QByteArray>("fileBytes");

    QTest::newRow("code page 932 with undecodable bytes")
        << cp932(QStringLiteral("一行目")) + QByteArray("\x81\x20x\xff\r\n", 6) + cp932(QStringLiteral("二行目"));
    QTest::newRow("UTF-16 LE") << encodeText(QStringLiteral("メモ\r\nabc\r\n"), TextEncoding::Utf16LE);
    QTest::newRow("UTF-8 without a mark") << QStringLiteral("日本語\r\n二行目\r\n").toUtf8();
}

void TestMemoStore::unopenedMemoKeepsItsText()
{
    // A memo nobody looked at since start-up is asked for by backups, moves and saves after its
    // file went away: every one of them sees the text that was read.
    QFETCH(QByteArray, fileBytes);

    Fixture fx;
    fx.put(0, fileBytes);
    fx.put(1, cp932(QStringLiteral("一つ目\r\n")));
    fx.store->LoadMemos();
    fx.boxes.shown.clear();
    const QString text = fx.store->text(0);
    QVERIFY(!text.isEmpty());
    QVERIFY(!fx.store->isEmpty(0));

    QByteArray backup;
    QVERIFY(fx.store->FileBytes(0, &backup));
    QCOMPARE(backup, fileBytes);

    QVERIFY(QFile::remove(fx.path(0)));
    fx.store->ReloadChangedMemos();
    QCOMPARE(fx.store->text(0), text);
    fx.store->SaveMemos(3);
    QVERIFY(QFile::exists(fx.path(0)));
    QCOMPARE(MemoStore::normalizeLineBreaks(decodeText(fx.bytes(0)).text), text);

    // Moved behind memo 2 without being opened: it lands there whole and memo 1 moves up.
    QVERIFY(fx.store->MoveMemo(0, 2));
    QCOMPARE(fx.store->text(2), text);
    QCOMPARE(fx.store->text(0), QStringLiteral("一つ目\n"));
    fx.store->SaveMemos(3);
    fx.reopen().LoadMemos();
    QCOMPARE(fx.store->text(2), text);
    QCOMPARE(fx.store->text(0), QStringLiteral("一つ目\n"));
    QCOMPARE(fx.store->SaveMemos(3).written, 0);
}

void TestMemoStore::memoReadAgainAtFirstUse_data()
{
    // Memo 0 is loaded and nobody asks for its text; then its file may change, go away or be
    // edited before the first look.
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("event");      // steps: "outside", "deleted", "renamed", "typed"
    QTest::addColumn<QByteArray>("outside");  // what another program writes
    QTest::addColumn<QString>("shown");       // text(0) at the first look
    QTest::addColumn<QByteArray>("backup");   // FileBytes(0) before that look
    QTest::addColumn<QByteArray>("saved");    // the file after the next look and save; null: gone
    QTest::addColumn<QByteArray>("copy");     // the other version kept beside it; null: none
    QTest::addColumn<int>("told");            // messages shown after the load

    const QByteArray a = cp932(QStringLiteral("元の内容\r\n二行目\r\n"));
    const QByteArray longer = cp932(QStringLiteral("外で書き足した\r\n元の内容\r\n二行目\r\n"));
    const QByteArray sameSize = cp932(QStringLiteral("外の内容\r\n三行目\r\n"));
    QVERIFY(sameSize.size() == a.size() && sameSize != a);
    const QByteArray undecodable = cp932(QStringLiteral("一行目")) + QByteArray("\x81\x20x\xff\r\n", 6);
    const QString typed = QStringLiteral("入力した\n二行");
    const QByteArray typedBytes = cp932(QStringLiteral("入力した\r\n二行"));
    const QString aText = QStringLiteral("元の内容\n二行目\n");

    QTest::newRow("unchanged") << a << "" << QByteArray() << aText << a << a << QByteArray() << 0;
    QTest::newRow("undecodable bytes, unchanged")
        << undecodable << "" << QByteArray() << MemoStore::normalizeLineBreaks(decodeText(undecodable).text)
        << undecodable << undecodable << QByteArray() << 0;
    QTest::newRow("changed outside") << a << "outside" << longer
                                     << QStringLiteral("外で書き足した\n元の内容\n二行目\n") << longer << longer
                                     << QByteArray() << 0;
    QTest::newRow("same size, different content, same time")
        << a << "outside" << sameSize << QStringLiteral("外の内容\n三行目\n") << sameSize << sameSize << QByteArray()
        << 0;
    QTest::newRow("changed outside to undecodable bytes")
        << a << "outside" << undecodable << MemoStore::normalizeLineBreaks(decodeText(undecodable).text)
        << undecodable << undecodable << QByteArray() << 1;
    // The memo keeps what was read (from the file kept open) and writes it again, as any memo does.
    QTest::newRow("deleted outside") << a << "deleted" << QByteArray() << aText << a << a << QByteArray() << 0;
    QTest::newRow("replaced by a rename, then deleted")
        << a << "renamed, deleted" << longer << aText << a << a << QByteArray() << 0;
    QTest::newRow("changed outside, then typed") << a << "outside, typed" << longer << typed << typedBytes
                                                 << typedBytes << longer << 1;
    QTest::newRow("changed outside to the same size, then typed")
        << a << "outside, typed" << sameSize << typed << typedBytes << typedBytes << sameSize << 1;
    QTest::newRow("typed, then changed outside") << a << "typed, outside" << longer << typed << typedBytes
                                                 << typedBytes << longer << 1;
    QTest::newRow("typed, then changed outside to the same size")
        << a << "typed, outside" << sameSize << typed << typedBytes << typedBytes << sameSize << 1;
}

void TestMemoStore::memoReadAgainAtFirstUse()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, event);
    QFETCH(QByteArray, outside);
    QFETCH(QString, shown);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, copy);
    QFETCH(int, told);

    // A memo with a stored caret has it worked out in the text as read once the window has
    // been painted, or at the first position save, and keeps no more of the file than one
    // without from then on.
    for (const int caretCase : {0, 1, 2}) {
    const bool storedCaret = caretCase > 0;
    Fixture fx;
    fx.put(0, original);
    fx.put(1, "memo 2");
    if (storedCaret)
        fx.settings.ints[REG_MemoSelStart] = 2;
    fx.store->LoadMemos();
    if (caretCase == 1)
        fx.store->SettlePendingPositions();
    if (caretCase == 2) {
        fx.store->SaveMemoPositions();
        QCOMPARE(fx.settings.ints[REG_MemoSelStart], 2);
    }
    fx.boxes.shown.clear();

    for (const QString &step : event.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == u"outside")
            fx.put(0, outside);  // the time is put back: only the content tells the change
        else if (step == u"deleted")
            QVERIFY(QFile::remove(fx.path(0)));
        else if (step == u"renamed") {
            const QString other = fx.path(0) + QStringLiteral(".new");
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(outside);
            f.close();
            QVERIFY(QFile::remove(fx.path(0)));
            QVERIFY(QFile::rename(other, fx.path(0)));
        }
        else
            fx.store->setText(0, shown);  // typed in an editor that showed the memo
    }

    if (storedCaret)
        QCOMPARE(fx.store->position(0).selStart, 2);
    // A backup before anyone looked takes what the memo is now, byte for byte.
    QByteArray b;
    QVERIFY(fx.store->FileBytes(0, &b));
    QCOMPARE(b, backup);
    QCOMPARE(fx.store->text(0), shown);
    QCOMPARE(fx.store->isEdited(0), event.contains(QStringLiteral("typed")));

    fx.store->ReloadChangedMemos();
    fx.store->SaveMemos(kMemoSlots);
    QCOMPARE(fx.store->text(0), shown);
    QVERIFY(!fx.store->isEdited(0));
    if (saved.isNull()) {
        QVERIFY(!QFile::exists(fx.path(0)));
    } else {
        QCOMPARE(fx.bytes(0), saved);
        // A file the memo did not change is never written.
        if (!event.contains(QStringLiteral("typed")) && !event.contains(QStringLiteral("deleted")))
            QVERIFY(fx.untouched(0));
    }
    const QStringList copies = QDir(fx.dir.path()).entryList({QStringLiteral("zetto.zte.outside-*")});
    if (copy.isNull()) {
        QCOMPARE(copies, QStringList());
    } else {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(readFileBytes(fx.dir.filePath(copies.first())), copy);
    }
    QCOMPARE(fx.boxes.shown.size(), told);
    // Nothing more to take in, write or tell.
    QCOMPARE(fx.store->ReloadChangedMemos(), 0);
    QCOMPARE(fx.store->SaveMemos(kMemoSlots).written, 0);
    QCOMPARE(fx.boxes.shown.size(), told);
    }
}

void TestMemoStore::outsideChangeAtLook()
{
    Fixture fx;
    fx.put(0, cp932(QStringLiteral("元の内容\r\n二行目")));
    fx.put(1, "memo 2");
    fx.store->LoadMemos();
    MemoPosition p;
    p.selStart = 3;
    fx.store->setPosition(0, p);

    // No edit inside: taken in, nothing written, nobody told.
    fx.put(0, cp932(QStringLiteral("別の端末で書いた内容")));
    QCOMPARE(fx.store->ReloadChangedMemos(), 1);
    QCOMPARE(fx.store->text(0), QStringLiteral("別の端末で書いた内容"));
    QVERIFY(!fx.store->isEdited(0));
    QVERIFY(fx.untouched(0));
    QCOMPARE(fx.boxes.shown, QStringList());
    // A look with nothing new does nothing.
    QCOMPARE(fx.store->ReloadChangedMemos(), 0);

    // An edit inside and a change outside: written at the look, the other version kept, told once.
    fx.store->setText(1, QStringLiteral("memo 2 typed"));
    fx.put(1, "memo 2 from the other PC");
    QCOMPARE(fx.store->ReloadChangedMemos(), 0);
    QCOMPARE(fx.bytes(1), QByteArray("memo 2 typed"));
    const QStringList copies = QDir(fx.dir.path()).entryList({QStringLiteral("zetto1.zte.outside-*")});
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFileBytes(fx.dir.filePath(copies.first())), QByteArray("memo 2 from the other PC"));
    QCOMPARE(fx.boxes.shown.size(), 1);
    QVERIFY(fx.boxes.shown.first().contains(copies.first()));
    QCOMPARE(fx.store->SaveMemos(30).written, 28);

    // Deleted outside: made again with the memo's text at the next save; an empty memo is not.
    QVERIFY(QFile::remove(fx.path(1)));
    QVERIFY(QFile::remove(fx.path(5)));
    fx.store->ReloadChangedMemos();
    QCOMPARE(fx.store->text(1), QStringLiteral("memo 2 typed"));
    fx.store->SaveMemos(30);
    QCOMPARE(fx.bytes(1), QByteArray("memo 2 typed"));
    QVERIFY(!QFile::exists(fx.path(5)));
}

void TestMemoStore::wholeStoreGuard()
{
    Fixture fx;
    for (int i = 0; i < 3; ++i)
        fx.put(i, QByteArray("text ") + QByteArray::number(i));
    fx.store->LoadMemos();
    for (int i = 0; i < 3; ++i)
        fx.store->setText(i, QString());

    // All 30 empty: nothing is touched, not even the missing files are created.
    const auto r = fx.store->SaveMemos(30);
    QVERIFY(r.guarded);
    QCOMPARE(r.written, 0);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(fx.untouched(i));
        QCOMPARE(fx.bytes(i), QByteArray("text ") + QByteArray::number(i));
    }
    QVERIFY(!QFile::exists(fx.path(3)));

    // One memo not empty (even a hidden one): the emptied ones become 0 bytes.
    fx.store->setText(29, QStringLiteral("x"));
    fx.store->SaveMemos(3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QFileInfo(fx.path(i)).size(), 0);
}

void TestMemoStore::autosaveVisibleCloseAll()
{
    // The editors hand over their texts when the store asks.
    struct View : IMemoView {
        MemoStore *store = nullptr;
        void memoSyncToStore() override { store->setText(0, QStringLiteral("memo 0\n")); }
    } view;
    Fixture fx;
    view.store = fx.store.get();
    fx.store->setView(&view);
    fx.settings.ints[REG_ShowZettoCount] = 3;
    fx.store->LoadMemos();
    fx.store->ApplyMemoCount();
    for (int i = 1; i < 6; ++i)
        fx.store->setText(i, QStringLiteral("memo %1\n").arg(i));

    fx.store->AutoSaveMemos();
    for (int i = 0; i < 30; ++i)
        QCOMPARE(QFile::exists(fx.path(i)), i < 3);

    // The close writes all 30 slots (missing files count as changed).
    QCOMPARE(fx.store->SaveMemos(30).written, 27);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(fx.bytes(i), i < 6 ? QStringLiteral("memo %1\r\n").arg(i).toUtf8() : QByteArray());
    // Nothing changed since: no file is written again.
    QCOMPARE(fx.store->SaveMemos(30).written, 0);
}

// ---- Unreadable files and write failures ----

void TestMemoStore::unreadableFileNeverOverwritten()
{
    Fixture fx;
    // A directory in the memo file's place exists but cannot be read as a file.
    QVERIFY(QDir(fx.dir.path()).mkdir(QFileInfo(fx.path(1)).fileName()));
    QVERIFY(QDir(fx.dir.path()).mkdir(QFileInfo(fx.path(2)).fileName()));
    fx.put(0, "first");
    fx.store->LoadMemos();
    QVERIFY(fx.store->isLoadFailed(1));
    QVERIFY(fx.store->isLoadFailed(2));
    QCOMPARE(fx.boxes.shown.size(), 1);  // told once, both files named
    QVERIFY(fx.boxes.shown[0].contains(fx.path(1)));
    QVERIFY(fx.boxes.shown[0].contains(fx.path(2)));

    fx.store->setText(0, QStringLiteral("changed"));
    fx.store->SaveMemos(30);
    fx.store->CreateMissingMemoFiles();
    fx.store->SaveMemos(30);
    QCOMPARE(fx.boxes.shown.size(), 1);  // no write was tried, so no write error either
    QVERIFY(QFileInfo(fx.path(1)).isDir());
    QCOMPARE(fx.bytes(0), QByteArray("changed"));

    // Moves through an unloaded slot are refused: its file would be written with another memo.
    QVERIFY(!fx.store->MoveMemo(0, 3));
    QCOMPARE(fx.store->text(0), QStringLiteral("changed"));

    // Once the file can be read, the memo takes it in and is saved like any other.
    QVERIFY(QDir(fx.path(1)).removeRecursively());
    fx.put(1, "back again\r\n");
    fx.store->SaveMemos(30);
    QVERIFY(!fx.store->isLoadFailed(1));
    QCOMPARE(fx.store->text(1), QStringLiteral("back again\n"));
    QVERIFY(fx.untouched(1));
}

void TestMemoStore::writeFailureKeepsText()
{
    Fixture fx;
    fx.store->LoadMemos();
    fx.store->setFileNameFunction([&fx](int i) {
        return fx.dir.filePath(QStringLiteral("missing-folder/zetto%1.zte").arg(i));
    });
    fx.store->setText(0, QStringLiteral("precious"));
    auto r = fx.store->SaveMemos(1);
    QCOMPARE(r.failed, 1);
    QCOMPARE(fx.store->text(0), QStringLiteral("precious"));
    QCOMPARE(fx.boxes.shown.size(), 1);
    fx.store->SaveMemos(1);  // still failing: not told again
    QCOMPARE(fx.boxes.shown.size(), 1);
    QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("missing-folder")));
    QCOMPARE(fx.store->SaveMemos(1).written, 1);  // the next save retries
}

// ---- Delete and restore ----

void TestMemoStore::deleteRestore_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("memoText");
    QTest::addColumn<zt::BoxAnswer>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("memoAfter");
    QTest::addColumn<QString>("fileAfter");
    QTest::addColumn<bool>("deleteModeAfter");

    QTest::newRow("yes deletes, file keeps latest text")
        << "old" << "latest" << BoxAnswer::Yes << true << "" << "latest" << false;
    QTest::newRow("no keeps") << "old" << "latest" << BoxAnswer::No << true << "latest" << "old" << true;
    QTest::newRow("esc keeps") << "old" << "latest" << BoxAnswer::Cancel << true << "latest" << "old"
                               << true;
    QTest::newRow("restore mode reloads") << "saved" << "" << BoxAnswer::Yes << false << "saved"
                                          << "saved" << true;
    QTest::newRow("empty memo and empty file: delete mode")
        << "" << "" << BoxAnswer::Yes << true << "" << "" << true;
}

void TestMemoStore::deleteRestore()
{
    QFETCH(QString, fileText);
    QFETCH(QString, memoText);
    QFETCH(zt::BoxAnswer, answer);
    QFETCH(bool, asked);
    QFETCH(QString, memoAfter);
    QFETCH(QString, fileAfter);
    QFETCH(bool, deleteModeAfter);

    Fixture fx;
    fx.put(2, cp932(fileText));
    fx.settings.strings[REG_ShowTabName + 2] = QStringLiteral("買い物");
    fx.store->LoadMemos();
    fx.store->ReadTabNames();
    fx.store->setCurrentMemo(2);
    fx.store->setText(2, memoText);
    fx.store->UpdateDeleteButton();
    fx.boxes.answer = answer;

    fx.store->DeleteButtonClick();
    QCOMPARE(fx.boxes.shown.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(fx.boxes.buttons[0], BoxButtons::YesNo);
        QCOMPARE(fx.boxes.shown[0],
                 QStringLiteral("カレントのメモを削除します？\r\n\r\nメモNo = [3]\r\nメモ名称 = [買い物]\r\n\r\n"
                                "※削除後に復元ボタン押下にて復元できます"));
    }
    QCOMPARE(fx.store->text(2), memoAfter);
    QCOMPARE(QString::fromUtf8(fx.bytes(2)), fileAfter);
    QCOMPARE(fx.store->deleteMode(), deleteModeAfter);
}

void TestMemoStore::deleteOnlyNonEmptyMemoSurvivesRestart()
{
    Fixture fx;
    fx.put(0, "keep me");
    fx.put(1, "other");
    fx.store->LoadMemos();

    // With another memo still holding text, the next autosave writes the empty memo and the
    // button returns to delete mode.
    fx.store->DeleteButtonClick();
    QVERIFY(!fx.store->deleteMode());
    fx.store->AutoSaveMemos();
    QCOMPARE(fx.bytes(0), QByteArray());
    QVERIFY(fx.store->deleteMode());

    // The only non-empty memo deleted: the guard keeps its file and it is back after a restart.
    fx.store->setCurrentMemo(1);
    fx.store->UpdateDeleteButton();
    fx.store->DeleteButtonClick();
    fx.store->SaveMemos(30);
    fx.store->SaveMemoPositions();
    QCOMPARE(fx.bytes(1), QByteArray("other"));
    MemoStore &again = fx.reopen();
    again.LoadMemos();
    QCOMPARE(again.text(1), QStringLiteral("other"));
}

// ---- Move and rename ----

void TestMemoStore::moveMemo_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("order");     // which original memo ends up in slots 0 .. 4
    QTest::addColumn<QList<int>>("rewritten");  // slots whose three settings are written

    QTest::newRow("4 to 0") << 4 << 0 << QList<int>{4, 0, 1, 2, 3} << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("0 to 2") << 0 << 2 << QList<int>{1, 2, 0, 3, 4} << QList<int>{0, 1, 2};
    QTest::newRow("2 to 2") << 2 << 2 << QList<int>{0, 1, 2, 3, 4} << QList<int>{};
}

void TestMemoStore::moveMemo()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, rewritten);

    Fixture fx;
    const TextEncoding encodings[5] = {TextEncoding::Cp932, TextEncoding::Utf8Bom, TextEncoding::Utf16LE,
                                       TextEncoding::Utf16BE, TextEncoding::Utf8};
    auto textOf = [](int k) { return QStringLiteral("メモ本文%1").arg(k); };
    auto fontOf = [](int k) { return FontSpec{k, QStringLiteral("Font%1").arg(k), 10 + k, k % 4}; };
    for (int k = 0; k < 5; ++k) {
        fx.put(k, encodeText(textOf(k), encodings[k]));
        fx.settings.fonts[REG_EnvFontMemo + k] = fontOf(k);
        fx.settings.ints[REG_EnvMemoBackColor + k] = 1000 + k;
        fx.settings.strings[REG_ShowTabName + k] = QStringLiteral("名前%1").arg(k);
    }
    fx.settings.ints[REG_ShowZettoCount] = 5;
    fx.store->LoadMemos();
    fx.store->LoadMemoLooks();
    fx.store->ReadTabNames();
    fx.store->ApplyMemoCount();
    fx.store->setCurrentMemo(from);
    fx.settings.written.clear();

    QCOMPARE(fx.store->MoveMemo(from, to), from != to);
    QCOMPARE(fx.store->currentMemo(), to);
    for (int q = 0; q < 5; ++q) {
        const int k = order[q];
        QCOMPARE(fx.store->text(q), textOf(k));
        QCOMPARE(fx.store->encoding(q), encodings[k]);
        QCOMPARE(fx.store->font(q), fontOf(k));
        QCOMPARE(fx.store->backColor(q), 1000 + k);
        QCOMPARE(fx.store->tabName(q), QStringLiteral("名前%1").arg(k));
    }

    QList<int> expected;
    for (int q : rewritten)
        expected << REG_EnvFontMemo + q << REG_EnvMemoBackColor + q << REG_ShowTabName + q;
    QList<int> written = fx.settings.written;
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    QCOMPARE(written, expected);
    for (int q : rewritten) {
        QCOMPARE(fx.settings.fonts[REG_EnvFontMemo + q], fontOf(order[q]));
        QCOMPARE(fx.settings.ints[REG_EnvMemoBackColor + q], 1000 + order[q]);
    }

    // No file is written by the move; the next save writes each moved text in its own encoding.
    for (int q = 0; q < 5; ++q)
        QVERIFY(fx.untouched(q));
    fx.store->SaveMemos(5);
    for (int q = 0; q < 5; ++q)
        QCOMPARE(fx.bytes(q), encodeText(textOf(order[q]), encodings[order[q]]));
}

void TestMemoStore::moveSubmenu()
{
    Fixture fx;
    fx.settings.ints[REG_ShowZettoCount] = 3;
    const int count = fx.store->ReadShowMemoCount();
    QList<int> enabled;
    for (int k = 1; k <= 30; ++k) {
        if (MemoStore::moveItemEnabled(k, count))
            enabled << k;
    }
    QCOMPARE(enabled, (QList<int>{1, 2, 3}));
    QVERIFY(MemoStore::moveItemEnabled(30, 30));
    QVERIFY(!MemoStore::moveItemEnabled(30, 29));
}

void TestMemoStore::rename()
{
    Fixture fx;
    fx.settings.strings[REG_ShowTabName + 1] = QStringLiteral("メモ２");
    fx.store->ReadTabNames();
    fx.settings.written.clear();

    QVERIFY(!fx.store->RenameTab(1, QStringLiteral("メモ２")));
    QVERIFY(fx.settings.written.isEmpty());

    QVERIFY(fx.store->RenameTab(1, QString()));  // an empty name is accepted
    QCOMPARE(fx.settings.written, QList<int>{REG_ShowTabName + 1});
    QCOMPARE(fx.store->tabName(1), QString());
}

// ---- Stored values out of range ----

void TestMemoStore::storedValuesBroughtIntoRange_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("activeTab");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("expectedCurrent");

    QTest::newRow("normal") << 5 << 4 << 5 << 4;
    QTest::newRow("tab at the count") << 3 << 3 << 3 << 0;
    QTest::newRow("negative tab") << 3 << -1 << 3 << 0;
    QTest::newRow("count 0 (also \"abc\")") << 0 << 0 << 1 << 0;
    QTest::newRow("count 31") << 31 << 29 << 30 << 29;
    QTest::newRow("huge values") << 2000000000 << 2000000000 << 30 << 0;
    QTest::newRow("negative count") << -7 << 0 << 1 << 0;
}

void TestMemoStore::storedValuesBroughtIntoRange()
{
    QFETCH(int, count);
    QFETCH(int, activeTab);
    QFETCH(int, expectedCount);
    QFETCH(int, expectedCurrent);

    Fixture fx;
    fx.settings.ints[REG_ShowZettoCount] = count;
    fx.settings.ints[REG_ZettoActiveTab] = activeTab;
    fx.store->LoadMemos();
    QCOMPARE(fx.store->ApplyMemoCount(), expectedCurrent);
    QCOMPARE(fx.store->showMemoCount(), expectedCount);
    fx.store->setText(fx.store->currentMemo(), QStringLiteral("x"));
    fx.store->AutoSaveMemos();  // indexes the visible slots and the current one
    QCOMPARE(fx.store->currentMemo(), expectedCurrent);
}

// ---- Positions ----

void TestMemoStore::positions_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QList<int>>("stored");     // first line, caret, length as the settings hold them
    QTest::addColumn<QList<int>>("editor");     // as the editor counts them
    QTest::addColumn<QList<int>>("storedBack");  // written back by the next position save

    const QByteArray abc("ab\r\ncd\r\nef");
    QTest::newRow("caret after a break") << abc << QList<int>{1, 4, 0} << QList<int>{1, 3, 0}
                                         << QList<int>{1, 4, 0};
    QTest::newRow("selection over a break") << abc << QList<int>{0, 1, 5} << QList<int>{0, 1, 4}
                                            << QList<int>{0, 1, 5};
    QTest::newRow("inside CR LF lands before it") << abc << QList<int>{0, 3, 0} << QList<int>{0, 2, 0}
                                                  << QList<int>{0, 2, 0};
    QTest::newRow("selection up to the end") << abc << QList<int>{8, 8, 2} << QList<int>{8, 6, 2}
                                             << QList<int>{8, 8, 2};
    // Values that do not fit the text are dropped, not stretched: caret to the start, no selection.
    const int min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
    QTest::newRow("beyond the end") << abc << QList<int>{99, 500, 40} << QList<int>{0, 0, 0}
                                    << QList<int>{0, 0, 0};
    QTest::newRow("caret one past the end") << abc << QList<int>{0, 11, 0} << QList<int>{0, 0, 0}
                                            << QList<int>{0, 0, 0};
    QTest::newRow("selection one past the end") << abc << QList<int>{2, 8, 3} << QList<int>{2, 0, 0}
                                                << QList<int>{2, 0, 0};
    QTest::newRow("negative") << abc << QList<int>{-3, -1, -9} << QList<int>{0, 0, 0}
                              << QList<int>{0, 0, 0};
    QTest::newRow("negative length") << abc << QList<int>{0, 4, -1} << QList<int>{0, 0, 0}
                                     << QList<int>{0, 0, 0};
    QTest::newRow("-2^31 start, 2^31-1 length") << abc << QList<int>{0, min, max} << QList<int>{0, 0, 0}
                                               << QList<int>{0, 0, 0};
    QTest::newRow("start + length overflows") << abc << QList<int>{0, 5, max} << QList<int>{0, 0, 0}
                                              << QList<int>{0, 0, 0};
    QTest::newRow("2^31-1 start") << abc << QList<int>{max, max, 0} << QList<int>{0, 0, 0}
                                  << QList<int>{0, 0, 0};
    QTest::newRow("-2^31 first line, good caret") << abc << QList<int>{min, 4, 2} << QList<int>{0, 3, 2}
                                                  << QList<int>{0, 4, 2};
    QTest::newRow("empty memo") << QByteArray() << QList<int>{5, 5, 5} << QList<int>{0, 0, 0}
                                << QList<int>{0, 0, 0};
}

void TestMemoStore::positions()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, editor);
    QFETCH(QList<int>, storedBack);

    // The memo's editor may ask for its position before the next position save, or never (a tab
    // not opened in this run; or opened only after a file change outside).
    for (const char *order : {"asked first", "saved first", "changed outside first"}) {
        const QByteArray how(order);
        Fixture fx;
        fx.put(7, fileBytes);
        fx.settings.ints[REG_MemoScrollPos + 7] = stored[0];
        fx.settings.ints[REG_MemoSelStart + 7] = stored[1];
        fx.settings.ints[REG_MemoSelLength + 7] = stored[2];
        fx.store->LoadMemos();
        if (how == "asked first") {
            const MemoPosition p = fx.store->position(7);
            QCOMPARE((QList<int>{p.firstLine, p.selStart, p.selLength}), editor);
        } else if (how == "changed outside first") {
            // The position was stored for the text that was read, and is worked out in it.
            fx.put(7, "added outside\r\n" + fileBytes);
            fx.store->ReloadChangedMemos();
            QVERIFY(fx.store->text(7).startsWith(QStringLiteral("added outside")));
            const MemoPosition p = fx.store->position(7);
            QCOMPARE((QList<int>{p.firstLine, p.selStart, p.selLength}), editor);
            continue;
        }

        fx.settings.written.clear();
        fx.store->SaveMemoPositions();
        QCOMPARE(fx.settings.ints[REG_MemoScrollPos + 7], storedBack[0]);
        QCOMPARE(fx.settings.ints[REG_MemoSelStart + 7], storedBack[1]);
        QCOMPARE(fx.settings.ints[REG_MemoSelLength + 7], storedBack[2]);
        for (int id : fx.settings.written)  // only slot 7 had values to correct
            QVERIFY(id == REG_MemoScrollPos + 7 || id == REG_MemoSelStart + 7 || id == REG_MemoSelLength + 7);
        const MemoPosition p = fx.store->position(7);
        QVERIFY2((QList<int>{p.firstLine, p.selStart, p.selLength}) == editor, order);

        // An editor position is stored counting CR LF as two.
        fx.store->setPosition(7, MemoPosition{0, 6, 2});
        fx.store->SaveMemoPositions();
        if (!fileBytes.isEmpty()) {
            QCOMPARE(fx.settings.ints[REG_MemoSelStart + 7], 8);
            QCOMPARE(fx.settings.ints[REG_MemoSelLength + 7], 2);
        }
    }
}

void TestMemoStore::writeMemoOneAndIsUpdate()
{
    Fixture fx;
    fx.put(4, "same\r\n");
    fx.store->LoadMemos();
    QVERIFY(fx.store->IsUpdateMemo(4, QStringLiteral("same\r\n")));
    QVERIFY(!fx.store->IsUpdateMemo(4, QStringLiteral("other")));
    QVERIFY(fx.store->IsUpdateMemo(-1, QStringLiteral("x")));
    QVERIFY(fx.store->IsUpdateMemo(30, QStringLiteral("x")));

    // The same text is already in the file: nothing to write, and that is a success.
    QVERIFY(fx.store->WriteMemoOne(4, QStringLiteral("same\r\n")));
    QVERIFY(fx.untouched(4));
    QVERIFY(fx.store->WriteMemoOne(4, QStringLiteral("changed\r\n")));
    QCOMPARE(fx.bytes(4), QByteArray("changed\r\n"));
    QVERIFY(fx.store->WriteMemoOne(5, QStringLiteral("restored\r\nline")));
    QCOMPARE(fx.bytes(5), QByteArray("restored\r\nline"));
    QCOMPARE(fx.store->text(5), QStringLiteral("restored\nline"));
    QVERIFY(!fx.store->WriteMemoOne(30, QStringLiteral("x")));
    QVERIFY(!fx.store->WriteMemoOne(-1, QStringLiteral("x")));
    QVERIFY(!QFile::exists(fx.path(30)));
}

// Working a stored position out in the text as decoded from the file (before its line breaks
// are made '\n') must give what the normalized text gives, and the stored values a position save
// would write for it: every kind of line break, offsets inside CR LF, values past the end.
void TestMemoStore::positionInFileTextSameAsInText()
{
    const QList<QString> pieces = {QStringLiteral("a"), QStringLiteral("あ"), QStringLiteral("\r\n"),
                                   QStringLiteral("\r"), QStringLiteral("\n"), QString(QChar(0x2029)),
                                   QStringLiteral("\U0001F600"), QStringLiteral("\r\r\n")};
    QRandomGenerator rng(15);
    for (int round = 0; round < 3000; ++round) {
        QString raw;
        const int count = int(rng.bounded(12));
        for (int k = 0; k < count; ++k)
            raw += pieces[rng.bounded(int(pieces.size()))];
        const QString text = MemoStore::normalizeLineBreaks(raw);
        const qint64 total = text.size() + text.count(u'\n');
        const auto pick = [&rng, total] { return qint64(rng.bounded(int(total) + 4)) - 2; };
        const qint64 first = pick(), start = pick(), length = rng.bounded(3) == 0 ? pick() : rng.bounded(4);

        const MemoPosition want = MemoStore::restoredPosition(text, first, start, length);
        int wantStart = 0, wantEnd = 0;  // as the position save converts it
        if (want.selStart > 0 || want.selLength > 0) {
            wantStart = MemoStore::editorToStoredOffset(text, want.selStart);
            wantEnd = MemoStore::editorToStoredOffset(text, want.selStart + want.selLength);
        }
        qint32 gotStart = -1, gotLength = -1;
        const MemoPosition got = MemoStore::restoredPositionInFileText(raw, first, start, length, &gotStart, &gotLength);
        const QString what = QStringLiteral("%1 %2 %3 in %4").arg(first).arg(start).arg(length)
                                 .arg(QString::fromLatin1(raw.toUtf8().toHex(' ')));
        QVERIFY2(got == want, qPrintable(what));
        QVERIFY2(gotStart == wantStart && gotLength == wantEnd - wantStart, qPrintable(what));
    }
}

QTEST_APPLESS_MAIN(TestMemoStore)
#include "test_memostore.moc"
