/*
 * Writes tab-separated UTF-8 lines through a QSaveFile, with no byte-order mark and LF line ends.
 * The output is buffered and written out past 1 MiB, and the file is committed at the end.
 */
#include "reports/ExportText.h"

#include <QSaveFile>

namespace {

// a cell on one line: tabs and line breaks inside it become blanks
QString flat(QString s)
{
    // Each tab, LF or CR becomes one space, so "a\tb" becomes "a b" and no cell can break a row or
    // shift its columns.
    for (QChar &c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return s;
}

} // namespace

bool TextExporter::write(const ResultTable &table, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const int cols = table.columnCount();
    QStringList line;
    for (int c = 0; c < cols; ++c)
        line << SpreadsheetText(flat(table.header(c)));
    QByteArray out = line.join(QLatin1Char('\t')).toUtf8() + "\n";
    for (int r = 0; r < table.rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < cols; ++c)
            line << SpreadsheetText(flat(table.text(r, c)));
        out += line.join(QLatin1Char('\t')).toUtf8() + "\n";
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
