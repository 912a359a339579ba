/*
 * Runs SQL text with named parameters and holds the whole result in memory as a TDataSet. open()
 * reads through the raw SQLite handle when FastSql yields one, otherwise through QSqlQuery; both
 * paths type columns from their declared types, then from the first non-null value, append values
 * to m_store row by row and finish in opened(), which places the current row and signals views.
 * execSql runs a statement without result rows and keeps the affected count. Values set with
 * setParam persist across runs.
 */
#include "data/TQuery.h"

#include "base/StoreError.h"
#include "data/FastSql.h"
#include "data/SqlError.h"
#include "data/TDatabase.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

TQuery::TQuery(TDatabase &db, QObject *parent)
    : TDataSet(parent)
    , m_db(db)
{
}

void TQuery::setSql(const QString &text)
{
    m_sql = text.split(QLatin1Char('\n'));
}

void TQuery::setParam(const QString &name, const QVariant &value)
{
    QString n = name;
    // A leading colon is dropped, so setParam(":gono", v) and setParam("gono", v) fill the same
    // parameter.
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    m_params.insert(n, value);
}

bool TQuery::prepareAndBind(QSqlQuery &q)
{
    q.setForwardOnly(true);
    if (!q.prepare(sqlText())) {
        m_error = StoreErrorText(sqlErrorText(q.lastError()));
        return false;
    }
    // bind every parameter the statement names; a missing one is bound as NULL
    static const QRegularExpression re(QStringLiteral("(?<![:\\w]):([A-Za-z_][A-Za-z0-9_]*)"));
    const QString text = sqlText();
    QSet<QString> seen;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (seen.contains(name))
            continue;
        seen.insert(name);
        q.bindValue(QLatin1Char(':') + name, m_params.value(name));
    }
    return true;
}

bool TQuery::run(QSqlQuery &q)
{
    if (!prepareAndBind(q))
        return false;
    if (!q.exec()) {
        m_error = StoreErrorText(sqlErrorText(q.lastError()));
        return false;
    }
    return true;
}

namespace {

// Expressions carry no declared type: the first value that is not NULL tells. A real makes
// the column a number; an integer or a text leaves a declared number alone.
void noteFirstValue(TFieldInfo &f, bool &typed, Schema::FieldType seen)
{
    // Only the first non-null value of a column counts, and Logical columns never change.
    // Examples: declared INTEGER with first value 2.5 becomes Number; no declared type with first
    // value 3 becomes Integer; declared Number or Integer with a text first value keeps its type.
    if (typed || f.type == Schema::FieldType::Logical)
        return;
    typed = true;
    if (seen == Schema::FieldType::Number)
        f.type = Schema::FieldType::Number;
    else if (seen == Schema::FieldType::Integer && f.type != Schema::FieldType::Number)
        f.type = Schema::FieldType::Integer;
    else if (seen == Schema::FieldType::Alpha && f.type != Schema::FieldType::Number &&
             f.type != Schema::FieldType::Integer)
        f.type = Schema::FieldType::Alpha;
}

} // namespace

// Reads the result straight from the SQLite connection: report results can be hundreds of
// thousands of values, and the Qt SQL layer costs several times the statement itself.
bool TQuery::openFast(sqlite3 *handle)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sqlText().toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), text.size(), &stmt, nullptr) != SQLITE_OK) {
        m_error = StoreErrorText(QString::fromUtf8(sqlite3_errmsg(handle)));
        return false;
    }
    // Parameter indexes start at 1; name + 1 skips the prefix character, and an unnamed "?" has a
    // null name and binds as null.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const char *name = sqlite3_bind_parameter_name(stmt, i);
        FastSql::bindValue(stmt, i,
                           name ? m_params.value(QString::fromUtf8(name + 1)) : QVariant());
    }
    const int n = sqlite3_column_count(stmt);
    m_fields.clear();
    QVector<bool> typed(n, false);
    for (int i = 0; i < n; ++i) {
        TFieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        // An expression column has no declared type; the empty text falls through to Alpha until
        // its first value decides. "BOOL" also matches BOOLEAN and "INT" matches INTEGER.
        const QByteArray decl = QByteArray(sqlite3_column_decltype(stmt, i)).toUpper();
        if (decl.startsWith("BOOL")) {
            f.type = Schema::FieldType::Logical;
        } else if (decl.startsWith("FLOAT") || decl.startsWith("REAL") ||
                   decl.startsWith("DOUBLE")) {
            f.type = Schema::FieldType::Number;
        } else if (decl.startsWith("INT")) {
            f.type = Schema::FieldType::Integer;
        } else {
            f.type = Schema::FieldType::Alpha;
        }
        m_fields.append(f);
    }
    int rc;
    // Each row appends exactly n values, nulls included, before endRow, so values are read back at
    // row * width positions.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // One call into the connection per value; the value is read on this thread
            // only, while the statement stands on the row.
            sqlite3_value *value = sqlite3_column_value(stmt, i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                m_store.addInt(sqlite3_value_int64(value));
                noteFirstValue(m_fields[i], typed[i], Schema::FieldType::Integer);
                break;
            case SQLITE_FLOAT:
                m_store.addReal(sqlite3_value_double(value));
                noteFirstValue(m_fields[i], typed[i], Schema::FieldType::Number);
                break;
            case SQLITE_TEXT: {
                const char *t = reinterpret_cast<const char *>(sqlite3_value_text(value));
                m_store.addText(t, sqlite3_value_bytes(value));
                noteFirstValue(m_fields[i], typed[i], Schema::FieldType::Alpha);
                break;
            }
            case SQLITE_BLOB: {
                const char *b = static_cast<const char *>(sqlite3_value_blob(value));
                // Blob values are stored but never set the column's type.
                m_store.addVariant(QByteArray(b, sqlite3_value_bytes(value)));
                break;
            }
            default:
                m_store.addNull();
                break;
            }
        }
        m_store.endRow();
    }
    // A step error discards every row already read; the column list from the prepare stays.
    if (rc != SQLITE_DONE) {
        m_error = StoreErrorText(QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_finalize(stmt);
        m_store.clear();
        return false;
    }
    sqlite3_finalize(stmt);
    return opened();
}

