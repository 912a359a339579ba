#include "TestEnv.h"

#include "UnknownFieldGuard.h"
#include "base/AppPaths.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"
#include "data/uDm.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

TestEnv::TestEnv()
{
    UnknownFieldGuard::install();
    AppPaths::setProgramFolder(m_dir.path());
    StoreConfig::setConfigFile(QDir(m_dir.path()).filePath(QStringLiteral("store/fitstore.cfg")));
}

TestEnv::~TestEnv()
{
    m_dm.reset();
}

QString TestEnv::dataFolder() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Data"));
}

QString TestEnv::path(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

bool TestEnv::createData(const QDate &today)
{
    const DbCreate::Outcome o = DbCreate::run(today);
    if (!o.ok)
        qWarning("creation failed: %s", qPrintable(o.message));
    return o.ok;
}

TDm &TestEnv::dm()
{
    if (!m_dm)
        m_dm = openDm();
    return *m_dm;
}

std::unique_ptr<TDm> TestEnv::openDm()
{
    UnknownFieldGuard::install();
    auto dm = std::make_unique<TDm>();
    if (!dm->open(dataFolder()))
        qWarning("data module: %s", qPrintable(dm->lastError()));
    return dm;
}

Unwritable::Unwritable(QString path)
    : m_path(std::move(path))
{
    if (::geteuid() == 0) {
        m_attribute = true;
        m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
        return;
    }
    m_permissions = int(QFile::permissions(m_path));
    const auto writes = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther;
    m_ok = QFile::setPermissions(m_path, QFileDevice::Permissions(m_permissions) & ~writes);
}

Unwritable::~Unwritable()
{
    if (!m_ok)
        return;
    if (m_attribute)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFileDevice::Permissions(m_permissions));
}
