#include "core/Login.h"

#include "base/LoginState.h"
#include "core/Password.h"
#include "data/TTable.h"
#include "data/uDm.h"

namespace StaffAccounts {

bool ensureMaster(TDm &dm, const QString &initialPassword)
{
    TTable *users = dm.DbUserList;
    if (!users->isEmpty())
        return false;
    users->append();
    users->setText(QStringLiteral("dName"), MasterName);
    users->setText(QStringLiteral("Passwd"), Password::hash(initialPassword));
    users->setText(QStringLiteral("Level"), LevelUnrestricted);
    if (!users->post()) {
        users->cancel();
        return false;
    }
    return true;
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
    if (Password::needsRehash(stored) && users->edit()) {
        // a scrambled password of an older version becomes a hash at its first use
        users->setText(QStringLiteral("Passwd"), Password::hash(password));
        if (!users->post())
            users->cancel();
    }
    LoginState &s = Login();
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
    return Login().unrestricted() && rowName != MasterName;
}

bool nameEditable(const QString &rowName)
{
    return rowName != MasterName;
}

OpResult mayDelete(const QString &rowName)
{
    if (rowName == MasterName)
        return OpResult::failure(QStringLiteral("마스터 관리자는  삭제 할 수 없습니다."));
    return mayAdd();
}

OpResult saveEntry(TTable &userList, const QString &password, const QString &confirm)
{
    if (password == confirm && !password.isEmpty()) {
        userList.setText(QStringLiteral("Passwd"), Password::hash(password));
    } else if (!password.isEmpty() || !confirm.isEmpty()) {
        return OpResult::failure(QStringLiteral("비밀번호가  일치 하지 않습니다."));
    }
    if (!userList.post())
        return OpResult::failure(userList.lastError());
    return OpResult::success();
}

} // namespace StaffAccounts
