/*
 * Adapts a TDataSet to a Qt table model: rowsReset becomes a model reset and rowChanged a
 * dataChanged over the whole row; currentChanged is not connected, so moves of the current row
 * leave the model alone. The row count is asked of the data set on every call, while the column
 * count is cached and refreshed only at a reset.
 */
#include "data/TDataSetModel.h"

#include "data/TDataSet.h"

TDataSetModel::TDataSetModel(TDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    // The data set may be null; the model then has no rows and no columns.
    m_columns = m_dataSet ? int(m_dataSet->fields().size()) : 0;
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::rowsReset, this, &TDataSetModel::onReset);
        connect(m_dataSet, &TDataSet::rowChanged, this, &TDataSetModel::onRow);
    }
}

void TDataSetModel::onReset()
{
    beginResetModel();
    m_columns = m_dataSet ? int(m_dataSet->fields().size()) : 0;
    endResetModel();
}

void TDataSetModel::onRow(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // An inactive data set shows no rows even if it still reports a count.
    if (parent.isValid() || !m_dataSet || !m_dataSet->isActive())
        return 0;
    return m_dataSet->recordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    // The column is checked against the live field list rather than the cached m_columns, which
    // can lag behind until the next reset.
    if (!index.isValid() || !m_dataSet || index.column() >= m_dataSet->fields().size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        return m_dataSet->fields().at(index.column()).isNumeric()
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = m_dataSet->cellValue(index.row(), index.column());
    // EditRole gives the raw stored value; DisplayRole gives the text of displayText, with the
    // field's display format applied.
    if (role == Qt::EditRole)
        return v;
    return m_dataSet->displayText(index.column(), v);
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_dataSet ||
        section >= m_dataSet->fields().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_dataSet->fields().at(section).displayLabel();
}

int TDataSetModel::columnOf(const QString &field) const
{
    return m_dataSet ? m_dataSet->fieldIndex(field) : -1;
}
