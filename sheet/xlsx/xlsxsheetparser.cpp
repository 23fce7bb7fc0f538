/*
 * Streams a worksheet part into a CellStore without building a document tree. Start tags track the
 * current row, column, type and style, Characters gathers a cell's raw text, and EndCell converts
 * that text by type once the cell closes. The sheet context must already hold the styles and the
 * range of shared strings, because cells refer to both by number. Cells that lack a position
 * follow on from the previous one. Exceeded limits and unknown shared strings fail the parse,
 * while other values that cannot be read leave their cell out.
 */
#include "sheet/xlsx/xlsxsheetparser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "sheet/cellstore.h"
#include "sheet/isodate.h"
#include "sheet/xlsx/xlsxescapes.h"
#include "sheet/xlsx/xlsxlimits.h"
#include "sheet/xlsx/xlsxstyles.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

// Days between the 1900 and the 1904 date systems' day zero.
constexpr double k1904Offset = 1462.0;
// A cell takes at least this many bytes of sheet XML; bounds what a
// misleading <dimension> can make us reserve.
constexpr std::uint64_t kMinBytesPerCell = 16;

enum class CellType : unsigned char { Number, SharedString, FormulaString, InlineString, Boolean, Error, Date, Other };

// The match is case-sensitive; an unknown type becomes Other, which EndCell drops.
CellType ParseCellType(std::string_view type)
{
    if (type == "s")
        return CellType::SharedString;
    if (type == "n")
        return CellType::Number;
    if (type == "str")
        return CellType::FormulaString;
    if (type == "inlineStr")
        return CellType::InlineString;
    if (type == "b")
        return CellType::Boolean;
    if (type == "e")
        return CellType::Error;
    if (type == "d")
        return CellType::Date;
    return CellType::Other;
}

