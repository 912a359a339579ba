/*
 * Provides two helpers for catalogue dialogs. One is an event filter that removes commas from a
 * line edit when it gains focus. The other is a keyPressed connection that sends Insert, Enter,
 * Delete, Space and Escape on a DbGrid to the matching commands of a ListKeys.
 */
#include "catalogues/CatalogueUi.h"

#include "uicommon/DbGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace CatalogueUi {

namespace {

class SeparatorStripper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                QString t = edit->text();
                if (t.contains(QLatin1Char(','))) {
                    t.remove(QLatin1Char(','));
                    edit->setText(t);
                }
            }
        }
        // Returning false lets the focus event reach the edit as usual. "12,000" becomes "12000"
        // on entry.
        return false;
    }
};

} // namespace

void stripSeparatorsOnEntry(QLineEdit *edit)
{
    // The filter is parented to the edit, so it is deleted with it.
    edit->installEventFilter(new SeparatorStripper(edit));
}

void connectListKeys(DbGrid *grid, const ListKeys &keys)
{
    // keys is copied into the lambda, so the caller's ListKeys need not outlive the call.
    QObject::connect(grid, &DbGrid::keyPressed, grid, [keys](QKeyEvent *event) {
        // Any modifier other than keypad ends the handling here. Ctrl+Enter or Shift+Delete do
        // nothing, while keypad Enter still edits.
        if (event->modifiers() & ~Qt::KeypadModifier)
            return;
        const std::function<void()> *action = nullptr;
        switch (event->key()) {
        case Qt::Key_Insert:
            action = &keys.add;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action = &keys.edit;
            break;
        case Qt::Key_Delete:
            action = &keys.remove;
            break;
        case Qt::Key_Space:
            action = &keys.find;
            break;
        case Qt::Key_Escape:
            action = &keys.close;
            break;
        default:
            return;
        }
        if (!*action)
            return;
        // taken here, so that the dialog around the list does not see it as well
        event->accept();
        (*action)();
    });
}

} // namespace CatalogueUi
