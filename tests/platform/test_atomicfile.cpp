// The atomic writer and the safe reader: a full disk, a failing device, a cancelled replacement and
// files that are not regular files.
#include <QtTest>

#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zt;

namespace {

// Fills size bytes with a run that repeats every 251 bytes. As 251 does not divide the usual block
// sizes, a block lost, repeated or misplaced shows up in a compare: byte 4096 is seed + 80 (4096 =
// 16 * 251 + 80), while byte 0 is seed.
QByteArray pattern(qint64 size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char(seed + i % 251);
    return b;
}

// Every name in the folder, hidden ones included.
QStringList entries(const QString &folder)
{
    // Hidden is needed because the writer's temporary names start with a dot, and System because
    // FIFOs, sockets and dangling links are listed only with it. The result is sorted by name, so
    // expected lists have to be written in that order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Appends to path until the file system is full; returns false when it never fills.
bool fillUp(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    // The cap of 100000 blocks, about 400 MB, keeps a run on a large ordinary disk from going on
    // for long. A short write counts as progress; the next one then reports the error.
    for (int i = 0; i < 100000; ++i) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0) {
            // errno is taken before the one-byte writes and the close below, since either may
            // change it. An error other than ENOSPC means the disk is not full, and the caller
            // gets false.
            const bool full = errno == ENOSPC;
            // A last partial page may still fit.
            while (full && ::write(fd, "x", 1) == 1) {
            }
            ::close(fd);
            return full;
        }
    }
    ::close(fd);
    return false;
}

// A small tmpfs, mounted where the test may mount one (as root, outside a restricted container).
class SmallFileSystem {
public:
    // Mounts 64 KB over the folder where, which has to exist already. A refused mount is not an
    // error here: the caller asks mounted() and skips the row.
    explicit SmallFileSystem(const QString &where)
        : m_where(where)
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=64k") == 0;
    }
    ~SmallFileSystem()
    {
        // Unmounts only what this object mounted itself. MNT_DETACH takes the mount out of the
        // tree at once even if something still holds a file open there, so the temporary folder
        // beneath can be removed afterwards.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_where).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_where;
    bool m_mounted = false;
};

// The writer's faults are global and would leak into later tests. QVERIFY and QCOMPARE leave the
// test by return when they fail, so the reset sits in a destructor, which runs on that path too.
struct FaultsReset {
    ~FaultsReset() { setAtomicWriteFaultsForTest({}); }
};

}  // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void fullDisk_data();
    void fullDisk();
    void failingDevice_data();
    void failingDevice();
    void beforeReplace();
    void replacesAndKeepsLinksAndModes();
    void refusesToReplaceWhatIsNotAFile();
    void staleTemporariesRemoved();
    void readers_data();
    void readers();
    void copyRefusesSpecialFiles();
    void failureText_data();
    void failureText();
    void readerReasonsAreJapanese();
};

void TestAtomicFile::fullDisk_data()
{
    QTest::addColumn<bool>("realDisk");  // a full tmpfs, or the writer's seam
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("room");    // bytes left free (-1: none at all)
    QTest::addColumn<bool>("fits");
    // Sizes from a single byte to 1 MB, with 16384 and 16385 as neighbours, so that a failure is
    // met both on the first byte and in the middle of longer data.
    const qint64 sizes[] = {1, 4096, 16384, 16385, 1 << 20};
    for (bool real : {true, false}) {
        const char *kind = real ? "tmpfs" : "seam";
        for (qint64 size : sizes)
            QTest::addRow("%s full, %lld B", kind, size) << real << size << qint64(-1) << false;
        // With 4096 bytes free the 10000-byte write can start and then fails part way, so an
        // unfinished temporary file has to be cleaned up. The 4096-byte row below is the exact fit
        // and must succeed.
        QTest::addRow("%s 4 KB free, 10000 B", kind) << real << qint64(10000) << qint64(4096) << false;
        QTest::addRow("%s 4 KB free, 4096 B", kind) << real << qint64(4096) << qint64(4096) << true;
    }
}

