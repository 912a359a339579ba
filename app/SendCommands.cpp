/*
 * Gives every analysis window a default Label send handler that opens the label window on that
 * window's catalogue data and shows it through `run`.
 */
#include "app/SendCommands.h"

#include "members/uLabelPrint.h"
#include "reports/ReportCatalogue.h"
#include "reports/uAnalyze.h"

void InstallReportSendCommands(Prompter &prompter, DialogRunner run)
{
    TFrmAnalyze::setDefaultSendHandler(
        TFrmAnalyze::Send::Label, [&prompter, run](TFrmAnalyze &analyze) {
            TFrmLabelPrint labels(analyze.catalogue().dm(), prompter, &analyze);
            RunDialog(run, labels);
        });
}
