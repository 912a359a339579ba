#pragma once

#include "reports/Export.h"

// An Excel 97-2003 workbook (BIFF8 in a compound document) with one sheet. The format holds at
// most 65,536 rows: a larger result is refused with a message.
class XlsExporter : public ReportExporter
{
public:
    bool write(const ResultTable &table, const QString &fileName) override;
};
