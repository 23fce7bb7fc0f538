#include "vcard/vcardwriter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "vcard/vcardcomposer.h"

namespace {
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    [[nodiscard]] int Get() const { return m_fd; }
    // Closes now and reports the result, which a destructor would lose.
    [[nodiscard]] bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        // Linux frees the descriptor even when close is interrupted.
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int m_fd;
};

VCardWriteResult Failure(VCardWriteStatus status, const char *what, const QString &strFilePath, int error)
{
    return VCardWriteResult{
        status, QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), strFilePath, qt_error_string(error))};
}

int OpenFile(const QByteArray &nativePath, bool bAppend)
{
    const int flags = O_RDWR | O_CLOEXEC | (bAppend ? 0 : O_CREAT | O_TRUNC);
    int fd;
    do {
        fd = ::open(nativePath.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// 0 when every byte was written, else the error.
int WriteAll(int fd, const QByteArray &bytes, const RawWrite &rawWrite)
{
    const char *data = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = rawWrite ? rawWrite(fd, data, left) : ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}
} // namespace

VCardWriteResult WriteVCardEntry(const QString &strFilePath, bool bAppend, const QByteArray &entry,
                                 const RawWrite &rawWrite)
{
    if (strFilePath.isEmpty() || strFilePath.contains(QChar(u'\0')))
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, ENOENT);
    const QByteArray nativePath = QFile::encodeName(strFilePath);

    FileDescriptor file(OpenFile(nativePath, bAppend));
    if (file.Get() < 0)
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, errno);
    off_t start = 0;
    if (bAppend) {
        start = ::lseek(file.Get(), 0, SEEK_END);
        if (start < 0)
            return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, errno);
    }

    if (const int error = WriteAll(file.Get(), entry, rawWrite); error != 0) {
        // Best effort: if even this fails the device is gone and the
        // failure is reported anyway.
        while (::ftruncate(file.Get(), start) != 0 && errno == EINTR) {
        }
        return Failure(VCardWriteStatus::WriteFailed, "Cannot write", strFilePath, error);
    }
    if (!file.Close()) {
        // Network file systems may report a lost write only here.
        const int error = errno;
        while (::truncate(nativePath.constData(), start) != 0 && errno == EINTR) {
        }
        return Failure(VCardWriteStatus::WriteFailed, "Cannot write", strFilePath, error);
    }
    return {};
}

VCardWriteResult WriteVCard(const QString &strFilePath, bool bAppend, const ContactRecord &contact,
                            VCardVersion version, const AnsiEncoder &ansi, const RawWrite &rawWrite)
{
    return WriteVCardEntry(strFilePath, bAppend, ComposeVCard(contact, version, ansi), rawWrite);
}

VCardSharedFile::~VCardSharedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

VCardWriteResult VCardSharedFile::Start(const QString &strFilePath)
{
    if (m_fd >= 0)
        (void)Finish();
    if (strFilePath.isEmpty() || strFilePath.contains(QChar(u'\0')))
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, ENOENT);
    const int fd = OpenFile(QFile::encodeName(strFilePath), false);
    if (fd < 0)
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, errno);
    m_fd = fd;
    m_end = 0;
    m_strFilePath = strFilePath;
    return {};
}

VCardWriteResult VCardSharedFile::Append(const QByteArray &entry, const RawWrite &rawWrite)
{
    if (m_fd < 0)
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", m_strFilePath, EBADF);
    if (const int error = WriteAll(m_fd, entry, rawWrite); error != 0) {
        while (::ftruncate(m_fd, m_end) != 0 && errno == EINTR) {
        }
        ::lseek(m_fd, m_end, SEEK_SET);
        return Failure(VCardWriteStatus::WriteFailed, "Cannot write", m_strFilePath, error);
    }
    m_end += off_t(entry.size());
    return {};
}

VCardWriteResult VCardSharedFile::Finish()
{
    if (m_fd < 0)
        return {};
    FileDescriptor file(m_fd);
    m_fd = -1;
    if (!file.Close())
        return Failure(VCardWriteStatus::WriteFailed, "Cannot write", m_strFilePath, errno);
    return {};
}
