#pragma once

#include "reports/Export.h"

// Comma-separated values (RFC 4180) in UTF-8 with a byte-order mark, so that spreadsheets
// take it as Unicode; numbers are written without separators so that they read back as numbers.
class CsvExporter : public ReportExporter
{
public:
    bool write(const ResultTable &table, const QString &fileName) override;
};
