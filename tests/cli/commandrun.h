#pragma once

#include <QByteArray>
#include <QStringList>

// One run of lumora-convert: its exit status (-1 when it crashed or hung)
// and what it printed.
struct CommandRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// extraEnvironment: "NAME=value" entries added to the test's environment.
CommandRun RunConvertCommand(const QString &program, const QStringList &arguments,
                             const QStringList &extraEnvironment = {}, int timeoutMs = 60000);
// The same with input as its standard input (closed after it).
CommandRun RunConvertCommandWithInput(const QString &program, const QStringList &arguments, const QByteArray &input,
                                      int timeoutMs = 60000);
