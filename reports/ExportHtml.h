#pragma once

#include "reports/Export.h"

// An HTML page holding the result as one table, in UTF-8.
class HtmlExporter : public ReportExporter
{
public:
    bool write(const ResultTable &table, const QString &fileName) override;
};
