#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// How the bounds of a condition compare: as numbers, as the store's logical values or as
// texts. Follows the type of the column the condition is on.
enum class ConditionKind { Numeric, Logical, Text };

// One range condition of the analysis window: start <= field <= end. The bounds travel with
// the item and are bound as parameter values; the field name is checked against the
// report's columns before it enters a statement.
class TMyCollectionItem
{
public:
    QString Name;        // caption of the column
    QString Filter;      // the statement term, with the bounds as parameters
    QString FilterLabel; // ("start <= 조건 <= end")

    QString FieldName;
    ConditionKind Kind = ConditionKind::Text;
    QString StartText; // the bounds as kept: digits only for numeric conditions
    QString EndText;
    int Serial = 0; // names the item's parameters, unique within its collection

    QString startParam() const { return QStringLiteral("Cond%1Start").arg(Serial); }
    QString endParam() const { return QStringLiteral("Cond%1End").arg(Serial); }
    // the bound values as the store compares them; false when a bound has no value of
    // the condition's kind (a numeric bound without any digit)
    bool boundValues(QVariant *start, QVariant *end) const;
    // the term on a column reference (qualified and quoted by the caller)
    QString term(const QString &columnRef) const;
};

// The ordered condition list of the analysis window, kept in the report state.
class TMyCollection
{
public:
    // Appends a condition; the item gets its parameter names here.
    TMyCollectionItem &add(TMyCollectionItem item);
    // Appends an item with name, filter and label only (no field: a report rejects it).
    TMyCollectionItem &add(const QString &name, const QString &filter, const QString &label);
    const TMyCollectionItem &item(int index) const { return m_items.at(index); }
    int count() const { return int(m_items.size()); }
    // position of the first item whose Name equals `name` exactly, -1 when none
    int IndexOf(const QString &name) const;
    // deletes the item IndexOf finds for the name; false when there is none
    bool deleteByName(const QString &name);
    void clear() { m_items.clear(); }

private:
    QList<TMyCollectionItem> m_items;
    int m_nextSerial = 1;
};

// Turns what the condition dialog holds into a condition on a column. Numeric bounds keep
// only their digits ("1,000" gives 1000, "-5" gives 5, "1.5" gives 15); logical and text
// bounds are trimmed.
TMyCollectionItem MakeCondition(const QString &fieldName, const QString &caption,
                                ConditionKind kind, const QString &startEdit,
                                const QString &endEdit);
// "Name  :  FilterLabel", the line of the condition list box
QString ConditionLine(const TMyCollectionItem &item);
