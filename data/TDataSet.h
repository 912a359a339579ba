#pragma once

#include "data/Schema.h"

#include <QObject>
#include <QVariant>
#include <QVector>

// What a grid needs of a table or a query: fields with their display properties, rows in
// order, and a current row that moves.
struct TFieldInfo
{
    QString name;
    Schema::FieldType type = Schema::FieldType::Alpha;
    int size = 0;
    QString label;
    bool visible = true;
    QString displayFormat;

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    bool isNumeric() const
    {
        return type == Schema::FieldType::Number || type == Schema::FieldType::Integer ||
               type == Schema::FieldType::Auto;
    }
};

class TDataSet : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isActive() const = 0;
    virtual int recordCount() const = 0;
    // zero-based position of the current row, -1 when there is none
    virtual int currentIndex() const = 0;
    virtual bool moveTo(int row) = 0;
    // the values of one row in field order; the current row shows pending edits
    virtual QVector<QVariant> rowValues(int row) const = 0;
    // one value of a row; grids and exports ask cell by cell
    virtual QVariant cellValue(int row, int col) const { return rowValues(row).value(col); }

    const QVector<TFieldInfo> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when unknown
    TFieldInfo *fieldInfo(const QString &name);
    // Text shown for a value of field `col`, with the field's display format.
    QString displayText(int col, const QVariant &value) const;

    // Grids and other views stop following moves while controls are disabled (a long loop
    // over the rows), and catch up once when they are enabled again.
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

signals:
    // the rows or their order changed: views reload
    void rowsReset();
    // the current row moved or its values changed
    void currentChanged();
    // a row's values changed without any move (a post that left the order alone)
    void rowChanged(int row);

protected:
    void notifyReset();
    void notifyCurrent();
    void notifyRow(int row);

    QVector<TFieldInfo> m_fields;

private:
    int m_disabled = 0;
    bool m_pendingReset = false;
    bool m_pendingCurrent = false;
};
