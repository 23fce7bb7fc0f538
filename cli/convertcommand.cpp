/*
 * Turns the arguments of one conversion into an exit status. Choices that need no workbook are
 * checked first, then OpenMappedWorkbook scans the sheet and pairs its columns, and the result is
 * gathered into a ConversionJob for RunConversion. Apart from VersionFrom, the helpers returning
 * an optional or a variant have already reported the problem when they give nothing or an int, so
 * the command just returns a status. Stop signals are watched from the end of the scan on, and the
 * same object later gives the exit status of an interrupted run.
 */
#include "cli/convertcommand.h"

#include "cli/commandarguments.h"
#include "cli/commandline.h"
#include "cli/dateorderargument.h"
#include "cli/encodingoption.h"
#include "cli/groupoptions.h"
#include "cli/mappedworkbook.h"
#include "cli/mappingarguments.h"
#include "cli/phoneoption.h"
#include "cli/photooptions.h"
#include "cli/sheetoptions.h"
#include "cli/standardinput.h"
#include "cli/stopsignals.h"
#include "cli/terminalprogress.h"
#include "contact/fieldtable.h"
#include "convert/conversionlog.h"
#include "convert/conversionrun.h"
#include "core/nativepath.h"
#include "mapping/mappingfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const CommandSpec &Syntax()
{
    // Built on the first call and kept, so the returned reference stays valid. The default form
    // named in the GroupOptions text is separate from the GroupsAs::Categories that
    // RunConvertCommand passes to GroupChoiceFrom; change the two together.
    static const CommandSpec syntax{
        QStringLiteral("convert"),
        QStringLiteral(
            "WORKBOOK --output DIR --map COLUMN=FIELD [--map ...] [--map auto] [--map-file FILE]\n"
            "       [--advance COLUMNS [--names]] [--header-row N] [--sheet NAME|N] [--all-rows] [--all-columns]\n"
            "       [--encoding NAME] [--vcard 2.1|3.0|4.0]\n"
            "       [--phone-region CC] [--phone-format FORM] [--date-order DMY|MDY|YMD] [--label COLUMN=TEXT]\n"
            "       [--kind-from COLUMN=KIND] [--unmapped notes] [--group NAME] [--groups-as FORM] [--photo-folder "
            "DIR] [--photo-urls]\n"
            "       [--single-file] [--save-blank] [--log FILE] [--quiet]"),
        QStringLiteral("Converts every record of a sheet (the first by default) into vCard files,\n"
                       "as the wizard does with the same choices: the same files, names and bytes.\n"
                       "A WORKBOOK of \"-\" reads delimited text from standard input."),
        QList<OptionSpec>{
            {QStringLiteral("output"), QStringLiteral("DIR"),
             QStringLiteral("the folder the vCard files go to; it must exist")},
        } + MappingOptions() +
            GroupOptions(QStringLiteral("categories; group cards go into \"Groups.vcf\"")) + PhotoOptions() +
            SheetLayoutOptions() +
            QList<OptionSpec>{
                EncodingOption(),
                DateOrderOption(),
                {QStringLiteral("vcard"), QStringLiteral("VERSION"), QStringLiteral("2.1 (the default), 3.0 or 4.0")},
            } +
            PhoneOptionSpecs() +
            QList<OptionSpec>{
                {QStringLiteral("single-file"),
                 {},
                 QStringLiteral("every contact into \"All Contacts.vcf\", which replaces an earlier\n"
                                "one when the run ends; otherwise one file per contact, named after it")},
                {QStringLiteral("save-blank"), {}, QStringLiteral("also write rows whose mapped cells are all empty")},
                {QStringLiteral("log"), QStringLiteral("FILE"),
                 QStringLiteral("write the wizard's log (UTF-16) to FILE, appending when it exists")},
                {QStringLiteral("quiet"), {}, QStringLiteral("print nothing but errors")},
            },
        QStringLiteral("Progress goes to standard error when it is a terminal; a summary line to\n"
                       "standard output at the end.\n"
                       "\n"
                       "Interrupted (SIGINT, SIGTERM), it stops after the contact being written,\n"
                       "finishes the files and the log, and prints the summary.\n"
                       "\n"
                       "Exit status: 0 when every record was saved or skipped as blank, 1 when\n"
                       "some contact could not be saved or the log could not be written, 2 on\n"
                       "wrong arguments, 3 when the workbook or the mapping file cannot be read,\n"
                       "130 or 143 when stopped by SIGINT or SIGTERM.\n"),
        1,
        1,
    };
    return syntax;
}