void TestAtomicFile::fullDisk()
{
    QFETCH(bool, realDisk);
    QFETCH(qint64, size);
    QFETCH(qint64, room);
    QFETCH(bool, fits);
    FaultsReset reset;
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.filePath("disk");
    QVERIFY(QDir().mkpath(folder));
    // Declared after tmp and therefore destroyed before it: the tmpfs is unmounted before the
    // temporary folder is deleted.
    std::unique_ptr<SmallFileSystem> fs;
    if (realDisk) {
        fs = std::make_unique<SmallFileSystem>(folder);
        if (!fs->mounted())
            QSKIP("cannot mount a tmpfs here (not root, or no permission in this container)");
    }
    const QString path = QDir(folder).filePath("zetto.zte");
    const QByteArray old = pattern(2000, 'a');
    // The old memo has to be written before the disk is filled or the faults are set, as this
    // write must succeed. It differs from the new pattern in every byte position, 'a' against 'A',
    // so a mix of both would be noticed.
    QVERIFY(writeFileAtomic(path, old));

    if (realDisk) {
        const QString filler = QDir(folder).filePath("filler");
        QVERIFY(fillUp(filler));
        if (room > 0)
            QVERIFY(::truncate(QFile::encodeName(filler).constData(), QFileInfo(filler).size() - room) == 0);
    } else {
        // The seam takes the number of bytes it lets through, so the table's -1 for no room
        // becomes 0. A -1 passed on as it is would mean no limit, as failingDevice uses it. The
        // two zeros leave sync and rename working.
        setAtomicWriteFaultsForTest({room > 0 ? room : 0, 0, 0});
    }
    // Taken after the filler is made, so on the tmpfs the filler is part of the expected list.
    const QStringList before = entries(folder);

    const QByteArray next = pattern(size, 'A');
    const WriteResult r = writeFileAtomic(path, next);
    if (fits) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readFileBytes(path), next);
        return;
    }
    QVERIFY(!r.ok);
    QCOMPARE(r.errorCode, ENOSPC);
    QVERIFY(!r.cancelled);
    // The new data go to a second file beside the old one, so running out of room must leave the
    // old 2000 bytes complete and readable.
    QCOMPARE(readFileBytes(path), old);
    QCOMPARE(entries(folder), before);  // no temporary file left behind
    QVERIFY(writeFailureText(path, r).contains(QStringLiteral("空き容量がありません")));
}

// A device that fails when the data are synced or renamed: the same promise.
void TestAtomicFile::failingDevice_data()
{
    QTest::addColumn<int>("fsyncError");
    QTest::addColumn<int>("renameError");
    QTest::newRow("sync reports EIO") << EIO << 0;
    QTest::newRow("sync reports ENOSPC") << ENOSPC << 0;
    // Here data and sync succeed and only the last step fails, so a complete temporary file exists
    // and must still be removed.
    QTest::newRow("rename refused") << 0 << EACCES;
}

void TestAtomicFile::failingDevice()
{
    QFETCH(int, fsyncError);
    QFETCH(int, renameError);
    FaultsReset reset;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Schedule.dat");
    QVERIFY(writeFileAtomic(path, "old\r\n"));
    // The -1 lifts the size limit, so all 50000 bytes are accepted and the failure comes from the
    // sync or the rename. One of the two codes is 0 in each row, which is why the check below can
    // pick the other.
    setAtomicWriteFaultsForTest({-1, fsyncError, renameError});
    const WriteResult r = writeFileAtomic(path, pattern(50000, 'n'));
    QVERIFY(!r.ok);
    QCOMPARE(r.errorCode, fsyncError ? fsyncError : renameError);
    QCOMPARE(readFileBytes(path), QByteArray("old\r\n"));
    QCOMPARE(entries(tmp.path()), QStringList{"Schedule.dat"});
}

