/*
 * Holds the backup window and the view the backup job reports to. makeBackup turns the buttons off
 * and runs MakeBackup on the backup folder, with an archive named from the clock's time. The job
 * hands back file names, bar values and status lines through the overridden view methods.
 * m_running stays set for the whole run, so reject and closing do nothing and a nested call
 * returns the stored outcome.
 */
#include "datamgmt/uBackup.h"

#include "base/Prompter.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"
#include "datamgmt/DataCommands.h"
#include "ui_uBackup.h"
#include "uicommon/KeyNav.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>

TFrmBackup::TFrmBackup(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmBackup>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->imgPicture->setPixmap(DataPicture());
    m_ui->btnClose->hide();
    photoFolder(QDir::toNativeSeparators(dm.photoFolder()));
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFrmBackup::btnSaveClick);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &TFrmBackup::btnCancelClick);
    KeyNav::install(this);
}

TFrmBackup::~TFrmBackup() = default;

void TFrmBackup::btnSaveClick()
{
    const BackupOutcome &r = makeBackup();
    if (r.ok)
        m_prompter.info(Backup::doneMessage(r.files));
    else if (!r.message.isEmpty())
        m_prompter.error(r.message);
}

void TFrmBackup::btnCancelClick()
{
    reject();
}

const BackupOutcome &TFrmBackup::makeBackup()
{
    // idle lets events through during the run, so a second click can reach this again; it gets the
    // stored outcome of the earlier run.
    if (m_running)
        return m_outcome;
    m_running = true;
    m_ui->btnSave->setEnabled(false);
    m_ui->btnClose->setEnabled(false);
    m_ui->lbFiles->clear();
    m_ui->pbFile->setValue(0);
    m_ui->pbTotal->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window itself is passed as the view the job reports to, so the view methods below fill
    // its widgets during this call.
    m_outcome =
        MakeBackup(m_dm, Backup::folder(m_dm), Backup::archiveName(ClockNow(m_clock)), *this);
    QApplication::restoreOverrideCursor();
    m_ui->btnSave->setEnabled(true);
    m_ui->btnClose->setEnabled(true);
    // the buttons were off while the backup ran and lost the focus: Enter goes on from the
    // window's own button ("종료" of the backup at close)
    (m_ui->btnClose->isVisible() ? m_ui->btnClose : m_ui->btnSave)->setFocus();
    m_running = false;
    return m_outcome;
}

void TFrmBackup::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TFrmBackup::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TFrmBackup::archivePath(const QString &path)
{
    m_ui->edPath->setText(path);
}

void TFrmBackup::photoFolder(const QString &folder)
{
    m_ui->lblPhoto->setText(QStringLiteral("사진저장 폴더 : ") + folder);
}

void TFrmBackup::fileStarted(const QString &name)
{
    m_ui->lbFiles->addItem(name);
    m_ui->lbFiles->scrollToBottom();
}

void TFrmBackup::status(const QString &text)
{
    m_ui->StatusBar->showMessage(text);
}

void TFrmBackup::progress(int filePercent, int totalPercent)
{
    m_ui->pbFile->setValue(filePercent);
    m_ui->pbTotal->setValue(totalPercent);
}

void TFrmBackup::idle()
{
    // The job calls this while it works, so the bars and the list repaint and clicks are handled;
    // m_running holds off closing meanwhile.
    QCoreApplication::processEvents();
}
