#pragma once

#include <QString>

class Prompter;

// Settings of this computer kept in fitdesk.ini that are not tied to one window, with the
// build's values as defaults (section "Fitmora").
namespace AppSettings {

QString initialPassword(); // four digits given to the master account when it is made
QString sntpServer();      // time server of the clock synchronisation at login
int sntpPort();
QString downloadBase(); // download server of the optional files
QString bannerBase();   // web site the member window's banners open pages of

// The update choice: "UPDATE"/"AUTO". When it is missing the user is asked once and the
// answer stored as 1 or 0. True when the check is on.
bool updateChoice(Prompter &prompter);
void setUpdateChoice(bool on);

} // namespace AppSettings
