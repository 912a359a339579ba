#include "members/uGonoEdit.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "ui_uGonoEdit.h"
#include "uicommon/KeyNav.h"

#include <QKeyEvent>

TFrmGonoEdit::TFrmGonoEdit(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmGonoEdit>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    // The old number is the member's own: it is shown, not typed, so the history of another
    // member can never be moved by mistake.
    m_ui->edOld->setReadOnly(true);
    m_ui->edOld->setText(m_dm.DbGomast->text(QStringLiteral("Gono")));
    connect(m_ui->btnChange, &QPushButton::clicked, this, &TFrmGonoEdit::btnChangeClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the new number moves to "변경", and Enter there changes
    KeyNav *nav = KeyNav::install(this);
    nav->setEnterAction(m_ui->edNew, [this] { m_ui->btnChange->setFocus(Qt::TabFocusReason); });
    m_ui->edNew->setFocus();
}

TFrmGonoEdit::~TFrmGonoEdit() = default;

void TFrmGonoEdit::btnChangeClick()
{
    const MemberOps::NumberChange c =
        MemberOps::changeMemberNumber(m_dm, m_ui->edOld->text(), m_ui->edNew->text());
    switch (c.outcome) {
    case MemberOps::NumberChange::Outcome::Changed:
        accept();
        return;
    case MemberOps::NumberChange::Outcome::Exists:
        m_prompter.message(Prompter::Kind::Confirmation, c.message);
        break;
    case MemberOps::NumberChange::Outcome::Refused:
        if (!c.message.isEmpty())
            m_prompter.warning(c.message);
        break;
    case MemberOps::NumberChange::Outcome::Failed:
        m_prompter.error(c.message);
        break;
    }
    m_ui->edNew->setFocus();
}
