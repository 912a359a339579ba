/*
 * Dialog for one goods sale line to the current member. The constructor takes member number and
 * name from DbGomast, binds the catalogue grid to DbSangMast and wraps the five money fields in
 * AmountField objects. Picking a catalogue row fills the whole line through
 * GoodsSale::pickProduct. Leaving the quantity or paid field recomputes the dependent amounts
 * through the GoodsSale helpers. OK reads every field, adds date, product and payment kind, and
 * hands the line to PostGoodsSale; the dialog closes only when that succeeds.
 */
#include "sales/uDansunPay.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "ui_uDansunPay.h"
#include "uicommon/AmountField.h"
#include "uicommon/KeyNav.h"

#include <QKeyEvent>

TFrmDansunPay::TFrmDansunPay(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmDansunPay>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->edGono->setText(dm.DbGomast->text(QStringLiteral("Gono")));
    m_ui->edName->setText(dm.DbGomast->text(QStringLiteral("Name")));
    m_ui->DBGridSangMast->setDataSet(dm.DbSangMast, dm.DsSangMast);
    m_ui->DBGridSangMast->setColumns(
        {QStringLiteral("SangCode"), QStringLiteral("SangPumName"), QStringLiteral("Pay")});
    m_ui->cbPayGubun->setCurrentText(PayKind::Cash);

    // Each AmountField gets the prompter and the message for text that is not a number. Only the
    // quantity and paid fields are given a handler that runs when they are left.
    m_danga = new AmountField(m_ui->edDanga, prompter, GoodsSale::PriceNotNumber);
    m_su =
        new AmountField(m_ui->edSu, prompter, GoodsSale::QuantityNotNumber, [this] { edSuExit(); });
    m_outPay = new AmountField(m_ui->edOutPay, prompter, GoodsSale::AmountNotNumber);
    m_inPay = new AmountField(m_ui->edInPay, prompter, GoodsSale::AmountNotNumber,
                              [this] { edInPayExit(); });
    m_miPay = new AmountField(m_ui->edMiPay, prompter, GoodsSale::AmountNotNumber);
    // All five fields exempt the Cancel button, which is the one way out of the dialog that writes
    // nothing.
    for (AmountField *f : {m_danga, m_su, m_outPay, m_inPay, m_miPay})
        f->exempt(m_ui->btnCancel);
    // The quantity starts at 1 before any product is picked.
    m_su->setValue(1);

    KeyNav::install(this);
    // Enter in the grid picks the current row and Escape closes without writing; any other key
    // does nothing here.
    connect(m_ui->DBGridSangMast, &DbGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            pickProduct();
        else if (e->key() == Qt::Key_Escape)
            reject();
    });
    connect(m_ui->DBGridSangMast, &DbGrid::rowActivated, this, &TFrmDansunPay::pickProduct);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmDansunPay::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // setClock both stores the clock and writes its day into the date field, so it has to run
    // after setupUi.
    setClock(systemClock());
    m_ui->DBGridSangMast->setFocus();
}

TFrmDansunPay::~TFrmDansunPay() = default;

void TFrmDansunPay::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // Replacing the clock resets the sale date to that clock's day. The posting time in btnOkClick
    // is read later from the same clock.
    m_ui->dtDate->setDate(m_clock().date());
}

void TFrmDansunPay::pickProduct()
{
    // With no active catalogue or no row there is nothing to pick, and the fields stay as they
    // are.
    if (!m_dm.DbSangMast->isActive() || m_dm.DbSangMast->isEmpty())
        return;
    GoodsSaleInput sale;
    // A fresh GoodsSaleInput is filled from the catalogue's current row. Every field of the line,
    // payment kind included, is then overwritten from it, so earlier typing is lost.
    GoodsSale::pickProduct(sale, *m_dm.DbSangMast);
    m_ui->edSangPumName->setText(sale.sangPumName);
    // The product code is kept as a property of the name field, and btnOkClick reads it back as
    // the sale's code.
    m_ui->edSangPumName->setProperty("sangCode", sale.sangCode);
    m_danga->setValue(sale.danga);
    m_su->setValue(sale.su);
    m_outPay->setValue(sale.outPay);
    m_inPay->setValue(sale.inPay);
    m_miPay->setValue(sale.miPay);
    m_ui->cbPayGubun->setCurrentText(sale.payKind);
    // Focus moves to the quantity with its text selected, so the first key typed replaces it.
    m_ui->edSu->setFocus();
    m_ui->edSu->selectAll();
}

void TFrmDansunPay::edSuExit()
{
    // The amounts are recalculated only when both price and quantity parse; otherwise nothing is
    // changed.
    const std::optional<double> price = m_danga->peek();
    const std::optional<double> quantity = m_su->peek();
    if (!price || !quantity)
        return; // the field that holds no number says so itself
    GoodsSaleInput sale;
    sale.danga = *price;
    sale.su = *quantity;
    // By the header's rule, price 3000 and quantity 2 give amount 6000 and paid 6000. The owed
    // field is not touched here.
    GoodsSale::quantityLeft(sale);
    m_outPay->setValue(sale.outPay);
    m_inPay->setValue(sale.inPay);
}

void TFrmDansunPay::edInPayExit()
{
    // By the header's rule, amount 6000 and paid 4000 leave 2000 owed. If either value does not
    // parse, the owed field keeps its old value.
    const std::optional<double> amount = m_outPay->peek();
    const std::optional<double> paid = m_inPay->peek();
    if (!amount || !paid)
        return;
    GoodsSaleInput sale;
    sale.outPay = *amount;
    sale.inPay = *paid;
    GoodsSale::paidLeft(sale);
    m_miPay->setValue(sale.miPay);
}

void TFrmDansunPay::btnOkClick()
{
    GoodsSaleInput sale;
    // Fields are read in the order price, quantity, amount, paid, owed. The first one that is not
    // a number stops the OK; nothing is written and the dialog stays open.
    for (auto [field, value] : {std::pair{m_danga, &sale.danga}, std::pair{m_su, &sale.su},
                                std::pair{m_outPay, &sale.outPay}, std::pair{m_inPay, &sale.inPay},
                                std::pair{m_miPay, &sale.miPay}}) {
        const std::optional<double> v = field->read();
        if (!v)
            return;
        *value = *v;
    }
    sale.saleDate = DateText(m_ui->dtDate->date());
    // If no product was picked, the property is unset and the code comes out as an empty string.
    sale.sangCode = m_ui->edSangPumName->property("sangCode").toString();
    sale.sangPumName = m_ui->edSangPumName->text();
    sale.payKind = m_ui->cbPayGubun->currentText();
    // Only the time of day comes from the clock; the date is the one chosen in the dialog. A
    // failure shows its message and keeps the dialog open.
    const OpResult r = PostGoodsSale(m_dm, sale, m_clock().time());
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}
