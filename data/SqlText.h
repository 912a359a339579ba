#pragma once

#include <QString>

// An identifier for a statement text: double-quoted, inner quotes doubled. Table and field
// names reach statements only through here, and only names the program knows.
inline QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
