/*
 * Runs the analysis window over the report result held in the data module's QrAnalyze. Each
 * condition or sort change is written into the shared ReportCatalogue, the catalogue opens the
 * report again, and refresh restores the saved column layout and row count. The conditions live in
 * the catalogue's FilterList rather than in the window, and the destructor clears them. A send
 * command uses this window's handler, or else the one registered for all windows, and calls it
 * only after the catalogue has built a send list into DmQuery with at least one row.
 */
#include "reports/uAnalyze.h"

#include "base/AppPaths.h"
#include "base/DisplayFormat.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "base/Routines.h"
#include "data/uDm.h"
#include "members/uGoInput.h"
#include "reports/Export.h"
#include "reports/GridFind.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportPrint.h"
#include "reports/uFillter.h"
#include "ui_uAnalyze.h"
#include "ui_uFillter.h"
#include "uicommon/KeyNav.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// A function-local static shared by every window for the life of the process and keyed by the int
// value of Send; registering a command again replaces its earlier handler.
QHash<int, TFrmAnalyze::SendHandler> &defaultHandlers()
{
    static QHash<int, TFrmAnalyze::SendHandler> handlers;
    return handlers;
}

// Every report with a send list sends from the button; the message menu sends all but the
// programme's registrants (205).
bool messageButtonEnabled(int code)
{
    // An unknown report code gives no info, and both send controls stay disabled.
    const ReportInfo *info = FindReport(code);
    return info && info->sendList;
}

bool messageMenuEnabled(int code)
{
    return messageButtonEnabled(code) && code != 205;
}

// Number, Integer and Auto columns compare as numbers and Logical as logical values; every other
// column type compares as text.
ConditionKind kindOf(Schema::FieldType type)
{
    switch (type) {
    case Schema::FieldType::Number:
    case Schema::FieldType::Integer:
    case Schema::FieldType::Auto:
        return ConditionKind::Numeric;
    case Schema::FieldType::Logical:
        return ConditionKind::Logical;
    default:
        return ConditionKind::Text;
    }
}

// a value as the edit shows it, without the display format
QString editText(const QVariant &value, Schema::FieldType type)
{
    // A null cell gives an empty edit, so the dialog opens with no start bound.
    if (value.isNull())
        return {};
    switch (type) {
    case Schema::FieldType::Number:
        // Numbers appear in plain form without the display grouping: 1234.5 shows as "1234.5", not
        // "1,234.5".
        return QString::number(value.toDouble(), 'g', 15);
    case Schema::FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace

// By default a dialog runs modally through exec; setDialogRunner can replace this runner.
TFrmAnalyze::TFrmAnalyze(ReportCatalogue &catalogue, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmAnalyze>())
    , m_cat(catalogue)
    , m_dm(catalogue.dm())
    , m_prompter(prompter)
    , m_runDialog([](QDialog &d) { return d.exec(); })
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_ui->pnProgress->hide();
    m_ui->DBGrid->setDataSet(m_dm.QrAnalyze, m_dm.DsAnalyze);

    // Every popup item is created here, and menuAction later finds them by caption.
    m_popup = new QMenu(this);
    // Adds an action with a UTF-8 caption, connects it to the slot, and returns it so the caller
    // can adjust it further.
    auto item = [this](QMenu *menu, const char *caption, void (TFrmAnalyze::*slot)()) {
        QAction *a = menu->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(m_popup, "조건지정", &TFrmAnalyze::menuFillterClick);
    item(m_popup, "조건 해제", &TFrmAnalyze::menuDisFillterClick);
    QMenu *sortMenu = m_popup->addMenu(QStringLiteral("자료정렬"));
    item(sortMenu, "오름차순", &TFrmAnalyze::menuUpSortClick);
    item(sortMenu, "내림차순", &TFrmAnalyze::menuDownSortClick);
    m_popup->addSeparator();
    item(m_popup, "선택필드 숨기기", &TFrmAnalyze::menuFieldHideClick);
    item(m_popup, "숨긴필드 보이기", &TFrmAnalyze::menuFieldViewClick);
    m_popup->addSeparator();
    m_messageMenu = m_popup->addMenu(QStringLiteral("메세지 발송"));
    item(m_messageMenu, "슈어엠 문자 보내기", &TFrmAnalyze::MenuSureMClick);
    // This item starts disabled; its slot can still be called directly.
    item(m_messageMenu, "크로샷 메세지 보내기", &TFrmAnalyze::menuMessageClick)->setEnabled(false);
    item(m_popup, "이메일 발송", &TFrmAnalyze::menuSendEmailClick);
    item(m_popup, "우편라벨 인쇄", &TFrmAnalyze::menuPrnLabelClick);
    // The grid reports the context-menu position in viewport coordinates, so it is mapped from the
    // viewport to place the popup under the cursor.
    connect(m_ui->DBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        m_popup->popup(m_ui->DBGrid->viewport()->mapToGlobal(pos));
    });

    connect(m_ui->btnMessage, &QPushButton::clicked, this, &TFrmAnalyze::btnMessageClick);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFrmAnalyze::btnSaveClick);
    connect(m_ui->btnPrint, &QPushButton::clicked, this, &TFrmAnalyze::btnPrintClick);
    connect(m_ui->btnQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->DBGrid, &DbGrid::keyPressed, this, &TFrmAnalyze::gridKeyDown);
    // No button acts as the dialog's default, so Enter pressed in the grid does not trigger one.
    for (QPushButton *b : {m_ui->btnMessage, m_ui->btnSave, m_ui->btnPrint, m_ui->btnQuit})
        b->setAutoDefault(false);
    // a button reached by Tab is pressed by Enter all the same; the grid keeps its own keys
    KeyNav::installOnButtons(this);

    // The default save prompt offers each export format's description as a filter. The chosen
    // filter's position becomes the type index, and a selection not found in the list gives index
    // 0 because -1 is raised to 0.
    m_saveDialog = [this](QString &fileName, int &typeIndex) {
        QStringList filters;
        for (const ExportFormat &f : ExportFormats())
            filters << f.description;
        QString selected = filters.first();
        fileName = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                filters.join(QStringLiteral(";;")), &selected);
        typeIndex = qMax(0, int(filters.indexOf(selected)));
        return !fileName.isEmpty();
    };
    // By default the print preview runs modally; setPreviewRunner can replace this.
    m_runPreview = [](QPrintPreviewDialog &dlg) { dlg.exec(); };
}

