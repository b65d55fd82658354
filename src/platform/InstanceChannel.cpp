#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace zt {

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A request is one short line; anything longer is not from us and is dropped.
constexpr qint64 kMaxLine = 64;

}  // namespace

InstanceServer::InstanceServer(const QString &socketPath, QObject *parent)
    : QObject(parent), m_path(socketPath), m_server(new QLocalServer(this))
{
    // Only this user: the runtime folder is private already, the socket says so too.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(QString *error)
{
    if (m_server->isListening())
        return true;
    if (m_server->listen(m_path))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_path);
        if (m_server->listen(m_path))
            return true;
    }
    if (error)
        *error = m_server->errorString();
    return false;
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The request may have arrived with the connection.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void InstanceServer::onReadyRead(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxLine + 1);
    if (line == kShow) {
        emit showRequested();
        socket->write(kAnswer);
        socket->flush();
    }
    socket->disconnectFromServer();
}

bool askRunningInstanceToShow(const QString &socketPath, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        // Nobody listens yet: the running program holds the lock but is still starting.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
        if (deadline.hasExpired())
            return false;
    }
    socket.write(kShow);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() <= kMaxLine) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        answer += socket.read(kMaxLine);
    }
    return answer == kAnswer;
}

}  // namespace zt
