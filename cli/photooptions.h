#pragma once

#include "cli/commandarguments.h"

#include <QString>

// "--photo-folder DIR" and "--photo-urls": where a Photo cell's relative
// path starts, and whether an address in it is written as a reference.
[[nodiscard]] QList<OptionSpec> PhotoOptions();

struct PhotoChoice {
    QString folder;
    bool urls = false;
};

// The choice; the folder is defaultFolder unless one is given.
[[nodiscard]] PhotoChoice PhotoChoiceFrom(const ParsedArguments &args, const QString &defaultFolder);
