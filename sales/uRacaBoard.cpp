/*
 * Shows one page of lockers as a grid, colours each cell by its state from Locker::pageCells and
 * marks the current member's locker. The buttons create or clear all lockers and move between
 * pages, and a double-click or Enter on a cell opens the locker dialog. m_page is the one piece of
 * state the handlers share: every redraw goes through showPage, and anything that changes lockers
 * redraws the page and emits lockersChanged. A change of current member redraws the page only
 * while the board is visible, because showEvent redraws it anyway when the board is shown.
 */
#include "sales/uRacaBoard.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "sales/Locker.h"
#include "sales/uManRaca.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// the colours of the board and of its legend
struct Look
{
    QColor background;
    QColor text;
};
// clang-format off
const Look kFree{QColor(0xFF, 0xFF, 0xFF), QColor(0x60, 0x60, 0x60)};
const Look kOccupied{QColor(0xCF, 0xE2, 0xFF), QColor(0x0B, 0x2E, 0x6F)};
const Look kExpired{QColor(0xFF, 0xCF, 0xCF), QColor(0x9B, 0x0B, 0x0B)};
const Look kMember{QColor(0xFF, 0xD5, 0x4F), QColor(0x00, 0x00, 0x00)};
// clang-format on

// The chosen cell keeps its colour (a held or expired locker stays readable as such) and is
// framed instead of filled.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The selected state is cleared on a copy, so the base class paints the item's own
        // background and text colours instead of the highlight fill.
        QStyleOptionViewItem o(option);
        const bool chosen = o.state & QStyle::State_Selected;
        o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, o, index);
        if (!chosen)
            return;
        painter->save();
        // The 3-pixel pen is drawn on a rectangle inset by half its width (1.5), so the whole
        // stroke stays inside the cell.
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 3));
        painter->drawRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5));
        painter->restore();
    }
};

QLabel *legendItem(const Look &look, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // QColor::name() gives the colour as a hex string, so each legend swatch uses the same colours
    // the cells use.
    l->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid #909090; "
                       "padding: 1px 8px; }")
            .arg(look.background.name(), look.text.name()));
    return l;
}

} // namespace

TRacaBoard::TRacaBoard(TDm &dm, Prompter &prompter, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(systemClock())
{
    // showPage reaches items as i / Columns and i % Columns, so this table must hold every cell of
    // a page; item() returns null outside it.
    m_grid = new QTableWidget(Locker::Rows, Locker::Columns, this);
    m_grid->setObjectName(QStringLiteral("RacaGrid"));
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    // With no edit triggers, a double-click or Enter never opens an editor, so it reaches the
    // board's own handlers.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The rows stretch to fill the height, but they never get shorter than one line of text plus 4
    // pixels.
    m_grid->verticalHeader()->setMinimumSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setItemDelegate(new CellDelegate(m_grid));
    // Every cell gets an item before any drawing, because showPage writes to item() without a null
    // check.
    for (int r = 0; r < Locker::Rows; ++r)
        for (int c = 0; c < Locker::Columns; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem);

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // With auto-default off, the button does not become the default that Enter would press.
        b->setAutoDefault(false);
        return b;
    };
    m_btnCreate = button(QStringLiteral("btnCreate"), QStringLiteral("라카 생성"));
    m_btnReset = button(QStringLiteral("btnReset"), QStringLiteral("초기화"));
    m_btnShow = button(QStringLiteral("btnShow"), QStringLiteral("보기"));
    m_btnPrev = button(QStringLiteral("btnPrev"), QStringLiteral("<<-- 보기"));
    m_btnNext = button(QStringLiteral("btnNext"), QStringLiteral("보기-->>"));

    auto *buttons = new QHBoxLayout;
    // The layout runs from left to right as create and reset, then the legend between two
    // stretches, then the page buttons.
    for (QPushButton *b : {m_btnCreate, m_btnReset})
        buttons->addWidget(b);
    buttons->addStretch();
    // what the colours of the cells say
    buttons->addWidget(legendItem(kFree, QStringLiteral("빈 라카"), this));
    buttons->addWidget(legendItem(kOccupied, QStringLiteral("사용중"), this));
    buttons->addWidget(legendItem(kExpired, QStringLiteral("기간 만료"), this));
    buttons->addWidget(legendItem(kMember, QStringLiteral("선택한 회원"), this));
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
    // Enter on a cell opens it as a double-click does: the desk works the board by keys
    m_grid->installEventFilter(this);
    // the current member's locker stands out while the board is seen
    connect(dm.DbGomast, &TDataSet::currentChanged, this, [this] {
        // A hidden board skips the redraw; showEvent catches up when the board is shown.
        if (isVisible())
            showPage(m_page);
    });
}

