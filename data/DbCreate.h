#pragma once

#include <QDate>
#include <QString>

// Makes sure, before the data module opens anything, that the alias of the data folder
// exists, that the folder and every table with its indexes exist, and that tables of older
// versions carry the fields of this one. Runs at every start and is cheap when all is there.
namespace DbCreate {

constexpr int CurrentVersion = 330;

struct Outcome
{
    bool ok = false;
    // shown before the program ends; empty when it ends silently
    QString message;
    QString dataFolder;
};

// Creation step: engine, alias, data folder, missing tables and indexes, the default Setup
// row. Sets which tables this run created, for the upgrade step.
struct Created
{
    bool gomast = false;
    bool setup = false;
    bool temp = false;
};
Outcome createStep(const QDate &today, Created *created);
// Upgrade step: fields added by later versions, then "VerInfo"/"Ver" = 330.
Outcome upgradeStep(const QString &dataFolder, const Created &created);
// both, in order
Outcome run(const QDate &today);

// The data folder named by the alias FmData; empty when the alias or its path is missing.
QString aliasDataFolder();
// The photo folder that belongs to a data folder: a path component "Data" becomes "Images".
QString photoFolderFor(const QString &dataFolder);

} // namespace DbCreate
