#pragma once

#include <QString>

// The desktop's trash (freedesktop): a file moved there can be taken back by the user.
namespace Trash {

// Moves `file` into the trash; true only when the file has left its place and is in the
// trash. The trash folder is made when it is missing.
bool moveToTrash(const QString &file, QString *error = nullptr);

} // namespace Trash
