#pragma once

#include "contact/fieldentry.h"
#include "contact/fieldtable.h"

// The fields by catalogue index, as lists, saved mappings and the command
// line know them.
namespace FieldCatalogue {
inline constexpr int kFieldCount = ::kFieldCount;

// Display name of a catalogue index, or an empty string outside 0..59.
[[nodiscard]] QString NameOf(int index);
[[nodiscard]] QString NameOf(Field field);
// Catalogue index of a display name, exactly as written, or -1.
[[nodiscard]] int IndexOf(const QString &displayName);
} // namespace FieldCatalogue

// Replaces the list's content with the 60 catalogue entries, all unmapped.
void FillCatalogue(FieldList &vcardFields);
