#pragma once

#include "contact/fieldmapping.h"

#include <cstdint>

class Workbook;
class ContactRecord;

// Stores the mapped cells of one sheet row (counted from 1) in the record,
// exactly as the text rule gives them, and returns how many of those cells
// were empty. The caller resets the record first.
std::uint32_t AssignRow(const Workbook &sheet, std::uint32_t row, const FieldMappingList &mappings,
                        ContactRecord &contact);
