/*
 * Lays out a result table and paints it on a printer. measure sizes each column from its header
 * and its widest cell, caps that width so longer text wraps, and counts the lines each row needs.
 * These figures are cached for one vertical logical DPI and discarded when the font changes.
 * chooseOrientation uses the widths to pick portrait or landscape. print then scales the whole
 * grid down to the page width and paints the title, the line before the grid, the header row and
 * the rows. It starts a new page with a repeated header whenever the next row would reach the
 * footer space.
 */
#include "reports/ReportPrint.h"

#include "reports/Export.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// a column grows to this many average characters; a longer text wraps inside it
constexpr int widestColumnChars = 60;

// line breaks of a stored text as the text layout knows them
QString layoutText(const QString &text)
{
    // Text without line ends is returned unchanged. Otherwise "\r\n" and a lone "\r" each become
    // one "\n", so a CR-LF pair gives one break, not two. Then every "\n" becomes
    // QChar::LineSeparator, which the layout breaks on inside a single paragraph.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

QTextOption cellOption(Qt::Alignment align)
{
    QTextOption option(align);
    // Breaks fall at word boundaries where possible, but a word longer than the cell is split
    // anywhere, so no text runs past the cell edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int lineCount(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    QTextLayout layout(text, font, device);
    layout.setTextOption(cellOption(Qt::AlignLeft));
    layout.beginLayout();
    int lines = 0;
    // Each line is laid out at the cell's inner width, and the loop ends once the layout has no
    // text left to place.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    // The result is at least one line, so an empty cell still gets a row of normal height.
    return qMax(1, lines);
}

// the widest line of a text
double textWidth(const QFontMetricsF &fm, const QString &text, bool &severalLines)
{
    severalLines = text.contains(QChar::LineSeparator);
    if (!severalLines)
        return fm.horizontalAdvance(text);
    double w = 0;
    // Each line is measured separately, so a cell with breaks is as wide as its longest line
    // rather than all lines run together.
    for (const QString &line : text.split(QChar::LineSeparator))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

} // namespace

ReportPrint::ReportPrint(const ResultTable &table, QString title, QString beforeText)
    : m_table(table)
    , m_title(std::move(title))
    , m_before(std::move(beforeText))
    , m_font(QStringLiteral("굴림"), 9)
{
}

void ReportPrint::setFont(const QFont &font)
{
    m_font = font;
    // Zero matches no device DPI, so the next measure recomputes widths and row lines in the new
    // font.
    m_measuredDpi = 0;
}

void ReportPrint::measure(QPaintDevice *device)
{
    const int dpi = device->logicalDpiY();
    // Figures are recomputed only when the DPI differs from the last measure. Another device with
    // the same DPI reuses them.
    if (dpi == m_measuredDpi)
        return;
    m_measuredDpi = dpi;
    QFont headFont = m_font;
    headFont.setBold(true);
    const QFontMetricsF fm(m_font, device);
    const QFontMetricsF hfm(headFont, device);
    // Example: with an average character width of 7, the padding is 4.2 and the wrap cap is 420.
    m_pad = fm.averageCharWidth() * 0.6;
    const double widest = fm.averageCharWidth() * widestColumnChars;
    const int cols = m_table.columnCount();
    const int rows = m_table.rowCount();

    // every row counts: a long text far down the list gets its room as well
    m_widths = QVector<double>(cols);
    QVector<QPair<int, int>> wrapped; // cells that may need more than one line
    for (int c = 0; c < cols; ++c) {
        double w = hfm.horizontalAdvance(m_table.header(c));
        double cells = 0;
        for (int r = 0; r < rows; ++r) {
            bool severalLines = false;
            const double tw = textWidth(fm, layoutText(m_table.text(r, c)), severalLines);
            if (severalLines || tw > widest)
                wrapped.append({r, c});
            // A cell counts for at most the cap width, so a single long text cannot widen its
            // column past it. Such cells are recorded in wrapped so their lines can be counted
            // below.
            cells = qMax(cells, qMin(tw, widest));
        }
        // one pixel more than the text, so that a line that just fits never wraps
        m_widths[c] = qMax(w, cells) + 2 * m_pad + 1;
    }
    m_rowLines = QVector<int>(rows, 1);
    // Only the recorded cells go through a text layout; every other row keeps one line. A row
    // takes the largest line count of any of its cells.
    for (const auto &[r, c] : wrapped) {
        const int lines =
            lineCount(layoutText(m_table.text(r, c)), m_font, device, m_widths[c] - 2 * m_pad);
        m_rowLines[r] = qMax(m_rowLines[r], lines);
    }
}

void ReportPrint::chooseOrientation(QPrinter *printer)
{
    measure(printer);
    double total = 0;
    for (double w : std::as_const(m_widths))
        total += w;
    QPageLayout portrait = printer->pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    // The width compared is always the portrait printable width, so a grid that fits turns an
    // already landscape printer back to portrait.
    const double pageWidth = portrait.paintRectPixels(printer->resolution()).width();
    printer->setPageOrientation(total > pageWidth ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool ReportPrint::print(QPrinter *printer)
{
    // This is reset first, so a failed begin leaves pageCount at zero.
    m_pages = 0;
    measure(printer);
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
    const QFontMetricsF tfm(titleFont, printer);
    const double pad = m_pad;

    // one scale that fits the whole grid to the page width
    double total = 0;
    for (double w : std::as_const(m_widths))
        total += w;
    // Example: a grid 1500 wide on a page 1000 wide gets scale 0.667 and is laid out 1500 grid
    // units wide. A grid that fits keeps scale 1 and is never enlarged.
    m_scale = total > page.width() ? page.width() / total : 1.0;
    const double width = page.width() / m_scale; // page size in grid units
    const double height = page.height() / m_scale;
    const double lineHeight = fm.height();
    const double headHeight = lineHeight + pad;
    // Two lines are kept free at the bottom of each page for the footer, which is drawn on the
    // lower of them.
    const double footerHeight = lineHeight * 2;

    auto footer = [&](int number) {
        p.setFont(m_font);
        QString text = m_footer;
        // Every "&[Page]" in the footer text is replaced by the page number.
        text.replace(QStringLiteral("&[Page]"), QString::number(number));
        p.drawText(QRectF(0, height - lineHeight, width, lineHeight), Qt::AlignHCenter, text);
    };
    auto headerRow = [&](double y) {
        p.setFont(headFont);
        double x = 0;
        for (int c = 0; c < cols; ++c) {
            const QRectF cell(x, y, m_widths[c], headHeight);
            p.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
            p.drawRect(cell);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignCenter, m_table.header(c));
            x += m_widths[c];
        }
        p.setFont(m_font);
        return y + headHeight;
    };

    // the painter's origin is the top left of the printable area already
    p.scale(m_scale, m_scale);
    // A pen of width 0 is cosmetic in Qt, so cell borders stay one device pixel thick however far
    // the grid is scaled.
    p.setPen(QPen(Qt::black, 0));
    int number = 1;
    double y = 0;
    if (!m_title.isEmpty()) {
        p.setFont(titleFont);
        p.drawText(QRectF(0, y, width, tfm.height()), Qt::AlignHCenter, m_title);
        y += tfm.height() * 1.5;
    }
    if (!m_before.isEmpty()) {
        p.setFont(m_font);
        p.drawText(QRectF(0, y, width, lineHeight), Qt::AlignLeft, m_before);
        y += lineHeight * 1.5;
    }
    y = headerRow(y);
    for (int r = 0; r < m_table.rowCount(); ++r) {
        const double rowHeight = m_rowLines[r] * lineHeight + pad;
        // a row never breaks over two pages (unless it is taller than a whole page)
        if (y + rowHeight > height - footerHeight && y > headHeight) {
            footer(number);
            printer->newPage();
            ++number;
            y = headerRow(0);
        }
        double x = 0;
        for (int c = 0; c < cols; ++c) {
            const QRectF cell(x, y, m_widths[c], rowHeight);
            p.drawRect(cell);
            const Qt::Alignment align =
                (m_table.isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QString text = m_table.text(r, c);
            // One-line rows are drawn with flag alignment and centred vertically. Taller rows are
            // drawn wrapped inside a half-padding margin at top and bottom, matching the line
            // count that measure found for them.
            if (m_rowLines[r] == 1)
                p.drawText(cell.adjusted(pad, 0, -pad, 0), align, text);
            else
                p.drawText(cell.adjusted(pad, pad / 2, -pad, -pad / 2), layoutText(text),
                           cellOption(align));
            x += m_widths[c];
        }
        y += rowHeight;
    }
    footer(number);
    m_pages = number;
    p.end();
    return true;
}

QString ScaleNote(double scale)
{
    // Scales of 0.995 and above round to 100 percent, so no note is returned. A scale of 0.667
    // gives "67%".
    if (scale >= 0.995)
        return {};
    return QStringLiteral("표가 용지보다 넓어 %1% 크기로 인쇄됩니다. 필요 없는 열을 마우스 오른쪽 "
                          "단추의 \"선택필드 숨기기\"로 숨기면 나머지 열이 더 크게 인쇄됩니다.")
        .arg(qRound(scale * 100));
}
