#pragma once

#include "base/Prompter.h"

#include <QDialog>

struct OpResult;
class TTable;

// A dialog that edits the current row of a table object, as every entry form does: the row
// is posted on OK, and closing the dialog any other way (Cancel, Escape, the close button of
// its frame) cancels the row, so that nothing is half-written.
class RowEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RowEditDialog(TTable &row, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    TTable &row() const { return m_row; }
    // Closes the dialog with OK when the row was posted; otherwise shows why, as a message of
    // `kind`, and stays open with the row as it was typed.
    void acceptPosted(const OpResult &posted, Prompter &prompter,
                      Prompter::Kind kind = Prompter::Kind::Error);

private:
    TTable &m_row;
};
