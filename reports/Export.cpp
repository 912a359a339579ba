/*
 * Exposes report data as a ResultTable, either through a TDataSet's chosen fields or through rows
 * held in memory, and saves such a table in one of six formats. A save dialog's type index serves
 * as the index into ExportFormats() and as the case in MakeExporter, so both lists must keep the
 * same order. ExportResult ties the steps together: it checks the index, fixes the extension,
 * builds the writer and reports the outcome.
 */
#include "reports/Export.h"

#include "base/Routines.h"
#include "data/TDataSet.h"
#include "reports/ExportCsv.h"
#include "reports/ExportHtml.h"
#include "reports/ExportRtf.h"
#include "reports/ExportText.h"
#include "reports/ExportXls.h"
#include "reports/ExportXlsx.h"

// m_columns maps each exported column to a field index of the data set. Names that fieldIndex
// cannot find are dropped and duplicates are kept, so fields {"B","X","A"} with no "X" gives two
// columns, B then A.
DataSetTable::DataSetTable(const TDataSet &dataSet, const QStringList &fields, QString title)
    : m_dataSet(dataSet)
    , m_title(std::move(title))
{
    if (fields.isEmpty()) {
        for (int i = 0; i < dataSet.fields().size(); ++i)
            if (dataSet.fields().at(i).visible)
                m_columns << i;
    } else {
        for (const QString &f : fields) {
            const int i = dataSet.fieldIndex(f);
            if (i >= 0)
                m_columns << i;
        }
    }
}

int DataSetTable::rowCount() const
{
    // An inactive data set counts as empty, so exporters write just the header line.
    return m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
}

QString DataSetTable::header(int col) const
{
    return m_dataSet.fields().at(m_columns.at(col)).displayLabel();
}

bool DataSetTable::isNumeric(int col) const
{
    return m_dataSet.fields().at(m_columns.at(col)).isNumeric();
}

QVariant DataSetTable::value(int row, int col) const
{
    // col is a position in m_columns, not a field index, so it is mapped before reading the cell.
    const int c = m_columns.at(col);
    const QVariant v = m_dataSet.cellValue(row, c);
    // A null cell stays null, so exporters can leave it blank instead of writing 0 or an empty
    // text.
    if (v.isNull())
        return {};
    if (isNumeric(col))
        return v.toDouble();
    // Logical fields are returned as their display text rather than as the raw boolean.
    if (m_dataSet.fields().at(c).type == Schema::FieldType::Logical)
        return m_dataSet.displayText(c, v);
    return v.toString();
}

QString DataSetTable::text(int row, int col) const
{
    const int c = m_columns.at(col);
    // Unlike value(), this goes through displayText, so it returns the cell as the grid formats
    // it.
    return m_dataSet.displayText(c, m_dataSet.cellValue(row, c));
}

QString MemoryTable::text(int row, int col) const
{
    const QVariant v = value(row, col);
    if (v.isNull())
        return {};
    // A null cell gives an empty text, not MoneyText(0).
    return isNumeric(col) ? MoneyText(v.toDouble()) : v.toString();
}

QString SpreadsheetText(const QString &cell)
{
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.front();
    if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') &&
        first != QLatin1Char('@'))
        return cell;
    // The number test runs on a copy with commas removed and spaces trimmed. So "-1,234.5" parses
    // and is returned unchanged, while "=SUM(A1)" or a lone "-" fails and becomes "'=SUM(A1)" or
    // "'-".
    bool number = false;
    QString(cell).remove(QLatin1Char(',')).trimmed().toDouble(&number);
    return number ? cell : QLatin1Char('\'') + cell;
}

const QList<ExportFormat> &ExportFormats()
{
    // The position in this list is the type index that MakeExporter and ExportResult take.
    static const QList<ExportFormat> formats = {
        {QStringLiteral("Text files (*.txt)"), QStringLiteral("txt")},
        {QStringLiteral("Comma separated values (*.csv)"), QStringLiteral("csv")},
        {QStringLiteral("HTML file (*.htm)"), QStringLiteral("htm")},
        {QStringLiteral("Rich Text Format (*.rtf)"), QStringLiteral("rtf")},
        {QStringLiteral("Microsoft Excel Workbook (*.xls)"), QStringLiteral("xls")},
        {QStringLiteral("Excel 2007 통합 문서 (*.xlsx)"), QStringLiteral("xlsx")},
    };
    return formats;
}

std::unique_ptr<ReportExporter> MakeExporter(int index)
{
    switch (index) {
    case 0:
        return std::make_unique<TextExporter>();
    case 1:
        return std::make_unique<CsvExporter>();
    case 2:
        return std::make_unique<HtmlExporter>();
    case 3:
        return std::make_unique<RtfExporter>();
    case 4:
        return std::make_unique<XlsExporter>();
    case 5:
        return std::make_unique<XlsxExporter>();
    default:
        return nullptr;
    }
}

QString ExportFileName(const QString &chosen, const QString &extension)
{
    // Only the trailing characters are compared, so "a.CSV" is kept as it is and "a" becomes
    // "a.csv".
    if (chosen.right(extension.size()).compare(extension, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QLatin1Char('.') + extension;
}

bool ExportResult(const ResultTable &table, const QString &chosen, int type, QString *written,
                  QString *error)
{
    const QList<ExportFormat> &formats = ExportFormats();
    // Checking the range here means MakeExporter below always reaches one of its cases and returns
    // a writer.
    if (type < 0 || type >= formats.size())
        return false;
    const QString fileName = ExportFileName(chosen, formats.at(type).extension);
    std::unique_ptr<ReportExporter> writer = MakeExporter(type);
    // On failure *written is left as it was.
    if (!writer->write(table, fileName)) {
        *error = writer->lastError();
        return false;
    }
    *written = fileName;
    return true;
}
