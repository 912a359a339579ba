#pragma once

#include "reports/Export.h"

// A Rich Text document holding the result as one table; every character beyond ASCII is
// written as a Unicode escape.
class RtfExporter : public ReportExporter
{
public:
    bool write(const ResultTable &table, const QString &fileName) override;
};
