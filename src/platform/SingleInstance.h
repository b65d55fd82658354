#pragma once
// One process per user session: a lock file named after "EX_Zetto" in the runtime folder.
#include <QLockFile>
#include <QString>
#include <memory>

namespace zt {

class SingleInstance {
public:
    // folder empty: the user's runtime folder.
    explicit SingleInstance(const QString &folder = QString());
    ~SingleInstance();
    // True when this process now holds the lock. A lock left by a killed process is taken over.
    bool tryAcquire();
    void release();
    QString lockPath() const { return m_path; }
    // Where the holder of the lock listens for later starts (see InstanceChannel.h).
    QString socketPath() const;

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace zt
