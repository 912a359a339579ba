#pragma once

class TDataSet;

// Column titles and hidden columns of each report's result, set on its fields right after
// every opening. A field the result lacks is skipped; a field no rule names keeps its name
// as title and stays visible.
void ApplyReportCaptions(TDataSet &result, int reportCode);
