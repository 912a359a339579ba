#pragma once

// What the data-management tests share: real archives read back by unzip, folders compared
// byte for byte, tables compared row by row, and the hostile archives made by Python's zipfile.

#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/TDatabase.h"
#include "data/uDm.h"
#include "support/TestData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTest>

namespace DataTest {

inline QString scriptFolder()
{
    return QStringLiteral(FIT_DATAMGMT_TESTS);
}

// runs a program to its end; its standard output, or a null string when it failed
inline QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    if (p.exitStatus() != QProcess::NormalExit || (!exitCode && p.exitCode() != 0)) {
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
        return {};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return out.isNull() ? QStringLiteral("") : out; // null only on failure
}

// the names in an archive, as unzip reads them
inline QStringList zipNames(const QString &archive)
{
    return run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every file and folder below `folder`, with the digest of each file's bytes.
inline QMap<QString, QByteArray> digest(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray value = QByteArrayLiteral("dir");
        if (info.isFile()) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                value = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        }
        out.insert(base.relativeFilePath(path), value);
    }
    return out;
}

// Every row of every table of the schema, table by table, in the order of their identities.
inline QMap<QString, QStringList> tables(TDatabase &db)
{
    QMap<QString, QStringList> out;
    for (const Schema::TableDef &t : Schema::tables())
        out.insert(
            t.name,
            TestData::rows(
                db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdent(t.name))));
    return out;
}

inline QMap<QString, QStringList> tablesOfFolder(const QString &dataFolder)
{
    TDatabase db;
    if (!db.open(dataFolder))
        return {};
    return tables(db);
}

// Compares table by table, so that a failure names the table.
inline bool sameTables(const QMap<QString, QStringList> &a, const QMap<QString, QStringList> &b)
{
    if (a.keys() != b.keys()) {
        qWarning("tables differ: %s / %s", qPrintable(a.keys().join(',')),
                 qPrintable(b.keys().join(',')));
        return false;
    }
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (it.value() != b.value(it.key())) {
            qWarning("table %s differs: %lld rows / %lld rows", qPrintable(it.key()),
                     qint64(it.value().size()), qint64(b.value(it.key()).size()));
            return false;
        }
    }
    return true;
}

// A member with one goods sale, as the desk would leave them.
inline bool addMemberWithSale(TDm &dm, const QString &gono, const QString &name, double amount)
{
    return TestData::addMember(dm, gono, name,
                               {{QStringLiteral("Gubun"), QStringLiteral("일반회원")},
                                {QStringLiteral("OutPay"), amount}}) &&
           TestData::addRow(dm.DbInout, {{QStringLiteral("Gono"), gono},
                                         {QStringLiteral("Gdate"), QStringLiteral("2024-03-01")},
                                         {QStringLiteral("Gjong"), QStringLiteral("매출")},
                                         {QStringLiteral("OutPay"), amount}});
}

// A hostile archive of `kind` made from the real archive `base` (tests/datamgmt/hostile_zip.py).
inline bool makeHostile(const QString &kind, const QString &out, const QString &base)
{
    int code = -1;
    run(QStringLiteral("/usr/bin/python3"),
        {scriptFolder() + QStringLiteral("/hostile_zip.py"), kind, out, base}, &code);
    return code == 0 && QFileInfo::exists(out);
}

} // namespace DataTest
