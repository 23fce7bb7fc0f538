/*
 * Reads content.xml of an OpenDocument spreadsheet as a stream of XML events and fills the cells
 * of one table; other tables are only listed. A cell's attributes decide at its start where its
 * value comes from, its paragraphs are gathered only when needed, and at its end it joins the
 * row's pending cells. The row's end checks their number against the limit and then writes them
 * once per repeat. A sheet chosen by name or number takes two passes: one to list the tables, one
 * to read the chosen one.
 */
#include "sheet/ods/odscontent.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "sheet/cellstore.h"
#include "sheet/isodate.h"
#include "sheet/ods/odscelltext.h"
#include "sheet/ods/odsvalues.h"
#include "sheet/readlimits.h"
#include "sheet/sheetcontents.h"
#include "sheet/xmlparser.h"
#include "sheet/zipreader.h"

namespace {

// Repeat counts beyond this are cut to it: far past the sheet's limits, and
// small enough that the row and column counters can never overflow.
constexpr std::uint64_t kMaxRepeat = std::uint64_t(1) << 32;

// Leading digits are enough, so "3x" counts as 3. Text without a number, a negative number or 0
// gives 1, since an element that is present stands at least for itself; a number too big for 64
// bits gives kMaxRepeat.
std::uint64_t RepeatCount(const char *text)
{
    std::uint64_t count = 0;
    const char *end = text + std::char_traits<char>::length(text);
    const auto result = std::from_chars(text, end, count);
    if (result.ec == std::errc::result_out_of_range)
        return kMaxRepeat;
    if (result.ec != std::errc() || count == 0)
        return 1;
    return std::min(count, kMaxRepeat);
}

// How many of count cells or rows from position first lie inside a sheet of
// last positions.
std::uint32_t InSheet(std::uint64_t first, std::uint64_t count, std::uint32_t last)
{
    // Tested first because last - first is unsigned and would wrap. With last = 10, five cells
    // from 8 give min(5, 3) = 3.
    if (first > last)
        return 0;
    return std::uint32_t(std::min<std::uint64_t>(count, last - first + 1));
}

// Where a cell's value comes from, decided by its attributes.
enum class Source : unsigned char { Typed, StringValue, ParagraphText, ParagraphError };

// One cell of the current row, waiting for the row's end (and its repeat).
struct PendingCell {
    std::uint32_t col;
    // Already cut to the columns inside the sheet, so col + count - 1 is at most kMaxColumns.
    std::uint32_t count;
    CellValue::Kind kind;
    double number;
    // Index of the string in the store; used for the kinds Text and Error, where number means
    // nothing.
    std::uint32_t stringIndex;
};

SheetError TooLarge(const QString &why)
{
    return SheetError::Make(SheetError::Code::TooLarge, QStringLiteral("The workbook is too large: %1.").arg(why));
}

// Follows its place in the document with depths and flags instead of a stack: m_inTable, m_inRow
// and m_inCell are set at an element's start and cleared at its end, and an inner one is set only
// while the outer one holds. One handler reads at most one table, so the row position and the
// totals are never reset; a second pass needs a new handler.
class ContentHandler : public XmlHandler {
public:
    // Reads the cells of the table at position wanted (from 0), or of none.
    ContentHandler(SheetContents &sheet, std::optional<qsizetype> wanted)
        : m_sheet(sheet), m_text(kMaxCellTextBytes), m_wanted(wanted)
    {
    }

    [[nodiscard]] bool SawSpreadsheet() const { return m_sawSpreadsheet; }

    // The tables seen, in document order; hidden when their table style
    // says display="false".
    [[nodiscard]] SheetList Tables() const
    {
        // Styles and tables are matched here, after the parse, so it does not matter which came
        // first. A table without a style name has an empty one, which m_hiddenStyles never holds.
        SheetList tables;
        for (const auto &[name, style] : m_tables)
            tables.append(
                {name, std::find(m_hiddenStyles.begin(), m_hiddenStyles.end(), style) != m_hiddenStyles.end()});
        return tables;
    }

