#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/expected.h"

// A saved mapping: the rows of the mapping list as names, not positions, so
// that it fits the next sheet of the same kind.
struct SavedPair {
    SavedPair() = default;
    SavedPair(QString column, QString field, int occurrence = 0, QString label = {}, QString kindColumn = {})
        : column(std::move(column)), field(std::move(field)), occurrence(occurrence), label(std::move(label)),
          kindColumn(std::move(kindColumn))
    {
    }

    QString column; // the column's name as the sheet gives it
    QString field;  // the catalogue display name
    // Where the sheet repeats the name: the n-th column of that name, from 1.
    // 0: the first free column of that name.
    int occurrence = 0;
    // A custom field's label, when it is not the column's name.
    QString label;
    // The column whose cells say each row's kind, by name; empty: none.
    QString kindColumn;

    bool operator==(const SavedPair &) const = default;
};
using SavedMapping = QList<SavedPair>;

namespace MappingFile {
inline constexpr int kFormatVersion = 1;
// Larger files are not mappings: 60 pairs of long names stay far below.
inline constexpr qint64 kMaxFileSize = 1024 * 1024;
inline const QString kFileFilter = QStringLiteral("Column Mappings (*.json)");
} // namespace MappingFile

// The file's bytes: {"format": ..., "version": 1, "sheet": ..., "pairs": [{"column": ..., "field": ...}]};
// "sheet" names the sheet the pairs were made on (left out when unknown); a
// pair whose column name the sheet repeats also has "occurrence", a custom
// field's pair whose label was changed "label", a pair whose kind comes from a
// column "kindColumn".
[[nodiscard]] QByteArray MappingFileBytes(const SavedMapping &mapping, const QString &sheetName = {});
// The pairs of a mapping file's bytes, or why they are not a mapping; the
// sheet's name goes to sheetName when given (empty in a file saved before
// the files named it).
[[nodiscard]] Expected<SavedMapping, QString> ParseMappingFile(const QByteArray &bytes, QString *sheetName = nullptr);

// Reads and parses; the error names the file and says what is wrong with it.
[[nodiscard]] Expected<SavedMapping, QString> ReadMappingFile(const QString &path, QString *sheetName = nullptr);
// Writes the whole file or nothing (an earlier file stays as it was on
// failure); an empty result means success, else the reason.
[[nodiscard]] QString WriteMappingFile(const QString &path, const SavedMapping &mapping, const QString &sheetName = {});
