#pragma once

#include "convert/outputresult.h"
#include "core/posixfile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "convert/outputfolder.h"

// The single file of a run, "All Contacts.vcf". Entries go one after another
// into a hidden temporary file in the output folder, which takes the name
// only when the run ends, so a run that fails or is killed never leaves a
// short file in place of a complete one, and two runs never mix their
// entries. A file that another program put under the name, or changed,
// while the run was writing is kept: the run's file then takes the first
// free name of "All Contacts (2).vcf", "All Contacts (3).vcf"...
// A symbolic link under the name is never followed or replaced.
class SingleFileOutput {
public:
    static inline const QString kFileName = QStringLiteral("All Contacts.vcf");
    // The file of the run's group cards, kept apart from the contacts: a
    // phone that imports the contacts' file would show each group card as
    // one more contact.
    static inline const QString kGroupsFileName = QStringLiteral("Groups.vcf");

    // A null folder makes every entry fail with folderReason.
    // fileName ends in ".vcf"; copies are named "NAME (2).vcf"...
    SingleFileOutput(std::shared_ptr<const OutputFolder> folder, QString folderReason, RawWrite rawWrite = {},
                     QString fileName = kFileName);
    // A run that never finished leaves no temporary file.
    ~SingleFileOutput();
    SingleFileOutput(const SingleFileOutput &) = delete;
    SingleFileOutput &operator=(const SingleFileOutput &) = delete;

    // Adds the entry; the first one starts the temporary file, and a start
    // that fails is tried again with the next entry. A write that fails
    // leaves the file at its last whole entry.
    [[nodiscard]] OutputResult Append(const QByteArray &entry);
    // Adds the entries in order with one write where the file takes it, so
    // a large run costs few system calls; results[i] is what Append would
    // have said of entries[i] given one at a time.
    [[nodiscard]] std::vector<OutputResult> AppendAll(std::span<const QByteArray *const> entries);
    // Takes back the last `count` entries the last AppendAll added (a run
    // stopped before it told them saved): the file ends as before them.
    void TakeBack(std::uint32_t count);
    // How many entries the file holds.
    [[nodiscard]] std::uint32_t EntryCount() const { return m_entries; }
    // Flushes the file and gives it its name. With no entry, nothing
    // changes and the result names no file. A failure removes the
    // temporary file: none of its entries is saved then.
    [[nodiscard]] OutputResult Finish();

private:
    OutputResult Start();
    OutputResult Failure(OutputResult::Status status, int error) const;

    std::shared_ptr<const OutputFolder> m_folder;
    QString m_folderReason;
    RawWrite m_rawWrite;
    QString m_fileName;
    UniqueFd m_file;
    QString m_tempName;
    FolderEntry m_earlier; // what had the name when the file was started
    off_t m_end = 0;
    std::uint32_t m_entries = 0;
    QByteArray m_block; // the entries of one AppendAll, one after another
    // Where each entry the last AppendAll added ends, in order.
    std::vector<off_t> m_lastEnds;
    off_t m_lastStart = 0;
};
