/*
 * Streams the shared-string part into the cell store's string pool, one pool entry per <si> item.
 * Text pieces gather in m_text between the start and end of an item, and the end tag checks the
 * limits and hands the text to the store. The count and first index left in XlsxSharedStrings let
 * the sheet parser turn a string number into a pool index.
 */
#include "sheet/xlsx/xlsxsharedstrings.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "sheet/cellstore.h"
#include "sheet/xlsx/xlsxescapes.h"
#include "sheet/xlsx/xlsxlimits.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(CellStore &store, XlsxSharedStrings &strings) : m_store(store), m_strings(strings) {}

    void StartElement(const XmlName &name, const char **attributes) override
    {
        const std::string_view local = name.local;
        if (local == "si") {
            m_inItem = true;
            // Cleared per item and not per <t>, so the runs of a rich text join up.
            m_text.clear();
        } else if (local == "t") {
            // Text outside an item or inside a phonetic run is not captured.
            m_capturing = m_inItem && m_phoneticDepth == 0;
        } else if (local == "rPh") {
            ++m_phoneticDepth;
        } else if (local == "sst") {
            ReserveFor(XmlAttribute(attributes, "uniqueCount"));
        }
    }

    void EndElement(const XmlName &name) override
    {
        const std::string_view local = name.local;
        if (local == "t") {
            m_capturing = false;
        } else if (local == "rPh") {
            --m_phoneticDepth;
        } else if (local == "si" && m_inItem) {
            m_inItem = false;
            // Tested before the item is added, so exactly kMaxXlsxSharedStrings items are accepted
            // and the next one fails.
            if (m_strings.count >= kMaxXlsxSharedStrings) {
                Fail(SheetError::Make(SheetError::Code::TooLarge,
                                      QStringLiteral("The workbook is too large: it has more than %1 shared strings.")
                                          .arg(kMaxXlsxSharedStrings)));
                return;
            }
            // Adds up the UTF-8 bytes as they stand in the XML, before escapes are decoded.
            m_textBytes += m_text.size();
            if (m_textBytes > kMaxSheetTextBytes) {
                Fail(SheetError::Make(
                    SheetError::Code::TooLarge,
                    QStringLiteral("The workbook is too large: its shared strings hold more than %1 MB "
                                   "of text.")
                        .arg(kMaxSheetTextBytes >> 20)));
                return;
            }
            // Escapes and a leading byte-order mark (which the text leaves
            // out) take the decoding way; everything else goes in as it is.
            if (MayHoldXlsxEscapes(m_text) || m_text.starts_with("\xEF\xBB\xBF"))
                m_store.AddString(XlsxTextToString(m_text));
            else
                m_store.AddUtf8String(m_text);
            // Empty items count too: cells name strings by position, and skipping one would shift
            // all that follow.
            ++m_strings.count;
        }
    }

    void Characters(const char *text, int length) override
    {
        if (!m_capturing)
            return;
        // Checked before appending, so m_text never grows past the limit even when the text
        // arrives in many pieces.
        if (m_text.size() + std::size_t(length) > kMaxCellTextBytes) {
            m_capturing = false;
            Fail(SheetError::Make(SheetError::Code::TooLarge,
                                  QStringLiteral("The workbook is too large: a shared string holds more than %1 MB of "
                                                 "text.")
                                      .arg(kMaxCellTextBytes >> 20)));
            return;
        }
        m_text.append(text, std::size_t(length));
    }

private:
    void ReserveFor(const char *countText)
    {
        if (!countText)
            return;
        // Stays 0 when the attribute is not a number. A uniqueCount of 4000000000 is cut to
        // 1048576 below.
        std::uint32_t count = 0;
        const std::string_view text(countText);
        std::from_chars(text.data(), text.data() + text.size(), count);
        // The count is only a hint (some writers get it wrong); a false one
        // must not reserve much.
        m_store.ReserveStrings(m_store.StringCount() + std::min<std::uint32_t>(count, 1u << 20));
    }

    CellStore &m_store;
    XlsxSharedStrings &m_strings;
    std::string m_text;
    std::uint64_t m_textBytes = 0;
    int m_phoneticDepth = 0;
    bool m_inItem = false;
    bool m_capturing = false;
};

} // namespace

std::optional<SheetError> ReadXlsxSharedStrings(const ZipReader &zip, std::string_view partName, CellStore &store,
                                                XlsxSharedStrings &strings)
{
    // Taken before parsing adds to the pool: with 5 strings already there, shared string 0 gets
    // index 5.
    strings.firstIndex = std::uint32_t(store.StringCount());
    strings.count = 0;
    SharedStringsHandler handler(store, strings);
    return XmlParser::ParsePart(zip, partName, kMaxCellPartSize, handler);
}
