/*
 * Gathers the computer facts shown to the user. These are the OS name with kernel, the account
 * owner, an organisation name and the installed memory. It reads them from Qt, the passwd
 * database, a system file or environment variables.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace SystemInfo {

QString operatingSystem()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
}

QString owner()
{
    if (const passwd *pw = getpwuid(getuid())) {
        // The GECOS field may hold comma-separated parts; only the first, usually the full name,
        // is used, and a blank one falls back to the login name.
        const QString gecos = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0);
        if (!gecos.trimmed().isEmpty())
            return gecos.trimmed();
        return QString::fromLocal8Bit(pw->pw_name);
    }
    return qEnvironmentVariable("USER");
}

QString organisation()
{
    // a few distributions keep one for the whole machine
    QFile f(QStringLiteral("/etc/organization"));
    if (f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readLine()).trimmed();
    return qEnvironmentVariable("ORGANIZATION");
}

qint64 physicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    // Multiplying in 64 bits avoids overflow; for example 2,000,000 pages of 4096 bytes gives 7812
    // MB.
    return qint64(pages) * size / (1024 * 1024);
}

} // namespace SystemInfo
