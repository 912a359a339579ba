/*
 * Shows the cash book's entries for a date period in a grid bound to one TQuery, with income,
 * expense and difference totals refreshed each time the query's rows are reset. Each button either
 * opens a child dialog through the DialogRunner and then reloads the period, or runs a CashBook
 * operation directly. Operations that recompute balances report through panelProgress to an
 * overlay panel that showPanel centres and hides. The period is set on the first showing only,
 * replacing whatever setPeriod put there before. Exports go through a replaceable save-file
 * callback.
 */
#include "cashbook/uAccount.h"

#include "base/DisplayFormat.h"
#include "base/Prompter.h"
#include "base/Routines.h"
#include "cashbook/uAcDelete.h"
#include "cashbook/uAccountEdit.h"
#include "cashbook/uAccountInPut.h"
#include "cashbook/uAccountPrint.h"
#include "cashbook/uGaejung.h"
#include "catalogues/CatalogueWindows.h"
#include "data/TQuery.h"
#include "data/uDm.h"
#include "reports/Export.h"
#include "ui_uAccount.h"
#include "uicommon/KeyNav.h"

#include <QFileDialog>
#include <QHeaderView>

namespace {

QString money(double value)
{
    return formatFloat(QStringLiteral(",0;-,0"), value);
}

} // namespace

TFrmAccount::TFrmAccount(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmAccount>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_list(std::make_unique<TQuery>(dm.Database))
    , m_clock(systemClock())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_list->setObjectName(QStringLiteral("QrAccount"));
    // The grid shows whatever the query holds, so reopening the query is what refreshes it.
    m_ui->DBGrid1->setDataSet(m_list.get());
    m_ui->DBGrid1->setColumns(CashBook::listColumns());
    // the totals follow the list whenever it changes
    connect(m_list.get(), &TDataSet::rowsReset, this, &TFrmAccount::showTotals);

    m_ui->btnAdd->setToolTip(QStringLiteral("출납 내용을 추가합니다.\r\n단축키 : INSERT"));
    m_ui->btnEdit->setToolTip(QStringLiteral("선택한 출납 내용을 수정합니다.\r\n단축키 : Enter"));
    m_ui->btnDelete->setToolTip(
        QStringLiteral("선택한 출납 내용을 삭제합니다.\r\n단축키 : DELETE"));
    m_ui->btnClose->setToolTip(QStringLiteral("화면을 닫습니다.\r\n단축키 : ESC"));
    m_ui->btnRecompute->setToolTip(QStringLiteral("출납부 전체의 잔액을 다시 계산합니다."));
    m_ui->btnAcDelete->setToolTip(QStringLiteral("선택한 기간의 자료를 삭제하고 이월합니다."));
    m_ui->btnSave->setToolTip(QStringLiteral("목록을 파일로 저장합니다."));
    m_ui->btnPrint->setToolTip(QStringLiteral("출납부, 계정별 합계, 계정별 원장을 인쇄합니다."));

    connect(m_ui->btnAdd, &QPushButton::clicked, this, &TFrmAccount::btnAddClick);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &TFrmAccount::btnEditClick);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFrmAccount::btnDeleteClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->btnSearch, &QPushButton::clicked, this, &TFrmAccount::btnSearchClick);
    connect(m_ui->btnGaejung, &QPushButton::clicked, this, &TFrmAccount::btnGaejungClick);
    connect(m_ui->btnRecompute, &QPushButton::clicked, this, &TFrmAccount::btnRecomputeClick);
    connect(m_ui->btnPrint, &QPushButton::clicked, this, &TFrmAccount::btnPrintClick);
    connect(m_ui->btnAcDelete, &QPushButton::clicked, this, &TFrmAccount::btnAcDeleteClick);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFrmAccount::btnSaveClick);
    connect(m_ui->eDate, &DateField::dateAccepted, this, &TFrmAccount::btnSearchClick);
    connect(m_ui->DBGrid1, &DbGrid::rowActivated, this, &TFrmAccount::btnEditClick);
    CatalogueWindows::connectListKeys(m_ui->DBGrid1, {[this] { btnAddClick(); },
                                                      [this] { btnEditClick(); },
                                                      [this] { btnDeleteClick(); },
                                                      {},
                                                      [this] { close(); }});
    // Enter in the period goes from the first date to the second, and there searches
    KeyNav *nav = KeyNav::install(this);
    nav->setEnterAction(m_ui->eDate, [this] {
        btnSearchClick();
        m_ui->DBGrid1->setFocus();
    });

    m_saveDialog = [this](QString &fileName, int &typeIndex) {
        QStringList filters;
        for (const ExportFormat &f : ExportFormats())
            filters << f.description;
        // The first format is preselected; indexOf gives -1 for a filter not in the list, and qMax
        // turns that into 0, the first format.
        QString selected = filters.first();
        fileName = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("file1"),
                                                filters.join(QStringLiteral(";;")), &selected);
        typeIndex = qMax(0, int(filters.indexOf(selected)));
        // A cancelled dialog gives an empty name and so false.
        return !fileName.isEmpty();
    };
}

