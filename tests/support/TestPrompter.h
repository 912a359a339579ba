#pragma once

#include "UnknownFieldGuard.h"
#include "base/Prompter.h"

#include <QStringList>

// Answers message boxes from a script and records what was shown.
class TestPrompter : public Prompter
{
public:
    TestPrompter() { UnknownFieldGuard::install(); }

    struct Shown
    {
        Kind kind;
        QString text;
    };

    void message(Kind kind, const QString &text) override;
    Answer ask(Kind kind, const QString &text, bool okCancel = false) override;
    bool input(const QString &caption, const QString &prompt, QString &value) override;

    // answers for ask(), taken in order; when none is left, ask() answers No (or Cancel)
    QList<Answer> answers;
    // texts for input(), taken in order; an empty optional means Cancel
    QList<std::optional<QString>> inputs;

    QList<Shown> shown;
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }
};
