/*
 * Edits one row of the DbGomast table in a dialog. Each start method readies the row and then
 * calls loadFromRow: startEdit calls edit() on the table, and the other two go through MemberOps.
 * loadFromRow copies the row into the widgets, mostly through FieldBinder, while the number,
 * resident number and the three date boxes are copied by hand. OK checks the date boxes, writes
 * the widgets back with storeToRow and passes the row to MemberOps::saveMember. m_loading is
 * raised while widgets are being filled, so the cbEm handler does not react to them.
 */
#include "members/uGoInput.h"

#include "base/LoginState.h"
#include "base/Prompter.h"
#include "base/Routines.h"
#include "calendar/ResidentNumber.h"
#include "calendar/SolarLunar.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "members/uGonoEdit.h"
#include "members/uPostFind.h"
#include "ui_uGoInput.h"
#include "uicommon/FieldBinder.h"
#include "uicommon/KeyNav.h"

#include <QKeyEvent>
#include <QTimer>

// The default runner shows child dialogs with exec(); setDialogRunner replaces it for both the zip
// pick list and the number dialog.
TFrmGoInput::TFrmGoInput(TDm &dm, Prompter &prompter, QWidget *parent)
    : RowEditDialog(*dm.DbGomast, parent)
    , m_ui(std::make_unique<Ui::TFrmGoInput>())
    , m_binder(std::make_unique<FieldBinder>(dm.DbGomast))
    , m_dm(dm)
    , m_prompter(prompter)
    , m_runDialog([](QDialog &d) { return d.exec(); })
{
    m_ui->setupUi(this);
    Ui::TFrmGoInput &u = *m_ui;
    // Each widget is paired with its Gomast field name. Gono, RacaNo, Juno and the three date
    // boxes are absent because loadFromRow, storeToRow and btnOkClick handle them one by one.
    const std::pair<QWidget *, const char *> bindings[] = {
        {u.cbGubun, "Gubun"},
        {u.edName, "Name"},
        {u.edNameEng, "NameEng"},
        {u.edTel1, "Tel1"},
        {u.edHandPhone, "HandPhone"},
        {u.cbSex, "Sex"},
        {u.cbEm, "bEm"},
        {u.edYBirthDay, "yBirthDay"},
        {u.edNai, "Nai"},
        {u.edPost1, "Post1"},
        {u.edJuso11, "Juso11"},
        {u.edJuso12, "Juso12"},
        {u.edEmail, "Email"},
        {u.edJikup, "Jikup"},
        {u.edCompany, "Company"},
        {u.edBuseo, "Buseo"},
        {u.edJikwi, "Jikwi"},
        {u.edTel2, "Tel2"},
        {u.edFax, "Fax"},
        {u.edPost2, "Post2"},
        {u.edJuso21, "Juso21"},
        {u.edJuso22, "Juso22"},
        {u.cbDamdang, "DamdangName"},
        {u.edOutPay, "OutPay"},
        {u.edMiPay, "MiPay"},
        {u.edBonusJanPay, "BonusJanPay"},
        {u.edIncount, "Incount"},
        {u.edFirstDate, "FirstDate"},
        {u.edLastDate, "LastDate"},
        {u.cbDmto, "Dmto"},
        {u.cbDmyn, "Dmyn"},
        {u.edStartTime, "StartTime"},
        {u.edEndTime, "EndTime"},
        {u.edOutcount, "Outcount"},
        {u.edJancount, "Jancount"},
        {u.edChuimi, "Chuimi"},
        {u.DBMemo, "Memo"},
    };
    for (const auto &b : bindings)
        m_binder->bind(b.first, QString::fromLatin1(b.second));

    // Enter in a zip-code box runs zipEnter, with true for the home box edPost1 and false for the
    // work box edPost2.
    KeyNav *nav = KeyNav::install(this);
    nav->setEnterAction(u.edPost1, [this] { zipEnter(true); });
    nav->setEnterAction(u.edPost2, [this] { zipEnter(false); });

    connect(u.btnOk, &QPushButton::clicked, this, &TFrmGoInput::btnOkClick);
    connect(u.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(u.btnGonoEdit, &QPushButton::clicked, this, &TFrmGoInput::btnGonoEditClick);
    // textEdited is emitted only for typing, not for setText, so the dash JunoChange adds does not
    // call it again.
    connect(u.edJuno, &QLineEdit::textEdited, this, &TFrmGoInput::JunoChange);
    // The filter catches edJuno losing focus and runs JunoExit from eventFilter.
    u.edJuno->installEventFilter(this);
    // While loadFromRow fills the boxes, an index change must not recompute the birthday and age
    // from boxes that are only half loaded.
    connect(u.cbEm, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            cbEmChange();
    });
}

