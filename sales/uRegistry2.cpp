/*
 * Fills a coupon sale form from a copy of the draft, then writes the edited fields back into
 * m_draft and posts them through postCouponSale, using m_clock's time. If posting fails, the error
 * is shown and the dialog stays open with what was typed. The amount and count boxes lose their
 * thousands separators whenever they gain focus.
 */
#include "sales/uRegistry2.h"

#include "ui_uRegistry2.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "uicommon/KeyNav.h"

#include <QEvent>

TFrmRegistry2::TFrmRegistry2(TDm &dm, Prompter &prompter, const CouponDraft &draft, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmRegistry2>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_draft(draft)
    , m_clock(systemClock())
{
    m_ui->setupUi(this);
    m_ui->edtGono->setText(draft.gono);
    m_ui->edtName->setText(draft.name);
    // An invalid draft date falls back to the system date, not to m_clock.
    m_ui->dteGDate->setDate(draft.gDate.isValid() ? draft.gDate : QDate::currentDate());
    m_ui->edtSangpumName->setText(draft.sangPumName);
    m_ui->edtOutpay->setText(MoneyText(draft.outPay));
    // The count goes through MoneyText, so it is shown like an amount.
    m_ui->edtCnt->setText(MoneyText(double(draft.cnt)));
    const int kind = m_ui->cmbPayGubun->findText(draft.payGubun);
    // A payment kind the combo box does not list selects its first entry.
    m_ui->cmbPayGubun->setCurrentIndex(kind >= 0 ? kind : 0);

    KeyNav::install(this);
    // Only these two line edits are filtered; eventFilter acts on a focus-in of any QLineEdit it
    // watches.
    m_ui->edtOutpay->installEventFilter(this);
    m_ui->edtCnt->installEventFilter(this);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmRegistry2::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TFrmRegistry2::btnCancelClick);
    m_ui->dteGDate->setFocus();
}

TFrmRegistry2::~TFrmRegistry2() = default;

void TFrmRegistry2::btnOkClick()
{
    m_draft.gDate = m_ui->dteGDate->date();
    m_draft.sangPumName = m_ui->edtSangpumName->text();
    // an empty or unreadable amount or count counts as 0; uses are whole
    m_draft.outPay = AmountValue(m_ui->edtOutpay->text());
    // qRound64 rounds to the nearest whole use, so a value of 2.6 becomes 3.
    m_draft.cnt = qRound64(AmountValue(m_ui->edtCnt->text()));
    m_draft.payGubun = m_ui->cmbPayGubun->currentText();
    const OpResult r = postCouponSale(m_dm, m_draft, m_clock());
    // m_draft keeps the edited values even when posting fails.
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmRegistry2::btnCancelClick()
{
    reject();
}

bool TFrmRegistry2::eventFilter(QObject *watched, QEvent *event)
{
    // entering the amount or the count shows it without thousands separators
    if (event->type() == QEvent::FocusIn) {
        // For example, "50,000" becomes "50000"; watched objects that are not QLineEdits pass
        // through unchanged.
        if (auto *e = qobject_cast<QLineEdit *>(watched))
            e->setText(RemoveAll(e->text(), QStringLiteral(",")));
    }
    return QDialog::eventFilter(watched, event);
}