bool TQuery::open()
{
    // Clears any earlier result and, when it was active, signals views before reading anew.
    close();
    if (sqlite3 *handle = FastSql::handleOf(m_db.db()))
        return openFast(handle);
    QSqlQuery q(m_db.db());
    if (!run(q))
        return false;
    const QSqlRecord rec = q.record();
    m_fields.clear();
    for (int i = 0; i < rec.count(); ++i) {
        TFieldInfo f;
        f.name = rec.fieldName(i);
        const int type = rec.field(i).metaType().id();
        if (type == QMetaType::Double)
            f.type = Schema::FieldType::Number;
        else if (type == QMetaType::Int || type == QMetaType::LongLong)
            f.type = Schema::FieldType::Integer;
        else if (type == QMetaType::Bool)
            f.type = Schema::FieldType::Logical; // a column declared BOOLEAN
        else
            f.type = Schema::FieldType::Alpha;
        m_fields.append(f);
    }
    QVector<bool> typed(m_fields.size(), false);
    while (q.next()) {
        for (int i = 0; i < m_fields.size(); ++i) {
            const QVariant v = q.value(i);
            if (!v.isNull()) {
                const int t = v.typeId();
                noteFirstValue(m_fields[i], typed[i],
                               t == QMetaType::Double ? Schema::FieldType::Number
                               : t == QMetaType::Int || t == QMetaType::LongLong
                                   ? Schema::FieldType::Integer
                                   : Schema::FieldType::Alpha);
            }
            // Every value, null included, goes into the store, keeping rows at the full width.
            m_store.addVariant(v);
        }
        m_store.endRow();
    }
    return opened();
}

bool TQuery::opened()
{
    m_active = true;
    // The current row is the first, or -1 for an empty result.
    m_pos = m_store.rowCount() == 0 ? -1 : 0;
    m_eof = false;
    notifyReset();
    notifyCurrent();
    return true;
}

bool TQuery::execSql()
{
    QSqlQuery q(m_db.db());
    if (!run(q))
        return false;
    m_affected = q.numRowsAffected();
    return true;
}

void TQuery::close()
{
    const bool was = m_active;
    m_active = false;
    m_store.clear();
    m_pos = -1;
    m_eof = false;
    if (was) {
        notifyReset();
        notifyCurrent();
    }
}

bool TQuery::moveTo(int row)
{
    if (m_store.rowCount() == 0)
        return false;
    // Rows out of range are clamped: with 10 rows, moveTo(15) lands on row 9 and moveTo(-3) on row
    // 0. An empty result refuses the move.
    m_pos = qBound(0, row, m_store.rowCount() - 1);
    m_eof = false;
    notifyCurrent();
    return true;
}

bool TQuery::next()
{
    // At the last row next sets m_eof and stays put; on an empty result m_pos is -1, which equals
    // rowCount() - 1, so it also sets m_eof.
    if (m_pos >= m_store.rowCount() - 1) {
        m_eof = true;
        return false;
    }
    return moveTo(m_pos + 1);
}

QVector<QVariant> TQuery::rowValues(int row) const
{
    if (row < 0 || row >= m_store.rowCount())
        return {};
    return m_store.row(row, int(m_fields.size()));
}

QVariant TQuery::cellValue(int row, int col) const
{
    if (row < 0 || row >= m_store.rowCount() || col < 0 || col >= m_fields.size())
        return {};
    return m_store.value(row, col);
}

QVariant TQuery::value(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0 || m_pos < 0)
        return {};
    return cellValue(m_pos, col);
}

QString TQuery::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    // Doubles show 15 significant digits, so a stored 0.30000000000000004 shows as "0.3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double TQuery::num(const QString &field) const
{
    return value(field).toDouble();
}

qint64 TQuery::integer(const QString &field) const
{
    // Rounds through num, so a text value "12.6" gives 13 and a null or unknown field gives 0.
    return qRound64(num(field));
}
