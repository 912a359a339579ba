#pragma once

#include <QString>

// Every message box, confirmation and input box of the program goes through here, so that
// tests can answer them. The window shows the real dialogs; tests script the answers.
class Prompter
{
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    // a message with an OK button (a single Yes button for a Confirmation)
    virtual void message(Kind kind, const QString &text) = 0;
    // a question with Yes and No buttons (or OK and Cancel when okCancel)
    virtual Answer ask(Kind kind, const QString &text, bool okCancel = false) = 0;
    // a one-line input box; false when cancelled
    virtual bool input(const QString &caption, const QString &prompt, QString &value) = 0;

    void info(const QString &text) { message(Kind::Information, text); }
    void warning(const QString &text) { message(Kind::Warning, text); }
    void error(const QString &text) { message(Kind::Error, text); }
    bool confirm(const QString &text, Kind kind = Kind::Confirmation)
    {
        return ask(kind, text) == Answer::Yes;
    }
};
