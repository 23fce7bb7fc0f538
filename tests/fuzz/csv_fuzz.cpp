// libFuzzer target for the delimited text reader: any bytes, under any of its
// names and with or without an encoding given, must give a sheet of text
// cells or a SheetError, within bounded time and memory. The first byte picks
// the name and the encoding; the rest is the file. The reader is called
// directly: bytes that look like a workbook go to the other readers' targets.
#include <cstddef>
#include <cstdint>

#include "sheet/csv/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char *const kNames[] = {"fuzz.csv", "fuzz.tsv", "FUZZ.TXT"};
    static const char *const kEncodings[] = {"", "", "Shift_JIS", "UTF-16LE", "windows-1251", "UTF-8"};
    const std::uint8_t choice = data[0];
    auto opened =
        ReadDelimitedText(reinterpret_cast<const char *>(data + 1), size - 1, QString::fromLatin1(kNames[choice % 3]),
                          QString::fromLatin1(kEncodings[(choice / 3) % 6]));
    if (!opened) {
        // Every refusal carries a reason for the user.
        if (opened.Error().message.isEmpty())
            __builtin_trap();
        return 0;
    }
    qsizetype characters = 0;
    opened.Value().cells.ForEachCell([&characters](std::uint32_t, std::uint32_t, const CellValue &value) {
        // A text file holds nothing but text, and never an empty cell.
        if (value.kind != CellValue::Kind::Text || value.text.isEmpty())
            __builtin_trap();
        characters += value.text.size();
    });
    return characters < 0;
}
