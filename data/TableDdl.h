#pragma once

#include "data/Schema.h"

#include <QString>

class TDatabase;

// Statements that make and change tables of the store.
namespace TableDdl {

QString columnType(const Schema::FieldDef &field);
bool createTable(TDatabase &db, const Schema::TableDef &table, QString *error);
// Creates the indexes of the table that do not exist yet; true when none was missing or
// all were made.
bool createMissingIndexes(TDatabase &db, const Schema::TableDef &table, QString *error);
// Rewrites the table without free pages and rebuilds its indexes.
bool pack(TDatabase &db, const QString &table, QString *error);

} // namespace TableDdl

// Changes one field of an existing table, keeping its rows and every other field.
class TParadoxChange
{
public:
    TParadoxChange(TDatabase &db, QString tableName);

    bool renameField(const QString &field, const QString &newName);
    // Text longer than a smaller size is cut by the CP949 rule.
    bool resizeField(const QString &field, int newSize);
    QString lastError() const { return m_error; }

private:
    TDatabase &m_db;
    QString m_table;
    QString m_error;
};