void TestAtomicFile::beforeReplace()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Holiday.dat");
    QVERIFY(writeFileAtomic(path, "old"));

    // Asked after the new bytes are complete on disk, while the old file is still in place.
    int asked = 0;
    WriteResult r = writeFileAtomic(path, "new", [&] {
        ++asked;
        const QStringList names = entries(tmp.path());
        // The two names are Holiday.dat and the one temporary file. The result is also the answer
        // to the writer: if either condition were false the replacement would be cancelled and
        // r.ok below would fail.
        return readFileBytes(path) == "old" && names.size() == 2;
    });
    QVERIFY(r.ok);
    QCOMPARE(asked, 1);
    QCOMPARE(readFileBytes(path), QByteArray("new"));

    r = writeFileAtomic(path, "newer", [] { return false; });
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    // A cancelled write is told apart from a failed one by the flag and a code of 0, so a caller
    // need not show an error for a refusal it made itself.
    QCOMPARE(r.errorCode, 0);
    QCOMPARE(readFileBytes(path), QByteArray("new"));
    QCOMPARE(entries(tmp.path()), QStringList{"Holiday.dat"});
}

void TestAtomicFile::replacesAndKeepsLinksAndModes()
{
    QTemporaryDir tmp;
    const QString real = tmp.filePath("real.zte");
    const QString link = tmp.filePath("zetto.zte");
    QVERIFY(writeFileAtomic(real, "one"));
    QVERIFY(::chmod(QFile::encodeName(real).constData(), 0640) == 0);
    // The target is relative and is resolved from the link's own folder.
    QVERIFY(QFile::link("real.zte", link));

    // A rename onto the link's name would replace the link with a plain file and leave real.zte at
    // "one". The writer has to follow the link and replace its target.
    QVERIFY(writeFileAtomic(link, "two"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFileBytes(real), QByteArray("two"));
    QCOMPARE(readFileBytes(link), QByteArray("two"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(real).constData(), &st) == 0);
    // The replacement is a new file, so the old permissions survive only if the writer carries
    // them over. The mask drops the file type bits that st_mode also holds.
    QCOMPARE(int(st.st_mode & 07777), 0640);

    // An empty file is a file too; a new file in a missing folder is an error, not a crash.
    QVERIFY(writeFileAtomic(real, QByteArray()));
    bool ok = false, exists = false;
    QVERIFY(readFileBytes(real, &ok, &exists).isEmpty());
    QVERIFY(ok && exists);
    const WriteResult r = writeFileAtomic(tmp.filePath("none/x.dat"), "x");
    QVERIFY(!r.ok);
    QCOMPARE(r.errorCode, ENOENT);
}

void TestAtomicFile::refusesToReplaceWhatIsNotAFile()
{
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("Schedule.dat"));
    WriteResult r = writeFileAtomic(tmp.filePath("Schedule.dat"), "x");
    QVERIFY(!r.ok);
    QCOMPARE(r.errorCode, EISDIR);
    QVERIFY(QFileInfo(tmp.filePath("Schedule.dat")).isDir());

    const QString fifo = tmp.filePath("Holiday.dat");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // rename would put a regular file in place of a FIFO without complaint, unlike a folder, so
    // this refusal depends on the writer looking at the type first.
    r = writeFileAtomic(fifo, "x");
    QVERIFY(!r.ok);
    QCOMPARE(r.errorCode, EINVAL);
    QCOMPARE(entries(tmp.path()), (QStringList{"Holiday.dat", "Schedule.dat"}));
}

void TestAtomicFile::staleTemporariesRemoved()
{
    QTemporaryDir tmp;
    // A writer that was killed: its process is gone.
    const pid_t child = ::fork();
    // The child leaves through _exit so that it does not run the test program's exit handlers or
    // flush its copied buffers. The parent then waits for it, since an unreaped child would still
    // hold its process number.
    if (child == 0)
        ::_exit(0);
    QVERIFY(child > 0);
    ::waitpid(child, nullptr, 0);
    // The process number stands between the target's name and the random part; it is what tells a
    // dead writer's file from a live one's.
    const QString dead = tmp.filePath(QStringLiteral(".zetto.zte.%1-abcdefgh.zt-tmp").arg(child));
    // A live writer (this process) that is still writing: kept.
    const QString live = tmp.filePath(QStringLiteral(".zetto1.zte.%1-abcdefgh.zt-tmp").arg(::getpid()));
    // Not ours at all: kept whatever it is.
    const QString other = tmp.filePath(".zetto.zte.zt-tmp");
    for (const QString &p : {dead, live, other})
        QVERIFY(writeFileAtomic(p, "partial"));

    // The write goes to another name, zetto2.zte, so the clean-up covers the folder and not just
    // leftovers of the file being written.
    QVERIFY(writeFileAtomic(tmp.filePath("zetto2.zte"), "memo"));
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(live));
    QVERIFY(QFileInfo::exists(other));

    // An hour-old one is removed even when a process of that number runs again.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * 3600);
    QFile f(live);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    f.close();
    // Only live is counted: it is now two hours old, so the running process no longer protects it.
    // The name in other has no process number and is passed over at any age.
    QCOMPARE(removeStaleTemporaries(tmp.path()), 1);
    QCOMPARE(entries(tmp.path()), (QStringList{".zetto.zte.zt-tmp", "zetto2.zte"}));
}