TFrmAnalyze::~TFrmAnalyze()
{
    // the conditions go with the window
    m_cat.FilterList.clear();
}

// Returns the catalogue's list itself, so any change through it is seen by the report.
TMyCollection &TFrmAnalyze::filterList() const
{
    return m_cat.FilterList;
}

DbGrid *TFrmAnalyze::grid() const
{
    return m_ui->DBGrid;
}

QProgressBar *TFrmAnalyze::progressBar() const
{
    return m_ui->ProgressBar;
}

// Searches the popup's actions recursively, including the actions inside submenus, and then
// submenu titles. The first match in child order wins, and nullptr means no caption matched.
QAction *TFrmAnalyze::menuAction(const QString &caption) const
{
    const auto all = m_popup->findChildren<QAction *>();
    for (QAction *a : all)
        if (a->text() == caption)
            return a;
    for (QMenu *m : m_popup->findChildren<QMenu *>())
        if (m->title() == caption)
            return m->menuAction();
    return nullptr;
}

// Only applies when a window has no handler of its own for the command, because runSend looks in
// the window's map first.
void TFrmAnalyze::setDefaultSendHandler(Send command, SendHandler handler)
{
    defaultHandlers().insert(int(command), std::move(handler));
}

void TFrmAnalyze::setSendHandler(Send command, SendHandler handler)
{
    m_handlers.insert(int(command), std::move(handler));
}

QString TFrmAnalyze::layoutSection() const
{
    // The layout is saved under a settings section made from "A" and the window title, so windows
    // with the same title share one layout.
    return QStringLiteral("A") + windowTitle();
}

void TFrmAnalyze::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show; later shows after hiding do not reload the report state.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void TFrmAnalyze::FormActivate()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    m_ui->dspsdate->setText(m_cat.PeriodStart);
    m_ui->dspedate->setText(m_cat.PeriodEnd);
    refresh();
    // The message submenu follows the stricter rule, which leaves report 205 with only the button.
    m_messageMenu->menuAction()->setEnabled(messageMenuEnabled(m_cat.AnalyzeCode));
    m_ui->btnMessage->setEnabled(messageButtonEnabled(m_cat.AnalyzeCode));
    // the keys of a report are the grid's: arrows, Ctrl+F and F3, Ctrl+Enter
    m_ui->DBGrid->setFocus();
}

