#include "catalogues/uDamdangInput.h"

#include "base/Routines.h"
#include "calendar/ResidentNumber.h"
#include "calendar/SolarLunar.h"
#include "data/uDm.h"
#include "ui_uDamdangInput.h"
#include "uicommon/KeyNav.h"

#include <QFocusEvent>

TFrmDamdangInput::TFrmDamdangInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : EntryDialog(*dm.DbDamdang, prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmDamdangInput>())
{
    m_ui->setupUi(this);
    bindFields({{m_ui->edDamdangNo, "DamdangNo"},
                {m_ui->edDamdangName, "DamdangName"},
                {m_ui->edJuno, "Juno"},
                {m_ui->edBirthDay, "BirthDay"},
                {m_ui->cbEm, "Em"},
                {m_ui->edYBirthDay, "yBirthDay"},
                {m_ui->edTel1, "Tel1"},
                {m_ui->edTel2, "Tel2"},
                {m_ui->edTel3, "Tel3"}});

    KeyNav *nav = KeyNav::install(this);
    // this year's birthday is computed, so Enter passes over it; it stays open to typing
    nav->setEnterAction(m_ui->cbEm, [this] { m_ui->edTel1->setFocus(Qt::TabFocusReason); });

    // connected after loading: only a change of the choice computes the birthday
    connect(m_ui->edJuno, &QLineEdit::textEdited, this, &TFrmDamdangInput::JunoChange);
    m_ui->edJuno->installEventFilter(this);
    connect(m_ui->cbEm, &QComboBox::currentIndexChanged, this, &TFrmDamdangInput::EmChange);
    connectButtons(m_ui->btnOk, m_ui->btnCancel);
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
    return EntryDialog::eventFilter(watched, event);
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

void TFrmDamdangInput::completeRow()
{
    // the birth date came from its field with the others; the full resident number is
    // never kept
    row().setText(QStringLiteral("Juno"), ResidentNumber::masked(m_ui->edJuno->text()));
}
