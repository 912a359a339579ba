#pragma once

#include "data/FastSql.h"
#include "data/Schema.h"
#include "data/TDataSet.h"

#include <QCache>
#include <QPointer>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

class TDatabase;

// One table object: a table of the store seen in the order of an index (or of a field list),
// optionally limited to the rows of the master's current member, with a current row that
// can be read, edited, appended, posted and deleted. Every post and delete is committed at
// once unless a TTransaction is open.
//
// Several desks share the store, so the row shown may have changed or gone since it was
// read. edit() reads the stored row afresh; a post writes only the fields that were set, and
// a running total (a member's visits, sales, amount owed ...) as the change made to it
// ("OutPay = OutPay + 3000"), so that what another desk posted meanwhile stays. A row that
// another desk deleted is never edited, posted or deleted: the call fails with rowGoneText()
// and the view is reread.
class TTable : public TDataSet
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    TTable(TDatabase &db, const QString &tableName, QObject *parent = nullptr);
    ~TTable() override;

    QString tableName() const { return m_name; }
    TDatabase &database() const { return m_db; }

    // Active order: a secondary index by name (empty = the primary index), or a list of
    // fields separated by ';'. Setting one clears the other. Keeps the current row.
    void setIndexName(const QString &indexName);
    QString indexName() const { return m_indexName; }
    void setIndexFieldNames(const QString &fieldNames);
    QString indexFieldNames() const { return m_indexFieldNames; }
    // the fields of the active order
    QStringList orderFields() const;

    // Only the rows whose `field` equals the master's current `masterField`.
    void setMasterSource(TTable *master, const QString &field = QStringLiteral("Gono"),
                         const QString &masterField = QStringLiteral("Gono"));
    TTable *masterSource() const { return m_master; }

    bool open();
    void close();
    bool isActive() const override { return m_state != State::Inactive; }
    State state() const { return m_state; }
    QString lastError() const { return m_error; }

    // navigation
    bool first();
    bool last();
    bool next(); // at the last row: stays there and sets eof()
    bool prior();
    bool eof() const { return m_eof || m_keys.isEmpty(); }
    bool bof() const { return m_bof || m_keys.isEmpty(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    int recordCount() const override { return int(m_keys.size()); }
    int recNo() const { return m_pos + 1; } // 1-based, 0 when empty
    int currentIndex() const override { return m_pos; }
    bool moveTo(int row) override;
    qint64 rowId() const; // identity of the current row, -1 when none
    bool gotoRowId(qint64 id);

    // First row in the active order whose fields equal the values (case-insensitive for
    // text; with partial, text fields need only begin with the value). Moves there.
    bool locate(const QString &field, const QVariant &value, bool partial = false);
    bool locate(const QStringList &fields, const QVariantList &values, bool partial = false);
    // First row at or after the key in the order of the active index; the last row when
    // every key is smaller.
    bool findNearest(const QVariantList &keyValues);
    // Row whose active-index fields equal the key exactly.
    bool findKey(const QVariantList &keyValues);

    // field access by name (case-insensitive)
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double num(const QString &field) const;
    qint64 integer(const QString &field) const;
    bool boolean(const QString &field) const;
    bool isNull(const QString &field) const;
    // Only in edit or insert state. Text is cut to the field's size in CP949 bytes.
    bool setValue(const QString &field, const QVariant &value);
    bool setText(const QString &field, const QString &value) { return setValue(field, value); }
    bool setNum(const QString &field, double value) { return setValue(field, value); }
    bool setInteger(const QString &field, qint64 value) { return setValue(field, value); }
    bool setBoolean(const QString &field, bool value) { return setValue(field, value); }
    bool clearField(const QString &field) { return setValue(field, QVariant()); }
    bool isModified(const QString &field) const;

    // editing
    bool append(); // a new row after the others; a linked detail gets the master's key
    bool edit();   // reads the stored row first; fails when it is gone
    bool post();
    void cancel();
    bool deleteRecord();
    bool refresh();
    // Reads the values of the rows again, keeping the rows and the position: for when a
    // statement of its own changed values but added or removed no row (cheaper than refresh()
    // on a large table).
    bool reread();
    bool emptyTable();
    // Posts a pending edit or insert; true when the table is in browse state afterwards.
    bool checkBrowseMode();
    // Edit state: reads the stored row again under the changes made so far, so that a rule
    // computed from the row (a member's status) sees what other desks posted meanwhile.
    // False when the row is gone (lastError() says so; the view is reread).
    bool rereadUnderEdit();

    // A pending edit or insert as it stands, to be taken up again after a unit that
    // included its post was undone: resume() starts the edit again on the stored row (or
    // appends again) and sets the same fields; a running total keeps the change that was
    // made to it.
    struct Pending
    {
        bool inserting = false;
        qint64 rowId = -1;
        QVector<QVariant> values;
        QVector<QVariant> original;
        QVector<bool> modified;
    };
    Pending pending() const;
    bool resume(const Pending &p);

    // The message of an edit, post or delete whose row another desk deleted.
    QString rowGoneText() const;
    bool isRunningTotal(int col) const { return col >= 0 && col < m_total.size() && m_total[col]; }

    QVector<QVariant> rowValues(int row) const override;
    QVector<QVariant> currentValues() const;

    // The statements this object runs, for the benchmarks' raw baselines: the keys of the
    // view (one parameter, the master's value, when linked), one row by row id, and the
    // first row of the view matching a condition.
    QString keySql() const;
    QString rowSql() const { return m_rowSql; }
    QString matchSql(const QString &where) const;

signals:
    void stateChanged();
    void afterPost();
    void afterDelete();

private:
    void loadFields();
    QString orderClause() const;
    QString whereClause() const; // "" or "WHERE ..."
    QVariant linkValue() const;
    bool loadKeys();
    enum class Fetch { Read, Gone, Failed };
    Fetch fetchCurrent();
    bool rowGone(); // sets the message and rereads the view; always false
    bool positionAt(int pos);
    bool reloadAndFind(qint64 id, int fallback);
    bool fail(const QSqlQuery &q);
    QVariant converted(int col, const QVariant &value) const;
    void setState(State s);
    void onMasterChanged();
    QString quotedTable() const;
    QString selectList() const;

    TDatabase &m_db;
    QString m_name;
    const Schema::TableDef *m_def = nullptr;
    QString m_indexName;
    QString m_indexFieldNames;
    QPointer<TTable> m_master;
    QString m_linkField;
    QString m_masterField;
    QVariant m_linkValue;
    bool m_linked = false;

    State m_state = State::Inactive;
    QString m_error;
    QVector<qint64> m_keys;
    int m_pos = -1;
    bool m_eof = false;
    bool m_bof = false;
    QVector<QVariant> m_buf;
    QVector<bool> m_modified;
    QVector<QVariant> m_saved; // the row as it was read by edit()
    QVector<bool> m_total;     // per field: a running total, posted as its change
    QVector<bool> m_resident;  // per field: a resident number, stored masked
    mutable QCache<qint64, QVector<QVariant>> m_cache;
    mutable QSqlQuery m_rowQuery;
    mutable FastSql m_fast; // SQLite connections: the hot paths skip Qt SQL
    QString m_rowSql;
    // rowid of the first row matching `where` in the active order, -1 when none
    // the rowid of the first row in the active order that matches, kNoMatch when none does,
    // kMatchFailed when the store refused the statement (lastError() says why)
    static constexpr qint64 kNoMatch = -1;
    static constexpr qint64 kMatchFailed = -2;
    qint64 firstMatch(const QString &where, const QVariantList &binds);
    // false when the store failed; `found` tells whether the row exists
    bool readRow(qint64 id, QVector<QVariant> &values, bool *found = nullptr) const;
    static constexpr qint64 WriteFailed = -2;
    // runs an INSERT, UPDATE or DELETE; the new row id, or WriteFailed with lastError()
    qint64 write(const QString &sql, const QVariantList &binds);
    int m_changes = 0; // rows the last write changed
};
