/*
 * A pick dialog with its own TQuery on dm.Database, shown in DBGrid1. lookUp fills the query
 * through MemberOps::findZipcodes. Selecting, by button, Enter or row activation, copies the
 * current row's address into m_chosen and accepts the dialog.
 */
#include "members/uPostFind.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "ui_uPostFind.h"
#include "uicommon/KeyNav.h"

#include <QKeyEvent>

TFrmPostFind::TFrmPostFind(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmPostFind>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_query(std::make_unique<TQuery>(dm.Database))
{
    m_ui->setupUi(this);
    m_ui->DBGrid1->setDataSet(m_query.get());
    connect(m_ui->btnSelect, &QPushButton::clicked, this, &TFrmPostFind::btnSelectClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->DBGrid1, &DbGrid::keyPressed, this, &TFrmPostFind::gridKeyDown);
    KeyNav::installOnButtons(this);
    connect(m_ui->DBGrid1, &DbGrid::rowActivated, this, &TFrmPostFind::btnSelectClick);
}

TFrmPostFind::~TFrmPostFind() = default;

bool TFrmPostFind::lookUp(const QString &part)
{
    const OpResult r = MemberOps::findZipcodes(m_dm, *m_query, part);
    if (!r) {
        m_prompter.error(r.message);
        return false;
    }
    // These widths are applied to the first eight columns after every lookup.
    const QList<int> widths{60, 50, 90, 110, 90, 70, 90, 140};
    for (int i = 0; i < widths.size(); ++i)
        m_ui->DBGrid1->setColumnWidth(i, widths.at(i));
    m_ui->DBGrid1->setFocus();
    return true;
}

int TFrmPostFind::rowCount() const
{
    return m_query->recordCount();
}

void TFrmPostFind::btnSelectClick()
{
    // With no rows or no current row nothing is chosen, and the dialog stays open.
    if (m_query->recordCount() == 0 || m_query->currentIndex() < 0)
        return;
    m_chosen = MemberOps::zipAddress(*m_query);
    accept();
}

void TFrmPostFind::gridKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnSelectClick();
        break;
    case Qt::Key_Escape:
        reject();
        break;
    default:
        // Other keys are not accepted, so the grid handles them as usual.
        return;
    }
    event->accept();
}
