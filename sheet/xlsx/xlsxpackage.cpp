/*
 * Finds the parts of an .xlsx package that the sheet reader needs, going from the package's
 * relationships to the main part and from there to the chosen sheet. The main part's name and
 * content type are checked before its XML is parsed, so binary workbooks and other document types
 * get an error of their own. WorkbookHandler then collects the sheet list with a relationship id
 * per sheet, and the workbook's own relationships turn the chosen id into a part name. Control
 * runs straight through ReadXlsxPackage, which returns at the first error.
 */
#include "sheet/xlsx/xlsxpackage.h"

#include <cctype>
#include <optional>
#include <vector>

#include "sheet/xlsx/xlsxlimits.h"
#include "sheet/xlsx/xlsxrelationships.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

SheetError NotASpreadsheet()
{
    return SheetError::Make(SheetError::Code::NotAWorkbook,
                            QStringLiteral("The file is a zip archive but not a spreadsheet workbook."));
}

SheetError BinaryWorkbook()
{
    return SheetError::Make(SheetError::Code::Unsupported,
                            QStringLiteral("The workbook is in the binary .xlsb format, which is not supported."));
}

SheetError Damaged(const QString &what)
{
    return SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(what));
}

// Compares byte by byte, so only the letters tolower knows are matched without regard to case; a
// text shorter than the suffix never matches.
bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    text = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char, which bytes above 127 become
        // where char is signed.
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    }
    return true;
}

// Leading slashes are dropped, so "/xl/Workbook.xml" equals "xl/workbook.xml". With both lengths
// equal, the suffix test covers the whole name.
bool SamePartNoCase(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.front() == '/')
        a.remove_prefix(1);
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    return a.size() == b.size() && EndsWithNoCase(a, b);
}

// The content type [Content_Types].xml gives one part, if it gives one.
class ContentTypesHandler : public XmlHandler {
public:
    // Keeps only a view of the part name, so the caller's string must outlive the handler.
    explicit ContentTypesHandler(std::string_view part) : m_part(part) {}

    void StartElement(const XmlName &name, const char **attributes) override
    {
        const char *type = XmlAttribute(attributes, "ContentType");
        if (!type)
            return;
        if (name.local == "Override") {
            const char *partName = XmlAttribute(attributes, "PartName");
            if (partName && SamePartNoCase(partName, m_part))
                m_override = type;
        } else if (name.local == "Default") {
            const char *extension = XmlAttribute(attributes, "Extension");
            // The dot is put in front so that only a whole extension matches: "xml" fits
            // "xl/workbook.xml", but "ml" does not. The first matching Default wins.
            if (extension && !m_default && EndsWithNoCase(m_part, std::string(".") + extension))
                m_default = type;
        }
    }
    void EndElement(const XmlName &) override {}
    void Characters(const char *, int) override {}

    // An Override for the part beats a Default for its extension, whichever comes first in the
    // XML.
    [[nodiscard]] std::optional<std::string> ContentType() const { return m_override ? m_override : m_default; }

private:
    std::string_view m_part;
    std::optional<std::string> m_override;
    std::optional<std::string> m_default;
};

// workbook.xml: the date system and the entries of <sheets>.
class WorkbookHandler : public XmlHandler {
public:
    void StartElement(const XmlName &name, const char **attributes) override
    {
        // Only the root element sees depth 0; EndElement counts back down. A root other than
        // "workbook" ends the parse, and ReadXlsxPackage then reports that the file is not a
        // spreadsheet.
        if (m_depth++ == 0) {
            m_isWorkbook = name.local == "workbook";
            if (!m_isWorkbook)
                StopEarly();
            return;
        }
        if (name.local == "workbookPr") {
            const char *date1904 = XmlAttribute(attributes, "date1904");
            // A missing attribute or another value leaves the 1900 date system in force.
            m_date1904 = date1904 && (std::string_view(date1904) == "1" || std::string_view(date1904) == "true");
        } else if (name.local == "sheets") {
            m_inSheets = true;
        } else if (name.local == "sheet" && m_inSheets) {
            const char *sheetName = XmlAttribute(attributes, "name");
            const char *id = RelationshipId(attributes);
            const char *state = XmlAttribute(attributes, "state");
            // This list and m_relationshipIds grow together, so one index serves both; a missing
            // id is stored as an empty string to keep them aligned. The flag is set for a state
            // other than "visible", such as "hidden", and stays false when there is no state.
            m_sheets.append(
                {QString::fromUtf8(sheetName ? sheetName : ""), state && std::string_view(state) != "visible"});
            m_relationshipIds.emplace_back(id ? id : "");
        }
    }
    void EndElement(const XmlName &name) override
    {
        --m_depth;
        if (name.local == "sheets")
            m_inSheets = false;
    }
    void Characters(const char *, int) override {}

