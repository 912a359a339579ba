#include "sales/uRacaBoard.h"

#include "base/Prompter.h"
#include "sales/Locker.h"
#include "sales/uManRaca.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TRacaBoard::TRacaBoard(TDm &dm, Prompter &prompter, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(systemClock())
{
    m_grid = new QTableWidget(Locker::Rows, Locker::Columns, this);
    m_grid->setObjectName(QStringLiteral("RacaGrid"));
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    for (int r = 0; r < Locker::Rows; ++r)
        for (int c = 0; c < Locker::Columns; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_btnCreate = button(QStringLiteral("btnCreate"), QStringLiteral("라카 생성"));
    m_btnReset = button(QStringLiteral("btnReset"), QStringLiteral("초기화"));
    m_btnShow = button(QStringLiteral("btnShow"), QStringLiteral("보기"));
    m_btnPrev = button(QStringLiteral("btnPrev"), QStringLiteral("<<-- 보기"));
    m_btnNext = button(QStringLiteral("btnNext"), QStringLiteral("보기-->>"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_btnCreate, m_btnReset})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton *b : {m_btnShow, m_btnPrev, m_btnNext})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid);

    connect(m_btnCreate, &QPushButton::clicked, this, &TRacaBoard::btnCreateClick);
    connect(m_btnReset, &QPushButton::clicked, this, &TRacaBoard::btnResetClick);
    connect(m_btnShow, &QPushButton::clicked, this, &TRacaBoard::btnShowClick);
    connect(m_btnPrev, &QPushButton::clicked, this, &TRacaBoard::btnPrevClick);
    connect(m_btnNext, &QPushButton::clicked, this, &TRacaBoard::btnNextClick);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { cellDoubleClick(row, column); });
}

void TRacaBoard::setButtons(bool lockersExist)
{
    m_btnCreate->setEnabled(!lockersExist);
    for (QPushButton *b : {m_btnReset, m_btnShow, m_btnPrev, m_btnNext})
        b->setEnabled(lockersExist);
}

void TRacaBoard::activate()
{
    const bool exist = Locker::lockersExist(m_dm);
    setButtons(exist);
    showPage(0);
}

void TRacaBoard::showPage(int page)
{
    m_page = qBound(0, page, Locker::Pages - 1);
    const QStringList cells = Locker::pageTexts(m_dm, m_page);
    for (int i = 0; i < Locker::PageSize; ++i)
        m_grid->item(i / Locker::Columns, i % Locker::Columns)->setText(cells.value(i));
}

void TRacaBoard::btnCreateClick()
{
    const OpResult r = CreateLockers(m_dm);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    setButtons(true);
    showPage(0);
    emit lockersChanged();
}

void TRacaBoard::btnResetClick()
{
    if (!m_prompter.confirm(Locker::ResetQuestion))
        return;
    const OpResult r = ResetLockers(m_dm);
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    setButtons(false);
    showPage(0);
    emit lockersChanged();
}

void TRacaBoard::btnShowClick()
{
    showPage(0);
}

void TRacaBoard::btnPrevClick()
{
    if (m_page > 0)
        showPage(m_page - 1);
}

void TRacaBoard::btnNextClick()
{
    if (m_page < Locker::Pages - 1)
        showPage(m_page + 1);
}

bool TRacaBoard::cellDoubleClick(int row, int column)
{
    if (row < 0 || row >= Locker::Rows || column < 0 || column >= Locker::Columns)
        return false;
    const LockerEntry entry = OpenLocker(m_dm, Locker::numberAt(m_page, row, column));
    if (entry.mode == LockerEntry::Mode::None)
        return false;
    if (entry.mode == LockerEntry::Mode::Refused) {
        m_prompter.info(entry.message);
        return false;
    }
    TFrmManRaca dlg(m_dm, m_prompter, entry, this);
    dlg.setClock(m_clock);
    const bool changed = RunDialog(m_run, dlg) == QDialog::Accepted;
    showPage(m_page);
    if (changed)
        emit lockersChanged();
    return changed;
}
