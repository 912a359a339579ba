#pragma once

#include <QString>

// Number display formats of the grids: ",0.;-,0." (thousands separators, no decimals),
// ",0;-,0", "###,##0", "#,##0.00" and the like. Sections are positive;negative;zero.
QString formatFloat(const QString &format, double value);
