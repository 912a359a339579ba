/*
 * Dialog for one locker, whose two buttons change meaning with the entry's mode: in Assign mode
 * they assign and cancel, otherwise they reclaim and change. Each writing path gathers dates, fee
 * and deposit into a copy of the entry and calls AssignLocker, ReclaimLocker or ChangeLocker. The
 * result then goes to finish, which closes the dialog only on success.
 */
#include "sales/uManRaca.h"

#include "base/Prompter.h"
#include "ui_uManRaca.h"
#include "uicommon/AmountField.h"
#include "uicommon/KeyNav.h"

TFrmManRaca::TFrmManRaca(TDm &dm, Prompter &prompter, const LockerEntry &entry, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmManRaca>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_entry(entry)
    , m_clock(systemClock())
{
    m_ui->setupUi(this);
    const bool assign = entry.mode == LockerEntry::Mode::Assign;
    m_ui->btnFirst->setText(assign ? QStringLiteral("부여") : QStringLiteral("회수"));
    m_ui->btnSecond->setText(assign ? QStringLiteral("취소") : QStringLiteral("변경"));
    m_pay = new AmountField(m_ui->edPay, prompter, Locker::FeeNotNumber);
    m_prePay = new AmountField(m_ui->edPrePay, prompter, Locker::DepositNotNumber);
    // Only in Assign mode is the second button a cancel, so only then is it exempted on the fee
    // and deposit fields.
    if (assign) {
        m_pay->exempt(m_ui->btnSecond);
        m_prePay->exempt(m_ui->btnSecond);
    }
    m_ui->edRacaNo->setText(QString::number(entry.racaNo));
    m_ui->edGono->setText(entry.gono);
    m_ui->edName->setText(entry.name);
    m_ui->edSDate->setText(entry.sDate);
    m_ui->edEDate->setText(entry.eDate);
    m_pay->setValue(entry.pay);
    m_prePay->setValue(entry.prePay);
    KeyNav::install(this);
    connect(m_ui->btnFirst, &QPushButton::clicked, this, &TFrmManRaca::btnFirstClick);
    connect(m_ui->btnSecond, &QPushButton::clicked, this, &TFrmManRaca::btnSecondClick);
    m_ui->edSDate->setFocus();
}

TFrmManRaca::~TFrmManRaca() = default;

bool TFrmManRaca::gather(LockerEntry &entry)
{
    const std::optional<double> pay = m_pay->read();
    if (!pay)
        return false;
    const std::optional<double> prePay = m_prePay->read();
    if (!prePay)
        return false;
    // Copying m_entry first keeps the locker number, member and mode; the editable fields then
    // overwrite their parts.
    entry = m_entry;
    entry.sDate = m_ui->edSDate->text();
    entry.eDate = m_ui->edEDate->text();
    entry.pay = *pay;
    entry.prePay = *prePay;
    return true;
}

void TFrmManRaca::finish(const OpResult &r)
{
    if (!r) {
        // the dialog stays open; closing it writes nothing
        m_prompter.warning(r.message);
        return;
    }
    accept();
}

void TFrmManRaca::btnFirstClick()
{
    LockerEntry e;
    if (!gather(e))
        return;
    // Assigning and reclaiming carry the moment of the click, while a change takes no time.
    const QDateTime now = m_clock();
    if (m_entry.mode == LockerEntry::Mode::Assign)
        finish(AssignLocker(m_dm, e, now.date(), now.time()));
    else
        finish(ReclaimLocker(m_dm, e, now.date(), now.time()));
}

void TFrmManRaca::btnSecondClick()
{
    // Cancel in Assign mode rejects without reading the fields, so bad text in them cannot block
    // it.
    if (m_entry.mode == LockerEntry::Mode::Assign) {
        reject();
        return;
    }
    LockerEntry e;
    if (!gather(e))
        return;
    finish(ChangeLocker(m_dm, e));
}
