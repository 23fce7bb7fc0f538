/*
 * Gives access to the parts of a zip archive held in memory and inflates them under size limits.
 * Open builds the reader and refuses archives with repeated names, which lets Find stop at its
 * first match. OpenPart goes through Find and OpenEntry to a ZipEntryStream, whose Read counts the
 * bytes actually produced instead of relying on the declared size. Failures from libzip are turned
 * into a SheetError by EntryError or Damaged.
 */
#include "sheet/zipreader.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace {

// Deflate cannot pass about 1032:1; real workbook parts stay far below 100:1.
constexpr std::uint64_t kMaxRatio = 400;
// Below this, a part may inflate at any ratio: it costs nothing.
constexpr std::uint64_t kRatioFreeSize = 16 * 1024 * 1024;

// Takes a clause without a final full stop, as the message adds its own.
SheetError Damaged(const QString &what)
{
    return SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(what));
}

// Only the checksum and default messages use partName, so it may be empty for the other codes.
SheetError EntryError(int zipError, const std::string &partName)
{
    const QString part = QString::fromStdString(partName);
    switch (zipError) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return SheetError::Make(SheetError::Code::Encrypted,
                                QStringLiteral("The workbook is protected by a password."));
    case ZIP_ER_CRC:
        return Damaged(QStringLiteral("the part %1 fails its checksum").arg(part));
    case ZIP_ER_COMPNOTSUPP:
        return SheetError::Make(SheetError::Code::Unsupported,
                                QStringLiteral("The workbook is compressed with a method that is not supported."));
    case ZIP_ER_MEMORY:
        return SheetError::Make(SheetError::Code::TooLarge,
                                QStringLiteral("The workbook is too large to read in the memory available."));
    default:
        return Damaged(QStringLiteral("the part %1 cannot be unpacked").arg(part));
    }
}

// A part name as packages mean it: no leading separator, '/' for '\\',
// letters in lower case.
std::string NormalPartName(std::string_view name)
{
    // Strips all leading separators and lowers ASCII letters only, leaving other bytes as they
    // are: "\XL\Workbook.xml" becomes "xl/workbook.xml".
    while (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        name.remove_prefix(1);
    std::string normal(name);
    for (char &c : normal) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return normal;
}

bool SamePartName(std::string_view entry, std::string_view wanted)
{
    return NormalPartName(entry) == NormalPartName(wanted);
}

} // namespace

ZipEntryStream::ZipEntryStream(std::unique_ptr<zip_file_t, ZipFileCloser> file, std::string partName,
                               std::uint64_t compressedSize, std::uint64_t declaredSize, std::uint64_t maxSize)
    : m_file(std::move(file)), m_partName(std::move(partName)), m_compressedSize(compressedSize),
      m_declaredSize(declaredSize), m_maxSize(maxSize)
{
}

// Limits are tested after each piece, so an entry gets past them by less than one buffer before it
// is refused. libzip verifies the checksum at the end of the data, so a caller that stops early
// does not learn of a mismatch.
Expected<std::size_t, SheetError> ZipEntryStream::Read(char *buffer, std::size_t capacity)
{
    const zip_int64_t got = zip_fread(m_file.get(), buffer, capacity);
    if (got < 0)
        return EntryError(zip_error_code_zip(zip_file_get_error(m_file.get())), m_partName);
    m_inflated += std::uint64_t(got);
    if (m_inflated > m_maxSize)
        return SheetError::Make(SheetError::Code::TooLarge,
                                QStringLiteral("The workbook is too large: the part %1 unpacks to more than %2 MB.")
                                    .arg(QString::fromStdString(m_partName))
                                    .arg(m_maxSize >> 20));
    // Dividing avoids the overflow that multiplying the compressed size could cause. With 50,000
    // compressed bytes, 20,000,399 inflated bytes give 50,000 and pass, while 20,000,400 give
    // 50,001 and are refused. An unknown compressed size is 0, so such an entry fails soon after
    // kRatioFreeSize.
    if (m_inflated > kRatioFreeSize && m_inflated / kMaxRatio > m_compressedSize)
        return SheetError::Make(SheetError::Code::TooLarge,
                                QStringLiteral("The workbook is too large: the part %1 expands more than %2-fold, "
                                               "which no real workbook does.")
                                    .arg(QString::fromStdString(m_partName))
                                    .arg(kMaxRatio));
    return std::size_t(got);
}

