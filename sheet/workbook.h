#pragma once

#include "core/expected.h"
#include "core/regularfile.h"
#include "sheet/cellstore.h"
#include "sheet/sheeterror.h"
#include "sheet/sheetlist.h"
#include "sheet/varianttotext.h"

#include <QString>

#include <memory>
#include <optional>

// What the bytes of a workbook may leave unsaid.
struct WorkbookOpenOptions {
    // Encoding of a delimited text file without a byte-order mark, by any
    // name Qt's string converters know; empty: UTF-8 if valid, else
    // Windows-1252.
    QString textEncoding;
    // The sheet to read: its name or its number from 1 (ChooseSheet); empty
    // for the first in the workbook's tab order, hidden or not. A delimited
    // text file is one sheet named as the file.
    QString sheet;
};

// An open workbook: the list of its sheets and one of them read into
// memory. Closing is destroying.
class Workbook {
public:
    // The format is chosen by content (zip package: .xlsx or .ods by its
    // parts; OLE2 compound document); only a file that is neither is read as delimited text, and
    // only when its name says so (.csv, .tsv, .txt).
    static Expected<std::unique_ptr<Workbook>, SheetError> Open(const QString &path,
                                                                const WorkbookOpenOptions &options = {});
    // Same, from bytes already in memory (fuzzing, tests); the file name only
    // tells delimited text apart.
    static Expected<std::unique_ptr<Workbook>, SheetError> OpenBytes(const char *data, std::size_t size,
                                                                     const QString &fileName = {},
                                                                     const WorkbookOpenOptions &options = {});

    // The sheet read.
    [[nodiscard]] const CellStore &Sheet() const { return m_sheet; }
    [[nodiscard]] const QString &SheetName() const { return m_sheetName; }
    // Every sheet of the workbook, in tab order, and the place of the one
    // read among them.
    [[nodiscard]] const SheetList &sheets() const { return m_sheets; }
    [[nodiscard]] qsizetype sheetIndex() const { return m_sheetIndex; }

    // Text of one cell (rows and columns from 1), by VariantToText.
    [[nodiscard]] QString CellText(std::uint32_t row, std::uint32_t col) const;
    // The cells of one row, columns 1 to lastColumn, whose text is not empty:
    // visit(column, text) in column order. Every other cell's text is empty.
    template <typename Visitor>
    void ForEachCellTextInRow(std::uint32_t row, std::uint32_t lastColumn, Visitor &&visit) const
    {
        m_sheet.ForEachCellInRow(row, lastColumn, [&](std::uint32_t col, const CellValue &value) {
            QString text = VariantToText(value);
            if (!text.isEmpty())
                visit(col, std::move(text));
        });
    }

    // Whether a cell of the row in columns 1 to lastColumn has a text that
    // is not empty; cheaper than making the texts.
    [[nodiscard]] bool RowHasText(std::uint32_t row, std::uint32_t lastColumn) const
    {
        return m_sheet.RowHasText(row, lastColumn);
    }

    // Whether the file at path is still the one this workbook was read from
    // (never for a workbook opened from bytes): while it is, reading it
    // again would give the same cells.
    [[nodiscard]] bool IsUnchangedOnDisk(const QString &path) const;

    Workbook(CellStore sheet, QString sheetName, SheetList sheets = {}, qsizetype sheetIndex = 0);

private:
    CellStore m_sheet;
    QString m_sheetName;
    SheetList m_sheets;
    qsizetype m_sheetIndex = 0;
    std::optional<FileStamp> m_readFrom;
};
