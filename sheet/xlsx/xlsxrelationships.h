#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "sheet/sheeterror.h"

class ZipReader;

// One relationship of a package part, its target already resolved to a
// part name (no leading '/').
struct XlsxRelationship {
    std::string id;
    std::string type;
    std::string target;
};

// The relationships of sourcePart ("" for the package itself); a part
// without a relationships part has none.
[[nodiscard]] Expected<std::vector<XlsxRelationship>, SheetError> ReadXlsxRelationships(const ZipReader &zip,
                                                                                        std::string_view sourcePart);

// Whether a relationship type URI, transitional or strict, ends in this
// name ("worksheet", "officeDocument", ...).
[[nodiscard]] bool XlsxRelationshipTypeIs(std::string_view type, std::string_view name);

// First relationship of the given type, or nullptr.
[[nodiscard]] const XlsxRelationship *FindXlsxRelationshipOfType(const std::vector<XlsxRelationship> &relationships,
                                                                 std::string_view typeName);

// Part name a relationship target points to, from the part that holds it:
// relative or absolute, '\' or '/', "." and ".." and %XX escapes resolved.
[[nodiscard]] std::string ResolveXlsxTarget(std::string_view sourcePart, std::string_view target);
