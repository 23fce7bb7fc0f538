/*
 * Opens a zip package held in memory and passes it to the OpenDocument or the Office Open XML
 * reader.
 */
#include "sheet/zippackage.h"

#include "sheet/ods/odspackage.h"
#include "sheet/ods/odsreader.h"
#include "sheet/xlsx/xlsxreader.h"
#include "sheet/zipreader.h"

Expected<SheetContents, SheetError> ReadZipPackageSheet(const char *data, std::size_t size, const QString &sheetChoice)
{
    auto zip = ZipReader::Open(data, size);
    if (!zip)
        return zip.Error();
    const ZipReader &archive = *zip.Value();
    if (IsOpenDocumentPackage(archive))
        return ReadOdsWorkbookSheet(archive, sheetChoice);
    // A package not recognised as OpenDocument ends up here.
    return ReadXlsxWorkbookSheet(archive, sheetChoice);
}
