/*
 * Turns millimetre drawing calls into painting on a QPrinter, or into a list of recorded
 * operations for tests. PaperPrinter holds a QPainter only between a successful begin() and end().
 * Without one, every drawing call does nothing, and newPage() and end() return false. Fonts and
 * pens belong to that painter, so setFont only takes effect after begin(), which also sets a
 * default font.
 */
#include "platform/Printer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextBoundaryFinder>

QString CutToWidth(const QString &text, double widthMm,
                   const std::function<double(const QString &)> &widthOf)
{
    // A text that fits costs a single measurement.
    if (widthOf(text) <= widthMm)
        return text;
    // cut between graphemes, never inside one (a syllable typed as jamo, an emoji family)
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int fits = 0;
    // Each boundary's prefix is measured, and the loop stops at the first one that is too wide,
    // which assumes widths grow with length. With 2 mm a character and a 7 mm box, "ABCDE" keeps
    // 1, 2 and 3 characters (6 mm) and stops at 4 (8 mm), giving "ABC". A first grapheme wider
    // than the box gives an empty text.
    for (int at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        if (widthOf(text.left(at)) > widthMm)
            break;
        fits = at;
    }
    return text.left(fits);
}

PaperPrinter::PaperPrinter(QPrinter *printer)
    : m_printer(printer)
{
}

PaperPrinter::PaperPrinter(const QString &pdfFile)
    : m_owned(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_printer(m_owned.get())
{
    if (!pdfFile.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfFile);
    }
}

PaperPrinter::~PaperPrinter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

double PaperPrinter::px(double mm) const
{
    // 25.4 mm is an inch: at a resolution of 1200 dots an inch, 10 mm becomes about 472 device
    // pixels.
    return mm * m_printer->resolution() / 25.4;
}

QRectF PaperPrinter::px(const QRectF &mm) const
{
    return QRectF(px(mm.x()), px(mm.y()), px(mm.width()), px(mm.height()));
}

bool PaperPrinter::begin(const PrintPage &page)
{
    m_printer->setDocName(page.docName);
    if (!page.paperMm.isEmpty()) {
        // A fuzzy match lets paper given as width and height either way round find the printer's
        // standard size.
        const QPageSize size(page.paperMm, QPageSize::Millimeter, QString(),
                             QPageSize::FuzzyOrientationMatch);
        const QPageLayout layout(size,
                                 page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 page.marginsMm, QPageLayout::Millimeter);
        if (!m_printer->setPageLayout(layout)) {
            // a printer that cannot take these margins prints with its own
            m_printer->setPageSize(size);
            m_printer->setPageOrientation(page.landscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
        }
    }
    // Positions count from the paper's corner, not from the printable area. Set after the
    // layout, which would otherwise put the origin back at the margins.
    m_printer->setFullPage(true);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_error = QStringLiteral("프린터를 사용할 수 없습니다.");
        // Dropping the painter makes every later drawing call a no-op until begin() succeeds.
        m_painter.reset();
        return false;
    }
    m_painter->setPen(Qt::black);
    setFont(PrintFont());
    return true;
}

bool PaperPrinter::newPage()
{
    return m_painter && m_printer->newPage();
}

bool PaperPrinter::end()
{
    if (!m_painter)
        return false;
    const bool ok = m_painter->end();
    // The painter goes whether or not ending worked, so a later begin() starts afresh.
    m_painter.reset();
    if (!ok)
        m_error = QStringLiteral("인쇄를 마칠 수 없습니다.");
    return ok;
}

void PaperPrinter::setFont(const PrintFont &f)
{
    if (!m_painter)
        return;
    QFont font(f.family);
    font.setBold(f.bold);
    if (f.cellHeightMm > 0) {
        // the height is that of the whole character cell, as the printer's fonts take it
        const int wanted = qMax(1, qRound(px(f.cellHeightMm)));
        font.setPixelSize(wanted);
        // The cell that the wanted pixel size gives is measured, and the size is scaled by wanted
        // over cell: wanting 40 px and measuring a 50 px cell gives 40 × 40 / 50 = 32 px.
        const double cell = QFontMetricsF(font, m_printer).height();
        if (cell > 0)
            font.setPixelSize(qMax(1, qRound(wanted * double(wanted) / cell)));
    } else {
        font.setPointSizeF(f.pointSize);
    }
    m_painter->setFont(font);
}

QSizeF PaperPrinter::textSize(const QString &text)
{
    if (!m_painter)
        return {};
    const QFontMetricsF fm(m_painter->font(), m_printer);
    const double toMm = 25.4 / m_printer->resolution();
    return QSizeF(fm.horizontalAdvance(text) * toMm, fm.height() * toMm);
}

void PaperPrinter::text(const QRectF &boxMm, const QString &text, Qt::Alignment align)
{
    if (!m_painter)
        return;
    const QString shown =
        CutToWidth(text, boxMm.width(), [this](const QString &t) { return textSize(t).width(); });
    // TextSingleLine keeps line breaks in the text from starting a second line.
    m_painter->drawText(px(boxMm), int(align) | Qt::TextSingleLine, shown);
}

void PaperPrinter::line(const QPointF &fromMm, const QPointF &toMm, double widthMm)
{
    if (!m_painter)
        return;
    m_painter->setPen(QPen(Qt::black, px(widthMm)));
    m_painter->drawLine(QPointF(px(fromMm.x()), px(fromMm.y())),
                        QPointF(px(toMm.x()), px(toMm.y())));
}

void PaperPrinter::rect(const QRectF &boxMm, double widthMm)
{
    if (!m_painter)
        return;
    m_painter->setPen(QPen(Qt::black, px(widthMm)));
    // No brush, so only the outline is drawn and what lies beneath stays visible.
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(px(boxMm));
}

bool RecordingPrinter::begin(const PrintPage &p)
{
    page = p;
    // A new job counts from one page, but ops from earlier jobs stay in the list.
    pages = 1;
    ops.append({Op::Kind::Begin, {}, p.docName, m_font, {}});
    return true;
}

bool RecordingPrinter::newPage()
{
    ++pages;
    ops.append({Op::Kind::NewPage, {}, {}, m_font, {}});
    return true;
}

bool RecordingPrinter::end()
{
    ops.append({Op::Kind::End, {}, {}, m_font, {}});
    return true;
}

void RecordingPrinter::setFont(const PrintFont &font)
{
    m_font = font;
    ops.append({Op::Kind::Font, {}, font.family, font, {}});
}

QSizeF RecordingPrinter::textSize(const QString &text)
{
    // Width counts the UTF-16 code units of the text at 2 mm each, and every line is 4 mm high.
    return QSizeF(2.0 * text.size(), 4.0);
}

void RecordingPrinter::text(const QRectF &boxMm, const QString &text, Qt::Alignment align)
{
    const QString shown =
        CutToWidth(text, boxMm.width(), [this](const QString &t) { return textSize(t).width(); });
    ops.append({Op::Kind::Text, boxMm, shown, m_font, align});
}

void RecordingPrinter::line(const QPointF &fromMm, const QPointF &toMm, double)
{
    ops.append({Op::Kind::Line, QRectF(fromMm, toMm), {}, m_font, {}});
}

void RecordingPrinter::rect(const QRectF &boxMm, double)
{
    ops.append({Op::Kind::Rect, boxMm, {}, m_font, {}});
}

QStringList RecordingPrinter::texts() const
{
    QStringList out;
    for (const Op &op : ops)
        if (op.kind == Op::Kind::Text)
            out << op.text;
    return out;
}
