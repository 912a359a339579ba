#pragma once

#include "base/Clock.h"
#include "cashbook/AccountBooks.h"

#include <QDialog>

#include <functional>
#include <memory>

class Prompter;
class QPrintPreviewDialog;
class TDm;

namespace Ui {
class TFrmAccountPrint;
}

// "인쇄": one of the three books over a period, in a modal print preview from which the
// user prints. The dialog closes once the preview is closed.
class TFrmAccountPrint : public QDialog
{
    Q_OBJECT
public:
    TFrmAccountPrint(TDm &dm, Prompter &prompter, const QString &from, const QString &to,
                     QWidget *parent = nullptr);
    ~TFrmAccountPrint() override;

    Ui::TFrmAccountPrint *ui() const { return m_ui.get(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // how the preview is shown (exec by default); tests print from it into a file
    using PreviewRunner = std::function<void(QPrintPreviewDialog &)>;
    void setPreviewRunner(PreviewRunner run) { m_runPreview = std::move(run); }

    AccountBooks::Book chosenBook() const;
    void btnPrintClick(); // "출력"

private:
    std::unique_ptr<Ui::TFrmAccountPrint> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    PreviewRunner m_runPreview;
};
