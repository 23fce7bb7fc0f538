/*
 * Starts the program: copies the arguments, answers the help and version options itself, and hands
 * the rest to the function of the named command, whose return value becomes the exit status.
 * Command names are compared exactly, with case. A new command needs a branch in main and an entry
 * in the usage text, as neither is derived from the other.
 */
#include "cli/addressbookscommand.h"
#include "cli/cellscommand.h"
#include "cli/commandline.h"
#include "cli/convertcommand.h"
#include "cli/fieldscommand.h"
#include "cli/scancommand.h"
#include "cli/uploadcommand.h"
#include "core/appinfo.h"
#include "core/nativepath.h"

#include <QCoreApplication>

namespace {
// Keep this text to ASCII: it is decoded with fromLatin1, which would turn a UTF-8 character into
// several wrong ones. Backslashes are doubled for the compiler, so four of them print as two.
const char kUsage[] = "Usage: lumora-convert COMMAND [ARGUMENTS]\n"
                      "Turns the contacts of a workbook (.xls, .xlsx, .ods) or a text file (.csv,\n"
                      ".tsv, .txt) into vCard files.\n"
                      "\n"
                      "Commands:\n"
                      "  fields           list the contact fields a column can be mapped to\n"
                      "  scan WORKBOOK    list a sheet's columns and count its records\n"
                      "  convert WORKBOOK --output DIR --map COLUMN=FIELD...\n"
                      "                   write the records as vCard files\n"
                      "  upload WORKBOOK --server URL --user NAME --map COLUMN=FIELD...\n"
                      "                   send the records as cards to an address book (CardDAV)\n"
                      "  address-books --server URL --user NAME\n"
                      "                   list the address books of an account\n"
                      "  cells WORKBOOK   print a sheet's non-empty cells, one per line:\n"
                      "                   row<TAB>column<TAB>text (rows and columns from 1;\n"
                      "                   backslash, tab, newline and carriage return in the text\n"
                      "                   written as \\\\, \\t, \\n and \\r, other control\n"
                      "                   characters as \\xHH or \\uHHHH)\n"
                      "A WORKBOOK of \"-\" reads delimited text from standard input.\n"
                      "'lumora-convert COMMAND --help' tells more about each.\n"
                      "\n"
                      "Options:\n"
                      "  -h, --help       show this help and exit\n"
                      "  -V, --version    show the version and exit\n"
                      "  --encoding NAME  the encoding of a text file that has no byte-order mark\n"
                      "                   (UTF-8, windows-1252, Shift_JIS, ...); without it, valid\n"
                      "                   UTF-8 is read as UTF-8, anything else as windows-1252\n"
                      "  --sheet NAME|N   read the sheet of that name, or the Nth from 1, instead\n"
                      "                   of the first ('scan' lists them)\n"
                      "\n"
                      "Exit status: 0 on success, 1 when the work could not all be done (a\n"
                      "workbook cells cannot read, a contact convert cannot save), 2 on wrong\n"
                      "arguments, 3 when scan or convert cannot read the workbook.\n";
} // namespace

int main(int argc, char *argv[])
{
    // Arguments are bytes; a path that is not UTF-8 keeps them all.
    QStringList arguments;
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i)
        arguments.append(PathFromNative(QByteArray(argv[i])));
    // Created after the arguments are copied, since QCoreApplication may take options it knows out
    // of argv.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumora-convert"));

    // A call without a command is an error, so the help goes to standard error with the usage
    // status; when asked for with --help it goes to standard output with status 0.
    if (arguments.isEmpty()) {
        WriteText(stderr, QString::fromLatin1(kUsage));
        return ExitStatus::kUsage;
    }
    // Takes the command off the list, so the command functions see just their own arguments: "scan
    // a.csv" leaves "a.csv".
    const QString command = arguments.takeFirst();
    // Recognised in first place alone; "convert --help" goes on to the convert command with --help
    // among its arguments.
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        return WriteText(stdout, QString::fromLatin1(kUsage)) ? ExitStatus::kOk : ExitStatus::kFailure;
    }
    if (command == QLatin1String("-V") || command == QLatin1String("--version")) {
        WriteText(stdout, AppInfo::kAppTitle + u'\n');
        return ExitStatus::kOk;
    }
    if (command == QLatin1String("cells"))
        return RunCellsCommand(arguments);
    if (command == QLatin1String("fields"))
        return RunFieldsCommand(arguments);
    if (command == QLatin1String("scan"))
        return RunScanCommand(arguments);
    if (command == QLatin1String("convert"))
        return RunConvertCommand(arguments);
    if (command == QLatin1String("upload"))
        return RunUploadCommand(arguments);
    if (command == QLatin1String("address-books"))
        return RunAddressBooksCommand(arguments);

    // Reached when no branch above matched, which includes an option such as --sheet written
    // before the command.
    ReportError(QStringLiteral("unknown command '%1'; try 'lumora-convert --help'").arg(command));
    return ExitStatus::kUsage;
}
