#pragma once

#include <QStringList>

#include <cstdint>
#include <memory>

class Workbook;

// What a column holds, for the mapping page: the first non-empty values of
// a column of the scanned records, each on one line.
class ColumnSamples {
public:
    ColumnSamples() = default;
    // The records are rows firstRow to firstRow + recordCount - 1.
    ColumnSamples(std::shared_ptr<const Workbook> workbook, std::uint32_t firstRow, std::uint32_t recordCount);

    // Up to count values of the column (0 is the sheet's first), read from
    // the first rows only, so a sparse column of a long sheet costs little.
    [[nodiscard]] QStringList FirstValues(int column, int count) const;
    [[nodiscard]] QString FirstValue(int column) const { return FirstValues(column, 1).value(0); }

private:
    std::shared_ptr<const Workbook> m_workbook;
    std::uint32_t m_firstRow = 0;
    std::uint32_t m_recordCount = 0;
};
