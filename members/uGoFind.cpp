/*
 * Runs the member search: the cleaned search text is either looked up as a member number, which
 * accepts the dialog at once when found, or run as a search whose rows fill the grid over the data
 * module's analysis query. Choosing a row by Enter, activation or the select button makes that
 * member current and accepts. The criterion is read from the settings file on construction and
 * written back in done, which also closes the query.
 */
#include "members/uGoFind.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "ui_uGoFind.h"
#include "uicommon/KeyNav.h"

#include <QButtonGroup>
#include <QKeyEvent>

namespace {
const QString kSection = QStringLiteral("GoFind");
const QString kKey = QStringLiteral("0");
} // namespace

TFrmGoFind::TFrmGoFind(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmGoFind>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    // The ids 0 to 3 match the values criterion() returns and the order setCriterion uses.
    auto *group = new QButtonGroup(this);
    group->addButton(m_ui->rbTel1, 0);
    group->addButton(m_ui->rbHandPhone, 1);
    group->addButton(m_ui->rbName, 2);
    group->addButton(m_ui->rbGono, 3);
    connect(group, &QButtonGroup::idClicked, this, [this] { m_ui->edFind->setFocus(); });
    m_ui->DBGrid1->setDataSet(m_dm.QrAnalyze, m_dm.DsAnalyze);
    connect(m_ui->btnSearch, &QPushButton::clicked, this, &TFrmGoFind::btnSearchClick);
    connect(m_ui->btnSelect, &QPushButton::clicked, this, &TFrmGoFind::btnSelectClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->DBGrid1, &DbGrid::keyPressed, this, &TFrmGoFind::gridKeyDown);
    connect(m_ui->DBGrid1, &DbGrid::rowActivated, this, &TFrmGoFind::btnSelectClick);
    // the search box and the list answer Enter themselves; the buttons take it as a press
    KeyNav::installOnButtons(this);
    m_ui->edFind->installEventFilter(this);
    // the result of an earlier report is not a search result
    m_dm.QrAnalyze->close();
    setCriterion(TIniFile(AppPaths::settingsFile()).readInteger(kSection, kKey, 0));
}

TFrmGoFind::~TFrmGoFind() = default;

int TFrmGoFind::criterion() const
{
    if (m_ui->rbHandPhone->isChecked())
        return 1;
    if (m_ui->rbName->isChecked())
        return 2;
    if (m_ui->rbGono->isChecked())
        return 3;
    return 0;
}

void TFrmGoFind::setCriterion(int index)
{
    QRadioButton *buttons[] = {m_ui->rbTel1, m_ui->rbHandPhone, m_ui->rbName, m_ui->rbGono};
    // A stored value such as 7 falls back to 0, keeping the array index in bounds.
    if (index < 0 || index > 3)
        index = 0;
    buttons[index]->setChecked(true);
}

void TFrmGoFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the search box only on the first show, not on later re-shows.
    if (m_shown)
        return;
    m_shown = true;
    m_ui->edFind->setFocus();
}

bool TFrmGoFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edFind && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The box is cleared after the search and the key is consumed, so Enter goes no
            // further.
            btnSearchClick();
            m_ui->edFind->clear();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmGoFind::btnSearchClick()
{
    const QString text = MemberOps::cleanSearchText(m_ui->edFind->text());
    // The cleaned text is written back; if cleaning leaves nothing, no search runs.
    m_ui->edFind->setText(text);
    if (text.isEmpty())
        return;
    const int by = criterion();
    // A number lookup skips the grid: any outcome other than Found only shows its message and the
    // dialog stays open.
    if (by == int(MemberOps::FindBy::Number)) {
        const MemberOps::NumberLookup r = MemberOps::findByNumber(m_dm, text);
        if (r.outcome == MemberOps::NumberLookup::Outcome::Found) {
            m_chosen = true;
            accept();
        } else {
            m_prompter.info(r.message);
        }
        return;
    }
    const OpResult r = MemberOps::searchMembers(m_dm, MemberOps::FindBy(by), text);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    // Widths are in average characters plus 12 pixels; with an 8-pixel character, column 0 gets
    // 8*8+12 = 76.
    const int charWidth = m_ui->DBGrid1->fontMetrics().averageCharWidth();
    const int widths[] = {8, 10, 15, 15};
    for (int i = 0; i < 4; ++i)
        m_ui->DBGrid1->setColumnWidth(i, widths[i] * charWidth + 12);
    // The cursor moves to the first row and the grid takes focus, so the next Enter selects it.
    if (m_dm.QrAnalyze->recordCount() > 0) {
        m_dm.QrAnalyze->first();
        m_ui->DBGrid1->setFocus();
    }
}

void TFrmGoFind::btnSelectClick()
{
    TQuery *q = m_dm.QrAnalyze;
    if (!q->isActive() || q->recordCount() == 0 || q->currentIndex() < 0)
        return;
    // If the selection fails, the query stays open and the list remains for another choice.
    if (MemberOps::selectMember(m_dm, q->text(QStringLiteral("Gono")))) {
        m_chosen = true;
        q->close();
        accept();
    }
}

void TFrmGoFind::gridKeyDown(QKeyEvent *event)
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
        return;
    }
    // Only Enter and Escape are marked handled; other keys return early and are left to the grid.
    event->accept();
}

void TFrmGoFind::done(int result)
{
    // The criterion is saved whether the dialog is accepted or rejected.
    TIniFile(AppPaths::settingsFile()).writeInteger(kSection, kKey, criterion());
    if (m_dm.QrAnalyze->isActive())
        m_dm.QrAnalyze->close();
    QDialog::done(result);
}
