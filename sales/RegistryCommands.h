#pragma once

#include "base/Clock.h"
#include "uicommon/DialogRunner.h"

#include <QDateTime>

#include <functional>

class TDm;
class Prompter;
class QDialog;
class QWidget;

// The member window's registration commands, on its current member (DbGomast's current row)
// and its current registration (DbRegistry's current row).
struct RegistryCommandOptions
{
    // the clock of the registration date, the posting time and "today" (system clock if empty)
    Clock clock;
    // shows a dialog modally and returns its result (exec() when empty)
    DialogRunner runDialog;
};

// "등록3" / F3: a period member gets the programme registration dialog ("프로그램 등록"), a
// coupon member the coupon sale dialog ("쿠폰 판매"); any other kind nothing. True when a
// registration or sale was posted. The member window refreshes its counts afterwards.
bool RunRegistryCommand(TDm &dm, Prompter &prompter, QWidget *memberWindow,
                        const RegistryCommandOptions &options = {});

// "수정" on the registration list: refused for the restricted level ("사용할 권한이 없습니다.");
// otherwise the registration dialog ("등록 내용 수정") on the current registration. True when
// the edit was posted.
bool RunRegistryEdit(TDm &dm, Prompter &prompter, QWidget *memberWindow,
                     const RegistryCommandOptions &options = {});
