// lumora-convert against a CardDAV server that misbehaves on purpose (the
// scripted one of fakedav.py, on loopback): one table of cases, each with
// what must come of it — the exit status, what reached the server, what
// the run printed — and, for every case, the same bounds: it ends, its peak
// memory stays far below what an unbounded read would take, nothing reaches
// another origin, no password and no raw control character is printed.
#include "measuredprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {
constexpr char kPassword[] = "pw-Zebra-4711";
// The address sanitizer's shadow and quarantine take their share besides.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakLimitKiB = 900 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kPeakLimitKiB = 900 * 1024;
#else
constexpr long kPeakLimitKiB = 300 * 1024;
#endif
#else
constexpr long kPeakLimitKiB = 300 * 1024;
#endif
// Far past every deadline the cases meet (a few seconds each): a run still
// going then is one that does not end.
constexpr int kOverstayMs = 60000;
// A stop cuts the requests off; ten times what that takes is still far
// below a wait for them.
constexpr int kStopBoundMs = 10000;

struct Case {
    const char *name;
    const char *fault;
    const char *command = "upload";
    QStringList extra = {};
    int contacts = 3;
    int exitStatus = 0;
    const char *errHas = nullptr;
    const char *outHas = nullptr;
    int minPuts = -1;
    int maxPuts = -1;
    int maxRequests = -1;
    int maxPasswordRequests = -1;
    int stopAfterPuts = 0;        // SIGTERM once the server holds this many PUTs
    bool notDumpable = false;     // checked while the PUTs are held
    const char *server = nullptr; // --server, when not the fake server's own
    // The second host is named with --allow-server: requests may go there
    // (and the cards' PUTs are counted there), the other port still not.
    bool otherHostAllowed = false;
};

struct Request {
    bool main = false;
    QString origin;
    QString method;
    QString path;
    bool password = false;
};