void TFrmAnalyze::refresh()
{
    // While the result is closed nothing is touched, so the row count keeps its last value.
    if (!m_dm.QrAnalyze->isActive())
        return;
    const TIniFile ini(AppPaths::settingsFile());
    // The saved layout is only applied when the settings file exists.
    if (ini.exists())
        m_ui->DBGrid->restoreLayout(ini, layoutSection());
    // the header marks the sort of this window, not the one stored with the layout
    if (m_cat.SortFieldName.isEmpty())
        m_ui->DBGrid->clearSortMarker();
    else
        m_ui->DBGrid->setSortMarker(m_cat.SortFieldName, m_cat.SortOrder == QLatin1String("DESC")
                                                             ? Qt::DescendingOrder
                                                             : Qt::AscendingOrder);
    m_ui->DBGrid->viewport()->update();
    // The row count is shown grouped: 12345 rows display as "12,345".
    m_ui->dspCnt->setText(formatFloat(QStringLiteral("###,##0"), m_dm.QrAnalyze->recordCount()));
}

void TFrmAnalyze::done(int result)
{
    // The layout is saved only while the result is open, and the result is then closed before the
    // dialog finishes.
    if (m_dm.QrAnalyze->isActive()) {
        TIniFile ini(AppPaths::settingsFile());
        m_ui->DBGrid->saveLayout(ini, layoutSection());
        m_dm.QrAnalyze->close();
    }
    QDialog::done(result);
}

void TFrmAnalyze::rerun()
{
    // a refused statement leaves the result closed and the window open
    if (!m_cat.OpenAnalyze(m_cat.AnalyzeCode) && !m_cat.lastError().isEmpty())
        m_prompter.error(m_cat.lastError());
}

void TFrmAnalyze::rebuildConditionList()
{
    // The list box is rebuilt from nothing, so it always matches the collection's order.
    m_ui->ListBox1->clear();
    for (int i = 0; i < m_cat.FilterList.count(); ++i)
        m_ui->ListBox1->addItem(ConditionLine(m_cat.FilterList.item(i)));
}

void TFrmAnalyze::menuFillterClick()
{
    TQuery *q = m_dm.QrAnalyze;
    if (!q->isActive())
        return;
    // The condition goes on the grid's selected column; a field the result does not know ends the
    // command.
    const QString field = m_ui->DBGrid->selectedField();
    const TFieldInfo *info = q->fieldInfo(field);
    if (!info)
        return;
    const QString caption = info->displayLabel();
    const QString fieldName = info->name;
    const ConditionKind kind = kindOf(info->type);
    {
        TFrmFillter dlg(this);
        dlg.setWindowTitle(QStringLiteral("조건지정 [ ") + caption + QStringLiteral(" ]"));
        dlg.ui()->edtStart->setText(editText(q->value(fieldName), info->type));
        // The start edit is prefilled from the current row's value of the column.
        if (m_runDialog(dlg) == QDialog::Accepted) {
            // Removing the old condition by caption keeps one condition per column caption; the
            // new one is appended at the end of the list.
            m_cat.FilterList.deleteByName(caption);
            m_cat.FilterList.add(
                MakeCondition(fieldName, caption, kind, dlg.startText(), dlg.endText()));
        }
    }
    // These steps also run after Cancel, so the report is run again even when nothing changed.
    rebuildConditionList();
    rerun();
    refresh();
}

void TFrmAnalyze::menuDisFillterClick()
{
    m_cat.FilterList.clear();
    rebuildConditionList();
    rerun();
    refresh();
}

void TFrmAnalyze::sort(bool ascending)
{
    const TFieldInfo *info = m_dm.QrAnalyze->fieldInfo(m_ui->DBGrid->selectedField());
    if (!info)
        return;
    // Only one sort is kept: the list shows just the latest line, and the catalogue keeps one
    // field and one order.
    m_ui->ListBox2->clear();
    m_ui->ListBox2->addItem(
        (ascending ? QStringLiteral("오름차순 정렬 : ") : QStringLiteral("내림차순 정렬 : ")) +
        info->displayLabel());
    m_cat.SortFieldName = info->name;
    // refresh reads "DESC" back to draw a descending marker; any other value draws an ascending
    // one.
    m_cat.SortOrder = ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    rerun();
    refresh();
}

