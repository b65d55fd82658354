#include "platform/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zt {

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A request is one short line; anything longer is not from us and is dropped.
constexpr qsizetype kMaxLine = 64;

bool addressOf(const QString &path, sockaddr_un *addr)
{
    std::memset(addr, 0, sizeof(*addr));
    addr->sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || size_t(name.size()) >= sizeof(addr->sun_path))
        return false;
    std::memcpy(addr->sun_path, name.constData(), size_t(name.size()));
    return true;
}

void closeFd(int fd)
{
    while (::close(fd) != 0 && errno == EINTR) {
    }
}

// Waits until fd is ready for events or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

InstanceServer::InstanceServer(const QString &socketPath, QObject *parent) : QObject(parent), m_path(socketPath) {}

InstanceServer::~InstanceServer()
{
    for (auto &[fd, caller] : m_callers) {
        delete caller.notifier;
        closeFd(fd);
    }
    if (m_listenFd >= 0) {
        delete m_listenNotifier;
        closeFd(m_listenFd);
        // The socket file goes with the program, as a later start expects of a program that ended.
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool InstanceServer::listen(QString *error)
{
    if (m_listenFd >= 0)
        return true;
    sockaddr_un addr;
    if (!addressOf(m_path, &addr)) {
        if (error)
            *error = QStringLiteral("ソケットの名前が長すぎます: ") + m_path;
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    int rc = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    if (rc != 0 && errno == EADDRINUSE) {
        // Left by a killed run (only the holder of the lock gets here): made again.
        ::unlink(addr.sun_path);
        rc = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
    }
    // Only this user: the runtime folder is private already, the socket says so too.
    if (rc == 0)
        rc = ::chmod(addr.sun_path, S_IRUSR | S_IWUSR);
    if (rc == 0)
        rc = ::listen(fd, 8);
    if (rc != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        closeFd(fd);
        return false;
    }
    m_listenFd = fd;
    m_listenNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &InstanceServer::onNewConnection);
    return true;
}

void InstanceServer::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // EAGAIN: every waiting caller taken
        }
        Caller &c = m_callers[fd];
        c.notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(c.notifier, &QSocketNotifier::activated, this, [this, fd] { onReadyRead(fd); });
        // The request may have arrived with the connection.
        onReadyRead(fd);
    }
}

void InstanceServer::onReadyRead(int fd)
{
    auto it = m_callers.find(fd);
    if (it == m_callers.end())
        return;
    QByteArray &line = it->second.line;
    char buf[256];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n > 0) {
            line.append(buf, qsizetype(n));
            if (line.contains('\n') || line.size() > kMaxLine)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;  // more to come
        dropCaller(fd);  // gone, or broken, before a whole line
        return;
    }
    const qsizetype end = line.indexOf('\n');
    if (end >= 0 && end < kMaxLine + 1 && line.left(end + 1) == kShow) {
        emit showRequested();
        ::send(fd, kAnswer.constData(), size_t(kAnswer.size()), MSG_NOSIGNAL);
    }
    dropCaller(fd);
}

void InstanceServer::dropCaller(int fd)
{
    auto it = m_callers.find(fd);
    if (it == m_callers.end())
        return;
    // Called from the notifier's own signal: it goes once that returns.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    m_callers.erase(it);
    closeFd(fd);
}

bool askRunningInstanceToShow(const QString &socketPath, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    sockaddr_un addr;
    if (!addressOf(socketPath, &addr))
        return false;
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0)
            break;
        closeFd(fd);
        fd = -1;
        // Nobody listens yet: the running program holds the lock but is still starting.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
        if (deadline.hasExpired())
            return false;
    }
    bool sent = ::send(fd, kShow.constData(), size_t(kShow.size()), MSG_NOSIGNAL) == kShow.size();
    QByteArray answer;
    while (sent && !answer.endsWith('\n') && answer.size() <= kMaxLine) {
        if (!waitFor(fd, POLLIN, deadline))
            break;
        char buf[64];
        const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buf, qsizetype(n));
    }
    closeFd(fd);
    return answer == kAnswer;
}

}  // namespace zt
