#pragma once

#include <QDialog>

#include <functional>

// Shows a dialog modally and returns its result. Windows that open dialogs take one, so that
// tests can answer the dialogs instead of a user; an empty runner means QDialog::exec().
using DialogRunner = std::function<int(QDialog &)>;

inline int RunDialog(const DialogRunner &run, QDialog &dialog)
{
    return run ? run(dialog) : dialog.exec();
}
