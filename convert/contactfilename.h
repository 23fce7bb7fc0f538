#pragma once

#include <QSet>
#include <QString>

#include <cstdint>

struct ContactRecord;

// Longest file name the file system takes, in bytes.
inline constexpr qsizetype kMaxFileNameBytes = 255;

// The name a contact's own file starts from: the full name as it stands;
// else first, middle and last name joined, trailing white space stripped;
// else (or when that leaves nothing) the record number. Characters that
// cannot stand in a file name become "_".
[[nodiscard]] QString ContactBaseName(const ContactRecord &contact, std::uint32_t record);

// The longest start of base, cut between characters, with which
// base + tail + ".vcf" fits in kMaxFileNameBytes.
[[nodiscard]] QString FitFileName(const QString &base, const QString &tail);

// Chooses each contact's file in the output folder for one run. A name that
// exists gets the record number added; that one may replace a file from an
// earlier run, but a file this run wrote is never replaced: " (2)", " (3)"...
// follow until the name is free.
class ContactFileNamer {
public:
    explicit ContactFileNamer(QString folder) : m_strFolder(std::move(folder)) {}

    // The full path for record i, noted as this run's.
    [[nodiscard]] QString MakeContactFileName(const ContactRecord &contact, std::uint32_t record);

private:
    [[nodiscard]] QString PathOf(const QString &name) const;
    // Notes the name (without ".vcf") as this run's and gives its path.
    QString Take(const QString &name);

    QString m_strFolder;
    QSet<QString> m_written;
};