// Succeeds only if the number fills the whole trimmed text. On failure value may still have
// changed: "12abc" writes 12 and returns false, so callers must not use it then.
template <typename Number>
bool ParseWhole(std::string_view text, Number &value)
{
    text = TrimXmlSpace(text);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// "B12" (letters in either case) to row 12, column 2.
bool ParseReference(const char *text, std::uint32_t &row, std::uint32_t &col)
{
    // Letters count in base 26 with A as 1, so "AA" is 1 * 26 + 1 = 27. The caps of three letters
    // and seven digits keep both numbers well within 32 bits.
    std::uint32_t column = 0;
    int letters = 0;
    for (;; ++text) {
        const char c = *text;
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + std::uint32_t(c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + std::uint32_t(c - 'a' + 1);
        else
            break;
        if (++letters > 3)
            return false;
    }
    std::uint32_t number = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        number = number * 10 + std::uint32_t(*text - '0');
        if (++digits > 7)
            return false;
    }
    // Text left over, as in "B12:C3", or a missing half makes the reference invalid; row and col
    // are then left untouched.
    if (*text != '\0' || letters == 0 || digits == 0)
        return false;
    row = number;
    col = column;
    return true;
}

// The flags mirror which elements are open, so a <c>, <v> or <t> found outside its proper parent
// is ignored. Row and column numbers start at 1.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const XlsxSheetContext &context, CellStore &store, std::uint64_t partSize)
        : m_context(context), m_store(store), m_partSize(partSize)
    {
        m_text.reserve(256);
    }

    void StartElement(const XmlName &name, const char **attributes) override
    {
        const std::string_view local = name.local;
        // Sorting by name length first leaves a single character to compare for the frequent c, v
        // and t elements.
        switch (local.size()) {
        case 1:
            if (local[0] == 'c') {
                if (m_inSheetData)
                    StartCell(attributes);
            } else if (local[0] == 'v') {
                if (m_inCell) {
                    m_text.clear();
                    m_capturing = true;
                    m_hasValue = true;
                }
            } else if (local[0] == 't') {
                // Unlike <v>, this does not clear m_text, so the runs of an inline string are
                // joined; phonetic runs are left out.
                m_capturing = m_inInlineString && m_phoneticDepth == 0;
            }
            break;
        case 2:
            if (local == "is" && m_inCell) {
                m_text.clear();
                m_inInlineString = true;
                m_hasValue = true;
            }
            break;
        case 3:
            if (local == "row") {
                if (m_inSheetData)
                    StartRow(attributes);
            } else if (local == "rPh") {
                ++m_phoneticDepth;
            }
            break;
        case 9:
            if (local == "sheetData")
                m_inSheetData = true;
            else if (local == "dimension")
                ReserveFor(XmlAttribute(attributes, "ref"));
            break;
        default:
            break;
        }
    }

    void EndElement(const XmlName &name) override
    {
        const std::string_view local = name.local;
        switch (local.size()) {
        case 1:
            if (local[0] == 'c') {
                if (m_inCell)
                    EndCell();
            } else if (local[0] == 'v' || local[0] == 't') {
                // Ending the capture keeps white space between elements out of the value.
                m_capturing = false;
            }
            break;
        case 2:
            if (local == "is")
                m_inInlineString = false;
            break;
        case 3:
            if (local == "rPh")
                --m_phoneticDepth;
            break;
        case 9:
            // Nothing after the cells matters to us.
            if (local == "sheetData")
                StopEarly();
            break;
        default:
            break;
        }
    }

    void Characters(const char *text, int length) override
    {
        if (!m_capturing)
            return;
        // Tested before appending, which keeps the buffer within the limit however the text is
        // split up.
        if (m_text.size() + std::size_t(length) > kMaxCellTextBytes) {
            FailTooLarge(QStringLiteral("a cell holds more than %1 MB of text").arg(kMaxCellTextBytes >> 20));
            return;
        }
        m_text.append(text, std::size_t(length));
    }

private:
    void FailTooLarge(const QString &why)
    {
        m_capturing = false;
        Fail(SheetError::Make(SheetError::Code::TooLarge, QStringLiteral("The workbook is too large: %1.").arg(why)));
    }

    void FailDamaged(const QString &why)
    {
        m_capturing = false;
        Fail(SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(why)));
    }

    void StartRow(const char **attributes)
    {
        const char *number = XmlAttribute(attributes, "r");
        std::uint32_t row = 0;
        // A row without a usable number follows the previous one; as m_row starts at 0, the first
        // such row is row 1.
        m_row = number && ParseWhole(number, row) ? row : m_row + 1;
        // StartCell adds 1 before use, so the first cell without a reference lands in column 1.
        m_col = 0;
    }

    void StartCell(const char **attributes)
    {
        // State left by the previous cell is reset here, as attributes and child elements may be
        // absent. A cell without a "t" attribute is a number.
        m_inCell = true;
        m_hasValue = false;
        m_capturing = false;
        m_inInlineString = false;
        m_type = CellType::Number;
        m_style = 0;
        std::uint32_t row = 0;
        std::uint32_t col = 0;
        bool placed = false;
        // The array alternates names and values and ends with a null pointer. One pass picks out
        // the one-letter names instead of searching the list once for each.
        for (; *attributes; attributes += 2) {
            const char *attribute = attributes[0];
            // The empty-name test comes first, so that attribute[1] is not read past the
            // terminator.
            if (attribute[0] == '\0' || attribute[1] != '\0')
                continue;
            switch (attribute[0]) {
            case 'r':
                placed = ParseReference(attributes[1], row, col);
                break;
            case 't':
                m_type = ParseCellType(attributes[1]);
                break;
            case 's':
                // A failed parse can leave a partial number behind, hence the reset to style 0.
                if (!ParseWhole(attributes[1], m_style))
                    m_style = 0;
                break;
            default:
                break;
            }
        }
        // A reference also moves the running position: after "C5", a cell without one goes to row
        // 5, column 4.
        if (placed) {
            m_row = row;
            m_col = col;
        } else {
            ++m_col;
        }
    }

    void EndCell()
    {
        m_inCell = false;
        m_inInlineString = false;
        m_capturing = false;
        // A cell with neither <v> nor <is>, such as one that carries only a style, leaves no entry
        // in the store.
        if (!m_hasValue)
            return;
        switch (m_type) {
        case CellType::Number: {
            double value = 0;
            // from_chars also accepts "inf" and "nan", which are dropped here.
            if (!ParseWhole(m_text, value) || !std::isfinite(value))
                return;
            // The style alone tells a date from a plain number. Dates are stored in the 1900
            // system, so serial 0 of a 1904 workbook becomes 1462.
            if (m_context.styles && m_context.styles->IsDateTime(m_style))
                m_store.AddDateTime(m_row, m_col, m_context.date1904 ? value + k1904Offset : value);
            else
                m_store.AddNumber(m_row, m_col, value);
            break;
        }
        case CellType::SharedString: {
            std::uint32_t index = 0;
            // A blank value means an empty cell, not a bad string number, so it must be caught
            // before the damage check.
            if (TrimXmlSpace(m_text).empty())
                return;
            if (!ParseWhole(m_text, index) || index >= m_context.sharedStrings.count) {
                // A cell that names a string the workbook does not have:
                // reading it as empty would lose its text without a word.
                FailDamaged(
                    QStringLiteral("a cell names shared string \"%1\", but the workbook holds %2")
                        .arg(QString::fromUtf8(m_text.data(), qsizetype(std::min<std::size_t>(m_text.size(), 20))))
                        .arg(m_context.sharedStrings.count));
                return;
            }
            // The cell holds the string's number in the workbook, not in the pool: with firstIndex
            // 5, string 2 is pool entry 7.
            const std::uint32_t pooled = m_context.sharedStrings.firstIndex + index;
            if (m_store.StringIsEmpty(pooled))
                return;
            m_store.AddPooledText(m_row, m_col, pooled);
            break;
        }
        case CellType::FormulaString:
        case CellType::InlineString:
            if (m_text.empty())
                return;
            // Text is not trimmed, so its spaces survive. The running total covers only text
            // stored in the sheet itself; shared strings have their own total.
            m_textBytes += m_text.size();
            if (m_textBytes > kMaxSheetTextBytes) {
                FailTooLarge(
                    QStringLiteral("its first sheet holds more than %1 MB of text").arg(kMaxSheetTextBytes >> 20));
                return;
            }
            m_store.AddText(m_row, m_col, XlsxTextToString(m_text));
            break;
        case CellType::Boolean: {
            const std::string_view text = TrimXmlSpace(m_text);
            if (text.empty())
                return;
            // Non-empty text other than "1" or "true" is stored as false.
            m_store.AddBoolean(m_row, m_col, text == "1" || text == "true");
            break;
        }
        case CellType::Error: {
            const std::string_view text = TrimXmlSpace(m_text);
            if (text.empty())
                return;
            m_store.AddError(m_row, m_col, QString::fromUtf8(text.data(), qsizetype(text.size())));
            break;
        }
        case CellType::Date: {
            // The serial comes from a written-out date, so the 1904 shift of the number case is
            // not applied.
            const std::optional<double> serial = IsoDateTimeToSerial(m_text);
            if (!serial)
                return;
            m_store.AddDateTime(m_row, m_col, *serial);
            break;
        }
        case CellType::Other:
            return;
        }
        // Reached only by cells that were stored, since the skipped ones return earlier.
        if (++m_cellCount > kMaxSheetCells)
            FailTooLarge(QStringLiteral("its first sheet has more than %1 cells").arg(kMaxSheetCells));
    }

    // Only makes room ahead of the cells: a missing, single-cell or malformed range is ignored
    // without failing the parse.
    void ReserveFor(const char *range)
    {
        if (!range)
            return;
        const std::string_view text(range);
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return;
        // Copied into strings because ParseReference reads up to a terminating null.
        const std::string first(text.substr(0, colon));
        const std::string last(text.substr(colon + 1));
        std::uint32_t firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
        if (!ParseReference(first.c_str(), firstRow, firstCol) || !ParseReference(last.c_str(), lastRow, lastCol) ||
            lastRow < firstRow || lastCol < firstCol)
            return;
        // "A1:C10" gives 10 * 3 = 30. The product needs 64 bits, as seven-digit rows times
        // three-letter columns exceed 32.
        const std::uint64_t cells = std::uint64_t(lastRow - firstRow + 1) * (lastCol - firstCol + 1);
        // The smallest bound wins: a part of 1600 bytes reserves at most 100 cells, whatever range
        // it claims.
        m_store.Reserve(std::size_t(std::min({cells, m_partSize / kMinBytesPerCell, std::uint64_t(kMaxSheetCells)})));
    }

    const XlsxSheetContext &m_context;
    CellStore &m_store;
    std::uint64_t m_partSize = 0;
    std::uint64_t m_textBytes = 0;
    std::string m_text;
    // Position of the latest cell, from which the next one without a reference is derived.
    std::uint32_t m_row = 0;
    std::uint32_t m_col = 0;
    std::uint32_t m_style = 0;
    std::uint32_t m_cellCount = 0;
    int m_phoneticDepth = 0;
    CellType m_type = CellType::Number;
    bool m_inSheetData = false;
    bool m_inCell = false;
    bool m_inInlineString = false;
    // Tells a cell with an empty value element from one with no value element at all.
    bool m_hasValue = false;
    bool m_capturing = false;
};

} // namespace

std::optional<SheetError> ReadXlsxSheet(const ZipReader &zip, std::string_view partName,
                                        const XlsxSheetContext &context, CellStore &store)
{
    // Opened here instead of through ParsePart, because the handler needs the part's declared size
    // to bound its reservation.
    auto stream = zip.OpenPart(partName, kMaxCellPartSize);
    if (!stream)
        return stream.Error();
    SheetHandler handler(context, store, stream.Value().DeclaredSize());
    return XmlParser::Parse(stream.Value(), handler);
}
