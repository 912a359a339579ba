#pragma once

class Prompter;
class QWidget;
class TDm;

// The catalogue windows as the main menu opens them: modal, owned by the main window while
// open, freed when closed.
void OpenProgramInit(TDm &dm, Prompter &prompter, QWidget *parent); // "기초 항목"
void OpenProgram(TDm &dm, Prompter &prompter, QWidget *parent);     // "프로그램 등록"
void OpenTicket(TDm &dm, Prompter &prompter, QWidget *parent);      // "일일 입장권"
void OpenGoods(TDm &dm, Prompter &prompter, QWidget *parent);       // "상품등록"
void OpenDamdang(TDm &dm, Prompter &prompter, QWidget *parent);     // "트레이너 등록"
void OpenZipcode(TDm &dm, Prompter &prompter, QWidget *parent);     // "우편번호 등록"
