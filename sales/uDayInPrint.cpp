/*
 * Quantity dialog for one ticket sale, plus the routine that prints the ticket. The dialog starts
 * from the catalogue sale and lets the number of persons change, recomputing the total through
 * DayTicket::personsLeft. On OK it posts the sale with PostDayTicket at the time the caller gave,
 * and stores the result in m_sale for the caller to print. PrintDayTicket lays out each line in
 * millimetres on one printer document.
 */
#include "sales/uDayInPrint.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "platform/Printer.h"
#include "ui_uDayInPrint.h"
#include "uicommon/AmountField.h"
#include "uicommon/KeyNav.h"

TFrmDayInPrint::TFrmDayInPrint(TDm &dm, Prompter &prompter, const DayTicketInput &sale,
                               const QDateTime &startedAt, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmDayInPrint>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_sale(sale)
    , m_startedAt(startedAt)
{
    m_ui->setupUi(this);
    m_danga = new AmountField(m_ui->edDanga, prompter, DayTicket::PriceNotNumber);
    // The persons field is limited to whole numbers.
    m_su = new AmountField(
        m_ui->edSu, prompter, DayTicket::PersonsNotNumber, [this] { edSuExit(); }, 1);
    m_su->setWholeNumbers(true);
    m_outPay = new AmountField(m_ui->edOutPay, prompter, DayTicket::PriceNotNumber);
    for (AmountField *f : {m_danga, m_su, m_outPay})
        f->exempt(m_ui->btnCancel);
    m_ui->edSangPumName->setText(sale.sangPumName);
    m_danga->setValue(sale.danga);
    m_su->setValue(sale.su);
    m_outPay->setValue(sale.outPay);
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmDayInPrint::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edSu->setFocus();
}

TFrmDayInPrint::~TFrmDayInPrint() = default;

void TFrmDayInPrint::edSuExit()
{
    const std::optional<double> price = m_danga->peek();
    const std::optional<double> persons = m_su->peek();
    if (!price || !persons)
        return;
    DayTicketInput s;
    s.danga = *price;
    // Persons are passed as text with no decimals, so 2.0 becomes "2". personsLeft fills su and
    // outPay; when it refuses, nothing on the dialog changes.
    if (!DayTicket::personsLeft(s, QString::number(*persons, 'f', 0)))
        return;
    m_su->setValue(s.su);
    m_outPay->setValue(s.outPay);
}

void TFrmDayInPrint::btnOkClick()
{
    // The copy starts from the catalogue sale, so any fields not shown on the dialog keep their
    // values.
    DayTicketInput s = m_sale;
    for (auto [field, value] :
         {std::pair{m_danga, &s.danga}, std::pair{m_su, &s.su}, std::pair{m_outPay, &s.outPay}}) {
        const std::optional<double> v = field->read();
        if (!v)
            return;
        *value = *v;
    }
    s.sangPumName = m_ui->edSangPumName->text();
    // Date and time both come from startedAt, not from the moment OK is pressed.
    const OpResult r = PostDayTicket(m_dm, s, m_startedAt.date(), m_startedAt.time());
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    // m_sale changes only on success, so after a cancel sale() still holds the catalogue values.
    m_sale = s;
    accept();
}

bool PrintDayTicket(Printer &printer, const QList<TicketLine> &lines)
{
    // the receipt printer's own paper; the lines count in 0.1 mm, y upwards from the top edge
    PrintPage page;
    page.paperMm = QSizeF();
    page.docName = QStringLiteral("일일 입장권");
    if (!printer.begin(page))
        return false;
    for (const TicketLine &line : lines) {
        PrintFont font;
        font.family = DayTicket::FontFamily;
        // Heights are in 0.1 mm, so a line of height 35 gets a 3.5 mm cell.
        font.cellHeightMm = line.height / 10.0;
        printer.setFont(font);
        const QSizeF size = printer.textSize(line.text);
        // y is negated, so a line at y 120 is placed at -12 mm. The box is one unit wider than the
        // measured text.
        printer.text(QRectF(line.x / 10.0, -line.y / 10.0, size.width() + 1, size.height()),
                     line.text, Qt::AlignLeft | Qt::AlignTop);
    }
    return printer.end();
}
