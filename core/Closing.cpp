/*
 * Does the work of closing the main window: it records the last run date in the settings file, and
 * it decides when the automatic backup is due and records it in the Setup row.
 */
#include "core/Closing.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Routines.h"
#include "data/uDm.h"

namespace Closing {

OpResult writeLastRun(const QDate &today)
{
    TIniFile ini(AppPaths::settingsFile());
    const QString section = QStringLiteral("LastExec");
    const QString now = DateText(today);
    const bool existed = ini.exists();
    // one write of the file for both keys
    ini.beginUpdate();
    // A new file gets both keys. Otherwise key 1 is reset only when the year changes, judged by
    // whether the first four characters of the stored and new date texts differ.
    if (!existed) {
        ini.writeString(section, QStringLiteral("0"), now);
        ini.writeString(section, QStringLiteral("1"), QStringLiteral("False"));
    } else {
        const QString previous = ini.readString(section, QStringLiteral("0"));
        ini.writeString(section, QStringLiteral("0"), now);
        if (now.left(4) != previous.left(4))
            ini.writeString(section, QStringLiteral("1"), QStringLiteral("False"));
    }
    const bool ok = ini.endUpdate();
    if (!ok)
        return OpResult::failure(
            QStringLiteral(
                "마지막 실행 기록을 설정 파일(%1)에 쓰지 못했습니다.\r\r(자세한 내용: %2)")
                .arg(ini.fileName(), ini.lastError()));
    return OpResult::success();
}

bool backupDue(TDm &dm, const QDate &today)
{
    TTable *setup = dm.DbSetUp;
    if (setup->isEmpty())
        return false;
    QDate d = TextToDate(setup->text(QStringLiteral("BackupDate")));
    // An empty or unreadable BackupDate counts as today. The difference is then 0 days, so the
    // backup is due only when BackupChk is 0 or less.
    if (!d.isValid())
        d = today;
    const qint64 days = DaysBetween(today, d);
    return std::abs(days) >= setup->num(QStringLiteral("BackupChk"));
}

bool markBackup(TDm &dm, const QDate &today)
{
    TTable *setup = dm.DbSetUp;
    if (setup->isEmpty() || !setup->edit())
        return false;
    setup->setText(QStringLiteral("BackupDate"), DateText(today));
    // A failed post is cancelled so the Setup row does not stay in edit state.
    if (!setup->post()) {
        setup->cancel();
        return false;
    }
    return true;
}

} // namespace Closing
