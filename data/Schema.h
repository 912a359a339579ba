#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one declarative list of the 25 tables: fields in order with types, sizes, labels and
// hidden marks, and their indexes. It drives creation, upgrade, the table objects and grids.
namespace Schema {

enum class FieldType {
    Auto,    // identity assigned by the store on insert
    Alpha,   // text of at most `size` CP949 bytes
    Number,  // 64-bit floating point
    Integer, // 32-bit signed integer
    Logical, // Boolean
    Memo,    // text of any length
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0;  // bytes, for Alpha only
    QString label; // empty: the field name is shown
    bool hidden = false;

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool isNumeric() const
    {
        return type == FieldType::Number || type == FieldType::Integer || type == FieldType::Auto;
    }
};

struct IndexField
{
    QString name;
    bool descending = false;
};

struct IndexDef
{
    QString name; // empty for the primary index
    QList<IndexField> fields;
    bool unique = false;
};

struct TableDef
{
    QString name;
    QList<FieldDef> fields;
    IndexDef primary;        // fields of the primary index (the identity field in most tables)
    QList<IndexDef> indexes; // named secondary indexes, case-insensitive, in creation order

    const FieldDef *field(const QString &fieldName) const;
    const IndexDef *index(const QString &indexName) const;
    // the auto-increment identity field ("No" or "Num"), empty for Temp
    QString identityField() const;
};

// Every table, in the order the creation step walks them.
const QList<TableDef> &tables();
const TableDef *table(const QString &name);

// A running total: a member's count or amount that postings move up and down
// (Gomast.Incount, OutPay, MiPay ...). A post writes it as the change made to it.
bool isRunningTotal(const QString &table, const QString &field);
// A resident registration number (Gomast.Juno, Damdang.Juno): stored masked, whoever writes.
bool isResidentNumber(const QString &table, const QString &field);

// SQL name of a secondary index; index names of different tables may repeat in the schema
// ("IGono"), so the store prefixes them with the table name.
QString sqlIndexName(const QString &table, const QString &index);

// The data-module table objects in opening order.
struct ObjectDef
{
    QString object;       // DbGomast
    QString table;        // Gomast
    QString index;        // active index name, empty for primary or none
    bool masterLinked;    // Gono = DbGomast current Gono
    QString numberFormat; // display format of its number fields
};
const QList<ObjectDef> &dataModuleObjects();

} // namespace Schema
