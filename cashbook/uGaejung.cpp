/*
 * Shows the cash-book chart of accounts from DbGaejung in a grid and handles adding, editing and
 * deleting its rows. To add, it asks CashBook::appendAccount for a new row. To edit, it puts the
 * current row in edit mode. In both cases TFrmGaejungInput then works on that pending row and
 * posts or cancels it. The buttons, row activation and the grid's Insert, Enter, Delete and Escape
 * keys all lead to the same handlers.
 */
#include "cashbook/uGaejung.h"

#include "base/Prompter.h"
#include "cashbook/CashBook.h"
#include "cashbook/uGaejungInput.h"
#include "catalogues/CatalogueWindows.h"
#include "data/uDm.h"
#include "ui_uGaejung.h"

TFrmGaejung::TFrmGaejung(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmGaejung>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->btnAdd->setToolTip(QStringLiteral("계정을 새로 등록합니다.\r\n단축키 : INSERT"));
    m_ui->btnEdit->setToolTip(QStringLiteral("선택한 계정을 수정합니다.\r\n단축키 : Enter"));
    m_ui->btnDelete->setToolTip(QStringLiteral("선택한 계정을 삭제합니다.\r\n단축키 : DELETE"));
    m_ui->btnClose->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키 : ESC"));
    m_ui->DBGrid1->setDataSet(m_dm.DbGaejung, m_dm.DsGaejung);
    m_ui->DBGrid1->setColumns(
        {QStringLiteral("GaejungCode"), QStringLiteral("GaejungName"), QStringLiteral("InorOut")});
    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmGaejung::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmGaejung::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmGaejung::btnDeleteClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->DBGrid1, &DbGrid::rowActivated, this, &TFrmGaejung::btnEditClick);
    // Space gets an empty action, so connectListKeys leaves that key to the grid.
    CatalogueWindows::connectListKeys(m_ui->DBGrid1, {[this] { btnAddClick(); },
                                                      [this] { btnEditClick(); },
                                                      [this] { btnDeleteClick(); },
                                                      {},
                                                      [this] { close(); }});
    m_ui->DBGrid1->setFocus();
}

TFrmGaejung::~TFrmGaejung() = default;

void TFrmGaejung::openInput()
{
    TFrmGaejungInput dlg(m_dm, m_prompter, this);
    // The input dialog runs through m_run. Afterwards focus goes back to the grid so its keys keep
    // working.
    RunDialog(m_run, dlg);
    m_ui->DBGrid1->setFocus();
}

void TFrmGaejung::btnAddClick()
{
    const OpResult r = CashBook::appendAccount(m_dm);
    // A failure with an empty message is a quiet refusal. One with a message shows as a warning,
    // and no dialog opens.
    if (!r) {
        if (!r.message.isEmpty())
            m_prompter.warning(r.message);
        return;
    }
    openInput();
}

void TFrmGaejung::btnEditClick()
{
    TTable *t = m_dm.DbGaejung;
    // An empty chart, or a row that refuses edit mode, opens no dialog.
    if (t->isEmpty() || !t->edit())
        return;
    openInput();
}

void TFrmGaejung::btnDeleteClick()
{
    // an empty chart has nothing to ask about
    if (m_dm.DbGaejung->isEmpty())
        return;
    if (!m_prompter.confirm(QString::fromUtf8(CashBook::DeleteAccountQuestion)))
        return;
    const OpResult r = CashBook::deleteAccount(m_dm);
    // As with adding, a failure without a message stays silent.
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
}
