/*
 * Starts a command-line program as a child process, waits for it and hands back its exit code and
 * both output streams. The two public functions differ in what the child reads: one passes no
 * input, the other a byte array that only has to live until the call returns.
 */
#include "commandrun.h"

#include <QProcess>

namespace {
CommandRun Run(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment, int timeoutMs,
               const QByteArray *input)
{
    QProcess process;
    if (!extraEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : extraEnvironment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        process.setProcessEnvironment(environment);
    }
    // With the null device a child that reads standard input meets its end at once instead of
    // waiting on an open pipe.
    if (!input)
        process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (input && process.waitForStarted(timeoutMs)) {
        process.write(*input);
        process.closeWriteChannel();
    }
    // False after a failed start as well as a timeout; either way the result is -1 with both
    // streams empty.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}
} // namespace

CommandRun RunConvertCommand(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment,
                             int timeoutMs)
{
    return Run(program, arguments, extraEnvironment, timeoutMs, nullptr);
}

CommandRun RunConvertCommandWithInput(const QString &program, const QStringList &arguments, const QByteArray &input,
                                      int timeoutMs)
{
    return Run(program, arguments, {}, timeoutMs, &input);
}
