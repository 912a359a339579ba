#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class TDatabase;
class TDm;
class TTable;

// Rows put straight into a test's store, and rows read back from it by SQL. A failed statement
// is reported with the store's reason, so that the QVERIFY around a helper says why.
namespace TestData {

// A row of any table with the fields given, appended and posted through its table object.
bool addRow(TTable *table, const QVariantMap &fields);

// A member row with its number, its name and the fields given, and nothing else (the
// store's defaults for the rest).
bool addMember(TDm &dm, const QString &gono, const QString &name, const QVariantMap &fields = {});

// A member of `kind` as a new member starts: every running total 0 and the status of the
// kind ("Anyall" for a general member, "False" for the others); `fields` are set last and may
// change any of them. The member is current afterwards.
bool addNewMember(TDm &dm, const QString &gono, const QString &name,
                  const QString &kind = QStringLiteral("일반회원"), const QVariantMap &fields = {});

// Every row of a statement's result, its cells joined by "|": floating-point numbers with up
// to 15 significant digits (a whole amount without decimals), everything else as text. A
// statement that fails gives the one row "<error: ...>".
QStringList rows(TDm &dm, const QString &sql);
QStringList rows(TDatabase &db, const QString &sql);

// The first cell of the first row; null without one.
QVariant storedValue(TDm &dm, const QString &sql);
// The same as text; empty without one.
QString stored(TDm &dm, const QString &sql);

// The whole number in the first cell of the first row (SELECT COUNT(*) ...); -1 when the
// statement fails or gives no row.
int count(TDm &dm, const QString &sql);

} // namespace TestData
