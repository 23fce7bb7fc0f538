/*
 * Collects entries in a temporary file and gives it its final name only at the end. Append starts
 * the file on the first entry; AppendAll joins its entries into one write and falls back to Append
 * where that can't be done or fails. m_end is the offset after the last whole entry, and each
 * failure or TakeBack cuts the file back to it. Finish syncs, closes and places the file,
 * depending on what Start found under the name.
 */
#include "convert/singlefileoutput.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {
// Far more runs into one folder at once than anyone starts.
constexpr int kMaxCopies = 1000;
} // namespace

SingleFileOutput::SingleFileOutput(std::shared_ptr<const OutputFolder> folder, QString folderReason, RawWrite rawWrite,
                                   QString fileName)
    : m_folder(std::move(folder)), m_folderReason(std::move(folderReason)), m_rawWrite(std::move(rawWrite)),
      m_fileName(std::move(fileName))
{
}

SingleFileOutput::~SingleFileOutput()
{
    // Finish closes the descriptor before it places or removes the temporary name, so an open one
    // here means the run never finished.
    if (m_file.IsValid())
        m_folder->Remove(m_tempName);
}

OutputResult SingleFileOutput::Start()
{
    if (!m_folder)
        return OutputResult{OutputResult::Status::CannotOpen, m_fileName, m_folderReason};
    // What has the name now decides in Finish between PlaceNew and Replace.
    m_earlier = m_folder->Inspect(m_fileName);
    if (m_earlier.kind == FolderEntry::Kind::SymbolicLink || m_earlier.kind == FolderEntry::Kind::Other)
        return m_folder->Refused(m_fileName, m_earlier);
    m_file = UniqueFd(m_folder->CreateTemporary(m_tempName));
    // m_file held no descriptor before the assignment, so nothing was closed and errno is still
    // the one CreateTemporary left.
    if (!m_file.IsValid())
        return Failure(OutputResult::Status::CannotOpen, errno);
    m_end = 0;
    return OutputResult{OutputResult::Status::Written, m_fileName, {}};
}

OutputResult SingleFileOutput::Append(const QByteArray &entry)
{
    if (!m_file.IsValid()) {
        if (OutputResult started = Start(); !started.Written())
            return started;
    }
    if (const int error = WriteAll(m_file.Get(), entry.constData(), std::size_t(entry.size()), m_rawWrite)) {
        // Part of the entry may be in the file. Cutting the file does not move the write position,
        // so without the seek the next entry would start past the end and leave a gap of zero
        // bytes.
        TruncateTo(m_file.Get(), m_end);
        ::lseek(m_file.Get(), m_end, SEEK_SET);
        return Failure(OutputResult::Status::WriteFailed, error);
    }
    m_end += off_t(entry.size());
    ++m_entries;
    return OutputResult{OutputResult::Status::Written, m_fileName, {}};
}

std::vector<OutputResult> SingleFileOutput::AppendAll(std::span<const QByteArray *const> entries)
{
    std::vector<OutputResult> results;
    results.reserve(entries.size());
    // TakeBack returns to this offset when it takes back all the entries of this call.
    m_lastStart = m_end;
    m_lastEnds.clear();
    const auto appendEach = [&](std::span<const QByteArray *const> rest) {
        for (const QByteArray *entry : rest) {
            results.push_back(Append(*entry));
            if (results.back().Written())
                m_lastEnds.push_back(m_end);
        }
        return results;
    };
    // With no file yet, Append has to start one, and a single entry gains nothing from being
    // joined.
    if (!m_file.IsValid() || entries.size() < 2)
        return appendEach(entries);
    m_block.clear();
    for (const QByteArray *entry : entries)
        m_block.append(*entry);
    std::size_t done = 0;
    const int error = WriteAll(m_file.Get(), m_block.constData(), std::size_t(m_block.size()), m_rawWrite, &done);
    // The entries that reached the file whole stay; the others are tried
    // one at a time, so each fails or succeeds on its own.
    std::size_t whole = 0;
    off_t end = m_end;
    // Finds the entries that fit in the bytes written. With m_end 100, entries of 10, 20 and 30
    // bytes and done 35, the first two end at 110 and 130 and stay; the third would need 60 bytes,
    // so it is cut off and tried again alone.
    for (; whole < entries.size(); ++whole) {
        const off_t next = end + off_t(entries[whole]->size());
        if (error != 0 && std::size_t(next - m_end) > done)
            break;
        end = next;
        m_lastEnds.push_back(end);
        results.push_back(OutputResult{OutputResult::Status::Written, m_fileName, {}});
    }
    m_end = end;
    m_entries += std::uint32_t(whole);
    if (error == 0)
        return results;
    TruncateTo(m_file.Get(), m_end);
    ::lseek(m_file.Get(), m_end, SEEK_SET);
    return appendEach(entries.subspan(whole));
}

void SingleFileOutput::TakeBack(std::uint32_t count)
{
    // Only entries of the last AppendAll have a recorded end, so a larger count is reduced to
    // those.
    count = std::min<std::uint32_t>(count, std::uint32_t(m_lastEnds.size()));
    if (count == 0)
        return;
    m_lastEnds.resize(m_lastEnds.size() - count);
    m_end = m_lastEnds.empty() ? m_lastStart : m_lastEnds.back();
    m_entries -= count;
    TruncateTo(m_file.Get(), m_end);
    ::lseek(m_file.Get(), m_end, SEEK_SET);
}

OutputResult SingleFileOutput::Finish()
{
    if (!m_file.IsValid())
        return {};
    if (m_entries == 0) {
        // Nothing to keep: an earlier file stays as it is.
        (void)m_file.Close();
        m_folder->Remove(m_tempName);
        return {};
    }
    int error = OutputFolder::Sync(m_file.Get());
    // Closes even when the sync failed, but the sync's error is the one kept.
    if (const int closed = m_file.Close(); error == 0)
        error = closed;
    if (error != 0) {
        m_folder->Remove(m_tempName);
        return Failure(OutputResult::Status::WriteFailed, error);
    }
    PlaceResult placed = m_earlier.kind == FolderEntry::Kind::Absent
                             ? m_folder->PlaceNew(m_tempName, m_fileName)
                             : m_folder->Replace(m_tempName, m_fileName, m_earlier);
    QString name = m_fileName;
    // Only a changed name leads to a numbered copy; any other failure ends the search. "All
    // Contacts.vcf" loses its last four characters and becomes "All Contacts (2).vcf", and so on
    // up to 1000.
    for (int copy = 2; placed == PlaceResult::NameChanged && copy <= kMaxCopies; ++copy) {
        name = QStringLiteral("%1 (%2).vcf").arg(m_fileName.chopped(4)).arg(copy);
        placed = m_folder->PlaceNew(m_tempName, name);
    }
    if (placed != PlaceResult::Placed) {
        // errno is read before Remove, whose own system calls could overwrite it.
        error = placed == PlaceResult::Failed ? errno : EEXIST;
        m_folder->Remove(m_tempName);
        return Failure(OutputResult::Status::WriteFailed, error);
    }
    return OutputResult{OutputResult::Status::Written, name, {}};
}

OutputResult SingleFileOutput::Failure(OutputResult::Status status, int error) const
{
    return m_folder->Failed(status, m_fileName, error);
}
