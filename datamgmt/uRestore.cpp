/*
 * Holds the restore window and the view the restore job reports to. btnLoadClick asks for
 * confirmation, picks an archive, runs RestoreArchive with the clock's time and shows the outcome.
 * Meanwhile the overridden view methods fill the file list, the bars and the status line.
 * m_running keeps a second click, reject and closing from acting during the run.
 */
#include "datamgmt/uRestore.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"
#include "datamgmt/DataCommands.h"
#include "datamgmt/Restore.h"
#include "ui_uRestore.h"
#include "uicommon/KeyNav.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>

TFrmRestore::TFrmRestore(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmRestore>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->imgPicture->setPixmap(DataPicture());
    connect(m_ui->btnLoad, &QPushButton::clicked, this, &TFrmRestore::btnLoadClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TFrmRestore::btnCancelClick);
    KeyNav::install(this);
}

TFrmRestore::~TFrmRestore() = default;

QString TFrmRestore::chooseArchive()
{
    // A chooser given through setArchiveChooser takes the place of the file dialog, which opens in
    // the backup folder and lists only zip files.
    if (m_choose)
        return m_choose();
    return QFileDialog::getOpenFileName(this, windowTitle(), Backup::folder(m_dm),
                                        QStringLiteral("*.ZIP (*.zip *.ZIP)"));
}

void TFrmRestore::btnLoadClick()
{
    // The question comes before the archive is chosen; a "no" or an empty choice returns before
    // any state changes.
    if (m_running || !m_prompter.confirm(QStringLiteral(
                         "기존의 사용중인 모든 자료가 삭제됩니다.\r\r복구 하시겠습니까?.")))
        return;
    const QString archive = chooseArchive();
    if (archive.isEmpty())
        return;
    m_running = true;
    m_ui->btnLoad->setEnabled(false);
    m_ui->lbFiles->clear();
    m_ui->pbFile->setValue(0);
    m_ui->pbTotal->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_outcome = RestoreArchive(m_dm, archive, ClockNow(m_clock), *this);
    QApplication::restoreOverrideCursor();
    // The run's last status line is cleared; the messages below give the outcome.
    m_ui->StatusBar->clearMessage();
    m_ui->btnLoad->setEnabled(true);
    m_running = false;
    switch (m_outcome.result) {
    case RestoreOutcome::Result::Restored:
        m_prompter.info(Restore::doneMessage(m_outcome.files));
        break;
    case RestoreOutcome::Result::Refused:
        m_prompter.error(m_outcome.message);
        break;
    // Both messages are shown, first the done message with its file count and then the error.
    case RestoreOutcome::Result::ReopenFailed:
        m_prompter.info(Restore::doneMessage(m_outcome.files));
        m_prompter.error(m_outcome.message);
        break;
    }
}

void TFrmRestore::btnCancelClick()
{
    reject();
}

void TFrmRestore::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TFrmRestore::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFrmRestore::fileStarted(const QString &name)
{
    m_ui->lbFiles->addItem(name);
    m_ui->lbFiles->scrollToBottom();
}

void TFrmRestore::status(const QString &text)
{
    m_ui->StatusBar->showMessage(text);
}

void TFrmRestore::progress(int filePercent, int totalPercent)
{
    m_ui->pbFile->setValue(filePercent);
    m_ui->pbTotal->setValue(totalPercent);
}

void TFrmRestore::idle()
{
    // Lets the job's progress repaint and events arrive while the restore runs.
    QCoreApplication::processEvents();
}
