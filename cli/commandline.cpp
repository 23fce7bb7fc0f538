/*
 * Writes the program's output and messages as UTF-8, one write a call; nothing is flushed here, so
 * success means only that the stream took the bytes.
 */
#include "cli/commandline.h"

#include "convert/runsummary.h"

bool WriteText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size());
}

void ReportError(const QString &message)
{
    WriteText(stderr, QStringLiteral("lumora-convert: %1\n").arg(message));
}

void ReportSummary(const RunSummary &summary)
{
    const QStringList lines = summary.lines();
    if (lines.isEmpty())
        return;
    QString text = QStringLiteral("lumora-convert: not written or changed:\n");
    for (const QString &line : lines)
        text += QStringLiteral("  ") + line + u'\n';
    WriteText(stderr, text);
}
