#include "cli/cellscommand.h"

#include "cli/commandline.h"
#include "cli/encodingoption.h"
#include "sheet/celltextescape.h"
#include "sheet/varianttotext.h"
#include "sheet/workbook.h"

int RunCellsCommand(QStringList arguments)
{
    WorkbookOpenOptions options;
    if (const QString error = TakeEncodingOption(arguments, options); !error.isEmpty()) {
        ReportError(error);
        return ExitStatus::kUsage;
    }
    if (arguments.size() != 1) {
        ReportError(QStringLiteral("cells takes exactly one workbook; try 'lumora-convert --help'"));
        return ExitStatus::kUsage;
    }
    const QString &path = arguments.first();
    const auto opened = Workbook::Open(path, options);
    if (!opened) {
        ReportError(QStringLiteral("%1: %2").arg(path, opened.Error().message));
        return ExitStatus::kFailure;
    }

    QString chunk;
    bool written = true;
    opened.Value()->FirstSheet().ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &value) {
        const QString text = VariantToText(value);
        if (text.isEmpty() || !written)
            return;
        chunk += QString::number(row) + u'\t' + QString::number(col) + u'\t' + EscapeCellText(text) + u'\n';
        if (chunk.size() > 1 << 16) {
            written = WriteText(stdout, chunk);
            chunk.clear();
        }
    });
    if (written)
        written = WriteText(stdout, chunk) && std::fflush(stdout) == 0;
    if (!written) {
        ReportError(QStringLiteral("cannot write the cells to standard output"));
        return ExitStatus::kFailure;
    }
    return ExitStatus::kOk;
}
