#include "sheet/xls/xlssheetcells.h"

#include "sheet/xls/biffcellvalues.h"
#include "sheet/xls/biffrecords.h"
#include "sheet/xls/biffstrings.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Days from 1900-01-00 to 1904-01-01, as the 1900 system counts them.
constexpr double k1904Offset = 1462.0;

class SheetCellReader {
public:
    SheetCellReader(BiffRecordCursor &cursor, XlsGlobals &globals, std::size_t sharedStringCount, CellStore &cells)
        : m_cursor(cursor), m_globals(globals), m_sharedStringCount(sharedStringCount), m_cells(cells)
    {
    }

    void Read(const BiffRecord &record);
    // What made the sheet unreadable, once something has.
    [[nodiscard]] const QString &Damage() const { return m_damage; }

private:
    void Damaged(const QString &why)
    {
        if (m_damage.isEmpty())
            m_damage = why;
    }
    void TooShort(const BiffRecord &record)
    {
        Damaged(QStringLiteral("a cell record at offset %1 is too short for its kind").arg(record.offset));
    }
    struct Position {
        std::uint32_t row;
        std::uint32_t col;
    };

    void ReadCell(const BiffRecord &record);
    [[nodiscard]] static Position PositionOf(const BiffRecord &record)
    {
        return {std::uint32_t(record.U16(0)) + 1, std::uint32_t(record.U16(2)) + 1};
    }
    void AddNumeric(Position at, std::uint16_t xf, double value);
    void AddNonEmptyText(Position at, QString text);
    void ReadLabel(const BiffRecord &record);
    void ReadMulRk(const BiffRecord &record);
    void ReadBoolErr(const BiffRecord &record);
    void ReadFormula(const BiffRecord &record);
    void ReadFormulaString(const BiffRecord &record);
    void ReadDimensions(const BiffRecord &record);
    // A string that starts at an offset of the record and may go on in the
    // CONTINUE records after it.
    bool ReadString(const BiffRecord &record, std::size_t at, QString &text);

    BiffRecordCursor &m_cursor;
    XlsGlobals &m_globals;
    std::size_t m_sharedStringCount;
    CellStore &m_cells;
    std::optional<Position> m_pendingString;
    QString m_damage;
};

// Record ids that BIFF5/BIFF8 streams use: the classic records, SHRFMLA,
// the later "future" records and the chart records. A record outside them
// means the walk has lost step with the stream: a length or a sector is
// damaged.
bool IsBiffRecordId(std::uint16_t id)
{
    return (id >= 0x0001 && id <= 0x02FF) || id == 0x04BC || (id >= 0x0800 && id <= 0x08FF) ||
           (id >= 0x1000 && id <= 0x10FF);
}

// The length a record of a fixed size must have, or 0 for the others.
std::size_t FixedRecordSize(std::uint16_t id)
{
    switch (id) {
    case 0x0208: // ROW
        return 16;
    case 0x0010: // DELTA
    case 0x0080: // GUTS
        return 8;
    case 0x0225: // DEFAULTROWHEIGHT
        return 4;
    case 0x000C: // CALCCOUNT
    case 0x000D: // CALCMODE
    case 0x000F: // REFMODE
    case 0x0011: // ITERATION
    case 0x002A: // PRINTHEADERS
    case 0x002B: // PRINTGRIDLINES
    case 0x0055: // DEFCOLWIDTH
    case 0x005F: // SAVERECALC
    case 0x0081: // WSBOOL
    case 0x0082: // GRIDSET
    case 0x0083: // HCENTER
    case 0x0084: // VCENTER
        return 2;
    case BiffId::Number:
        return 14;
    case BiffId::Rk:
    case BiffId::LabelSst:
        return 10;
    case BiffId::BoolErr:
        return 8;
    case BiffId::Blank:
        return 6;
    default:
        return 0;
    }
}

// Whether a sheet that ends at `end` ends where it should: where the next
// sheet begins, or, when none follows, before nothing but zero padding or
// another substream. An end record found anywhere else is a chance pair of
// bytes that the walk reached after losing step.
bool EndsWhereNextBegins(const unsigned char *stream, std::size_t size, std::size_t end, std::size_t nextSheet)
{
    if (nextSheet != 0)
        return end == nextSheet;
    if (size - end >= 4 && stream[end] == 0x09 && stream[end + 1] == 0x08)
        return true;
    return std::all_of(stream + end, stream + size, [](unsigned char byte) { return byte == 0; });
}

// Longer records go on in CONTINUE records (8224 bytes of data in BIFF8,
// 2080 in BIFF5; the larger bound serves both).
constexpr std::size_t kMaxBiffRecordSize = 8224;
constexpr std::uint16_t kChartSubstream = 0x0020;

// A .xls sheet has 256 columns, A to IV.
constexpr std::uint16_t kBiffColumns = 256;

