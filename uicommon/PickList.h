#pragma once

#include "uicommon/DbGrid.h"

#include <QPointer>

// A pick list of an entry dialog: a read-only list of a catalogue that opens under the field
// that asked for it, as wide as its columns need to be read in full (a floating list, not
// held inside the dialog's edges), on the row of the code the field already holds, or else
// on the catalogue's current row. Enter or a double-click picks the row (picked()), Escape
// or a click elsewhere closes it and gives the field the focus back.
class PickList : public DbGrid
{
    Q_OBJECT
public:
    explicit PickList(QWidget *dialog);

    // Shows the list under `field`. When `key` is not empty, the row whose `keyField` holds
    // it becomes current first (the catalogue's own current row otherwise).
    void popUp(QWidget *field, const QString &keyField = {}, const QString &key = {});
    // the field the list was opened from
    QWidget *origin() const { return m_origin; }
    // closes the list; `backToField` gives the field the focus again
    void dismiss(bool backToField);

signals:
    void picked();

private:
    void fitToColumns(QWidget *field);

    QPointer<QWidget> m_origin;
};
