#include "contact/rowassignment.h"

#include "contact/contactrecord.h"
#include "sheet/workbook.h"

std::uint32_t AssignRow(const Workbook &sheet, std::uint32_t row, const FieldMappingList &mappings,
                        ContactRecord &contact)
{
    std::uint32_t emptyCells = 0;
    for (const FieldMapping &mapping : mappings) {
        // A pair outside the sheet reads as an empty cell.
        QString text =
            mapping.nExcelField >= 0 ? sheet.CellText(row, std::uint32_t(mapping.nExcelField) + 1) : QString();
        if (text.isEmpty())
            ++emptyCells;
        if (const std::optional<Field> field = FieldAt(mapping.nVcardField))
            contact.setValue(*field, std::move(text));
    }
    return emptyCells;
}