bool TRacaBoard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a bare Enter or Return counts, with Keypad as the one modifier allowed. The key is
        // consumed even when there is no current cell, so the table never acts on it itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (m_grid->currentRow() >= 0 && m_grid->currentColumn() >= 0)
                cellDoubleClick(m_grid->currentRow(), m_grid->currentColumn());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TRacaBoard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is redrawn on every show, so it reflects any lockers or member changed while the
    // board was hidden.
    showPage(m_page);
    // the tab opened by keys puts them on the lockers, not on a button
    if (m_grid->currentRow() < 0)
        m_grid->setCurrentCell(0, 0);
    m_grid->setFocus(Qt::TabFocusReason);
}

void TRacaBoard::setButtons(bool lockersExist)
{
    // Create works only while no lockers exist, and the other four buttons only once they do.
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
    // The page number is clamped: with 6 pages, showPage(9) shows page 5 and showPage(-1) shows
    // page 0.
    m_page = qBound(0, page, Locker::Pages - 1);
    // The expired state depends on m_clock's date, so setClock changes which lockers count as
    // expired.
    const QList<Locker::Cell> cells = Locker::pageCells(m_dm, m_page, m_clock().date());
    TTable *members = m_dm.DbGomast;
    // If the member table is inactive or empty, member stays empty and no cell is marked as the
    // member's.
    const QString member = members->isActive() && !members->isEmpty()
                               ? members->text(QStringLiteral("Gono"))
                               : QString();
    QFont plain = m_grid->font();
    QFont bold = plain;
    bold.setBold(true);
    // cells.at(i) requires pageCells to return at least PageSize entries.
    for (int i = 0; i < Locker::PageSize; ++i) {
        const Locker::Cell &cell = cells.at(i);
        // For example, with 10 columns, i = 23 lands at row 2, column 3.
        QTableWidgetItem *item = m_grid->item(i / Locker::Columns, i % Locker::Columns);
        item->setText(cell.text);
        // A free cell is never the member's. The member number is matched case-insensitively, and
        // the member colour takes precedence over the occupied and expired colours.
        const bool mine = !member.isEmpty() && cell.state != Locker::CellState::Free &&
                          cell.gono.compare(member, Qt::CaseInsensitive) == 0;
        const Look &look = mine                                        ? kMember
                           : cell.state == Locker::CellState::Occupied ? kOccupied
                           : cell.state == Locker::CellState::Expired  ? kExpired
                                                                       : kFree;
        item->setBackground(look.background);
        item->setForeground(look.text);
        item->setFont(mine ? bold : plain);
        // The cell state is also stored as an int under Qt::UserRole.
        item->setData(Qt::UserRole, int(cell.state));
    }
}

void TRacaBoard::btnCreateClick()
{
    const OpResult r = CreateLockers(m_dm);
    // On failure the message is shown and the buttons and page stay as they were.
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
    // Clearing the lockers only happens after a yes to Locker::ResetQuestion.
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
    // Show always goes back to the first page.
    showPage(0);
}

void TRacaBoard::btnPrevClick()
{
    // On the first page, Prev does nothing.
    if (m_page > 0)
        showPage(m_page - 1);
}

void TRacaBoard::btnNextClick()
{
    // On the last page, Next does nothing.
    if (m_page < Locker::Pages - 1)
        showPage(m_page + 1);
}

bool TRacaBoard::cellDoubleClick(int row, int column)
{
    // The range check matters because this method is public and eventFilter also calls it.
    if (row < 0 || row >= Locker::Rows || column < 0 || column >= Locker::Columns)
        return false;
    const LockerEntry entry = OpenLocker(m_dm, Locker::numberAt(m_page, row, column));
    // Mode None means there is nothing to open, so the method returns false without any message.
    if (entry.mode == LockerEntry::Mode::None)
        return false;
    if (entry.mode == LockerEntry::Mode::Refused) {
        m_prompter.info(entry.message);
        return false;
    }
    TFrmManRaca dlg(m_dm, m_prompter, entry, this);
    dlg.setClock(m_clock);
    // m_run decides how the dialog is shown, and only an Accepted result counts as a change.
    const bool changed = RunDialog(m_run, dlg) == QDialog::Accepted;
    // The page is redrawn whatever the dialog's result.
    showPage(m_page);
    if (changed)
        emit lockersChanged();
    return changed;
}
