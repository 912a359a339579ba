/*
 * Opens every catalogue window the same way. openModal builds the window on the stack from the
 * data module, prompter and parent, runs it modally and frees it when the call returns.
 */
#include "catalogues/CatalogueCommands.h"

#include "catalogues/uDamdang.h"
#include "catalogues/uProgram.h"
#include "catalogues/uProgramInit.h"
#include "catalogues/uSangPum.h"
#include "catalogues/uTicket.h"
#include "catalogues/uZipcode.h"

namespace {

template <class Window> void openModal(TDm &dm, Prompter &prompter, QWidget *parent)
{
    // Every Window used here must take (TDm &, Prompter &, QWidget *) for this template to
    // compile.
    Window window(dm, prompter, parent);
    window.exec();
}

} // namespace

void OpenProgramInit(TDm &dm, Prompter &prompter, QWidget *parent)
{
    openModal<TFrmProgramInit>(dm, prompter, parent);
}

void OpenProgram(TDm &dm, Prompter &prompter, QWidget *parent)
{
    openModal<TFrmProgram>(dm, prompter, parent);
}

void OpenTicket(TDm &dm, Prompter &prompter, QWidget *parent)
{
    openModal<TFrmTicket>(dm, prompter, parent);
}

void OpenGoods(TDm &dm, Prompter &prompter, QWidget *parent)
{
    openModal<TFrmSangPum>(dm, prompter, parent);
}

void OpenDamdang(TDm &dm, Prompter &prompter, QWidget *parent)
{
    openModal<TFrmDamdang>(dm, prompter, parent);
}

void OpenZipcode(TDm &dm, Prompter &prompter, QWidget *parent)
{
    openModal<TFrmZipcode>(dm, prompter, parent);
}
