#pragma once

class Prompter;
class QWidget;
class TDm;

// "금전 출납" of the main menu: the cash book, modal, owned by the main window while open.
void OpenAccount(TDm &dm, Prompter &prompter, QWidget *parent);
