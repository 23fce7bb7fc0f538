/*
 * Works out, for each cell format of the styles part, whether it shows a date or time.
 * StylesHandler collects the custom format codes and the format id of each xf in document order
 * while the part is parsed. DateTimeFlags joins the two afterwards, so it must run only once the
 * parse has succeeded. The position in the resulting vector is the style index that cells use, so
 * the order must be kept.
 */
#include "sheet/xlsx/xlsxstyles.h"

#include <charconv>
#include <unordered_map>

#include <QString>

#include "sheet/numberformat.h"
#include "sheet/xlsx/xlsxlimits.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

// Excel allows about 64,000 cell formats; more is not a real workbook.
constexpr std::size_t kMaxCellFormats = 1u << 20;

// Missing, non-numeric and overflowing text all give 0. Parsing stops at the first character that
// is not a digit, so "14x" gives 14.
int ParseFormatId(const char *text)
{
    if (!text)
        return 0;
    const std::string_view view(text);
    int value = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    return result.ec == std::errc() ? value : 0;
}

class StylesHandler : public XmlHandler {
public:
    void StartElement(const XmlName &name, const char **attributes) override
    {
        const std::string_view local = name.local;
        // The section flags matter because numFmt and xf also occur under other parents, and an xf
        // from another list would shift the style indexes.
        if (local == "numFmt" && m_inNumberFormats) {
            const char *code = XmlAttribute(attributes, "formatCode");
            m_formatCodes[ParseFormatId(XmlAttribute(attributes, "numFmtId"))] = QString::fromUtf8(code ? code : "");
        } else if (local == "xf" && m_inCellFormats) {
            // Formats past the cap are dropped, and XlsxStyles::IsDateTime then answers false for
            // their indexes.
            if (m_cellFormatIds.size() < kMaxCellFormats)
                m_cellFormatIds.push_back(ParseFormatId(XmlAttribute(attributes, "numFmtId")));
        } else if (local == "numFmts") {
            m_inNumberFormats = true;
        } else if (local == "cellXfs") {
            m_inCellFormats = true;
        }
    }

    void EndElement(const XmlName &name) override
    {
        if (name.local == "numFmts")
            m_inNumberFormats = false;
        else if (name.local == "cellXfs")
            m_inCellFormats = false;
    }

    void Characters(const char *, int) override {}

    [[nodiscard]] std::vector<bool> DateTimeFlags() const
    {
        // Caches the answer per format id, since many formats share one: ids 0, 14, 14 need two
        // calls of IsDateTimeFormat but still give three flags.
        std::unordered_map<int, bool> byFormatId;
        std::vector<bool> flags;
        flags.reserve(m_cellFormatIds.size());
        for (const int id : m_cellFormatIds) {
            auto known = byFormatId.find(id);
            if (known == byFormatId.end()) {
                const auto code = m_formatCodes.find(id);
                const bool isDate = IsDateTimeFormat(id, code == m_formatCodes.end() ? QStringView() : code->second);
                known = byFormatId.emplace(id, isDate).first;
            }
            flags.push_back(known->second);
        }
        return flags;
    }

private:
    std::unordered_map<int, QString> m_formatCodes;
    std::vector<int> m_cellFormatIds;
    bool m_inNumberFormats = false;
    bool m_inCellFormats = false;
};

} // namespace

Expected<XlsxStyles, SheetError> ReadXlsxStyles(const ZipReader &zip, std::string_view partName)
{
    XlsxStyles styles;
    if (partName.empty() || !zip.Contains(partName))
        return styles;
    StylesHandler handler;
    if (auto error = XmlParser::ParsePart(zip, partName, kMaxSmallPartSize, handler))
        return *error;
    styles.SetDateTimeFlags(handler.DateTimeFlags());
    return styles;
}
