/*
 * Builds the range conditions a report filters on and keeps them in an ordered list. MakeCondition
 * cleans the two bounds according to their kind, then builds the label the user sees and a filter
 * term over the quoted field name. add gives each item the next serial number before storing it.
 * boundValues turns the bound texts into the values that are bound to the term. The list can be
 * searched and trimmed by name.
 */
#include "reports/TMyCollection.h"

#include "data/SqlText.h"

namespace {

// Every character outside 0 to 9 is dropped, so "1,200" becomes "1200".
QString digitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

// The store keeps Booleans as 1 and 0; the grid shows them as True and False.
QVariant logicalValue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    // Case and surrounding spaces are ignored. Any other text gives an invalid value.
    if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1") ||
        t == QLatin1String("yes"))
        return 1;
    if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("0") ||
        t == QLatin1String("no"))
        return 0;
    return {};
}

QVariant boundValue(ConditionKind kind, const QString &text)
{
    switch (kind) {
    case ConditionKind::Numeric:
        // An empty numeric bound gives no value, which makes boundValues return false.
        if (text.isEmpty())
            return {};
        return text.toDouble();
    case ConditionKind::Logical:
        return logicalValue(text);
    case ConditionKind::Text:
        // Text bounds are kept as typed, including an empty one.
        return text;
    }
    return {};
}

} // namespace

bool TMyCollectionItem::boundValues(QVariant *start, QVariant *end) const
{
    const QVariant s = boundValue(Kind, StartText);
    const QVariant e = boundValue(Kind, EndText);
    if (start)
        *start = s;
    if (end)
        *end = e;
    // Both outputs are written even when one of them is invalid. The result is true only when both
    // bounds can be bound.
    return s.isValid() && e.isValid();
}

QString TMyCollectionItem::term(const QString &columnRef) const
{
    // Both bounds are inclusive: a range of 3 to 7 keeps both 3 and 7.
    return QStringLiteral("(%1 >= :%2) AND (%1 <= :%3)").arg(columnRef, startParam(), endParam());
}

TMyCollectionItem &TMyCollection::add(TMyCollectionItem item)
{
    // Serials come from a counter that removal here never lowers, so a removed item's serial is
    // not handed out again by add.
    item.Serial = m_nextSerial++;
    // The filter is rebuilt from the field name, replacing any filter the item carried. An item
    // without a field name keeps its own filter.
    if (!item.FieldName.isEmpty())
        item.Filter = item.term(quoteIdent(item.FieldName));
    m_items.append(item);
    // The returned reference points into the list and is valid only until the list changes.
    return m_items.last();
}

TMyCollectionItem &TMyCollection::add(const QString &name, const QString &filter,
                                      const QString &label)
{
    TMyCollectionItem item;
    item.Name = name;
    item.Filter = filter;
    item.FilterLabel = label;
    // This overload stores the filter text as given. It sets no field name, so the filter is never
    // rebuilt.
    item.Serial = m_nextSerial++;
    m_items.append(item);
    return m_items.last();
}

int TMyCollection::IndexOf(const QString &name) const
{
    // The first item with the name wins, and -1 is returned when no item has it.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).Name == name)
            return i;
    return -1;
}

bool TMyCollection::deleteByName(const QString &name)
{
    const int i = IndexOf(name);
    if (i < 0)
        return false;
    // Only the first match is removed; an item with a duplicate name stays in the list.
    m_items.removeAt(i);
    return true;
}

TMyCollectionItem MakeCondition(const QString &fieldName, const QString &caption,
                                ConditionKind kind, const QString &startEdit,
                                const QString &endEdit)
{
    TMyCollectionItem item;
    item.Name = caption;
    item.FieldName = fieldName;
    item.Kind = kind;
    if (kind == ConditionKind::Numeric) {
        item.StartText = digitsOnly(startEdit);
        item.EndText = digitsOnly(endEdit);
    } else {
        item.StartText = startEdit.trimmed();
        item.EndText = endEdit.trimmed();
    }
    // The label shows the cleaned bounds, not the text as typed.
    item.FilterLabel = QStringLiteral("(\"") + item.StartText + QStringLiteral(" <= 조건 <= ") +
                       item.EndText + QStringLiteral("\")");
    // Serial is left unset here and is assigned when the item goes through add.
    item.Filter = item.term(quoteIdent(fieldName));
    return item;
}

QString ConditionLine(const TMyCollectionItem &item)
{
    return item.Name + QStringLiteral("  :  ") + item.FilterLabel;
}
