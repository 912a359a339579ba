#include "sales/uDayInPrint.h"

#include "core/Prompter.h"
#include "data/uDm.h"
#include "ui_uDayInPrint.h"
#include "uicommon/KeyNav.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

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
    if (!DayTicket::personsLeft(s, QString::number(*persons, 'f', 0)))
        return;
    m_su->setValue(s.su);
    m_outPay->setValue(s.outPay);
}

void TFrmDayInPrint::btnOkClick()
{
    DayTicketInput s = m_sale;
    for (auto [field, value] :
         {std::pair{m_danga, &s.danga}, std::pair{m_su, &s.su}, std::pair{m_outPay, &s.outPay}}) {
        const std::optional<double> v = field->read();
        if (!v)
            return;
        *value = *v;
    }
    s.sangPumName = m_ui->edSangPumName->text();
    const OpResult r = PostDayTicket(m_dm, s, m_startedAt.date(), m_startedAt.time());
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    m_sale = s;
    accept();
}

bool PrintDayTicket(QPrinter &printer, const QList<TicketLine> &lines)
{
    // coordinates from the paper's corner, not from the printable area
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.save();
    // one unit is 0.1 mm; the lines count y upwards (negative below the top edge)
    const double unit = printer.resolution() / 254.0;
    painter.scale(unit, unit);
    painter.setPen(Qt::black);
    for (const TicketLine &line : lines) {
        QFont font(DayTicket::FontFamily);
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(line.height);
        // the height is that of the whole character cell, as the printer's fonts take it;
        // a pixel size is in the painter's units (0.1 mm here)
        const double cell = QFontMetricsF(font, &printer).height();
        if (cell > 0)
            font.setPixelSize(qMax(1, qRound(line.height * line.height / cell)));
        painter.setFont(font);
        const QFontMetricsF fm(font, &printer);
        const double top = -line.y;
        painter.drawText(QPointF(line.x, top + fm.ascent()), line.text);
    }
    painter.restore();
    return painter.end();
}
