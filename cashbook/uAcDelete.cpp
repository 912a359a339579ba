/*
 * Asks for a period, confirms it, and hands both date texts with today's date to
 * CashBook::deletePeriod; deleted() tells the caller whether that succeeded.
 */
#include "cashbook/uAcDelete.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "ui_uAcDelete.h"
#include "uicommon/KeyNav.h"

TFrmAcDelete::TFrmAcDelete(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmAcDelete>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(systemClock())
{
    m_ui->setupUi(this);
    KeyNav::install(this);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmAcDelete::btnDeleteClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->sDate->setFocus();
}

TFrmAcDelete::~TFrmAcDelete() = default;

void TFrmAcDelete::btnDeleteClick()
{
    const QString from = m_ui->sDate->text();
    const QString to = m_ui->eDate->text();
    if (!IsDateText(from) || !IsDateText(to)) {
        m_prompter.warning(QString::fromUtf8(CashBook::PeriodRefused));
        return;
    }
    // Declining the question closes the dialog as cancelled instead of leaving it open.
    if (!m_prompter.confirm(QString::fromUtf8(CashBook::DeletePeriodQuestion))) {
        reject();
        return;
    }
    const OpResult r = CashBook::deletePeriod(m_dm, from, to, ClockNow(m_clock).date(), m_progress);
    // A failure keeps the dialog open with its dates for another try, and m_deleted stays false.
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    m_deleted = true;
    accept();
}
