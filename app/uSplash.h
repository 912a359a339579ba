#pragma once

#include <QSplashScreen>

// The splash window of the start-up, with pic/splash.jpg when the program folder has one.
class TFrmSplash : public QSplashScreen
{
    Q_OBJECT
public:
    TFrmSplash();
};
