#pragma once
// One running copy per user: a lock file that the system releases when the
// holder dies, so a crash never blocks the next start.

#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance
{
public:
    explicit SingleInstance(const QString &lockPath = DefaultLockPath());
    // True when this process now holds the lock.
    bool TryAcquire();
    static QString DefaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};
