#include "platform/InstanceGuard.h"

#include <QDir>
#include <QLockFile>

InstanceGuard::InstanceGuard(const QString &name)
    : m_path(QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock")))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    m_lock->setStaleLockTime(0); // only a dead owner's lock is stale
    m_acquired = m_lock->tryLock(0);
}

InstanceGuard::~InstanceGuard()
{
    if (m_acquired)
        m_lock->unlock();
}