    void StartElement(const XmlName &name, const char **attributes) override
    {
        ++m_depth;
        // m_skipDepth counts the open elements from the skipped one inwards. It is set to 1 at
        // that element's start, goes up and down with those inside, and is 0 again after its own
        // end; EndElement returns there, so that end is not taken for the end of the table being
        // read. m_depth counts on meanwhile, so later depth comparisons stay right.
        if (m_skipDepth) {
            ++m_skipDepth;
            return;
        }
        switch (name.ns) {
        case XmlNamespace::OdfTable:
            StartTableElement(name.local, attributes);
            break;
        case XmlNamespace::OdfText:
            // False outside cells and in cells whose attributes gave the value; their paragraphs
            // are passed over.
            if (m_wantText)
                StartTextElement(name.local, attributes);
            break;
        case XmlNamespace::OdfOffice:
            StartOfficeElement(name.local);
            break;
        case XmlNamespace::OdfStyle:
            StartStyleElement(name.local, attributes);
            break;
        default:
            break;
        }
    }

    void EndElement(const XmlName &name) override
    {
        --m_depth;
        if (m_skipDepth) {
            --m_skipDepth;
            return;
        }
        if (name.ns == XmlNamespace::OdfTable) {
            // The flags keep out the end of a row or cell that was never begun because it stood
            // outside the table being read.
            if (m_inCell && (name.local == "table-cell" || name.local == "covered-table-cell"))
                EndCell();
            else if (m_inRow && !m_inCell && name.local == "table-row")
                EndRow();
            else if (m_inTable && !m_inCell && name.local == "table")
                m_inTable = false; // the other tables are only listed
        } else if (name.ns == XmlNamespace::OdfText && m_paragraphDepth && (name.local == "p" || name.local == "h")) {
            --m_paragraphDepth;
        } else if (name.ns == XmlNamespace::OdfStyle && name.local == "style") {
            m_tableStyle.clear();
        }
    }

    void Characters(const char *text, int length) override
    {
        // Text in elements inside a paragraph, such as a span, belongs to it; white space between
        // paragraphs does not reach m_text.
        if (m_paragraphDepth && m_wantText && !m_skipDepth && !m_text.AppendLiteral(text, std::size_t(length)))
            FailTextTooLarge();
    }

private:
    void StartOfficeElement(std::string_view local)
    {
        if (m_depth == 1) {
            if (local != "document-content" && local != "document")
                Fail(SheetError::Make(SheetError::Code::Corrupt,
                                      QStringLiteral("The workbook is damaged: content.xml holds no document.")));
        } else if (local == "body") {
            // The child of body tells the kind of document. With body right below the root, the
            // depths are 2 for body, 3 for spreadsheet and 4 for its tables, the level
            // StartTableElement asks for.
            m_bodyDepth = m_depth;
        } else if (m_bodyDepth && m_depth == m_bodyDepth + 1) {
            if (local != "spreadsheet")
                Fail(SheetError::Make(SheetError::Code::NotAWorkbook,
                                      QStringLiteral("The file is an OpenDocument document but not a spreadsheet.")));
            m_sawSpreadsheet = true;
            m_spreadsheetDepth = m_depth;
        } else if (m_inCell && local == "annotation") {
            m_skipDepth = 1; // a comment, not the cell's text
        }
    }

    void StartTableElement(std::string_view local, const char **attributes)
    {
        if (m_inCell) {
            // Nothing inside a cell is a row or cell of this table.
            if (local == "table")
                m_skipDepth = 1;
            return;
        }
        if (local == "table-cell" || local == "covered-table-cell") {
            if (m_inRow)
                StartCell(attributes);
        } else if (local == "table-row") {
            if (m_inTable)
                StartRow(attributes);
        } else if (local == "table") {
            // Only a direct child of the spreadsheet element is a sheet, so a table deeper down
            // does not shift the positions that m_wanted counts.
            if (m_spreadsheetDepth && !m_inTable && m_depth == m_spreadsheetDepth + 1)
                StartTable(attributes);
        } else if (local == "null-date" && m_spreadsheetDepth && !m_inTable) {
            // Takes effect only for cells that come after it, since the offset is added to a
            // duration as soon as its cell starts.
            ReadNullDate(attributes);
        }
    }

