/*
 * Gets the workbook stream out of an OLE2 compound document held in memory, using libgsf. The raw
 * bytes are first checked for a malformed root directory entry; then the document is opened, its
 * children are searched by name, and the stream found is read in one piece. The result keeps the
 * libgsf object that its byte pointer depends on. Failures are sorted into damaged,
 * password-protected, and not a workbook at all.
 */
#include "sheet/xls/olestorage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct GObjectUnref {
    void operator()(void *object) const { g_object_unref(object); }
};
using InputPtr = OleWorkbookStream::InputPtr;
using InfilePtr = std::unique_ptr<GsfInfile, GObjectUnref>;

struct GErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

constexpr unsigned char kOle2Signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

SheetError Damaged(const QString &why)
{
    return SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(why));
}

std::uint32_t ReadU32(const char *data, std::uint64_t at)
{
    // The caller must have checked that 4 bytes exist at this offset. Going through unsigned char
    // keeps bytes from 0x80 up from being sign-extended.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data + at);
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// The root directory entry may have no siblings. libgsf follows them anyway
// and never frees what it builds from them, so such a document is refused
// before libgsf sees it.
bool RootEntryHasSiblings(const char *data, std::size_t size)
{
    constexpr std::size_t kHeaderSize = 512;
    constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
    // False here only means that this check found nothing; the document still goes on to libgsf.
    if (size < kHeaderSize)
        return false;
    const unsigned shift = static_cast<unsigned char>(data[0x1E]) | static_cast<unsigned char>(data[0x1F]) << 8;
    // The upper bound also keeps the arithmetic below within 64 bits: the largest sector number
    // plus one is 2^32, and shifted by 30 it is 2^62. Sectors of 2^7 bytes just hold one 128-byte
    // directory entry.
    if (shift < 7 || shift > 30)
        return false; // libgsf refuses such sector sizes itself
    // The header takes the place of one sector, hence the +1. With 512-byte sectors (shift 9) and
    // a directory starting at sector 2, the root entry is at 3 * 512 = 1536.
    const std::uint64_t rootEntry = (std::uint64_t(ReadU32(data, 0x30)) + 1) << shift;
    if (rootEntry + 128 > size)
        return false;
    // The left and right sibling fields of the directory entry.
    return ReadU32(data, rootEntry + 0x44) != kNoStream || ReadU32(data, rootEntry + 0x48) != kNoStream;
}

int FindChild(GsfInfile *root, const char *name)
{
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i) {
        const char *childName = gsf_infile_name_by_index(root, i);
        if (childName && g_ascii_strcasecmp(childName, name) == 0)
            return i;
    }
    return -1;
}

// libgsf reports damaged documents on stderr as well as through its results;
// we report them ourselves, so its messages would only be noise in the
// command-line converter's output.
void SilenceLibraryMessages()
{
    static std::once_flag once;
    // Log handlers apply to the whole process, so they are installed once, even when several
    // threads open their first workbooks together.
    std::call_once(once, [] {
        for (const char *domain : {"libgsf:msole", "libgsf:gsf"}) {
            g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_MASK), [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {},
                nullptr);
        }
    });
}
} // namespace

void OleWorkbookStream::InputUnref::operator()(GsfInput *input) const
{
    g_object_unref(input);
}

bool HasOle2Signature(const char *data, std::size_t size)
{
    // The size is tested first so that memcmp never reads past a shorter buffer.
    return size >= sizeof kOle2Signature && std::memcmp(data, kOle2Signature, sizeof kOle2Signature) == 0;
}

Expected<OleWorkbookStream, SheetError> ReadOleWorkbookStream(const char *data, std::size_t size)
{
    SilenceLibraryMessages();
    if (RootEntryHasSiblings(data, size))
        return Damaged(QStringLiteral("its compound document directory is malformed"));
    // FALSE leaves ownership of the bytes with the caller: libgsf neither copies nor frees them,
    // so they must outlive the returned stream.
    InputPtr source(gsf_input_memory_new(reinterpret_cast<const guint8 *>(data), static_cast<gsf_off_t>(size), FALSE));
    if (!source)
        return Damaged(QStringLiteral("its compound document cannot be opened"));
    GError *rawError = nullptr;
    InfilePtr root(gsf_infile_msole_new(source.get(), &rawError));
    // Taking the error over at once frees it on every path out. Its text is not passed on.
    ErrorPtr error(rawError);
    if (!root)
        return Damaged(QStringLiteral("its compound document structure cannot be read"));

    bool fromBookStream = false;
    int index = FindChild(root.get(), "Workbook");
    if (index < 0) {
        index = FindChild(root.get(), "Book");
        // Set before the outcome is known, which does no harm: if there is no "Book" either, the
        // function returns below without using it.
        fromBookStream = true;
    }
    if (index < 0) {
        // Asked only when no workbook stream was found, so a document that has one is read
        // whatever else it contains.
        if (FindChild(root.get(), "EncryptedPackage") >= 0 || FindChild(root.get(), "EncryptionInfo") >= 0)
            return SheetError::Make(SheetError::Code::Encrypted,
                                    QStringLiteral("The workbook is protected by a password."));
        return SheetError::Make(SheetError::Code::NotAWorkbook,
                                QStringLiteral("The file is a compound document that holds no workbook."));
    }

    InputPtr child(gsf_infile_child_by_index(root.get(), index));
    if (!child)
        return Damaged(QStringLiteral("its workbook stream cannot be opened"));
    const gsf_off_t streamSize = gsf_input_size(child.get());
    // A stream cannot hold more than the whole file; a larger size is a
    // damaged directory entry.
    if (streamSize <= 0 || static_cast<std::size_t>(streamSize) > size)
        return Damaged(QStringLiteral("its workbook stream has an impossible size"));
    // With no buffer passed, libgsf returns a pointer that belongs to the child input. That is why
    // the child moves into the result, while root and source are released on return.
    const guint8 *bytes = gsf_input_read(child.get(), static_cast<size_t>(streamSize), nullptr);
    if (!bytes)
        return Damaged(QStringLiteral("its workbook stream is cut short"));
    return OleWorkbookStream(std::move(child), bytes, static_cast<std::size_t>(streamSize), fromBookStream);
}
