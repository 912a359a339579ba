#pragma once

class TFrmCustomer;
class SoundPlayer;

// Puts the commands of the front desk into a member window: the visit with the birthday
// greeting and the check-in windows, registration and its edit, payments, goods sales,
// tickets, deletion and the locker board.
void InstallMemberCommands(TFrmCustomer &win, SoundPlayer &sound);
