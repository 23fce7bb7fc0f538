#pragma once

#include <QString>

#include <optional>

// The parts of a name written whole, as N holds them.
struct PersonName {
    QString family;
    QString given;
    QString additional;
    QString prefix;
    QString suffix;

    bool operator==(const PersonName &) const = default;
};

// Splits a whole name by the rules people write names by: titles before
// ("Dr", "Frau", "Mme") and after ("Jr", "III", "PhD"), "Last, First",
// family-name particles that stay with the family name, also in runs
// ("van der", "de la"), Han and Hangul names without spaces family name
// first (one character, or a known two-character family name), names in
// Chinese, Japanese or Korean script with a space family name first.
// Nothing when the text cannot be split sensibly: it holds digits or signs,
// is titles only, is one Han or Hangul character, or is written in kana
// without a space, where the family name cannot be told.
[[nodiscard]] std::optional<PersonName> SplitPersonName(const QString &whole);
