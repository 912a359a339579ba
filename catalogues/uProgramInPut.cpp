/*
 * Edits one programme row and lets four of its code fields be filled from small lookup tables.
 * EntryDialog binds the fields to DbProgram, and m_picks describes each lookup. Enter in a code
 * field calls showPick, which points one shared floating DbGrid at that table. choosePick copies
 * the chosen code and value; hidePick or a loss of focus closes the list. m_pickIndex records
 * which lookup is open, and -1 means none.
 */
#include "catalogues/uProgramInPut.h"

#include "data/uDm.h"
#include "ui_uProgramInPut.h"
#include "uicommon/DbGrid.h"
#include "uicommon/KeyNav.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>

TFrmProgramInPut::TFrmProgramInPut(TDm &dm, Prompter &prompter, QWidget *parent)
    : EntryDialog(*dm.DbProgram, prompter, parent)
    , m_ui(std::make_unique<Ui::TFrmProgramInPut>())
    , m_dm(dm)
{
    m_ui->setupUi(this);
    m_ui->lblHint->setText(
        QStringLiteral("<- 왼쪽 입력란에서\r\n     엔터하면 선택할 \r\n     수 있습니다."));
    bindFields({{m_ui->edProgramCode, "ProgramCode"},
                {m_ui->edProgramName, "ProgramName"},
                {m_ui->edGubunCode, "GubunCode"},
                {m_ui->edGubun, "Gubun"},
                {m_ui->edDaesangCode, "DaesangCode"},
                {m_ui->edDaesang, "Daesang"},
                {m_ui->edTimeCode, "TimeCode"},
                {m_ui->edProgramTime, "ProgramTime"},
                {m_ui->edWeekCode, "WeekCode"},
                {m_ui->edWeek, "Week"},
                {m_ui->edPay, "Pay"}},
               m_ui->edPay);

    // The order forms a chain of fields: the last member of each entry is where a choice moves
    // focus, so category leads to target, target to period, period to weekdays and weekdays to the
    // price. The index into this list is what showPick receives.
    m_picks = {
        {m_dm.DbGubun, m_dm.DsGubun, QStringLiteral("GubunCode"), QStringLiteral("Gubun"),
         m_ui->edGubunCode, m_ui->edGubun, m_ui->edDaesangCode},
        {m_dm.DbDaesang, m_dm.DsDaesang, QStringLiteral("DaesangCode"), QStringLiteral("Daesang"),
         m_ui->edDaesangCode, m_ui->edDaesang, m_ui->edTimeCode},
        {m_dm.DbProgramTime, m_dm.DsProgramtime, QStringLiteral("TimeCode"),
         QStringLiteral("ProgramTime"), m_ui->edTimeCode, m_ui->edProgramTime, m_ui->edWeekCode},
        {m_dm.DbWeek, m_dm.DsWeek, QStringLiteral("WeekCode"), QStringLiteral("Week"),
         m_ui->edWeekCode, m_ui->edWeek, m_ui->edPay},
    };
    // The pick list floats over the hint beside the code fields; it is outside the layout
    // and out of the Enter order until it is shown.
    m_pick = new DbGrid(this);
    m_pick->setObjectName(QStringLiteral("pickList"));
    m_pick->horizontalHeader()->setStretchLastSection(true);
    m_pick->hide();
    // Only Enter and Escape are taken over here and marked handled; every other key is left alone.
    connect(m_pick, &DbGrid::keyPressed, this, [this](QKeyEvent *event) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            choosePick();
            break;
        case Qt::Key_Escape:
            event->accept();
            hidePick();
            break;
        default:
            break;
        }
    });
    connect(m_pick, &DbGrid::rowActivated, this, &TFrmProgramInPut::choosePick);
    m_pick->installEventFilter(this);

    m_nav = KeyNav::install(this);
    // i is captured by value, so Enter in each code field opens that field's own lookup.
    for (int i = 0; i < m_picks.size(); ++i)
        m_nav->setEnterAction(m_picks.at(i).codeEdit, [this, i] { showPick(i); });

    connectButtons(m_ui->btnOk, m_ui->btnCancel);
    m_ui->edProgramName->setFocus();
}

TFrmProgramInPut::~TFrmProgramInPut() = default;

bool TFrmProgramInPut::eventFilter(QObject *watched, QEvent *event)
{
    // a list left by Tab or a click elsewhere closes, as Escape would
    if (watched == m_pick && event->type() == QEvent::FocusOut && m_pick->isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // If another window or a pop-up takes the focus, the list stays open. For any other reason
        // the list hides without moving focus, since focus is already going somewhere.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_pick->hide();
            m_pickIndex = -1;
        }
    }
    return EntryDialog::eventFilter(watched, event);
}

void TFrmProgramInPut::showPick(int which)
{
    const Pick &p = m_picks.at(which);
    m_pickIndex = which;
    m_pick->setDataSet(p.table, p.model);
    m_pick->setColumns({p.codeField, p.valueField});
    const QRect hint = m_ui->lblHint->geometry();
    const QPoint at = p.codeEdit->mapTo(this, QPoint(0, 0));
    const int x = hint.left();
    // Worked example: a 600 by 400 dialog with the hint's left edge at 360 and the code field's
    // top at 120 gives width max(180, 232) = 232 and height max(80, min(160, 272)) = 160. The 8 is
    // a margin from the dialog's edge.
    const int width = qMax(180, this->width() - x - 8);
    const int height = qMax(80, qMin(160, this->height() - at.y() - 8));
    m_pick->setGeometry(x, at.y(), width, height);
    m_pick->raise();
    m_pick->show();
    m_pick->setFocus();
}

void TFrmProgramInPut::choosePick()
{
    // Guards against a choice that arrives while no lookup is open.
    if (m_pickIndex < 0)
        return;
    const Pick &p = m_picks.at(m_pickIndex);
    // An empty table has no row to copy, so the list just closes and focus returns to the code
    // field.
    if (p.table->isEmpty()) {
        hidePick();
        return;
    }
    p.codeEdit->setText(p.table->text(p.codeField));
    p.valueEdit->setText(p.table->text(p.valueField));
    m_pick->hide();
    m_pickIndex = -1;
    p.next->setFocus();
}

void TFrmProgramInPut::hidePick()
{
    // The code field is read before m_pickIndex is reset, because after the reset it could no
    // longer be found.
    QWidget *back = m_pickIndex >= 0 ? m_picks.at(m_pickIndex).codeEdit : nullptr;
    m_pick->hide();
    m_pickIndex = -1;
    if (back)
        back->setFocus();
}
