/*
 * Runs a child process through fork and execve and collects it with wait4, which hands over the
 * exit status and the memory peak in one call. Ended polls without blocking, while Kill, also
 * called by the destructor, blocks until the child is gone. Whichever collects the child first
 * sets m_ended, and from then on the pid is neither signalled nor waited for, since the kernel may
 * reuse it. Start does not clear m_ended, so one object serves one run.
 */
#include "measuredprocess.h"

#include <QFile>
#include <QProcessEnvironment>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr uid_t kNobody = 65534;

std::vector<QByteArray> Environment(const QStringList &extra)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Splits at the first "=" only: "A=b=c" sets A to "b=c", replacing an inherited A.
    for (const QString &entry : extra)
        environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    std::vector<QByteArray> entries;
    for (const QString &entry : environment.toStringList())
        entries.push_back(entry.toLocal8Bit());
    return entries;
}
} // namespace

MeasuredProcess::~MeasuredProcess()
{
    Kill();
}

bool MeasuredProcess::Start(const QString &program, const QStringList &arguments, const Options &options,
                            QString &whyNot)
{
    // Everything the child needs is made before fork: after it only calls a
    // signal handler could make are safe.
    std::vector<QByteArray> argumentBytes{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentBytes = Environment(options.environment);
    std::vector<char *> envp;
    for (QByteArray &entry : environmentBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int out = ::open(QFile::encodeName(options.outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(QFile::encodeName(options.errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) {
        whyNot = QStringLiteral("the output files cannot be made");
        return false;
    }
    const bool dropToNobody = options.asNobody && ::getuid() == 0;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::setsid(); // no terminal: the password comes from a file
        // The group goes first, because setgid would be refused once the process has given up
        // root.
        if (dropToNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    if (m_pid < 0) {
        whyNot = QStringLiteral("fork failed");
        return false;
    }
    // True means only that fork worked; a failed execve shows later as exit status 127.
    return true;
}

bool MeasuredProcess::Ended()
{
    if (m_ended || m_pid <= 0)
        return true;
    int status = 0;
    rusage usage{};
    const pid_t done = ::wait4(m_pid, &status, WNOHANG, &usage);
    if (done != m_pid)
        return false;
    m_ended = true;
    m_peakKiB = usage.ru_maxrss;
    // An exit with 3 gives 3, a death by SIGKILL gives 128 + 9 = 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

void MeasuredProcess::Signal(int signal) const
{
    // Without a child m_pid is -1, and kill(-1) would signal every process it may reach.
    if (!m_ended && m_pid > 0)
        ::kill(m_pid, signal);
}

void MeasuredProcess::Kill()
{
    if (m_ended || m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(m_pid, &status, 0, &usage);
    m_ended = true;
    m_peakKiB = usage.ru_maxrss;
    m_status = -1;
}