std::optional<VCardVersion> VersionFrom(const QString &text)
{
    // An absent --vcard arrives here as empty text and means 2.1. The match is exact, so "3" or
    // "4" gives nullopt, and the caller words the usage error.
    if (text.isEmpty() || text == QLatin1String("2.1"))
        return VCardVersion::V21;
    if (text == QLatin1String("3.0"))
        return VCardVersion::V30;
    if (text == QLatin1String("4.0"))
        return VCardVersion::V40;
    return std::nullopt;
}

// Why the output folder cannot be used, or nothing.
QString OutputFolderProblem(const QString &output)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder passes as a folder. A missing folder gets
    // a plain message of its own; other failures, such as a parent that may not be searched, carry
    // the system's text.
    if (::stat(NativePath(output).constData(), &info) != 0) {
        if (errno == ENOENT)
            return QStringLiteral("the output folder '%1' does not exist").arg(output);
        return QStringLiteral("the output folder '%1' cannot be used: %2").arg(output, qt_error_string(errno));
    }
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("the output folder '%1' is not a folder").arg(output);
    return {};
}

QString Summary(const ConversionOutcome &outcome, qint64 elapsedMs)
{
    const ConversionCounts &counts = outcome.counts;
    // The time is rounded to one decimal: 12340 ms is printed as "12.3 s".
    return QStringLiteral("%1 records: %2 saved, %3 blank, %4 not saved, %5 s\n")
        .arg(counts.recordCount)
        .arg(counts.saved)
        .arg(counts.blank)
        .arg(counts.notSaved)
        .arg(double(elapsedMs) / 1000.0, 0, 'f', 1);
}
} // namespace

