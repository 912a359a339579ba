/*
 * Reads the seller's four contact fields from the "SalesInfo" section of SaleInfo.ini in the
 * program folder, each taking its build-time default when its key or the file is absent.
 */
#include "base/SaleInfo.h"

#include "BuildConfig.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"

SaleInfo SaleInfo::read()
{
    const TIniFile ini(AppPaths::inProgram(QStringLiteral("SaleInfo.ini")));
    TIniBatch batch(ini);
    const QString s = QStringLiteral("SalesInfo");
    SaleInfo info;
    info.Home = ini.readString(s, QStringLiteral("Home"), QString::fromUtf8(FIT_SELLER_HOME));
    info.Email = ini.readString(s, QStringLiteral("Email"), QString::fromUtf8(FIT_SELLER_EMAIL));
    info.Name = ini.readString(s, QStringLiteral("Name"), QString::fromUtf8(FIT_SELLER_NAME));
    info.Tel = ini.readString(s, QStringLiteral("Tel"), QString::fromUtf8(FIT_SELLER_TEL));
    return info;
}
