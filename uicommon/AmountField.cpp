/*
 * Attaches to a QLineEdit as an event filter and reads its text as an amount, ignoring commas and
 * spaces. On focus-in the commas are stripped for editing. On focus-out a readable value is
 * written back formatted and the leave callback runs, while an unreadable one is warned about and
 * refocused once the focus change has settled. Both steps are skipped when focus moves because a
 * window activates or a popup opens, and focus-out is also skipped when focus goes to an exempt
 * widget.
 */
#include "uicommon/AmountField.h"

#include "base/DisplayFormat.h"
#include "base/Prompter.h"
#include "base/Routines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

// The edit is the QObject parent, so this object is deleted along with it.
AmountField::AmountField(QLineEdit *edit, Prompter &prompter, const QString &message,
                         std::function<void()> onLeave, double emptyValue)
    : QObject(edit)
    , m_edit(edit)
    , m_prompter(prompter)
    , m_message(message)
    , m_onLeave(std::move(onLeave))
    , m_empty(emptyValue)
{
    edit->installEventFilter(this);
}

QString AmountField::amountText(double value)
{
    return formatFloat(QStringLiteral(",0.##########"), value);
}

std::optional<double> AmountField::peek() const
{
    // With no edit there is no text to read, and this counts as unreadable.
    if (!m_edit)
        return std::nullopt;
    QString t = m_edit->text();
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    // Empty text yields the value given to the constructor, not a refusal.
    if (t.isEmpty())
        return m_empty;
    // In whole mode the text must pass IsIntegerText and is then read with toInt.
    if (m_whole) {
        if (!IsIntegerText(t))
            return std::nullopt;
        return double(t.toInt());
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is not a number is refused, and so are infinities and NaN.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> AmountField::read()
{
    const std::optional<double> v = peek();
    if (!v) {
        m_prompter.warning(m_message);
        m_edit->setFocus();
        m_edit->selectAll();
    }
    return v;
}

void AmountField::setValue(double value)
{
    if (m_edit)
        m_edit->setText(amountText(value));
}

void AmountField::refuse()
{
    // the field may have been refused already (OK pressed), or the dialog closed meanwhile
    if (!m_edit || !m_edit->isVisible() || m_edit->hasFocus() || peek())
        return;
    m_prompter.warning(m_message);
    m_edit->setFocus();
    m_edit->selectAll();
}

bool AmountField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus that returns through window activation or a popup leaves the text as it is.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QString t = m_edit->text();
            if (t.contains(QLatin1Char(',')))
                m_edit->setText(t.remove(QLatin1Char(',')));
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        QWidget *to = QApplication::focusWidget();
        if (to && m_exempt.contains(to))
            return false;
        if (const std::optional<double> v = peek()) {
            setValue(*v);
            if (m_onLeave)
                m_onLeave();
        } else {
            // after the focus change has settled
            QTimer::singleShot(0, this, &AmountField::refuse);
        }
    }
    // Always false, so the edit still handles every event itself.
    return false;
}