// One case under way: its server, its run, and what came of them.
class CaseRun {
public:
    explicit CaseRun(const Case &c) : m_case(c) {}
    ~CaseRun()
    {
        m_client.Kill();
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    bool Start(QString &whyNot)
    {
        if (!m_dir.isValid()) {
            whyNot = QStringLiteral("no temporary folder");
            return false;
        }
        // Readable by the run when it drops to nobody.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            whyNot = QStringLiteral("python3 is not installed");
            return false;
        }
        m_server.start(python, {QStringLiteral(FAKEDAV), QStringLiteral("--fault"), QString::fromLatin1(m_case.fault),
                                QStringLiteral("--password"), QString::fromLatin1(kPassword), QStringLiteral("--log"),
                                Path("server.log"), QStringLiteral("--ports"), Path("ports")});
        QString ports;
        for (int i = 0; i < 200 && ports.isEmpty(); ++i) {
            QThread::msleep(25);
            QFile file(Path("ports"));
            if (file.open(QIODevice::ReadOnly))
                ports = QString::fromLatin1(file.readAll()).trimmed();
        }
        if (ports.isEmpty()) {
            whyNot = QStringLiteral("the scripted server did not start: ") +
                     QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(ports.section(u' ', 0, 0));
        WriteFile("password", QByteArray(kPassword) + "\n");
        QByteArray csv = "First Name,Last Name,E-mail Address\n";
        for (int i = 1; i <= m_case.contacts; ++i)
            csv += "Ann,Smith" + QByteArray::number(i) + ",ann" + QByteArray::number(i) + "@example.org\n";
        WriteFile("contacts.csv", csv);
        QStringList arguments{QString::fromLatin1(m_case.command)};
        if (QLatin1String(m_case.command) == QLatin1String("upload")) {
            arguments << Path("contacts.csv") << QStringLiteral("--map") << QStringLiteral("First Name=FirstName")
                      << QStringLiteral("--map") << QStringLiteral("Last Name=Last Name") << QStringLiteral("--map")
                      << QStringLiteral("E-mail Address=Email Address") << QStringLiteral("--log") << Path("run.log");
        }
        arguments << QStringLiteral("--server") << (m_case.server ? QString::fromLatin1(m_case.server) : url)
                  << QStringLiteral("--user") << QStringLiteral("alice") << QStringLiteral("--password-file")
                  << Path("password");
        // The second host's address is known once its server listens.
        const QString otherHost = QStringLiteral("http://127.0.0.2:%1").arg(ports.section(u' ', 1, 1));
        for (const QString &extra : m_case.extra)
            arguments << QString(extra).replace(QLatin1String("{other-host}"), otherHost);
        MeasuredProcess::Options options{{}, Path("out"), Path("err"), m_case.notDumpable};
        return m_client.Start(QStringLiteral(LUMORA_CONVERT), arguments, options, whyNot);
    }

    // True once the run has ended (or overstayed and was ended).
    bool Poll(qint64 elapsedMs)
    {
        if (m_client.Ended())
            return true;
        // A run that reads without bound is ended long before it takes the
        // machine's memory; its peak is still reported.
        if (ResidentKiB() > 4 * kPeakLimitKiB) {
            m_client.Kill();
            m_problems.append(QStringLiteral("ended: past %1 MiB resident").arg(4 * kPeakLimitKiB / 1024));
            return true;
        }
        if (elapsedMs > kOverstayMs) {
            m_client.Kill();
            m_problems.append(QStringLiteral("still running after %1 s").arg(kOverstayMs / 1000));
            return true;
        }
        if (m_case.stopAfterPuts > 0 && !m_signalled && Puts() >= m_case.stopAfterPuts) {
            if (m_case.notDumpable)
                CheckNotDumpable();
            m_signalled = true;
            m_signalledAtMs = elapsedMs;
            m_client.Signal(SIGTERM);
        }
        if (m_signalled && elapsedMs - m_signalledAtMs > kStopBoundMs) {
            m_client.Kill();
            m_problems.append(QStringLiteral("still running %1 s after SIGTERM").arg(kStopBoundMs / 1000));
            return true;
        }
        return false;
    }

    // What did not come out as the case says, empty when all did.
    QStringList Problems()
    {
        const QByteArray out = ReadFile("out");
        const QByteArray err = ReadFile("err");
        const QString log = QStringDecoder(QStringDecoder::Utf16)(ReadFile("run.log"));
        const QList<Request> requests = Requests();
        qInfo("%s: exit %d, peak %ld MiB, %lld requests", m_case.name, m_client.ExitStatus(), m_client.PeakKiB() / 1024,
              qlonglong(requests.size()));
        if (m_client.ExitStatus() != m_case.exitStatus)
            m_problems.append(QStringLiteral("exit %1, not %2").arg(m_client.ExitStatus()).arg(m_case.exitStatus));
        if (m_case.errHas && !err.contains(m_case.errHas))
            m_problems.append(QStringLiteral("stderr lacks '%1'").arg(QLatin1String(m_case.errHas)));
        if (m_case.outHas && !out.contains(m_case.outHas))
            m_problems.append(QStringLiteral("stdout lacks '%1'").arg(QLatin1String(m_case.outHas)));
        int puts = 0;
        int passwords = 0;
        for (const Request &request : requests) {
            const bool allowed = request.main || (m_case.otherHostAllowed && request.origin.startsWith("127.0.0.2:"));
            if (!allowed)
                m_problems.append(QStringLiteral("%1 %2 reached another origin").arg(request.method, request.path));
            // A PUT turned away for want of the password (401) stored nothing.
            puts += request.method == QLatin1String("PUT") && request.password ? 1 : 0;
            passwords += request.password ? 1 : 0;
        }
        if ((m_case.minPuts >= 0 && puts < m_case.minPuts) || (m_case.maxPuts >= 0 && puts > m_case.maxPuts))
            m_problems.append(QStringLiteral("%1 PUTs, not %2..%3").arg(puts).arg(m_case.minPuts).arg(m_case.maxPuts));
        if (m_case.maxRequests >= 0 && requests.size() > m_case.maxRequests)
            m_problems.append(QStringLiteral("%1 requests, more than %2").arg(requests.size()).arg(m_case.maxRequests));
        if (m_case.maxPasswordRequests >= 0 && passwords > m_case.maxPasswordRequests)
            m_problems.append(QStringLiteral("the password went %1 times").arg(passwords));
        if (m_client.PeakKiB() > kPeakLimitKiB)
            m_problems.append(QStringLiteral("peak memory %1 MiB").arg(m_client.PeakKiB() / 1024));
        for (const auto &[what, text] : {std::pair{"stdout", QString::fromUtf8(out)},
                                         std::pair{"stderr", QString::fromUtf8(err)}, std::pair{"log", log}}) {
            if (text.contains(QLatin1String(kPassword)))
                m_problems.append(QStringLiteral("the password is in the %1").arg(QLatin1String(what)));
            if (const QChar raw = RawControl(text); !raw.isNull())
                m_problems.append(
                    QStringLiteral("U+%1 raw in the %2").arg(QString::number(raw.unicode(), 16), QLatin1String(what)));
        }
        if (!m_problems.isEmpty())
            m_problems.append(QStringLiteral("stdout: %1\nstderr: %2")
                                  .arg(QString::fromUtf8(out), QString::fromUtf8(err).left(2000)));
        return m_problems;
    }

    [[nodiscard]] const char *Name() const { return m_case.name; }

private:
    QString Path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    void WriteFile(const char *name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        ::chmod(QFile::encodeName(Path(name)).constData(), 0644);
    }
    QByteArray ReadFile(const char *name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<Request> Requests() const
    {
        QList<Request> requests;
        for (const QByteArray &line : ReadFile("server.log").split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.isEmpty())
                continue;
            requests.append(
                Request{entry.value(QLatin1String("main")).toBool(), entry.value(QLatin1String("origin")).toString(),
                        entry.value(QLatin1String("method")).toString(), entry.value(QLatin1String("path")).toString(),
                        entry.value(QLatin1String("password")).toBool()});
        }
        return requests;
    }
    long ResidentKiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_client.Pid()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return 0;
    }
    int Puts() const { return int(ReadFile("server.log").count("\"PUT\", \"path\"")); }

