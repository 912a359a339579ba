#include "data/TTable.h"

#include "base/Cp949.h"
#include "base/OpResult.h"
#include "base/Routines.h"
#include "data/SqlError.h"
#include "data/SqlText.h"
#include "data/TDatabase.h"

#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

using Schema::FieldType;

// The table registers with m_db here and unregisters in the destructor, so the two calls bracket
// the object's whole life. m_def is null when the schema does not know the table; field labels and
// visibility then keep their defaults, and orders come only from setIndexFieldNames.
TTable::TTable(TDatabase &db, const QString &tableName, QObject *parent)
    : TDataSet(parent)
    , m_db(db)
    , m_name(tableName)
    , m_def(Schema::table(tableName))
    , m_cache(2000)
{
    if (m_def)
        m_name = m_def->name; // the schema's spelling
    m_db.registerTable(this);
}

TTable::~TTable()
{
    m_db.unregisterTable(this);
}

QString TTable::quotedTable() const
{
    return quoteIdent(m_name);
}

// The current rowid is taken before the order changes, so reloadAndFind can put the cursor back on
// the same row in the new order, or on row 0 if it has left the view. Setting an index name clears
// the field list, so at most one of the two is in effect.
void TTable::setIndexName(const QString &indexName)
{
    const qint64 id = rowId();
    m_indexName = indexName;
    m_indexFieldNames.clear();
    if (isActive())
        reloadAndFind(id, 0);
}

// Same as setIndexName, with the roles swapped: the field list replaces any index name.
void TTable::setIndexFieldNames(const QString &fieldNames)
{
    const qint64 id = rowId();
    m_indexFieldNames = fieldNames;
    m_indexName.clear();
    if (isActive())
        reloadAndFind(id, 0);
}

// A field list wins over the index name: "Name; Date;" gives ["Name", "Date"], with pieces trimmed
// and empty ones dropped. An empty index name means the primary index. An index name the schema
// lacks, or a table without a schema, gives an empty list.
QStringList TTable::orderFields() const
{
    QStringList out;
    if (!m_indexFieldNames.isEmpty()) {
        for (const QString &f : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << f.trimmed();
        return out;
    }
    if (m_def) {
        const Schema::IndexDef *idx =
            m_indexName.isEmpty() ? &m_def->primary : m_def->index(m_indexName);
        if (idx)
            for (const Schema::IndexField &f : idx->fields)
                out << f.name;
    }
    return out;
}

// Descending terms come only from a schema index; a field list always sorts ascending. rowid is
// appended last as a tiebreak, so rows with equal keys keep a fixed order in m_keys. Example:
// index (Name, Date desc) gives " ORDER BY Name, Date DESC, rowid" with quoted names.
QString TTable::orderClause() const
{
    QStringList terms;
    if (!m_indexFieldNames.isEmpty()) {
        for (const QString &f : orderFields())
            terms << quoteIdent(f);
    } else if (m_def) {
        const Schema::IndexDef *idx =
            m_indexName.isEmpty() ? &m_def->primary : m_def->index(m_indexName);
        if (idx)
            for (const Schema::IndexField &f : idx->fields)
                terms << quoteIdent(f.name) + (f.descending ? QStringLiteral(" DESC") : QString());
    }
    terms << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// A null result means "no master row": there is no master, the master is inactive or empty, or the
// master is inserting a row. loadKeys turns a null link into an empty detail view.
QVariant TTable::linkValue() const
{
    if (!m_master || !m_master->isActive() || m_master->isEmpty())
        return {};
    if (m_master->state() == State::Insert)
        return {};
    return m_master->value(m_masterField);
}

// Only one placeholder is written here; loadKeys and firstMatch therefore bind m_linkValue before
// any other value.
QString TTable::whereClause() const
{
    if (!m_linked)
        return {};
    return QStringLiteral(" WHERE ") + quoteIdent(m_linkField) + QStringLiteral(" = ?");
}

// Every connection from the old master to this table is dropped; a null master unlinks the table.
// Because the row set changes, an active table reloads and goes to row 0.
void TTable::setMasterSource(TTable *master, const QString &field, const QString &masterField)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_linked = master != nullptr;
    m_linkField = field;
    m_masterField = masterField;
    if (m_master)
        connect(m_master, &TDataSet::currentChanged, this, &TTable::onMasterChanged);
    if (isActive())
        reloadAndFind(-1, 0);
}

// Nullness is compared as well as the value, so a change between null and non-null always reloads.
// An open edit or insert is cancelled, not posted, before the detail rows are replaced.
void TTable::onMasterChanged()
{
    if (!isActive())
        return;
    const QVariant v = linkValue();
    if (v == m_linkValue && v.isNull() == m_linkValue.isNull())
        return;
    if (m_state != State::Browse)
        cancel();
    reloadAndFind(-1, 0);
}

// Columns of table_info are read by position: 1 is the name, 2 the declared type, 5 the
// primary-key position. m_total and m_resident are filled in step with m_fields, so one index
// addresses all three. A table that does not exist yields no rows here, and open() reports the
// empty field list.
void TTable::loadFields()
{
    m_fields.clear();
    m_total.clear();
    m_resident.clear();
    QSqlQuery q(m_db.db());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedTable()));
    while (q.next()) {
        TFieldInfo f;
        f.name = q.value(1).toString();
        const QString type = q.value(2).toString().toUpper();
        const bool pk = q.value(5).toInt() > 0;
        // Type mapping, for example: "VARCHAR(30)" gives Alpha of size 30, "CHAR" without a size
        // gives Alpha of 255, an INTEGER primary key gives Auto, and any other type such as REAL
        // or DATE gives Number.
        if (type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("CHAR"))) {
            f.type = FieldType::Alpha;
            const int open = type.indexOf(QLatin1Char('('));
            // chopped(1) drops the closing parenthesis: "VARCHAR(30)" gives "30)", then "30".
            f.size = open < 0 ? 255 : type.mid(open + 1).chopped(1).toInt();
        } else if (type == QLatin1String("INTEGER")) {
            f.type = pk ? FieldType::Auto : FieldType::Integer;
        } else if (type == QLatin1String("BOOLEAN")) {
            f.type = FieldType::Logical;
        } else if (type == QLatin1String("TEXT") || type == QLatin1String("MEMO")) {
            f.type = FieldType::Memo;
        } else {
            f.type = FieldType::Number;
        }
        if (m_def) {
            // A schema field overrides the name's spelling, the label and the visibility; a column
            // the schema lacks keeps only what its declared type gives.
            if (const Schema::FieldDef *d = m_def->field(f.name)) {
                f.name = d->name;
                f.label = d->label;
                f.visible = !d->hidden;
            }
        }
        m_fields.append(f);
        m_total.append(Schema::isRunningTotal(m_name, f.name));
        m_resident.append(Schema::isResidentNumber(m_name, f.name));
    }
}