TFrmAccount::~TFrmAccount() = default;

void TFrmAccount::setPeriod(const QDate &from, const QDate &to)
{
    m_ui->sDate->setDate(from);
    m_ui->eDate->setDate(to);
}

void TFrmAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true; // once: later showings keep the period the user set
        FormShow();
    }
}

void TFrmAccount::FormShow()
{
    // The week comes from m_clock, so a clock set by the caller fixes the period; these dates
    // replace the ones set before the first showing.
    const CashBook::Period week = CashBook::weekOf(ClockNow(m_clock).date());
    setPeriod(week.from, week.to);
    loadList();
    // the text of the entry takes what the window's width leaves
    static const struct
    {
        const char *field;
        int width;
    } widths[] = {{"Gdate", 95},  {"GaejungCode", 55}, {"GaejungName", 130}, {"InOutText", 240},
                  {"Inpay", 110}, {"OutPay", 110},     {"JanPay", 110}};
    QHeaderView *header = m_ui->DBGrid1->horizontalHeader();
    for (const auto &w : widths) {
        // Widths are matched to columns by field name, and a field the query does not have is
        // skipped.
        const int col = m_list->fieldIndex(QString::fromLatin1(w.field));
        if (col < 0)
            continue;
        header->resizeSection(col, w.width);
        if (qstrcmp(w.field, "InOutText") == 0)
            header->setSectionResizeMode(col, QHeaderView::Stretch);
    }
    m_ui->DBGrid1->setFocus();
}

void TFrmAccount::done(int result)
{
    // The query is closed whichever way the dialog ends, before QDialog finishes it.
    m_list->close();
    QDialog::done(result);
}

void TFrmAccount::loadList(int row)
{
    // The texts are passed as they stand; btnSearchClick checks them first, the other callers do
    // not.
    const OpResult r = CashBook::openPeriod(*m_list, m_ui->sDate->text(), m_ui->eDate->text());
    if (!r) {
        m_prompter.error(r.message);
        return;
    }
    // The row is clamped into the new list: row 7 with 5 records left makes row 4 current, and an
    // empty list moves nowhere.
    if (m_list->recordCount() > 0)
        m_list->moveTo(qBound(0, row, m_list->recordCount() - 1));
}

void TFrmAccount::showTotals()
{
    // The sums are taken from the rows the query has loaded, so they cover the shown period only.
    const CashBook::Totals t = CashBook::totalsOf(*m_list);
    m_ui->edInSum->setText(money(t.inpay));
    m_ui->edOutSum->setText(money(t.outpay));
    m_ui->edDiff->setText(money(t.difference()));
}

void TFrmAccount::showPanel(bool show)
{
    QFrame *panel = m_ui->PanelRecompute;
    if (show) {
        panel->adjustSize();
        // At least 420 pixels wide, then centred: in a 1000 by 600 window a 420 by 80 panel lands
        // at 290, 260.
        panel->resize(qMax(panel->width(), 420), panel->height());
        panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
        m_ui->ProgressBar->setValue(0);
        panel->raise();
        panel->show();
        // painted now: the work that follows keeps the event loop waiting
        panel->repaint();
    } else {
        panel->hide();
    }
}

CashBook::Progress TFrmAccount::panelProgress()
{
    // Shared so that every copy of the returned function keeps the last step shown; -1 makes the
    // first report always update the bar.
    auto shown = std::make_shared<int>(-1);
    return [this, shown](int done, int total) {
        if (total <= 0)
            return;
        if (done == 0)
            showPanel(true);
        // a step of the bar per hundredth of the book: repainting per entry would cost more
        // than the recomputation itself
        const int step = int(qint64(done) * 100 / total);
        // For example, 36 and 37 of 200 both give step 18, so the second report is skipped.
        if (step == *shown)
            return;
        *shown = step;
        m_ui->ProgressBar->setMaximum(total);
        m_ui->ProgressBar->setValue(done);
    };
}

