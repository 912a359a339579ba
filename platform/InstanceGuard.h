#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Only one copy of the program runs per machine: the first holds a lock file in the
// temporary folder; a second copy cannot take it and ends. A lock left by a copy that died
// is taken over.
class InstanceGuard
{
public:
    explicit InstanceGuard(const QString &name = QStringLiteral("Fitmora+"));
    ~InstanceGuard();
    bool acquired() const { return m_acquired; }
    QString lockFile() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};
