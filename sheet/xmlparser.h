#pragma once

#include <cstdint>
#include <expat.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheeterror.h"

class ZipEntryStream;
class ZipReader;

// Which namespace a name belongs to; transitional and ISO strict spellings
// map to the same value.
enum class XmlNamespace : unsigned char {
    None,
    Spreadsheet,
    OfficeRelationships,
    PackageRelationships,
    ContentTypes,
    MarkupCompatibility,
    OdfOffice,
    OdfTable,
    OdfText,
    OdfStyle,
    OdfManifest,
    OdfCalcExtension,
    Other,
};

struct XmlName {
    XmlNamespace ns = XmlNamespace::None;
    std::string_view local;
};

// The namespace prefixes in scope. Resolving them ourselves over expat's
// plain mode costs far less per element than expat's namespace mode, which
// builds every name as "URI + local name".
class XmlNamespaceScope {
public:
    // Takes the xmlns declarations among an element's attributes.
    void Enter(int depth, const char **attributes);
    void Leave(int depth);
    [[nodiscard]] XmlName Resolve(const char *qualifiedName) const;
    // Attributes without a prefix belong to no namespace, whatever the
    // default namespace is.
    [[nodiscard]] XmlName ResolveAttribute(const char *qualifiedName) const;

private:
    struct Binding {
        std::string prefix;
        XmlNamespace ns;
        int depth;
    };
    [[nodiscard]] XmlNamespace Lookup(std::string_view prefix) const;
    void Forget() const { m_recentCount = 0; }

    std::vector<Binding> m_bindings;
    XmlNamespace m_default = XmlNamespace::None;
    // The last prefixes looked up: OpenDocument parts declare dozens of
    // prefixes but use a handful, so most lookups end here.
    static constexpr std::size_t kRecent = 8;
    mutable std::string_view m_recentPrefix[kRecent];
    mutable XmlNamespace m_recentNs[kRecent] = {};
    mutable std::size_t m_recentCount = 0;
};

// Receives the document's elements. Elements of namespaces we do not know
// (extensions) are skipped with their content, and markup-compatibility
// wrappers are resolved to their fallback, so handlers see plain
// SpreadsheetML. The root element is always reported.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void StartElement(const XmlName &name, const char **attributes) = 0;
    virtual void EndElement(const XmlName &name) = 0;
    virtual void Characters(const char *text, int length) = 0;

protected:
    // Ends the parse; the parse then fails with this error.
    void Fail(SheetError error);
    // Ends the parse early as a success: the rest of the part is not needed.
    void StopEarly();
    // Value of the relationship id attribute (r:id, by namespace), or nullptr.
    [[nodiscard]] const char *RelationshipId(const char **attributes) const;
    // The namespace and local name of an attribute of the current element.
    [[nodiscard]] XmlName AttributeName(const char *qualifiedName) const
    {
        return m_scope->ResolveAttribute(qualifiedName);
    }

private:
    friend class XmlParser;
    XML_Parser m_parser = nullptr;
    const XmlNamespaceScope *m_scope = nullptr;
    std::optional<SheetError> m_failure;
    bool m_stoppedEarly = false;
};

// text without the XML white space (space, tab, CR, LF) around it.
[[nodiscard]] std::string_view TrimXmlSpace(std::string_view text);

// Value of an attribute without namespace prefix, or nullptr.
[[nodiscard]] const char *XmlAttribute(const char **attributes, std::string_view name);

// An expat parser that never loads anything from outside the document: no
// DTD, no external entities, entity expansion bounded.
class XmlParser {
public:
    // Parses one part as it inflates. Errors name the part and, for XML
    // faults, the line.
    [[nodiscard]] static std::optional<SheetError> Parse(ZipEntryStream &stream, XmlHandler &handler);
    // Same for a part found by name; a missing part is damage.
    [[nodiscard]] static std::optional<SheetError> ParsePart(const ZipReader &zip, std::string_view partName,
                                                             std::uint64_t maxSize, XmlHandler &handler);
};
