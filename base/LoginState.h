#pragma once

#include <QString>

// Who is logged in, for the whole run: set by a successful login, cleared whenever the
// login dialog is created (and by a few commands that end the session).
struct LoginState
{
    bool LoggedIn = false;
    QString LoginName;  // the name as typed at login
    QString LoginLevel; // "제한없음" or "기능제한"

    // the restricted level switches functions off; any other level has every right
    bool restricted() const { return LoginLevel == QStringLiteral("기능제한"); }
    bool unrestricted() const { return LoginLevel == QStringLiteral("제한없음"); }
};

LoginState &Login();

inline const QString LevelUnrestricted = QStringLiteral("제한없음");
inline const QString LevelRestricted = QStringLiteral("기능제한");
