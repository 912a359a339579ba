#pragma once

#include "data/RowStore.h"
#include "data/TDataSet.h"

#include <QStringList>
#include <QVariantMap>

class TDatabase;

// A statement of the store with named parameters (":sDate"), always bound as values.
// open() reads every result row so that grids, sums and sends can walk them freely;
// execSql() runs a statement that returns no rows.
class TQuery : public TDataSet
{
    Q_OBJECT
public:
    explicit TQuery(TDatabase &db, QObject *parent = nullptr);

    // the statement text, as lines
    QStringList &sql() { return m_sql; }
    void setSql(const QString &text);
    void addLine(const QString &line) { m_sql << line; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    void setParam(const QString &name, const QVariant &value); // name without the colon
    void clearParams() { m_params.clear(); }
    const QVariantMap &params() const { return m_params; }

    bool open();
    bool execSql();
    void close();
    bool isActive() const override { return m_active; }
    int rowsAffected() const { return m_affected; }
    QString lastError() const { return m_error; }

    // navigation over the result
    int recordCount() const override { return m_store.rowCount(); }
    int currentIndex() const override { return m_pos; }
    bool moveTo(int row) override;
    bool first() { return moveTo(0); }
    bool next();
    bool eof() const { return m_eof || m_store.rowCount() == 0; }
    QVector<QVariant> rowValues(int row) const override;
    QVariant cellValue(int row, int col) const override;

    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double num(const QString &field) const;
    qint64 integer(const QString &field) const;

private:
    bool prepareAndBind(class QSqlQuery &q);
    bool run(QSqlQuery &q); // prepared, bound and executed; false with lastError()
    bool openFast(struct sqlite3 *handle);
    bool opened(); // the result is read: views hear of it

    TDatabase &m_db;
    QStringList m_sql;
    QVariantMap m_params;
    RowStore m_store; // the result
    int m_pos = -1;
    bool m_eof = false;
    bool m_active = false;
    int m_affected = 0;
    QString m_error;
};
