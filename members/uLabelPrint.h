#pragma once

#include "members/MailLabels.h"
#include "uicommon/DialogRunner.h"

#include <QDialog>

#include <functional>
#include <memory>

class Printer;
class Prompter;
class QPrintPreviewDialog;
class TDm;

namespace Ui {
class TFrmLabelPrint;
}

// The label window "DM 라벨 출력": mailing labels for the members of the send list in the
// data module's DmQuery (built by the analysis window). Blank labels can be skipped first on a
// partly used sheet; "출력" shows the labels in a print preview, from which they are printed.
// When the window goes, the send list is closed.
class TFrmLabelPrint : public QDialog
{
    Q_OBJECT
public:
    using PreviewRunner = std::function<void(QPrintPreviewDialog &)>;

    TFrmLabelPrint(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmLabelPrint() override;

    Ui::TFrmLabelPrint *ui() const { return m_ui.get(); }
    // how the print preview is shown (modally by default)
    void setPreviewRunner(PreviewRunner runner) { m_runPreview = std::move(runner); }
    const QList<MailLabels::LabelRow> &labelRows() const { return m_rows; }

    void btnPrintClick();

    // Draws the labels on A4 sheets, 16 to a sheet; false when the printer fails.
    static bool printLabels(Printer &printer, const QList<MailLabels::LabelRow> &rows);

private:
    void buildRows();

    std::unique_ptr<Ui::TFrmLabelPrint> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    PreviewRunner m_runPreview;
    QList<MailLabels::LabelRow> m_rows;
};
