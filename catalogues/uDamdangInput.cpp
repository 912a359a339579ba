#include "catalogues/uDamdangInput.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "catalogues/CatalogueOps.h"
#include "data/uDm.h"
#include "members/ResidentNumber.h"
#include "members/SolarLunar.h"
#include "ui_uDamdangInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

#include <QFocusEvent>

TFrmDamdangInput::TFrmDamdangInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmDamdangInput>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbDamdang))
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_binder->bind(m_ui->edDamdangNo, QStringLiteral("DamdangNo"));
    m_binder->bind(m_ui->edDamdangName, QStringLiteral("DamdangName"));
    m_binder->bind(m_ui->edJuno, QStringLiteral("Juno"));
    m_binder->bind(m_ui->edBirthDay, QStringLiteral("BirthDay"));
    m_binder->bind(m_ui->cbEm, QStringLiteral("Em"));
    m_binder->bind(m_ui->edYBirthDay, QStringLiteral("yBirthDay"));
    m_binder->bind(m_ui->edTel1, QStringLiteral("Tel1"));
    m_binder->bind(m_ui->edTel2, QStringLiteral("Tel2"));
    m_binder->bind(m_ui->edTel3, QStringLiteral("Tel3"));
    m_binder->load();

    KeyNav *nav = KeyNav::install(this);
    // this year's birthday is computed, so Enter passes over it; it stays open to typing
    nav->setEnterAction(m_ui->cbEm, [this] { m_ui->edTel1->setFocus(Qt::TabFocusReason); });

    // connected after loading: only a change of the choice computes the birthday
    connect(m_ui->edJuno, &QLineEdit::textEdited, this, &TFrmDamdangInput::JunoChange);
    m_ui->edJuno->installEventFilter(this);
    connect(m_ui->cbEm, &QComboBox::currentIndexChanged, this, &TFrmDamdangInput::EmChange);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmDamdangInput::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ui->edDamdangName->setFocus();
}

TFrmDamdangInput::~TFrmDamdangInput() = default;

bool TFrmDamdangInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edJuno && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // another window or a pop-up taking the focus is not leaving the field
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            JunoExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmDamdangInput::JunoChange(const QString &text)
{
    if (!ResidentNumber::wantsSeparator(text))
        return;
    m_ui->edJuno->setText(text + QLatin1Char('-'));
    m_ui->edJuno->setCursorPosition(m_ui->edJuno->text().size());
}

void TFrmDamdangInput::JunoExit()
{
    // a number that fails the check (a stored masked one among them) changes nothing
    const ResidentNumber::Derived d = ResidentNumber::derive(m_ui->edJuno->text(), m_today);
    if (!d.valid)
        return;
    m_ui->edBirthDay->setText(d.birthDay);
    m_ui->cbEm->setFocus(Qt::OtherFocusReason);
}

void TFrmDamdangInput::EmChange()
{
    const QString birthDay = m_ui->edBirthDay->text();
    if (!IsDateText(birthDay))
        return;
    const QString thisYear = ThisYearBirthday(birthDay, m_ui->cbEm->currentText(), m_today);
    if (!thisYear.isEmpty())
        m_ui->edYBirthDay->setText(thisYear);
}

void TFrmDamdangInput::btnOkClick()
{
    TTable *t = m_dm.DbDamdang;
    m_binder->store(); // BirthDay from the birth-date field among them
    // the full resident number is never kept
    t->setText(QStringLiteral("Juno"), ResidentNumber::masked(m_ui->edJuno->text()));
    const OpResult r = CatalogueOps::postRow(*t);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    accept();
}

void TFrmDamdangInput::done(int result)
{
    if (result != QDialog::Accepted)
        m_dm.DbDamdang->cancel();
    QDialog::done(result);
}
