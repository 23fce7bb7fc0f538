/*
 * Builds a ready DavSession from the command line and runs the address-book discovery on it.
 * OpenSession checks the server, the user, the timeout, the further servers and the CA file first,
 * and reads the password last, so a wrong argument ends the command before anyone is asked for a
 * password. The password comes from the first source that is present: file, environment variable,
 * then terminal. The account is filled step by step and then moved into the session, which the
 * caller owns. DiscoverAddressBooks borrows that session and blocks until the answer is there.
 */
#include "cli/serveroptions.h"

#include "carddav/addressbookdiscovery.h"
#include "carddav/davsession.h"
#include "carddav/serveraddress.h"
#include "cli/commandline.h"
#include "core/secretmemory.h"

#include <QEventLoop>
#include <QFile>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
QString FirstLine(const QByteArray &bytes)
{
    QByteArray line = bytes;
    // Cuts at the first line feed and then drops one carriage return, so a file with Windows line
    // ends works: "abc\r\nnote" gives "abc". Spaces are kept, as they may belong to the password,
    // and bytes without a line feed count as one whole line.
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// Asks on the controlling terminal with echo off, so the password is seen
// by no one and works even when standard input is redirected.
// The password, or nullopt with the reason in problem.
std::optional<QString> PromptPassword(const QString &prompt, QString &problem)
{
    // /dev/tty is the terminal of the process wherever its standard streams point. Opening it
    // fails when there is none, as in a scheduled job, and the message then names the other two
    // sources. O_CLOEXEC keeps the descriptor out of programs started from here.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        problem = QStringLiteral("no password: give --password-file FILE, set %1, or run on a terminal")
                      .arg(QLatin1String(kPasswordVariable));
        return std::nullopt;
    }
    const QByteArray text = prompt.toUtf8();
    (void)!::write(tty, text.constData(), std::size_t(text.size()));
    termios saved{};
    // If the settings cannot be read, they are neither changed nor put back below, since saved
    // would then hold nothing worth restoring.
    const bool haveTerminal = ::tcgetattr(tty, &saved) == 0;
    if (haveTerminal) {
        // The changes go into a copy, so saved still holds the user's own settings for the
        // restoring call after the read.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still shows the line feed when ECHO is off, so the cursor moves on after Enter
        // and the next output starts on its own line.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    char c = 0;
    // Reading one byte at a time takes nothing from the terminal past the line feed. End of input
    // or a read error also ends the loop, and the bytes read so far are then used.
    while (::read(tty, &c, 1) == 1 && c != '\n')
        line.append(c);
    if (haveTerminal)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    const QString password = FirstLine(line);
    // Overwrites the typed bytes once they are converted; the returned string still holds the
    // password. This has to come after FirstLine, which reads them.
    line.fill('\0');
    return password;
}

std::optional<QString> ReadPassword(const ParsedArguments &args, const DavAccount &account, QString &problem)
{
    if (args.IsSet(QStringLiteral("password-file"))) {
        const QString path = args.Value(QStringLiteral("password-file"));
        QFile file(path);
        // A file that was named but cannot be opened is an error; it does not fall back to the
        // environment or the prompt.
        if (!file.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("the password file '%1' cannot be read: %2").arg(path, file.errorString());
            return std::nullopt;
        }
        // Reads at most 65536 bytes, so a huge file or an endless device cannot fill the memory
        // when just the first line is wanted.
        QByteArray bytes = file.read(64 * 1024);
        const QString password = FirstLine(bytes);
        bytes.fill('\0');
        return password;
    }
    // A variable that is set but empty still counts, and gives an empty password without a prompt.
    if (qEnvironmentVariableIsSet(kPasswordVariable))
        return qEnvironmentVariable(kPasswordVariable);
    // Both values go into one arg call, so a "%2" inside the user name stays as it is and is not
    // replaced by the host.
    return PromptPassword(QStringLiteral("Password for %1 at %2: ").arg(account.user, account.server.host()), problem);
}
} // namespace

QList<OptionSpec> ServerOptions()
{
    return {
        {QStringLiteral("server"), QStringLiteral("URL"),
         QStringLiteral("the address-book server: its host name (HTTPS is meant) or a\n"
                        "full address; plain http:// only for this machine's own server")},
        {QStringLiteral("user"), QStringLiteral("NAME"), QStringLiteral("the user name on the server")},
        {QStringLiteral("password-file"), QStringLiteral("FILE"),
         QStringLiteral("read the password from the first line of FILE")},
        {QStringLiteral("ca-file"), QStringLiteral("FILE"),
         QStringLiteral("also trust the certificate authorities in FILE (PEM), for a\n"
                        "server with a private certificate; certificates are always checked")},
        {QStringLiteral("allow-server"), QStringLiteral("URL"),
         QStringLiteral("another server of the same provider that the first one points\n"
                        "to (its principal or address books there); without it such an\n"
                        "address is refused and nothing is sent there"),
         true},
        {QStringLiteral("allow-plain-http"),
         {},
         QStringLiteral("take a plain http:// address on another machine: the password\n"
                        "and the cards then cross the network unprotected")},
        {QStringLiteral("timeout"), QStringLiteral("SECONDS"),
         QStringLiteral("wait at most SECONDS (default 30) to connect and between two parts\n"
                        "of an answer; a request ends after four times that")},
    };
}

