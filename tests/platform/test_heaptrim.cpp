// The freed heap goes back to the system when asked: blocks freed between blocks still in use
// stay resident until then.
#include <QFile>
#include <QtTest>

#include "platform/HeapTrim.h"

namespace {

qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4 : -1;
}

}  // namespace

class TestHeapTrim : public QObject {
    Q_OBJECT
private slots:
    void freedBlocksGoBack()
    {
#if !defined(__GLIBC__)
        QSKIP("only the GNU C library is asked to give freed pages back");
#endif
        if (residentKiB() < 0)
            QSKIP("no /proc/self/statm");
        // Thirty memo-sized buffers; every other one is freed, which leaves holes between the
        // ones still in use that the C library keeps.
        constexpr int kBlocks = 30, kSize = 100 * 1024;
        QList<QByteArray> blocks;
        for (int i = 0; i < kBlocks; ++i)
            blocks.append(QByteArray(kSize, char('a' + i % 26)));
        for (int i = 0; i < kBlocks; i += 2)
            blocks[i] = QByteArray();
        const qint64 before = residentKiB();
        zt::handBackFreedHeap();
        const qint64 after = residentKiB();
        QCOMPARE(blocks[1].size(), kSize);
        QVERIFY2(before - after > kBlocks / 2 * kSize / 1024 / 2,
                 qPrintable(QStringLiteral("%1 KiB -> %2 KiB").arg(before).arg(after)));
    }
};

QTEST_APPLESS_MAIN(TestHeapTrim)
#include "test_heaptrim.moc"
