#pragma once

#include "reports/Export.h"

// An Excel 2007 workbook written by libxlsxwriter, one sheet.
class XlsxExporter : public ReportExporter
{
public:
    bool write(const ResultTable &table, const QString &fileName) override;
};
