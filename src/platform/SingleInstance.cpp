#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace zt {

SingleInstance::SingleInstance(const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = dir + QStringLiteral("/EX_Zetto.lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    // The program runs for days; never treat a live lock as stale because of its age.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() { release(); }

QString SingleInstance::socketPath() const
{
    QString path = m_path;
    path.chop(int(qstrlen(".lock")));
    return path + QStringLiteral(".socket");
}

bool SingleInstance::tryAcquire()
{
    if (m_lock->isLocked())
        return true;
    // QLockFile checks whether the owning process still lives and removes a stale lock.
    return m_lock->tryLock(0);
}

void SingleInstance::release()
{
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}

}  // namespace zt
