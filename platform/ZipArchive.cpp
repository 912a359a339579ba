/*
 * Wraps libzip for writing new archives and for listing or extracting untrusted ones. Writing
 * feeds each file to libzip through a callback source (Reader) that shares a Run record for
 * progress. After zip_close it flushes the archive and its folder. Reading first validates the
 * whole directory (readDirectory); extraction then streams each chosen entry into a newly created
 * file, counting real bytes against declared sizes and the limit. libzip errors are mapped onto
 * Failure through failureOf.
 */
#include "platform/ZipArchive.h"

#include "base/Background.h"
#include "base/FileSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZipArchive {
namespace {

// One MiB: the piece size for reading source files and for copying extracted data.
constexpr qint64 kChunk = 1 << 20;

Result failure(Failure f, const QString &detail = {})
{
    return Result{f, detail};
}

// The failure of a libzip error: a full disk, a read or a write of a file, or a damaged
// archive.
Result failureOf(zip_error_t *error, Failure otherwise)
{
    const int code = zip_error_code_zip(error);
    const int sys = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    const QString text = QString::fromLocal8Bit(zip_error_strerror(error));
    // A system error meaning a full disk wins over the libzip code, so a write that failed for
    // lack of space reports DiskFull rather than Write.
    if (sys && FileSync::isDiskFull(sys))
        return failure(Failure::DiskFull, text);
    switch (code) {
    case ZIP_ER_NOZIP:
        return failure(Failure::NotZip, text);
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return failure(Failure::Read, text);
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
        return failure(Failure::Write, text);
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
        return failure(Failure::Damaged, text);
    default:
        return failure(otherwise, text);
    }
}

struct ArchiveCloser
{
    // zip_discard frees the handle without writing anything, so an archive abandoned on any early
    // return leaves no file behind.
    void operator()(zip_t *za) const { zip_discard(za); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Owns a raw file descriptor and closes it on destruction; release() hands it over without
// closing.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// write() may store fewer bytes than asked or be interrupted; the loop continues until all are
// written, retrying EINTR and reporting any other errno through err.
bool writeAll(int fd, const char *data, qint64 size, int *err)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

ArchivePtr openForReading(const QString &archive, Result *result)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening, so a damaged
    // directory fails here.
    zip_t *za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        zip_error_t error;
        // zip_open reports only a code, so a zip_error_t is built from it to go through the same
        // mapping as other errors.
        zip_error_init_with_code(&error, code);
        *result = failureOf(&error, Failure::Damaged);
        zip_error_fini(&error);
    }
    return ArchivePtr(za);
}

// Every entry of an open archive, checked: plain files at the root only.
Result readDirectory(zip_t *za, QList<Entry> *entries)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS lets libzip convert names not flagged as UTF-8, so the name compared
        // below is always UTF-8.
        const char *raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return failureOf(zip_get_error(za), Failure::Damaged);
        const QString name = QString::fromUtf8(raw);
        if (!isPlainName(name))
            return failure(Failure::UnsafeEntry, name);
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            return failureOf(zip_get_error(za), Failure::Damaged);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return failure(Failure::UnsafeEntry, name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &system, &attributes) != 0)
            return failureOf(zip_get_error(za), Failure::Damaged);
        if (system == ZIP_OPSYS_UNIX) {
            // the file type in the upper half: a link, folder or device is no plain file
            const mode_t type = mode_t(attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG)
                return failure(Failure::UnsafeEntry, name);
        } else if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS ||
                   system == ZIP_OPSYS_VFAT) {
            if (attributes & 0x10) // the folder attribute
                return failure(Failure::UnsafeEntry, name);
        }
        // Case-folded keys make "Report.txt" and "REPORT.TXT" count as the same name, since they
        // could be the same file on a case-insensitive disk.
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            return failure(Failure::UnsafeEntry, name);
        seen.insert(key);
        if (entries) {
            Entry e;
            e.name = name;
            e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
            e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
            if (st.valid & ZIP_STAT_MTIME)
                e.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
            entries->append(e);
        }
    }
    return {};
}

// Shared by all readers of one write() run: the run's byte total, bytes of finished entries, and a
// count of closed sources used to fire saving once.
struct Run
{
    const Listener *listener = nullptr;
    qint64 total = 0;
    qint64 doneBefore = 0; // bytes of the entries finished
    int entries = 0;
    int closed = 0;
};