    void StartTextElement(std::string_view local, const char **attributes)
    {
        if (local == "p" || local == "h") {
            // A paragraph within a paragraph adds to the outer one; only the outermost begins a
            // new one in m_text.
            if (m_paragraphDepth++ == 0)
                m_text.StartParagraph();
            return;
        }
        if (!m_paragraphDepth)
            return;
        bool fits = true;
        if (local == "s") {
            std::uint64_t count = 1;
            for (const char **attribute = attributes; *attribute; attribute += 2) {
                const XmlName attributeName = AttributeName(attribute[0]);
                if (attributeName.ns == XmlNamespace::OdfText && attributeName.local == "c")
                    count = RepeatCount(attribute[1]);
            }
            // Compared before the cast: a count cut to kMaxRepeat, 1 << 32, would become 0 in a
            // 32-bit size_t.
            fits = count <= kMaxCellTextBytes && m_text.AppendKept(' ', std::size_t(count));
        } else if (local == "tab") {
            fits = m_text.AppendKept('\t', 1);
        } else if (local == "line-break") {
            fits = m_text.AppendKept('\n', 1);
        }
        if (!fits)
            FailTextTooLarge();
    }

    void StartTable(const char **attributes)
    {
        QString name;
        std::string style;
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            const XmlName attributeName = AttributeName(attribute[0]);
            if (attributeName.ns == XmlNamespace::OdfTable && attributeName.local == "name")
                name = QString::fromUtf8(attribute[1]);
            else if (attributeName.ns == XmlNamespace::OdfTable && attributeName.local == "style-name")
                style = attribute[1];
        }
        // The size before this table is added is its position from 0. An empty m_wanted equals no
        // position, so all tables are then only listed.
        if (m_wanted == qsizetype(m_tables.size())) {
            m_inTable = true;
            m_sheet.name = name;
        } else {
            m_skipDepth = 1; // listed, not read
        }
        m_tables.emplace_back(std::move(name), std::move(style));
    }

    // Automatic table styles: which of them hide their table.
    void StartStyleElement(std::string_view local, const char **attributes)
    {
        if (local == "style") {
            const char *family = nullptr;
            const char *name = nullptr;
            for (const char **attribute = attributes; *attribute; attribute += 2) {
                const XmlName attributeName = AttributeName(attribute[0]);
                if (attributeName.ns != XmlNamespace::OdfStyle)
                    continue;
                if (attributeName.local == "family")
                    family = attribute[1];
                else if (attributeName.local == "name")
                    name = attribute[1];
            }
            // A style of another family, or one without a name, leaves this empty, so its
            // table-properties hide nothing.
            m_tableStyle = family && name && std::string_view(family) == "table" ? name : "";
        } else if (local == "table-properties" && !m_tableStyle.empty()) {
            for (const char **attribute = attributes; *attribute; attribute += 2) {
                const XmlName attributeName = AttributeName(attribute[0]);
                if (attributeName.ns == XmlNamespace::OdfTable && attributeName.local == "display" &&
                    std::string_view(attribute[1]) == "false")
                    m_hiddenStyles.push_back(m_tableStyle);
            }
        }
    }

