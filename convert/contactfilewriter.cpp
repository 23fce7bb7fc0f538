/*
 * Saves one contact per Write under the first name it can get: the base name, then the base with
 * the record number, then numbered copies. Where the file system allows, PrepareUnnamed writes the
 * entry once into a file without a name and CreateNew links that file to each candidate; otherwise
 * CreateExclusive creates and fills a file under the name itself. In these helpers an empty
 * optional means the name is not to be had and the search goes on, while a result, good or bad,
 * ends it.
 */
#include "convert/contactfilewriter.h"

#include "convert/contactfilename.h"
#include "convert/outputfolder.h"

#include <cerrno>
#include <utility>

namespace {
const QString kExtension = QStringLiteral(".vcf");
// Far more same-named contacts than a sheet holds; ends the search on a
// file system that reports every name as taken.
constexpr int kMaxCopies = 100000;

// Writes the entry and closes the file: 0, or the error.
int WriteAndClose(UniqueFd &file, const QByteArray &entry, const RawWrite &rawWrite)
{
    const int error = WriteAll(file.Get(), entry.constData(), std::size_t(entry.size()), rawWrite);
    // The file is closed after a failed write too, and the write's error is the one returned. A
    // failed close counts as well, because some file systems report a lost write only then.
    const int closed = file.Close();
    return error != 0 ? error : closed;
}

// Enough of a card to reach its UID line past a photo.
constexpr qsizetype kUidSearchBytes = 4 * 1024 * 1024;

// Whether the card carries the UID, in the encodings cards are written in
// (UTF-8 or a code page, where the UID is ASCII, or UTF-16 either way).
bool CarriesUid(const QByteArray &card, const QString &uid)
{
    // With an empty UID the search text would be a bare "UID:", which matches another person's
    // card too.
    if (uid.isEmpty())
        return false;
    const QByteArray line = "UID:" + uid.toLatin1();
    if (card.contains(line))
        return true;
    const QString wide = QString::fromLatin1(line);
    // utf16() gives the units in the machine's byte order and the swapped copy gives the other, so
    // both orders are searched whichever the machine uses.
    QByteArray little(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    QByteArray big = little;
    for (qsizetype i = 0; i + 1 < big.size(); i += 2)
        std::swap(big[i], big[i + 1]);
    return card.contains(little) || card.contains(big);
}

// The errors taken to mean that files without a name cannot be made here. ENOENT can also mean
// that the folder is gone, so PrepareUnnamed asks about that before it believes this answer.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}
} // namespace

ContactFileWriter::ContactFileWriter(std::shared_ptr<const OutputFolder> folder, QString folderReason,
                                     RawWrite rawWrite)
    : m_folder(std::move(folder)), m_folderReason(std::move(folderReason)), m_rawWrite(std::move(rawWrite))
{
}

ContactFileWriter::~ContactFileWriter() = default;

OutputResult ContactFileWriter::Write(const QString &baseName, std::uint32_t record, const QByteArray &entry,
                                      const QString &uid)
{
    const QString number = QString::number(record);
    // Cut once for the longer form, so both forms share one base.
    const QString base = FitFileName(baseName, number);
    if (!m_folder)
        return OutputResult{OutputResult::Status::CannotOpen, base + kExtension, m_folderReason};

    std::optional<OutputResult> result;
    // False turns the rest of the run to named files. A real failure comes back as true with
    // result set, so the next contact tries an unnamed file again.
    if (m_unnamedFiles && !PrepareUnnamed(base + kExtension, entry, result))
        m_unnamedFiles = false;
    if (result)
        return *result;
    // Closes the unnamed file whichever way Write returns, so one contact's entry is never still
    // open when the next is prepared.
    struct Done {
        UniqueFd &fd;
        ~Done() { (void)fd.Close(); }
    } done{m_unnamed};

    // A name this run gave already is not tried again: it is taken.
    if (!m_written.contains(base + kExtension) && (result = CreateNew(base + kExtension, entry)))
        return *result;
    // For base "Ann Lee" and record 12 the names tried are "Ann Lee.vcf", "Ann Lee12.vcf", "Ann
    // Lee12 (2).vcf" and so on.
    const QString numbered = base + number + kExtension;
    if (!m_written.contains(numbered)) {
        if ((result = CreateNew(numbered, entry)))
            return *result;
        // CreateNew found the numbered name taken, so what holds it decides: a link or other
        // special entry ends the write with a refusal, and a file that may not be replaced leads
        // on to the copies.
        const FolderEntry found = m_folder->Inspect(numbered);
        if (found.kind == FolderEntry::Kind::SymbolicLink || found.kind == FolderEntry::Kind::Other)
            return m_folder->Refused(numbered, found);
        // Only a file an earlier run wrote for this very contact: the user's
        // own file, or another person's card, keeps its name.
        if (m_folder->IsEarlierRunsFile(found) && CarriesUid(m_folder->ReadStart(numbered, kUidSearchBytes), uid) &&
            (result = ReplaceEarlier(numbered, found, entry)))
            return *result;
    }
    for (int copy = 2; copy <= kMaxCopies; ++copy) {
        const QString tail = number + QStringLiteral(" (%1)").arg(copy);
        // The base is cut anew for each copy because the tail grows: "12 (2)" takes 6 bytes and
        // "12 (10)" takes 7.
        const QString name = FitFileName(baseName, tail) + tail + kExtension;
        if (m_written.contains(name))
            continue;
        if ((result = CreateNew(name, entry)))
            return *result;
    }
    return Failure(OutputResult::Status::CannotOpen, base + kExtension, EEXIST);
}

bool ContactFileWriter::PrepareUnnamed(const QString &name, const QByteArray &entry,
                                       std::optional<OutputResult> &failure)
{
    m_unnamed = UniqueFd(m_folder->CreateUnnamed());
    if (!m_unnamed.IsValid()) {
        if (NoUnnamedFiles(errno) && !m_folder->IsGone())
            return false;
        failure = Failure(OutputResult::Status::CannotOpen, name, errno);
        return true;
    }
    if (const int error = WriteAll(m_unnamed.Get(), entry.constData(), std::size_t(entry.size()), m_rawWrite)) {
        (void)m_unnamed.Close();
        failure = Failure(OutputResult::Status::WriteFailed, name, error);
    }
    return true;
}

std::optional<OutputResult> ContactFileWriter::CreateNew(const QString &name, const QByteArray &entry)
{
    if (!m_unnamed.IsValid())
        return CreateExclusive(name, entry);
    const int error = m_folder->Link(m_unnamed.Get(), name);
    if (error == 0)
        return Written(name);
    // Linking never overwrites, so one call both tests the name and takes it, with no gap in which
    // another program could slip in.
    if (error == EEXIST)
        return std::nullopt;
    if (error == ENOENT && !m_folder->IsGone()) {
        // No /proc to link from: make named files from now on.
        m_unnamedFiles = false;
        (void)m_unnamed.Close();
        return CreateExclusive(name, entry);
    }
    return Failure(OutputResult::Status::CannotOpen, name, error);
}

std::optional<OutputResult> ContactFileWriter::CreateExclusive(const QString &name, const QByteArray &entry)
{
    UniqueFd file(m_folder->CreateExclusive(name));
    if (!file.IsValid()) {
        if (errno == EEXIST)
            return std::nullopt;
        return Failure(OutputResult::Status::CannotOpen, name, errno);
    }
    if (const int error = WriteAndClose(file, entry, m_rawWrite); error != 0) {
        // Left behind, the partial file would hold the name and look like a finished card.
        m_folder->Remove(name);
        return Failure(OutputResult::Status::WriteFailed, name, error);
    }
    return Written(name);
}

// The new entry is completed under a temporary name before Replace puts it in place, so a failure
// while writing leaves the earlier card as it was. Passing found along lets Replace notice that
// the name no longer holds the file that was inspected.
std::optional<OutputResult> ContactFileWriter::ReplaceEarlier(const QString &name, const FolderEntry &found,
                                                              const QByteArray &entry)
{
    QString tempName;
    if (m_unnamed.IsValid()) {
        // Starting from EEXIST makes the loop run at least once; it then repeats only while the
        // temporary name is taken, at most 100 times, and another error ends it at once.
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            tempName = OutputFolder::TemporaryName();
            error = m_folder->Link(m_unnamed.Get(), tempName);
        }
        if (error != 0)
            return Failure(OutputResult::Status::CannotOpen, name, error);
    } else {
        UniqueFd file(m_folder->CreateTemporary(tempName));
        if (!file.IsValid())
            return Failure(OutputResult::Status::CannotOpen, name, errno);
        if (const int error = WriteAndClose(file, entry, m_rawWrite); error != 0) {
            m_folder->Remove(tempName);
            return Failure(OutputResult::Status::WriteFailed, name, error);
        }
    }
    switch (m_folder->Replace(tempName, name, found)) {
    case PlaceResult::Placed:
        return Written(name);
    // Write takes the empty result as a taken name and goes on to the copies.
    case PlaceResult::NameChanged:
        m_folder->Remove(tempName);
        return std::nullopt;
    case PlaceResult::Failed:
        break;
    }
    // Saved first, because Remove may change errno.
    const int error = errno;
    m_folder->Remove(tempName);
    return Failure(OutputResult::Status::CannotOpen, name, error);
}

OutputResult ContactFileWriter::Failure(OutputResult::Status status, const QString &name, int error) const
{
    return m_folder->Failed(status, name, error);
}

// Each successful path ends here, so the set holds exactly the names this run saved. Write skips
// them, which also keeps them from being replaced, and the run asks through Wrote before it names
// the group cards' file.
OutputResult ContactFileWriter::Written(const QString &name)
{
    m_written.insert(name);
    return OutputResult{OutputResult::Status::Written, name, {}};
}
