#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableView>

#include "data/TDataSet.h"
class TDataSetModel;
class TIniFile;

// A read-only, whole-row grid over a table or query object. The grid's current row is the
// object's current row, both ways: moving in the grid moves the object (and every detail
// object linked to it), and moving the object moves the grid. Hidden fields are not shown.
// Column layouts (order, width, visibility, sort marker) are saved to and restored from the
// settings file.
class DbGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    // model: a shared data source (TDm's DsXxx); made here when null
    void setDataSet(TDataSet *dataSet, TDataSetModel *model = nullptr);
    TDataSet *dataSet() const { return m_dataSet; }
    TDataSetModel *dataModel() const { return m_model; }

    // Shows only these fields, in this order (names, case-insensitive); empty = every
    // visible field of the object in field order.
    void setColumns(const QStringList &fields);
    // field of the visual column under the current index, empty when none
    QString selectedField() const;
    QString fieldAtColumn(int logicalColumn) const;
    // visible fields in visual order
    QStringList visibleFields() const;
    void hideSelectedColumn();
    void showAllColumns();

    // The header's mark of the column the rows are sorted by; it shows the order, it does
    // not make it.
    void setSortMarker(const QString &field, Qt::SortOrder order);
    void clearSortMarker();

    // Column layouts in a section of the settings file: one key per field, the grid's name,
    // a point and the field's name ("DBGridCust.Gono"), holding position, width, visibility
    // and sort marker. Keys under the bare field name, written by earlier builds, are read
    // when the named key is missing and removed by the next save.
    void saveLayout(TIniFile &ini, const QString &section) const;
    // true when the section existed
    bool restoreLayout(const TIniFile &ini, const QString &section);

signals:
    // keys the grid itself does not use (Enter, Insert, Delete, Escape, F-keys, Space ...)
    void keyPressed(QKeyEvent *event);
    void rowActivated(); // double-click on a row

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString layoutKey(const QString &field) const;
    void applyColumns();
    void followDataSet();

    QPointer<TDataSet> m_dataSet;
    TDataSetModel *m_model = nullptr;
    QStringList m_columns;
    bool m_syncing = false;
};
