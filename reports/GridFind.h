#pragma once

#include <QString>

class TDataSet;

// The find of a result grid: the first row after `from`, going round to the top, whose shown
// text in field `col` contains `text`, ignoring case; -1 when no row has it (the row `from`
// itself is looked at last).
int FindRow(const TDataSet &ds, int col, const QString &text, int from);
