#pragma once

#include "checkin/VisitCommands.h"

class TFrmCustomer;
class SoundPlayer;

// Puts the commands of the front desk into a member window: the birthday greeting and the
// two check-in windows its visit command runs, registration and its edit, payments, goods
// sales, tickets, deletion and the locker board. `checkIn` sets the check-in windows' clock
// and how they are shown (tests).
void InstallMemberCommands(TFrmCustomer &win, SoundPlayer &sound,
                           const CheckInWindowOptions &checkIn = {});
