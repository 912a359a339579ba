#pragma once

#include "base/OpResult.h"

#include <QString>

class TDm;
class TTable;

// Staff accounts and the login. The master account "마스터" is made when the staff table
// is empty, can never be deleted, and keeps its name and level.
namespace StaffAccounts {

inline const QString MasterName = QStringLiteral("마스터");

// Appends the master account when UserList is empty.
struct MasterAccount
{
    enum class Outcome { Existed, Made, Failed };
    Outcome outcome = Outcome::Existed;
    QString message; // why it could not be made: the program cannot go on without it
};
MasterAccount ensureMaster(TDm &dm, const QString &initialPassword);

// Checks the typed name (the first row whose name matches without regard to case) and
// password. On success the login state is set; otherwise the message for the login button.
OpResult login(TDm &dm, const QString &typedName, const QString &password);

// Rights of the staff list, for the current login; failure carries the message to show.
OpResult mayAdd();
OpResult mayEdit(const QString &rowName);   // ok: the edit may go on
bool levelEditable(const QString &rowName); // the level box is enabled
bool nameEditable(const QString &rowName);  // the name box is enabled
OpResult mayDelete(const QString &rowName); // before the confirmation

// "확인" of the entry dialog on a row in edit or insert state: sets the password when both
// boxes agree and are not empty, refuses when they differ, keeps it when both are empty;
// then posts the row. A password that cannot be hashed refuses the save (the row stays as
// the dialog left it).
OpResult saveEntry(TTable &userList, const QString &password, const QString &confirm);

} // namespace StaffAccounts
