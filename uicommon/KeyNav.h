#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Keys of the entry dialogs: Enter moves to the next field, Up arrow to the previous and
// Down arrow to the next (in line edits and number boxes; combo boxes and lists keep their
// arrows). A field may take Enter for itself (open a pick list, post the dialog) through
// setEnterAction. Buttons keep Enter as their click.
class KeyNav : public QObject
{
    Q_OBJECT
public:
    // watches every editor inside root
    static KeyNav *install(QWidget *root);

    // Enter in this editor runs the action instead of moving on
    void setEnterAction(QWidget *editor, std::function<void()> action);
    // arrows in this editor are left to it
    void keepArrows(QWidget *editor);

    static void focusNext(QWidget *from);
    static void focusPrevious(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyNav(QWidget *root);
    void watch(QWidget *w);

    QWidget *m_root;
    QHash<QWidget *, std::function<void()>> m_enter;
    QSet<QWidget *> m_keepArrows;
};
