// Posts Visit rows to a data folder one at a time and prints the identity of each row once
// its post has returned, so that a test can kill the process at any moment and check that
// every acknowledged row is on disk.
#include "base/AppPaths.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"
#include "data/uDm.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fit_poststream PROGRAM-FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    AppPaths::setProgramFolder(folder);
    StoreConfig::setConfigFile(QDir(folder).filePath(QStringLiteral("store/fitstore.cfg")));
    const DbCreate::Outcome o = DbCreate::run(QDate::currentDate());
    if (!o.ok)
        return 1;
    TDm dm;
    if (!dm.open(o.dataFolder))
        return 1;
    TTable *members = dm.DbGomast;
    if (members->isEmpty()) {
        members->append();
        members->setText(QStringLiteral("Gono"), QStringLiteral("00001"));
        members->post();
    }
    TTable *visits = dm.DbVisit;
    for (long i = 0;; ++i) {
        visits->append();
        visits->setText(QStringLiteral("InDate"), QStringLiteral("2024-01-01"));
        visits->setNum(QStringLiteral("Incount"), 1);
        if (!visits->post())
            return 1;
        std::printf("%lld\n", visits->integer(QStringLiteral("No")));
        std::fflush(stdout);
    }
}
