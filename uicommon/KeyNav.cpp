#include "uicommon/KeyNav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

KeyNav::KeyNav(QWidget *root)
    : QObject(root)
    , m_root(root)
{
}

KeyNav *KeyNav::install(QWidget *root)
{
    auto *nav = new KeyNav(root);
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        nav->watch(w);
    return nav;
}

void KeyNav::watch(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
        qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractButton *>(w)) {
        // the line edit inside an editable combo box or spin box is watched through its owner
        if (qobject_cast<QLineEdit *>(w) && (qobject_cast<QComboBox *>(w->parentWidget()) ||
                                             qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
            return;
        w->installEventFilter(this);
    }
}

void KeyNav::setEnterAction(QWidget *editor, std::function<void()> action)
{
    editor->installEventFilter(this);
    m_enter.insert(editor, std::move(action));
}

void KeyNav::keepArrows(QWidget *editor)
{
    m_keepArrows.insert(editor);
}

void KeyNav::focusNext(QWidget *from)
{
    QWidget *w = from->nextInFocusChain();
    while (w && w != from &&
           (!w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)))
        w = w->nextInFocusChain();
    if (w)
        w->setFocus(Qt::TabFocusReason);
}

void KeyNav::focusPrevious(QWidget *from)
{
    QWidget *w = from->previousInFocusChain();
    while (w && w != from &&
           (!w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)))
        w = w->previousInFocusChain();
    if (w)
        w->setFocus(Qt::BacktabFocusReason);
}

bool KeyNav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!w || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        auto it = m_enter.constFind(w);
        if (it != m_enter.constEnd()) {
            (*it)();
            return true;
        }
        if (qobject_cast<QAbstractButton *>(w))
            return false; // Enter clicks a button
        if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->view()->isVisible())
            return false;
        focusNext(w);
        return true;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && !m_keepArrows.contains(w)) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            if (k == Qt::Key_Up)
                focusPrevious(w);
            else
                focusNext(w);
            return true;
        }
    }
    return false;
}
