/*
 * Loads one stored entry by its number into the fields, lets the user change its date, account,
 * text and amounts, and writes it back through CashBook::updateEntry. The chart beside the fields
 * follows the code as it is typed, and choosing a row there copies that row's code and name. Both
 * amounts are read through AmountField wrappers, and a failed read stops the save before anything
 * is written.
 */
#include "cashbook/uAccountEdit.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "cashbook/AccountEntry.h"
#include "cashbook/CashBook.h"
#include "data/uDm.h"
#include "ui_uAccountEdit.h"
#include "uicommon/AmountField.h"
#include "uicommon/KeyNav.h"

using CashBook::Entry;

TFrmAccountEdit::TFrmAccountEdit(TDm &dm, Prompter &prompter, qint64 num, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmAccountEdit>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_num(num)
{
    m_ui->setupUi(this);
    const QString notNumber = QString::fromUtf8(CashBook::AmountNotNumber);
    m_inpay = new AmountField(m_ui->edInpay, prompter, notNumber);
    m_outpay = new AmountField(m_ui->edOutpay, prompter, notNumber);
    for (AmountField *f : {m_inpay, m_outpay})
        f->exempt(m_ui->btnCancel);
    AccountEntry::showChart(m_ui->DBGridGaejung, dm, [this] { chooseAccount(); });

    // When no entry has this number the fields stay empty and ok() is false, which btnEditClick
    // checks before running the dialog.
    if (const std::optional<Entry> e = CashBook::findEntry(dm, num)) {
        m_found = true;
        m_ui->edCode->setText(e->code);
        m_ui->edDate->setText(e->date);
        m_ui->edName->setText(e->name);
        m_ui->edText->setText(e->text);
        m_inpay->setValue(e->inpay);
        m_outpay->setValue(e->outpay);
        // the chart stands on the entry's account, whose kind Enter in the text follows
        CashBook::findAccount(dm, e->code);
    }

    KeyNav *nav = KeyNav::install(this);
    nav->setEnterAction(m_ui->edCode, [this] { AccountEntry::enter(m_ui->DBGridGaejung); });
    nav->setEnterAction(m_ui->edText, [this] { edTextEnter(); });
    connect(m_ui->edCode, &QLineEdit::textEdited, this,
            [this](const QString &text) { CashBook::findAccount(m_dm, text); });
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFrmAccountEdit::btnSaveClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edDate->setFocus();
}

TFrmAccountEdit::~TFrmAccountEdit() = default;

void TFrmAccountEdit::chooseAccount()
{
    TTable *chart = m_dm.DbGaejung;
    // With an inactive or empty chart the fields keep what was typed, and the focus still moves on
    // to the text.
    if (chart->isActive() && !chart->isEmpty()) {
        m_ui->edCode->setText(chart->text(QStringLiteral("GaejungCode")));
        m_ui->edName->setText(chart->text(QStringLiteral("GaejungName")));
    }
    AccountEntry::enter(m_ui->edText);
}

void TFrmAccountEdit::edTextEnter()
{
    // When amountFieldOf gives no field, Enter in the text leaves the focus where it is.
    if (QLineEdit *amount = AccountEntry::amountFieldOf(m_dm, m_ui->edInpay, m_ui->edOutpay))
        AccountEntry::enter(amount);
}

void TFrmAccountEdit::btnSaveClick()
{
    if (!IsDateText(m_ui->edDate->text())) {
        m_prompter.warning(QString::fromUtf8(CashBook::DateNotReal));
        AccountEntry::enter(m_ui->edDate);
        return;
    }
    const std::optional<double> inpay = m_inpay->read();
    if (!inpay)
        return;
    const std::optional<double> outpay = m_outpay->read();
    if (!outpay)
        return;
    Entry e;
    e.date = DateText(m_ui->edDate->date());
    // Taken from the field rather than from the chart's current row, unlike the entry dialog,
    // which stores the code it settled.
    e.code = m_ui->edCode->text(); // as typed
    e.name = m_ui->edName->text();
    e.text = m_ui->edText->text();
    e.inpay = *inpay;
    e.outpay = *outpay;
    QProgressBar *bar = m_ui->ProgressBar;
    int shown = -1;
    const OpResult r = CashBook::updateEntry(m_dm, m_num, e, [bar, &shown](int done, int total) {
        // a step of the bar per hundredth of the book: repainting per entry costs more
        // than the recomputation
        const int step = total > 0 ? int(qint64(done) * 100 / total) : 100;
        if (step == shown)
            return;
        shown = step;
        bar->setMaximum(qMax(1, total));
        bar->setValue(done);
    });
    if (!r) {
        // An empty message means nothing to show, and the dialog stays open either way.
        if (!r.message.isEmpty())
            m_prompter.error(r.message);
        return;
    }
    accept();
}
