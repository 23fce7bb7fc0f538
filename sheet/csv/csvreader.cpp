#include "sheet/csv/csvreader.h"

#include "sheet/csv/csvdecoding.h"
#include "sheet/csv/csvdialect.h"
#include "sheet/csv/csvparser.h"

#include <QFileInfo>
#include <QLocale>

bool IsDelimitedTextName(const QString &fileName)
{
    for (const QLatin1StringView suffix :
         {QLatin1StringView(".csv"), QLatin1StringView(".tsv"), QLatin1StringView(".txt")}) {
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

Expected<SheetContents, SheetError> ReadDelimitedText(const char *data, std::size_t size, const QString &fileName,
                                                      const QString &encodingName, const CsvLimits &limits)
{
    if (size > limits.fileBytes)
        return SheetError::Make(SheetError::Code::TooLarge,
                                QStringLiteral("The text file is larger than %1 MB, too large to read.")
                                    .arg(QLocale(QLocale::English).toString(qulonglong(limits.fileBytes >> 20))));
    auto decoded = DecodeDelimitedText(data, size, encodingName);
    if (!decoded)
        return decoded.Error();
    const QString &text = decoded.Value();
    const CsvDialect dialect =
        ChooseCsvDialect(text, fileName.endsWith(QLatin1StringView(".tsv"), Qt::CaseInsensitive));
    auto cells = ParseDelimitedText(QStringView(text).sliced(dialect.dataStart), dialect.delimiter, limits);
    if (!cells)
        return cells.Error();
    return SheetContents{std::move(cells).Value(), QFileInfo(fileName).completeBaseName()};
}