TFrmGoInput::~TFrmGoInput()
{
    // a form that goes away without closing leaves nothing half-written either
    TTable *g = m_dm.DbGomast;
    if (g->state() == TTable::State::Insert || g->state() == TTable::State::Edit)
        g->cancel();
}

bool TFrmGoInput::startNewMember(const QString &name)
{
    // m_today is the date set by setToday, or the current date by default. A failed start shows
    // its message and leaves the form unloaded.
    const OpResult r = MemberOps::beginNewMember(m_dm, name, m_today);
    if (!r) {
        m_prompter.error(r.message);
        return false;
    }
    // the number shown is taken again when saving if another desk saves it first
    m_numberRule = MemberOps::NumberRule::Fresh;
    loadFromRow();
    return true;
}

bool TFrmGoInput::startNewMemberWithNumber(const QString &gono)
{
    // Passes an empty name.
    const OpResult r = MemberOps::appendNewMember(m_dm, gono, QString(), m_today);
    if (!r) {
        m_prompter.error(r.message);
        return false;
    }
    loadFromRow();
    return true;
}

bool TFrmGoInput::startEdit()
{
    TTable *g = m_dm.DbGomast;
    // An empty table returns false without any message.
    if (g->isEmpty())
        return false;
    if (!g->edit()) {
        m_prompter.error(g->lastError());
        return false;
    }
    loadFromRow();
    // restricted staff may not change the period or the remaining uses
    const bool restricted = Login().restricted();
    // The read-only flags are set on every call, so an unrestricted login clears them again.
    m_ui->edStartDate->setReadOnly(restricted);
    m_ui->edEndDate->setReadOnly(restricted);
    m_ui->edJancount->setReadOnly(restricted);
    return true;
}

void TFrmGoInput::loadFromRow()
{
    TTable *g = m_dm.DbGomast;
    // Raised before the trainer combo is refilled and the binder loads, so index changes during
    // the fill are ignored by the cbEm handler.
    m_loading = true;
    // every trainer, in table order; the list is read without moving the trainer table
    m_ui->cbDamdang->clear();
    TTable *trainers = m_dm.DbDamdang;
    const int nameCol = trainers->fieldIndex(QStringLiteral("DamdangName"));
    for (int i = 0; i < trainers->recordCount(); ++i)
        m_ui->cbDamdang->addItem(trainers->rowValues(i).value(nameCol).toString());
    m_binder->load();
    m_ui->edGono->setText(g->text(QStringLiteral("Gono")));
    m_ui->edRacaNo->setText(g->text(QStringLiteral("RacaNo")));
    // Kept so storeToRow can tell whether the clerk changed the resident number.
    m_loadedJuno = g->text(QStringLiteral("Juno"));
    m_ui->edJuno->setText(m_loadedJuno);
    // The dates are kept as the raw text read, for datesAreDays and dateBoxText to compare
    // against.
    m_loadedBirthDay = g->text(QStringLiteral("BirthDay"));
    m_loadedStartDate = g->text(QStringLiteral("StartDate"));
    m_loadedEndDate = g->text(QStringLiteral("EndDate"));
    m_ui->edBirthDay->setText(m_loadedBirthDay);
    m_ui->edStartDate->setText(m_loadedStartDate);
    m_ui->edEndDate->setText(m_loadedEndDate);
    m_loading = false;
}

bool TFrmGoInput::storeToRow()
{
    // A false from the binder means a bound box could not be written. The message asks for numbers
    // to be entered correctly, and nothing else is written.
    if (!m_binder->store()) {
        m_prompter.error(QStringLiteral("숫자를 바르게 입력하세요."));
        return false;
    }
    // only the part of the resident number that may be kept, and only when it was changed
    if (m_ui->edJuno->text() != m_loadedJuno)
        m_dm.DbGomast->setText(QStringLiteral("Juno"),
                               ResidentNumber::masked(m_ui->edJuno->text()));
    return true;
}

