#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "sheet/sheeterror.h"

class ZipReader;

// Which cell formats (the s attribute of a cell, an index into cellXfs)
// show their number as a date or time.
class XlsxStyles {
public:
    [[nodiscard]] bool IsDateTime(std::uint32_t styleIndex) const
    {
        return styleIndex < m_isDateTime.size() && m_isDateTime[styleIndex];
    }

    void SetDateTimeFlags(std::vector<bool> flags) { m_isDateTime = std::move(flags); }

private:
    std::vector<bool> m_isDateTime;
};

// A workbook without a styles part has no date formats.
[[nodiscard]] Expected<XlsxStyles, SheetError> ReadXlsxStyles(const ZipReader &zip, std::string_view partName);
