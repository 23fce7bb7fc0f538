#pragma once

#include <QStringList>

// lumora-convert fields: the catalogue, one "index<TAB>name" line per field.
int RunFieldsCommand(const QStringList &arguments);
