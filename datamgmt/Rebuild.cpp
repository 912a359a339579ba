/*
 * Rebuilds the database in place. While the data module is still open, run resolves each table
 * object of tableOrder to its table name. It then closes the module and runs one VACUUM and a
 * REINDEX per table on an exclusive connection. Afterwards it reopens the data module whether or
 * not the rebuild succeeded.
 */
#include "datamgmt/Rebuild.h"

#include "data/DbFile.h"
#include "data/SqlText.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"
#include "datamgmt/Restore.h"

#include <QDir>

namespace Rebuild {

QStringList tableOrder()
{
    // This order also sets the progress total of 22 and the object name put in front of a table's
    // error.
    return {"DbGomast",   "DbSetUp",   "DbUser",    "DbDamdang",     "DbVisit", "DbProgram",
            "DbRegistry", "DbGubun",   "DbDaesang", "DbProgramTime", "DbWeek",  "DbSangMast",
            "DbInout",    "DbInout2",  "DbInout3",  "DbTicket",      "DbRaca",  "DbRacaUsed",
            "DbAccount",  "DbGaejung", "DbTemp",    "DbUserList"};
}

OpResult run(TDm &dm, const std::function<void(int done, int total)> &progress,
             const std::function<void()> &keepAlive)
{
    const QString folder = dm.dataFolder();
    const QStringList order = tableOrder();
    QStringList tables;
    for (const QString &object : order) {
        TTable *t = dm.table(object);
        // A missing table object stops the run before anything is closed; the failure message is
        // the object's name alone.
        if (!t)
            return OpResult::failure(object);
        tables << t->tableName();
    }
    if (progress)
        progress(0, int(order.size()));

    // The data module's own connection must go before the database can be held alone.
    dm.closeAllTables();
    dm.Database.close();
    QString failed;
    {
        // alone exists only inside this block, so it is gone before the data module reopens.
        DbFile::ExclusiveConnection alone;
        const auto held = alone.open(QDir(folder).filePath(Backup::databaseName()));
        if (held == DbFile::ExclusiveConnection::Outcome::Busy) {
            failed = Restore::busyMessage();
        } else if (held == DbFile::ExclusiveConnection::Outcome::Failed) {
            failed = StoreErrorText(alone.lastError());
        } else {
            alone.setKeepAlive(keepAlive);
            // the space of deleted rows goes once for the whole file
            if (!alone.exec(QStringLiteral("VACUUM")))
                failed = StoreErrorText(alone.lastError());
            // The loop stops at the first failure, and a failed VACUUM skips every REINDEX.
            // Progress is reported after each table, for example (1, 22) after the first.
            for (int i = 0; failed.isEmpty() && i < tables.size(); ++i) {
                if (!alone.exec(QStringLiteral("REINDEX %1").arg(quoteIdent(tables.at(i))))) {
                    failed = order.at(i) + QStringLiteral(": ") + StoreErrorText(alone.lastError());
                } else if (progress) {
                    progress(i + 1, int(order.size()));
                }
            }
        }
    }
    if (!dm.open(folder))
        return OpResult::storeFailure(failed.isEmpty() ? dm.lastError() : failed);
    return failed.isEmpty() ? OpResult::success() : OpResult::failure(failed);
}

QString doneMessage()
{
    return QStringLiteral("완료되었습니다.");
}

} // namespace Rebuild
