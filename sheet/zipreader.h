#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <zip.h>

#include "core/expected.h"
#include "sheet/sheeterror.h"

struct ZipArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// One entry of the archive, inflated piece by piece. Reading stops with
// TooLarge once the entry inflates past its limit or past a ratio no real
// workbook part reaches, so a zip bomb costs little time and no memory.
class ZipEntryStream {
public:
    ZipEntryStream(std::unique_ptr<zip_file_t, ZipFileCloser> file, std::string partName, std::uint64_t compressedSize,
                   std::uint64_t declaredSize, std::uint64_t maxSize);

    // Fills up to capacity bytes; 0 means the entry has ended.
    [[nodiscard]] Expected<std::size_t, SheetError> Read(char *buffer, std::size_t capacity);

    [[nodiscard]] const std::string &PartName() const { return m_partName; }
    // The size the archive claims, which may be a lie; only for estimates.
    [[nodiscard]] std::uint64_t DeclaredSize() const { return m_declaredSize; }

private:
    std::unique_ptr<zip_file_t, ZipFileCloser> m_file;
    std::string m_partName;
    std::uint64_t m_compressedSize = 0;
    std::uint64_t m_declaredSize = 0;
    std::uint64_t m_maxSize = 0;
    std::uint64_t m_inflated = 0;
};

// A zip archive read straight from memory; nothing from it ever becomes a
// path on disk.
class ZipReader {
public:
    // An archive holding two entries of one name (as Find compares names)
    // is refused as damaged: two readers could each see a different one.
    static Expected<std::unique_ptr<ZipReader>, SheetError> Open(const char *data, std::size_t size);

    // Entries are found as packages spell them in practice: any letter case,
    // '\' or '/' as separator, with or without a leading '/'.
    [[nodiscard]] std::optional<std::uint64_t> Find(std::string_view partName) const;
    [[nodiscard]] bool Contains(std::string_view partName) const { return Find(partName).has_value(); }

    [[nodiscard]] Expected<ZipEntryStream, SheetError> OpenEntry(std::uint64_t index, std::string_view partName,
                                                                 std::uint64_t maxSize) const;
    // Same by name; a missing part is damage.
    [[nodiscard]] Expected<ZipEntryStream, SheetError> OpenPart(std::string_view partName, std::uint64_t maxSize) const;

private:
    explicit ZipReader(std::unique_ptr<zip_t, ZipArchiveCloser> archive);
    // The first name (normalised) that two entries share, if any.
    [[nodiscard]] std::optional<std::string> RepeatedName() const;

    std::unique_ptr<zip_t, ZipArchiveCloser> m_archive;
    std::uint64_t m_entryCount = 0;
};
