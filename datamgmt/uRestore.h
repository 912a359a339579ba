#pragma once

#include "base/Clock.h"
#include "datamgmt/DataJobs.h"

#include <QDialog>

#include <functional>
#include <memory>

class TDm;
class Prompter;

namespace Ui {
class TFrmRestore;
}

// "자료 불러오기": "불러오기" asks, lets the user choose a backup archive and restores it over
// the data folder after a safety archive of the data in use; an archive that fails its checks
// changes nothing. The window stays open afterwards.
class TFrmRestore : public QDialog, protected DataJobView
{
    Q_OBJECT
public:
    TFrmRestore(TDm &dm, Prompter &prompter, QWidget *parent = nullptr);
    ~TFrmRestore() override;

    Ui::TFrmRestore *ui() const { return m_ui.get(); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // the file chooser; returns the archive or an empty name (tests answer it)
    void setArchiveChooser(std::function<QString()> choose) { m_choose = std::move(choose); }
    const RestoreOutcome &lastOutcome() const { return m_outcome; }

    void btnLoadClick();
    void btnCancelClick();

public slots:
    void reject() override; // not while a restore runs

protected:
    void closeEvent(QCloseEvent *event) override;

    void fileStarted(const QString &name) override;
    void status(const QString &text) override;
    void progress(int filePercent, int totalPercent) override;
    void idle() override;

private:
    QString chooseArchive();

    std::unique_ptr<Ui::TFrmRestore> m_ui;
    TDm &m_dm;
    Prompter &m_prompter;
    Clock m_clock;
    std::function<QString()> m_choose;
    bool m_running = false;
    RestoreOutcome m_outcome;
};
