#pragma once

#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <memory>

class Prompter;
class TDm;

namespace Ui {
class TFrmGaejung;
}

// The chart of accounts of the cash book: codes, names and whether each is income or
// expense. Insert adds, Enter edits, Delete deletes, Escape closes.
class TFrmGaejung : public QDialog
{
    Q_OBJECT
public:
    TFrmGaejung(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmGaejung() override;

    Ui::TFrmGaejung *ui() const { return m_ui.get(); }
    // how the account dialog is shown (QDialog::exec by default)
    void setDialogRunner(DialogRunner run) { m_run = std::move(run); }

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    void openInput();

    std::unique_ptr<Ui::TFrmGaejung> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    DialogRunner m_run;
};