int RunConvertCommand(const QStringList &arguments)
{
    const CommandSpec &syntax = Syntax();
    const auto parsed = ParseCommandArguments(syntax, arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const ParsedArguments &args = std::get<ParsedArguments>(parsed);
    const bool quiet = args.IsSet(QStringLiteral("quiet"));

    const std::optional<SheetScanParams> layout = SheetLayoutFrom(syntax, args);
    if (!layout)
        return ExitStatus::kUsage;
    const std::optional<DateReadingOptions> dateReading = DateReadingFrom(syntax, args);
    if (!dateReading)
        return ExitStatus::kUsage;
    const std::optional<VCardVersion> version = VersionFrom(args.Value(QStringLiteral("vcard")));
    if (!version) {
        return UsageError(
            syntax, QStringLiteral("--vcard takes 2.1, 3.0 or 4.0, not '%1'").arg(args.Value(QStringLiteral("vcard"))));
    }
    const std::optional<PhoneOptions> phones = PhoneOptionsFrom(syntax, args);
    if (!phones)
        return ExitStatus::kUsage;
    const std::optional<GroupChoice> groups = GroupChoiceFrom(syntax, args, GroupsAs::Categories);
    if (!groups)
        return ExitStatus::kUsage;
    const QString output = args.Value(QStringLiteral("output"));
    if (output.isEmpty())
        return UsageError(syntax, QStringLiteral("--output DIR is required"));
    // Checked before the workbook is opened, so a mistyped folder is reported without waiting for
    // a scan or reading standard input.
    if (const QString problem = OutputFolderProblem(output); !problem.isEmpty())
        return UsageError(syntax, problem);
    const auto opened = OpenMappedWorkbook(syntax, args, *layout, quiet);
    if (const int *status = std::get_if<int>(&opened))
        return *status;
    // mapped, workbookPath and scanned all point into opened, which therefore has to live until
    // the function returns.
    const MappedWorkbook &mapped = std::get<MappedWorkbook>(opened);
    const QString &workbookPath = mapped.workbookPath;
    const ScannedWorkbook *scanned = &mapped.scanned;
    // This is a warning and not an error, since records can still be written under their numbers.
    // The names listed come from the field table, so a name field added there shows up here by
    // itself.
    if (!quiet && !MapsNameField(mapped.pairs)) {
        QStringList names;
        for (const FieldInfo &info : kFieldTable) {
            if (IsNameField(info.field))
                names.append(QString::fromUtf8(info.name));
        }
        ReportError(QStringLiteral("warning: no name field (%1) is mapped; files are named by record number")
                        .arg(names.join(QStringLiteral(", "))));
    }

    // From here on an interruption finishes the work instead of losing it.
    const StopSignals stopSignals;
    ConversionLog log;
    if (args.IsSet(QStringLiteral("log"))) {
        const LogOpenResult opened = log.OpenFile(args.Value(QStringLiteral("log")));
        // The log is opened before the conversion starts, so a path that cannot be opened ends the
        // command before RunConversion is reached. Line breaks in the error become spaces to keep
        // the message on one line.
        if (!opened)
            return UsageError(syntax, opened.Error().Message().replace(u'\n', u' '));
    }

    ConversionJob job;
    job.excelPath = workbookPath;
    job.firstRecordRow = scanned->firstRecordRow;
    // A negative count becomes 0 before the cast; -1 would otherwise wrap to 4294967295 records.
    job.recordCount = std::uint32_t(std::max(scanned->scan.recordCount, 0));
    job.mappings = mapped.pairs;
    job.groups = groups->groups;
    job.groupsAs = groups->form;
    // Takes the argument as typed, which may be "-", as well as the resolved path, because for
    // standard input the resolved path is that of the file keeping its text.
    const PhotoChoice photos = PhotoChoiceFrom(args, WorkbookFolderOf(args.Positionals().first(), workbookPath));
    job.photoFolder = photos.folder;
    job.photoUrls = photos.urls;
    job.dateReading = *dateReading;
    job.columnNames = scanned->scan.columns;
    job.workbook = scanned->workbook;
    // The job holds a pointer to the flag inside stopSignals, so stopSignals must outlive
    // RunConversion.
    job.stopRequested = &stopSignals.Requested();
    job.phones = *phones;
    job.openOptions = mapped.openOptions;
    job.summary = LeftOutSummary(mapped.scanned);
    const LiveConversionOptions options(ConversionOptions{QDir(output).absolutePath(),
                                                          args.IsSet(QStringLiteral("single-file")),
                                                          args.IsSet(QStringLiteral("save-blank")), *version});
    // Progress is shown when standard error is a terminal and --quiet is absent, so redirected
    // error output does not fill up with it.
    TerminalProgress progress(!quiet && ::isatty(STDERR_FILENO));
    QElapsedTimer clock;
    // Started after the scan, so the seconds in the summary leave out opening and scanning the
    // workbook.
    clock.start();
    // Without --log the log was never opened, and the run gets a null pointer in its place.
    const ConversionOutcome outcome = RunConversion(job, options, log.IsOpen() ? &log : nullptr, progress);

    // Returns before the notes and the summary, so no counts are printed for a workbook that could
    // not be read.
    if (outcome.status == ConversionOutcome::Status::WorkbookUnreadable) {
        ReportError(QStringLiteral("%1: %2").arg(workbookPath, outcome.reason));
        return ExitStatus::kUnreadable;
    }
    // Just the first line of the message is shown: "A\nB" is reported as "A".
    if (outcome.status == ConversionOutcome::Status::Stopped)
        ReportError(outcome.message.section(u'\n', 0, 0));
    // Notes are printed even with --quiet. Each is put on one line, "A\nB" becoming "A: B"; the
    // copy is needed because replace changes the string in place and the note is const.
    for (const QString &note : outcome.notes)
        ReportError(QString(note).replace(u'\n', QStringLiteral(": ")));
    if (!quiet) {
        ReportSummary(outcome.summary);
        WriteText(stdout, Summary(outcome, clock.elapsed()));
    }
    // Tested before Succeeded, so an interrupted run exits with the signal's status (130 or 143)
    // whatever its counts are.
    if (outcome.status == ConversionOutcome::Status::Stopped)
        return stopSignals.ExitStatus();
    return outcome.Succeeded() ? ExitStatus::kOk : ExitStatus::kNotAllSaved;
}
