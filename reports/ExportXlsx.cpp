/*
 * Writes a result table to a one-sheet Excel 2007 workbook through libxlsxwriter: a bold, centred
 * header row, then one row per record, with numbers in numeric columns and text in the rest. The
 * workbook runs in constant-memory mode, so cells must be written row by row in rising order. That
 * is why the header row goes out first and both data loops run row-major. A size refusal or any
 * library failure is reported through fail with a message.
 */
#include "reports/ExportXlsx.h"

#include <QFileInfo>

#include <xlsxwriter.h>

namespace {

// sheet names: at most 31 characters, none of []:*?/\ , not empty
QByteArray sheetName(const QString &title)
{
    QString name;
    for (const QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    // Trimming comes after the characters are dropped, so "[ Sales ]" becomes "Sales"; left(31)
    // counts UTF-16 units, not bytes.
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet1");
    return name.toUtf8();
}

} // namespace

bool XlsxExporter::write(const ResultTable &table, const QString &fileName)
{
    const int cols = table.columnCount();
    // The +1 counts the header row, so 1,048,575 records plus the header still fit and one more is
    // refused.
    if (table.rowCount() + 1 > 1048576 || cols > 16384)
        return fail(QStringLiteral("엑셀 2007 통합 문서에 담을 수 없는 크기입니다."));
    const QByteArray path = QFileInfo(fileName).absoluteFilePath().toUtf8();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = nullptr;
    // With tmpdir left null, the library puts its temporary row files in the system's temporary
    // directory.
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return fail(QStringLiteral("파일을 만들 수 없습니다 : ") + fileName);
    const QByteArray name = sheetName(table.title());
    lxw_worksheet *sheet = workbook_add_worksheet(book, name.constData());
    lxw_format *headFormat = workbook_add_format(book);
    format_set_bold(headFormat);
    format_set_align(headFormat, LXW_ALIGN_CENTER);
    format_set_font_name(headFormat, "굴림");
    lxw_format *textFormat = workbook_add_format(book);
    format_set_font_name(textFormat, "굴림");
    lxw_format *numberFormat = workbook_add_format(book);
    format_set_font_name(numberFormat, "굴림");
    format_set_num_format(numberFormat, "#,##0");

    for (int c = 0; c < cols; ++c) {
        // Widths use UTF-8 byte counts over the header and at most the first 200 rows. A longest
        // text of 10 bytes gives 10*0.9+2 = 11; anything over 50 bytes is capped at 47.
        int chars = int(table.header(c).toUtf8().size());
        const int sample = qMin(table.rowCount(), 200);
        for (int r = 0; r < sample; ++r)
            chars = qMax(chars, int(table.text(r, c).toUtf8().size()));
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(6, chars, 50) * 0.9 + 2,
                             nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.header(c).toUtf8().constData(),
                               headFormat);
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const QVariant v = table.value(r, c);
            // A null value leaves its cell blank rather than writing an empty string or a zero.
            if (v.isNull())
                continue;
            if (table.isNumeric(c))
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(),
                                       numberFormat);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                       v.toString().toUtf8().constData(), textFormat);
        }
    }
    // Closing is what writes the workbook file, and it frees the workbook whether it succeeds or
    // fails.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(err)));
    return true;
}