ZipReader::ZipReader(std::unique_ptr<zip_t, ZipArchiveCloser> archive) : m_archive(std::move(archive))
{
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    // libzip reports an error as a negative count; taking it as 0 keeps the loops from running
    // over a huge unsigned number.
    m_entryCount = count > 0 ? std::uint64_t(count) : 0;
}

Expected<std::unique_ptr<ZipReader>, SheetError> ZipReader::Open(const char *data, std::size_t size)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 means that libzip neither copies nor frees the bytes, so data must stay valid as long
    // as the reader and its streams are in use.
    zip_source_t *source = zip_source_buffer_create(data, size, 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return Damaged(QStringLiteral("its zip archive cannot be read"));
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // The code is taken out before zip_error_fini releases the error.
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!archive) {
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        zip_source_free(source);
        if (code == ZIP_ER_MEMORY)
            return EntryError(code, {});
        return Damaged(QStringLiteral("its zip archive cannot be read"));
    }
    // The constructor is private, so make_unique cannot call it. The reader owns the archive from
    // here on, and the return below closes it.
    auto reader = std::unique_ptr<ZipReader>(new ZipReader(std::unique_ptr<zip_t, ZipArchiveCloser>(archive)));
    if (const std::optional<std::string> twice = reader->RepeatedName())
        return Damaged(QStringLiteral("it holds two parts named %1").arg(QString::fromUtf8(twice->c_str())));
    return reader;
}

// Sorting brings equal names together, so comparing neighbours is enough. "xl/A.xml" and
// "/XL/a.xml" count as the same name, and entries without a name count as empty, so two of those
// are a repeat as well.
std::optional<std::string> ZipReader::RepeatedName() const
{
    std::vector<std::string> names;
    names.reserve(m_entryCount);
    for (std::uint64_t i = 0; i < m_entryCount; ++i) {
        const char *name = zip_get_name(m_archive.get(), i, ZIP_FL_ENC_RAW);
        names.push_back(NormalPartName(name ? name : ""));
    }
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice == names.end())
        return std::nullopt;
    return *twice;
}

// Walks all entries and normalises both names for each comparison, so a caller needing a part
// again does better to keep the index for OpenEntry.
std::optional<std::uint64_t> ZipReader::Find(std::string_view partName) const
{
    for (std::uint64_t i = 0; i < m_entryCount; ++i) {
        const char *name = zip_get_name(m_archive.get(), i, ZIP_FL_ENC_RAW);
        if (name && SamePartName(name, partName))
            return i;
    }
    return std::nullopt;
}

// The index alone picks the entry; partName serves the messages. The stream reads through this
// archive, so the reader must outlive it.
Expected<ZipEntryStream, SheetError> ZipReader::OpenEntry(std::uint64_t index, std::string_view partName,
                                                          std::uint64_t maxSize) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive.get(), index, 0, &stat) != 0)
        return EntryError(zip_error_code_zip(zip_get_error(m_archive.get())), std::string(partName));
    zip_file_t *file = zip_fopen_index(m_archive.get(), index, 0);
    if (!file)
        return EntryError(zip_error_code_zip(zip_get_error(m_archive.get())), std::string(partName));
    // libzip marks which fields it filled in; a size it does not know becomes 0.
    const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    return ZipEntryStream(std::unique_ptr<zip_file_t, ZipFileCloser>(file), std::string(partName), compressed, declared,
                          maxSize);
}

// The declared size is not compared with maxSize here; the limit takes effect in Read.
Expected<ZipEntryStream, SheetError> ZipReader::OpenPart(std::string_view partName, std::uint64_t maxSize) const
{
    const std::optional<std::uint64_t> index = Find(partName);
    if (!index)
        return Damaged(QStringLiteral("the part %1 is missing").arg(QString::fromUtf8(partName)));
    return OpenEntry(*index, partName, maxSize);
}
