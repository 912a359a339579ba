// Runs a backup or a restore of a program folder's data, as the data windows do, and prints
// what it does line by line, so that a test can stop it at a chosen moment (SIGKILL) or run it
// where the disk is full or the data folder cannot be written.
//
//   fit_datajob backup  PROGRAM-FOLDER [options]
//   fit_datajob restore PROGRAM-FOLDER ARCHIVE [options]
//
// Options: --now yyyy-MM-ddTHH:mm   the clock of the archive names
//          --pause                  wait for a line on stdin after each event it prints
//          --readonly-data          make the data folder read-only once the data are open
//                                   (inside a user and mount namespace: unshare -rm)
// Prints "file NAME", "status TEXT", "progress F T", "saving", "step WHAT", then one of
// "done FILES ARCHIVE", "restored FILES", "refused MESSAGE", "reopenfailed MESSAGE",
// "failed MESSAGE".
#include "base/AppPaths.h"
#include "data/DbCreate.h"
#include "data/StoreConfig.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"
#include "datamgmt/DataJobs.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace {

bool g_pause = false;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    std::fflush(stdout);
    if (g_pause) {
        std::string answer;
        std::getline(std::cin, answer);
    }
}

class PrintingView : public DataJobView
{
public:
    void fileStarted(const QString &name) override { say(QStringLiteral("file ") + name); }
    void status(const QString &text) override
    {
        if (text.contains(QStringLiteral("저장 중")))
            say(QStringLiteral("saving"));
        else if (text.contains(QStringLiteral("사본")))
            say(QStringLiteral("snapshot"));
    }
    void progress(int file, int total) override
    {
        std::printf("progress %d %d\n", file, total);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: fit_datajob backup|restore PROGRAM-FOLDER [ARCHIVE]\n");
        return 2;
    }
    const QString mode = args.at(1);
    const QString folder = QDir(args.at(2)).absolutePath();
    QDateTime now = QDateTime::currentDateTime();
    bool readOnly = false;
    for (int i = 3; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--now") && i + 1 < args.size())
            now = QDateTime::fromString(args.at(++i), QStringLiteral("yyyy-MM-ddTHH:mm"));
        else if (args.at(i) == QLatin1String("--pause"))
            g_pause = true;
        else if (args.at(i) == QLatin1String("--readonly-data"))
            readOnly = true;
    }
    AppPaths::setProgramFolder(folder);
    StoreConfig::setConfigFile(QDir(folder).filePath(QStringLiteral("store/fitstore.cfg")));
    const DbCreate::Outcome o = DbCreate::run(now.date());
    if (!o.ok) {
        say(QStringLiteral("failed ") + o.message);
        return 1;
    }
    TDm dm;
    if (!dm.open(o.dataFolder)) {
        say(QStringLiteral("failed ") + dm.lastError());
        return 1;
    }
    if (readOnly) {
        // the folder seen through a read-only view of itself; the files the data module has
        // open stay writable, as they would be when a folder's rights change under a program
        const QByteArray path = QFile::encodeName(o.dataFolder);
        struct statvfs st;
        unsigned long keep = 0; // flags a namespace may not drop from the mount it came from
        if (::statvfs(path.constData(), &st) == 0) {
            if (st.f_flag & ST_NOSUID)
                keep |= MS_NOSUID;
            if (st.f_flag & ST_NODEV)
                keep |= MS_NODEV;
            if (st.f_flag & ST_NOEXEC)
                keep |= MS_NOEXEC;
            if (st.f_flag & ST_NOATIME)
                keep |= MS_NOATIME;
            if (st.f_flag & ST_RELATIME)
                keep |= MS_RELATIME;
        }
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keep,
                    nullptr) != 0) {
            say(QStringLiteral("failed mount"));
            return 3;
        }
    }
    PrintingView view;
    if (mode == QLatin1String("backup")) {
        const BackupOutcome r = MakeBackup(dm, Backup::folder(dm), Backup::archiveName(now), view);
        if (!r.ok) {
            say(QStringLiteral("failed ") + r.message);
            return 1;
        }
        say(QStringLiteral("done %1 %2").arg(r.files).arg(r.archive));
        return 0;
    }
    if (mode == QLatin1String("restore") && args.size() > 3) {
        const RestoreOutcome r = RestoreArchive(dm, args.at(3), now, view, [](const QString &what) {
            say(QStringLiteral("step ") + what);
        });
        switch (r.result) {
        case RestoreOutcome::Result::Restored:
            say(QStringLiteral("restored %1").arg(r.files));
            return 0;
        case RestoreOutcome::Result::Refused:
            say(QStringLiteral("refused ") + r.message);
            return 1;
        case RestoreOutcome::Result::ReopenFailed:
            say(QStringLiteral("reopenfailed ") + r.message);
            return 1;
        }
    }
    return 2;
}
