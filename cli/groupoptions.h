#pragma once

#include "cli/commandarguments.h"
#include "vcard/groupcards.h"

#include <QStringList>

#include <optional>

// "--group NAME" and "--groups-as categories|cards|both": groups every
// contact of the run joins, and how groups are written.
[[nodiscard]] QList<OptionSpec> GroupOptions(const QString &defaultForm);

struct GroupChoice {
    QStringList groups;
    GroupsAs form = GroupsAs::Categories;
};

// The choice, or nothing after reporting a usage error.
[[nodiscard]] std::optional<GroupChoice> GroupChoiceFrom(const CommandSpec &syntax, const ParsedArguments &args,
                                                         GroupsAs defaultForm);
