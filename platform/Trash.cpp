#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Trash {

bool moveToTrash(const QString &file, QString *error)
{
    // Without the user's data folder Qt "trashes" into ./files of the current folder and
    // reports success: the folder is made first, and the place Qt names is checked.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data)) {
        if (error)
            *error = QStringLiteral("휴지통 폴더를 만들 수 없습니다.");
        return false;
    }
    QFile f(file);
    if (!f.moveToTrash()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QString inTrash = f.fileName();
    if (QFileInfo(inTrash).isAbsolute() && QFileInfo::exists(inTrash) && !QFileInfo::exists(file))
        return true;
    // put it back where it was
    if (QFileInfo::exists(inTrash) && !QFileInfo::exists(file))
        QFile::rename(inTrash, file);
    if (error)
        *error = QStringLiteral("휴지통으로 옮기지 못했습니다.");
    return false;
}

} // namespace Trash
