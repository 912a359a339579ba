#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TTable;

// Binds editors of a dialog to fields of a table object's current row: load() shows the
// row's values, store() writes back into the row (which must be in edit or insert state) the
// editors whose value changed since load(). A field the user left alone is not written, so
// a dialog open for minutes does not put back what it read over what another desk posted
// meanwhile. Line edits, combo boxes (their text), check boxes (Boolean fields, or text
// fields with given checked/unchecked texts), spin boxes, plain-text edits and date edits.
// Number fields show in the money format and are read back with the separators removed.
class FieldBinder
{
public:
    explicit FieldBinder(TTable *table)
        : m_table(table)
    {
    }

    void bind(QWidget *editor, const QString &field);
    // a check box over a text field: checked writes `on`, unchecked writes `off`
    void bindCheck(QWidget *checkBox, const QString &field, const QString &on, const QString &off);

    void load();
    // false when a number field holds text that is not a number (the editor gets the focus)
    bool store();
    // whether the editor's value differs from what load() showed
    bool changed(QWidget *editor) const;
    // writes one editor's value only
    bool storeOne(QWidget *editor);
    void setReadOnly(bool readOnly);

    TTable *table() const { return m_table; }
    QWidget *editorOf(const QString &field) const;

private:
    struct Binding
    {
        QPointer<QWidget> editor;
        QString field;
        QString on;
        QString off;
        bool textCheck = false;
        QString shown; // the editor's value right after load()
    };
    static QString editorValue(const QWidget *w);
    void loadOne(const Binding &b);
    bool storeBinding(const Binding &b);

    TTable *m_table;
    QList<Binding> m_bindings;
};
