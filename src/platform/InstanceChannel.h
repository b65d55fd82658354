#pragma once
// How a later start reaches the running program: a local socket beside the single-instance lock.
// The later start asks the running one to show its window, then ends; the running one answers
// each request after handing it on, so the later start knows it was heard.
// Plain local sockets (Unix domain, this user only): a running program pays for no network
// library to be told one word.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <map>

class QSocketNotifier;

namespace zt {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(const QString &socketPath, QObject *parent = nullptr);
    ~InstanceServer() override;
    // Starts listening. Only the holder of the lock calls this, so a socket file left by a killed
    // run is removed first. False (and the reason) when the socket cannot be made: the program
    // runs on, later starts simply end as they always did.
    bool listen(QString *error = nullptr);
    QString socketPath() const { return m_path; }

signals:
    // A later start asked for the main window.
    void showRequested();

private:
    struct Caller {
        QSocketNotifier *notifier = nullptr;
        QByteArray line;
    };
    void onNewConnection();
    void onReadyRead(int fd);
    void dropCaller(int fd);

    QString m_path;
    int m_listenFd = -1;
    QSocketNotifier *m_listenNotifier = nullptr;
    std::map<int, Caller> m_callers;
};

// A later start: asks the running program to show its window and waits up to timeoutMs for its
// answer (the running program may still be starting, so a refused connection is tried again
// until then). True when the running program answered.
bool askRunningInstanceToShow(const QString &socketPath, int timeoutMs);

}  // namespace zt
