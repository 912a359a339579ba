/*
 * Stands in for the message boxes. Every message, question and input prompt is recorded in shown,
 * and ask() and input() take scripted answers from the front of their lists.
 */
#include "TestPrompter.h"

void TestPrompter::message(Kind kind, const QString &text)
{
    shown.append({kind, text});
}

Prompter::Answer TestPrompter::ask(Kind kind, const QString &text, bool okCancel)
{
    shown.append({kind, text});
    if (answers.isEmpty())
        return okCancel ? Answer::Cancel : Answer::No;
    return answers.takeFirst();
}

bool TestPrompter::input(const QString &caption, const QString &prompt, QString &value)
{
    shown.append({Kind::Information, caption + QLatin1Char('|') + prompt});
    // A queued empty optional is removed too, so the next input() takes the following entry; value
    // is left unchanged when false is returned.
    if (inputs.isEmpty() || !inputs.first().has_value()) {
        if (!inputs.isEmpty())
            inputs.removeFirst();
        return false;
    }
    value = *inputs.takeFirst();
    return true;
}

QStringList TestPrompter::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}
