#include "cli/standardinput.h"

#include "cli/commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {
// As large as a workbook file may be.
constexpr qint64 kMaxInputBytes = qint64(1) << 30;

// Why standard input could not be copied into the file, or nothing; read in
// pieces, so a stream larger than any workbook is refused, not held.
QString CopyStandardInput(QFile &file)
{
    char buffer[1 << 16];
    qint64 total = 0;
    for (;;) {
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, stdin);
        total += qint64(read);
        if (total > kMaxInputBytes)
            return QStringLiteral("standard input is larger than 1 GB, too large to be a workbook we can read");
        if (read > 0 && file.write(buffer, qint64(read)) != qint64(read))
            return QStringLiteral("standard input cannot be kept in %1: %2").arg(file.fileName(), file.errorString());
        if (read < sizeof buffer)
            return std::ferror(stdin) ? QStringLiteral("standard input cannot be read") : QString();
    }
}

// Read once however often it is asked for; the folder goes at exit.
QString ReadStandardInputIntoFile()
{
    static std::unique_ptr<QTemporaryDir> folder;
    static QString path;
    if (folder)
        return path;
    folder = std::make_unique<QTemporaryDir>();
    // The name tells the readers it is delimited text; its content decides the delimiter.
    QFile file(QDir(folder->path()).filePath(QStringLiteral("standard input.csv")));
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        ReportError(QStringLiteral("standard input cannot be read into a temporary file"));
        return {};
    }
    QString problem = CopyStandardInput(file);
    if (problem.isEmpty() && !file.flush())
        problem = QStringLiteral("standard input cannot be kept in %1: %2").arg(file.fileName(), file.errorString());
    if (!problem.isEmpty()) {
        ReportError(problem);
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

QString WorkbookFolderOf(const QString &workbookArgument, const QString &workbookFile)
{
    return IsStandardInput(workbookArgument) ? QDir::currentPath() : QFileInfo(workbookFile).absolutePath();
}
