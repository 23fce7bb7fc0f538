// libFuzzer target for the zip package readers (.xlsx, and .ods as ods_fuzz
// with its own seeds): any bytes must give a sheet or a SheetError, within
// bounded time and memory.
#include <cstddef>
#include <cstdint>

#include "sheet/varianttotext.h"
#include "sheet/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto opened = Workbook::OpenBytes(reinterpret_cast<const char *>(data), size);
    if (!opened) {
        // Every refusal carries a reason for the user.
        if (opened.Error().message.isEmpty())
            __builtin_trap();
        return 0;
    }
    qsizetype characters = 0;
    opened.Value()->Sheet().ForEachCell([&characters](std::uint32_t, std::uint32_t, const CellValue &value) {
        characters += VariantToText(value).size();
    });
    return characters < 0;
}
