/*
 * Manages staff accounts. It makes the master account on an empty UserList, checks a login against
 * the stored password and records it in the shared login state, answers the rights checks the
 * staff list asks before adding, editing or deleting, and saves an entry's password. login moves
 * UserList to the matched row, so the level it records and any rehash apply to that row. The
 * rights checks read Login(), so their answers depend on what the last login set.
 */
#include "core/Login.h"

#include "base/LoginState.h"
#include "core/Password.h"
#include "data/TTable.h"
#include "data/uDm.h"

namespace StaffAccounts {

MasterAccount ensureMaster(TDm &dm, const QString &initialPassword)
{
    MasterAccount out;
    TTable *users = dm.DbUserList;
    // A table that already has rows returns the default Existed outcome untouched; from here on,
    // every early return reports Failed with a message.
    if (!users->isEmpty())
        return out;
    out.outcome = MasterAccount::Outcome::Failed;
    // Hashing comes before append, so a hash failure returns before any row is appended.
    const std::optional<QString> hashed = Password::hash(initialPassword);
    if (!hashed) {
        out.message = Password::HashFailed;
        return out;
    }
    if (!users->append()) {
        out.message = StoreErrorText(users->lastError());
        return out;
    }
    users->setText(QStringLiteral("dName"), MasterName);
    users->setText(QStringLiteral("Passwd"), *hashed);
    users->setText(QStringLiteral("Level"), LevelUnrestricted);
    if (!users->post()) {
        out.message = QStringLiteral("관리자 계정(마스터)을 만들지 못했습니다.\r\r") +
                      StoreErrorText(users->lastError());
        users->cancel();
        return out;
    }
    out.outcome = MasterAccount::Outcome::Made;
    return out;
}

OpResult login(TDm &dm, const QString &typedName, const QString &password)
{
    TTable *users = dm.DbUserList;
    // the first row in table order whose whole name matches, ignoring case
    int found = -1;
    for (int i = 0; i < users->recordCount(); ++i) {
        const auto row = users->rowValues(i);
        const int col = users->fieldIndex(QStringLiteral("dName"));
        if (row.value(col).toString().compare(typedName, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return OpResult::failure(QStringLiteral("등록되지 않은 사용자."));
    users->moveTo(found);
    const QString stored = users->text(QStringLiteral("Passwd"));
    if (!Password::verify(password, stored))
        return OpResult::failure(QStringLiteral("비밀번호가 틀립니다."));
    if (Password::needsRehash(stored)) {
        // A scrambled password of an older version becomes a hash at its first use. When no
        // hash can be made the old text stays, to be replaced at a later login.
        const std::optional<QString> hashed = Password::hash(password);
        // A failed rehash is ignored: the login still succeeds, because the password was already
        // verified against the old text.
        if (hashed && users->edit()) {
            users->setText(QStringLiteral("Passwd"), *hashed);
            if (!users->post())
                users->cancel();
        }
    }
    LoginState &s = Login();
    // The typed text, not the row's dName, becomes the login name, so its letter case is whatever
    // was typed.
    s.LoginName = typedName;
    s.LoginLevel = users->text(QStringLiteral("Level"));
    s.LoggedIn = true;
    return OpResult::success();
}

OpResult mayAdd()
{
    if (!Login().unrestricted())
        return OpResult::failure(QStringLiteral(
            "사용할 권한이 없습니다.\r\r기능제한이 없는 관리자만 허용되는 기능입니다."));
    return OpResult::success();
}

OpResult mayEdit(const QString &rowName)
{
    if (!Login().unrestricted() && rowName != Login().LoginName)
        return OpResult::failure(
            QStringLiteral("사용할 권한이 없습니다.\r\r본인의 정보만 수정이 가능합니다."));
    return OpResult::success();
}

bool levelEditable(const QString &rowName)
{
    // Nobody may change the master's level, and only an unrestricted login may change anyone's.
    return Login().unrestricted() && rowName != MasterName;
}

bool nameEditable(const QString &rowName)
{
    return rowName != MasterName;
}

OpResult mayDelete(const QString &rowName)
{
    // The master check comes first, so even an unrestricted login gets the master message.
    if (rowName == MasterName)
        return OpResult::failure(QStringLiteral("마스터 관리자는  삭제 할 수 없습니다."));
    return mayAdd();
}

OpResult saveEntry(TTable &userList, const QString &password, const QString &confirm)
{
    // Both boxes empty keeps the stored password and only posts; "a" and "a" stores a new hash;
    // "a" and an empty box refuses without posting.
    if (password == confirm && !password.isEmpty()) {
        const std::optional<QString> hashed = Password::hash(password);
        if (!hashed)
            return OpResult::failure(Password::HashFailed);
        userList.setText(QStringLiteral("Passwd"), *hashed);
    } else if (!password.isEmpty() || !confirm.isEmpty()) {
        return OpResult::failure(QStringLiteral("비밀번호가  일치 하지 않습니다."));
    }
    if (!userList.post())
        return OpResult::storeFailure(userList.lastError());
    return OpResult::success();
}

} // namespace StaffAccounts
