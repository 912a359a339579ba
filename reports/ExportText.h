#pragma once

#include "reports/Export.h"

// Plain text: a line of column titles, then one line per row, cells separated by tabs.
class TextExporter : public ReportExporter
{
public:
    bool write(const ResultTable &table, const QString &fileName) override;
};
