#pragma once

#include "convert/outputresult.h"
#include "core/posixfile.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class OutputFolder;
struct FolderEntry;

// Writes each contact of a per-contact run into a file of its own. The
// name starts from the contact's base name; a name that exists gets the
// record number added, and that one may replace an earlier run's file
// written for the same contact (it carries the contact's UID); a file this
// run wrote, one another run wrote since this one began, and any file
// without that UID (the user's own, another person's card) is never
// replaced: " (2)", " (3)"... follow until a name is free.
// A new file appears under its name only once it is complete where the file
// system allows, and a failed one is removed; nothing is ever created or
// written through a symbolic link. Keeps only its own state, so it may run
// on a thread of its own.
class ContactFileWriter {
public:
    // A null folder makes every write fail with folderReason.
    ContactFileWriter(std::shared_ptr<const OutputFolder> folder, QString folderReason, RawWrite rawWrite = {});
    ~ContactFileWriter();
    ContactFileWriter(const ContactFileWriter &) = delete;
    ContactFileWriter &operator=(const ContactFileWriter &) = delete;

    // The entry under a name made from baseName (ContactBaseName) and the
    // record number; uid is the one the entry carries (none: no earlier
    // file is replaced).
    [[nodiscard]] OutputResult Write(const QString &baseName, std::uint32_t record, const QByteArray &entry,
                                     const QString &uid = {});
    // Creates each file under its name and writes it there, as on a file
    // system without files that have no name yet (the writer falls back to
    // this by itself; tests choose it to cover that way too).
    void UseNamedFiles() { m_unnamedFiles = false; }
    // Whether this writer saved a file under the name.
    [[nodiscard]] bool Wrote(const QString &name) const { return m_written.contains(name); }

private:
    // The entry under name, or nothing when something has the name.
    std::optional<OutputResult> CreateNew(const QString &name, const QByteArray &entry);
    std::optional<OutputResult> CreateExclusive(const QString &name, const QByteArray &entry);
    // The entry in place of the earlier run's file `found` under name, or
    // nothing when that file changed meanwhile.
    std::optional<OutputResult> ReplaceEarlier(const QString &name, const FolderEntry &found, const QByteArray &entry);
    // The entry written into a file without a name; false when the file
    // system has none such.
    bool PrepareUnnamed(const QString &name, const QByteArray &entry, std::optional<OutputResult> &failure);
    OutputResult Failure(OutputResult::Status status, const QString &name, int error) const;
    OutputResult Written(const QString &name);

    std::shared_ptr<const OutputFolder> m_folder;
    QString m_folderReason;
    RawWrite m_rawWrite;
    QSet<QString> m_written;
    bool m_unnamedFiles = true;
    UniqueFd m_unnamed; // the current entry, while it looks for its name
};
