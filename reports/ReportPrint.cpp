#include "reports/ReportPrint.h"

#include "reports/Export.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace {
// rows measured for the optimal column widths; a longer result takes the widest of these
constexpr int measuredRows = 2000;
} // namespace

ReportPrint::ReportPrint(const ResultTable &table, QString title, QString beforeText)
    : m_table(table)
    , m_title(std::move(title))
    , m_before(std::move(beforeText))
    , m_font(QStringLiteral("굴림"), 9)
{
}

bool ReportPrint::print(QPrinter *printer)
{
    m_pages = 0;
    QPainter p;
    if (!p.begin(printer))
        return false;
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    const int cols = m_table.columnCount();

    QFont titleFont = m_font;
    titleFont.setPointSizeF(m_font.pointSizeF() * 1.6);
    titleFont.setBold(true);
    QFont headFont = m_font;
    headFont.setBold(true);
    const QFontMetricsF fm(m_font, printer);
    const QFontMetricsF hfm(headFont, printer);
    const QFontMetricsF tfm(titleFont, printer);
    const qreal pad = fm.averageCharWidth() * 0.6;

    // optimal widths, then one scale that fits the whole grid to the page width
    QVector<qreal> widths(cols);
    qreal total = 0;
    for (int c = 0; c < cols; ++c) {
        qreal w = hfm.horizontalAdvance(m_table.header(c));
        const int rows = qMin(m_table.rowCount(), measuredRows);
        for (int r = 0; r < rows; ++r)
            w = qMax(w, fm.horizontalAdvance(m_table.text(r, c)));
        widths[c] = w + 2 * pad;
        total += widths[c];
    }
    const qreal scale = total > page.width() ? page.width() / total : 1.0;
    const qreal width = page.width() / scale; // page size in grid units
    const qreal height = page.height() / scale;
    const qreal rowHeight = fm.height() + pad;
    const qreal footerHeight = fm.height() * 2;

    auto footer = [&](int number) {
        p.setFont(m_font);
        QString text = m_footer;
        text.replace(QStringLiteral("&[Page]"), QString::number(number));
        p.drawText(QRectF(0, height - fm.height(), width, fm.height()), Qt::AlignHCenter, text);
    };
    auto headerRow = [&](qreal y) {
        p.setFont(headFont);
        qreal x = 0;
        for (int c = 0; c < cols; ++c) {
            const QRectF cell(x, y, widths[c], rowHeight);
            p.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignCenter, m_table.header(c));
            x += widths[c];
        }
        p.setFont(m_font);
        return y + rowHeight;
    };

    // the painter's origin is the top left of the printable area already
    p.scale(scale, scale);
    p.setPen(QPen(Qt::black, 0));
    int number = 1;
    qreal y = 0;
    if (!m_title.isEmpty()) {
        p.setFont(titleFont);
        p.drawText(QRectF(0, y, width, tfm.height()), Qt::AlignHCenter, m_title);
        y += tfm.height() * 1.5;
    }
    if (!m_before.isEmpty()) {
        p.setFont(m_font);
        p.drawText(QRectF(0, y, width, fm.height()), Qt::AlignLeft, m_before);
        y += fm.height() * 1.5;
    }
    y = headerRow(y);
    for (int r = 0; r < m_table.rowCount(); ++r) {
        if (y + rowHeight > height - footerHeight) {
            footer(number);
            printer->newPage();
            ++number;
            y = headerRow(0);
        }
        qreal x = 0;
        for (int c = 0; c < cols; ++c) {
            const QRectF cell(x, y, widths[c], rowHeight);
            p.drawRect(cell);
            const Qt::Alignment align =
                (m_table.isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QString text =
                fm.elidedText(m_table.text(r, c), Qt::ElideRight, widths[c] - 2 * pad);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), align, text);
            x += widths[c];
        }
        y += rowHeight;
    }
    footer(number);
    m_pages = number;
    p.end();
    return true;
}
