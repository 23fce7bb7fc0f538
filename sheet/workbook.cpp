#include "sheet/workbook.h"

#include "sheet/csv/csvreader.h"
#include "sheet/ods/odsflat.h"
#include "sheet/varianttotext.h"
#include "sheet/xls/xlsreader.h"
#include "sheet/zippackage.h"

#include "core/regularfile.h"

#include <QFileInfo>

#include <cstring>

namespace {
// Far beyond any contact list; keeps a stray disk image from being mapped.
constexpr qint64 kMaxWorkbookBytes = qint64(1) << 30;

using OpenResult = Expected<std::unique_ptr<Workbook>, SheetError>;

bool StartsWith(const char *data, std::size_t size, const char *magic, std::size_t magicSize)
{
    return size >= magicSize && std::memcmp(data, magic, magicSize) == 0;
}

// A bare BIFF record stream (no compound document around it) begins with
// its BOF record: 0x0009, 0x0209 or 0x0409 in BIFF2-4, 0x0809 from BIFF5 on.
bool IsBareBiffStream(const char *data, std::size_t size)
{
    if (size < 4 || static_cast<unsigned char>(data[0]) != 0x09)
        return false;
    const auto hi = static_cast<unsigned char>(data[1]);
    return hi == 0x00 || hi == 0x02 || hi == 0x04 || hi == 0x08;
}

OpenResult FromReader(Expected<SheetContents, SheetError> read)
{
    if (!read)
        return read.Error();
    SheetContents sheet = std::move(read).Value(); // readers hand it over finished
    return std::make_unique<Workbook>(std::move(sheet.cells), std::move(sheet.name), std::move(sheet.sheets),
                                      sheet.index);
}

// A delimited text file is one sheet, named as the file.
std::optional<SheetError> CheckDelimitedSheetChoice(const QString &fileName, const QString &sheetChoice)
{
    const Expected<qsizetype, SheetError> chosen =
        ChooseSheet({SheetEntry{QFileInfo(fileName).completeBaseName(), false}}, sheetChoice);
    if (!chosen)
        return chosen.Error();
    return std::nullopt;
}

// Which reader the leading bytes call for, whatever the file's name.
enum class Container { Zip, Biff, None };

Container ContainerOf(const char *data, std::size_t size)
{
    static const char kZip[] = {'P', 'K', '\x03', '\x04'};
    static const char kEmptyZip[] = {'P', 'K', '\x05', '\x06'};
    static const char kOle2[] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    if (StartsWith(data, size, kZip, sizeof kZip) || StartsWith(data, size, kEmptyZip, sizeof kEmptyZip))
        return Container::Zip;
    // The reader reads BIFF5/8 streams and refuses the older versions itself.
    if (StartsWith(data, size, kOle2, sizeof kOle2) || IsBareBiffStream(data, size))
        return Container::Biff;
    return Container::None;
}
} // namespace

OpenResult Workbook::OpenBytes(const char *data, std::size_t size, const QString &fileName,
                               const WorkbookOpenOptions &options)
{
    if (size == 0)
        return SheetError::Make(SheetError::Code::NotAWorkbook, QStringLiteral("The file is empty."));
    switch (ContainerOf(data, size)) {
    case Container::Zip:
        return FromReader(ReadZipPackageSheet(data, size, options.sheet));
    case Container::Biff:
        return FromReader(ReadXlsWorkbookSheet(data, size, options.sheet));
    case Container::None:
        break;
    }
    if (IsDelimitedTextName(fileName)) {
        if (auto refused = CheckDelimitedSheetChoice(fileName, options.sheet))
            return *refused;
        return FromReader(ReadDelimitedText(data, size, fileName, options.textEncoding));
    }
    if (IsFlatOpenDocument(data, size))
        return SheetError::Make(SheetError::Code::Unsupported,
                                QStringLiteral("The file is a flat OpenDocument file (.fods), which is not supported; "
                                               "save it as .ods."));
    return SheetError::Make(
        SheetError::Code::NotAWorkbook,
        QStringLiteral("The file is not a workbook or text file we read (.xls, .xlsx, .ods, .csv, .tsv or .txt)."));
}

OpenResult Workbook::Open(const QString &path, const WorkbookOpenOptions &options)
{
    // Read into memory, not mapped: a workbook that another program saves
    // over while we read it must give an error, not end the process.
    FileStamp readFrom;
    Expected<QByteArray, FileReadError> read = ReadRegularFile(path, kMaxWorkbookBytes, &readFrom);
    if (!read) {
        const FileReadError &error = read.Error();
        switch (error.code) {
        case FileReadError::Code::TooLarge:
            return SheetError::Make(
                SheetError::Code::TooLarge,
                QStringLiteral("The file is larger than 1 GB, too large to be a workbook we can read."));
        case FileReadError::Code::NotAFile:
            return SheetError::Make(SheetError::Code::NotAWorkbook, error.message);
        case FileReadError::Code::Changed:
            return SheetError::Make(SheetError::Code::Corrupt, error.message);
        case FileReadError::Code::Missing:
        case FileReadError::Code::Unreadable:
            break;
        }
        return SheetError::Make(SheetError::Code::MissingFile, error.message);
    }
    QByteArray bytes = std::move(read).Value();
    const bool delimited = !bytes.isEmpty() &&
                           ContainerOf(bytes.constData(), std::size_t(bytes.size())) == Container::None &&
                           IsDelimitedTextName(path);
    if (delimited) {
        if (auto refused = CheckDelimitedTextSize(std::size_t(bytes.size())))
            return *refused;
        if (auto refused = CheckDelimitedSheetChoice(path, options.sheet))
            return *refused;
    }
    // Delimited text keeps the file's bytes as its cells: they are handed
    // over, not copied.
    OpenResult opened = delimited ? FromReader(ReadDelimitedText(std::move(bytes), path, options.textEncoding))
                                  : OpenBytes(bytes.constData(), std::size_t(bytes.size()), path, options);
    if (opened)
        opened.Value()->m_readFrom = readFrom;
    return opened;
}

bool Workbook::IsUnchangedOnDisk(const QString &path) const
{
    return m_readFrom && StampOf(path) == m_readFrom;
}

Workbook::Workbook(CellStore sheet, QString sheetName, SheetList sheets, qsizetype sheetIndex)
    : m_sheet(std::move(sheet)), m_sheetName(std::move(sheetName)), m_sheets(std::move(sheets)),
      m_sheetIndex(sheetIndex)
{
    if (m_sheets.isEmpty()) {
        m_sheets.append(SheetEntry{m_sheetName, false});
        m_sheetIndex = 0;
    }
}

QString Workbook::CellText(std::uint32_t row, std::uint32_t col) const
{
    return VariantToText(m_sheet.Cell(row, col));
}
