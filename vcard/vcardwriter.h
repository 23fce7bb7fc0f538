#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

#include <QByteArray>
#include <QString>

#include "vcard/vcardversion.h"

class AnsiEncoder;
struct ContactRecord;

enum class VCardWriteStatus {
    Written,     // the whole entry is in the file and the file is closed
    CannotOpen,  // nothing was written, no file was created in append mode
    WriteFailed, // the file is back at its length from before the entry
};

struct VCardWriteResult {
    VCardWriteStatus status = VCardWriteStatus::Written;
    QString strMessage; // for the user or the log; empty when written
    [[nodiscard]] bool Written() const { return status == VCardWriteStatus::Written; }
};

// Writes to an open descriptor with the contract of ::write; tests put
// failures in here. An empty function means ::write.
using RawWrite = std::function<ssize_t(int fd, const void *data, std::size_t size)>;

// bAppend false creates or empties the file and writes the entry as its only
// content; true writes it after the end of a file that must already exist.
// A write that fails part-way cuts the file back to its length before the
// entry, so a shared file never ends in half an entry.
[[nodiscard]] VCardWriteResult WriteVCardEntry(const QString &strFilePath, bool bAppend, const QByteArray &entry,
                                               const RawWrite &rawWrite = {});

// Composes the record's entry for the version and writes it as above.
[[nodiscard]] VCardWriteResult WriteVCard(const QString &strFilePath, bool bAppend, const ContactRecord &contact,
                                          VCardVersion version, const AnsiEncoder &ansi, const RawWrite &rawWrite = {});

// The shared file of a single-file run: created or emptied once, then kept
// open while entries are appended one after another, so a run does not open
// and close it again for every contact. The bytes are those of
// WriteVCardEntry in append mode, cut back the same way when a write fails.
class VCardSharedFile {
public:
    VCardSharedFile() = default;
    ~VCardSharedFile();
    VCardSharedFile(const VCardSharedFile &) = delete;
    VCardSharedFile &operator=(const VCardSharedFile &) = delete;

    // Creates the file, or empties an existing one, and keeps it open.
    [[nodiscard]] VCardWriteResult Start(const QString &strFilePath);
    [[nodiscard]] bool IsStarted() const { return m_fd >= 0; }
    [[nodiscard]] VCardWriteResult Append(const QByteArray &entry, const RawWrite &rawWrite = {});
    // Closes the file; a failure here (a network file system reporting a
    // lost write late) is reported, the bytes already written stay.
    [[nodiscard]] VCardWriteResult Finish();

private:
    int m_fd = -1;
    off_t m_end = 0;
    QString m_strFilePath;
};
