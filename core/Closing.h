#pragma once

#include "base/OpResult.h"

#include <QDate>

class TDm;

// What the program does when the main window closes after a login.
namespace Closing {

// "LastExec": key "0" = today; key "1" = "False" at the first close of a new year (or when
// the settings file did not exist yet). Fails with the message to show when the settings
// file cannot be written.
OpResult writeLastRun(const QDate &today);

// The automatic backup is due when the whole days between today and Setup.BackupDate
// (today when empty or unreadable) are, in absolute value, at least Setup.BackupChk.
bool backupDue(TDm &dm, const QDate &today);
// Records today as the date of the last automatic backup.
bool markBackup(TDm &dm, const QDate &today);

} // namespace Closing
