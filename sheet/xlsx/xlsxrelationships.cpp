/*
 * Reads the relationships of a package part and answers questions about them.
 * ReadXlsxRelationships derives the name of the .rels part from the source part, parses it, and
 * has ResolveXlsxTarget turn each kept target into a full part name, so callers can look parts up
 * in the zip without knowing where the link stood. The lookup by type works on the resulting list,
 * in file order.
 */
#include "sheet/xlsx/xlsxrelationships.h"

#include "sheet/xlsx/xlsxescapes.h"
#include "sheet/xlsx/xlsxlimits.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

class RelationshipsHandler : public XmlHandler {
public:
    explicit RelationshipsHandler(std::string_view sourcePart) : m_sourcePart(sourcePart) {}

    void StartElement(const XmlName &name, const char **attributes) override
    {
        if (name.local != "Relationship")
            return;
        const char *id = XmlAttribute(attributes, "Id");
        const char *type = XmlAttribute(attributes, "Type");
        const char *target = XmlAttribute(attributes, "Target");
        const char *mode = XmlAttribute(attributes, "TargetMode");
        // Entries that lack a needed attribute are skipped, not reported. External targets lie
        // outside the package and name no part in the zip.
        if (!id || !type || !target || (mode && std::string_view(mode) == "External"))
            return;
        m_relationships.push_back({id, type, ResolveXlsxTarget(m_sourcePart, target)});
    }
    void EndElement(const XmlName &) override {}
    void Characters(const char *, int) override {}

    std::vector<XlsxRelationship> m_relationships;

private:
    std::string_view m_sourcePart;
};

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name gives "_rels/.rels".
std::string RelationshipsPartOf(std::string_view part)
{
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
    std::string result(folder);
    result += "_rels/";
    result += file;
    result += ".rels";
    return result;
}

} // namespace

Expected<std::vector<XlsxRelationship>, SheetError> ReadXlsxRelationships(const ZipReader &zip,
                                                                          std::string_view sourcePart)
{
    const std::string relsPart = RelationshipsPartOf(sourcePart);
    if (!zip.Contains(relsPart))
        return std::vector<XlsxRelationship>();
    RelationshipsHandler handler(sourcePart);
    if (auto error = XmlParser::ParsePart(zip, relsPart, kMaxSmallPartSize, handler))
        return *error;
    // A member is not moved implicitly on return; without std::move the list would be copied.
    return std::move(handler.m_relationships);
}

bool XlsxRelationshipTypeIs(std::string_view type, std::string_view name)
{
    // The slash before the name is required: a type ending in "/worksheet" matches "worksheet" but
    // not "sheet". The strict size test keeps the index of that slash in range.
    return type.size() > name.size() && type.substr(type.size() - name.size()) == name &&
           type[type.size() - name.size() - 1] == '/';
}

const XlsxRelationship *FindXlsxRelationshipOfType(const std::vector<XlsxRelationship> &relationships,
                                                   std::string_view typeName)
{
    for (const XlsxRelationship &relationship : relationships) {
        if (XlsxRelationshipTypeIs(relationship.type, typeName))
            return &relationship;
    }
    return nullptr;
}

std::string ResolveXlsxTarget(std::string_view sourcePart, std::string_view target)
{
    std::string decoded;
    decoded.reserve(target.size());
    for (std::size_t i = 0; i < target.size(); ++i) {
        // Yields -1 past the end, so a cut-off escape such as "%4" is copied as it stands.
        const auto digitAt = [&target](std::size_t at) {
            return at < target.size() ? HexDigitValue(static_cast<unsigned char>(target[at])) : -1;
        };
        if (target[i] == '%' && digitAt(i + 1) >= 0 && digitAt(i + 2) >= 0) {
            // Escapes are decoded before the path is split, so "%2E%2E" acts as "..".
            decoded += char(digitAt(i + 1) * 16 + digitAt(i + 2));
            i += 2;
        } else {
            decoded += target[i] == '\\' ? '/' : target[i];
        }
    }

    // These views point into decoded and sourcePart, neither of which may change until the result
    // is joined.
    std::vector<std::string_view> segments;
    const auto push = [&segments](std::string_view path) {
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos)
                end = path.size();
            const std::string_view segment = path.substr(start, end - start);
            if (segment == "..") {
                // A ".." at the top has nothing to remove and is dropped, so the result cannot
                // climb above the package root.
                if (!segments.empty())
                    segments.pop_back();
            } else if (!segment.empty() && segment != ".") {
                segments.push_back(segment);
            }
            start = end + 1;
        }
    };
    // A relative target starts from the folder of its source: "../media/a.png" in
    // "xl/drawings/b.xml" gives "xl/media/a.png". A leading slash skips this step.
    if (decoded.empty() || decoded.front() != '/') {
        const std::size_t slash = sourcePart.rfind('/');
        if (slash != std::string_view::npos)
            push(sourcePart.substr(0, slash));
    }
    push(decoded);

    std::string result;
    for (const std::string_view segment : segments) {
        if (!result.empty())
            result += '/';
        result += segment;
    }
    return result;
}
