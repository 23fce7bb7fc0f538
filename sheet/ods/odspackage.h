#pragma once

#include <optional>

#include "sheet/sheeterror.h"

class ZipReader;

// Whether a zip package is an OpenDocument one (by its mimetype entry, or
// by the manifest and content parts it has), whatever its file name.
[[nodiscard]] bool IsOpenDocumentPackage(const ZipReader &zip);

// Checks what the package says of itself before its content is read: its
// media type (mimetype entry, else the manifest's root entry) must be a
// spreadsheet's when it names one, and no part may be encrypted.
[[nodiscard]] std::optional<SheetError> CheckOdsPackage(const ZipReader &zip);
