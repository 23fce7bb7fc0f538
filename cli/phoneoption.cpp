/*
 * Describes the two phone options and turns their values into PhoneOptions. PhoneOptionsFrom
 * settles the region first and the format second, and it returns at the first bad value, so a
 * wrong region is reported without looking at the format.
 */
#include "cli/phoneoption.h"

#include "contact/phoneregion.h"

QList<OptionSpec> PhoneOptionSpecs()
{
    return {
        {QStringLiteral("phone-region"), QStringLiteral("CC"),
         QStringLiteral("the country of numbers typed without a country code, as a two-letter\n"
                        "code (DE, GB, US); by default the territory of LC_ALL, LC_TELEPHONE or\n"
                        "LANG; none, or no territory there: such numbers stay as typed")},
        {QStringLiteral("phone-format"), QStringLiteral("FORM"),
         QStringLiteral("as-typed (the default), international (+49 30 1234567) or e164\n"
                        "(+49301234567): the form of every number that is valid for its country")},
    };
}

std::optional<PhoneOptions> PhoneOptionsFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    PhoneOptions options;
    if (arguments.IsSet(QStringLiteral("phone-region"))) {
        const QString given = arguments.Value(QStringLiteral("phone-region"));
        options.region = KnownPhoneRegion(given);
        // An empty region after the lookup means an unknown code, unless the user typed exactly
        // "none", which asks for no region.
        if (options.region.isEmpty() && given != QLatin1String("none")) {
            UsageError(syntax, QStringLiteral("--phone-region takes a two-letter country code such as DE, GB or US, "
                                              "or none, not '%1'")
                                   .arg(given));
            return std::nullopt;
        }
    } else {
        // The locale is asked only when the option is absent; "--phone-region none" therefore also
        // switches the locale's territory off.
        options.region = RegionFromEnvironment();
    }
    const QString format = arguments.Value(QStringLiteral("phone-format"));
    // An empty format counts as the default, so leaving the option out needs no separate IsSet
    // test. The names are compared in exact case: "E164" is an error.
    if (format.isEmpty() || format == QLatin1String("as-typed")) {
        options.format = PhoneFormat::AsTyped;
    } else if (format == QLatin1String("international")) {
        options.format = PhoneFormat::International;
    } else if (format == QLatin1String("e164")) {
        options.format = PhoneFormat::E164;
    } else {
        UsageError(syntax,
                   QStringLiteral("--phone-format takes as-typed, international or e164, not '%1'").arg(format));
        return std::nullopt;
    }
    return options;
}
