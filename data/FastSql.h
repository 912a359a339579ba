#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

// Prepared statements of the hot paths (reading keys and rows as the current member moves,
// locating a row) run straight on the SQLite connection under Qt SQL: the same connection
// and transaction, without a QVariant round trip per value. Statements are prepared once
// and kept until the table object closes.
class FastSql
{
public:
    // null when the connection is not SQLite
    static sqlite3 *handleOf(const QSqlDatabase &db);

    explicit FastSql(sqlite3 *db = nullptr)
        : m_db(db)
    {
    }
    ~FastSql();
    FastSql(const FastSql &) = delete;
    FastSql &operator=(const FastSql &) = delete;

    bool isValid() const { return m_db != nullptr; }
    void reset(sqlite3 *db);
    void clear(); // finalizes every statement

    // runs a statement; `each` gets a reader per row; false with error() on failure
    class Row
    {
    public:
        explicit Row(sqlite3_stmt *s)
            : m_s(s)
        {
        }
        qint64 integer(int col) const;
        QVariant value(int col) const;

    private:
        sqlite3_stmt *m_s;
    };
    template <typename F> bool run(const QString &sql, const QVariantList &binds, F each)
    {
        sqlite3_stmt *s = statement(sql);
        if (!s || !bind(s, binds))
            return false;
        bool ok = true;
        while (true) {
            const int rc = step(s);
            if (rc == 100) { // SQLITE_ROW
                if (!each(Row(s)))
                    break;
            } else {
                ok = rc == 101; // SQLITE_DONE
                break;
            }
        }
        finish(s, ok);
        return ok;
    }
    QString error() const { return m_error; }
    qint64 lastInsertId() const;
    // rows changed by the last INSERT, UPDATE or DELETE
    int changes() const;
    static bool isReadOnly(sqlite3 *db);

    // binds one value (1-based index) by its type: NULL, integer, real or text
    static int bindValue(sqlite3_stmt *s, int index, const QVariant &v);

private:
    sqlite3_stmt *statement(const QString &sql);
    bool bind(sqlite3_stmt *s, const QVariantList &binds);
    int step(sqlite3_stmt *s);
    void finish(sqlite3_stmt *s, bool ok);

    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    QString m_error;
};
