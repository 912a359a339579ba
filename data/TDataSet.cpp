/*
 * Field lookup by name, display text of values, and the gate that holds back view signals.
 * disableControls nests as a counter; notifications raised meanwhile become pending flags,
 * replayed once by the enableControls call that brings the counter back to zero.
 */
#include "data/TDataSet.h"

#include "base/DisplayFormat.h"

int TDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFieldInfo *TDataSet::fieldInfo(const QString &name)
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields[i];
}

QString TDataSet::displayText(int col, const QVariant &value) const
{
    // A column out of range still shows its value as plain text; a null always shows as empty
    // text.
    if (col < 0 || col >= m_fields.size() || value.isNull())
        return value.isNull() ? QString() : value.toString();
    const TFieldInfo &f = m_fields.at(col);
    switch (f.type) {
    case Schema::FieldType::Number:
    case Schema::FieldType::Integer:
        if (!f.displayFormat.isEmpty())
            return formatFloat(f.displayFormat, value.toDouble());
        if (f.type == Schema::FieldType::Number)
            return QString::number(value.toDouble(), 'g', 15);
        return QString::number(value.toLongLong());
    case Schema::FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

void TDataSet::enableControls()
{
    // An enable without a matching disable does nothing. A pending reset also emits
    // currentChanged, since the current row may have moved with the rows.
    if (m_disabled > 0 && --m_disabled == 0) {
        if (m_pendingReset)
            emit rowsReset();
        if (m_pendingReset || m_pendingCurrent)
            emit currentChanged();
        m_pendingReset = m_pendingCurrent = false;
    }
}

void TDataSet::notifyReset()
{
    if (m_disabled > 0)
        m_pendingReset = true;
    else
        emit rowsReset();
}

void TDataSet::notifyCurrent()
{
    if (m_disabled > 0)
        m_pendingCurrent = true;
    else
        emit currentChanged();
}

void TDataSet::notifyRow(int row)
{
    // A row change while disabled widens to a full reset, because which rows changed is not kept.
    if (m_disabled > 0)
        m_pendingReset = true;
    else
        emit rowChanged(row);
}
