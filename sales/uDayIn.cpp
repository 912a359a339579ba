/*
 * Daily ticket window over the DbTicket catalogue. Choosing a row by Enter, double-click or the
 * sell button builds the sale from that row and shows the quantity dialog TFrmDayInPrint through
 * m_run. When that dialog is accepted, the window marks the sale as made, prints the ticket when
 * DayTicket::printsTicket says so, and closes. The PDF target for tickets is one function-local
 * static shared by every instance.
 */
#include "sales/uDayIn.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "platform/Printer.h"
#include "sales/uDayInPrint.h"
#include "ui_uDayIn.h"
#include "uicommon/KeyNav.h"

#include <QKeyEvent>

namespace {
QString &outputFile()
{
    // It is empty until setTicketOutputFile is called. PaperPrinter gets this name each time a
    // ticket prints.
    static QString file;
    return file;
}
} // namespace

TFrmDayIn::TFrmDayIn(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmDayIn>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(systemClock())
{
    m_ui->setupUi(this);
    m_ui->DBGridTicket->setDataSet(dm.DbTicket, dm.DsTicket);
    m_ui->DBGridTicket->setColumns(
        {QStringLiteral("ProgramCode"), QStringLiteral("ProgramName"), QStringLiteral("Pay")});
    connect(m_ui->DBGridTicket, &DbGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            btnSellClick();
        else if (e->key() == Qt::Key_Escape)
            reject();
    });
    connect(m_ui->DBGridTicket, &DbGrid::rowActivated, this, &TFrmDayIn::btnSellClick);
    connect(m_ui->btnSell, &QPushButton::clicked, this, &TFrmDayIn::btnSellClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    KeyNav::installOnButtons(this);
    m_ui->DBGridTicket->setFocus();
}

TFrmDayIn::~TFrmDayIn() = default;

void TFrmDayIn::setTicketOutputFile(const QString &pdfFile)
{
    outputFile() = pdfFile;
}

QString TFrmDayIn::ticketOutputFile()
{
    return outputFile();
}

void TFrmDayIn::btnSellClick()
{
    if (!m_dm.DbTicket->isActive() || m_dm.DbTicket->isEmpty())
        return;
    const DayTicketInput sale = DayTicket::fromCatalogue(*m_dm.DbTicket);
    // The clock is read at the moment the ticket is chosen, and the quantity dialog records that
    // time as the sale's time.
    TFrmDayInPrint dlg(m_dm, m_prompter, sale, m_clock(), this);
    if (RunDialog(m_run, dlg) != QDialog::Accepted)
        return; // another ticket may be chosen
    // m_sold is set before printing, so a failed print still counts as a sale.
    m_sold = true;
    if (DayTicket::printsTicket(m_dm))
        printTicket(dlg.sale());
    accept();
}

void TFrmDayIn::printTicket(const DayTicketInput &sale)
{
    PaperPrinter printer(outputFile());
    const QList<TicketLine> lines =
        DayTicket::ticketLines(sale, m_dm.DbUser->text(QStringLiteral("Sangho")), m_clock());
    // the sale stands whatever happens to the paper
    if (!PrintDayTicket(printer, lines))
        m_prompter.warning(QStringLiteral("입장권을 출력할 수 없습니다."));
}