    // Sets the day that time values are counted from. 1899-12-30 has serial -1 and gives 0;
    // 1904-01-01 has serial 1462, which is taken as it is. A date that cannot be read leaves the
    // offset as it was.
    void ReadNullDate(const char **attributes)
    {
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            const XmlName attributeName = AttributeName(attribute[0]);
            if (attributeName.ns != XmlNamespace::OdfTable || attributeName.local != "date-value")
                continue;
            // Days from the usual null date (30 December 1899) to this one;
            // the serial counts the phantom 29 February 1900, real days do not.
            if (const std::optional<double> serial = IsoDateTimeToSerial(attribute[1]))
                m_durationOffset = *serial < 60 ? *serial + 1 : *serial;
        }
    }

    void StartRow(const char **attributes)
    {
        m_inRow = true;
        m_rowRepeat = 1;
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            const XmlName attributeName = AttributeName(attribute[0]);
            if (attributeName.ns == XmlNamespace::OdfTable && attributeName.local == "number-rows-repeated")
                m_rowRepeat = RepeatCount(attribute[1]);
        }
        m_col = 1;
        // The cells wait here until EndRow, because the repeat applies to the whole row and its
        // cells must be counted before the first is stored.
        m_pending.clear();
        m_pendingCells = 0;
    }

    void StartCell(const char **attributes)
    {
        m_inCell = true;
        m_columnRepeat = 1;
        const char *valueType = nullptr;
        const char *value = nullptr;
        const char *dateValue = nullptr;
        const char *timeValue = nullptr;
        const char *booleanValue = nullptr;
        const char *stringValue = nullptr;
        bool errorResult = false;
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            const XmlName attributeName = AttributeName(attribute[0]);
            const std::string_view local = attributeName.local;
            if (attributeName.ns == XmlNamespace::OdfOffice) {
                if (local == "value-type")
                    valueType = attribute[1];
                else if (local == "value")
                    value = attribute[1];
                else if (local == "date-value")
                    dateValue = attribute[1];
                else if (local == "time-value")
                    timeValue = attribute[1];
                else if (local == "boolean-value")
                    booleanValue = attribute[1];
                else if (local == "string-value")
                    stringValue = attribute[1];
            } else if (attributeName.ns == XmlNamespace::OdfTable) {
                if (local == "number-columns-repeated")
                    m_columnRepeat = RepeatCount(attribute[1]);
            } else if (attributeName.ns == XmlNamespace::OdfCalcExtension) {
                if (local == "value-type")
                    errorResult = std::string_view(attribute[1]) == "error";
            }
        }
        m_source = ChooseSource(errorResult, valueType, value, dateValue, timeValue, booleanValue, stringValue);
        // m_text is cleared only when it will be used; for the other sources EndCell does not read
        // it, so text left from an earlier cell does not matter.
        m_wantText = m_source == Source::ParagraphText || m_source == Source::ParagraphError;
        if (m_wantText)
            m_text.Clear();
    }

    // The typed value wins; a value the attributes promise but do not hold
    // leaves the paragraph text, as text.
    Source ChooseSource(bool errorResult, const char *valueType, const char *value, const char *dateValue,
                        const char *timeValue, const char *booleanValue, const char *stringValue)
    {
        // Comes before the value type, so an error result is kept as an error with its paragraph
        // text even when the office attributes hold a type and a value.
        if (errorResult)
            return Source::ParagraphError;
        if (!valueType)
            return Source::ParagraphText;
        const std::string_view type(valueType);
        if (type == "float" || type == "percentage" || type == "currency") {
            // A missing attribute and one that cannot be read end the same way: Typed gets no
            // number and the cell falls back to its paragraphs.
            const std::optional<double> number = value ? OdsNumber(value) : std::nullopt;
            return Typed(CellValue::Kind::Number, number);
        }
        if (type == "date") {
            const std::optional<double> serial = dateValue ? IsoDateTimeToSerial(dateValue) : std::nullopt;
            return Typed(CellValue::Kind::DateTime, serial);
        }
        if (type == "time") {
            std::optional<double> days = timeValue ? OdsDurationDays(timeValue) : std::nullopt;
            // A duration becomes a serial by counting from the null date: half a day with the null
            // date 1904-01-01 gives 0.5 + 1462 = 1462.5.
            if (days)
                *days += m_durationOffset;
            return Typed(CellValue::Kind::DateTime, days);
        }
        if (type == "boolean") {
            const std::optional<bool> truth = booleanValue ? OdsBoolean(booleanValue) : std::nullopt;
            return Typed(CellValue::Kind::Boolean, truth ? std::optional<double>(*truth ? 1.0 : 0.0) : std::nullopt);
        }
        // An empty string-value still counts as given: EndCell drops the cell, whatever its
        // paragraphs say. The value is copied because it is read again only at the cell's end.
        if (type == "string" && stringValue) {
            m_stringValue = stringValue;
            return Source::StringValue;
        }
        return Source::ParagraphText;
    }

    Source Typed(CellValue::Kind kind, std::optional<double> number)
    {
        // m_kind and m_number are then still those of an earlier typed cell; EndCell sets the kind
        // of a text or error cell itself.
        if (!number)
            return Source::ParagraphText;
        m_kind = kind;
        m_number = *number;
        return Source::Typed;
    }

    void EndCell()
    {
        m_inCell = false;
        m_paragraphDepth = 0;
        m_wantText = false;
        // The column moves on before any return below, so empty cells take up their place: a cell
        // at column 3 repeated 4 times puts the next one at 7.
        const std::uint64_t col = m_col;
        m_col += m_columnRepeat;
        // If the last column were 10, a filled cell at 8 repeated 5 times would get count 3, and
        // the other 2 would be noted as outside from column 11 on.
        const std::uint32_t count = InSheet(col, m_columnRepeat, CellStore::kMaxColumns);
        const std::string_view text = m_source == Source::Typed         ? std::string_view()
                                      : m_source == Source::StringValue ? std::string_view(m_stringValue)
                                                                        : std::string_view(m_text.Text());
        // Leaves before anything is noted, so a run of empty cells past the last column is not
        // told as lost.
        if (m_source != Source::Typed && text.empty())
            return;
        // Past the sheet's limits: not kept, but counted so it is told.
        if (count < m_columnRepeat)
            m_sheet.cells.NoteColumnsOutside(std::max<std::uint64_t>(col, CellStore::kMaxColumns + 1),
                                             m_columnRepeat - count);
        // Nothing to store, but m_rowHasContent tells EndRow that the row was not empty, so rows
        // past the sheet's last are still noted as outside.
        if (m_row > CellStore::kMaxRows || count == 0) {
            m_rowHasContent = true;
            return;
        }

        PendingCell cell{std::uint32_t(col), count, m_kind, m_number, 0};
        if (m_source != Source::Typed) {
            // A repeated cell counts its text once, as its copies share one string index.
            m_textBytes += text.size();
            if (m_textBytes > kMaxSheetTextBytes) {
                Fail(TooLarge(
                    QStringLiteral("its first sheet holds more than %1 MB of text").arg(kMaxSheetTextBytes >> 20)));
                return;
            }
            cell.kind = m_source == Source::ParagraphError ? CellValue::Kind::Error : CellValue::Kind::Text;
            cell.stringIndex = m_sheet.cells.AddUtf8String(text);
        }
        m_pending.push_back(cell);
        m_pendingCells += count;
    }

    void EndRow()
    {
        m_inRow = false;
        const std::uint64_t row = m_row;
        // Moves on before the returns below, as an empty repeated row is a gap: row 2 repeated 3
        // times puts the next one at 5.
        m_row += m_rowRepeat;
        const bool hadContent = m_rowHasContent || !m_pending.empty();
        m_rowHasContent = false;
        const std::uint32_t rows = InSheet(row, m_rowRepeat, CellStore::kMaxRows);
        // Only rows that held something count as lost; an empty row repeated far past the last one
        // does not.
        if (hadContent && rows < m_rowRepeat)
            m_sheet.cells.NoteRowsOutside(m_rowRepeat - rows);
        if (m_pending.empty())
            return;
        // Checked before anything is stored, so a repeat bomb costs nothing.
        if (m_cellCount + m_pendingCells * rows > kMaxSheetCells) {
            Fail(TooLarge(QStringLiteral("its first sheet has more than %1 cells").arg(kMaxSheetCells)));
            return;
        }
        // Counts stored positions, not cell elements: 3 pending positions in 1000 rows add 3000.
        m_cellCount += m_pendingCells * rows;
        CellStore &store = m_sheet.cells;
        // Goes row by row and from left to right, so the store gets its cells in rising row and
        // column order.
        for (std::uint32_t r = 0; r < rows; ++r) {
            const auto at = std::uint32_t(row + r);
            for (const PendingCell &cell : m_pending) {
                for (std::uint32_t c = cell.col; c < cell.col + cell.count; ++c)
                    Store(store, at, c, cell);
            }
        }
    }

    static void Store(CellStore &store, std::uint32_t row, std::uint32_t col, const PendingCell &cell)
    {
        switch (cell.kind) {
        case CellValue::Kind::Text:
            store.AddPooledText(row, col, cell.stringIndex);
            break;
        case CellValue::Kind::Error:
            store.AddPooledError(row, col, cell.stringIndex);
            break;
        case CellValue::Kind::Number:
            store.AddNumber(row, col, cell.number);
            break;
        case CellValue::Kind::DateTime:
            store.AddDateTime(row, col, cell.number);
            break;
        case CellValue::Kind::Boolean:
            store.AddBoolean(row, col, cell.number != 0);
            break;
        case CellValue::Kind::Empty:
            break;
        }
    }

    void FailTextTooLarge()
    {
        m_wantText = false;
        Fail(TooLarge(QStringLiteral("a cell holds more than %1 MB of text").arg(kMaxCellTextBytes >> 20)));
    }

    // Belongs to the caller and must outlive the handler; cells and name are written to it during
    // the parse, the table list only afterwards.
    SheetContents &m_sheet;
    OdsCellText m_text;
    std::optional<qsizetype> m_wanted;
    std::vector<std::pair<QString, std::string>> m_tables; // name, table style
    std::vector<std::string> m_hiddenStyles;
    std::string m_tableStyle; // of the style element open, if a table style
    std::string m_stringValue;
    std::vector<PendingCell> m_pending;
    std::uint64_t m_pendingCells = 0;
    std::uint64_t m_cellCount = 0;
    std::uint64_t m_textBytes = 0;
    std::uint64_t m_row = 1;
    std::uint64_t m_col = 1;
    std::uint64_t m_rowRepeat = 1;
    std::uint64_t m_columnRepeat = 1;
    // Days from 30 December 1899 to the document's null date; 0 as long as no null-date is read.
    double m_durationOffset = 0;
    double m_number = 0;
    int m_depth = 0;
    int m_skipDepth = 0;
    int m_paragraphDepth = 0;
    int m_bodyDepth = 0;
    int m_spreadsheetDepth = 0;
    CellValue::Kind m_kind = CellValue::Kind::Empty;
    Source m_source = Source::ParagraphText;
    bool m_sawSpreadsheet = false;
    bool m_inTable = false;
    bool m_inRow = false;
    // A cell of the row held something, kept or not.
    bool m_rowHasContent = false;
    bool m_inCell = false;
    bool m_wantText = false;
};

} // namespace

