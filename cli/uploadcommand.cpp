/*
 * Runs the upload command from its arguments to its exit status. The workbook is opened and mapped
 * before the server session, so one that cannot be read ends the run before the address books are
 * looked up. One address book is then chosen and checked, and RunUpload sends the records. It
 * reports each result to ProgressSink, which feeds both the log and the terminal, and it watches
 * the flag that a stop signal sets. Totals are written last, after the progress bar has been
 * cleared.
 */
#include "cli/uploadcommand.h"

#include "carddav/davsession.h"
#include "carddav/uploadcard.h"
#include "carddav/uploadrun.h"
#include "cli/commandline.h"
#include "cli/dateorderargument.h"
#include "cli/encodingoption.h"
#include "cli/groupoptions.h"
#include "cli/mappedworkbook.h"
#include "cli/phoneoption.h"
#include "cli/photooptions.h"
#include "cli/serveroptions.h"
#include "cli/standardinput.h"
#include "cli/stopsignals.h"
#include "cli/terminalprogress.h"
#include "convert/conversionlog.h"
#include "core/printabletext.h"

#include <QElapsedTimer>

#include <unistd.h>

namespace {
const CommandSpec &Syntax()
{
    // Built at the first call and kept, so the references handed out stay valid for the whole run.
    static const CommandSpec syntax{
        QStringLiteral("upload"),
        QStringLiteral("WORKBOOK --server URL --user NAME [--address-book HREF|NAME] [--update|--no-update]\n"
                       "       [--password-file FILE] [--ca-file FILE] [--allow-server URL] [--allow-plain-http]\n"
                       "       [--timeout SECONDS] --map COLUMN=FIELD [--map ...] [--map auto]\n"
                       "       [--map-file FILE] [--advance COLUMNS [--names]] [--header-row N] [--sheet NAME|N]\n"
                       "       [--all-rows] [--all-columns] [--encoding NAME]\n"
                       "       [--label COLUMN=TEXT] [--kind-from COLUMN=KIND] [--unmapped notes] [--group NAME] "
                       "[--groups-as FORM]\n"
                       "       [--photo-folder DIR] [--photo-urls] [--vcard 3.0|4.0] [--phone-region CC] "
                       "[--phone-format FORM] [--date-order DMY|MDY|YMD]\n"
                       "       [--log FILE] [--quiet]"),
        QStringLiteral("Sends every record of a sheet (the first by default) as a card to an address book on a\n"
                       "CardDAV server, mapped as 'convert' maps it. A contact's card already in\n"
                       "the address book (the same UID, or a card of the same name with an e-mail\n"
                       "address or number in common) is replaced where it is when it differs, not\n"
                       "added again; with --no-update it is left alone. A WORKBOOK of \"-\" reads\n"
                       "delimited text from standard input."),
        ServerOptions() +
            QList<OptionSpec>{
                {QStringLiteral("address-book"), QStringLiteral("HREF|NAME"),
                 QStringLiteral("the address book, by its address or path or by its name, as\n"
                                "'lumora-convert address-books' lists them; may be left out when\n"
                                "the account has only one")},
                {QStringLiteral("update"),
                 {},
                 QStringLiteral("replace a contact's card already in the address book where it differs\n"
                                "from the sheet's (the default)")},
                {QStringLiteral("no-update"),
                 {},
                 QStringLiteral("leave the contacts' cards already in the address book as they are")},
            } +
            MappingOptions() + GroupOptions(QStringLiteral("both")) + PhotoOptions() + SheetLayoutOptions() +
            QList<OptionSpec>{
                DateOrderOption(),
                EncodingOption(),
                {QStringLiteral("vcard"), QStringLiteral("VERSION"),
                 QStringLiteral("3.0 (the default), or 4.0 where the address book takes it")},
            } +
            PhoneOptionSpecs() +
            QList<OptionSpec>{
                {QStringLiteral("log"), QStringLiteral("FILE"),
                 QStringLiteral("write a line per contact (UTF-16) to FILE, appending when it exists")},
                {QStringLiteral("quiet"), {}, QStringLiteral("print nothing but errors")},
            },
        PasswordHelp() + QStringLiteral("Progress goes to standard error when it is a terminal, every contact that\n"
                                        "could not be uploaded with the server's reason, and a summary line to\n"
                                        "standard output at the end. Ctrl-C or SIGTERM stops at once: the contacts\n"
                                        "whose requests were cut off are named as not uploaded.\n"
                                        "\n"
                                        "Exit status: 0 when every record was uploaded, found already there or\n"
                                        "skipped as blank, 1 when some contact could not be uploaded or the server\n"
                                        "could not be used, 2 on wrong arguments, 3 when the workbook or the mapping\n"
                                        "file cannot be read, 130 or 143 when stopped by SIGINT or SIGTERM.\n"),
        1,
        1,
    };
    return syntax;
}

QString BookList(const QList<AddressBook> &books)
{
    // A server may list thousands; the message names a screenful.
    constexpr qsizetype kNamed = 20;
    QStringList names;
    // A list of 23 books gives 20 names and "and 3 more"; a shorter list is named in full, since
    // mid stops at its end.
    for (const AddressBook &book : books.mid(0, kNamed))
        names.append(QStringLiteral("'%1' (%2)").arg(book.Label(), PrintableText(book.url.path())));
    if (books.size() > kNamed)
        names.append(
            QStringLiteral("and %1 more ('lumora-convert address-books' lists them)").arg(books.size() - kNamed));
    // An empty list still needs a word, because the callers put the result into the middle of a
    // sentence.
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

// The address book the options name, or the only one; else why not.
Expected<AddressBook, QString> ChooseAddressBook(const QList<AddressBook> &books, const ParsedArguments &args)
{
    // A book asked for by option never falls back to the only one there: a name that does not
    // match is an error, so cards cannot land in a book the user did not mean.
    if (args.IsSet(QStringLiteral("address-book"))) {
        const QString wanted = args.Value(QStringLiteral("address-book"));
        // The book is returned as a copy, so the choice does not depend on the list it was found
        // in.
        if (const AddressBook *book = FindAddressBook(books, wanted))
            return *book;
        return QStringLiteral("no single address book '%1' on the server; it has %2")
            .arg(PrintableText(wanted), BookList(books));
    }
    // Without the option, a single book is taken; none or several end in an error, as there is
    // nothing to prefer one by.
    if (books.size() == 1)
        return books.first();
    if (books.isEmpty())
        return QStringLiteral("the account has no address book");
    return QStringLiteral("the account has several address books; choose one with --address-book: %1")
        .arg(BookList(books));
}

// Each card's line in the log, the failures and the count on the terminal.
class ProgressSink final : public UploadSink {
public:
    ProgressSink(TerminalProgress &progress, ConversionLog &log, std::uint32_t recordCount)
        : m_progress(progress), m_log(log)
    {
        // The total is set here once, because TerminalProgress replaces all its counts with the
        // ones it is handed at each record.
        m_shown.recordCount = recordCount;
    }

    void OnCardDone(const CardUploadResult &result) override
    {
        // The log gets a line for every result, while the terminal gets one for failures only.
        // With --quiet the failures are still shown, since Report does not depend on the bar.
        if (m_log.IsOpen())
            m_log.Write(UploadLogLine(result) + QStringLiteral("\r\n"));
        if (result.outcome == CardUploadResult::Outcome::NotUploaded)
            m_progress.Report(UploadLogLine(result));
        // Group cards are logged and their failures reported above, but they are not records, so
        // they must not move the bar.
        if (!result.group.isEmpty())
            return; // after the last contact
        // This is the record's number, not a tally of calls: when record 9 is reported straight
        // after record 7, the bar goes from 7 to 9.
        m_shown.processed = result.record;
        m_progress.OnRecordDone(m_shown);
    }
    void OnStopping() override { m_progress.Report(QStringLiteral("stopping: the requests under way are cut off")); }

private:
    // Both are borrowed from RunUploadCommand, which declares them before the sink, so they
    // outlive it.
    TerminalProgress &m_progress;
    ConversionLog &m_log;
    ConversionCounts m_shown;
};

QString Summary(std::uint32_t records, const UploadCounts &counts, std::uint32_t blank, qint64 elapsedMs)
{
    // Left empty without group cards, so that the summary line does not mention groups at all.
    const QString groups = counts.groups > 0 ? QStringLiteral(", %1 group cards").arg(counts.groups) : QString();
    // The arg calls fill the markers by number, not by place, and one call fills every marker of
    // its number, so alreadyThere appears twice. With 10 uploaded and 3 of them updated, the line
    // says 7 added and 3 updated; 12340 ms are shown as 12.3 s.
    return QStringLiteral("%1 records: %2 uploaded, %3 already in the address book, %4 blank, %5 not uploaded%6 "
                          "(%7 added, %8 updated, %3 left alone), %9 s\n")
        .arg(records)
        .arg(counts.uploaded)
        .arg(counts.alreadyThere)
        .arg(blank)
        .arg(counts.notUploaded)
        .arg(groups)
        .arg(counts.uploaded - counts.updated)
        .arg(counts.updated)
        .arg(double(elapsedMs) / 1000.0, 0, 'f', 1);
}
} // namespace

int RunUploadCommand(const QStringList &arguments)
{
    const CommandSpec &syntax = Syntax();
    const auto parsed = ParseCommandArguments(syntax, arguments);
    // The variant holds either a finished exit status, passed on as it is, or the parsed
    // arguments.
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const ParsedArguments &args = std::get<ParsedArguments>(parsed);
    const bool quiet = args.IsSet(QStringLiteral("quiet"));

    const std::optional<SheetScanParams> layout = SheetLayoutFrom(syntax, args);
    // SheetLayoutFrom has reported the error by now, so only the status is left to return.
    if (!layout)
        return ExitStatus::kUsage;
    const std::optional<DateReadingOptions> dateReading = DateReadingFrom(syntax, args);
    if (!dateReading)
        return ExitStatus::kUsage;
    const QString versionText = args.Value(QStringLiteral("vcard"));
    // An empty text means the option was not given, and the version then falls to 3.0 further
    // down.
    if (!versionText.isEmpty() && versionText != QLatin1String("3.0") && versionText != QLatin1String("4.0"))
        return UsageError(syntax, QStringLiteral("--vcard takes 3.0 or 4.0, not '%1'").arg(versionText));
    const std::optional<PhoneOptions> phones = PhoneOptionsFrom(syntax, args);
    if (!phones)
        return ExitStatus::kUsage;
    if (!args.IsSet(QStringLiteral("server")))
        return UsageError(syntax, QStringLiteral("--server URL is required"));
    const std::optional<GroupChoice> groups = GroupChoiceFrom(syntax, args, GroupsAs::Both);
    if (!groups)
        return ExitStatus::kUsage;
    const auto opened = OpenMappedWorkbook(syntax, args, *layout, quiet);
    if (const int *status = std::get_if<int>(&opened))
        return *status;
    // A reference into the variant above, which has to stay alive and unchanged until the upload
    // is over.
    const MappedWorkbook &mapped = std::get<MappedWorkbook>(opened);

    ConversionLog log;
    // Opened before the session, so a log that cannot be written ends the command before the
    // server is asked for its address books.
    if (args.IsSet(QStringLiteral("log"))) {
        const LogOpenResult logOpened = log.OpenFile(args.Value(QStringLiteral("log")));
        // Line breaks in the message become spaces, which keeps the error on one line.
        if (!logOpened)
            return UsageError(syntax, logOpened.Error().Message().replace(u'\n', u' '));
    }

    auto session = OpenSession(syntax, args);
    if (const int *status = std::get_if<int>(&session))
        return *status;
    // The variant goes on owning the session; this is only a shorter way to reach it.
    DavSession &dav = *std::get<std::unique_ptr<DavSession>>(session);
    const Expected<QList<AddressBook>, QString> books = DiscoverAddressBooks(dav);
    if (!books) {
        ReportError(books.Error());
        return ExitStatus::kFailure;
    }
    const Expected<AddressBook, QString> chosen = ChooseAddressBook(books.Value(), args);
    if (!chosen) {
        ReportError(chosen.Error());
        return ExitStatus::kFailure;
    }
    const AddressBook &book = chosen.Value();
    // The book's address comes from the server's answers and may point to another host. It is
    // checked here, before any card is sent to it.
    if (!dav.Allows(book.url)) {
        ReportError(QStringLiteral("the address book '%1' is on %2, not on the server named; nothing was sent there "
                                   "(if it is the same provider's, name it with --allow-server %2)")
                        .arg(book.Label(), PrintableText(book.url.adjusted(QUrl::RemovePath).toDisplayString())));
        return ExitStatus::kFailure;
    }
    // Found out now, a read-only book gives one clear error instead of a failure for each contact.
    if (!book.writable) {
        ReportError(QStringLiteral("the address book '%1' is read-only for %2").arg(book.Label(), dav.Account().user));
        return ExitStatus::kFailure;
    }

    UploadParams params;
    params.addressBook = book.url;
    if (args.IsSet(QStringLiteral("update")) && args.IsSet(QStringLiteral("no-update")))
        return UsageError(syntax, QStringLiteral("--update and --no-update cannot both be given"));
    // Only --no-update changes the setting; --update just spells out the default.
    params.settings = UploaderSettings{!args.IsSet(QStringLiteral("no-update")), 6, phones->region};
    // Version 4.0 is asked for only when the option says so, and UploadVersion also weighs whether
    // the book takes it. The cards may therefore differ from the version the user named.
    params.version =
        UploadVersion(versionText == QLatin1String("4.0") ? VCardVersion::V40 : VCardVersion::V30, book.takesV4);
    params.workbook = mapped.scanned.workbook;
    params.firstRecordRow = mapped.scanned.firstRecordRow;
    // The scan's count is signed, so it is held at 0 before the cast; -1 would otherwise turn into
    // 4294967295 records.
    params.recordCount = std::uint32_t(std::max(mapped.scanned.scan.recordCount, 0));
    params.mappings = mapped.pairs;
    params.phones = *phones;
    params.groups = groups->groups;
    params.groupsAs = groups->form;
    // The argument is passed along with the path because "-" needs the working folder, not the
    // folder of the temporary file.
    const PhotoChoice photos = PhotoChoiceFrom(args, WorkbookFolderOf(args.Positionals().first(), mapped.workbookPath));
    params.photoFolder = photos.folder;
    params.photoUrls = photos.urls;
    params.dateReading = *dateReading;
    params.columnNames = mapped.scanned.scan.columns;
    params.openOptions = mapped.openOptions;
    params.summary = LeftOutSummary(mapped.scanned);

    // The test is on standard error, where the bar goes, so the bar still shows when standard
    // output is redirected.
    TerminalProgress progress(!quiet && ::isatty(STDERR_FILENO));
    ProgressSink sink(progress, log, params.recordCount);
    // Starts the clock that later redraws measure against, so it has to precede the upload.
    progress.OnRecordsFound(params.recordCount);
    // Ctrl-C or SIGTERM: nothing more is sent, the requests under way are cut off.
    const StopSignals stopSignals;
    QElapsedTimer clock;
    clock.start();
    // The call returns after a stop as well, with the counts so far, so the totals below are
    // written for a stopped run too.
    const UploadOutcome outcome = RunUpload(dav, params, sink, &stopSignals.Requested());
    // Takes the bar off the line before the notes and the summary are printed. The outcome is left
    // empty because the handler does not read it.
    progress.OnFinished(ConversionOutcome{});

    const UploadCounts &counts = outcome.counts;
    if (log.IsOpen()) {
        log.Write(
            QStringLiteral("Contacts uploaded:\t%1\r\nOf those, updated:\t%4\r\nAlready in the address book:\t%2\r\n"
                           "Contacts not uploaded:\t%3\r\n")
                .arg(counts.uploaded)
                .arg(counts.alreadyThere)
                .arg(counts.notUploaded)
                .arg(counts.updated));
    }
    // Only a note: the cards were sent all the same, and the exit status does not change.
    if (!quiet && !outcome.unreadExistingCards.isEmpty())
        ReportError(QStringLiteral("note: the address book's cards could not be read first (%1); a contact's card "
                                   "there was found by its UID only")
                        .arg(outcome.unreadExistingCards));
    if (!quiet) {
        ReportSummary(outcome.summary);
        WriteText(stdout, Summary(params.recordCount, counts, outcome.blank, clock.elapsed()));
    }
    // Decided by the outcome, not by the signal flag, so a signal that stopped nothing leaves the
    // usual status. SIGINT gives 128 + 2 = 130.
    if (outcome.stopped) {
        ReportError(QStringLiteral("stopped: records after %1 were not sent").arg(outcome.processed));
        return stopSignals.ExitStatus();
    }
    // Blank records and contacts already there count as success; a single card not uploaded
    // changes the status.
    return counts.notUploaded == 0 ? ExitStatus::kOk : ExitStatus::kNotAllSaved;
}