void TFrmAnalyze::menuUpSortClick()
{
    sort(true);
}

void TFrmAnalyze::menuDownSortClick()
{
    sort(false);
}

void TFrmAnalyze::menuFieldHideClick()
{
    m_ui->DBGrid->hideSelectedColumn();
    m_ui->DBGrid->viewport()->update();
}

void TFrmAnalyze::menuFieldViewClick()
{
    // the columns a report's captions hide stay hidden
    const auto &fields = m_dm.QrAnalyze->fields();
    // Field index i is used as the grid column; a field whose visible flag is off stays hidden.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).visible)
            m_ui->DBGrid->setColumnHidden(i, false);
    m_ui->DBGrid->viewport()->update();
}

// The checks run in a fixed order: a handler must exist, then the send list must open, then it
// must have at least one row. Each failed check shows its own message and stops.
void TFrmAnalyze::runSend(Send command)
{
    // A handler set on this window wins over the default for every window.
    SendHandler handler = m_handlers.value(int(command));
    if (!handler)
        handler = defaultHandlers().value(int(command));
    if (!handler) {
        // an enabled command never does nothing without a word
        m_prompter.info(NotAvailableYet);
        return;
    }
    // nor does it end without a word when there is nobody to send to
    if (!m_cat.OpenSendList(m_cat.AnalyzeCode)) {
        if (!m_cat.lastError().isEmpty())
            m_prompter.error(m_cat.lastError());
        else
            m_prompter.info(NoSendList);
        return;
    }
    if (m_dm.DmQuery->recordCount() < 1) {
        m_prompter.info(NobodyToSend);
        return;
    }
    // For the command of the message button, the progress bar starts at 0 and its panel is shown
    // only while the handler runs.
    if (command == Send::SureM) {
        m_ui->ProgressBar->setValue(0);
        m_ui->pnProgress->show();
        handler(*this);
        m_ui->pnProgress->hide();
    } else {
        handler(*this);
    }
}

void TFrmAnalyze::MenuSureMClick()
{
    runSend(Send::SureM);
}

void TFrmAnalyze::btnMessageClick()
{
    runSend(Send::SureM);
}

void TFrmAnalyze::menuMessageClick()
{
    runSend(Send::Xroshot);
}

void TFrmAnalyze::menuSendEmailClick()
{
    runSend(Send::Email);
}

void TFrmAnalyze::menuPrnLabelClick()
{
    runSend(Send::Label);
}

void TFrmAnalyze::btnSaveClick()
{
    if (!m_dm.QrAnalyze->isActive())
        return;
    QString fileName;
    int type = 0;
    // Cancel in the save prompt ends the command with no message.
    if (!m_saveDialog(fileName, type) || fileName.isEmpty())
        return;
    // Only the columns visible in the grid are exported, under the window title.
    const DataSetTable table(*m_dm.QrAnalyze, m_ui->DBGrid->visibleFields(), windowTitle());
    QString written, error;
    if (!ExportResult(table, fileName, type, &written, &error)) {
        // A failure with an empty error text ends without a message.
        if (!error.isEmpty())
            m_prompter.error(error);
        return;
    }
    // The path reported back by ExportResult is shown, in the platform's native separators.
    m_prompter.info(QStringLiteral("파일을 저장했습니다.\r\r") + QDir::toNativeSeparators(written));
}

QString TFrmAnalyze::printTitle() const
{
    // Only the period start is checked: with an empty start, the title stands alone even when an
    // end is set. With start S and end E the result is "Title[S~E]".
    if (m_cat.PeriodStart.isEmpty())
        return windowTitle();
    return windowTitle() + QLatin1Char('[') + m_cat.PeriodStart + QLatin1Char('~') +
           m_cat.PeriodEnd + QLatin1Char(']');
}

QString TFrmAnalyze::printBeforeText() const
{
    QString text = QStringLiteral("출력일 : %[Today]");
    // The date comes from the catalogue's today, not from the system clock.
    text.replace(QStringLiteral("%[Today]"), DateText(m_cat.today()));
    return text;
}

