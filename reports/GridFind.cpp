/*
 * Circular, case-insensitive search of one field's displayed text in a data set.
 */
#include "reports/GridFind.h"

#include "data/TDataSet.h"

int FindRow(const TDataSet &ds, int col, const QString &text, int from)
{
    const int n = ds.recordCount();
    if (text.isEmpty() || n == 0 || col < 0 || col >= ds.fields().size())
        return -1;
    const int start = (from < 0 || from >= n) ? n - 1 : from;
    for (int step = 1; step <= n; ++step) {
        // With n = 5 and from = 3, the rows tried are 4, 0, 1, 2, 3.
        const int row = (start + step) % n;
        if (ds.displayText(col, ds.cellValue(row, col)).contains(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}
