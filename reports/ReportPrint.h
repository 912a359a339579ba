#pragma once

#include <QFont>
#include <QString>
#include <QVector>

class QPaintDevice;
class QPrinter;
class ResultTable;

// Prints a report result as the analysis window shows it: the title, the line printed before
// the grid, then the grid with its column titles (repeated on every page), in the font "굴림".
// Every column is as wide as its widest text over every row (a text longer than a long
// address wraps inside its cell), rows grow to hold their texts, and the whole grid is
// scaled down to the page width when it is wider; nothing in a cell is cut off. The footer
// "Page. N" is centred under every page. Preview and paper use the same drawing.
class ReportPrint
{
public:
    ReportPrint(const ResultTable &table, QString title, QString beforeText);

    // "Page. &[Page]": the page number stands in place of "&[Page]"
    void setFooter(const QString &footer) { m_footer = footer; }
    void setFont(const QFont &font);

    // Turns the page to landscape when the grid is wider than a portrait page, so that it
    // prints as large as the paper allows; a grid that fits stays portrait.
    void chooseOrientation(QPrinter *printer);

    // Draws every page on the printer; false when the printer cannot be painted on.
    bool print(QPrinter *printer);
    int pageCount() const { return m_pages; }
    // how large the grid came out on the last print: 1 is full size, 0.5 half size
    double scale() const { return m_scale; }

private:
    void measure(QPaintDevice *device);

    const ResultTable &m_table;
    QString m_title;
    QString m_before;
    QString m_footer = QStringLiteral("Page. &[Page]");
    QFont m_font;
    int m_pages = 0;
    double m_scale = 1;

    // measured for one resolution: column widths, lines of each row, the padding
    int m_measuredDpi = 0;
    QVector<double> m_widths;
    QVector<int> m_rowLines;
    double m_pad = 0;
};

// What the print preview says under a grid printed smaller than full size: how small, and
// that hiding columns ("선택필드 숨기기") prints the others larger. Empty at full size.
QString ScaleNote(double scale);
