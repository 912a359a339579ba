#pragma once

#include <QFont>
#include <QString>

class QPrinter;
class ResultTable;

// Prints a report result as the analysis window shows it: the title, the line printed before
// the grid, then the grid with its column titles (repeated on every page), in optimal column
// widths scaled down to fit the page width, in the font "굴림"; the footer "Page. N" is
// centred under every page. Preview and paper use the same drawing.
class ReportPrint
{
public:
    ReportPrint(const ResultTable &table, QString title, QString beforeText);

    // "Page. &[Page]": the page number stands in place of "&[Page]"
    void setFooter(const QString &footer) { m_footer = footer; }
    void setFont(const QFont &font) { m_font = font; }

    // Draws every page on the printer; false when the printer cannot be painted on.
    bool print(QPrinter *printer);
    int pageCount() const { return m_pages; }

private:
    const ResultTable &m_table;
    QString m_title;
    QString m_before;
    QString m_footer = QStringLiteral("Page. &[Page]");
    QFont m_font;
    int m_pages = 0;
};
