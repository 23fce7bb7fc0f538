#pragma once

#include "cli/commandarguments.h"
#include "contact/phonecell.h"

#include <QList>

#include <optional>

// "--phone-region CC" and "--phone-format international|e164|as-typed".
[[nodiscard]] QList<OptionSpec> PhoneOptionSpecs();

// The phone options the arguments ask for, the region from the locale when
// none is given; nullopt after reporting an unknown region or format as a
// usage error.
[[nodiscard]] std::optional<PhoneOptions> PhoneOptionsFrom(const CommandSpec &syntax, const ParsedArguments &arguments);
