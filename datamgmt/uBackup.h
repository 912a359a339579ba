#pragma once

#include "base/Clock.h"
#include "datamgmt/DataJobs.h"

#include <QDialog>

#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmBackup;
}

// "자료 백업": "저장" makes an archive of the data folder in the backup folder, named by the
// minute, with both bars, the list of the files compressed and the status line following the
// run. Member photos are not part of it, and the window says so.
class TFrmBackup : public QDialog, protected DataJobView
{
    Q_OBJECT
public:
    TFrmBackup(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmBackup() override;

    Ui::TFrmBackup *ui() const { return m_ui.get(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool isRunning() const { return m_running; }
    const BackupOutcome &lastOutcome() const { return m_outcome; }

    void btnSaveClick();
    void btnCancelClick();

public slots:
    void reject() override; // not while a backup runs

protected:
    // the run shared with the automatic window: folder, name, archive
    const BackupOutcome &makeBackup();
    void closeEvent(QCloseEvent *event) override;

    void archivePath(const QString &path) override;
    void photoFolder(const QString &folder) override;
    void fileStarted(const QString &name) override;
    void status(const QString &text) override;
    void progress(int filePercent, int totalPercent) override;
    void idle() override;

    std::unique_ptr<Ui::TFrmBackup> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;

private:
    bool m_running = false;
    BackupOutcome m_outcome;
};
