#include "convert/conversionlog.h"

#include "convert/conversionlogtext.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

int OpenOrCreate(const QByteArray &nativePath, bool &bCreated)
{
    int fd;
    do {
        fd = ::open(nativePath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    bCreated = fd >= 0;
    if (fd >= 0 || errno != EEXIST)
        return fd;
    do {
        fd = ::open(nativePath.constData(), O_RDWR | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= std::size_t(written);
    }
    return true;
}
} // namespace

QString LogOpenError::Message() const
{
    if (strPath.isEmpty())
        return QStringLiteral("The conversion log cannot be created: %1").arg(strReason);
    return QStringLiteral("The conversion log cannot be created at\n%1\n%2").arg(strPath, strReason);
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
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        return Failure(
            path,
            QStringLiteral("The folder cannot be created: %1.").arg(QString::fromLocal8Bit(error.message().c_str())));
    return OpenFile(path);
}

LogOpenResult ConversionLog::OpenFile(const QString &path)
{
    Close();
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return Failure(path, QStringLiteral("The path is not valid."));
    bool bCreated = false;
    const int fd = OpenOrCreate(QFile::encodeName(path), bCreated);
    if (fd < 0)
        return Failure(path, qt_error_string(errno));
    // Linux has no sharing modes; an advisory lock keeps a second copy of
    // the program from interleaving its runs with ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno;
        ::close(fd);
        return Failure(path, lockError == EWOULDBLOCK ? QStringLiteral("The file is in use by another program.")
                                                      : qt_error_string(lockError));
    }
    if (::lseek(fd, 0, SEEK_END) < 0) {
        const int seekError = errno;
        ::close(fd);
        return Failure(path, qt_error_string(seekError));
    }
    m_fd = fd;
    m_strPath = path;
    static const char kByteOrderMark[] = {'\xFF', '\xFE'};
    if ((bCreated && !WriteAll(m_fd, kByteOrderMark, sizeof kByteOrderMark)) ||
        !Write(ConversionLogText::OpeningLine())) {
        const int writeError = errno;
        Close();
        return Failure(path, qt_error_string(writeError));
    }
    return path;
}

bool ConversionLog::Write(const QString &text)
{
    if (m_fd < 0)
        return false;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        return WriteAll(m_fd, reinterpret_cast<const char *>(text.utf16()), std::size_t(text.size()) * 2);
    } else {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
        return WriteAll(m_fd, bytes.constData(), std::size_t(bytes.size()));
    }
}

void ConversionLog::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
