#include "sheet/xls/xlssharedstrings.h"

#include "sheet/xls/biffstrings.h"

#include <algorithm>

std::optional<std::size_t> LoadXlsSharedStrings(const std::vector<BiffRecord> &sstRecords, CellStore &cells)
{
    if (sstRecords.empty() || sstRecords.front().size < 8)
        return 0;
    const BiffRecord &sst = sstRecords.front();
    BiffFragmentReader reader(sst.data + 8, sst.size - 8);
    for (std::size_t i = 1; i < sstRecords.size(); ++i)
        reader.AddFragment(sstRecords[i].data, sstRecords[i].size);

    // Each string takes at least 3 bytes, which bounds the count whatever the
    // record claims.
    const std::size_t promised = sst.U32(4);
    const std::size_t count = std::min(promised, reader.RemainingBytes() / 3);
    const std::size_t first = cells.StringCount();
    cells.ReserveStrings(first + count);
    QString text;
    for (std::size_t i = 0; i < count; ++i) {
        // No data left is a count written too high: every string is here.
        // Data that is no whole string is damage.
        if (reader.AtEnd())
            break;
        if (!ReadBiff8RichString(reader, text))
            return std::nullopt;
        cells.AddString(std::move(text));
        text = QString();
    }
    return cells.StringCount() - first;
}
