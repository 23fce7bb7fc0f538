/*
 * Creates, inspects and names files relative to one open folder descriptor. Open notes the time
 * and tries to take a shared lock; both later help to decide whether an existing file came from an
 * earlier run. A file is made directly under its name, without a name until Link gives it one, or
 * under a temporary name that PlaceNew or Replace turns into the final one. Replace needs the
 * entry an earlier Inspect returned, to detect a change since. Failures travel as errno values
 * until Failed puts them into words.
 */
#include "convert/outputfolder.h"

#include "core/nativepath.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Repeats a system call that a signal interrupted. Any other failure comes back with errno
// untouched for the caller to read.
int Retry(const auto &call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Filled with the last error unless the call worked.
bool Renamed(int result, int &error)
{
    error = result == 0 ? 0 : errno;
    return result == 0;
}

// These errors mean that the file system or kernel lacks the rename flag, so another method is
// worth trying; other errors are final.
bool FlagsUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}
} // namespace

bool FolderEntry::SameAs(const FolderEntry &other) const
{
    // The inode alone is not enough: writing in place keeps it, and a new file can reuse a freed
    // number. Time and size help to tell those cases apart.
    return kind == other.kind && device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec && size == other.size;
}

std::shared_ptr<OutputFolder> OutputFolder::Open(const QString &path, QString &reason)
{
    const QByteArray native = NativePath(path);
    // The system calls stop at the first null byte, so a path containing one would open a
    // different folder from the one named.
    if (native.isEmpty() || native.contains('\0')) {
        reason = QStringLiteral("The output folder \"%1\" is not a valid path.").arg(path);
        return {};
    }
    // The file system stamps files with this coarse clock, so a file made
    // after this moment never shows an earlier time.
    timespec start{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &start);
    UniqueFd fd(Retry([&] { return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    // A folder we may write into but not list can still take files.
    if (!fd.IsValid() && errno == EACCES)
        fd = UniqueFd(Retry([&] { return ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); }));
    if (!fd.IsValid()) {
        reason =
            errno == ENOTDIR
                ? QStringLiteral("The output folder \"%1\" is not a folder.").arg(path)
                : QStringLiteral("The output folder \"%1\" cannot be opened: %2.").arg(path, qt_error_string(errno));
        return {};
    }
    // The lock belongs to this open descriptor, so a second Open in the same process counts as
    // another run. A failed lock does not stop the run; an O_PATH descriptor, for one, cannot be
    // locked.
    const bool locked = Retry([&] { return ::flock(fd.Get(), LOCK_SH); }) == 0;
    return std::shared_ptr<OutputFolder>(new OutputFolder(path, std::move(fd), locked, start));
}

bool OutputFolder::IsEarlierRunsFile(const FolderEntry &entry) const
{
    // Equal times do not count as before: with a start of 100.500 s, a file stamped 100.499 is
    // earlier, while one stamped 100.500 may be this run's own.
    const bool before = entry.modified.tv_sec < m_runStart.tv_sec ||
                        (entry.modified.tv_sec == m_runStart.tv_sec && entry.modified.tv_nsec < m_runStart.tv_nsec);
    return entry.kind == FolderEntry::Kind::RegularFile && before && !OtherRunWriting();
}

bool OutputFolder::OtherRunWriting() const
{
    // Without a shared lock of its own the run cannot ask, and the file's time decides alone.
    if (!m_locked)
        return false;
    // Only a run alone in the folder gets the exclusive lock; either way
    // this run goes back to its shared one.
    const bool alone = ::flock(m_fd.Get(), LOCK_EX | LOCK_NB) == 0;
    // Needed after a failed attempt too, because converting a lock gives up the old one first.
    // This call may wait while another run briefly holds the exclusive lock.
    Retry([&] { return ::flock(m_fd.Get(), LOCK_SH); });
    return !alone;
}

FolderEntry OutputFolder::Inspect(const QString &name) const
{
    FolderEntry entry;
    struct stat info {};
    if (::fstatat(m_fd.Get(), NativePath(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // Only a missing name counts as free. Any other error gives Other, with errno left set to
        // distinguish it from a real entry of that kind.
        entry.kind = errno == ENOENT ? FolderEntry::Kind::Absent : FolderEntry::Kind::Other;
        return entry;
    }
    errno = 0;
    entry.kind = S_ISREG(info.st_mode)   ? FolderEntry::Kind::RegularFile
                 : S_ISLNK(info.st_mode) ? FolderEntry::Kind::SymbolicLink
                                         : FolderEntry::Kind::Other;
    entry.device = info.st_dev;
    entry.inode = info.st_ino;
    entry.modified = info.st_mtim;
    entry.size = info.st_size;
    return entry;
}

int OutputFolder::CreateExclusive(const QString &name) const
{
    const QByteArray native = NativePath(name);
    // Mode 0666 leaves the final permissions to the user's umask.
    return Retry([&] {
        return ::openat(m_fd.Get(), native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    });
}

QByteArray OutputFolder::ReadStart(const QString &name, qsizetype maxBytes) const
{
    const QByteArray native = NativePath(name);
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer.
    UniqueFd file(Retry(
        [&] { return ::openat(m_fd.Get(), native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK); }));
    if (!file.IsValid())
        return {};
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < maxBytes) {
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, std::size_t(maxBytes - filled));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and a read error both end the loop, and the bytes read so far are returned.
        if (got <= 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

int OutputFolder::CreateUnnamed() const
{
    // Adding O_EXCL here would forbid Link to name the file later.
    return Retry([&] { return ::openat(m_fd.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
}

int OutputFolder::Link(int fd, const QString &name) const
{
    char source[40];
    // Linking through /proc needs no special privilege, unlike linking the bare descriptor with
    // AT_EMPTY_PATH. AT_SYMLINK_FOLLOW is what makes linkat take the file behind the /proc entry.
    std::snprintf(source, sizeof source, "/proc/self/fd/%d", fd);
    const QByteArray native = NativePath(name);
    if (Retry([&] { return ::linkat(AT_FDCWD, source, m_fd.Get(), native.constData(), AT_SYMLINK_FOLLOW); }) == 0)
        return 0;
    return errno;
}

QString OutputFolder::TemporaryName()
{
    // Atomic, so threads get different numbers: process 4321 makes names ending in -4321-0.tmp,
    // then -4321-1.tmp.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral(".lumora-%1-%2.tmp").arg(::getpid()).arg(counter++);
}

int OutputFolder::CreateTemporary(QString &tempName) const
{
    // A name can be taken already, for example by a leftover from a process that had the same id.
    // Only EEXIST moves on to the next number; other errors return at once.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        tempName = TemporaryName();
        const QByteArray native = NativePath(tempName);
        const int fd = Retry([&] {
            return ::openat(m_fd.Get(), native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void OutputFolder::Remove(const QString &name) const
{
    ::unlinkat(m_fd.Get(), NativePath(name).constData(), 0);
}

PlaceResult OutputFolder::PlaceNew(const QString &tempName, const QString &name) const
{
    const QByteArray from = NativePath(tempName);
    const QByteArray to = NativePath(name);
    int error = 0;
    if (Renamed(::renameat2(m_fd.Get(), from.constData(), m_fd.Get(), to.constData(), RENAME_NOREPLACE), error))
        return PlaceResult::Placed;
    if (error == EEXIST)
        return PlaceResult::NameChanged;
    if (!FlagsUnsupported(error)) {
        // FlagsUnsupported has ruled out a fallback, so the saved error goes back into errno,
        // where the caller looks for it.
        errno = error;
        return PlaceResult::Failed;
    }
    // File systems without the flag: a hard link is just as exclusive.
    if (::linkat(m_fd.Get(), from.constData(), m_fd.Get(), to.constData(), 0) == 0) {
        // Both names now lead to the same file, so removing the temporary one leaves the finished
        // file in place.
        Remove(tempName);
        return PlaceResult::Placed;
    }
    if (errno == EEXIST)
        return PlaceResult::NameChanged;
    // Neither: look, then rename; a name taken in between is the one race left.
    if (Inspect(name).kind != FolderEntry::Kind::Absent)
        return PlaceResult::NameChanged;
    return ::renameat(m_fd.Get(), from.constData(), m_fd.Get(), to.constData()) == 0 ? PlaceResult::Placed
                                                                                     : PlaceResult::Failed;
}

PlaceResult OutputFolder::Replace(const QString &tempName, const QString &name, const FolderEntry &expected) const
{
    const QByteArray from = NativePath(tempName);
    const QByteArray to = NativePath(name);
    int error = 0;
    // Swapping and then looking at what came out is a check no other
    // writer can slip between: a swap that took the wrong file is undone.
    if (Renamed(::renameat2(m_fd.Get(), from.constData(), m_fd.Get(), to.constData(), RENAME_EXCHANGE), error)) {
        // After the swap the temporary name holds the file that had the final name. Renaming keeps
        // its inode, time and size, so it can still be compared with the first look, and is
        // deleted only if it matches.
        if (Inspect(tempName).SameAs(expected)) {
            Remove(tempName);
            return PlaceResult::Placed;
        }
        if (::renameat2(m_fd.Get(), from.constData(), m_fd.Get(), to.constData(), RENAME_EXCHANGE) != 0)
            return PlaceResult::Failed;
        return PlaceResult::NameChanged;
    }
    // ENOENT can also mean that the folder itself was removed, which is a failure and not a
    // changed name.
    if (error == ENOENT && !IsGone())
        return PlaceResult::NameChanged; // the name was removed meanwhile
    if (!FlagsUnsupported(error)) {
        // The fstat in IsGone may have changed errno since the rename.
        errno = error;
        return PlaceResult::Failed;
    }
    if (!Inspect(name).SameAs(expected))
        return PlaceResult::NameChanged;
    return ::renameat(m_fd.Get(), from.constData(), m_fd.Get(), to.constData()) == 0 ? PlaceResult::Placed
                                                                                     : PlaceResult::Failed;
}

int OutputFolder::Sync(int fd)
{
    return Retry([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
}

QString OutputFolder::Reason(int error) const
{
    // A removed folder makes later calls fail with a plain "no such file" error, so this check
    // comes first to name the real cause.
    if (IsGone())
        return QStringLiteral("The output folder was removed while the run was writing to it.");
    return qt_error_string(error);
}

OutputResult OutputFolder::Failed(OutputResult::Status status, const QString &name, int error) const
{
    const QString what =
        status == OutputResult::Status::WriteFailed ? QStringLiteral("Cannot write") : QStringLiteral("Cannot open");
    return OutputResult{status, name, QStringLiteral("%1 \"%2\": %3").arg(what, PathOf(name), Reason(error))};
}

OutputResult OutputFolder::Refused(const QString &name, const FolderEntry &found) const
{
    const QString why = found.kind == FolderEntry::Kind::SymbolicLink
                            ? QStringLiteral("is a symbolic link, which is not followed")
                            : QStringLiteral("is not a file");
    return OutputResult{OutputResult::Status::Refused, name,
                        QStringLiteral("Not written: \"%1\" %2.").arg(PathOf(name), why)};
}

bool OutputFolder::IsGone() const
{
    struct stat info {};
    // A removed folder that is still held open shows a link count of 0. If fstat itself fails, the
    // folder is not reported as gone.
    return ::fstat(m_fd.Get(), &info) == 0 && info.st_nlink == 0;
}