void TFrmAnalyze::btnPrintClick()
{
    if (!m_dm.QrAnalyze->isActive())
        return;
    const DataSetTable table(*m_dm.QrAnalyze, m_ui->DBGrid->visibleFields(), windowTitle());
    ReportPrint print(table, printTitle(), printBeforeText());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    // a grid wider than a portrait page prints across the paper
    print.chooseOrientation(&printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(windowTitle());
    // a grid shrunk to the page is hard to read: the preview says how to print it larger
    auto *note = new QLabel(&preview);
    note->setObjectName(QStringLiteral("lblScaleNote"));
    note->setWordWrap(true);
    note->setMargin(6);
    note->hide();
    if (preview.layout())
        preview.layout()->addWidget(note);
    // print is local to this function; the connection ends with the preview, which is also
    // destroyed here. A repaint after page changes prints again and updates the note, and an empty
    // ScaleNote hides it.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&print, note](QPrinter *p) {
        print.print(p);
        note->setText(ScaleNote(print.scale()));
        note->setVisible(!note->text().isEmpty());
    });
    m_runPreview(preview);
}

void TFrmAnalyze::gridKeyDown(QKeyEvent *event)
{
    // The keypad flag is masked off, so Ctrl with the keypad Enter counts the same as Ctrl+Return.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_F && mods == Qt::ControlModifier) ||
        (event->key() == Qt::Key_F3 && mods == Qt::NoModifier)) {
        event->accept();
        // Ctrl+F always asks for a text. F3 asks only while no search text has been kept yet, and
        // otherwise searches again for the kept text.
        findInGrid(event->key() == Qt::Key_F || m_findText.isEmpty());
        return;
    }
    // Any other key is left unaccepted for the grid to handle.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    if (mods != Qt::ControlModifier)
        return;
    event->accept();
    // Ctrl+Enter is consumed in every report, but only report 101 opens the member form.
    if (m_cat.AnalyzeCode == 101)
        editMember();
}

void TFrmAnalyze::findInGrid(bool askText)
{
    TQuery *q = m_dm.QrAnalyze;
    if (!q->isActive())
        return;
    if (askText) {
        // The last search text is offered again, and a Cancel or a blank answer keeps the old
        // text.
        QString text = m_findText;
        if (!m_prompter.input(QStringLiteral("찾기"), QStringLiteral("찾을 내용을 입력하세요"),
                              text) ||
            text.trimmed().isEmpty())
            return;
        m_findText = text.trimmed();
    }
    DbGrid *grid = m_ui->DBGrid;
    int col = grid->currentIndex().column();
    // without a selected column, the first column shown
    for (int visual = 0; col < 0 || grid->isColumnHidden(col); ++visual) {
        if (visual >= grid->model()->columnCount())
            return;
        col = grid->horizontalHeader()->logicalIndex(visual);
    }
    // The search starts from the result's current row and looks at one column only.
    const int row = FindRow(*q, col, m_findText, q->currentIndex());
    if (row < 0) {
        m_prompter.info(QStringLiteral("'") + m_findText +
                        QStringLiteral("'을(를) 찾을 수 없습니다."));
        return;
    }
    // The data set's current row and the grid's current cell are both moved, so later commands see
    // the found row.
    q->moveTo(row);
    grid->setCurrentIndex(grid->model()->index(row, col));
}

void TFrmAnalyze::editMember()
{
    TQuery *q = m_dm.QrAnalyze;
    if (!q->isActive() || q->recordCount() == 0)
        return;
    // The position is remembered as a row index, not as the member, so after the rerun the cursor
    // goes back to the same position even if the order has changed.
    const int row = q->currentIndex();
    const QString gono = q->text(QStringLiteral("Gono"));
    // A Gono that is not in DbGomast opens no form, but the report still runs again.
    if (m_dm.DbGomast->locate(QStringLiteral("Gono"), gono)) {
        TFrmGoInput form(m_dm, m_prompter, this);
        form.setToday(m_cat.today());
        form.setDialogRunner(m_runDialog);
        // The form is shown only when it could start editing.
        if (form.startEdit())
            m_runDialog(form);
    }
    rerun();
    // A failed rerun leaves the result closed, so the row cannot be restored.
    if (q->isActive())
        q->moveTo(row);
    refresh();
}
