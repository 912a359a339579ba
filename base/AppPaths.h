#pragma once

#include <QString>

// The program folder is the folder of the executable: fitdesk.ini, SaleInfo.ini, pic/ and
// sound/ live there. Tests point it at a folder of their own.
namespace AppPaths {

QString programFolder();
void setProgramFolder(const QString &folder);
// a file or folder inside the program folder
QString inProgram(const QString &relative);
// the settings file fitdesk.ini
QString settingsFile();

} // namespace AppPaths