    // A process that may not be dumped shows its /proc entries as root's;
    // it runs as nobody under a root test, as the test's user otherwise.
    void CheckNotDumpable()
    {
        struct stat info {};
        const QByteArray status = "/proc/" + QByteArray::number(m_client.Pid()) + "/status";
        if (::stat(status.constData(), &info) != 0)
            m_problems.append(QStringLiteral("no %1").arg(QLatin1String(status)));
        else if (info.st_uid != 0 && (::getuid() == 0 || info.st_uid == ::getuid()))
            m_problems.append(QStringLiteral("the run holding the password may be dumped"));
    }

    static QChar RawControl(const QString &text)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u < 0x20 && u != u'\n' && u != u'\t' && u != u'\r') || (u >= 0x7F && u <= 0x9F) ||
                (u >= 0x202A && u <= 0x202E))
                return c;
        }
        return {};
    }

    Case m_case;
    QTemporaryDir m_dir;
    QProcess m_server;
    MeasuredProcess m_client;
    bool m_signalled = false;
    qint64 m_signalledAtMs = 0;
    QStringList m_problems;
};

// Runs the cases side by side (each waits on its own server) and fails with
// every case's problems.
void RunCases(const QList<Case> &cases)
{
    std::vector<std::unique_ptr<CaseRun>> runs;
    for (const Case &c : cases) {
        auto run = std::make_unique<CaseRun>(c);
        QString whyNot;
        if (!run->Start(whyNot))
            QSKIP(qPrintable(whyNot));
        runs.push_back(std::move(run));
    }
    QElapsedTimer clock;
    clock.start();
    std::vector<bool> ended(runs.size(), false);
    for (bool all = false; !all;) {
        all = true;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (!ended[i])
                ended[i] = runs[i]->Poll(clock.elapsed());
            all = all && ended[i];
        }
        QThread::msleep(20);
    }
    QStringList failures;
    for (const auto &run : runs) {
        const QStringList problems = run->Problems();
        if (!problems.isEmpty())
            failures.append(QLatin1String(run->Name()) + QStringLiteral(": ") + problems.join(QStringLiteral("; ")));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n\n"))));
}

