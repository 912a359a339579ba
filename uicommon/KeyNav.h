#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>

class QLineEdit;
class QWidget;

// Keys of the entry dialogs: Enter moves to the next field, Up arrow to the previous and
// Down arrow to the next (in line edits and number boxes; combo boxes and lists keep their
// arrows). A field may take Enter for itself (open a pick list, post the dialog) through
// setEnterAction. Enter on a push button presses it, whatever its default settings, so
// that a dialog is walked from its first field to its posted row by Enter alone; Escape is
// left to the dialog, which cancels.
//
// A masked field (a date, a time) that takes the focus from the keyboard or from the
// program puts the caret on its first free place, or selects its text when it is full,
// so that the digits typed next land in it.
class KeyNav : public QObject
{
    Q_OBJECT
public:
    // watches every editor inside root
    static KeyNav *install(QWidget *root);
    // only the push buttons inside root take Enter as a press: for windows whose fields and
    // lists answer Enter in their own way (a search box, a pick list)
    static KeyNav *installOnButtons(QWidget *root);

    // Enter in this editor runs the action instead of moving on
    void setEnterAction(QWidget *editor, std::function<void()> action);
    // arrows in this editor are left to it
    void keepArrows(QWidget *editor);

    // The next (previous) field of the window that takes the keyboard, as Tab would choose
    // it: the parts of a compound editor (the text of a date box or of an editable combo
    // box) belong to that editor and are never a field of their own.
    static void focusNext(QWidget *from);
    static void focusPrevious(QWidget *from);

    // the caret of a masked field that takes the focus (see above)
    static void placeMaskedCaret(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyNav(QWidget *root);
    void watch(QWidget *w);
    static bool isPushButton(QObject *w);

    QWidget *m_root;
    QHash<QWidget *, std::function<void()>> m_enter;
    QSet<QWidget *> m_keepArrows;
};
