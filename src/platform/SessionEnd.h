#pragma once
// The end of the desktop session: the session manager's commitDataRequest, SIGTERM and SIGHUP all
// arrive here, on the user-interface thread, as one signal.
#include <QObject>

class QSocketNotifier;

namespace zt {

class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

Q_SIGNALS:
    void sessionEnding();

private:
    void onSignalByte();
    QSocketNotifier *m_notifier = nullptr;
};

}  // namespace zt
