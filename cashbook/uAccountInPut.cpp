/*
 * Adds new cash-book entries one after another. F8 or "continue" stores an entry without
 * recomputing balances and clears the fields for the next one. F9 or "save" stores with
 * recomputation and then closes. The account is settled when the code field loses focus: the
 * chart's current row, which follows the typed text, supplies the code kept in m_code and the
 * name. An event filter makes Up and Down move between code, text, amounts and the continue
 * button, and m_stored counts the entries written.
 */
#include "cashbook/uAccountInPut.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "cashbook/AccountEntry.h"
#include "cashbook/CashBook.h"
#include "data/uDm.h"
#include "ui_uAccountInPut.h"
#include "uicommon/AmountField.h"
#include "uicommon/KeyNav.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QShortcut>

using CashBook::Entry;

TFrmAccountInPut::TFrmAccountInPut(TDm &dm, Prompter &prompter, const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmAccountInPut>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    // The date is set only here; later entries keep whatever date the field holds.
    m_ui->edDate->setDate(today);
    const QString notNumber = QString::fromUtf8(CashBook::AmountNotNumber);
    m_inpay = new AmountField(m_ui->edInpay, prompter, notNumber);
    m_outpay = new AmountField(m_ui->edOutpay, prompter, notNumber);
    for (AmountField *f : {m_inpay, m_outpay})
        f->exempt(m_ui->btnCancel);
    AccountEntry::showChart(m_ui->DBGridGaejung, dm, [this] { chooseAccount(); });

    KeyNav *nav = KeyNav::install(this);
    nav->setEnterAction(m_ui->edText, [this] { edTextEnter(); });
    nav->keepArrows(m_ui->edText);
    for (QLineEdit *amount : {m_ui->edInpay, m_ui->edOutpay}) {
        nav->setEnterAction(amount, [this] { AccountEntry::enter(m_ui->btnContinue); });
        nav->keepArrows(amount);
        amount->installEventFilter(this);
    }
    m_ui->edText->installEventFilter(this);
    m_ui->edCode->installEventFilter(this);
    connect(m_ui->edCode, &QLineEdit::textEdited, this, &TFrmAccountInPut::edCodeChange);

    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, &TFrmAccountInPut::btnContinueClick);
    auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &TFrmAccountInPut::btnSaveClick);
    connect(m_ui->btnContinue, &QPushButton::clicked, this, &TFrmAccountInPut::btnContinueClick);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFrmAccountInPut::btnSaveClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edCode->setFocus();
}

TFrmAccountInPut::~TFrmAccountInPut() = default;

bool TFrmAccountInPut::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edCode && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // another window or a pop-up taking the focus is not leaving the field
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            edCodeExit();
        // The filter only watches here, so the field itself still receives its focus change.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // With any modifier other than the keypad flag, the arrow keys go through untouched.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool up = key->key() == Qt::Key_Up;
    const bool down = key->key() == Qt::Key_Down;
    if (!up && !down)
        return false;
    if (watched == m_ui->edText) {
        if (up)
            AccountEntry::enter(m_ui->edCode);
        else
            edTextEnter();
        // Consumed so the line edit does not also move its cursor.
        return true;
    }
    if (watched == m_ui->edInpay || watched == m_ui->edOutpay) {
        // From either amount field, Up goes back to the text and Down goes on to the continue
        // button.
        AccountEntry::enter(up ? static_cast<QWidget *>(m_ui->edText) : m_ui->btnContinue);
        return true;
    }
    return false;
}

void TFrmAccountInPut::edCodeChange(const QString &text)
{
    CashBook::findAccount(m_dm, text);
}

void TFrmAccountInPut::edCodeExit()
{
    TTable *chart = m_dm.DbGaejung;
    // With no active, non-empty chart, m_code and the fields keep their previous values.
    if (chart->isActive() && !chart->isEmpty()) {
        m_code = chart->text(QStringLiteral("GaejungCode"));
        m_ui->edCode->setText(m_code);
        m_ui->edName->setText(chart->text(QStringLiteral("GaejungName")));
    }
    // a newly chosen account starts the amounts again
    m_inpay->setValue(0);
    m_outpay->setValue(0);
}

void TFrmAccountInPut::chooseAccount()
{
    edCodeExit();
    AccountEntry::enter(m_ui->edText);
}

void TFrmAccountInPut::edTextEnter()
{
    if (QLineEdit *amount = AccountEntry::amountFieldOf(m_dm, m_ui->edInpay, m_ui->edOutpay))
        AccountEntry::enter(amount);
}

std::optional<Entry> TFrmAccountInPut::gather()
{
    // a key that stores the entry from the code field leaves that field first
    if (m_ui->edCode->hasFocus())
        edCodeExit();
    if (!IsDateText(m_ui->edDate->text())) {
        m_prompter.warning(QString::fromUtf8(CashBook::DateNotReal));
        AccountEntry::enter(m_ui->edDate);
        return std::nullopt;
    }
    const std::optional<double> inpay = m_inpay->read();
    if (!inpay)
        return std::nullopt;
    const std::optional<double> outpay = m_outpay->read();
    if (!outpay)
        return std::nullopt;
    Entry e;
    e.date = DateText(m_ui->edDate->date());
    // m_code is set only by edCodeExit, not read from the field's text; after btnContinueClick it
    // stays empty until an account is settled again.
    e.code = m_code;
    e.name = m_ui->edName->text();
    e.text = m_ui->edText->text();
    e.inpay = *inpay;
    e.outpay = *outpay;
    return e;
}

bool TFrmAccountInPut::store(bool recompute)
{
    const std::optional<Entry> entry = gather();
    if (!entry)
        return false;
    // The flag is passed straight through: false for each continued entry, true for the closing
    // save.
    const OpResult r = CashBook::addEntry(m_dm, *entry, recompute);
    if (!r) {
        m_prompter.error(r.message);
        return false;
    }
    ++m_stored;
    return true;
}

void TFrmAccountInPut::btnContinueClick()
{
    if (!store(false))
        return;
    // the next entry, on the same day
    m_code.clear();
    for (QLineEdit *e : {m_ui->edCode, m_ui->edName, m_ui->edText, m_ui->edInpay, m_ui->edOutpay})
        e->clear();
    m_ui->edCode->setFocus();
}

void TFrmAccountInPut::btnSaveClick()
{
    // A failed store leaves the dialog open with what was typed.
    if (store(true))
        accept();
}
