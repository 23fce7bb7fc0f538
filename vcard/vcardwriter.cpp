/*
 * Writes one entry to a file, as its only content or after what is there, and tries to restore the
 * earlier length when a write or close fails. WriteVCard composes the record's bytes and passes
 * them to WriteVCardEntry, which opens, notes the starting length, writes and closes, in that
 * order.
 */
#include "vcard/vcardwriter.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "vcard/vcardcomposer.h"

namespace {
// One arg call fills all three places, so a "%3" in the path is left alone.
VCardWriteResult Failure(VCardWriteStatus status, const char *what, const QString &strFilePath, int error)
{
    return VCardWriteResult{
        status, QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(what), strFilePath, qt_error_string(error))};
}

int OpenFile(const QByteArray &nativePath, bool bAppend)
{
    // Append mode leaves out O_CREAT, so a missing file is an error.
    const int flags = O_RDWR | O_CLOEXEC | (bAppend ? 0 : O_CREAT | O_TRUNC);
    int fd;
    do {
        fd = ::open(nativePath.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

VCardWriteResult WriteVCardEntry(const QString &strFilePath, bool bAppend, const QByteArray &entry,
                                 const RawWrite &rawWrite)
{
    // A NUL would end the path early in the system call and name another file. No call has set
    // errno yet, so ENOENT is given.
    if (strFilePath.isEmpty() || strFilePath.contains(QChar(u'\0')))
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, ENOENT);
    const QByteArray nativePath = QFile::encodeName(strFilePath);

    UniqueFd file(OpenFile(nativePath, bAppend));
    if (file.Get() < 0)
        return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, errno);
    // The length to cut back to: 0 for an emptied file, 120 for one that held 120 bytes.
    off_t start = 0;
    if (bAppend) {
        start = ::lseek(file.Get(), 0, SEEK_END);
        if (start < 0)
            return Failure(VCardWriteStatus::CannotOpen, "Cannot open", strFilePath, errno);
    }

    if (const int error = WriteAll(file.Get(), entry.constData(), std::size_t(entry.size()), rawWrite); error != 0) {
        // Best effort: if even this fails the device is gone and the
        // failure is reported anyway.
        TruncateTo(file.Get(), start);
        return Failure(VCardWriteStatus::WriteFailed, "Cannot write", strFilePath, error);
    }
    // The descriptor is used up by Close, so this cut goes by path.
    if (const int error = file.Close(); error != 0) {
        // Network file systems may report a lost write only here.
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