// Columns are listed in m_fields order, so value i of a row read with m_rowSql belongs to
// m_fields[i].
QString TTable::selectList() const
{
    QStringList cols;
    for (const TFieldInfo &f : m_fields)
        cols << quoteIdent(f.name);
    return cols.join(QStringLiteral(", "));
}

// The steps run in a fixed order: the fields first, then m_rowSql built from them, then either the
// raw handle or a prepared fallback statement, and only then the keys.
bool TTable::open()
{
    if (isActive())
        return true;
    loadFields();
    if (m_fields.isEmpty()) {
        m_error = QStringLiteral("테이블이 없습니다: %1").arg(m_name);
        return false;
    }
    m_rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList(), quotedTable());
    // When no raw handle is available, m_fast stays invalid and every later statement goes through
    // QSqlQuery.
    m_fast.reset(FastSql::handleOf(m_db.db()));
    if (!m_fast.isValid()) {
        m_rowQuery = QSqlQuery(m_db.db());
        m_rowQuery.setForwardOnly(true);
        if (!m_rowQuery.prepare(m_rowSql))
            return fail(m_rowQuery);
    }
    // The state is Browse before loadKeys runs, so a failed key load must set it back to Inactive
    // itself.
    m_state = State::Browse;
    if (!loadKeys()) {
        // close() skips an inactive table: the prepared statements must go here, or the
        // connection could never close
        m_state = State::Inactive;
        m_rowQuery = QSqlQuery();
        m_fast.clear();
        return false;
    }
    // positionAt reads the first row into m_buf and clears both flags, so m_bof is set only
    // afterwards.
    positionAt(m_keys.isEmpty() ? -1 : 0);
    m_bof = true;
    notifyReset();
    notifyCurrent();
    emit stateChanged();
    return true;
}

// An open edit or insert is dropped without being posted. Keys, buffer and cache are emptied, and
// both statements are released before the views are told.
void TTable::close()
{
    if (!isActive())
        return;
    m_state = State::Inactive;
    m_keys.clear();
    m_pos = -1;
    m_buf.clear();
    m_cache.clear();
    m_rowQuery = QSqlQuery();
    m_fast.clear();
    notifyReset();
    notifyCurrent();
    emit stateChanged();
}

// The error text goes through sqlErrorText and StoreErrorText. The result is always false, so
// callers can write "return fail(q)".
bool TTable::fail(const QSqlQuery &q)
{
    m_error = StoreErrorText(sqlErrorText(q.lastError()));
    return false;
}

