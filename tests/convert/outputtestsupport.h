#pragma once

#include "failingwrite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the file and dates it an hour back: a file an earlier run left.
bool WriteEarlierFile(const QString &path, const QByteArray &bytes);

// Dates every file in the folder an hour back, as an earlier run's.
bool AgeFiles(const QString &folder);

// Every name in the folder, hidden ones too, sorted.
[[nodiscard]] QStringList AllNames(const QString &folder);

// The vCard entries in the folder's .vcf files, symbolic links left out;
// -1 when a file is empty or holds anything but whole entries.
[[nodiscard]] int WholeEntries(const QString &folder);

// Whether a run left a temporary file in the folder.
[[nodiscard]] bool HasTemporaryFiles(const QString &folder);
