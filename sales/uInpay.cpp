/*
 * Payment dialog for the current member. It shows member number and name from DbGomast and takes
 * date, description, amount and payment kind. On OK it posts them with PostPayment and closes only
 * when that succeeds. The date field starts at the clock's day, while the posting gets the clock's
 * date and time at the moment of OK.
 */
#include "sales/uInpay.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "sales/Payment.h"
#include "ui_uInpay.h"
#include "uicommon/AmountField.h"
#include "uicommon/KeyNav.h"

TFrmInpay::TFrmInpay(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmInpay>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->edGono->setText(dm.DbGomast->text(QStringLiteral("Gono")));
    m_ui->edName->setText(dm.DbGomast->text(QStringLiteral("Name")));
    m_ui->cbPayGubun->setCurrentText(PayKind::Cash);
    m_amount = new AmountField(m_ui->edInPay, prompter, Payment::AmountNotNumber);
    m_amount->exempt(m_ui->btnCancel);
    m_amount->setValue(0);
    KeyNav::install(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmInpay::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // setClock writes the date field, so it must come after setupUi.
    setClock(systemClock());
    m_ui->dtDate->setFocus();
}

TFrmInpay::~TFrmInpay() = default;

void TFrmInpay::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_ui->dtDate->setDate(m_clock().date());
}

void TFrmInpay::btnOkClick()
{
    // an empty amount pays 0; text that is not a number is refused
    const std::optional<double> amount = m_amount->read();
    if (!amount)
        return;
    const QDateTime now = m_clock();
    PaymentInput in;
    in.payDate = DateText(m_ui->dtDate->date());
    in.description = m_ui->edContent->text();
    in.amount = *amount;
    in.payKind = m_ui->cbPayGubun->currentText();
    // A failure shows its message and leaves the dialog open so the input can be corrected.
    const OpResult r = PostPayment(m_dm, in, now.date(), now.time());
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}