// A file read into a new archive, as a libzip source: it reports its progress as libzip
// reads it.
struct Reader
{
    Reader() { zip_error_init(&error); }
    ~Reader()
    {
        if (fd >= 0)
            ::close(fd);
        zip_error_fini(&error);
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    QString path;
    QString name;
    qint64 size = 0;
    time_t mtime = 0;
    int index = 0;
    int fd = -1;
    qint64 done = 0;
    zip_error_t error;
    std::vector<char> buffer;
    qint64 bufferPos = 0;
    qint64 bufferLen = 0;
    Run *run = nullptr;
};

zip_int64_t readerCallback(void *state, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *r = static_cast<Reader *>(state);
    const Listener &l = *r->run->listener;
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        r->fd = ::open(QFile::encodeName(r->path).constData(), O_RDONLY | O_CLOEXEC);
        if (r->fd < 0) {
            zip_error_set(&r->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        // libzip may open a source again; resetting the counters makes each opening start from the
        // file's beginning.
        r->done = 0;
        r->bufferPos = r->bufferLen = 0;
        if (r->buffer.empty())
            r->buffer.resize(size_t(kChunk));
        if (l.entryStarted)
            l.entryStarted(r->index, r->name);
        return 0;
    case ZIP_SOURCE_READ: {
        // the file is read in large pieces, whatever piece size libzip asks for
        if (r->bufferPos == r->bufferLen) {
            // The read never goes past the size recorded before the run, so the entry holds what
            // its stat declared even if the file grows meanwhile.
            const qint64 want = std::min<qint64>(kChunk, r->size - r->done);
            if (want <= 0)
                return 0;
            ssize_t n;
            do {
                n = ::read(r->fd, r->buffer.data(), size_t(want));
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                zip_error_set(&r->error, ZIP_ER_READ, errno);
                return -1;
            }
            r->bufferPos = 0;
            r->bufferLen = n;
            // End of file before the declared size ends the data without an error.
            if (n == 0)
                return 0;
        }
        // libzip may ask for less than the buffered piece; the rest stays in the buffer for the
        // next READ.
        const qint64 n = std::min<qint64>(qint64(len), r->bufferLen - r->bufferPos);
        memcpy(data, r->buffer.data() + r->bufferPos, size_t(n));
        r->bufferPos += n;
        r->done += n;
        if (l.progress)
            l.progress(r->done, r->size, r->run->doneBefore + r->done, r->run->total);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (r->fd >= 0)
            ::close(r->fd);
        r->fd = -1;
        r->run->doneBefore += r->done;
        // Only the close of the last entry's source calls saving, marking the point where libzip
        // writes the directory and renames its file into place.
        if (++r->run->closed == r->run->entries && l.saving)
            l.saving();
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &r->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(r->size);
        st->mtime = r->mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        // The size and date given here are what libzip records for the entry.
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&r->error, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&r->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // a drive letter ("C:") or a separator of any system makes a path
        if (u == u'/' || u == u'\\' || u == u':' || u < 0x20 || u == 0x7f)
            return false;
    }
    // The limit is in UTF-8 bytes, not characters: 85 Hangul syllables take 255 bytes and pass,
    // while 86 do not.
    return name.toUtf8().size() <= 255;
}

Result write(const QString &archive, const QList<SourceFile> &files, int level,
             const Listener &listener)
{
    // An empty file list fails with Write, and the archive's name as detail.
    if (files.isEmpty())
        return failure(Failure::Write, archive);
    // the sources' states outlive the archive, which may still call them when discarded
    Run run;
    // Declared before za, so the readers are destroyed after the archive handle and still exist if
    // zip_discard calls back into them.
    std::vector<std::unique_ptr<Reader>> readers;
    int code = 0;
    // ZIP_EXCL makes opening fail when the archive already exists, so an existing file is never
    // overwritten.
    ArchivePtr za(zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const Result r = failureOf(&error, Failure::Write);
        zip_error_fini(&error);
        return r;
    }
    run.listener = &listener;
    run.entries = int(files.size());
    for (int i = 0; i < files.size(); ++i) {
        const SourceFile &f = files.at(i);
        QFileInfo info(f.path);
        if (!info.isFile())
            return failure(Failure::Read, f.path);
        auto r = std::make_unique<Reader>();
        r->path = f.path;
        r->name = f.name;
        r->size = info.size();
        // The caller's date wins; the file's own modification time is used only when none was
        // given.
        r->mtime =
            time_t((f.modified.isValid() ? f.modified : info.lastModified()).toSecsSinceEpoch());
        r->index = i;
        r->run = &run;
        run.total += r->size;
        zip_source_t *src = zip_source_function(za.get(), readerCallback, r.get());
        if (!src)
            return failureOf(zip_get_error(za.get()), Failure::Write);
        const zip_int64_t idx =
            zip_file_add(za.get(), f.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // A source that zip_file_add did not accept still belongs to the caller and is freed
            // here; the Reader is freed when r goes out of scope.
            zip_source_free(src);
            return failureOf(zip_get_error(za.get()), Failure::Write);
        }
        readers.push_back(std::move(r));
        const auto u = zip_uint64_t(idx);
        // Stored entries take level 0. Every entry is marked as a Unix regular file with mode
        // 0644, which is what readDirectory accepts.
        if (zip_set_file_compression(za.get(), u, f.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     f.store ? 0 : zip_uint32_t(level)) != 0 ||
            zip_file_set_mtime(za.get(), u, readers.back()->mtime, 0) != 0 ||
            zip_file_set_external_attributes(za.get(), u, 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFREG | 0644) << 16) != 0)
            return failureOf(zip_get_error(za.get()), Failure::Write);
    }
    // the data are read, compressed and written here
    if (zip_close(za.get()) != 0) {
        return failureOf(zip_get_error(za.get()), Failure::Write); // libzip removed its file
    }
    // After a successful zip_close the handle is already freed, so it is released to keep
    // ArchivePtr from discarding it again.
    za.release();
    QString err;
    bool synced = false;
    RunWithIdle(
        [&] {
            // Both the file and its folder are flushed, so the archive's contents and its name in
            // the folder reach the disk.
            synced = FileSync::syncFile(archive, &err) &&
                     FileSync::syncFolder(QFileInfo(archive).absolutePath(), &err);
        },
        listener.idle);
    if (!synced) {
        // Removing the file on a failed flush keeps the promise that a failure leaves nothing
        // under archive.
        QFile::remove(archive);
        return failure(Failure::Write, err);
    }
    return {};
}

Result list(const QString &archive, QList<Entry> *entries)
{
    Result r;
    ArchivePtr za = openForReading(archive, &r);
    if (!za)
        return r;
    return readDirectory(za.get(), entries);
}

Result extract(const QString &archive, const QString &folder, qint64 maxTotal,
               const std::function<QString(const QString &entryName)> &targetName,
               const Listener &listener, QStringList *written)
{
    Result r;
    ArchivePtr za = openForReading(archive, &r);
    if (!za)
        return r;
    QList<Entry> entries;
    r = readDirectory(za.get(), &entries);
    if (!r.ok())
        return r;
    qint64 total = 0;
    // The limit checks only entries that will be written, using the sizes the directory declares;
    // the real bytes are checked again while copying.
    for (const Entry &e : entries)
        if (!targetName(e.name).isEmpty())
            total += e.size;
    if (total > maxTotal)
        return failure(Failure::TooLarge, archive);

    const QDir dir(folder);
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    qint64 done = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries.at(i);
        const QString target = targetName(e.name);
        if (target.isEmpty())
            continue;
        // The name comes from the caller's function, so it is checked again before it becomes a
        // path.
        if (!isPlainName(target))
            return failure(Failure::UnsafeEntry, target);
        if (listener.entryStarted)
            listener.entryStarted(i, e.name);
        // Entries were appended in index order for every entry of the archive, so i is also the
        // libzip index.
        std::unique_ptr<zip_file_t, FileCloser> zf(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
        if (!zf)
            return failureOf(zip_get_error(za.get()), Failure::Damaged);
        const QString path = dir.filePath(target);
        // O_EXCL with O_NOFOLLOW refuses any existing file or link at the target, so data is
        // written only into a file created here.
        Fd fd(::open(QFile::encodeName(path).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            const int err = errno;
            return failure(FileSync::isDiskFull(err) ? Failure::DiskFull : Failure::Write,
                           FileSync::systemError(err));
        }
        // The name is recorded as soon as the file exists, so even a partly written file is listed
        // for the caller to remove.
        if (written)
            written->append(target);
        qint64 entryDone = 0;
        while (true) {
            const zip_int64_t n = zip_fread(zf.get(), buffer.data(), zip_uint64_t(kChunk));
            if (n < 0)
                return failureOf(zip_file_get_error(zf.get()), Failure::Damaged);
            if (n == 0)
                break;
            entryDone += n;
            done += n;
            // the directory's sizes are only a claim: the bytes written are counted
            if (entryDone > e.size || done > maxTotal)
                return failure(Failure::TooLarge, e.name);
            int err = 0;
            if (!writeAll(fd.get(), buffer.data(), n, &err))
                return failure(FileSync::isDiskFull(err) ? Failure::DiskFull : Failure::Write,
                               FileSync::systemError(err));
            if (listener.progress)
                listener.progress(entryDone, e.size, done, total);
        }
        if (e.modified.isValid()) {
            // Access and modification times are both set to the entry's date; a failure to set
            // them is ignored.
            const struct timespec times[2] = {{e.modified.toSecsSinceEpoch(), 0},
                                              {e.modified.toSecsSinceEpoch(), 0}};
            ::futimens(fd.get(), times);
        }
        int synced = 0, err = 0;
        RunWithIdle(
            [&] {
                synced = ::fsync(fd.get());
                // errno is saved inside the call, right after fsync, before other calls can change
                // it.
                err = errno;
            },
            listener.idle);
        if (synced != 0) {
            return failure(FileSync::isDiskFull(err) ? Failure::DiskFull : Failure::Write,
                           FileSync::systemError(err));
        }
        // release() hands the descriptor to close, so its result is checked and Fd's destructor
        // does not close it again.
        if (::close(fd.release()) != 0) {
            err = errno;
            return failure(FileSync::isDiskFull(err) ? Failure::DiskFull : Failure::Write,
                           FileSync::systemError(err));
        }
    }
    QString err;
    // Flushing the folder makes the new files' names reach the disk along with their data.
    if (!FileSync::syncFolder(folder, &err))
        return failure(Failure::Write, err);
    return {};
}

} // namespace ZipArchive