// Only rowids are loaded, in the view's order; full rows are read later by rowid. A linked table
// whose link value is null succeeds with no keys. On the fast path a callback result of true asks
// for further rows, while readRow and firstMatch return false to stop after the first.
bool TTable::loadKeys()
{
    m_keys.clear();
    m_cache.clear();
    m_linkValue = linkValue();
    if (m_linked && m_linkValue.isNull())
        return true; // no current master row: no detail rows
    const QString sql = keySql();
    const QVariantList binds = m_linked ? QVariantList{m_linkValue} : QVariantList{};
    if (m_fast.isValid()) {
        if (!m_fast.run(sql, binds, [this](const FastSql::Row &r) {
                m_keys.append(r.integer(0));
                return true;
            })) {
            m_error = m_fast.error();
            return false;
        }
        return true;
    }
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(q);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec())
        return fail(q);
    while (q.next())
        m_keys.append(q.value(0).toLongLong());
    return true;
}

// Returns false only when the statement fails. A rowid that no longer exists is a success with
// found false and values empty. m_rowQuery is the statement prepared once in open(); finish()
// releases its result so the next exec can reuse it.
bool TTable::readRow(qint64 id, QVector<QVariant> &values, bool *found) const
{
    values.clear();
    if (found)
        *found = false;
    const int n = int(m_fields.size());
    if (m_fast.isValid()) {
        return m_fast.run(m_rowSql, {id}, [&](const FastSql::Row &r) {
            values.resize(n);
            for (int i = 0; i < n; ++i)
                values[i] = r.value(i);
            if (found)
                *found = true;
            return false;
        });
    }
    m_rowQuery.bindValue(0, id);
    if (!m_rowQuery.exec())
        return false;
    if (m_rowQuery.next()) {
        values.resize(n);
        for (int i = 0; i < n; ++i)
            values[i] = m_rowQuery.value(i);
        if (found)
            *found = true;
    }
    m_rowQuery.finish();
    return true;
}

// Example for a linked table: SELECT rowid FROM t WHERE link = ? ORDER BY ..., rowid.
QString TTable::keySql() const
{
    return QStringLiteral("SELECT rowid FROM %1%2%3")
        .arg(quotedTable(), whereClause(), orderClause());
}

// The caller's condition follows the link condition after AND, or after a bare WHERE. It is not
// wrapped in parentheses, so a caller that joins terms with OR must wrap them, as findNearest
// does. LIMIT 1 with the view's order yields the first match in view order.
QString TTable::matchSql(const QString &where) const
{
    QString w = whereClause();
    w = w.isEmpty() ? QStringLiteral(" WHERE ") : w + QStringLiteral(" AND ");
    return QStringLiteral("SELECT rowid FROM %1%2%3%4 LIMIT 1")
        .arg(quotedTable(), w, where, orderClause());
}

// Returns the first matching rowid in view order, kNoMatch, or kMatchFailed with m_error set. The
// link value is bound first, matching the placeholder order that matchSql writes.
qint64 TTable::firstMatch(const QString &where, const QVariantList &binds)
{
    const QString sql = matchSql(where);
    QVariantList all = m_linked ? QVariantList{m_linkValue} : QVariantList{};
    all += binds;
    qint64 found = kNoMatch;
    if (m_fast.isValid()) {
        if (!m_fast.run(sql, all, [&](const FastSql::Row &r) {
                found = r.integer(0);
                return false;
            })) {
            m_error = m_fast.error();
            return kMatchFailed;
        }
        return found;
    }
    QSqlQuery q(m_db.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        fail(q);
        return kMatchFailed;
    }
    for (int i = 0; i < all.size(); ++i)
        q.bindValue(i, all.at(i));
    if (!q.exec()) {
        fail(q);
        return kMatchFailed;
    }
    return q.next() ? q.value(0).toLongLong() : kNoMatch;
}

// A position outside the key list, such as -1 on an empty view, leaves m_buf empty and still
// counts as Read. Gone means the rowid was deleted since the keys were loaded.
TTable::Fetch TTable::fetchCurrent()
{
    m_buf.clear();
    if (m_pos < 0 || m_pos >= m_keys.size())
        return Fetch::Read;
    bool found = false;
    if (!readRow(m_keys.at(m_pos), m_buf, &found)) {
        m_error = m_fast.isValid() ? m_fast.error()
                                   : StoreErrorText(sqlErrorText(m_rowQuery.lastError()));
        return Fetch::Failed;
    }
    return found ? Fetch::Read : Fetch::Gone;
}

// The same notice serves every table except Gomast, which has its own wording.
QString TTable::rowGoneText() const
{
    if (m_name == QLatin1String("Gomast"))
        return QStringLiteral("이 회원은 다른 곳에서 삭제되었습니다.\r\r화면을 새로 읽었습니다. "
                              "아무것도 저장하지 않았습니다.");
    return QStringLiteral("이 자료는 다른 곳에서 삭제되었습니다.\r\r화면을 새로 읽었습니다. "
                          "아무것도 저장하지 않았습니다.");
}

