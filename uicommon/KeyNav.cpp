#include "uicommon/KeyNav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

// The field a widget belongs to: the text line of a date box or of an editable combo box is
// part of that box.
QWidget *fieldOf(QWidget *w)
{
    QWidget *field = w;
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p))
            field = p;
    }
    return field;
}

bool takesKeyboard(QWidget *w, QWidget *window)
{
    return w->window() == window && w->isEnabled() && w->isVisible() &&
           (w->focusPolicy() & Qt::TabFocus);
}

void moveFocus(QWidget *from, bool forward)
{
    QWidget *field = fieldOf(from);
    QWidget *window = field->window();
    QWidget *w = forward ? field->nextInFocusChain() : field->previousInFocusChain();
    while (w && w != field) {
        QWidget *candidate = fieldOf(w);
        if (candidate != field && !field->isAncestorOf(candidate) &&
            takesKeyboard(candidate, window)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    }
}

QChar maskBlank(const QLineEdit *edit)
{
    const QString mask = edit->inputMask();
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    if (semicolon >= 0 && semicolon + 1 < mask.size())
        return mask.at(semicolon + 1);
    return QLatin1Char(' ');
}

} // namespace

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

KeyNav *KeyNav::installOnButtons(QWidget *root)
{
    auto *nav = new KeyNav(root);
    const auto children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (isPushButton(w))
            w->installEventFilter(nav);
    return nav;
}

bool KeyNav::isPushButton(QObject *w)
{
    return qobject_cast<QAbstractButton *>(w) && !qobject_cast<QCheckBox *>(w) &&
           !qobject_cast<QRadioButton *>(w);
}

void KeyNav::watch(QWidget *w)
{
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
        qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractButton *>(w)) {
        // the line edit inside an editable combo box or spin box is watched through its owner
        if (qobject_cast<QLineEdit *>(w) && fieldOf(w) != w)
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
    moveFocus(from, true);
}

void KeyNav::focusPrevious(QWidget *from)
{
    moveFocus(from, false);
}

void KeyNav::placeMaskedCaret(QLineEdit *edit)
{
    if (edit->inputMask().isEmpty())
        return;
    const qsizetype free = edit->displayText().indexOf(maskBlank(edit));
    // a full field takes the new digits over the old ones from its start
    edit->setCursorPosition(free >= 0 ? int(free) : 0);
}

bool KeyNav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Tab puts the caret of a masked field on its first place by itself; the focus given
        // by the program (after a pick list) would leave it behind the last digit
        if (auto *edit = qobject_cast<QLineEdit *>(watched);
            edit && static_cast<QFocusEvent *>(event)->reason() == Qt::OtherFocusReason)
            placeMaskedCaret(edit);
        return false;
    }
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
        if (isPushButton(w)) {
            // a button that is neither default nor auto-default would ignore Enter
            auto *button = static_cast<QAbstractButton *>(w);
            if (button->isEnabled())
                button->click();
            return true;
        }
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
