#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class Prompter;
class QLineEdit;
class QWidget;

// A number field of the sales dialogs. Entering it removes the thousands separators for
// editing; leaving it reads the number and runs `onLeave`, or, when the text is not a
// number, shows `message` and puts the focus back into the field. An empty field reads as
// `emptyValue`.
class AmountField : public QObject
{
    Q_OBJECT
public:
    AmountField(QLineEdit *edit, Prompter &prompter, const QString &message,
                std::function<void()> onLeave = {}, double emptyValue = 0);

    // whole numbers only (persons)
    void setWholeNumbers(bool whole) { m_whole = whole; }
    // leaving toward this widget (the cancel button) checks nothing
    void exempt(QWidget *w) { m_exempt.insert(w); }

    QLineEdit *edit() const { return m_edit; }
    // the field's number; shows the message and takes the focus when it is not one
    std::optional<double> read();
    // the number without any message
    std::optional<double> peek() const;
    // shows a value with thousands separators (decimals kept)
    void setValue(double value);

    static QString amountText(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse();

    QPointer<QLineEdit> m_edit;
    Prompter &m_prompter;
    QString m_message;
    std::function<void()> m_onLeave;
    double m_empty;
    bool m_whole = false;
    QSet<QWidget *> m_exempt;
};