// Any pending edit is dropped unwritten. The keys are reloaded and the cursor stays near its old
// position, which positionAt clamps. The notice is set after the reload, so it replaces any error
// the reload left. The result is always false, so callers return it as their own failure.
bool TTable::rowGone()
{
    const QString message = rowGoneText();
    if (m_state == State::Edit || m_state == State::Insert) {
        m_modified.fill(false);
        setState(State::Browse);
    }
    // the views drop the row; the message is the one to show, whatever the reread said
    reloadAndFind(-1, m_pos);
    m_error = message;
    return false;
}

// Clamps the target position: with 5 keys, 9 becomes 4 and -3 becomes 0; with no keys it is -1.
// Both flags are cleared, and callers such as first() and last() set them afterwards. Only a
// failed read returns false; a row that has gone leaves m_buf empty but still succeeds.
bool TTable::positionAt(int pos)
{
    if (m_keys.isEmpty())
        pos = -1;
    else
        pos = qBound(0, pos, int(m_keys.size()) - 1);
    m_pos = pos;
    m_eof = m_bof = false;
    return fetchCurrent() != Fetch::Failed;
}

// An id of -1 means "look for no row". If the id is not in the new keys, the fallback position is
// used, and positionAt clamps it. The result reflects only the key load, not the row read.
bool TTable::reloadAndFind(qint64 id, int fallback)
{
    if (!loadKeys())
        return false;
    int pos = id >= 0 ? int(m_keys.indexOf(id)) : -1;
    if (pos < 0)
        pos = fallback;
    positionAt(pos);
    notifyReset();
    notifyCurrent();
    return true;
}

// A pending edit is posted first, and the move is abandoned if the post fails. Moving to the row
// already current does not reread it and only clears the end flags. The result is false when the
// view is empty.
bool TTable::moveTo(int row)
{
    if (!isActive())
        return false;
    if (m_state != State::Browse && !checkBrowseMode())
        return false;
    if (row == m_pos && !m_keys.isEmpty()) {
        m_eof = m_bof = false;
        return true;
    }
    positionAt(row);
    notifyCurrent();
    return m_pos >= 0;
}

// m_bof is set even when the move fails, such as on an empty view.
bool TTable::first()
{
    const bool ok = moveTo(0);
    m_bof = true;
    return ok;
}

// On an empty view this moves to -1, returns false and still sets m_eof.
bool TTable::last()
{
    const bool ok = moveTo(int(m_keys.size()) - 1);
    m_eof = true;
    return ok;
}

// At the last row, or on an empty view, a pending edit is still posted, though its result is
// ignored, and m_eof is set without moving.
bool TTable::next()
{
    if (m_keys.isEmpty() || m_pos >= m_keys.size() - 1) {
        if (m_state != State::Browse)
            checkBrowseMode();
        m_eof = true;
        return false;
    }
    return moveTo(m_pos + 1);
}

bool TTable::prior()
{
    if (m_keys.isEmpty() || m_pos <= 0) {
        if (m_state != State::Browse)
            checkBrowseMode();
        m_bof = true;
        return false;
    }
    return moveTo(m_pos - 1);
}

// -1 means there is no current row, or the current buffer is a new row that has no rowid yet.
qint64 TTable::rowId() const
{
    if (m_pos < 0 || m_pos >= m_keys.size() || m_state == State::Insert)
        return -1;
    return m_keys.at(m_pos);
}

// Finds the rowid only among the keys of the current view, by a linear search.
bool TTable::gotoRowId(qint64 id)
{
    const int pos = int(m_keys.indexOf(id));
    if (pos < 0)
        return false;
    return moveTo(pos);
}

bool TTable::locate(const QString &field, const QVariant &value, bool partial)
{
    return locate(QStringList{field}, QVariantList{value}, partial);
}

