// The reference slots' rules without a window: which stored files a start keeps, how a file is
// read, stored positions fitted to a file that changed, names and hints, and the URL "開く" hands
// to the desktop.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "MemoFakes.h"
#include "memo/RefFiles.h"

using namespace zt;
using namespace zt::test;

namespace {

// WriteOnly alone empties an existing file, so a second call replaces the text whole. The file is
// closed on return, before the code under test reads it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestRefFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUp_data();
    void startUp();
    void encodings_data();
    void encodings();
    void openCloseReload();
    void clampedPosition_data();
    void clampedPosition();
    void positionsRoundTrip();
    void namesAndHints();
    void fileUrl_data();
    void fileUrl();
};

// Stored names: "file" names a file that exists, "gone" one that does not, "" nothing.
void TestRefFiles::startUp_data()
{
    // The position in the list is the slot number; slots past the end of a shorter list get no
    // setting.
    QTest::addColumn<QStringList>("stored");     // slots 0 .. n
    QTest::addColumn<int>("activeTab");          // REG_RefFileActiveTab
    QTest::addColumn<QList<int>>("open");        // slots open afterwards
    QTest::addColumn<int>("active");             // StoredActiveTab()
    // Compared with the full log of setting writes, so it also says that nothing else was written.
    QTest::addColumn<QList<int>>("emptied");     // settings emptied
    QTest::newRow("two open, the second active")
        << QStringList{"", "file", "", "", "file"} << 4 << QList<int>{1, 4} << 4 << QList<int>{};
    // Slot 1 held the deleted file and was also the active one, so its name is emptied and no tab
    // is active.
    QTest::newRow("a deleted file is dropped")
        << QStringList{"file", "gone"} << 1 << QList<int>{0} << -1 << QList<int>{REG_RefFileName02};
    // The stored tab is 1 and slot 1 is empty; the answer is -1 and not a neighbouring open slot.
    QTest::newRow("active tab names a closed slot")
        << QStringList{"file", "", "file"} << 1 << QList<int>{0, 2} << -1 << QList<int>{};
    // Slots run from 0 to 9, so 10 is the first number past them.
    QTest::newRow("active tab beyond the slots")
        << QStringList{"file"} << 10 << QList<int>{0} << -1 << QList<int>{};
    QTest::newRow("active tab negative")
        << QStringList{"file"} << -1 << QList<int>{0} << -1 << QList<int>{};
    QTest::newRow("active tab huge")
        << QStringList{"file"} << 2147483647 << QList<int>{0} << -1 << QList<int>{};
    QTest::newRow("all ten, the last active")
        << QStringList{"file", "file", "file", "file", "file", "file", "file", "file", "file", "file"} << 9
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 9 << QList<int>{};
    // Tab 0 is a valid number, but with no file in slot 0 the result is still -1.
    QTest::newRow("nothing stored writes nothing")
        << QStringList{} << 0 << QList<int>{} << -1 << QList<int>{};
}

void TestRefFiles::startUp()
{
    QFETCH(QStringList, stored);
    QFETCH(int, activeTab);
    QFETCH(QList<int>, open);
    QFETCH(int, active);
    QFETCH(QList<int>, emptied);
    QTemporaryDir dir;
    FakeMemoSettings settings;
    for (int i = 0; i < stored.size(); ++i) {
        if (stored[i].isEmpty())
            continue;
        // A "gone" entry gets a path as well, but no file is written there.
        const QString path = dir.filePath(QStringLiteral("ref%1.txt").arg(i));
        if (stored[i] == QLatin1String("file"))
            writeBytes(path, "text\r\n");
        // Put straight into the map and not through the settings' write call, so the log starts
        // empty and holds only what ReadStoredNames() does.
        settings.strings[REG_RefFileName01 + i] = path;
    }
    settings.ints[REG_RefFileActiveTab] = activeTab;
    RefFileSet files(&settings);
    files.ReadStoredNames();
    QList<int> isOpen;
    for (int i = 0; i < kRefSlots; ++i) {
        if (files.isOpen(i))
            isOpen << i;
    }
    QCOMPARE(isOpen, open);
    QCOMPARE(files.StoredActiveTab(), active);
    QCOMPARE(settings.written, emptied);
    for (int n : emptied)
        QVERIFY(settings.strings.value(n).isEmpty());
}