bool TFrmGoInput::datesAreDays()
{
    const std::pair<QLineEdit *, const QString *> boxes[] = {
        {m_ui->edBirthDay, &m_loadedBirthDay},
        {m_ui->edStartDate, &m_loadedStartDate},
        {m_ui->edEndDate, &m_loadedEndDate},
    };
    // Checks the birthday, then the start date, then the end date. Only the first bad box is
    // reported, so the clerk sees one warning at a time.
    for (const auto &[box, loaded] : boxes) {
        const QString text = box->text().trimmed();
        // an empty box, or one left as it was read, is no new date
        if (text.isEmpty() || text == loaded->trimmed() || IsCalendarDay(text))
            continue;
        m_prompter.warning(MsgNoDate);
        // The box may sit several levels inside a page. indexOf returns -1 until the walk reaches
        // the widget PageControl1 holds as a page, and that page is then brought forward.
        for (QWidget *w = box->parentWidget(); w; w = w->parentWidget()) {
            const int page = m_ui->PageControl1->indexOf(w);
            if (page >= 0) {
                m_ui->PageControl1->setCurrentIndex(page);
                break;
            }
        }
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

QString TFrmGoInput::dateBoxText(QLineEdit *box, const QString &loaded) const
{
    const QString text = box->text().trimmed();
    // Compares trimmed texts but returns the loaded text itself. For example, loaded "X " with the
    // box showing "X" gives back "X ", so an untouched date is stored byte for byte.
    if (text == loaded.trimmed())
        return loaded;
    return text;
}

void TFrmGoInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing resets the page and focus; a dialog shown again keeps where the clerk
    // was.
    if (m_shown)
        return;
    m_shown = true;
    m_ui->PageControl1->setCurrentIndex(0);
    m_ui->cbGubun->setFocus();
}

void TFrmGoInput::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    if (k == Qt::Key_F9 || k == Qt::Key_Escape) {
        // the work zip-code field answers Enter only
        if (focusWidget() != m_ui->edPost2) {
            if (k == Qt::Key_F9)
                btnOkClick();
            else
                reject();
        }
        // Accepted in both branches, so Esc in edPost2 never reaches QDialog's own handling, which
        // would close the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrmGoInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edJuno && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or a popup is ignored, so JunoExit runs only when focus
        // moves inside the form, for example by Tab or a click.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            JunoExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmGoInput::JunoChange(const QString &text)
{
    QLineEdit *ed = m_ui->edJuno;
    // six digits get their dash with the caret behind it; a shorter text keeps the caret
    // at its end; a longer one leaves the caret where the clerk put it
    if (ResidentNumber::wantsSeparator(text)) {
        // setText does not emit textEdited, so adding the dash does not run this again. For
        // example, typing the sixth digit shows those six digits, a dash, and the caret after the
        // dash.
        ed->setText(text + QLatin1Char('-'));
        ed->setCursorPosition(int(ed->text().size()));
    } else if (ed->text().size() < 6) {
        ed->setCursorPosition(int(ed->text().size()));
    }
}

void TFrmGoInput::JunoExit()
{
    const ResidentNumber::Derived d = ResidentNumber::derive(m_ui->edJuno->text(), m_today);
    // An invalid number leaves sex, birthday, age and the typed text untouched.
    if (!d.valid)
        return;
    // findText gives -1 when no item matches, which leaves cbSex with no selection.
    m_ui->cbSex->setCurrentIndex(m_ui->cbSex->findText(d.sex));
    m_ui->edBirthDay->setText(d.birthDay);
    m_ui->edNai->setText(QString::number(d.age));
    // the full number is not kept, not even on the screen
    m_ui->edJuno->setText(d.masked);
    // Deferred to the event loop because this runs while focus is leaving edJuno. A direct
    // setFocus here could be overridden by the focus change still under way.
    QTimer::singleShot(0, this, [this] { m_ui->cbEm->setFocus(); });
}

void TFrmGoInput::cbEmChange()
{
    const QString birthDay = m_ui->edBirthDay->text();
    // Without a valid birthday in the box, neither this year's birthday nor the age is touched.
    if (!IsDateText(birthDay))
        return;
    const QString thisYear = ThisYearBirthday(birthDay, m_ui->cbEm->currentText(), m_today);
    // An empty result leaves edYBirthDay as it was.
    if (!thisYear.isEmpty())
        m_ui->edYBirthDay->setText(thisYear);
    // Age counts the current year minus the birth year plus one. For example, birth year Y seen in
    // year Y+30 gives 31.
    m_ui->edNai->setText(QString::number(m_today.year() - birthDay.trimmed().left(4).toInt() + 1));
}

void TFrmGoInput::zipEnter(bool home)
{
    QLineEdit *post = home ? m_ui->edPost1 : m_ui->edPost2;
    const QString text = post->text();
    // An empty box, or text starting with a digit, is taken as a zip code already typed, and Enter
    // just moves on. Any other text is a district part to search for.
    if (text.isEmpty() || (text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) {
        KeyNav::focusNext(post);
        return;
    }
    TFrmPostFind pick(m_dm, m_prompter, this);
    // A false lookUp has already shown its message.
    if (!pick.lookUp(text))
        return;
    if (pick.rowCount() == 0) {
        m_prompter.info(MemberOps::MsgNoData);
        return;
    }
    // Any result but Accepted leaves all three boxes as they were.
    if (m_runDialog(pick) != QDialog::Accepted)
        return;
    const MemberOps::ZipAddress a = pick.chosen();
    QLineEdit *line1 = home ? m_ui->edJuso11 : m_ui->edJuso21;
    QLineEdit *line2 = home ? m_ui->edJuso12 : m_ui->edJuso22;
    line1->setText(a.juso1);
    line2->setText(a.juso2);
    post->setText(a.zipcode);
    // Focus goes to the second address line with the caret at its end, so the clerk can go on
    // typing the rest of the address.
    line2->setFocus();
    line2->setCursorPosition(int(line2->text().size()));
}

void TFrmGoInput::btnGonoEditClick()
{
    // the edits so far are saved with the row when the dialog looks the new number up
    if (!storeToRow())
        return;
    // The number dialog works on the current DbGomast row.
    TFrmGonoEdit dlg(m_dm, m_prompter, this);
    m_runDialog(dlg);
    TTable *g = m_dm.DbGomast;
    if (g->state() != TTable::State::Edit) {
        // the row could not be saved: gone at another desk
        reject();
        return;
    }
    // What the form showed is saved now; it goes on from the row as stored, with the totals
    // other desks posted meanwhile. The date boxes are written only by OK and stay.
    m_loading = true;
    // Reloads the bound boxes and the resident number from the stored row. m_loading is raised so
    // the cbEm handler stays quiet while they change.
    m_binder->load();
    m_loadedJuno = g->text(QStringLiteral("Juno"));
    m_ui->edJuno->setText(m_loadedJuno);
    m_loading = false;
    m_ui->edGono->setText(g->text(QStringLiteral("Gono")));
}

void TFrmGoInput::btnOkClick()
{
    // The dates are checked before storeToRow writes anything, so a bad date leaves the row as it
    // was.
    if (!datesAreDays())
        return;
    if (!storeToRow())
        return;
    // Captured before saving; after saveMember the row may carry a different number.
    const QString shownNumber = m_ui->edGono->text();
    const MemberOps::MemberDates dates{
        dateBoxText(m_ui->edBirthDay, m_loadedBirthDay),
        dateBoxText(m_ui->edStartDate, m_loadedStartDate),
        dateBoxText(m_ui->edEndDate, m_loadedEndDate),
    };
    TTable *g = m_dm.DbGomast;
    const OpResult r = MemberOps::saveMember(m_dm, dates, m_today, m_numberRule);
    if (!r) {
        // A missing kind is only reported as information, and the form stays open for the clerk to
        // choose one.
        if (r.message == MemberOps::MsgKindMissing) {
            m_prompter.info(r.message);
        } else {
            m_prompter.error(r.message);
            // After a failure, a row back in Browse state is no longer being edited, so the form
            // closes.
            if (g->state() == TTable::State::Browse)
                reject(); // the member is gone: nothing left to edit
        }
        return;
    }
    const QString savedNumber = g->text(QStringLiteral("Gono"));
    // The clerk is told both numbers when the saved number differs from the one shown.
    if (savedNumber != shownNumber)
        m_prompter.info(QStringLiteral("고객번호 %1은(는) 다른 곳에서 먼저 등록되었습니다.\r\r"
                                       "새 회원은 고객번호 %2(으)로 저장했습니다.")
                            .arg(shownNumber, savedNumber));
    accept();
}
