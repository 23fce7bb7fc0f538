#pragma once

#include <QString>
#include <QStringList>

// The values of a cell that holds several: Google's " ::: " between them,
// line breaks, and for e-mail addresses also "," and ";" (which no address
// holds outside quotes). Each trimmed, empty ones left out.
[[nodiscard]] QStringList SplitEmailCell(const QString &cell);
// Web addresses may hold "," and ";": split at " ::: " and line breaks only.
[[nodiscard]] QStringList SplitWebCell(const QString &cell);

// The groups a categories cell names, split at "," ";" " ::: " and line
// breaks, without the export's own system labels ("* myContacts" marks
// every contact, "* starred" a favourite, which a card has no place for);
// the "* " of other system labels is dropped, each group named once.
[[nodiscard]] QStringList SplitCategories(const QString &cell);
