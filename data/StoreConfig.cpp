/*
 * Finds the alias configuration file and reads or writes its sections. configFile() picks, in
 * order, the path given to setConfigFile, the first fitstore.cfg that QStandardPaths locates under
 * the generic configuration folders, or a path in the user's writable configuration folder; every
 * other function goes through it, so an override set first redirects them all. Section names come
 * from a direct scan of the lines, while keys and values go through TIniFile.
 */
#include "data/StoreConfig.h"

#include "base/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace StoreConfig {
namespace {
// Function-local static holding the override path for the life of the program; empty means no
// override.
QString &overrideFile()
{
    static QString file;
    return file;
}
const QString kRelative = QStringLiteral("fitmora/fitstore.cfg");
} // namespace

QString configFile()
{
    if (!overrideFile().isEmpty())
        return overrideFile();
    const QString found = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, kRelative);
    if (!found.isEmpty())
        return found;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(kRelative);
}

void setConfigFile(const QString &file)
{
    overrideFile() = file;
}

QStringList aliasNames()
{
    QStringList names;
    QFile f(configFile());
    if (!f.open(QIODevice::ReadOnly))
        return names;
    // Lines are trimmed, so an indented "[Name]" still counts; the inner text is taken untrimmed,
    // in file order, with duplicates kept.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            names << t.mid(1, t.size() - 2);
    }
    return names;
}

QMap<QString, QString> aliasParams(const QString &alias)
{
    QMap<QString, QString> params;
    TIniFile ini(configFile());
    // The match trims the stored name and ignores case, so a section "[ Main ]" answers "main";
    // only the first match is read. Keys are upper-cased so callers can look up "PATH" whatever
    // case the file uses.
    for (const QString &name : aliasNames()) {
        if (name.trimmed().compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &key : ini.readSection(name))
            params.insert(key.toUpper(), ini.readString(name, key));
        break;
    }
    return params;
}

bool addAlias(const QString &alias, const QMap<QString, QString> &params, QString *error)
{
    const QString file = configFile();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(QFileInfo(file).absolutePath());
        return false;
    }
    // the alias lands whole in one write: a start killed half-way through must not leave a
    // section without its PATH, which every later start would find and refuse
    TIniFile ini(file);
    ini.beginUpdate();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ini.writeString(alias, it.key(), it.value());
    if (!ini.endUpdate()) {
        if (error)
            *error = ini.lastError();
        return false;
    }
    return true;
}

} // namespace StoreConfig