    bool m_isWorkbook = false;
    bool m_date1904 = false;
    SheetList m_sheets;
    std::vector<std::string> m_relationshipIds;

private:
    int m_depth = 0;
    bool m_inSheets = false;
};

// The package's main part, or the error that says why there is none.
Expected<std::string, SheetError> FindWorkbookPart(const ZipReader &zip)
{
    // The empty source part asks for the relationships of the package itself.
    auto packageRelationships = ReadXlsxRelationships(zip, "");
    if (!packageRelationships)
        return packageRelationships.Error();
    if (const XlsxRelationship *main = FindXlsxRelationshipOfType(packageRelationships.Value(), "officeDocument"))
        return main->target;
    // Without an officeDocument relationship, the usual part names are tried before giving up.
    if (zip.Contains("xl/workbook.xml"))
        return std::string("xl/workbook.xml");
    if (zip.Contains("xl/workbook.bin"))
        return BinaryWorkbook();
    return NotASpreadsheet();
}

// Returns an error only on evidence against the workbook: a package that gives no type for the
// part passes.
std::optional<SheetError> CheckContentType(const ZipReader &zip, std::string_view workbookPart)
{
    if (EndsWithNoCase(workbookPart, ".bin"))
        return BinaryWorkbook();
    if (!zip.Contains("[Content_Types].xml"))
        return std::nullopt;
    ContentTypesHandler handler(workbookPart);
    if (auto error = XmlParser::ParsePart(zip, "[Content_Types].xml", kMaxSmallPartSize, handler))
        return error;
    const std::optional<std::string> type = handler.ContentType();
    if (!type)
        return std::nullopt;
    // Has to precede the next test, because the .xlsb type
    // "application/vnd.ms-excel.sheet.binary.macroEnabled.main" also contains "ms-excel" and would
    // be let through.
    if (type->find(".binary.") != std::string::npos)
        return BinaryWorkbook();
    // Both words are needed: macro-enabled workbooks have a "ms-excel" type without
    // "spreadsheetml".
    if (type->find("spreadsheetml") == std::string::npos && type->find("ms-excel") == std::string::npos)
        return NotASpreadsheet();
    return std::nullopt;
}

} // namespace

Expected<XlsxPackage, SheetError> ReadXlsxPackage(const ZipReader &zip, const QString &sheetChoice)
{
    auto workbookPart = FindWorkbookPart(zip);
    if (!workbookPart)
        return workbookPart.Error();
    const std::string &workbook = workbookPart.Value();
    // A relationship can name a part that the archive lacks, so the target is looked up before
    // use.
    if (!zip.Contains(workbook))
        return Damaged(QStringLiteral("the part %1 is missing").arg(QString::fromStdString(workbook)));
    if (auto error = CheckContentType(zip, workbook))
        return *error;

    WorkbookHandler handler;
    if (auto error = XmlParser::ParsePart(zip, workbook, kMaxSmallPartSize, handler))
        return *error;
    if (!handler.m_isWorkbook)
        return NotASpreadsheet();
    if (handler.m_sheets.isEmpty())
        return Damaged(QStringLiteral("it lists no sheets"));
    const Expected<qsizetype, SheetError> chosen = ChooseSheet(handler.m_sheets, sheetChoice);
    if (!chosen)
        return chosen.Error();

    // The ids in the workbook XML belong to the workbook part's relationships, not to those of the
    // package read earlier.
    auto relationships = ReadXlsxRelationships(zip, workbook);
    if (!relationships)
        return relationships.Error();

    XlsxPackage package;
    package.sheets = handler.m_sheets;
    package.sheetIndex = chosen.Value();
    // The index chosen in the sheet list is valid here because both lists have the same length.
    const std::string &relationshipId = handler.m_relationshipIds[std::size_t(chosen.Value())];
    package.date1904 = handler.m_date1904;
    const XlsxRelationship *sheet = nullptr;
    for (const XlsxRelationship &relationship : relationships.Value()) {
        if (relationship.id == relationshipId) {
            sheet = &relationship;
            break;
        }
    }
    if (!sheet)
        return Damaged(
            QStringLiteral("the part of the sheet \"%1\" is not listed").arg(package.sheets[package.sheetIndex].name));
    // Leaving sheetPart empty tells ReadXlsxWorkbookSheet to return a sheet without cells instead
    // of parsing this part.
    if (!XlsxRelationshipTypeIs(sheet->type, "chartsheet") && !XlsxRelationshipTypeIs(sheet->type, "dialogsheet"))
        package.sheetPart = sheet->target;
    if (const XlsxRelationship *strings = FindXlsxRelationshipOfType(relationships.Value(), "sharedStrings"))
        package.sharedStringsPart = strings->target;
    if (const XlsxRelationship *styles = FindXlsxRelationshipOfType(relationships.Value(), "styles"))
        package.stylesPart = styles->target;
    return package;
}