const QStringList kShortTimeout = {QStringLiteral("--timeout"), QStringLiteral("1")};
} // namespace

class HostileServerTest : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutEnd()
    {
        RunCases({
            {.name = "endless 207 listing",
             .fault = "endless-listing",
             .command = "address-books",
             .exitStatus = 1,
             .errHas = "larger than 64 MiB"},
            // The server said 201 before the body: the card is stored; the
            // rest of the body is not read.
            // No addressbook-query: the cards go as before, found by UID,
            // and the user is told.
            {.name = "an address book that cannot list its cards",
             .fault = "none",
             .exitStatus = 0,
             .errHas = "note: the address book's cards could not be read first",
             .outHas = "3 records: 3 uploaded",
             .minPuts = 3,
             .maxPuts = 3},
            {.name = "201 with an endless body",
             .fault = "endless-put-body",
             .exitStatus = 0,
             .outHas = "3 records: 3 uploaded",
             .minPuts = 3,
             .maxPuts = 3},
            {.name = "a million homes",
             .fault = "million-homes",
             .command = "address-books",
             .exitStatus = 1,
             .errHas = "the server named 1000000 address-book homes; only the first 16 were looked in",
             .maxRequests = 40},
            {.name = "entities that expand",
             .fault = "entities",
             .command = "address-books",
             .exitStatus = 1,
             .errHas = "keeps no address books"},
        });
    }

    void answersPointingElsewhere()
    {
        const char *nothingSent = "nothing was sent there";
        RunCases({
            {.name = "redirect to another host",
             .fault = "redirect-other-host",
             .command = "address-books",
             .exitStatus = 1,
             .errHas = nothingSent},
            {.name = "redirect to another port",
             .fault = "redirect-other-port",
             .command = "address-books",
             .exitStatus = 1,
             .errHas = nothingSent},
            {.name = "principal on another host",
             .fault = "principal-other-host",
             .exitStatus = 1,
             .errHas = nothingSent,
             .maxPuts = 0},
            {.name = "home on another port",
             .fault = "home-other-port",
             .exitStatus = 1,
             .errHas = nothingSent,
             .maxPuts = 0},
            {.name = "book on another host",
             .fault = "book-other-origin",
             .exitStatus = 1,
             .errHas = "nothing was sent there (if it is the same provider's, name it with --allow-server "
                       "http://127.0.0.2:",
             .maxPuts = 0},
            // Named by the user as the same provider's: discovery follows
            // the principal there and the cards go there.
            {.name = "principal on another host, allowed",
             .fault = "principal-other-host",
             .extra = {QStringLiteral("--allow-server"), QStringLiteral("{other-host}")},
             .exitStatus = 0,
             .outHas = "3 records: 3 uploaded",
             .otherHostAllowed = true},
            {.name = "a 401 loop",
             .fault = "auth-loop",
             .exitStatus = 1,
             .errHas = "refused the user name or password",
             .maxPuts = 0,
             .maxPasswordRequests = 1},
            {.name = "plain http to another machine",
             .fault = "none",
             .exitStatus = 2,
             .errHas = "plain HTTP",
             .maxRequests = 0,
             .server = "http://192.0.2.1/"},
            {.name = "plain http to another machine, allowed",
             .fault = "none",
             .command = "address-books",
             .extra = {QStringLiteral("--allow-plain-http"), QStringLiteral("--timeout"), QStringLiteral("1")},
             .exitStatus = 1,
             .errHas = "cross the network unprotected",
             .maxRequests = 0,
             .server = "http://192.0.2.1/"},
        });
    }

    void answersTooSlow()
    {
        RunCases({
            {.name = "an answer at a byte a while",
             .fault = "trickle",
             .command = "address-books",
             .extra = kShortTimeout,
             .exitStatus = 1,
             .errHas = "took longer than 4 s"},
            {.name = "less body than promised",
             .fault = "short-body",
             .command = "address-books",
             .extra = kShortTimeout,
             .exitStatus = 1,
             .errHas = "sent nothing for 1 s"},
            {.name = "endless header lines",
             .fault = "endless-headers",
             .command = "address-books",
             .extra = kShortTimeout,
             .exitStatus = 1,
             .errHas = "was not read whole"},
            {.name = "silence",
             .fault = "silence",
             .command = "address-books",
             .extra = kShortTimeout,
             .exitStatus = 1,
             .errHas = "did not answer within 1 s"},
            // Retry-After: 1 on every PUT: the run's retries run out, the
            // rest is named as not uploaded without being sent.
            {.name = "503 with Retry-After forever",
             .fault = "busy-forever",
             .contacts = 60,
             .exitStatus = 1,
             .errHas = "the run's retries on a busy server are spent",
             .outHas = "60 not uploaded",
             .minPuts = 1,
             .maxPuts = 40},
        });
    }

    void statusesAndTexts()
    {
        RunCases({
            {.name = "PUT answered 207 holding a 507",
             .fault = "put-207",
             .exitStatus = 1,
             .errHas = "inside: 507",
             .outHas = "0 uploaded, 0 already in the address book, 0 blank, 3 not uploaded"},
            {.name = "PUT answered 302",
             .fault = "put-302",
             .exitStatus = 1,
             .errHas = "sent the card elsewhere (302)",
             .outHas = "3 not uploaded"},
            {.name = "PUT answered 200 without ETag",
             .fault = "put-200-no-etag",
             .exitStatus = 1,
             .errHas = "did not say the card was stored (200)",
             .outHas = "3 not uploaded"},
            {.name = "control characters in a reason phrase",
             .fault = "control-chars",
             .exitStatus = 1,
             .errHas = "For\\x1B]0;owned\\x07bidden\\x1B[31m",
             .outHas = "3 not uploaded"},
            {.name = "control characters in a book's name",
             .fault = "control-chars",
             .command = "address-books",
             .exitStatus = 0,
             .outHas = "Bo\\u009B2J\\u009D0;x\\x7Fok\\u202E\t"},
            {.name = "40,000 address books",
             .fault = "books-40000",
             .command = "address-books",
             .exitStatus = 0,
             .outHas = "Book 39999\t"},
            // Changed by someone else between each read and write: read
            // again once, then reported.
            {.name = "412 on every If-Match",
             .fault = "conflict-always",
             .extra = {QStringLiteral("--update")},
             .exitStatus = 1,
             .errHas = "changed on the server meanwhile",
             .outHas = "3 not uploaded",
             .minPuts = 9,
             .maxPuts = 9},
            // Three tries of each card, each of which Qt's HTTP may resend
            // once on a connection closed under it.
            {.name = "connections closed",
             .fault = "close-puts",
             .exitStatus = 1,
             .outHas = "3 not uploaded",
             .minPuts = 9,
             .maxPuts = 18},
        });
    }

    void stoppedWhileTheServerHoldsThePuts()
    {
        RunCases({
            {.name = "SIGTERM while PUTs are held",
             .fault = "hold-puts",
             .exitStatus = 143,
             .errHas = "stopped",
             .outHas = "3 records: 0 uploaded, 0 already in the address book, 0 blank, 3 not uploaded",
             .minPuts = 3,
             .maxPuts = 3,
             .stopAfterPuts = 3,
             .notDumpable = true},
        });
    }
};

QTEST_GUILESS_MAIN(HostileServerTest)
#include "tst_hostileserver.moc"
