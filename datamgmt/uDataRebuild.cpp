/*
 * Runs the rebuild from its window. btnRebuildClick turns off both buttons and calls Rebuild::run,
 * then reports success or the error message. Its progress callback resizes and moves the bar, and
 * its idle callback lets events through. m_running ignores a second click and makes reject and
 * closing do nothing while the run lasts.
 */
#include "datamgmt/uDataRebuild.h"

#include "base/Prompter.h"
#include "datamgmt/DataCommands.h"
#include "datamgmt/Rebuild.h"
#include "ui_uDataRebuild.h"
#include "uicommon/KeyNav.h"

#include <QApplication>
#include <QCloseEvent>

TFrmDataRebuild::TFrmDataRebuild(TDm &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFrmDataRebuild>())
    , m_dm(dm)
    , m_prompter(prompter)
{
    m_ui->setupUi(this);
    m_ui->imgPicture->setPixmap(DataPicture());
    // The bar is sized to the count of tables in Rebuild::tableOrder before any run; the progress
    // callback then resets the range to the total it is given.
    m_ui->ProgressBar->setRange(0, int(Rebuild::tableOrder().size()));
    m_ui->ProgressBar->setValue(0);
    connect(m_ui->btnRebuild, &QPushButton::clicked, this, &TFrmDataRebuild::btnRebuildClick);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &TFrmDataRebuild::btnCloseClick);
    KeyNav::install(this);
}

TFrmDataRebuild::~TFrmDataRebuild() = default;

void TFrmDataRebuild::btnRebuildClick()
{
    // Events handled inside the callbacks can deliver a second click, which is dropped here.
    if (m_running)
        return;
    m_running = true;
    m_ui->btnRebuild->setEnabled(false);
    m_ui->btnClose->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OpResult r = Rebuild::run(
        m_dm,
        [this](int done, int total) {
            m_ui->ProgressBar->setRange(0, total);
            m_ui->ProgressBar->setValue(done);
            QCoreApplication::processEvents();
        },
        [] { QCoreApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    m_ui->btnRebuild->setEnabled(true);
    m_ui->btnClose->setEnabled(true);
    m_running = false;
    if (r)
        m_prompter.info(Rebuild::doneMessage());
    else
        m_prompter.error(r.message);
}

void TFrmDataRebuild::btnCloseClick()
{
    reject();
}

void TFrmDataRebuild::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TFrmDataRebuild::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
