// Backup and restore of the large data folder, each next to the tool that does the same work
// on the same bytes: the whole backup (snapshot and archive) against "zip -r" of the snapshot,
// the archive step alone against "zip -r" at the same deflate level, the snapshot against
// "sqlite3 .backup", the unpacking of a restore against "unzip", and the whole restore (unpack,
// checks, safety archive, swap, reopening) beside them. The data folder is copied once into a
// work folder of the benchmark's own; the shared one is never written.
// BackupGap and RestoreGap are the longest time the window would go without taking its
// messages during a whole backup and a whole restore: it must stay under 200 ms.
#include "BenchData.h"

#include "base/AppPaths.h"
#include "data/DbCreate.h"
#include "data/DbFile.h"
#include "data/StoreConfig.h"
#include "data/uDm.h"
#include "datamgmt/Backup.h"
#include "datamgmt/DataJobs.h"
#include "platform/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace BenchData;

namespace {

const QDateTime kNow(QDate(2024, 12, 31), QTime(18, 0));

// the time between the window's chances to take its messages
class GapView : public DataJobView
{
public:
    GapView() { m_since.start(); }
    void status(const QString &text) override
    {
        idle();
        m_status = text;
    }
    void idle() override
    {
        if (m_since.elapsed() > m_maxGap) {
            m_maxGap = m_since.elapsed();
            m_where = m_status;
        }
        m_since.restart();
    }
    qint64 maxGap()
    {
        idle();
        if (m_maxGap > 200)
            std::fprintf(stderr, "longest gap %lld ms after \"%s\"\n", (long long)m_maxGap,
                         qPrintable(m_where));
        return m_maxGap;
    }

private:
    QElapsedTimer m_since;
    qint64 m_maxGap = 0;
    QString m_status;
    QString m_where;
};

// Runs a tool to its end; its CPU time (of the tool, not of this process) is added to `cpuMs`.
bool runTool(const QString &program, const QStringList &args, const QString &folder = {},
             double *cpuMs = nullptr)
{
    auto childrenMs = [] {
        struct rusage u;
        ::getrusage(RUSAGE_CHILDREN, &u);
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
               (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    const double before = childrenMs();
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    if (cpuMs)
        *cpuMs += childrenMs() - before;
    return true;
}

// A tool's CPU time per iteration, as the closing table's CPU column of the raw side.
void setToolCpu(benchmark::State &state, double cpuMs)
{
    state.counters["cpu_ms"] = state.iterations() ? cpuMs / double(state.iterations()) : 0;
}

// The work folder: a program folder with a copy of the large data folder, the data module
// open on it, a snapshot folder for the baselines, and an archive of the data.
struct Work
{
    QString program;
    QString data;
    QString snapshot; // a folder holding the snapshot as fitdesk.db and the other files
    QString archive;
    QString scratch;
    std::unique_ptr<TDm> dm;

    Work()
    {
        const QString source = QDir(BenchData::dataFolder()).absolutePath();
        const QString sourceDb = QDir(source).filePath(QStringLiteral("fitdesk.db"));
        if (!QFile::exists(sourceDb)) {
            std::fprintf(stderr, "no data folder at %s: run fit_gendata first (bench/run.sh)\n",
                         qPrintable(source));
            std::exit(2);
        }
        const QString base = qEnvironmentVariable("FIT_BENCH_WORK", QStringLiteral("benchwork"));
        program = QDir(base).absoluteFilePath(QStringLiteral("program"));
        data = QDir(program).filePath(QStringLiteral("Data"));
        scratch = QDir(base).absoluteFilePath(QStringLiteral("scratch"));
        snapshot = QDir(base).absoluteFilePath(QStringLiteral("snapshot"));
        // the copy is made once, with SQLite's own backup: a consistent copy of a database
        // another program may have open
        const QString db = QDir(data).filePath(QStringLiteral("fitdesk.db"));
        QDir(program).removeRecursively();
        QDir().mkpath(data);
        if (!DbFile::snapshot(sourceDb, db, {}).ok)
            std::exit(2);
        QDir(scratch).removeRecursively();
        QDir().mkpath(scratch);
        qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(base).absoluteFilePath("share")));

        AppPaths::setProgramFolder(program);
        StoreConfig::setConfigFile(QDir(program).filePath(QStringLiteral("store/fitstore.cfg")));
        StoreConfig::addAlias(QStringLiteral("FmData"),
                              {{QStringLiteral("TYPE"), QStringLiteral("STANDARD")},
                               {QStringLiteral("PATH"), data},
                               {QStringLiteral("DEFAULT DRIVER"), QStringLiteral("SQLITE")}},
                              nullptr);
        if (!DbCreate::run(kNow.date()).ok)
            std::exit(2);
        dm = std::make_unique<TDm>();
        if (!dm->open(data))
            std::exit(2);

        // the same bytes for the baselines: the snapshot, and the archive
        QDir(snapshot).removeRecursively();
        QDir().mkpath(snapshot);
        DbFile::snapshot(db, QDir(snapshot).filePath(QStringLiteral("fitdesk.db")), {});
        DataJobView quiet;
        const BackupOutcome b =
            MakeBackup(*dm, QDir(base).absoluteFilePath(QStringLiteral("archive")),
                       Backup::archiveName(kNow), quiet);
        if (!b.ok)
            std::exit(2);
        archive = b.archive;
        std::fprintf(stderr, "database %.0f MB, archive %.0f MB\n",
                     QFileInfo(db).size() / 1048576.0, QFileInfo(archive).size() / 1048576.0);
    }
};

Work &work()
{
    static Work w;
    return w;
}

void setBytes(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
}

void BM_Backup(benchmark::State &state)
{
    Work &w = work();
    const QString folder = QDir(w.scratch).filePath(QStringLiteral("backup"));
    DataJobView quiet;
    for (auto _ : state) {
        const BackupOutcome r = MakeBackup(*w.dm, folder, Backup::archiveName(kNow), quiet);
        if (!r.ok)
            state.SkipWithError(qPrintable(r.message));
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    setBytes(state, QFileInfo(QDir(w.data).filePath("fitdesk.db")).size());
}

// "zip -r" of the snapshot: the archive step alone, on the bytes the backup archives
void BM_BackupRaw(benchmark::State &state)
{
    Work &w = work();
    const QString out = QDir(w.scratch).filePath(QStringLiteral("raw.zip"));
    double cpu = 0;
    for (auto _ : state) {
        if (!runTool(QStringLiteral("zip"),
                     {QStringLiteral("-r"), QStringLiteral("-q"), out, QStringLiteral(".")},
                     w.snapshot, &cpu))
            state.SkipWithError("zip");
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    setBytes(state, QFileInfo(QDir(w.data).filePath("fitdesk.db")).size());
    setToolCpu(state, cpu);
}

// the archive step alone, on the snapshot: our archiver against "zip -r" at the level the backup
// uses (the backup deflates at the fastest level, "zip" by default at level 6)
void BM_BackupArchive(benchmark::State &state)
{
    Work &w = work();
    const QString out = QDir(w.scratch).filePath(QStringLiteral("ours.zip"));
    QList<ZipArchive::SourceFile> files;
    for (const QFileInfo &f : QDir(w.snapshot).entryInfoList(QDir::Files, QDir::Name))
        files << ZipArchive::SourceFile{f.filePath(), f.fileName(), f.lastModified(), false};
    for (auto _ : state) {
        const ZipArchive::Result r = ZipArchive::write(out, files, BackupLevel);
        if (!r.ok())
            state.SkipWithError(qPrintable(r.detail));
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    setBytes(state, QFileInfo(QDir(w.data).filePath("fitdesk.db")).size());
}

void BM_BackupArchiveRaw(benchmark::State &state)
{
    Work &w = work();
    const QString out = QDir(w.scratch).filePath(QStringLiteral("raw.zip"));
    const QString level = QStringLiteral("-%1").arg(BackupLevel);
    double cpu = 0;
    for (auto _ : state) {
        if (!runTool(QStringLiteral("zip"),
                     {QStringLiteral("-r"), QStringLiteral("-q"), level, out, QStringLiteral(".")},
                     w.snapshot, &cpu))
            state.SkipWithError("zip");
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    setBytes(state, QFileInfo(QDir(w.data).filePath("fitdesk.db")).size());
    setToolCpu(state, cpu);
}

void BM_Snapshot(benchmark::State &state)
{
    Work &w = work();
    const QString out = QDir(w.scratch).filePath(QStringLiteral("snap.db"));
    for (auto _ : state) {
        if (!DbFile::snapshot(QDir(w.data).filePath("fitdesk.db"), out, {}).ok)
            state.SkipWithError("snapshot");
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
}

void BM_SnapshotRaw(benchmark::State &state)
{
    Work &w = work();
    const QString out = QDir(w.scratch).filePath(QStringLiteral("snap.db"));
    double cpu = 0;
    for (auto _ : state) {
        if (!runTool(QStringLiteral("sqlite3"),
                     {QDir(w.data).filePath("fitdesk.db"), QStringLiteral(".backup ") + out}, {},
                     &cpu))
            state.SkipWithError("sqlite3");
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
    }
    setToolCpu(state, cpu);
}

// the unpacking of a restore: every entry checked, counted and flushed to the disk
void BM_RestoreUnpack(benchmark::State &state)
{
    Work &w = work();
    const QString folder = QDir(w.scratch).filePath(QStringLiteral("unpack"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        const ZipArchive::Result r = ZipArchive::extract(w.archive, folder, qint64(1) << 40,
                                                         [](const QString &n) { return n; });
        if (!r.ok())
            state.SkipWithError(qPrintable(r.detail));
    }
    setBytes(state, QFileInfo(w.archive).size());
}

void BM_RestoreUnpackRaw(benchmark::State &state)
{
    Work &w = work();
    const QString folder = QDir(w.scratch).filePath(QStringLiteral("unpack"));
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        if (!runTool(QStringLiteral("unzip"),
                     {QStringLiteral("-q"), w.archive, QStringLiteral("-d"), folder}, {}, &cpu))
            state.SkipWithError("unzip");
    }
    setBytes(state, QFileInfo(w.archive).size());
    setToolCpu(state, cpu);
}

// the check of the unpacked database: header, integrity, structure
void BM_RestoreCheck(benchmark::State &state)
{
    Work &w = work();
    const QString folder = QDir(w.scratch).filePath(QStringLiteral("check"));
    QDir().mkpath(folder);
    const QString db = QDir(folder).filePath(QStringLiteral("fitdesk.db"));
    QFile::remove(db);
    QFile::copy(QDir(w.snapshot).filePath(QStringLiteral("fitdesk.db")), db);
    for (auto _ : state) {
        if (DbFile::inspect(db).verdict != DbFile::Inspection::Verdict::Ours ||
            DbFile::checkIntegrity(db).verdict != DbFile::Inspection::Verdict::Ours)
            state.SkipWithError("inspect");
    }
}

// the whole restore as the window runs it, with its safety archive of the data in use
void BM_Restore(benchmark::State &state)
{
    Work &w = work();
    DataJobView quiet;
    for (auto _ : state) {
        const RestoreOutcome r = RestoreArchive(*w.dm, w.archive, kNow, quiet);
        if (r.result != RestoreOutcome::Result::Restored)
            state.SkipWithError(qPrintable(r.message));
        state.PauseTiming();
        QDir(Backup::safetyFolder()).removeRecursively();
        state.ResumeTiming();
    }
    setBytes(state, QFileInfo(w.archive).size());
}

// The longest gap of a whole run, as the measure's time (and as its CPU time: a gap is no
// work), so that the closing table judges it against its bound.
void reportGap(benchmark::State &state, GapView &view)
{
    const double ms = double(view.maxGap());
    state.SetIterationTime(ms / 1000);
    state.counters["cpu_ms"] = ms;
}

void BM_BackupGap(benchmark::State &state)
{
    Work &w = work();
    const QString folder = QDir(w.scratch).filePath(QStringLiteral("backup"));
    for (auto _ : state) {
        GapView view;
        const BackupOutcome r = MakeBackup(*w.dm, folder, Backup::archiveName(kNow), view);
        if (!r.ok)
            state.SkipWithError(qPrintable(r.message));
        reportGap(state, view);
        QDir(folder).removeRecursively();
    }
}

void BM_RestoreGap(benchmark::State &state)
{
    Work &w = work();
    for (auto _ : state) {
        GapView view;
        const RestoreOutcome r = RestoreArchive(*w.dm, w.archive, kNow, view);
        if (r.result != RestoreOutcome::Result::Restored)
            state.SkipWithError(qPrintable(r.message));
        reportGap(state, view);
        QDir(Backup::safetyFolder()).removeRecursively();
    }
}

} // namespace

// A few long runs each: the repetitions of all of them interleave (BenchData)
BENCHMARK(BM_Backup)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_BackupRaw)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_BackupArchive)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_BackupArchiveRaw)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_Snapshot)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_SnapshotRaw)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(BM_RestoreUnpack)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_RestoreUnpackRaw)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_RestoreCheck)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime();
BENCHMARK(BM_Restore)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();
BENCHMARK(BM_BackupGap)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime();
BENCHMARK(BM_RestoreGap)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // the backup within 1.3 times "zip -r" of the same snapshot, its archive step within 1.3
    // times "zip -r" at the same level; the unpacking of a restore within 1.3 times "unzip";
    // the snapshot beside "sqlite3 .backup"; the window never 200 ms without its messages
    setTarget("BM_Backup", {1.3, 0});
    setTarget("BM_BackupArchive", {1.3, 0});
    setTarget("BM_Snapshot", {1.3, 0});
    setTarget("BM_RestoreUnpack", {1.3, 0});
    setTarget("BM_BackupGap", {0, 200});
    setTarget("BM_RestoreGap", {0, 200});
    return runWithRatios(argc, argv);
}
