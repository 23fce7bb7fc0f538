#pragma once

#include "contact/fieldentry.h"

// The fixed, ordered catalogue of contact fields; an entry's position is its
// catalogue index, the key of a contact field everywhere.
namespace FieldCatalogue {
inline constexpr int kFieldCount = 60;

// Display name of a catalogue index, or an empty string outside 0..59.
[[nodiscard]] QString NameOf(int index);
} // namespace FieldCatalogue

// Replaces the list's content with the 60 catalogue entries, all unmapped.
void FillCatalogue(FieldList &vcardFields);
