// The start of the program on a busy club's data folder, measured as a whole process: from
// the moment the process is started until its login window has been painted (with
// FIT_STARTUP_MARK set the program says so on its standard error), next to a bare Qt program
// that shows one dialog of the same kind and says so the same way. The CPU time is the
// started process's own, up to that moment.
//
// Every start runs offscreen in a scratch program folder (the executable linked into it, the
// settings file beside it) whose store configuration points at the data folder, with its own
// temporary, runtime, cache and configuration folders. One start before the timed ones makes
// the settings file and any index the folder still lacks, and fills the caches.
//
// The program is $FIT_PROGRAM, by default the fitmora built with this benchmark.
#include "BenchData.h"

#include "app/StartupMark.h"
#include "base/IniFile.h"
#include "data/StoreConfig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace BenchData;

namespace {

const char *const kBareFlag = "--bare-dialog";

// The floor of any Qt program's start: a dialog with a few fields, shown modally.
int bareDialog(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto *form = new QFormLayout(&dialog);
    form->addRow(new QLabel(QStringLiteral("관리자")), new QLineEdit);
    form->addRow(new QLabel(QStringLiteral("암호")), new QLineEdit);
    form->addRow(new QPushButton(QStringLiteral("로그인")));
    MarkWhenShown(&dialog, "dialog");
    return dialog.exec();
}

class Scratch
{
public:
    Scratch()
        : m_dir(QDir(QCoreApplication::applicationDirPath()).filePath("startup-XXXXXX"))
    {
        const QString root = m_dir.path();
        for (const char *sub : {"program/fonts", "config/fitmora", "tmp", "run", "cache"})
            QDir().mkpath(QDir(root).filePath(QString::fromLatin1(sub)));
        QFile::setPermissions(QDir(root).filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // the program folder: the executable (linked, or copied across file systems) and the
        // font mapping the program looks for beside it
        const QString source = qEnvironmentVariable("FIT_PROGRAM", QStringLiteral(FIT_PROGRAM));
        program = QDir(root).filePath("program/fitmora");
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(program).constData()) !=
            0) {
            QFile::copy(source, program);
            QFile::setPermissions(program, QFile::permissions(source));
        }
        const QString fonts =
            QDir(QFileInfo(source).absolutePath()).filePath("fonts/fitmora-fonts.conf");
        QFile::copy(fonts, QDir(root).filePath("program/fonts/fitmora-fonts.conf"));
        // a program in use: the question whether to look for new versions, asked at the
        // first login, has been answered
        TIniFile(QDir(root).filePath("program/fitdesk.ini"))
            .writeInteger(QStringLiteral("UPDATE"), QStringLiteral("AUTO"), 0);
        // the alias FmData points at the data folder of the benchmarks
        StoreConfig::setConfigFile(QDir(root).filePath("config/fitmora/fitstore.cfg"));
        StoreConfig::addAlias(QStringLiteral("FmData"),
                              {{QStringLiteral("TYPE"), QStringLiteral("STANDARD")},
                               {QStringLiteral("PATH"), QDir(dataFolder()).absolutePath()},
                               {QStringLiteral("ENABLE BCD"), QStringLiteral("FALSE")},
                               {QStringLiteral("DEFAULT DRIVER"), QStringLiteral("SQLITE")}},
                              nullptr);
        for (char **e = environ; *e; ++e) {
            const std::string var = *e;
            bool replaced = false;
            for (const char *name :
                 {"QT_QPA_PLATFORM=", "FIT_STARTUP_MARK=", "XDG_CONFIG_HOME=", "XDG_CONFIG_DIRS=",
                  "XDG_RUNTIME_DIR=", "XDG_CACHE_HOME=", "TMPDIR="})
                replaced = replaced || var.rfind(name, 0) == 0;
            if (!replaced)
                m_env.push_back(var);
        }
        const std::string r = root.toStdString();
        m_env.insert(m_env.end(),
                     {"QT_QPA_PLATFORM=offscreen", "FIT_STARTUP_MARK=1",
                      "XDG_CONFIG_HOME=" + r + "/config", "XDG_CONFIG_DIRS=" + r + "/config",
                      "XDG_RUNTIME_DIR=" + r + "/run", "XDG_CACHE_HOME=" + r + "/cache",
                      "TMPDIR=" + r + "/tmp"});
    }
    bool ok() const { return m_dir.isValid() && QFile::exists(program); }

    QString program;

    // One start: the wall time until the marker and the process's CPU time, or false when the
    // marker never came.
    bool start(const QString &exe, const std::vector<std::string> &args, const char *marker,
               double *wallSeconds, double *cpuSeconds)
    {
        int pipeFd[2];
        if (::pipe(pipeFd) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFd[1]);
        const std::string path = QFile::encodeName(exe).toStdString();
        std::vector<char *> argv{const_cast<char *>(path.c_str())};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (std::string &e : m_env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        pid_t pid = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFd[1]);
        if (rc != 0) {
            ::close(pipeFd[0]);
            return false;
        }
        std::string seen;
        bool marked = false;
        const auto deadline = t0 + std::chrono::seconds(60);
        while (!marked && std::chrono::steady_clock::now() < deadline) {
            pollfd p{pipeFd[0], POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
            if (n <= 0)
                break; // the process ended without showing its window
            seen.append(buf, size_t(n));
            marked = seen.find(marker) != std::string::npos;
        }
        const auto t1 = std::chrono::steady_clock::now();
        ::kill(pid, SIGKILL); // it waits on its login: nothing to lose
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        ::close(pipeFd[0]);
        if (!marked) {
            std::fprintf(stderr, "%s did not show its window:\n%s\n", path.c_str(), seen.c_str());
            return false;
        }
        *wallSeconds = std::chrono::duration<double>(t1 - t0).count();
        *cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        return true;
    }

private:
    QTemporaryDir m_dir;
    std::vector<std::string> m_env;
};

Scratch &scratch()
{
    static Scratch s;
    static const bool warm = [] {
        double w = 0, c = 0;
        return s.ok() && s.start(s.program, {}, "fitmora: login shown", &w, &c) &&
               s.start(QCoreApplication::applicationFilePath(), {kBareFlag},
                       "fitmora: dialog shown", &w, &c);
    }();
    if (!warm) {
        std::fprintf(stderr, "the program could not be started on %s\n", qPrintable(dataFolder()));
        std::exit(2);
    }
    return s;
}

void timeStarts(benchmark::State &state, const QString &exe, const std::vector<std::string> &args,
                const char *marker)
{
    double cpuTotal = 0;
    for (auto _ : state) {
        double wall = 0, cpu = 0;
        if (!scratch().start(exe, args, marker, &wall, &cpu)) {
            state.SkipWithError("no window");
            break;
        }
        state.SetIterationTime(wall);
        cpuTotal += cpu;
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuTotal * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_Startup(benchmark::State &state)
{
    timeStarts(state, scratch().program, {}, "fitmora: login shown");
}

void BM_StartupRaw(benchmark::State &state)
{
    timeStarts(state, QCoreApplication::applicationFilePath(), {kBareFlag},
               "fitmora: dialog shown");
}

} // namespace

BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_StartupRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kBareFlag) == 0)
        return bareDialog(argc, argv);
    QCoreApplication app(argc, argv);
    useProgramFolder(); // only to check that the data folder is there
    setTarget("BM_Startup", {0, 500});
    return runWithRatios(argc, argv);
}
