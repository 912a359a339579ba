/*
 * Gives each test its own temporary program folder. The constructor points the program folder and
 * the store configuration into it, createData runs the production creation step for a given day,
 * and dm() opens one data module over the data folder on first use. The destructor drops that
 * module before the folder is removed.
 */
#include "TestEnv.h"

#include "UnknownFieldGuard.h"
#include "base/AppPaths.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"
#include "data/uDm.h"

#include <QDir>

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
    // Opened lazily and kept, so every later call returns the same module; openDm() makes a
    // separate one on each call.
    if (!m_dm)
        m_dm = openDm();
    return *m_dm;
}

std::unique_ptr<TDm> TestEnv::openDm()
{
    // Installed again here because install() keeps the handler it replaces only when that handler
    // is not its own.
    UnknownFieldGuard::install();
    auto dm = std::make_unique<TDm>();
    if (!dm->open(dataFolder()))
        qWarning("data module: %s", qPrintable(dm->lastError()));
    return dm;
}
