/*
 * Reads one book over a period and shows it in a print preview, from which the user prints. The
 * constructor fills in the period, wires the buttons and routes Enter on the three book choices to
 * the start date. btnPrintClick takes these steps in order. It checks both dates and writes them
 * in one form. It gathers the lines through one of three CashBook readers, then builds an A4
 * printer. Finally it connects the preview's paint requests to AccountBooks::print and runs the
 * preview through m_runPreview before accepting.
 */
#include "cashbook/uAccountPrint.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "platform/Printer.h"
#include "ui_uAccountPrint.h"
#include "uicommon/KeyNav.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

using AccountBooks::Book;

TFrmAccountPrint::TFrmAccountPrint(TDm &dm, Prompter &prompter, const QString &from,
                                   const QString &to, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmAccountPrint>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(systemClock())
    , m_runPreview([](QPrintPreviewDialog &dlg) { dlg.exec(); })
{
    m_ui->setupUi(this);
    m_ui->sDate->setText(from);
    m_ui->eDate->setText(to);
    KeyNav *nav = KeyNav::install(this);
    // Enter on a printout goes on to the period, as in every other field
    for (QWidget *rb : {m_ui->rbCashBook, m_ui->rbTotals, m_ui->rbLedger})
        nav->setEnterAction(rb, [this] { m_ui->sDate->setFocus(Qt::TabFocusReason); });
    connect(m_ui->btnPrint, &QPushButton::clicked, this, &TFrmAccountPrint::btnPrintClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->rbCashBook->setFocus();
}

TFrmAccountPrint::~TFrmAccountPrint() = default;

Book TFrmAccountPrint::chosenBook() const
{
    // Totals and ledger are tested in turn, so when neither radio button is checked the cash book
    // is the answer.
    if (m_ui->rbTotals->isChecked())
        return Book::AccountTotals;
    if (m_ui->rbLedger->isChecked())
        return Book::Ledger;
    return Book::CashBook;
}

void TFrmAccountPrint::btnPrintClick()
{
    const QString from = m_ui->sDate->text();
    const QString to = m_ui->eDate->text();
    // Both ends must read as dates before any query runs. A refused period keeps the dialog open
    // for another try.
    if (!IsDateText(from) || !IsDateText(to)) {
        m_prompter.warning(QString::fromUtf8(CashBook::PrintPeriodRefused));
        return;
    }
    const Book book = chosenBook();
    // Blanks are stripped before parsing, and DateText writes the date back, so the readers always
    // get one form whatever spacing was typed.
    const QString sDate = DateText(TextToDate(RemoveAll(from, QStringLiteral(" "))));
    const QString eDate = DateText(TextToDate(RemoveAll(to, QStringLiteral(" "))));
    QList<CashBook::BookLine> lines;
    OpResult r;
    switch (book) {
    case Book::CashBook:
        r = CashBook::cashBookLines(m_dm, sDate, eDate, lines);
        break;
    case Book::AccountTotals:
        r = CashBook::accountTotalLines(m_dm, sDate, eDate, lines);
        break;
    case Book::Ledger:
        r = CashBook::ledgerLines(m_dm, sDate, eDate, lines);
        break;
    }
    // A failed read shows the store's message and opens no preview.
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    // The time is taken once, before the preview, so every repaint and the final printout carry
    // the same printed-at stamp.
    const QDateTime printedAt = ClockNow(m_clock);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(AccountBooks::titleOf(book));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    // the books place their bands from the paper's corner; the preview shows the whole sheet
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(AccountBooks::titleOf(book));
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    if (auto *view = preview.findChild<QPrintPreviewWidget *>())
        view->fitInView();
    // The lambda captures book, lines and printedAt by reference. This works because the preview
    // lives only within this call. Each paint request draws the whole book afresh on the given
    // printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *target) {
        PaperPrinter paper(target);
        if (!AccountBooks::print(paper, book, lines, printedAt))
            m_prompter.error(paper.lastError());
    });
    m_runPreview(preview);
    // The dialog is accepted whatever the runner did, so it closes even when the preview was left
    // without printing.
    accept();
}
