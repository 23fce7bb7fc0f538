/*
 * Tells from a zip package's mimetype entry and manifest whether it is OpenDocument and whether it
 * is a spreadsheet that can be read. IsOpenDocumentPackage gives a quick yes or no, while
 * CheckOdsPackage returns the error that stops a read, or nothing when the package passes. Both
 * start from MimetypeOf; the check then has XmlParser feed the manifest to a ManifestHandler,
 * whose two fields hold what was found.
 */
#include "sheet/ods/odspackage.h"

#include <string>
#include <string_view>

#include "sheet/readlimits.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

constexpr std::string_view kOdfMediaPrefix = "application/vnd.oasis.opendocument.";
// The mimetype entry is one short line; anything longer is not one.
constexpr std::size_t kMaxMimetypeBytes = 256;

// The media type the mimetype entry names, or nothing without one.
Expected<std::optional<std::string>, SheetError> MimetypeOf(const ZipReader &zip)
{
    const std::optional<std::uint64_t> index = zip.Find("mimetype");
    if (!index)
        return std::optional<std::string>();
    auto stream = zip.OpenEntry(*index, "mimetype", kMaxMimetypeBytes);
    if (!stream)
        return stream.Error();
    char buffer[kMaxMimetypeBytes];
    std::size_t filled = 0;
    // A read may deliver fewer bytes than asked for, so the loop goes on until a read returns zero
    // or the buffer is full.
    while (filled < sizeof buffer) {
        auto got = stream.Value().Read(buffer + filled, sizeof buffer - filled);
        if (!got)
            return got.Error();
        if (got.Value() == 0)
            break;
        filled += got.Value();
    }
    // A trailing line break or space would defeat the exact comparison in IsSpreadsheetType.
    std::string_view type(buffer, filled);
    while (!type.empty() && (type.back() == '\n' || type.back() == '\r' || type.back() == ' '))
        type.remove_suffix(1);
    return std::optional<std::string>(std::string(type));
}

// META-INF/manifest.xml: the package's own media type, and any sign of
// encryption.
class ManifestHandler : public XmlHandler {
public:
    void StartElement(const XmlName &name, const char **attributes) override
    {
        if (name.ns != XmlNamespace::OdfManifest)
            return;
        if (name.local == "encryption-data") {
            encrypted = true;
            // Nothing later in the manifest can change the outcome. The media type may still be
            // unset here, so callers test encrypted first.
            StopEarly();
        } else if (name.local == "file-entry") {
            const char *path = nullptr;
            const char *type = nullptr;
            // Names and values alternate in one null-terminated array, hence the step of two.
            for (const char **attribute = attributes; *attribute; attribute += 2) {
                const XmlName attributeName = AttributeName(attribute[0]);
                if (attributeName.ns != XmlNamespace::OdfManifest)
                    continue;
                if (attributeName.local == "full-path")
                    path = attribute[1];
                else if (attributeName.local == "media-type")
                    type = attribute[1];
            }
            // The path "/" stands for the package itself; other entries describe single parts. The
            // test waits until after the loop because the attributes can come in either order.
            if (path && type && std::string_view(path) == "/")
                mediaType = type;
        }
    }
    void EndElement(const XmlName &) override {}
    void Characters(const char *, int) override {}

    bool encrypted = false;
    std::optional<std::string> mediaType;
};

bool IsSpreadsheetType(std::string_view type)
{
    return type == "application/vnd.oasis.opendocument.spreadsheet" ||
           type == "application/vnd.oasis.opendocument.spreadsheet-template";
}

} // namespace

bool IsOpenDocumentPackage(const ZipReader &zip)
{
    const auto mimetype = MimetypeOf(zip);
    // A mimetype entry that could be read decides alone. If it is absent or unreadable, the part
    // names decide; CheckOdsPackage instead returns the read error.
    if (mimetype && mimetype.Value())
        return mimetype.Value()->starts_with(kOdfMediaPrefix);
    return zip.Contains("content.xml") && zip.Contains("META-INF/manifest.xml");
}

std::optional<SheetError> CheckOdsPackage(const ZipReader &zip)
{
    auto mimetype = MimetypeOf(zip);
    if (!mimetype)
        return mimetype.Error();
    std::optional<std::string> mediaType = mimetype.Value();

    // Parsed even when the mimetype entry gave a type, since encryption is recorded only here.
    if (zip.Contains("META-INF/manifest.xml")) {
        ManifestHandler manifest;
        if (auto error = XmlParser::ParsePart(zip, "META-INF/manifest.xml", kMaxSmallPartSize, manifest))
            return error;
        if (manifest.encrypted)
            return SheetError::Make(SheetError::Code::Encrypted,
                                    QStringLiteral("The workbook is protected by a password."));
        if (!mediaType)
            mediaType = manifest.mediaType;
    }
    // A package that names no type in either place passes.
    if (mediaType && !IsSpreadsheetType(*mediaType))
        return SheetError::Make(SheetError::Code::NotAWorkbook,
                                QStringLiteral("The file is an OpenDocument document but not a spreadsheet."));
    return std::nullopt;
}