void SheetCellReader::Read(const BiffRecord &record)
{
    switch (record.id) {
    case BiffId::String:
        ReadFormulaString(record);
        return;
    case BiffId::Dimensions:
        ReadDimensions(record);
        return;
    case BiffId::LabelSst:
    case BiffId::Number:
    case BiffId::Rk:
    case BiffId::MulRk:
    case BiffId::Label:
    case BiffId::RString:
    case BiffId::BoolErr:
    case BiffId::Formula:
    case BiffId::Blank:
    case BiffId::MulBlank:
        // The text of a formula whose STRING record never came stays off
        // the cells after it.
        m_pendingString.reset();
        if (record.U16(2) >= kBiffColumns) {
            Damaged(QStringLiteral("a cell record at offset %1 lies past the last column").arg(record.offset));
            return;
        }
        ReadCell(record);
        return;
    default:
        return;
    }
}

void SheetCellReader::ReadCell(const BiffRecord &record)
{
    switch (record.id) {
    case BiffId::LabelSst: {
        if (!record.Has(6, 4)) {
            TooShort(record);
            break;
        }
        const std::uint32_t index = record.U32(6);
        if (index >= m_sharedStringCount) {
            Damaged(QStringLiteral("a cell names shared string %1, but the table holds %2")
                        .arg(index)
                        .arg(m_sharedStringCount));
            break;
        }
        if (!m_cells.StringIsEmpty(index)) {
            const Position at = PositionOf(record);
            m_cells.AddPooledText(at.row, at.col, index);
        }
        break;
    }
    case BiffId::Number:
        if (record.Has(6, 8))
            AddNumeric(PositionOf(record), record.U16(4), record.F64(6));
        else
            TooShort(record);
        break;
    case BiffId::Rk:
        if (record.Has(6, 4))
            AddNumeric(PositionOf(record), record.U16(4), DecodeRk(record.U32(6)));
        else
            TooShort(record);
        break;
    case BiffId::MulRk:
        ReadMulRk(record);
        break;
    case BiffId::Label:
    case BiffId::RString:
        ReadLabel(record);
        break;
    case BiffId::BoolErr:
        ReadBoolErr(record);
        break;
    case BiffId::Formula:
        ReadFormula(record);
        break;
    default:
        // BLANK and MULBLANK: formatted but empty cells.
        break;
    }
}

void SheetCellReader::AddNumeric(Position at, std::uint16_t xf, double value)
{
    if (!std::isfinite(value)) {
        m_cells.AddError(at.row, at.col, QStringLiteral("#NUM!"));
        return;
    }
    // A negative serial is no date in either date system.
    if (xf < m_globals.dateXfs.size() && m_globals.dateXfs[xf] && value >= 0.0) {
        m_cells.AddDateTime(at.row, at.col, m_globals.date1904 ? value + k1904Offset : value);
        return;
    }
    m_cells.AddNumber(at.row, at.col, value);
}

void SheetCellReader::AddNonEmptyText(Position at, QString text)
{
    // A cell holding an empty string shows and reads as an empty cell.
    if (!text.isEmpty())
        m_cells.AddText(at.row, at.col, std::move(text));
}

bool SheetCellReader::ReadString(const BiffRecord &record, std::size_t at, QString &text)
{
    if (!record.Has(at, 0))
        return false;
    BiffFragmentReader reader(record.data + at, record.size - at);
    BiffRecord continued;
    while (m_cursor.NextContinue(continued))
        reader.AddFragment(continued.data, continued.size);
    if (m_globals.biffVersion == 8)
        return ReadBiff8String(reader, 2, text);
    return ReadBiff5String(reader, 2, m_globals.decoder, text);
}

void SheetCellReader::ReadLabel(const BiffRecord &record)
{
    QString text;
    if (ReadString(record, 6, text))
        AddNonEmptyText(PositionOf(record), std::move(text));
    else
        Damaged(QStringLiteral("the text of a cell at offset %1 is cut off").arg(record.offset));
}

void SheetCellReader::ReadMulRk(const BiffRecord &record)
{
    // Row and first column, 6 bytes per cell, the last column.
    if (record.size < 12 || (record.size - 6) % 6 != 0) {
        Damaged(
            QStringLiteral("a row of number cells at offset %1 has a length that fits no cells").arg(record.offset));
        return;
    }
    const Position first = PositionOf(record);
    // Row, first column, then (XF, RK) pairs, then the last column.
    const std::size_t count = (record.size - 6) / 6;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + 6 * i;
        AddNumeric({first.row, first.col + std::uint32_t(i)}, record.U16(at), DecodeRk(record.U32(at + 2)));
    }
}

void SheetCellReader::ReadBoolErr(const BiffRecord &record)
{
    if (!record.Has(6, 2)) {
        TooShort(record);
        return;
    }
    const Position at = PositionOf(record);
    const std::uint8_t value = record.U8(6);
    if (record.U8(7) == 0) {
        m_cells.AddBoolean(at.row, at.col, value != 0);
        return;
    }
    QString code = BiffErrorText(value);
    if (!code.isEmpty())
        m_cells.AddError(at.row, at.col, std::move(code));
}

