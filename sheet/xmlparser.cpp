/*
 * Feeds a zip entry chunk by chunk through expat in plain mode and passes the elements to an
 * XmlHandler with their prefixes already resolved to XmlNamespace values. The expat callbacks
 * share one Session on Parse's stack, which holds the prefix scope, the element depth and the skip
 * state. A start tag enters its declarations into the scope before its name is resolved, and the
 * matching end tag resolves its name before they are dropped. Handlers stop a parse through flags
 * on themselves, which Parse reads once expat returns.
 */
#include "sheet/xmlparser.h"

#include <cstring>

#include <QString>

#include "sheet/zipreader.h"

namespace {

constexpr int kChunkSize = 256 * 1024;
// Prefixes in scope at once; more would make each lookup slow, and no
// workbook part declares more than a few dozen.
constexpr std::size_t kMaxBindings = 256;

// XML_Parser is a pointer to XML_ParserStruct, so a unique_ptr to the struct with this deleter
// yields the handle from get() and frees it on each return path.
struct ParserDeleter {
    void operator()(XML_ParserStruct *parser) const { XML_ParserFree(parser); }
};

struct KnownNamespace {
    std::string_view uri;
    XmlNamespace ns;
};

// URIs are compared exactly, case included. A URI absent here becomes Other, and OnStart then
// drops such elements below the root with their content.
constexpr KnownNamespace kKnownNamespaces[] = {
    {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", XmlNamespace::Spreadsheet},
    {"http://purl.oclc.org/ooxml/spreadsheetml/main", XmlNamespace::Spreadsheet},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", XmlNamespace::OfficeRelationships},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", XmlNamespace::OfficeRelationships},
    {"http://schemas.openxmlformats.org/package/2006/relationships", XmlNamespace::PackageRelationships},
    {"http://schemas.openxmlformats.org/package/2006/content-types", XmlNamespace::ContentTypes},
    {"http://schemas.openxmlformats.org/markup-compatibility/2006", XmlNamespace::MarkupCompatibility},
    {"urn:oasis:names:tc:opendocument:xmlns:office:1.0", XmlNamespace::OdfOffice},
    {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", XmlNamespace::OdfTable},
    {"urn:oasis:names:tc:opendocument:xmlns:text:1.0", XmlNamespace::OdfText},
    {"urn:oasis:names:tc:opendocument:xmlns:style:1.0", XmlNamespace::OdfStyle},
    {"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0", XmlNamespace::OdfManifest},
    {"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0", XmlNamespace::OdfCalcExtension},
};

XmlNamespace NamespaceOf(std::string_view uri)
{
    // An empty URI, as in xmlns="", undeclares the default namespace, so it has to give None
    // rather than Other.
    if (uri.empty())
        return XmlNamespace::None;
    for (const KnownNamespace &known : kKnownNamespaces) {
        if (known.uri == uri)
            return known.ns;
    }
    return XmlNamespace::Other;
}

// Whether attribute is exactly name, without measuring it first.
bool SameName(const char *attribute, std::string_view name)
{
    // strncmp stops at the attribute's terminator, so the index after it is reached only when the
    // attribute has at least name.size() characters. For the name "r", the attribute "ref" matches
    // one character and then fails on 'e'.
    return std::strncmp(attribute, name.data(), name.size()) == 0 && attribute[name.size()] == '\0';
}

// Parse state shared with the expat callbacks.
struct Session {
    XmlHandler *handler = nullptr;
    XML_Parser parser = nullptr;
    XmlNamespaceScope scope;
    // Open elements, skipped ones included; the root is at depth 1.
    int depth = 0;
    // While > 0, elements are being skipped down to this depth.
    int skipUntilDepth = 0;
    bool sawDoctype = false;
};

} // namespace

// Bindings are pushed in document order, so their depths never decrease along the vector; Leave
// and Lookup both depend on that.
void XmlNamespaceScope::Enter(int depth, const char **attributes)
{
    for (; *attributes; attributes += 2) {
        const char *name = attributes[0];
        if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0 || m_bindings.size() >= kMaxBindings)
            continue;
        if (name[5] == '\0') {
            m_bindings.push_back({std::string(), NamespaceOf(attributes[1]), depth});
            m_default = m_bindings.back().ns;
            // The push may reallocate the vector and move short strings held inside the bindings,
            // which would leave the remembered views dangling. It may also shadow a remembered
            // prefix.
            Forget();
        } else if (name[5] == ':') {
            // Skips the six characters of "xmlns:", so xmlns:r is stored as "r".
            m_bindings.push_back({std::string(name + 6), NamespaceOf(attributes[1]), depth});
            Forget();
        }
    }
}