// Each field adds one condition, and all are joined with AND. Example: a partial "Kim" on a text
// field gives substr(Name, 1, length(?)) = ? COLLATE NOCASE, with "Kim" bound twice. A null value,
// or empty text, matches NULL or ''. Any other value is bound after converted(), so it has the
// form the column stores. An unknown field makes the whole call false.
bool TTable::locate(const QStringList &fieldNames, const QVariantList &values, bool partial)
{
    if (!isActive() || fieldNames.size() != values.size() || fieldNames.isEmpty())
        return false;
    if (m_state != State::Browse && !checkBrowseMode())
        return false;
    if (m_keys.isEmpty())
        return false;
    QStringList terms;
    QVariantList binds;
    for (int i = 0; i < fieldNames.size(); ++i) {
        const int col = fieldIndex(fieldNames.at(i));
        if (col < 0)
            return false;
        const TFieldInfo &f = m_fields.at(col);
        const bool text = f.type == FieldType::Alpha || f.type == FieldType::Memo;
        if (partial && text) {
            // a prefix match on a text field, case-insensitive like the index
            terms << QStringLiteral("substr(%1, 1, length(?)) = ? COLLATE NOCASE")
                         .arg(quoteIdent(f.name));
            binds << values.at(i).toString() << values.at(i).toString();
        } else if (values.at(i).isNull() || (text && values.at(i).toString().isEmpty())) {
            terms << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(quoteIdent(f.name));
        } else {
            terms << quoteIdent(f.name) + QStringLiteral(" = ?");
            binds << converted(col, values.at(i));
        }
    }
    const qint64 id = firstMatch(terms.join(QStringLiteral(" AND ")), binds);
    return id >= 0 && gotoRowId(id);
}

