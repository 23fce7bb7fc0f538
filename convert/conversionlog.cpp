/*
 * Opens, locks and appends to the UTF-16LE log. Open and OpenInFolder only work out a path;
 * OpenFile does the rest: it closes the previous file, takes the lock, marks an empty file and
 * writes the opening line. Write appends at m_end, and its first failure stays in m_writeError and
 * blocks further writes until another file is opened. Close gives up the descriptor but keeps the
 * path and the error, so both can still be reported.
 */
#include "convert/conversionlog.h"

#include "convert/conversionlogtext.h"
#include "core/nativepath.h"
#include "core/posixfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

#include <filesystem>

namespace {
LogOpenError Failure(const QString &path, const QString &reason)
{
    return LogOpenError{path, reason};
}

int OpenOrCreate(const QByteArray &nativePath, bool &created)
{
    int fd;
    do {
        // O_EXCL tells a file made here from one that was there, which OpenFile must know to undo
        // a failed start. O_CLOEXEC keeps programs started from this one from inheriting the
        // descriptor and, with it, the lock.
        fd = ::open(nativePath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    created = fd >= 0;
    if (fd >= 0 || errno != EEXIST)
        return fd;
    do {
        // Without O_CREAT, a file that vanished between the two calls is reported as an error and
        // not made unnoticed.
        fd = ::open(nativePath.constData(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}
} // namespace

QString LogOpenError::Message() const
{
    if (path.isEmpty())
        return QStringLiteral("The conversion log cannot be created: %1").arg(reason);
    return QStringLiteral("The conversion log cannot be created at\n%1\n%2").arg(path, reason);
}

QString DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

ConversionLog::ConversionLog(const Clock &clock) : m_clock(clock) {}

ConversionLog::~ConversionLog()
{
    Close();
}

LogOpenResult ConversionLog::Open()
{
    return OpenInFolder(DesktopFolder());
}

LogOpenResult ConversionLog::OpenInFolder(const QString &folder)
{
    Close();
    const QString name = ConversionLogText::FileName(m_clock.Now());
    if (folder.isEmpty())
        return Failure({}, QStringLiteral("The system reports no desktop folder."));
    const QString path = QDir(folder).filePath(name);
    std::error_code error;
    // A folder that already exists is no error here, and the error_code form reports failures
    // without throwing.
    std::filesystem::create_directories(NativePath(folder).toStdString(), error);
    if (error)
        return Failure(
            path,
            QStringLiteral("The folder cannot be created: %1.").arg(QString::fromLocal8Bit(error.message().c_str())));
    return OpenFile(path);
}

LogOpenResult ConversionLog::OpenFile(const QString &path)
{
    Close();
    // A null character would end the native path early, and a different file would be opened.
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return Failure(path, QStringLiteral("The path is not valid."));
    const QByteArray native = NativePath(path);
    bool created = false;
    const int fd = OpenOrCreate(native, created);
    if (fd < 0)
        return Failure(path, qt_error_string(errno));
    struct stat info {};
    // Asked of the descriptor and not the path, so the answer is about the very file that was
    // opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure(path, QStringLiteral("It is not a regular file."));
    }
    // Linux has no sharing modes; an advisory lock keeps a second copy of
    // the program from interleaving its runs with ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno.
        const int lockError = errno;
        ::close(fd);
        return Failure(path, lockError == EWOULDBLOCK ? QStringLiteral("The file is in use by another program.")
                                                      : qt_error_string(lockError));
    }
    // Gives the length and also puts the position at the end, where the writes then go.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    if (start < 0) {
        const int seekError = errno;
        ::close(fd);
        return Failure(path, qt_error_string(seekError));
    }
    // Set before the opening line because Write needs them. A failure further up returns with the
    // old path and write error still in place.
    m_fd = fd;
    m_path = path;
    m_writeError = 0;
    // A file left empty by a failed start gets its mark too.
    static const char kByteOrderMark[] = {'\xFF', '\xFE'};
    const int error = start == 0 ? WriteAll(m_fd, kByteOrderMark, sizeof kByteOrderMark) : 0;
    m_end = start == 0 ? off_t(sizeof kByteOrderMark) : start;
    if (error != 0 || !Write(ConversionLogText::OpeningLine())) {
        const int writeError = error != 0 ? error : m_writeError;
        // Nothing of a failed start stays behind: a file made here goes,
        // a file that was there keeps its length.
        if (created)
            ::unlink(native.constData());
        else
            TruncateTo(m_fd, start);
        Close();
        return Failure(path, qt_error_string(writeError));
    }
    return path;
}

bool ConversionLog::Write(const QString &text)
{
    if (m_fd < 0 || m_writeError != 0)
        return false;
    // Only this object writes the file, so where it ends is known without
    // asking the system for every line.
    const off_t start = m_end;
    int error;
    // On a little-endian machine the units already have the file's byte order and are written
    // without a copy.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        error = WriteAll(m_fd, text.utf16(), std::size_t(text.size()) * 2, m_rawWrite);
    } else {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        error = WriteAll(m_fd, bytes.constData(), std::size_t(bytes.size()), m_rawWrite);
    }
    if (error == 0) {
        // Moves only after a whole text: in a new file the opening line's 151 units take it from 2
        // to 304.
        m_end += off_t(text.size()) * 2;
        return true;
    }
    // The log ends with its last whole text, and stays so: a later line
    // that fits would hide the gap.
    TruncateTo(m_fd, start);
    ::lseek(m_fd, start, SEEK_SET);
    m_writeError = error;
    return false;
}

QString ConversionLog::WriteFailure() const
{
    return m_writeError == 0 ? QString() : qt_error_string(m_writeError);
}

void ConversionLog::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second Close do nothing, which the destructor and the opening methods rely on.
    m_fd = -1;
}
