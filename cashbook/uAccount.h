#pragma once

#include "base/Clock.h"
#include "cashbook/CashBook.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <functional>
#include <memory>

class Prompter;
class TDm;
class TQuery;

namespace Ui {
class TFrmAccount;
}

// "금전출납부": the cash book over a period, with the period's income and expense totals.
// The entries come and go through the entry, edit and period-deletion dialogs; the chart of
// accounts, the printed books and the export open from here. The period opens on this
// week, Monday to Sunday, and then stays as the user sets it.
class TFrmAccount : public QDialog
{
    Q_OBJECT
public:
    TFrmAccount(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmAccount() override;

    Ui::TFrmAccount *ui() const { return m_ui.get(); }
    TQuery &list() const { return *m_list; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // how the window's dialogs are shown (QDialog::exec by default)
    void setDialogRunner(DialogRunner run) { m_run = std::move(run); }
    // the save-file dialog of the export: a file name and the index of its type in
    // ExportFormats(); false when cancelled
    using SaveDialog = std::function<bool(QString &fileName, int &typeIndex)>;
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    // sets both period dates (the main menu sets today before the window opens)
    void setPeriod(const QDate &from, const QDate &to);

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSearchClick();
    void btnGaejungClick();
    void btnRecomputeClick(); // "고침"
    void btnPrintClick();
    void btnAcDeleteClick(); // the period's "삭제"
    void btnSaveClick();     // the export

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    // reloads the list of the period; keeps the row at `row` current when it still exists
    void loadList(int row = 0);
    void showTotals();
    void recompute();
    CashBook::Progress panelProgress();
    void showPanel(bool show);

    std::unique_ptr<Ui::TFrmAccount> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    std::unique_ptr<TQuery> m_list;
    Clock m_clock;
    DialogRunner m_run;
    SaveDialog m_saveDialog;
    bool m_shown = false;
};
