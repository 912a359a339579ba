/*
 * Writes the header line and then one CRLF-terminated line per row into a QSaveFile, in UTF-8 with
 * the byte-order mark only at the start. The output is buffered and written out in chunks. The
 * target file is replaced only when commit succeeds.
 */
#include "reports/ExportCsv.h"

#include <QSaveFile>

namespace {

// Empty texts stay unquoted, so an empty text and a null cell look the same in the file.
QString quoted(const QString &s)
{
    if (s.isEmpty())
        return s;
    const bool needs = s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
                       s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) ||
                       s.front().isSpace() || s.back().isSpace();
    if (!needs)
        return s;
    // Inner quotes are doubled, so a"b becomes "a""b".
    QString q = s;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

bool CsvExporter::write(const ResultTable &table, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const int cols = table.columnCount();
    QStringList line;
    for (int c = 0; c < cols; ++c)
        line << quoted(SpreadsheetText(table.header(c)));
    QByteArray out = "\xEF\xBB\xBF" + line.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (int r = 0; r < table.rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < cols; ++c) {
            const QVariant v = table.value(r, c);
            if (v.isNull())
                line << QString();
            else if (table.isNumeric(c))
                line << QString::number(v.toDouble(), 'g', 15);
            else
                line << quoted(SpreadsheetText(v.toString()));
        }
        out += line.join(QLatin1Char(',')).toUtf8() + "\r\n";
        // The buffer is written out once it passes 1 MiB (1048576 bytes), which bounds memory use;
        // a failed write shows up in commit.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