void TestRefFiles::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    // The expected text has bare LF breaks although the files below hold CR LF: reading brings the
    // breaks to one form.
    const QString ja = QStringLiteral("日本語\nテキスト①");
    QTest::newRow("code page 932") << QByteArray("\x93\xfa\x96\x7b\x8c\xea\r\n\x83\x65\x83\x4c\x83\x58\x83\x67\x87\x40")
                                   << ja << int(TextEncoding::Cp932);
    // The replacement applies to the UTF-8 bytes before the mark is joined on; the mark itself
    // must not show up in the text.
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xef\xbb\xbf") + ja.toUtf8().replace("\n", "\r\n") << ja
                                       << int(TextEncoding::Utf8Bom);
    QTest::newRow("UTF-8 without a mark") << ja.toUtf8().replace("\n", "\r\n") << ja << int(TextEncoding::Utf8);
    QByteArray le("\xff\xfe"), be("\xfe\xff");
    for (QChar c : QStringLiteral("日本語\r\nテキスト①")) {
        // Low byte first for one file and high byte first for the other: 日 is U+65E5, so le gets
        // E5 65 and be gets 65 E5. Bytes are added singly because characters such as CR have a
        // zero byte, which would end a string literal.
        le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    QTest::newRow("UTF-16 LE") << le << ja << int(TextEncoding::Utf16LE);
    QTest::newRow("UTF-16 BE") << be << ja << int(TextEncoding::Utf16BE);
    // These four bytes are also well-formed UTF-8, two characters of two bytes each. A check of
    // UTF-8 form alone would choose the wrong encoding.
    QTest::newRow("half-width katakana stay code page 932")
        << QByteArray("\xc3\xbd\xc4\xb1") << QStringLiteral("ﾃｽﾄｱ") << int(TextEncoding::Cp932);
    // Plain ASCII fits both code page 932 and UTF-8; with no mark the answer is code page 932.
    QTest::newRow("LF, lone CR and CR LF alike")
        << QByteArray("a\nb\rc\r\nd") << QStringLiteral("a\nb\nc\nd") << int(TextEncoding::Cp932);
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one.
    QTest::newRow("a byte no table holds is kept as a stand-in")
        << QByteArray("a\xff" "b") << QStringLiteral("a") + standInFor(0xff) + QStringLiteral("b")
        << int(TextEncoding::Cp932);
    QTest::newRow("no-break space kept") << QByteArray("\xef\xbb\xbf" "a\xc2\xa0" "b")
                                         << QStringLiteral("a\u00a0b") << int(TextEncoding::Utf8Bom);
    // No bytes give no hint, so the default is code page 932, and reading still counts as
    // successful.
    QTest::newRow("empty file") << QByteArray() << QString() << int(TextEncoding::Cp932);
}

void TestRefFiles::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QTemporaryDir dir;
    // A Japanese file name, so the path's own encoding is exercised along with the content's.
    const QString path = dir.filePath(QStringLiteral("参照.txt"));
    writeBytes(path, bytes);
    const RefFileText r = ReadRefFile(path);
    QVERIFY(r.ok);
    QCOMPARE(r.text, text);
    QCOMPARE(int(r.encoding), encoding);
    // A reference file is never written.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

