#pragma once

#include <QString>

// The seller's contact details: SaleInfo.ini in the program folder, section "SalesInfo";
// a missing file or key takes the build's value.
struct SaleInfo
{
    QString Home;
    QString Email;
    QString Name;
    QString Tel;

    static SaleInfo read();
};
