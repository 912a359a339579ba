/*
 * Runs the backup at close by itself: the first show queues one run of the shared makeBackup,
 * whose outcome goes to the status line; a failure with a message also opens an error.
 */
#include "datamgmt/uAutoBackup.h"

#include "base/Prompter.h"
#include "datamgmt/Backup.h"
#include "ui_uBackup.h"

#include <QTimer>

TFrmAutoBackup::TFrmAutoBackup(TDm &dm, Prompter &prompter, QWidget *parent)
    : TFrmBackup(dm, prompter, parent)
{
    m_ui->btnSave->hide();
    m_ui->btnCancel->hide();
    m_ui->btnClose->show();
    connect(m_ui->btnClose, &QPushButton::clicked, this, &TFrmAutoBackup::btnCloseClick);
}

void TFrmAutoBackup::showEvent(QShowEvent *event)
{
    TFrmBackup::showEvent(event);
    // Only the first show starts a run, so a window hidden and shown again does not back up twice.
    if (!m_started) {
        m_started = true;
        // once the window is on the screen
        QTimer::singleShot(0, this, &TFrmAutoBackup::runBackup);
    }
}

void TFrmAutoBackup::runBackup()
{
    const BackupOutcome &r = makeBackup();
    if (r.ok) {
        status(QStringLiteral(" ") + Backup::doneMessage(r.files));
    } else if (!r.message.isEmpty()) {
        status(QStringLiteral(" 백업하지 못했습니다."));
        m_prompter.error(r.message);
    }
}

void TFrmAutoBackup::btnCloseClick()
{
    reject();
}
