#pragma once

#include "app/fieldentry.h"

// The fixed, ordered catalogue of contact fields; an entry's position is its
// catalogue index, the key of a contact field everywhere.
namespace FieldCatalogue {
inline constexpr int kFieldCount = 60;
// Indices 0..5 are the name fields; 0..3 name per-contact output files.
inline constexpr int kLastNameField = 5;
inline constexpr int kFirstName = 0;
inline constexpr int kLastName = 1;
inline constexpr int kMiddleName = 2;
inline constexpr int kFullName = 3;

// Display name of a catalogue index, or an empty string outside 0..59.
[[nodiscard]] QString NameOf(int index);
} // namespace FieldCatalogue

// Replaces the list's content with the 60 catalogue entries, all unmapped.
void FillCatalogue(FieldList &vcardFields);
