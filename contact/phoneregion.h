#pragma once

#include <QString>
#include <QStringList>

// The country a number without a country code is read for: a two-letter
// region code in upper case ("DE"), or empty for none.

// The territory of the first of LC_ALL, LC_TELEPHONE and LANG that is set,
// as the C library picks a locale: "de_DE.UTF-8" gives "DE"; "C", "POSIX"
// or a locale without a territory give none.
[[nodiscard]] QString RegionFromEnvironment();

// Every region the phone-number metadata knows, sorted.
[[nodiscard]] QStringList KnownPhoneRegions();

// The code in upper case when the metadata knows it, else empty.
[[nodiscard]] QString KnownPhoneRegion(const QString &code);