void TFrmAccount::recompute()
{
    const OpResult r = CashBook::recomputeBalances(m_dm, panelProgress());
    // The panel is hidden whether or not the recomputation succeeded.
    showPanel(false);
    if (!r)
        m_prompter.error(r.message);
}

void TFrmAccount::btnAddClick()
{
    TFrmAccountInPut dlg(m_dm, m_prompter, ClockNow(m_clock).date(), this);
    RunDialog(m_run, dlg);
    // The list is reopened on the period, keeping the row that was current before the reload.
    loadList(m_list->currentIndex());
    m_ui->DBGrid1->setFocus();
}

void TFrmAccount::btnEditClick()
{
    const qint64 num = CashBook::currentNum(*m_list);
    // A negative number means there is no current entry, and nothing happens.
    if (num < 0)
        return;
    const int row = m_list->currentIndex();
    TFrmAccountEdit dlg(m_dm, m_prompter, num, this);
    // An entry that is no longer found opens nothing.
    if (!dlg.ok())
        return;
    RunDialog(m_run, dlg);
    loadList(row);
    m_ui->DBGrid1->setFocus();
}

void TFrmAccount::btnDeleteClick()
{
    const qint64 num = CashBook::currentNum(*m_list);
    if (num < 0)
        return;
    const int row = m_list->currentIndex();
    if (!m_prompter.confirm(QString::fromUtf8(CashBook::DeleteEntryQuestion),
                            Prompter::Kind::Warning))
        return;
    const OpResult r = CashBook::deleteEntry(m_dm, num, panelProgress());
    showPanel(false);
    // A failure with no message stays silent, and the list is reloaded in every case.
    if (!r && !r.message.isEmpty())
        m_prompter.error(r.message);
    loadList(row);
}

void TFrmAccount::btnSearchClick()
{
    if (!IsDateText(m_ui->sDate->text()) || !IsDateText(m_ui->eDate->text())) {
        m_prompter.warning(QString::fromUtf8(CashBook::PeriodRefused));
        return;
    }
    loadList();
}

void TFrmAccount::btnGaejungClick()
{
    TFrmGaejung dlg(m_dm, m_prompter, this);
    // The chart's own dialogs go through the same runner.
    dlg.setDialogRunner(m_run);
    RunDialog(m_run, dlg);
    m_ui->DBGrid1->setFocus();
}

void TFrmAccount::btnRecomputeClick()
{
    const int row = m_list->currentIndex();
    recompute();
    loadList(row);
}

void TFrmAccount::btnPrintClick()
{
    TFrmAccountPrint dlg(m_dm, m_prompter, m_ui->sDate->text(), m_ui->eDate->text(), this);
    // The print dialog gets the period texts as typed and this window's clock.
    dlg.setClock(m_clock);
    RunDialog(m_run, dlg);
}

void TFrmAccount::btnAcDeleteClick()
{
    TFrmAcDelete dlg(m_dm, m_prompter, this);
    dlg.setClock(m_clock);
    dlg.setProgress(panelProgress());
    RunDialog(m_run, dlg);
    // The dialog's recomputation may have shown the panel, so it is hidden here whichever way the
    // dialog ended.
    showPanel(false);
    // a deletion recomputed the balances with it; otherwise they are brought up to date now
    if (!dlg.deleted())
        recompute();
    // Reloaded from the first row, since the period's entries may be gone.
    loadList();
}

void TFrmAccount::btnSaveClick()
{
    if (!m_list->isActive())
        return;
    QString fileName;
    int type = 0;
    // Both a cancelled dialog and an empty name stop here.
    if (!m_saveDialog(fileName, type) || fileName.isEmpty())
        return;
    // Only the grid's visible fields are written, under the window's title.
    const DataSetTable table(*m_list, m_ui->DBGrid1->visibleFields(), windowTitle());
    QString written, error;
    // A failure without a message is not reported.
    if (!ExportResult(table, fileName, type, &written, &error) && !error.isEmpty())
        m_prompter.error(error);
}