void SheetCellReader::ReadFormula(const BiffRecord &record)
{
    if (!record.Has(6, 8)) {
        TooShort(record);
        return;
    }
    const Position at = PositionOf(record);
    if (record.U16(12) != 0xFFFF) {
        AddNumeric(at, record.U16(4), record.F64(6));
        return;
    }
    // Not a number: the first byte says what the cached result is.
    switch (record.U8(6)) {
    case 0x00:
        m_pendingString = at;
        break;
    case 0x01:
        m_cells.AddBoolean(at.row, at.col, record.U8(8) != 0);
        break;
    case 0x02: {
        QString code = BiffErrorText(record.U8(8));
        if (!code.isEmpty())
            m_cells.AddError(at.row, at.col, std::move(code));
        break;
    }
    default:
        // 0x03: an empty string.
        break;
    }
}

void SheetCellReader::ReadFormulaString(const BiffRecord &record)
{
    if (!m_pendingString)
        return;
    const Position at = *m_pendingString;
    m_pendingString.reset();
    QString text;
    if (ReadString(record, 0, text))
        AddNonEmptyText(at, std::move(text));
    else
        Damaged(QStringLiteral("the text of a formula's result at offset %1 is cut off").arg(record.offset));
}

void SheetCellReader::ReadDimensions(const BiffRecord &record)
{
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    if (m_globals.biffVersion == 8 && record.Has(0, 12)) {
        rows = record.U32(4) > record.U32(0) ? record.U32(4) - record.U32(0) : 0;
        cols = record.U16(10) > record.U16(8) ? record.U16(10) - record.U16(8) : 0;
    } else if (record.Has(0, 8)) {
        rows = record.U16(2) > record.U16(0) ? record.U16(2) - record.U16(0) : 0;
        cols = record.U16(6) > record.U16(4) ? record.U16(6) - record.U16(4) : 0;
    }
    // The smallest cell record (one MULRK entry) takes 6 bytes, so the rest
    // of the stream bounds the cells whatever the record claims.
    const std::uint64_t bound = (m_cursor.StreamSize() - m_cursor.Offset()) / 6;
    m_cells.Reserve(static_cast<std::size_t>(std::min(rows * cols, bound)));
}

} // namespace

Expected<CellStore, SheetError> ReadXlsSheetCells(const unsigned char *stream, std::size_t size, XlsGlobals &globals,
                                                  std::size_t sharedStringCount, CellStore cells)
{
    BiffRecordCursor cursor(stream, size, globals.sheetOffset);
    BiffRecord record;
    if (!cursor.Next(record) || record.id != BiffId::Bof)
        return SheetError::Make(SheetError::Code::Corrupt,
                                QStringLiteral("The workbook is damaged: its first sheet does not start where the "
                                               "workbook says."));
    // The workbook's list and the sheet's own start record must agree on
    // whether it is a worksheet; a chart or macro sheet first has no cells.
    if (globals.sheetHasNoCells != (record.U16(2) != BiffSubstream::Worksheet))
        return SheetError::Make(SheetError::Code::Corrupt,
                                QStringLiteral("The workbook is damaged: its first sheet does not start as the kind "
                                               "of sheet the workbook lists."));
    if (globals.sheetHasNoCells)
        return cells;

    SheetCellReader reader(cursor, globals, sharedStringCount, cells);
    const auto damaged = [](const QString &why) {
        return SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(why));
    };
    // Charts drawn on the sheet come as BOF...EOF substreams inside it.
    int depth = 0;
    while (cursor.Next(record)) {
        if (!IsBiffRecordId(record.id))
            return damaged(QStringLiteral("its first sheet holds a record of no known kind (0x%1) at offset %2")
                               .arg(record.id, 4, 16, QChar(u'0'))
                               .arg(record.offset));
        if (const std::size_t fixed = FixedRecordSize(record.id); depth == 0 && fixed != 0 && record.size != fixed)
            return damaged(QStringLiteral("a record at offset %1 has a length its kind never has").arg(record.offset));
        if (record.size > kMaxBiffRecordSize)
            return damaged(QStringLiteral("a record at offset %1 is longer than any .xls record").arg(record.offset));
        if (record.id == BiffId::Bof) {
            // Only charts are drawn inside a sheet; a sheet of another kind
            // starting here means the walk has left the first sheet.
            if (record.U16(2) != kChartSubstream)
                return damaged(
                    QStringLiteral("its first sheet runs into another sheet at offset %1").arg(record.offset));
            ++depth;
        } else if (record.id == BiffId::Eof) {
            if (record.size != 0)
                return damaged(QStringLiteral("an end record at offset %1 has a body").arg(record.offset));
            if (depth == 0) {
                if (!reader.Damage().isEmpty())
                    return damaged(reader.Damage());
                if (!EndsWhereNextBegins(stream, size, cursor.Offset(), globals.nextSheetOffset))
                    return damaged(QStringLiteral("its first sheet ends at offset %1, where no sheet follows")
                                       .arg(cursor.Offset()));
                return cells;
            }
            --depth;
        } else if (depth == 0) {
            reader.Read(record);
            if (!reader.Damage().isEmpty())
                return damaged(reader.Damage());
        }
    }
    if (cursor.Truncated())
        return damaged(QStringLiteral("a record of its first sheet runs past the end of the workbook stream"));
    return damaged(QStringLiteral("its first sheet ends before its end record; the rest of it is missing"));
}
