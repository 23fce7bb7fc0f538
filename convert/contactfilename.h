#pragma once

#include <QString>

#include <cstdint>

class ContactRecord;

// Longest file name the file system takes, in bytes.
inline constexpr qsizetype kMaxFileNameBytes = 255;

// The name a contact's own file starts from: the full name as it stands;
// else first, middle and last name joined, trailing white space stripped;
// else (or when that leaves nothing) the record number. Characters that
// cannot stand in a file name, and the dots it would start with, become "_".
[[nodiscard]] QString ContactBaseName(const ContactRecord &contact, std::uint32_t record);

// The longest start of base, cut between characters, with which
// base + tail + ".vcf" fits in kMaxFileNameBytes.
[[nodiscard]] QString FitFileName(const QString &base, const QString &tail);