QString PasswordHelp()
{
    return QStringLiteral("The password comes from --password-file, else from the environment variable\n"
                          "%1, else from a prompt on the terminal; it is never an argument.\n")
        .arg(QLatin1String(kPasswordVariable));
}

std::variant<std::unique_ptr<DavSession>, int> OpenSession(const CommandSpec &syntax, const ParsedArguments &args)
{
    if (!args.IsSet(QStringLiteral("server")))
        return UsageError(syntax, QStringLiteral("--server URL is required"));
    if (args.Value(QStringLiteral("user")).isEmpty())
        return UsageError(syntax, QStringLiteral("--user NAME is required"));
    const bool plainHttp = args.IsSet(QStringLiteral("allow-plain-http"));
    const Expected<QUrl, QString> server = ParseServerAddress(args.Value(QStringLiteral("server")), plainHttp);
    if (!server)
        return UsageError(syntax, server.Error());
    RequestTimeouts timeouts;
    if (args.IsSet(QStringLiteral("timeout"))) {
        bool isNumber = false;
        const double seconds = args.Value(QStringLiteral("timeout")).toDouble(&isNumber);
        if (!isNumber || seconds <= 0 || seconds > 3600)
            return UsageError(syntax, QStringLiteral("--timeout takes a number of seconds above 0, at most 3600"));
        // FromIdle is given milliseconds: "1.5" becomes 1500. The upper limit of 3600 seconds
        // keeps the product at 3600000, well within an int.
        timeouts = RequestTimeouts::FromIdle(int(seconds * 1000));
    }
    // This only warns, and the command goes on. A loopback host is left out because its traffic
    // stays on this machine.
    if (server.Value().scheme() == QLatin1String("http") && !IsLoopbackHost(server.Value().host())) {
        ReportError(QStringLiteral("warning: %1 is plain http://; the password and the cards cross the network "
                                   "unprotected")
                        .arg(server.Value().host()));
    }
    DavAccount account;
    account.server = server.Value();
    account.user = args.Value(QStringLiteral("user"));
    // Further servers pass through the same parser with the same plain-http choice as the main
    // one, and the first bad address ends the command.
    for (const QString &other : args.Values(QStringLiteral("allow-server"))) {
        const Expected<QUrl, QString> parsed = ParseServerAddress(other, plainHttp);
        if (!parsed)
            return UsageError(syntax, parsed.Error());
        account.otherServers.append(parsed.Value());
    }
    QList<QSslCertificate> cas;
    if (args.IsSet(QStringLiteral("ca-file"))) {
        account.caFile = args.Value(QStringLiteral("ca-file"));
        // Read here rather than at the first connection, so a bad CA file is reported as a wrong
        // argument before the password is asked for.
        const Expected<QList<QSslCertificate>, QString> read = DavSession::ReadCaFile(account.caFile);
        if (!read)
            return UsageError(syntax, read.Error());
        cas = read.Value();
    }
    QString problem;
    // Before the password is in memory at all.
    KeepSecretsFromDumps();
    // The account must already hold its user and server, because the prompt shows both.
    std::optional<QString> password = ReadPassword(args, account, problem);
    if (!password) {
        ReportError(problem);
        return ExitStatus::kFailure;
    }
    account.password = std::move(*password);
    // Account and certificates are moved from here and must not be used afterwards.
    auto session = std::make_unique<DavSession>(std::move(account), std::move(cas));
    session->SetTimeouts(timeouts);
    return session;
}

Expected<QList<AddressBook>, QString> DiscoverAddressBooks(DavSession &session)
{
    AddressBookDiscovery discovery(session);
    QEventLoop loop;
    // Turns the signal-driven discovery into a blocking call: exec() handles events until Finished
    // makes the loop quit, and only then are the notes and the result read.
    QObject::connect(&discovery, &AddressBookDiscovery::Finished, &loop, &QEventLoop::quit);
    discovery.Start();
    loop.exec();
    // Notes are reported whether the discovery succeeded or not.
    for (const QString &note : discovery.Notes())
        ReportError(note);
    // The hint about --allow-server is added only when the discovery failed and an address on
    // another server was refused; a failure without a refused origin returns its error unchanged.
    if (!discovery.Result() && !discovery.RefusedOrigin().isEmpty()) {
        return discovery.Result().Error() +
               QStringLiteral(" (if it is the same provider's, name it with --allow-server %1)")
                   .arg(discovery.RefusedOrigin().toDisplayString());
    }
    return discovery.Result();
}
