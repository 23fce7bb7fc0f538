/*
 * Prints the field catalogue to standard output, one index and name per line. The text is put
 * together first and written in one go, and a failed write gives the failure status.
 */
#include "cli/fieldscommand.h"

#include "cli/commandarguments.h"
#include "cli/commandline.h"
#include "contact/fieldcatalogue.h"

namespace {
const CommandSpec &Syntax()
{
    static const CommandSpec syntax{
        QStringLiteral("fields"),
        QString(),
        QStringLiteral("Prints the contact fields a column can be mapped to, one a line:\n"
                       "the catalogue index, a tab, the field's name. Names are what\n"
                       "'convert --map COLUMN=FIELD' takes, in any case."),
        {},
        {},
        0,
        0,
    };
    return syntax;
}
} // namespace

int RunFieldsCommand(const QStringList &arguments)
{
    const auto parsed = ParseCommandArguments(Syntax(), arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    QString text;
    for (int index = 0; index < FieldCatalogue::kFieldCount; ++index)
        text += QString::number(index) + u'\t' + FieldCatalogue::NameOf(index) + u'\n';
    // Standard output is buffered, so a write can seem to succeed and fail later, on a full disk
    // for instance. The flush brings such an error out while the exit status can still tell of it.
    if (!WriteText(stdout, text) || std::fflush(stdout) != 0) {
        ReportError(QStringLiteral("cannot write the fields to standard output"));
        return ExitStatus::kFailure;
    }
    return ExitStatus::kOk;
}
