// libFuzzer target for the .xls reader: any bytes must give a sheet or a
// SheetError, within bounded time and memory. Compound documents go through
// Workbook::OpenBytes as a user's file would; anything else is handed to the
// reader as a bare BIFF record stream, so that mutations reach the records
// without first having to keep a compound document intact.
#include "sheet/varianttotext.h"
#include "sheet/workbook.h"
#include "sheet/xls/xlsreader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int VisitCells(const CellStore &cells)
{
    qsizetype characters = 0;
    cells.ForEachCell([&characters](std::uint32_t, std::uint32_t, const CellValue &value) {
        characters += VariantToText(value).size();
    });
    return characters < 0;
}

void CheckRefusal(const SheetError &error)
{
    // Every refusal carries a reason for the user.
    if (error.message.isEmpty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::uint8_t kOle2[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    const char *bytes = reinterpret_cast<const char *>(data);
    if (size >= sizeof kOle2 && std::memcmp(data, kOle2, sizeof kOle2) == 0) {
        auto opened = Workbook::OpenBytes(bytes, size);
        if (!opened) {
            CheckRefusal(opened.Error());
            return 0;
        }
        return VisitCells(opened.Value()->Sheet());
    }
    auto read = ReadXlsWorkbookSheet(bytes, size);
    if (!read) {
        CheckRefusal(read.Error());
        return 0;
    }
    read.Value().cells.Finish();
    return VisitCells(read.Value().cells);
}
