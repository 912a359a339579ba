#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class TDataSet;

// The rows of a table or query object for a grid: one column per field, the field's label
// as header, numbers right-aligned in their display format. Follows every change of the
// object; the grid's selection is kept in step by the grid itself.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet *dataSet, QObject *parent = nullptr);

    TDataSet *dataSet() const { return m_dataSet; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // column of a field, -1 when unknown
    int columnOf(const QString &field) const;

private:
    void onReset();
    void onRow(int row);

    QPointer<TDataSet> m_dataSet;
    int m_columns = 0;
};