void TestAtomicFile::readers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("通常のファイルではありません");
    QTest::newRow("regular file") << "file" << true << true << QByteArray("data\r\n") << QString();
    QTest::newRow("empty file") << "empty" << true << true << QByteArray() << QString();
    QTest::newRow("link to a file") << "link" << true << true << QByteArray("data\r\n") << QString();
    // A missing file is no failure: exists is false but ok stays true, so callers can tell a first
    // start from a file that cannot be read. A link to nowhere counts the same.
    QTest::newRow("missing") << "missing" << false << true << QByteArray() << QString();
    QTest::newRow("dangling link") << "dangling" << false << true << QByteArray() << QString();
    // A plain blocking open for reading would wait here until some writer came.
    QTest::newRow("FIFO with no writer") << "fifo" << true << false << QByteArray() << notRegular;
    QTest::newRow("socket") << "socket" << true << false << QByteArray() << notRegular;
    QTest::newRow("device") << "device" << true << false << QByteArray() << notRegular;
    QTest::newRow("link to a device") << "devlink" << true << false << QByteArray() << notRegular;
    QTest::newRow("folder") << "folder" << true << false << QByteArray() << notRegular;
}

void TestAtomicFile::readers()
{
    QFETCH(QString, kind);
    QFETCH(bool, exists);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("Schedule.dat");
    const QByteArray name = QFile::encodeName(path);
    int sock = -1;
    if (kind == "file" || kind == "link") {
        QVERIFY(writeFileAtomic(tmp.filePath("target"), "data\r\n"));
        if (kind == "link")
            QVERIFY(QFile::link("target", path));
        else
            QVERIFY(QFile::rename(tmp.filePath("target"), path));
    } else if (kind == "empty") {
        QVERIFY(writeFileAtomic(path, QByteArray()));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link("nowhere", path));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == "socket") {
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(sock >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The path must leave one byte of sun_path for the closing zero, hence >= and not >.
        if (name.size() >= qsizetype(sizeof addr.sun_path))
            QSKIP("temporary path too long for a socket");
        qstrcpy(addr.sun_path, name.constData());
        QVERIFY(::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0);
        QVERIFY(::listen(sock, 1) == 0);
    } else if (kind == "device") {
        // A character device like /dev/zero, which would read without end.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            QSKIP("cannot make a device node here");
    } else if (kind == "devlink") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "folder") {
        QVERIFY(QDir(tmp.path()).mkdir("Schedule.dat"));
    }

    const ReadResult r = readFile(path);  // returning at all shows it did not block
    if (sock >= 0)
        ::close(sock);
    QCOMPARE(r.exists, exists);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.bytes, bytes);
    if (!reason.isEmpty())
        QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    // Both start as the opposite of what is expected, so an output that readFileBytes never sets
    // fails the compare.
    bool bOk = !ok, bExists = !exists;
    QCOMPARE(readFileBytes(path, &bOk, &bExists), bytes);
    QCOMPARE(bOk, ok);
    QCOMPARE(bExists, exists);
}

