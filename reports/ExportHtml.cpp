/*
 * Builds one HTML page: a head with the escaped title and an inline style, an optional caption, a
 * header row, then one row per table row. The page is assembled in a QString and written out as
 * UTF-8 in chunks. A QSaveFile keeps the old file until commit succeeds.
 */
#include "reports/ExportHtml.h"

#include <QSaveFile>

bool HtmlExporter::write(const ResultTable &table, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const int cols = table.columnCount();
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
           table.title().toHtmlEscaped() + QStringLiteral("</title>\n<style>\n") +
           QStringLiteral("table { border-collapse: collapse; font-family: \"굴림\", sans-serif; "
                          "font-size: 10pt; }\n"
                          "th, td { border: 1px solid #808080; padding: 2px 4px; }\n"
                          "th { background: #e0e0e0; }\n"
                          "td.n { text-align: right; }\n") +
           QStringLiteral("</style>\n</head>\n<body>\n<table>\n");
    // With an empty title there is no caption and the <title> element is empty.
    if (!table.title().isEmpty())
        out += QStringLiteral("<caption>") + table.title().toHtmlEscaped() +
               QStringLiteral("</caption>\n");
    out += QStringLiteral("<thead>\n<tr>");
    for (int c = 0; c < cols; ++c)
        out += QStringLiteral("<th>") + table.header(c).toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (int r = 0; r < table.rowCount(); ++r) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < cols; ++c) {
            // Numeric cells get class "n", which the style rule aligns to the right.
            out += table.isNumeric(c) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>");
            // The display text is written, not the raw value, and it is escaped so that "<" or "&"
            // in data stays literal.
            out += table.text(r, c).toHtmlEscaped() + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
        // The threshold counts QString characters (524288), not bytes; non-ASCII text encodes to
        // more UTF-8 bytes than that.
        if (out.size() > (1 << 19)) {
            file.write(out.toUtf8());
            out.clear();
        }
    }
    // The closing tags are appended after the last chunk, so they always go into the final write.
    out += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    file.write(out.toUtf8());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
