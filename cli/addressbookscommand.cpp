/*
 * Lists the address books an account has on a server. The command parses its arguments, opens a
 * session from them, asks for the books and prints all rows in one write. Parsing and opening each
 * give either a result or an exit status, and a status ends the command there. Error messages go
 * to standard error, apart from the rows.
 */
#include "cli/addressbookscommand.h"

#include "carddav/davsession.h"
#include "cli/commandline.h"
#include "cli/serveroptions.h"

namespace {
const CommandSpec &Syntax()
{
    static const CommandSpec syntax{
        QStringLiteral("address-books"),
        QStringLiteral("--server URL --user NAME [--password-file FILE] [--ca-file FILE]\n"
                       "       [--allow-server URL] [--allow-plain-http] [--timeout SECONDS]"),
        QStringLiteral("Finds the user's address books on a CardDAV server and lists them, one per\n"
                       "line: name<TAB>address<TAB>vCard versions it takes[<TAB>read-only]."),
        ServerOptions(),
        PasswordHelp() + QStringLiteral("\nExit status: 0 when the list was read (it may be empty), 1 when the\n"
                                        "server could not be reached or refused the account, 2 on wrong arguments.\n"),
        0,
        0,
    };
    return syntax;
}
} // namespace

int RunAddressBooksCommand(const QStringList &arguments)
{
    const CommandSpec &syntax = Syntax();
    const auto parsed = ParseCommandArguments(syntax, arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    auto opened = OpenSession(syntax, std::get<ParsedArguments>(parsed));
    if (const int *status = std::get_if<int>(&opened))
        return *status;
    // The variant still owns the session, so it must outlive this reference.
    DavSession &session = *std::get<std::unique_ptr<DavSession>>(opened);
    const Expected<QList<AddressBook>, QString> books = DiscoverAddressBooks(session);
    if (!books) {
        ReportError(books.Error());
        return ExitStatus::kFailure;
    }
    QString text;
    for (const AddressBook &book : books.Value()) {
        // A read-only book that takes 4.0 gives four fields, the third being "3.0,4.0"; a writable
        // one gives three.
        text += book.Label() + u'\t' + book.url.toString(QUrl::FullyEncoded) + u'\t' +
                (book.takesV4 ? QStringLiteral("3.0,4.0") : QStringLiteral("3.0"));
        if (!book.writable)
            text += QStringLiteral("\tread-only");
        text += u'\n';
    }
    // An empty list is only remarked on: the exit status still depends on the write alone.
    if (books.Value().isEmpty())
        ReportError(QStringLiteral("the account has no address book"));
    return WriteText(stdout, text) ? ExitStatus::kOk : ExitStatus::kFailure;
}
