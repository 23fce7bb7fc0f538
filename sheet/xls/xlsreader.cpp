/*
 * Turns the bytes of an .xls file into the contents of one sheet. The entry point finds the BIFF
 * stream, inside a compound document or bare, and passes it on to be read in a fixed order:
 * globals, shared strings, cells. Each step uses what the one before it found, and the first error
 * ends the read.
 */
#include "sheet/xls/xlsreader.h"

#include "sheet/xls/biffrecords.h"
#include "sheet/xls/olestorage.h"
#include "sheet/xls/xlsglobals.h"
#include "sheet/xls/xlssharedstrings.h"
#include "sheet/xls/xlssheetcells.h"

namespace {

Expected<SheetContents, SheetError> ReadBiffStream(const unsigned char *stream, std::size_t size, bool fromBookStream,
                                                   const QString &sheetChoice)
{
    auto globals = ReadXlsGlobals(stream, size, fromBookStream, sheetChoice);
    if (!globals)
        return globals.Error();
    // Starts empty, so the shared strings take pool indexes from 0, the same numbers the cells use
    // to name them.
    CellStore cells;
    // BIFF5 has no shared strings; its cells carry their own text.
    const std::optional<std::size_t> sharedStrings =
        globals.Value().biffVersion == 8 ? LoadXlsSharedStrings(globals.Value().sstRecords, cells) : 0;
    // No value means a damaged table; a count of 0 is a valid result.
    if (!sharedStrings)
        return SheetError::Make(SheetError::Code::Corrupt,
                                QStringLiteral("The workbook is damaged: a string of its shared-string table is cut "
                                               "off."));
    auto read = ReadXlsSheetCells(stream, size, globals.Value(), *sharedStrings, std::move(cells));
    if (!read)
        return read.Error();
    XlsGlobals &found = globals.Value();
    // Braced initialisers run left to right, so the name is taken before the sheet list is moved
    // away.
    SheetContents sheet{std::move(read).Value(), found.sheets[found.sheetIndex].name, std::move(found.sheets),
                        found.sheetIndex};
    sheet.cells.Finish();
    return sheet;
}

// A BIFF record stream without a compound document around it starts with
// its BOF record.
bool LooksLikeBiffStream(const char *data, std::size_t size)
{
    // Four bytes of record header plus the shortest body accepted below.
    if (size < 8)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const std::uint16_t id = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    const std::uint16_t length = static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8);
    // The old ids count too, so that a bare BIFF2-4 stream gets the error for old formats. Bytes
    // 09 08 10 00 give id 0x0809 and length 16, which passes.
    const bool bof = id == BiffId::Bof || id == BiffId::Bof2 || id == BiffId::Bof3 || id == BiffId::Bof4;
    return bof && length >= 4 && length <= 20;
}

} // namespace

Expected<SheetContents, SheetError> ReadXlsWorkbookSheet(const char *data, std::size_t size, const QString &sheetChoice)
{
    if (HasOle2Signature(data, size)) {
        auto stream = ReadOleWorkbookStream(data, size);
        if (!stream)
            return stream.Error();
        // The stream object keeps the bytes valid, so it has to live until ReadBiffStream returns.
        const OleWorkbookStream &workbook = stream.Value();
        return ReadBiffStream(workbook.Data(), workbook.Size(), workbook.FromBookStream(), sheetChoice);
    }
    if (LooksLikeBiffStream(data, size))
        return ReadBiffStream(reinterpret_cast<const unsigned char *>(data), size, false, sheetChoice);
    return SheetError::Make(SheetError::Code::NotAWorkbook, QStringLiteral("The file is not an Excel workbook."));
}
