/*
 * Turns the send list in DmQuery into LabelRow values, with any blank labels first. They are drawn
 * in a QPrintPreviewDialog, whose paint requests call printLabels. Paper size, margins, items and
 * each label's place come from MailLabels.
 */
#include "members/uLabelPrint.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "platform/Printer.h"
#include "ui_uLabelPrint.h"
#include "uicommon/KeyNav.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

using namespace MailLabels;

TFrmLabelPrint::TFrmLabelPrint(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmLabelPrint>())
    , m_dm(dm)
    , m_prompter(prompter)
    , m_runPreview([](QPrintPreviewDialog &d) { d.exec(); })
{
    m_ui->setupUi(this);
    connect(m_ui->btnPrint, &QPushButton::clicked, this, &TFrmLabelPrint::btnPrintClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    KeyNav::install(this);
}

TFrmLabelPrint::~TFrmLabelPrint()
{
    m_rows.clear();
    m_dm.DmQuery->close();
}

void TFrmLabelPrint::buildRows()
{
    // built anew each time: printing twice prints the same labels twice, not more
    m_rows.clear();
    const int blanks = m_ui->edBlank->value();
    // The range is at least 0..1, because a QProgressBar with a zero range shows a busy indicator
    // instead of a finished bar.
    m_ui->pbBlank->setRange(0, qMax(1, blanks));
    m_ui->pbBlank->setValue(0);
    for (int i = 0; i < blanks; ++i) {
        m_rows.append(blankLabel());
        m_ui->pbBlank->setValue(i + 1);
    }
    TQuery *list = m_dm.DmQuery;
    // An inactive query counts as an empty list.
    const int count = list->isActive() ? list->recordCount() : 0;
    m_ui->pbRows->setRange(0, qMax(1, count));
    m_ui->pbRows->setValue(0);
    for (int row = 0; row < count; ++row) {
        // Walks the query's cursor row by row; first() puts it back on the first row afterwards.
        list->moveTo(row);
        m_rows.append(labelOf(*list));
        m_ui->pbRows->setValue(row + 1);
    }
    if (count > 0)
        list->first();
}

void TFrmLabelPrint::btnPrintClick()
{
    buildRows();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(windowTitle());
    // a sheet of labels is read at a size near the paper's
    if (const QScreen *s = screen())
        preview.resize(s->availableGeometry().size() * 0.85);
    // The preview may ask for painting many times, for each redraw and for the print itself, so a
    // failure is reported only once per preview.
    bool failed = false;
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &failed](QPrinter *p) {
        PaperPrinter paper(p);
        if (!printLabels(paper, m_rows) && !failed) {
            failed = true;
            m_prompter.error(paper.lastError());
        }
    });
    m_runPreview(preview);
}

bool TFrmLabelPrint::printLabels(Printer &printer, const QList<LabelRow> &rows)
{
    PrintPage page;
    page.paperMm = QSizeF(PaperWidth, PaperHeight);
    page.marginsMm = QMarginsF(MarginLeft, MarginTop, MarginRight, MarginBottom);
    page.docName = QStringLiteral("DM 라벨");
    if (!printer.begin(page))
        return false;
    // When placeOf gives a page other than the current sheet, a new page is started. Blank rows
    // still take their place and so can move the labels to a later sheet.
    int sheet = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Place place = placeOf(i);
        if (place.page != sheet) {
            printer.newPage();
            sheet = place.page;
        }
        const LabelRow &row = rows.at(i);
        if (row.blank())
            continue; // a label already used: nothing at all is printed on it
        for (const Item &item : items()) {
            PrintFont font;
            font.family = QStringLiteral("굴림");
            font.pointSize = pointsOf(item.pixels);
            font.bold = item.bold;
            printer.setFont(font);
            printer.text(boxOf(item, place), textOf(row, item.field),
                         (item.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        }
    }
    // The result of end() tells whether the printer finished the job.
    return printer.end();
}
