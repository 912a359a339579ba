/*
 * Closes the dialog in step with the edited row's post or cancel.
 */
#include "uicommon/RowEditDialog.h"

#include "base/OpResult.h"
#include "data/TTable.h"

RowEditDialog::RowEditDialog(TTable &row, QWidget *parent)
    : QDialog(parent)
    , m_row(row)
{
}

void RowEditDialog::done(int result)
{
    // Any result but Accepted, including Escape and the frame's close, cancels the row.
    if (result != QDialog::Accepted)
        m_row.cancel();
    QDialog::done(result);
}

void RowEditDialog::acceptPosted(const OpResult &posted, Prompter &prompter, Prompter::Kind kind)
{
    if (!posted) {
        prompter.message(kind, posted.message);
        return;
    }
    accept();
}
