/*
 * Reads a whole regular file into memory and detects changes made meanwhile. ReadRegularFile opens
 * the path once and does every check and read on that descriptor, so a path that is renamed or
 * replaced midway cannot mix two files. It compares the state before and after the read, and its
 * stamp can be compared later with one from StampOf.
 */
#include "core/regularfile.h"

#include "core/nativepath.h"
#include "core/posixfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileReadError Error(FileReadError::Code code, const QString &message)
{
    return FileReadError{code, message};
}

FileStamp StampOfState(const struct stat &state)
{
    // The values are given by position and must stay in the order of FileStamp's fields.
    return FileStamp{std::uint64_t(state.st_dev),         std::uint64_t(state.st_ino),
                     std::int64_t(state.st_size),         std::int64_t(state.st_mtim.tv_sec),
                     std::int64_t(state.st_mtim.tv_nsec), std::int64_t(state.st_ctim.tv_sec),
                     std::int64_t(state.st_ctim.tv_nsec)};
}

bool SameState(const struct stat &a, const struct stat &b)
{
    // The change time is not compared, so a mere change of permissions during the read does not
    // make it fail.
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ino == b.st_ino;
}
} // namespace

std::optional<FileStamp> StampOf(const QString &path)
{
    const QByteArray native = NativePath(path);
    struct stat state {};
    // A zero byte would end the C string early and name another file.
    if (native.isEmpty() || native.contains('\0') || ::stat(native.constData(), &state) != 0)
        return std::nullopt;
    return StampOfState(state);
}

Expected<QByteArray, FileReadError> ReadRegularFile(const QString &path, qint64 maxBytes, FileStamp *readFrom)
{
    const QByteArray native = NativePath(path);
    if (native.isEmpty() || native.contains('\0'))
        return Error(FileReadError::Code::Missing, QStringLiteral("The file does not exist."));
    // Not blocking: opening a pipe with no writer would wait for ever.
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            return Error(FileReadError::Code::Missing, QStringLiteral("The file does not exist."));
        return Error(FileReadError::Code::Missing,
                     QStringLiteral("The file cannot be opened: %1.").arg(qt_error_string(errno)));
    }
    // Takes ownership at once, so each return below closes the descriptor.
    UniqueFd file(fd);
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return Error(FileReadError::Code::Unreadable,
                     QStringLiteral("The file cannot be read: %1.").arg(qt_error_string(errno)));
    // A folder can be opened for reading, so it has to be refused here.
    if (S_ISDIR(before.st_mode))
        return Error(FileReadError::Code::NotAFile, QStringLiteral("The path is a folder, not a file."));
    if (!S_ISREG(before.st_mode))
        return Error(FileReadError::Code::NotAFile,
                     QStringLiteral("The path is not a regular file but a pipe, device or socket; only files are "
                                    "read."));
    // A file of exactly maxBytes is still read. The message is empty, so the caller has to word
    // this case.
    if (before.st_size > maxBytes)
        return Error(FileReadError::Code::TooLarge, QString());

    // The buffer starts uninitialized; it is returned only after done has reached its full size.
    QByteArray bytes(qsizetype(before.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, std::size_t(bytes.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error(FileReadError::Code::Unreadable,
                         QStringLiteral("The file cannot be read: %1.").arg(qt_error_string(errno)));
        // The file ended before the size first seen; the check of done below turns this into
        // Changed.
        if (got == 0)
            break;
        done += got;
    }
    struct stat after {};
    char extra;
    // Tries one byte past the expected end. If a file of 100 bytes grew to 120, the loop stops at
    // 100 and this read gets a byte, so the result is Changed.
    const bool grown = ::pread(fd, &extra, 1, off_t(done)) > 0;
    if (done != bytes.size() || grown || ::fstat(fd, &after) != 0 || !SameState(before, after))
        return Error(FileReadError::Code::Changed,
                     QStringLiteral("The file changed while it was read (another program may be saving it); "
                                    "try again once it is saved."));
    // Set only on success; on any error the caller's stamp stays as it was.
    if (readFrom)
        *readFrom = StampOfState(after);
    return bytes;
}
