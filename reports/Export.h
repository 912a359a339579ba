#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class TDataSet;

// A report result as the exporters and the printer see it: titled columns, each numeric or
// text, and rows of values. Values are raw (a number as double, a text as QString, null for
// an empty cell); texts are as the grid shows them.
class ResultTable
{
public:
    virtual ~ResultTable() = default;
    virtual QString title() const = 0;
    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    virtual QString header(int col) const = 0;
    virtual bool isNumeric(int col) const = 0;
    virtual QVariant value(int row, int col) const = 0;
    virtual QString text(int row, int col) const = 0;
};

// The rows of a table or query object, through the given fields in the given order (the
// grid's visible columns); with no fields, every visible field in field order.
class DataSetTable : public ResultTable
{
public:
    DataSetTable(const TDataSet &dataSet, const QStringList &fields = {}, QString title = {});

    QString title() const override { return m_title; }
    int columnCount() const override { return int(m_columns.size()); }
    int rowCount() const override;
    QString header(int col) const override;
    bool isNumeric(int col) const override;
    QVariant value(int row, int col) const override;
    QString text(int row, int col) const override;

private:
    const TDataSet &m_dataSet;
    QVector<int> m_columns;
    QString m_title;
};

// A table held in memory.
class MemoryTable : public ResultTable
{
public:
    QString m_title;
    QStringList m_headers;
    QVector<bool> m_numeric;
    QVector<QVector<QVariant>> m_rows;

    QString title() const override { return m_title; }
    int columnCount() const override { return int(m_headers.size()); }
    int rowCount() const override { return int(m_rows.size()); }
    QString header(int col) const override { return m_headers.value(col); }
    bool isNumeric(int col) const override { return m_numeric.value(col); }
    QVariant value(int row, int col) const override { return m_rows.value(row).value(col); }
    QString text(int row, int col) const override;
};

// One file format of the export: writes a whole result into a file.
class ReportExporter
{
public:
    virtual ~ReportExporter() = default;
    virtual bool write(const ResultTable &table, const QString &fileName) = 0;
    QString lastError() const { return m_error; }

protected:
    bool fail(const QString &message)
    {
        m_error = message;
        return false;
    }
    QString m_error;
};

// A text cell as a spreadsheet must read it: a text that starts with "=", "+", "-" or "@"
// and is not a number would be taken for a formula, so it gets a leading apostrophe (the
// spreadsheets' own mark for "this is text"). Numbers, negative ones and ones with
// thousands separators included, stay as they are.
QString SpreadsheetText(const QString &cell);

// The file types of the save dialog, in order.
struct ExportFormat
{
    QString description; // "Comma separated values (*.csv)"
    QString extension;   // "csv"
};
const QList<ExportFormat> &ExportFormats();
// the writer of the format at `index` of ExportFormats(), null when out of range
std::unique_ptr<ReportExporter> MakeExporter(int index);
// The file name under which a result is saved: when the name does not already end in the
// type's extension (compared without regard to case), "." and the extension are appended.
QString ExportFileName(const QString &chosen, const QString &extension);
// Saves a result as the save dialog chose it: in the format at `type` of ExportFormats(),
// under `chosen` named by ExportFileName(). True with the file's name in *written; false
// with the reason in *error, or with no reason when the type is none of the formats (nothing
// written then).
bool ExportResult(const ResultTable &table, const QString &chosen, int type, QString *written,
                  QString *error);
