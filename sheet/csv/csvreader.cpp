/*
 * Turns the bytes of a delimited text file into a one-sheet SheetContents: the size is checked,
 * the bytes are prepared for decoding, a dialect is chosen from them, and the parser builds the
 * cells. The first step that fails ends the read with its error. The overload taking a pointer
 * copies the bytes and then joins the same path.
 */
#include "sheet/csv/csvreader.h"

#include "sheet/csv/csvdecoding.h"
#include "sheet/csv/csvdialect.h"
#include "sheet/csv/csvparser.h"

#include <QFileInfo>
#include <QLocale>

#include <string_view>

bool IsDelimitedTextName(const QString &fileName)
{
    for (const QLatin1StringView suffix :
         {QLatin1StringView(".csv"), QLatin1StringView(".tsv"), QLatin1StringView(".txt")}) {
        if (fileName.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<SheetError> CheckDelimitedTextSize(std::size_t size, const CsvLimits &limits)
{
    if (size <= limits.fileBytes)
        return {};
    // The shift gives whole units of 1,048,576 bytes, rounded down: a limit of 1,572,864 bytes is
    // told as 1 MB.
    return SheetError::Make(SheetError::Code::TooLarge,
                            QStringLiteral("The text file is larger than %1 MB, too large to read.")
                                .arg(QLocale(QLocale::English).toString(qulonglong(limits.fileBytes >> 20))));
}

Expected<SheetContents, SheetError> ReadDelimitedText(QByteArray bytes, const QString &fileName,
                                                      const QString &encodingName, const CsvLimits &limits)
{
    if (auto refused = CheckDelimitedTextSize(std::size_t(bytes.size()), limits))
        return *refused;
    auto prepared = PrepareDelimitedBytes(std::move(bytes), encodingName);
    if (!prepared)
        return prepared.Error();
    DelimitedBytes text = std::move(prepared).Value();
    // The view points into text.bytes, so it is used only until text is moved into the parser
    // below.
    const std::string_view view(text.bytes.constData() + text.start, std::size_t(text.bytes.size()) - text.start);
    const CsvDialect dialect =
        ChooseCsvDialect(view, text.form, fileName.endsWith(QLatin1StringView(".tsv"), Qt::CaseInsensitive));
    auto cells = ParseDelimitedText(std::move(text), dialect, limits);
    if (!cells)
        return cells.Error();
    SheetContents sheet;
    sheet.cells = std::move(cells).Value();
    // completeBaseName drops only the last suffix: "a.b.csv" gives "a.b".
    sheet.name = QFileInfo(fileName).completeBaseName();
    sheet.sheets = {SheetEntry{sheet.name, false}};
    return sheet;
}

Expected<SheetContents, SheetError> ReadDelimitedText(const char *data, std::size_t size, const QString &fileName,
                                                      const QString &encodingName, const CsvLimits &limits)
{
    // Checked before QByteArray copies the data, so a file over the limit costs no allocation of
    // its size.
    if (auto refused = CheckDelimitedTextSize(size, limits))
        return *refused;
    return ReadDelimitedText(QByteArray(data, qsizetype(size)), fileName, encodingName, limits);
}
