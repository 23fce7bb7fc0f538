#pragma once

#include <QByteArray>
#include <QString>

#include "core/posixfile.h"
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

// bAppend false creates or empties the file and writes the entry as its only
// content; true writes it after the end of a file that must already exist.
// A write that fails part-way cuts the file back to its length before the
// entry, so a shared file never ends in half an entry. A conversion writes
// its files through convert/'s output writers instead, which never empty
// an existing file.
[[nodiscard]] VCardWriteResult WriteVCardEntry(const QString &strFilePath, bool bAppend, const QByteArray &entry,
                                               const RawWrite &rawWrite = {});

// Composes the record's entry for the version and writes it as above.
[[nodiscard]] VCardWriteResult WriteVCard(const QString &strFilePath, bool bAppend, const ContactRecord &contact,
                                          VCardVersion version, const AnsiEncoder &ansi, const RawWrite &rawWrite = {});