void TestRefFiles::openCloseReload()
{
    QTemporaryDir dir;
    FakeMemoSettings settings;
    RefFileSet files(&settings);
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writeBytes(path, "first");

    RefFileText r = files.Open(3, path);
    QVERIFY(r.ok);
    QCOMPARE(files.path(3), path);
    // Slot numbers start at 0 and setting names at 01, so slot 3 is stored under
    // REG_RefFileName04.
    QCOMPARE(settings.strings.value(REG_RefFileName04), path);

    // The file changed: a reload reads the new text and leaves the slot as it is.
    writeBytes(path, "second");
    r = files.Reload(3);
    QVERIFY(r.ok);
    QCOMPARE(r.text, QStringLiteral("second"));

    // The file was deleted: the reload says why, the slot stays open with its path.
    QVERIFY(QFile::remove(path));
    r = files.Reload(3);
    QVERIFY(!r.ok);
    // Lets a caller tell a deleted file from one that exists but cannot be read, as with the
    // folder below.
    QVERIFY(r.missing);
    QVERIFY(r.error.contains(path));
    QCOMPARE(files.path(3), path);

    // Opening a file that is not there leaves the slot closed and its setting empty.
    r = files.Open(3, path);
    QVERIFY(!r.ok);
    // Slot 3 was still open from before, so a failed Open() closes it, whereas the failed Reload()
    // above left it open.
    QVERIFY(!files.isOpen(3));
    QVERIFY(settings.strings.value(REG_RefFileName04).isEmpty());

    // A folder is no file: it is not read.
    r = files.Open(5, dir.path());
    QVERIFY(!r.ok);
    QVERIFY(!r.missing);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(!files.isOpen(5));

    writeBytes(path, "again");
    QVERIFY(files.Open(5, path).ok);
    files.Close(5);
    QVERIFY(!files.isOpen(5));
    QVERIFY(settings.strings.value(REG_RefFileName06).isEmpty());
    // Slots outside 0 .. 9 are nobody's.
    QVERIFY(!files.Open(10, path).ok);
    QVERIFY(!files.Open(-1, path).ok);
    QVERIFY(!files.isOpen(10));
}

void TestRefFiles::clampedPosition_data()
{
    QTest::addColumn<QString>("text");
    // Held as 64-bit values, so the start plus the length in the last row, 4294967294, does not
    // overflow.
    QTest::addColumn<QList<qint64>>("stored");  // first line, caret, selection length (CR LF = 2)
    QTest::addColumn<QList<int>>("position");   // first line, caret, length (editor units)
    const QString t = QStringLiteral("ab\ncd\nef");  // 8 characters, 10 stored
    // Stored units count ab CR LF as 0 to 3, so stored 4 is "c", which is 3 in the editor where
    // the break is one unit.
    QTest::newRow("fits") << t << QList<qint64>{1, 4, 2} << QList<int>{1, 3, 2};
    QTest::newRow("caret after the last break") << t << QList<qint64>{0, 8, 2} << QList<int>{0, 6, 2};
    QTest::newRow("caret at the very end") << t << QList<qint64>{0, 10, 0} << QList<int>{0, 8, 0};
    QTest::newRow("caret beyond a file that shrank") << t << QList<qint64>{0, 500, 3} << QList<int>{0, 8, 0};
    // The start 8 becomes 6, and the end 58 is cut to the end of the text, 8 in the editor,
    // leaving a length of 2.
    QTest::newRow("selection beyond the end") << t << QList<qint64>{0, 8, 50} << QList<int>{0, 6, 2};
    // The first line is bounded by the length of the text, 8, and not by its three lines.
    QTest::newRow("first line beyond the text") << t << QList<qint64>{900, 0, 0} << QList<int>{0 + 8, 0, 0};
    QTest::newRow("negative values") << t << QList<qint64>{-3, -1, -7} << QList<int>{0, 0, 0};
    // Stored 3 lies between CR and LF and falls back to the break itself at 2; the end, stored 4,
    // becomes 3, so the length stays 1.
    QTest::newRow("inside a CR LF pair") << t << QList<qint64>{0, 3, 1} << QList<int>{0, 2, 1};
    QTest::newRow("empty file") << QString() << QList<qint64>{4, 4, 4} << QList<int>{0, 0, 0};
    QTest::newRow("huge values") << t << QList<qint64>{2147483647, 2147483647, 2147483647} << QList<int>{8, 8, 0};
}

void TestRefFiles::clampedPosition()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, stored);
    QFETCH(QList<int>, position);
    const MemoPosition p = ClampedRefPosition(text, stored[0], stored[1], stored[2]);
    QCOMPARE(p.firstLine, position[0]);
    QCOMPARE(p.selStart, position[1]);
    QCOMPARE(p.selLength, position[2]);
}

