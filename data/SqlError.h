#pragma once

#include <QSqlError>
#include <QString>

// The store's own text of a Qt SQL error ("database or disk is full"), without the words
// Qt adds ("Unable to execute statement").
inline QString sqlErrorText(const QSqlError &e)
{
    const QString own = e.databaseText().trimmed();
    return own.isEmpty() ? e.text() : own;
}
