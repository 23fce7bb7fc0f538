/*
 * Declares the --group and --groups-as options and reads them into a GroupChoice. The caller
 * passes its default form twice, as words for the help text and as a value for the choice, and the
 * two have to agree.
 */
#include "cli/groupoptions.h"

#include "contact/cellvalues.h"

QList<OptionSpec> GroupOptions(const QString &defaultForm)
{
    return {
        {QStringLiteral("group"), QStringLiteral("NAME"),
         QStringLiteral("put every contact into the group NAME too, beside the groups its\n"
                        "Categories cells name; give once per group"),
         true},
        {QStringLiteral("groups-as"), QStringLiteral("FORM"),
         QStringLiteral("categories: each contact's CATEGORIES line; cards: a group card per\n"
                        "group listing its members, as Apple's address books keep groups;\n"
                        "both. Default: %1")
             .arg(defaultForm)},
    };
}

std::optional<GroupChoice> GroupChoiceFrom(const CommandSpec &syntax, const ParsedArguments &args, GroupsAs defaultForm)
{
    GroupChoice choice;
    choice.form = defaultForm;
    for (const QString &name : args.Values(QStringLiteral("group"))) {
        // Uses the same splitting as category cells, so a name that would fall apart there is
        // refused: "Friends,Work" gives two parts. The comparison also refuses a name that comes
        // back as one part but changed; spaces around the name are allowed.
        const QStringList split = SplitCategories(name);
        if (split.size() != 1 || split.first() != name.trimmed()) {
            UsageError(
                syntax,
                QStringLiteral("--group takes one group name without \",\" \";\" or \":::\", not '%1'").arg(name));
            return std::nullopt;
        }
        choice.groups.append(split.first());
    }
    if (args.IsSet(QStringLiteral("groups-as"))) {
        // The form is matched exactly, in lower case, so "Cards" is a usage error.
        const QString form = args.Value(QStringLiteral("groups-as"));
        if (form == QLatin1String("categories")) {
            choice.form = GroupsAs::Categories;
        } else if (form == QLatin1String("cards")) {
            choice.form = GroupsAs::Cards;
        } else if (form == QLatin1String("both")) {
            choice.form = GroupsAs::Both;
        } else {
            UsageError(syntax, QStringLiteral("--groups-as takes categories, cards or both, not '%1'").arg(form));
            return std::nullopt;
        }
    }
    return choice;
}
