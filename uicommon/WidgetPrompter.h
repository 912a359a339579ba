#pragma once

#include "base/Prompter.h"

class QWidget;

// The real prompt service: standard message boxes with Korean buttons. Texts use "\r" as
// line breaks, as they are written throughout the program.
class WidgetPrompter : public Prompter
{
public:
    explicit WidgetPrompter(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }

    void message(Kind kind, const QString &text) override;
    Answer ask(Kind kind, const QString &text, bool okCancel = false) override;
    bool input(const QString &caption, const QString &prompt, QString &value) override;

    static QString displayText(const QString &text);

private:
    QWidget *m_parent;
};
