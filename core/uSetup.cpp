/*
 * Provides the settings window over the single Setup row. The constructor puts that row into
 * append or edit state and keeps it there while FieldBinder maps each widget to a field. Apply
 * fills number boxes that hold no number with defaults, stores the widgets into the row, refuses
 * duplicate ports, then posts. The update choice is read from AppSettings on the first show and
 * written back by done on every close, whatever the result.
 */
#include "core/uSetup.h"

#include "base/AppPaths.h"
#include "base/AppSettings.h"
#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "ui_uSetup.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

TFrmSetup::TFrmSetup(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmSetup>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbSetUp))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    TTable *setup = m_dm.DbSetUp;
    // An empty table gets a new row, so the window always has exactly one row to edit.
    if (setup->isEmpty())
        setup->append();
    else
        setup->edit();
    // A default backup folder inside the program's folder is set before load, so the box shows it.
    if (setup->text(QStringLiteral("BackupPath")).isEmpty())
        setup->setText(QStringLiteral("BackupPath"), AppPaths::inProgram(QStringLiteral("Backup")));
    m_binder->bind(m_ui->cbReader, QStringLiteral("Reader"));
    m_binder->bind(m_ui->cbPort, QStringLiteral("Port"));
    m_binder->bind(m_ui->edReadStart, QStringLiteral("ReadStart"));
    m_binder->bind(m_ui->edReadEnd, QStringLiteral("ReadEnd"));
    m_binder->bind(m_ui->edCashRate, QStringLiteral("CashRate"));
    m_binder->bind(m_ui->edCreditRate, QStringLiteral("CreditRate"));
    m_binder->bind(m_ui->cbPrinter, QStringLiteral("Printer"));
    m_binder->bind(m_ui->cbPort2, QStringLiteral("Port2"));
    m_binder->bind(m_ui->edBirthChk, QStringLiteral("BirthChk"));
    m_binder->bind(m_ui->edBackupChk, QStringLiteral("BackupChk"));
    m_binder->bind(m_ui->chkPrinterUse, QStringLiteral("PrinterUse"));
    m_binder->bind(m_ui->edBackupPath, QStringLiteral("BackupPath"));
    m_binder->load();
    KeyNav::install(this);
    connect(m_ui->btnApply, &QPushButton::clicked, this, &TFrmSetup::btnApplyClick);
}

TFrmSetup::~TFrmSetup() = default;

void TFrmSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        m_ui->chkUpdate->setChecked(AppSettings::updateChoice(m_prompter));
    }
}

void TFrmSetup::btnApplyClick()
{
    TTable *setup = m_dm.DbSetUp;
    // Only a port set twice keeps the window from saving: a number box that holds no number
    // saves the value the settings row starts with.
    // clang-format off
    const std::pair<QLineEdit *, double> numbers[] = {
        {m_ui->edReadStart, 1}, {m_ui->edReadEnd, 5}, {m_ui->edCashRate, 10},
        {m_ui->edCreditRate, 5}, {m_ui->edBirthChk, 1}, {m_ui->edBackupChk, 0},
    };
    // clang-format on
    for (const auto &[edit, byDefault] : numbers) {
        bool ok = false;
        // Commas are removed before the test, so "1,000" counts as a number; "abc" in edReadEnd
        // becomes 5.
        RemoveAll(edit->text(), QStringLiteral(",")).trimmed().toDouble(&ok);
        if (!ok)
            edit->setText(MoneyText(byDefault));
    }
    if (!m_binder->store()) {
        m_prompter.error(setup->lastError());
        return;
    }
    // BackupDate is set only at the first Apply; m_today is the current date unless setToday
    // changed it.
    if (setup->text(QStringLiteral("BackupDate")).isEmpty())
        setup->setText(QStringLiteral("BackupDate"), DateText(m_today));
    const QString port = m_ui->cbPort->currentText();
    // Two equal ports are refused unless both are "NONE". The row is neither posted nor cancelled,
    // so it stays in edit state for a correction.
    if (port == m_ui->cbPort2->currentText() && port != QLatin1String("NONE")) {
        m_prompter.info(QStringLiteral("포트가 중복설정되었습니다.\r\r포트설정을 다시 하세요"));
        return;
    }
    if (!setup->post()) {
        m_prompter.error(setup->lastError());
        return;
    }
    accept();
}

void TFrmSetup::done(int result)
{
    // This runs on accept, on reject and on Esc alike, so the update checkbox is saved even when
    // the settings are not.
    AppSettings::setUpdateChoice(m_ui->chkUpdate->isChecked());
    QDialog::done(result);
}
