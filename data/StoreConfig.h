#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The store's configuration of aliases: named entries that point to a data folder.
// It lives in fitstore.cfg under the XDG configuration folders: the first one found of
// $XDG_CONFIG_HOME/fitmora/fitstore.cfg (~/.config/...) and $XDG_CONFIG_DIRS/fitmora/
// fitstore.cfg (/etc/xdg/..., shared by every user of the machine); new aliases are saved to
// the user's file. Each alias is an INI section of its parameters (TYPE, PATH, ...).
namespace StoreConfig {

QString configFile();
// Tests use a file of their own.
void setConfigFile(const QString &file);

QStringList aliasNames();
// the alias's parameters; empty when the alias does not exist
QMap<QString, QString> aliasParams(const QString &alias);
bool addAlias(const QString &alias, const QMap<QString, QString> &params, QString *error);

} // namespace StoreConfig
