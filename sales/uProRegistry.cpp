/*
 * Registration dialog over a RegistryDraft, which is the state its handlers share. loadFields
 * copies the draft into masked date and time fields and money fields. The pick lists over
 * DbProgram and DbDamdang write programme and trainer into the draft through pickProgram and
 * pickTrainer. Enter actions propose the end date and compute the balance. On OK, gatherFields
 * reads the edited fields back into the draft, and postRegistration writes it against m_today; the
 * dialog closes only on success.
 */
#include "sales/uProRegistry.h"

#include "ui_uProRegistry.h"

#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "uicommon/KeyNav.h"
#include "uicommon/PickList.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace {

const QString kDateMask = QStringLiteral("9999-99-99;_");
const QString kTimeMask = QStringLiteral("99:99;_");

} // namespace

QString maskedFieldText(const QLineEdit *edit)
{
    const QString text = edit->text();
    // A masked field's text can hold only separators when nothing was typed. So the text counts as
    // empty unless it contains at least one digit; a time field holding only its colon gives
    // empty.
    for (QChar c : text)
        if (c.isDigit())
            return text;
    return {};
}

TFrmProRegistry::TFrmProRegistry(TDm &dm, Prompter &prompter, const RegistryDraft &draft,
                                 QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmProRegistry>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_draft(draft)
    , m_today(QDate::currentDate())
{
    m_ui->setupUi(this);
    for (QLineEdit *e : {m_ui->edtGDate, m_ui->edtStartDate, m_ui->edtEndDate})
        e->setInputMask(kDateMask);
    for (QLineEdit *e : {m_ui->edtStartTime, m_ui->edtEndTime})
        e->setInputMask(kTimeMask);
    // Only the start date's calendar proposes an end date after a day is picked.
    addCalendar(m_ui->edtGDate, false);
    addCalendar(m_ui->edtStartDate, true);
    addCalendar(m_ui->edtEndDate, false);

    // the pick lists open over the dialog on Enter in their field
    m_programList = new PickList(this);
    m_programList->setObjectName(QStringLiteral("DBGridProgram"));
    m_programList->setDataSet(dm.DbProgram, dm.DsProgram);
    m_programList->setColumns({QStringLiteral("ProgramName"), QStringLiteral("Pay"),
                               QStringLiteral("ProgramTime"), QStringLiteral("Week"),
                               QStringLiteral("Gubun"), QStringLiteral("Daesang")});
    m_trainerList = new PickList(this);
    m_trainerList->setObjectName(QStringLiteral("DBGridDamdang"));
    m_trainerList->setDataSet(dm.DbDamdang, dm.DsDamdang);
    m_trainerList->setColumns(
        {QStringLiteral("DamdangNo"), QStringLiteral("DamdangName"), QStringLiteral("Tel3")});
    connect(m_programList, &PickList::picked, this, &TFrmProRegistry::pickProgramRow);
    connect(m_trainerList, &PickList::picked, this, &TFrmProRegistry::pickTrainerRow);

    // These Enter actions take over Enter in four fields; the start date and paid fields still
    // move on after doing their work.
    m_nav = KeyNav::install(this);
    m_nav->setEnterAction(m_ui->edtProgram, [this] { showProgramList(); });
    m_nav->setEnterAction(m_ui->edtDamdang, [this] { showTrainerList(); });
    m_nav->setEnterAction(m_ui->edtStartDate, [this] {
        proposeEndDate();
        KeyNav::focusNext(m_ui->edtStartDate);
    });
    m_nav->setEnterAction(m_ui->edtInPay, [this] {
        computeBalance();
        KeyNav::focusNext(m_ui->edtInPay);
    });
    // The filter strips thousands separators when the paid field gains focus, so the amount can be
    // edited as a plain number.
    m_ui->edtInPay->installEventFilter(this);

    connect(m_ui->btnOk, &QPushButton::clicked, this, &TFrmProRegistry::btnOkClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TFrmProRegistry::btnCancelClick);

    loadFields();
    m_ui->edtProgram->setFocus();
}

TFrmProRegistry::~TFrmProRegistry() = default;

void TFrmProRegistry::addCalendar(QLineEdit *edit, bool isStart)
{
    QAction *pop =
        edit->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(pop, &QAction::triggered, this, [this, edit, isStart] {
        auto *cal = new QCalendarWidget(this);
        cal->setWindowFlags(Qt::Popup);
        cal->setAttribute(Qt::WA_DeleteOnClose);
        // The calendar opens on the field's date, or on m_today when the field holds no valid
        // date. WA_DeleteOnClose frees it once it closes.
        const QDate shown = TextToDate(maskedFieldText(edit));
        cal->setSelectedDate(shown.isValid() ? shown : m_today);
        connect(cal, &QCalendarWidget::activated, this, [this, cal, edit, isStart](QDate d) {
            edit->setText(DateText(d));
            cal->close();
            if (isStart)
                proposeEndDate();
        });
        cal->move(edit->mapToGlobal(QPoint(0, edit->height())));
        cal->show();
    });
}

void TFrmProRegistry::loadFields()
{
    m_ui->edtGono->setText(m_draft.gono);
    m_ui->edtName->setText(m_draft.name);
    m_ui->edtGDate->setText(m_draft.gDate);
    m_ui->edtProgram->setText(m_draft.programName);
    m_ui->edtDamdang->setText(m_draft.damdangName);
    m_ui->edtStartDate->setText(m_draft.startDate);
    m_ui->edtEndDate->setText(m_draft.endDate);
    m_ui->edtStartTime->setText(m_draft.startTime);
    m_ui->edtEndTime->setText(m_draft.endTime);
    m_ui->edtOutpay->setText(MoneyText(m_draft.outPay));
    m_ui->edtInPay->setText(MoneyText(m_draft.inPay));
    m_ui->edtMiPay->setText(MoneyText(m_draft.miPay));
    const int kind = m_ui->cmbPayGubun->findText(m_draft.payGubun);
    // A payment kind that is not in the combo falls back to its first entry.
    m_ui->cmbPayGubun->setCurrentIndex(kind >= 0 ? kind : 0);
}

void TFrmProRegistry::gatherFields()
{
    // Member, programme and the codes are not read back here. They stay as loaded or as the pick
    // handlers set them.
    m_draft.gDate = maskedFieldText(m_ui->edtGDate);
    m_draft.damdangName = m_ui->edtDamdang->text();
    m_draft.startDate = maskedFieldText(m_ui->edtStartDate);
    m_draft.endDate = maskedFieldText(m_ui->edtEndDate);
    m_draft.startTime = maskedFieldText(m_ui->edtStartTime);
    m_draft.endTime = maskedFieldText(m_ui->edtEndTime);
    // an empty or unreadable amount counts as 0
    m_draft.outPay = AmountValue(m_ui->edtOutpay->text());
    m_draft.inPay = AmountValue(m_ui->edtInPay->text());
    m_draft.miPay = AmountValue(m_ui->edtMiPay->text());
    m_draft.payGubun = m_ui->cmbPayGubun->currentText();
}

void TFrmProRegistry::btnOkClick()
{
    gatherFields();
    const OpResult r = postRegistration(m_dm, m_draft, m_today);
    if (!r) {
        // If the start or end date is unreadable, the failure is a warning and focus moves to the
        // bad date, start first. Any other failure is an error and focus stays where it was.
        const bool dates = !IsDateText(m_draft.startDate) || !IsDateText(m_draft.endDate);
        if (dates) {
            m_prompter.warning(r.message);
            (IsDateText(m_draft.startDate) ? m_ui->edtEndDate : m_ui->edtStartDate)->setFocus();
        } else {
            m_prompter.error(r.message);
        }
        return;
    }
    accept();
}

void TFrmProRegistry::btnCancelClick()
{
    reject();
}

void TFrmProRegistry::showProgramList()
{
    // Only one list is open at a time, so the other is dismissed first.
    m_trainerList->dismiss(false);
    m_programList->popUp(m_ui->edtProgram, QStringLiteral("ProgramCode"), m_draft.programCode);
}

void TFrmProRegistry::showTrainerList()
{
    m_programList->dismiss(false);
    // the trainer the registration names, when it came from the list
    const QString typed = m_ui->edtDamdang->text();
    // While the typed name still matches the draft's chosen trainer, the list is positioned by
    // number; otherwise it is positioned by the typed name, trimmed.
    if (!m_draft.damdangNo.isEmpty() && typed == m_draft.damdangName)
        m_trainerList->popUp(m_ui->edtDamdang, QStringLiteral("DamdangNo"), m_draft.damdangNo);
    else
        m_trainerList->popUp(m_ui->edtDamdang, QStringLiteral("DamdangName"), typed.trimmed());
}

void TFrmProRegistry::hidePickLists()
{
    for (PickList *list : {m_programList, m_trainerList})
        if (list->isVisible())
            list->dismiss(true);
}

void TFrmProRegistry::pickProgramRow()
{
    // An empty source closes both lists without changing the draft.
    if (m_dm.DbProgram->isEmpty()) {
        hidePickLists();
        return;
    }
    // the amount typed so far is replaced by the programme's price; the balance stays
    pickProgram(m_dm, m_draft);
    m_programList->dismiss(false);
    m_ui->edtProgram->setText(m_draft.programName);
    m_ui->edtOutpay->setText(MoneyText(m_draft.outPay));
    m_ui->edtInPay->setText(MoneyText(m_draft.inPay));
    // on to the next field as Enter goes: its text selected, ready to be typed over
    m_ui->edtDamdang->setFocus(Qt::TabFocusReason);
}

void TFrmProRegistry::pickTrainerRow()
{
    if (m_dm.DbDamdang->isEmpty()) {
        hidePickLists();
        return;
    }
    pickTrainer(m_dm, m_draft);
    m_trainerList->dismiss(false);
    m_ui->edtDamdang->setText(m_draft.damdangName);
    m_ui->edtStartDate->setFocus(Qt::TabFocusReason);
}

void TFrmProRegistry::proposeEndDate()
{
    // The start text and the programme's time go to proposedEndDate; an empty answer leaves the
    // end date as typed.
    const QString end = proposedEndDate(maskedFieldText(m_ui->edtStartDate), m_draft.programTime);
    if (!end.isEmpty())
        m_ui->edtEndDate->setText(end);
}

void TFrmProRegistry::computeBalance()
{
    // Amount 100000 with paid 30000 gives 70000. Paid above the amount gives a negative balance:
    // 50000 and 80000 give -30000.
    const double balance =
        AmountValue(m_ui->edtOutpay->text()) - AmountValue(m_ui->edtInPay->text());
    m_ui->edtMiPay->setText(MoneyText(balance));
}

bool TFrmProRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edtInPay && event->type() == QEvent::FocusIn)
        m_ui->edtInPay->setText(RemoveAll(m_ui->edtInPay->text(), QStringLiteral(",")));
    // The event is still passed on, so the field takes focus as usual.
    return QDialog::eventFilter(watched, event);
}
