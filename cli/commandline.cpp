/*
 * Writes text to a C stream as UTF-8, treating a short write as failure; error messages use the
 * same route.
 */
#include "cli/commandline.h"

bool WriteText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size());
}

void ReportError(const QString &message)
{
    WriteText(stderr, QStringLiteral("lumora-convert: %1\n").arg(message));
}