// Finds the first row at or after the given key in index order. Only the first k fields count,
// where k is the smaller of the order length and the value count. Example for order (A, B) and
// values (x, y): (A > x) OR (A = x AND B >= y). Only the last term is inclusive, and a descending
// field reverses the comparison. With no fields to compare it goes to the first row.
bool TTable::findNearest(const QVariantList &keyValues)
{
    if (!isActive() || m_keys.isEmpty())
        return false;
    if (m_state != State::Browse && !checkBrowseMode())
        return false;
    QList<Schema::IndexField> order;
    if (!m_indexFieldNames.isEmpty()) {
        for (const QString &f : orderFields())
            order << Schema::IndexField{f, false};
    } else if (m_def) {
        const Schema::IndexDef *idx =
            m_indexName.isEmpty() ? &m_def->primary : m_def->index(m_indexName);
        if (idx)
            order = idx->fields;
    }
    const int k = int(qMin(order.size(), keyValues.size()));
    if (k == 0)
        return first();
    // lexicographic "at or after the key" in the index order
    QStringList alternatives;
    QVariantList binds;
    for (int i = 0; i < k; ++i) {
        QStringList conj;
        for (int j = 0; j < i; ++j) {
            conj << quoteIdent(order.at(j).name) + QStringLiteral(" = ?");
            binds << converted(fieldIndex(order.at(j).name), keyValues.at(j));
        }
        const bool lastTerm = i == k - 1;
        const QString op = order.at(i).descending
                               ? (lastTerm ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"))
                               : (lastTerm ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
        conj << quoteIdent(order.at(i).name) + op;
        binds << converted(fieldIndex(order.at(i).name), keyValues.at(i));
        alternatives << QLatin1Char('(') + conj.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    const qint64 id = firstMatch(
        QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), binds);
    if (id == kMatchFailed)
        return false;
    if (id == kNoMatch)
        return last(); // past every key: the last row
    return gotoRowId(id);
}

// Matches the leading order fields exactly through locate. More values than order fields returns
// false.
bool TTable::findKey(const QVariantList &keyValues)
{
    const QStringList fields = orderFields().mid(0, keyValues.size());
    if (fields.size() != keyValues.size())
        return false;
    return locate(fields, keyValues);
}

// An unknown field logs a warning and gives null. A known field gives null when no row is loaded.
QVariant TTable::value(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0) {
        qWarning("TTable %s: no field %s", qPrintable(m_name), qPrintable(field));
        return {};
    }
    return col < m_buf.size() ? m_buf.at(col) : QVariant();
}

// Numbers use up to 15 significant digits, for example 12.5 gives "12.5" and 1e20 gives "1e+20".
// Logical fields give "True" or "False"; a null or unknown field gives an empty string.
QString TTable::text(const QString &field) const
{
    const int col = fieldIndex(field);
    const QVariant v = value(field);
    if (v.isNull() || col < 0)
        return {};
    switch (m_fields.at(col).type) {
    case FieldType::Number: {
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    case FieldType::Logical:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// Null or non-numeric values give 0.0. integer() rounds this result, so 2.4 gives 2 and 2.5 gives
// 3.
double TTable::num(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

qint64 TTable::integer(const QString &field) const
{
    return qRound64(num(field));
}

// Strings count as true only for "true" in any case, or for "1"; "0", "yes" and other strings are
// false. Other types follow QVariant::toBool.
bool TTable::boolean(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               v.toString() == QLatin1String("1");
    return v.toBool();
}

// An empty string counts as null here, as it does in locate and post.
bool TTable::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QVariant TTable::converted(int col, const QVariant &value) const
{
    if (col < 0 || value.isNull())
        return value;
    const TFieldInfo &f = m_fields.at(col);
    switch (f.type) {
    case FieldType::Alpha: {
        // Hangul typed as separate letters is kept composed, as one syllable each
        QString text = value.toString().normalized(QString::NormalizationForm_C);
        if (m_resident.value(col))
            text = MaskedResidentNumber(text); // only the birth date and the sex digit
        return Cp949::truncated(text, f.size);
    }
    case FieldType::Memo:
        return value.toString().normalized(QString::NormalizationForm_C);
    case FieldType::Number: {
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = value.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        return value.toDouble();
    }
    case FieldType::Integer:
    case FieldType::Auto: {
        bool ok = false;
        const double d = value.typeId() == QMetaType::QString
                             ? value.toString().trimmed().toDouble(&ok)
                             : value.toDouble(&ok);
        return ok ? QVariant(qint64(std::llround(d))) : QVariant();
    }
    case FieldType::Logical:
        if (value.typeId() == QMetaType::QString)
            return int(value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                       value.toString() == QLatin1String("1"));
        return int(value.toBool());
    }
    return value;
}

// Works only in Edit or Insert. Auto columns are refused without a warning. The column is marked
// modified, and post() writes only marked columns.
bool TTable::setValue(const QString &field, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert) {
        qWarning("TTable %s: %s set outside edit or insert", qPrintable(m_name), qPrintable(field));
        return false;
    }
    const int col = fieldIndex(field);
    if (col < 0) {
        qWarning("TTable %s: no field %s", qPrintable(m_name), qPrintable(field));
        return false;
    }
    if (m_fields.at(col).type == FieldType::Auto)
        return false;
    if (col >= m_buf.size() || col >= m_modified.size()) {
        // no row is loaded (it is gone): nothing to write into
        qWarning("TTable %s: %s set without a row", qPrintable(m_name), qPrintable(field));
        return false;
    }
    m_buf[col] = converted(col, value);
    m_modified[col] = true;
    notifyRow(m_pos);
    return true;
}

bool TTable::isModified(const QString &field) const
{
    const int col = fieldIndex(field);
    return col >= 0 && col < m_modified.size() && m_modified.at(col);
}

// stateChanged is emitted only on a real change.
void TTable::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

// A pending edit or insert is posted. The result is false if that post fails or the table is
// inactive.
bool TTable::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return post();
    return m_state == State::Browse;
}

// m_pos is left unchanged, so cancel() can reread the row that was current before the insert. A
// linked table fills in the link field and marks it, so the new row is written into this master's
// detail view.
bool TTable::append()
{
    if (!isActive())
        return false;
    if (m_state != State::Browse && !checkBrowseMode())
        return false;
    m_saved = m_buf;
    m_buf = QVector<QVariant>(m_fields.size());
    m_modified = QVector<bool>(m_fields.size(), false);
    setState(State::Insert);
    if (m_linked && !m_linkValue.isNull()) {
        const int col = fieldIndex(m_linkField);
        if (col >= 0) {
            m_buf[col] = m_linkValue;
            m_modified[col] = true;
        }
    }
    notifyCurrent();
    return true;
}

// Calling this while already editing returns true without a reread. The fresh read makes m_saved
// the stored values at the start of the edit, and post() and rereadUnderEdit rely on them for
// running-total deltas.
bool TTable::edit()
{
    if (!isActive())
        return false;
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (m_keys.isEmpty()) {
        m_error = QStringLiteral("편집할 자료가 없습니다.");
        return false;
    }
    // edit what is stored now, not an older copy
    switch (fetchCurrent()) {
    case Fetch::Read:
        break;
    case Fetch::Gone:
        return rowGone();
    case Fetch::Failed:
        return false;
    }
    m_saved = m_buf;
    m_modified = QVector<bool>(m_fields.size(), false);
    setState(State::Edit);
    return true;
}

// Returns true in Browse with nothing to do, and false if inactive. Only modified columns are
// written. On an insert, running totals are written as plain values.
bool TTable::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return m_state == State::Browse;
    const bool inserting = m_state == State::Insert;
    QStringList cols;
    QStringList sets; // the SET terms of an update
    QVariantList vals;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_modified.at(i))
            continue;
        const QString col = quoteIdent(m_fields.at(i).name);
        cols << col;
        // Example: edit() read 100, the user set 130, and another desk stored 150 meanwhile. The
        // bound delta is 30, so the column becomes 180.
        if (!inserting && isRunningTotal(i)) {
            // the change made to the total since edit() read it lands on what is stored
            // now, whatever another desk added meanwhile
            const auto number = [](const QVector<QVariant> &row, int c) {
                return c < row.size() ? row.at(c).toDouble() : 0.0;
            };
            sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(col);
            vals << number(m_buf, i) - number(m_saved, i);
            continue;
        }
        sets << col + QStringLiteral(" = ?");
        QVariant v = m_buf.at(i);
        // empty text is stored as '' so that SQL comparisons with '' find it; a null QString
        // inside a variant would be bound as NULL
        if ((v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) &&
            (m_fields.at(i).type == FieldType::Alpha || m_fields.at(i).type == FieldType::Memo))
            v = QString(QLatin1String(""));
        vals << v;
    }
    // On update, id is the current rowid; on insert it comes from write(). An update with no
    // modified columns issues no SQL.
    qint64 id = -1;
    QString sql;
    if (inserting) {
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable());
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quotedTable(), cols.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        }
    } else {
        id = m_keys.value(m_pos, -1);
        if (!sets.isEmpty()) {
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                      .arg(quotedTable(), sets.join(QStringLiteral(", ")));
            vals << id;
        }
    }
    if (!sql.isEmpty()) {
        // An update that changed no row means the rowid is gone, so rowGone takes over. An
        // insert's new rowid becomes id.
        const qint64 newId = write(sql, vals);
        if (newId == WriteFailed)
            return false;
        if (inserting)
            id = newId;
        else if (m_changes == 0)
            return rowGone(); // deleted at another desk since edit() read it
    }
    // The cached copy of this row is dropped so rowValues cannot serve stale values.
    m_cache.remove(id);

    // Does the row's place in this view change? Only when an order field or the link
    // field was written; a new row at the end of the identity order needs no reload.
    bool orderTouched = false;
    for (const QString &f : orderFields()) {
        if (isModified(f))
            orderTouched = true;
    }
    if (m_linked && isModified(m_linkField))
        orderTouched = true;
    // Identity order means no explicit order and a schema that names an identity field. Only then,
    // and only in an unlinked view, is a new row appended to m_keys without a reload.
    const bool identityOrder = m_indexFieldNames.isEmpty() && m_indexName.isEmpty() && m_def &&
                               !m_def->identityField().isEmpty();
    m_modified.fill(false);
    setState(State::Browse);
    if (inserting) {
        if (identityOrder && !m_linked) {
            m_keys.append(id);
            positionAt(int(m_keys.size()) - 1);
            notifyReset();
            notifyCurrent();
        } else {
            reloadAndFind(id, m_pos);
        }
    } else if (orderTouched) {
        reloadAndFind(id, m_pos);
    } else {
        // the stored totals, which other desks may have moved too
        fetchCurrent();
        notifyRow(m_pos);
        notifyCurrent();
    }
    emit afterPost();
    return true;
}

