#pragma once

#include <QString>

// What the About window tells of the computer.
namespace SystemInfo {

QString operatingSystem(); // name and version
QString owner();           // the user's full name from the account, else the login name
QString organisation();    // empty where the system keeps none
qint64 physicalMemoryMB();

} // namespace SystemInfo