namespace {
// Parses content.xml, reading the cells of the table at position wanted.
std::optional<SheetError> ParseContent(const ZipReader &zip, SheetContents &sheet, std::optional<qsizetype> wanted)
{
    ContentHandler handler(sheet, wanted);
    if (auto error = XmlParser::ParsePart(zip, "content.xml", kMaxCellPartSize, handler))
        return error;
    // Catches a document in which the handler met no child of an office body at all; a child of
    // another kind has already failed there.
    if (!handler.SawSpreadsheet())
        return SheetError::Make(SheetError::Code::NotAWorkbook,
                                QStringLiteral("The file is an OpenDocument document but not a spreadsheet."));
    sheet.sheets = handler.Tables();
    // A spreadsheet without a table reads as one empty sheet.
    if (sheet.sheets.isEmpty())
        sheet.sheets.append(SheetEntry{});
    return std::nullopt;
}
} // namespace

std::optional<SheetError> ReadOdsContent(const ZipReader &zip, SheetContents &sheet, const QString &sheetChoice)
{
    // No choice means the first table, so one pass both lists and reads.
    if (sheetChoice.isEmpty())
        return ParseContent(zip, sheet, 0);
    // The tables are listed first: a choice by number gives way to a sheet
    // of that name further on.
    if (auto error = ParseContent(zip, sheet, std::nullopt))
        return error;
    // A document without tables still offers one default entry here; if that is chosen, the second
    // pass finds no table to read and the sheet stays empty.
    const Expected<qsizetype, SheetError> chosen = ChooseSheet(sheet.sheets, sheetChoice);
    if (!chosen)
        return chosen.Error();
    sheet.index = chosen.Value();
    // The first pass wanted no table and so stored no cells; this one fills a sheet that is still
    // empty.
    return ParseContent(zip, sheet, sheet.index);
}
