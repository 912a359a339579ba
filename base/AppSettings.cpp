/*
 * Each call opens fitdesk.ini afresh through ini() and reads one value from the section kSection.
 * When the key is missing, the build's value from BuildConfig.h is the default.
 */
#include "base/AppSettings.h"

#include "BuildConfig.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"

namespace AppSettings {
namespace {
const QString kSection = QStringLiteral("Fitmora");
TIniFile ini()
{
    return TIniFile(AppPaths::settingsFile());
}
} // namespace

QString initialPassword()
{
    return ini().readString(kSection, QStringLiteral("InitialPassword"),
                            QString::fromUtf8(FIT_INITIAL_PASSWORD));
}

QString sntpServer()
{
    return ini().readString(kSection, QStringLiteral("SntpServer"),
                            QString::fromUtf8(FIT_SNTP_SERVER));
}

int sntpPort()
{
    // 123 is the standard NTP/SNTP port.
    return ini().readInteger(kSection, QStringLiteral("SntpPort"), 123);
}

QString downloadBase()
{
    return ini().readString(kSection, QStringLiteral("DownloadBase"),
                            QString::fromUtf8(FIT_DOWNLOAD_BASE));
}

QString bannerBase()
{
    return ini().readString(kSection, QStringLiteral("BannerBase"),
                            QString::fromUtf8(FIT_BANNER_BASE));
}

bool updateChoice(Prompter &prompter)
{
    // One TIniFile serves both the read and the write. Note that the update choice lives in the
    // section "UPDATE", not in kSection.
    TIniFile file = ini();
    int value = file.readInteger(QStringLiteral("UPDATE"), QStringLiteral("AUTO"), -1);
    // -1 marks a missing key, so the question is asked only then. Any stored value other than 1
    // counts as off; a stored 2, for example, returns false without asking.
    if (value == -1) {
        const bool yes =
            prompter.confirm(QStringLiteral("프로그램 실행시 새로운 버전을\r\n확인하시겠습니까?"));
        value = yes ? 1 : 0;
        file.writeInteger(QStringLiteral("UPDATE"), QStringLiteral("AUTO"), value);
    }
    return value == 1;
}

void setUpdateChoice(bool on)
{
    ini().writeInteger(QStringLiteral("UPDATE"), QStringLiteral("AUTO"), on ? 1 : 0);
}

} // namespace AppSettings
