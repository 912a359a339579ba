#include "data/TQuery.h"

#include "data/TDatabase.h"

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
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    m_params.insert(n, value);
}

bool TQuery::prepareAndBind(QSqlQuery &q)
{
    q.setForwardOnly(true);
    if (!q.prepare(sqlText())) {
        m_error = q.lastError().text();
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
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

bool TQuery::open()
{
    close();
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
        QVector<QVariant> row(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i) {
            row[i] = q.value(i);
            // expressions carry no declared type: the first value tells
            if (!typed[i] && !row[i].isNull() && m_fields[i].type != Schema::FieldType::Logical) {
                typed[i] = true;
                const int t = row[i].typeId();
                if (t == QMetaType::Double)
                    m_fields[i].type = Schema::FieldType::Number;
                else if (t == QMetaType::Int || t == QMetaType::LongLong)
                    m_fields[i].type = Schema::FieldType::Integer;
                else if (m_fields[i].type != Schema::FieldType::Number &&
                         m_fields[i].type != Schema::FieldType::Integer)
                    m_fields[i].type = Schema::FieldType::Alpha;
            }
        }
        m_rows.append(row);
    }
    m_active = true;
    m_pos = m_rows.isEmpty() ? -1 : 0;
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
    m_rows.clear();
    m_pos = -1;
    m_eof = false;
    if (was) {
        notifyReset();
        notifyCurrent();
    }
}

bool TQuery::moveTo(int row)
{
    if (m_rows.isEmpty())
        return false;
    m_pos = qBound(0, row, int(m_rows.size()) - 1);
    m_eof = false;
    notifyCurrent();
    return true;
}

bool TQuery::next()
{
    if (m_pos >= m_rows.size() - 1) {
        m_eof = true;
        return false;
    }
    return moveTo(m_pos + 1);
}

QVector<QVariant> TQuery::rowValues(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVector<QVariant>();
}

QVariant TQuery::value(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0 || m_pos < 0)
        return {};
    return m_rows.at(m_pos).at(col);
}

QString TQuery::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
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
    return qRound64(num(field));
}
