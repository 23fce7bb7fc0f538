#include "cli/standardinput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "cli/commandline.h"

namespace {
// Read once however often it is asked for; the folder goes at exit.
QString ReadStandardInputIntoFile()
{
    static std::unique_ptr<QTemporaryDir> folder;
    static QString path;
    if (folder)
        return path;
    folder = std::make_unique<QTemporaryDir>();
    QFile input;
    // The name tells the readers it is delimited text; its content decides the delimiter.
    QFile file(QDir(folder->path()).filePath(QStringLiteral("standard input.csv")));
    if (!folder->isValid() || !input.open(stdin, QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly)) {
        ReportError(QStringLiteral("standard input cannot be read into a temporary file"));
        return {};
    }
    const QByteArray text = input.readAll();
    if (file.write(text) != text.size() || !file.flush()) {
        ReportError(QStringLiteral("standard input cannot be kept in %1: %2").arg(file.fileName(), file.errorString()));
        return {};
    }
    path = file.fileName();
    return path;
}
} // namespace

bool IsStandardInput(const QString &workbookArgument)
{
    return workbookArgument == QLatin1String("-");
}

QString WorkbookFileOf(const QString &workbookArgument)
{
    return IsStandardInput(workbookArgument) ? ReadStandardInputIntoFile() : workbookArgument;
}