// Rereads the stored row while an edit stays open. Unmodified columns take the stored values, and
// modified plain columns keep the user's input. Modified running totals keep the user's delta on
// top of the new stored value. Example: saved 100, buffer 130, stored 150 gives 180. m_saved
// becomes 150, so post() still adds 180 - 150 = 30. The result is true with nothing to reread
// while inserting, and false in Browse.
bool TTable::rereadUnderEdit()
{
    if (m_state != State::Edit)
        return m_state == State::Insert;
    QVector<QVariant> stored;
    bool found = false;
    if (!readRow(m_keys.value(m_pos, -1), stored, &found)) {
        m_error = m_fast.isValid() ? m_fast.error()
                                   : StoreErrorText(sqlErrorText(m_rowQuery.lastError()));
        return false;
    }
    if (!found)
        return rowGone();
    for (int i = 0; i < stored.size() && i < m_buf.size(); ++i) {
        if (!m_modified.at(i))
            m_buf[i] = stored.at(i);
        else if (isRunningTotal(i))
            m_buf[i] =
                stored.at(i).toDouble() + m_buf.at(i).toDouble() - m_saved.value(i).toDouble();
    }
    m_saved = stored;
    notifyRow(m_pos);
    return true;
}

// Snapshots an open edit or insert; in any other state a default Pending is returned.
TTable::Pending TTable::pending() const
{
    Pending p;
    if (m_state != State::Edit && m_state != State::Insert)
        return p;
    p.inserting = m_state == State::Insert;
    p.rowId = rowId();
    p.values = m_buf;
    p.original = m_saved;
    p.modified = m_modified;
    return p;
}

// Replays a snapshot. An insert starts a fresh append; an edit goes back to its rowid and rereads
// it through edit(). Only modified, non-Auto columns are applied. A running total is rebased onto
// the stored value: stored + snapshot - original, for example 150 + 130 - 100 = 180. A rowid of -1
// edits whatever row is current.
bool TTable::resume(const Pending &p)
{
    if (p.inserting) {
        if (!append())
            return false;
    } else {
        if (p.rowId >= 0 && !gotoRowId(p.rowId)) {
            // the row is no longer in the view: gone at another desk
            m_error = rowGoneText();
            return false;
        }
        if (!edit())
            return false;
    }
    for (int i = 0; i < m_fields.size() && i < p.values.size(); ++i) {
        if (!p.modified.value(i) || m_fields.at(i).type == FieldType::Auto)
            continue;
        QVariant v = p.values.at(i);
        if (!p.inserting && isRunningTotal(i))
            v = m_buf.value(i).toDouble() + v.toDouble() - p.original.value(i).toDouble();
        m_buf[i] = v;
        m_modified[i] = true;
    }
    notifyRow(m_pos);
    notifyCurrent();
    return true;
}