void XmlNamespaceScope::Leave(int depth)
{
    bool changed = false;
    // With bindings at depths 1, 1 and 3, Leave(3) pops one and Leave(2) pops nothing, so an
    // element without declarations keeps the remembered lookups.
    while (!m_bindings.empty() && m_bindings.back().depth >= depth) {
        m_bindings.pop_back();
        changed = true;
    }
    if (changed) {
        // Must come before Lookup, which would otherwise compare against views into the popped
        // bindings. Lookup then finds the enclosing default namespace, or None.
        Forget();
        m_default = Lookup({});
    }
}

XmlNamespace XmlNamespaceScope::Lookup(std::string_view prefix) const
{
    for (std::size_t i = 0; i < m_recentCount; ++i) {
        if (m_recentPrefix[i] == prefix)
            return m_recentNs[i];
    }
    // Result for a prefix with no binding: no prefix means no namespace, an undeclared one counts
    // as unknown.
    XmlNamespace ns = prefix.empty() ? XmlNamespace::None : XmlNamespace::Other;
    // Searched from the innermost binding outwards, so a redeclared prefix hides the outer one
    // until its element ends.
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
        if (it->prefix == prefix) {
            ns = it->ns;
            // Remembered by the binding's own text, which lives as long as
            // the binding; an unbound prefix is not remembered.
            if (m_recentCount < kRecent) {
                m_recentPrefix[m_recentCount] = it->prefix;
                m_recentNs[m_recentCount++] = ns;
            }
            break;
        }
    }
    return ns;
}

// Finds the colon and the end in a single scan. The local name is a view into qualifiedName and
// lives no longer than that.
XmlName XmlNamespaceScope::Resolve(const char *qualifiedName) const
{
    const char *colon = nullptr;
    const char *end = qualifiedName;
    for (; *end; ++end) {
        if (*end == ':')
            colon = end;
    }
    if (!colon)
        return {m_default, std::string_view(qualifiedName, std::size_t(end - qualifiedName))};
    return {Lookup(std::string_view(qualifiedName, std::size_t(colon - qualifiedName))),
            std::string_view(colon + 1, std::size_t(end - colon - 1))};
}

XmlName XmlNamespaceScope::ResolveAttribute(const char *qualifiedName) const
{
    const char *colon = std::strchr(qualifiedName, ':');
    if (!colon)
        return {XmlNamespace::None, std::string_view(qualifiedName)};
    return {Lookup(std::string_view(qualifiedName, std::size_t(colon - qualifiedName))), std::string_view(colon + 1)};
}

void XmlHandler::Fail(SheetError error)
{
    // The first error wins; expat may still deliver a callback after being stopped, and a later
    // Fail must not replace the cause.
    if (!m_failure)
        m_failure = std::move(error);
    XML_StopParser(m_parser, XML_FALSE);
}

void XmlHandler::StopEarly()
{
    m_stoppedEarly = true;
    XML_StopParser(m_parser, XML_FALSE);
}

// Matches by namespace, so the prefix can be anything bound to the relationships URI. Call it from
// StartElement, while the element's own declarations are in scope.
const char *XmlHandler::RelationshipId(const char **attributes) const
{
    for (; *attributes; attributes += 2) {
        if (!std::strchr(attributes[0], ':'))
            continue;
        const XmlName name = m_scope->Resolve(attributes[0]);
        if (name.ns == XmlNamespace::OfficeRelationships && name.local == "id")
            return attributes[1];
    }
    return nullptr;
}

