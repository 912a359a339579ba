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

// A typed text searched as a part of a field: "LIKE :p ESCAPE '\'" with the parameter bound
// to likeContains(text). The text's own "%" and "_" (and "\") match themselves, not any text.
inline const QString LikeEscape = QStringLiteral(" ESCAPE '\\'");
inline QString likeContains(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}