// A cancelled insert rereads the row that was current before append(). A cancelled edit takes the
// stored values afresh, so m_saved is not needed to restore the buffer.
void TTable::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool inserting = m_state == State::Insert;
    m_modified.fill(false);
    setState(State::Browse);
    if (inserting)
        positionAt(m_pos);
    else
        fetchCurrent();
    notifyRow(m_pos);
    notifyCurrent();
}

// Returns the last insert rowid, or WriteFailed with m_error set; only INSERT callers use that id.
// m_changes is reset first, so it stays 0 after a failure, and otherwise holds the affected row
// count. The fast-path callback stops at once, since no rows are expected.
qint64 TTable::write(const QString &sql, const QVariantList &binds)
{
    if (m_fast.isValid()) {
        m_changes = 0;
        if (!m_fast.run(sql, binds, [](const FastSql::Row &) { return false; })) {
            m_error = m_fast.error();
            return WriteFailed;
        }
        m_changes = m_fast.changes();
        return m_fast.lastInsertId();
    }
    m_changes = 0;
    QSqlQuery q(m_db.db());
    if (!q.prepare(sql)) {
        fail(q);
        return WriteFailed;
    }
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec()) {
        fail(q);
        return WriteFailed;
    }
    m_changes = q.numRowsAffected();
    return q.lastInsertId().toLongLong();
}

// A pending insert is simply discarded, and an open edit is cancelled without writing. The current
// row is deleted by rowid; m_pos is in range here because positionAt keeps it in range whenever
// keys exist.
bool TTable::deleteRecord()
{
    if (!isActive())
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_keys.isEmpty()) {
        m_error = QStringLiteral("삭제할 자료가 없습니다.");
        return false;
    }
    const qint64 id = m_keys.at(m_pos);
    if (write(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable()), {id}) ==
        WriteFailed)
        return false;
    // Deleted at another desk already: whatever goes with the deletion (the totals it
    // takes back) must not happen a second time.
    if (m_changes == 0)
        return rowGone();
    m_cache.remove(id);
    // After the removal, positionAt(m_pos) lands on the following row, or on the new last row when
    // the last one was deleted.
    m_keys.removeAt(m_pos);
    positionAt(m_pos);
    notifyReset();
    notifyCurrent();
    emit afterDelete();
    return true;
}

// Discards any pending edit, then reloads the keys so rows added or removed elsewhere appear. The
// same rowid is kept if it is still in the view; otherwise the same position is used, clamped.
bool TTable::refresh()
{
    if (!isActive())
        return false;
    if (m_state != State::Browse)
        cancel();
    return reloadAndFind(rowId(), m_pos);
}

// Keeps the key list but rereads the current row and empties the cache, so views fetch the other
// rows again.
bool TTable::reread()
{
    if (!isActive())
        return false;
    if (m_state != State::Browse)
        cancel();
    m_cache.clear();
    if (fetchCurrent() == Fetch::Failed)
        return false;
    notifyReset();
    notifyCurrent();
    return true;
}

// Deletes every row of the table, not only the linked view's rows. It goes through m_db.exec, not
// write(), so m_changes is left unchanged.
bool TTable::emptyTable()
{
    if (!isActive())
        return false;
    if (m_state != State::Browse)
        cancel();
    if (!m_db.exec(QStringLiteral("DELETE FROM %1").arg(quotedTable()))) {
        m_error = m_db.lastError();
        return false;
    }
    return reloadAndFind(-1, 0);
}

// Includes unposted edits, since m_buf is the edit buffer.
QVector<QVariant> TTable::currentValues() const
{
    return m_buf;
}

// The current row comes from m_buf, so views show unposted edits. Other rows are served from
// m_cache or read by rowid and added to it; post, deleteRecord, reread and every key reload drop
// entries.
QVector<QVariant> TTable::rowValues(int row) const
{
    if (row < 0 || row >= m_keys.size())
        return {};
    if (row == m_pos)
        return m_buf;
    const qint64 id = m_keys.at(row);
    if (QVector<QVariant> *hit = m_cache.object(id))
        return *hit;
    QVector<QVariant> values;
    readRow(id, values);
    m_cache.insert(id, new QVector<QVariant>(values));
    return values;
}
