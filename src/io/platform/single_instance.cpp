/*
 * Holds a lock file for as long as this object lives, so a second copy fails in TryAcquire().
 */
#include "io/platform/single_instance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString &lockPath)
    : m_lock(std::make_unique<QLockFile>(lockPath))
{
    m_lock->setStaleLockTime(0);  // only a dead holder's lock is stale
}

QString SingleInstance::DefaultLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("cuisun.lock"));
}

bool SingleInstance::TryAcquire()
{
    // QLockFile must not be locked twice, so a repeated call answers from isLocked(); 0 means no
    // waiting.
    return m_lock->isLocked() || m_lock->tryLock(0);
}
