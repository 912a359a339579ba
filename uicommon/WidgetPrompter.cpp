/*
 * Shows the program's prompts as modal Qt message and input boxes with Korean titles and button
 * texts. Two lookups map each prompt kind to an icon and a title. Every text passes through
 * displayText so that the program's carriage-return line breaks become newlines. Boxes belong to
 * the given widget, or to the active window when none was given.
 */
#include "uicommon/WidgetPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconOf(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Information:
        return QMessageBox::Information;
    case Prompter::Kind::Warning:
        return QMessageBox::Warning;
    case Prompter::Kind::Error:
        return QMessageBox::Critical;
    case Prompter::Kind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the listed kinds; the box then shows no icon.
    return QMessageBox::NoIcon;
}

QString titleOf(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Information:
        return QStringLiteral("정보");
    case Prompter::Kind::Warning:
        return QStringLiteral("경고");
    case Prompter::Kind::Error:
        return QStringLiteral("오류");
    case Prompter::Kind::Confirmation:
        return QStringLiteral("확인");
    }
    return {};
}

} // namespace

QString WidgetPrompter::displayText(const QString &text)
{
    QString t = text;
    // Pairs are replaced first so that "\r\n" becomes one break, not two; for example "a\r\nb\rc"
    // gives "a\nb\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void WidgetPrompter::message(Kind kind, const QString &text)
{
    // The box starts with no buttons; they are set below so that their texts can be replaced.
    QMessageBox box(iconOf(kind), titleOf(kind), displayText(text), QMessageBox::NoButton,
                    m_parent ? m_parent : QApplication::activeWindow());
    // a message with the question mark answers with a single Yes
    if (kind == Kind::Confirmation) {
        box.setStandardButtons(QMessageBox::Yes);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("예"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
    }
    box.exec();
}

Prompter::Answer WidgetPrompter::ask(Kind kind, const QString &text, bool okCancel)
{
    QMessageBox box(iconOf(kind), titleOf(kind), displayText(text), QMessageBox::NoButton,
                    m_parent ? m_parent : QApplication::activeWindow());
    // okCancel picks OK/Cancel, otherwise Yes/No; any close other than the OK or Yes button gives
    // the negative answer.
    if (okCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("취소"));
        return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("예"));
    box.button(QMessageBox::No)->setText(QStringLiteral("아니오"));
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

bool WidgetPrompter::input(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dlg(m_parent ? m_parent : QApplication::activeWindow());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(displayText(prompt));
    dlg.setTextValue(value);
    dlg.setOkButtonText(QStringLiteral("확인"));
    dlg.setCancelButtonText(QStringLiteral("취소"));
    // On cancel `value` keeps what the caller passed in; it is overwritten only on OK.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.textValue();
    return true;
}
