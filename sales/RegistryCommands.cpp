/*
 * Opens the registration dialogs from the member window. The member's Gubun chooses the programme
 * registration dialog or the coupon sale dialog. The clock and the dialog runner come from
 * RegistryCommandOptions so that they can be replaced. Each command returns true only when its
 * dialog ends as Accepted.
 */
#include "sales/RegistryCommands.h"

#include "base/LoginState.h"
#include "base/Prompter.h"
#include "data/uDm.h"
#include "members/MemberOps.h"
#include "sales/Registration.h"
#include "sales/uProRegistry.h"
#include "sales/uRegistry2.h"

namespace {

QDateTime now(const RegistryCommandOptions &options)
{
    return ClockNow(options.clock);
}

int run(QDialog &dialog, const RegistryCommandOptions &options)
{
    return RunDialog(options.runDialog, dialog);
}

} // namespace

bool RunRegistryCommand(TDm &dm, Prompter &prompter, QWidget *memberWindow,
                        const RegistryCommandOptions &options)
{
    TTable *g = dm.DbGomast;
    if (g->isEmpty())
        return false;
    const QString kind = g->text(QStringLiteral("Gubun"));
    // One clock reading is used for both the draft's date and the dialog's today, so the two
    // always agree.
    const QDateTime opened = now(options);
    if (kind == MemberOps::KindPeriod) {
        TFrmProRegistry dialog(dm, prompter, newRegistryDraft(dm, opened.date()), memberWindow);
        dialog.setWindowTitle(QStringLiteral("프로그램 등록"));
        dialog.setToday(opened.date());
        return run(dialog, options) == QDialog::Accepted;
    }
    if (kind == MemberOps::KindCoupon) {
        TFrmRegistry2 dialog(dm, prompter, newCouponDraft(dm, opened.date()), memberWindow);
        // The coupon dialog keeps reading the time through the clock while it is open. The capture
        // refers to options, which outlives the local dialog.
        dialog.setClock([&options] { return now(options); });
        return run(dialog, options) == QDialog::Accepted;
    }
    return false;
}

bool RunRegistryEdit(TDm &dm, Prompter &prompter, QWidget *memberWindow,
                     const RegistryCommandOptions &options)
{
    if (dm.DbGomast->isEmpty() || dm.DbRegistry->isEmpty())
        return false;
    // The restricted level is warned and refused before the draft is read or a dialog opens.
    if (const OpResult allowed = mayEditRegistration(Login().LoginLevel); !allowed) {
        prompter.warning(allowed.message);
        return false;
    }
    TFrmProRegistry dialog(dm, prompter, registryDraftFromRow(dm), memberWindow);
    dialog.setWindowTitle(QStringLiteral("등록 내용 수정"));
    dialog.setToday(now(options).date());
    return run(dialog, options) == QDialog::Accepted;
}