// Returns a view into the same text, empty if there is nothing but white space: " 12\n" gives
// "12".
std::string_view TrimXmlSpace(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Names arrive as written, so "id" does not match "r:id". An empty value gives an empty string,
// not nullptr; the pointer belongs to expat and is good only during the callback.
const char *XmlAttribute(const char **attributes, std::string_view name)
{
    for (; *attributes; attributes += 2) {
        if (SameName(attributes[0], name))
            return attributes[1];
    }
    return nullptr;
}

namespace {

void OnStart(void *userData, const XML_Char *rawName, const XML_Char **attributes)
{
    auto *session = static_cast<Session *>(userData);
    // Counted even while skipping, so that OnEnd can tell the end of the skipped element from the
    // ends of its descendants.
    const int depth = ++session->depth;
    if (session->skipUntilDepth)
        return;
    session->scope.Enter(depth, attributes);
    const XmlName name = session->scope.Resolve(rawName);
    if (depth > 1) {
        // Skipping Choice while letting its wrapper and Fallback through leaves the fallback
        // content as the one reported.
        if (name.ns == XmlNamespace::Other ||
            (name.ns == XmlNamespace::MarkupCompatibility && name.local == "Choice")) {
            session->skipUntilDepth = depth;
            // OnEnd returns early for a skipped element, so its declarations have to be dropped
            // here.
            session->scope.Leave(depth);
            return;
        }
        // The wrapper is not reported, but its declarations stay in scope for its children until
        // OnEnd.
        if (name.ns == XmlNamespace::MarkupCompatibility)
            return;
    }
    session->handler->StartElement(name, attributes);
}

void OnEnd(void *userData, const XML_Char *rawName)
{
    auto *session = static_cast<Session *>(userData);
    const int depth = session->depth--;
    if (session->skipUntilDepth) {
        // If an element at depth 3 is skipped, an end at depth 4 changes nothing and the end at
        // depth 3 resumes reporting, itself unreported.
        if (depth == session->skipUntilDepth)
            session->skipUntilDepth = 0;
        return;
    }
    // Resolved before Leave, since the element's prefix may be declared on the element itself.
    const XmlName name = session->scope.Resolve(rawName);
    if (depth == 1 || name.ns != XmlNamespace::MarkupCompatibility)
        session->handler->EndElement(name);
    session->scope.Leave(depth);
}

void OnCharacters(void *userData, const XML_Char *text, int length)
{
    auto *session = static_cast<Session *>(userData);
    if (!session->skipUntilDepth)
        session->handler->Characters(text, length);
}

void OnDoctype(void *userData, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    // Workbook parts never carry a DTD; one here is an entity-expansion or
    // external-entity attack, refused before expat reads its declarations.
    auto *session = static_cast<Session *>(userData);
    session->sawDoctype = true;
    XML_StopParser(session->parser, XML_FALSE);
}

} // namespace

std::optional<SheetError> XmlParser::Parse(ZipEntryStream &stream, XmlHandler &handler)
{
    const QString part = QString::fromStdString(stream.PartName());
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser)
        return SheetError::Make(SheetError::Code::TooLarge,
                                QStringLiteral("The workbook is too large to read in the memory available."));
    Session session;
    session.handler = &handler;
    session.parser = parser.get();
    // The handler's parser and scope pointers are valid only while this call runs. Clearing the
    // two results lets one handler serve several parses, though its own state is not reset.
    handler.m_parser = parser.get();
    handler.m_scope = &session.scope;
    handler.m_failure.reset();
    handler.m_stoppedEarly = false;

    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), 8 * 1024 * 1024);
    XML_SetUserData(parser.get(), &session);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);

    for (;;) {
        // The entry inflates straight into expat's buffer, which saves a copy. Read returns at
        // most kChunkSize bytes, so the count fits an int.
        void *buffer = XML_GetBuffer(parser.get(), kChunkSize);
        if (!buffer)
            return SheetError::Make(SheetError::Code::TooLarge,
                                    QStringLiteral("The workbook is too large to read in the memory available."));
        auto got = stream.Read(static_cast<char *>(buffer), kChunkSize);
        if (!got)
            return got.Error();
        // The empty final chunk tells expat that the input is complete, which is how a truncated
        // document is detected.
        const bool last = got.Value() == 0;
        if (XML_ParseBuffer(parser.get(), int(got.Value()), last) != XML_STATUS_ERROR) {
            if (last)
                return std::nullopt;
            continue;
        }
        // A stopped parser also returns XML_STATUS_ERROR, so the deliberate stops are sorted out
        // before expat's own code is read; otherwise StopEarly would be reported as malformed XML.
        if (handler.m_failure)
            return handler.m_failure;
        if (handler.m_stoppedEarly)
            return std::nullopt;
        if (session.sawDoctype)
            return SheetError::Make(SheetError::Code::Corrupt,
                                    QStringLiteral("The workbook is damaged: the part %1 contains a document type "
                                                   "declaration, which workbooks never have.")
                                        .arg(part));
        const XML_Error code = XML_GetErrorCode(parser.get());
        if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
            return SheetError::Make(SheetError::Code::TooLarge,
                                    QStringLiteral("The workbook is too large: the part %1 expands its entities "
                                                   "beyond any real workbook.")
                                        .arg(part));
        return SheetError::Make(SheetError::Code::Corrupt,
                                QStringLiteral("The workbook is damaged: the part %1 is not well-formed XML (line %2).")
                                    .arg(part)
                                    .arg(qulonglong(XML_GetCurrentLineNumber(parser.get()))));
    }
}

// Exceeding maxSize surfaces during Parse, as the stream checks it while inflating.
std::optional<SheetError> XmlParser::ParsePart(const ZipReader &zip, std::string_view partName, std::uint64_t maxSize,
                                               XmlHandler &handler)
{
    auto stream = zip.OpenPart(partName, maxSize);
    if (!stream)
        return stream.Error();
    return Parse(stream.Value(), handler);
}
