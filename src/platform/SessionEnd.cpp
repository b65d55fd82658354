/*
 * Turns SIGTERM, SIGHUP and the session manager's commit request into the one sessionEnding
 * signal. The signal handler only writes a byte to a socket pair; a notifier on the other end then
 * wakes the event loop, where emitting is allowed. The pair is file-wide because a signal handler
 * receives no object.
 */
#include "platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zt {

namespace {
int gSignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe; the notifier does the rest on the
// user-interface thread.
void onUnixSignal(int)
{
    const char b = 1;
    const ssize_t n = ::write(gSignalPipe[0], &b, 1);
    (void)n;
}
}  // namespace

SessionEnd::SessionEnd(QObject *parent) : QObject(parent)
{
    // The handlers go in only once the pair exists; if it cannot be made, both signals keep their
    // previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) == 0) {
        ::fcntl(gSignalPipe[0], F_SETFL, O_NONBLOCK);
        ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
        m_notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::onSignalByte);
        struct sigaction sa = {};
        sa.sa_handler = onUnixSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
    }
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { Q_EMIT sessionEnding(); }, Qt::DirectConnection);
    }
}

SessionEnd::~SessionEnd()
{
    // Default actions return before the descriptors close, so a later signal cannot write to a
    // closed one.
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    for (int &fd : gSignalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SessionEnd::onSignalByte()
{
    char buf[16];
    // Non-blocking, so the loop ends once drained; signals that arrived together give one
    // emission.
    while (::read(gSignalPipe[1], buf, sizeof buf) > 0) {
    }
    Q_EMIT sessionEnding();
}

}  // namespace zt