void TestRefFiles::positionsRoundTrip()
{
    FakeMemoSettings settings;
    RefFileSet files(&settings);
    const QString text = QStringLiteral("line1\nline2\nline3");
    files.SavePosition(2, text, MemoPosition{1, 6, 7});
    // Stored with CR LF counted as two.
    QCOMPARE(settings.ints.value(REG_RefScrollPos + 2), 1);
    // One break lies before the caret at 6, so it is stored as 7.
    QCOMPARE(settings.ints.value(REG_RefSelStart + 2), 7);
    // The selection of 7 covers "line2", a break and "l"; the break counts twice, which makes 8.
    QCOMPARE(settings.ints.value(REG_RefSelLength + 2), 8);
    QCOMPARE(files.StoredPosition(2, text), (MemoPosition{1, 6, 7}));
    // Nothing moved: nothing is written again.
    settings.written.clear();
    files.SavePosition(2, text, MemoPosition{1, 6, 7});
    QVERIFY(settings.written.isEmpty());
    files.SavePosition(2, text, MemoPosition{2, 6, 7});
    // The three values are compared one by one: with only the first line moved, just that setting
    // is written.
    QCOMPARE(settings.written, QList<int>{REG_RefScrollPos + 2});
}

void TestRefFiles::namesAndHints()
{
    QCOMPARE(RefNumber(0), QStringLiteral("①"));
    QCOMPARE(RefNumber(9), QStringLiteral("⑩"));
    // Past the tenth slot the result is empty, not some other character.
    QVERIFY(RefNumber(10).isEmpty());
    QVERIFY(RefNumber(-1).isEmpty());
    QCOMPARE(RefButtonHint(1, QString()), QStringLiteral("②テキストファイルを開く（参照モード）"));
    QCOMPARE(RefButtonHint(0, QStringLiteral("/home/a/notes.txt")), QStringLiteral("①/home/a/notes.txt"));
    // The tab shows only the file's name, while the button hint above gives the full path.
    QCOMPARE(RefTabCaption(0, QStringLiteral("/home/a/notes.txt")), QStringLiteral("①notes.txt"));
    QCOMPARE(RefTabCaption(4, QStringLiteral("/メモ/参照 資料.txt")), QStringLiteral("⑤参照 資料.txt"));
}

void TestRefFiles::fileUrl_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/home/user/notes.txt";
    QTest::newRow("Japanese and spaces") << "/home/user/参照 資料/メモ.txt";
    QTest::newRow("command substitution") << "/tmp/$(touch pwned).txt";
    QTest::newRow("back quotes and semicolon") << "/tmp/`id`;rm -rf x.txt";
    QTest::newRow("quotes") << "/tmp/it's \"quoted\".txt";
    // "#" and "?" would start a fragment or a query if left as they are, and the "%20" belongs to
    // the name: its percent sign must be encoded too, or it would come back as a space.
    QTest::newRow("URL delimiters") << "/tmp/a#b?c=d&e%20f.txt";
    QTest::newRow("leading dash") << "/tmp/-n.txt";
}

void TestRefFiles::fileUrl()
{
    QFETCH(QString, path);
    const QString s = RefFileUrl(path);
    // Strict parsing turns a wrongly encoded character into an invalid URL; the default mode would
    // quietly correct it and hide the mistake.
    const QUrl url(s, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(s));
    QCOMPARE(url.scheme(), QStringLiteral("file"));
    // An empty host means a local path; otherwise the first part of the path could be read as a
    // machine name.
    QVERIFY(url.host().isEmpty());
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
    // The whole path, and nothing else, is the file the desktop opens.
    QCOMPARE(url.toLocalFile(), path);
    // Space, double quote and back quote must be percent-encoded in the string itself, which the
    // parsed URL above cannot show.
    QVERIFY2(!s.contains(u' ') && !s.contains(u'"') && !s.contains(u'`'), qPrintable(s));
}

QTEST_GUILESS_MAIN(TestRefFiles)
#include "test_reffiles.moc"