void TestAtomicFile::copyRefusesSpecialFiles()
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath("pipe");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const WriteResult r = copyFileAtomic(fifo, tmp.filePath("copy"));
    QVERIFY(!r.ok);
    QVERIFY(!QFileInfo::exists(tmp.filePath("copy")));
    // Unlike readFile, a copy treats a missing source as an error, because there is nothing to
    // copy.
    QVERIFY(copyFileAtomic(tmp.filePath("none"), tmp.filePath("copy")).errorCode == ENOENT);
}

void TestAtomicFile::failureText_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full") << ENOSPC << true << "空き容量がありません";
    QTest::newRow("quota") << EDQUOT << true << "空き容量がありません";
    QTest::newRow("no permission") << EACCES << true << "書き込む権限がありません";
    QTest::newRow("not permitted") << EPERM << true << "書き込む権限がありません";
    QTest::newRow("read-only") << EROFS << true << "読み取り専用";
    QTest::newRow("no folder") << ENOENT << true << "フォルダーがありません";
    QTest::newRow("folder in the way") << EISDIR << true << "同じ名前のフォルダーがあります";
    QTest::newRow("device error") << EIO << true << "ディスクの読み書きでエラーが起きました";
    QTest::newRow("name too long") << ENAMETOOLONG << true << "長すぎます";
    QTest::newRow("exists") << EEXIST << true << "同じ名前のファイルがすでにあります";
    QTest::newRow("busy") << ETXTBSY << true << "ほかのプログラムが使用中です";
    // ECHILD stands for a code without a text of its own: the message falls back to the number, so
    // the user still has something to quote.
    QTest::newRow("unknown to the table") << ECHILD << true << QStringLiteral("エラー番号 %1").arg(ECHILD);
    QTest::newRow("read: no permission") << EACCES << false << "読む権限がありません";
    QTest::newRow("read: device error") << EIO << false << "ディスクの読み書きでエラーが起きました";
    QTest::newRow("read: unknown") << ECHILD << false << QStringLiteral("エラー番号 %1").arg(ECHILD);
}

// The message says why in Japanese; the system's English text is only its last line, a detail.
void TestAtomicFile::failureText()
{
    QFETCH(int, errorCode);
    QFETCH(bool, writing);
    QFETCH(QString, reason);
    const QString path = "/home/user/Zetto/zetto.zte";
    QString text;
    if (writing) {
        WriteResult r;
        r.errorCode = errorCode;
        // Built with an English step name, the path and the system's text, to show that none of
        // the English reaches the body of the message.
        r.error = "rename /home/user/Zetto/zetto.zte: " + qt_error_string(errorCode);
        text = writeFailureText(path, r);
    } else {
        ReadResult r;
        r.exists = true;
        r.errorCode = errorCode;
        r.error = readFile(path + "/none").error;  // what the reader says: never English
        text = readFailureText(path, r);
    }
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("「zetto.zte」")));
    QVERIFY(text.contains(QStringLiteral("/home/user/Zetto")));
    QStringList lines = text.split(u'\n');
    // takeLast also removes the detail line, the one place where the system's own text is allowed,
    // so the check for Latin letters below sees only the rest.
    QCOMPARE(lines.takeLast(), QStringLiteral("（詳細: %1）").arg(qt_error_string(errorCode)));
    QString body = lines.join(u'\n');
    // The file name and the folder are Latin letters by right and are taken out before the check.
    body.remove(QStringLiteral("zetto.zte")).remove(QStringLiteral("/home/user/Zetto"));
    QVERIFY2(!body.contains(QRegularExpression("[A-Za-z]")), qPrintable(body));
}

// A reader's own reason is Japanese too, ready for a message.
void TestAtomicFile::readerReasonsAreJapanese()
{
    QTemporaryDir tmp;
    // 300 letters exceed the usual limit of 255 bytes for one name, so the lookup fails with
    // ENAMETOOLONG and not ENOENT. The letter check below also proves that the reason does not
    // repeat the path.
    const QString tooLong = tmp.filePath(QString(300, u'a'));
    const ReadResult r = readFile(tooLong + "/x");
    QVERIFY(!r.ok);
    QCOMPARE(r.errorCode, ENAMETOOLONG);
    QVERIFY2(!r.error.contains(QRegularExpression("[A-Za-z]")), qPrintable(r.error));
}

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
