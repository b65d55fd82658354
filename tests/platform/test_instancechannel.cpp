// A later start reaching the running program: the request is heard once, a socket left by a
// killed run does not block the next one, a program still starting is waited for, and anything
// that is not our request is dropped without harm.
#include <QtTest>

#include <QLocalSocket>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/InstanceChannel.h"
#include "platform/SingleInstance.h"

using namespace zt;

namespace {

// Runs the later start on its own thread (it blocks) while this thread serves the socket.
bool askWhileServing(const QString &path, int timeoutMs)
{
    std::future<bool> asked = std::async(std::launch::async, [path, timeoutMs] {
        return askRunningInstanceToShow(path, timeoutMs);
    });
    while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return asked.get();
}

// A socket file nobody listens at, as a killed program leaves it.
bool leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof(addr.sun_path))
        return false;
    memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bound;
}

}  // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT

private slots:
    void socketBesideTheLock()
    {
        QTemporaryDir dir;
        SingleInstance instance(dir.path());
        QCOMPARE(instance.socketPath(), dir.path() + QStringLiteral("/EX_Zetto.socket"));
        QCOMPARE(QFileInfo(instance.socketPath()).path(), QFileInfo(instance.lockPath()).path());
    }

    void laterStart_data()
    {
        QTest::addColumn<QString>("before");   // what the folder holds before the program listens
        QTest::addColumn<int>("listenAfterMs"); // -1: nobody ever listens
        QTest::addColumn<bool>("answered");
        QTest::newRow("running program") << "" << 0 << true;
        QTest::newRow("socket left by a killed run") << "stale socket" << 0 << true;
        QTest::newRow("plain file in the socket's place") << "file" << 0 << true;
        QTest::newRow("program still starting") << "" << 400 << true;
        QTest::newRow("program that never listens") << "" << -1 << false;
    }
    void laterStart()
    {
        QFETCH(QString, before);
        QFETCH(int, listenAfterMs);
        QFETCH(bool, answered);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("EX_Zetto.socket"));
        if (before == QLatin1String("stale socket")) {
            QVERIFY(leaveDeadSocket(path));
            QVERIFY(QFileInfo::exists(path));
        } else if (before == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a socket");
        }

        InstanceServer server(path);
        QSignalSpy shown(&server, &InstanceServer::showRequested);
        if (listenAfterMs == 0)
            QVERIFY(server.listen());
        else if (listenAfterMs > 0)
            QTimer::singleShot(listenAfterMs, &server, [&server] { QVERIFY(server.listen()); });

        QElapsedTimer t;
        t.start();
        QCOMPARE(askWhileServing(path, answered ? 5000 : 600), answered);
        QCOMPARE(shown.count(), answered ? 1 : 0);
        if (!answered)
            QVERIFY2(t.elapsed() < 3000, "a later start must give up by its deadline");
    }

    void foreignBytesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("other command") << QByteArray("quit\n");
        QTest::newRow("show without line end") << QByteArray("show");
        QTest::newRow("long line") << QByteArray(4096, 'x');
        QTest::newRow("show inside a longer line") << QByteArray("show please\n");
    }
    void foreignBytesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("EX_Zetto.socket"));
        InstanceServer server(path);
        QVERIFY(server.listen());
        QSignalSpy shown(&server, &InstanceServer::showRequested);

        QLocalSocket stranger;
        stranger.connectToServer(path);
        QVERIFY(stranger.waitForConnected(2000));
        stranger.write(bytes);
        QVERIFY(stranger.waitForBytesWritten(2000));
        stranger.disconnectFromServer();
        // The server goes on answering the real request afterwards, and only that one shows.
        QVERIFY(askWhileServing(path, 5000));
        QCOMPARE(shown.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "test_instancechannel.moc"
