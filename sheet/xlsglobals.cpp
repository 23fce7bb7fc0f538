/*
 * Walks the records of the workbook globals once and gathers what a sheet reader needs later: BIFF
 * version, date system, text decoder, shared-string records, the first sheet's name and offset,
 * and a date flag per XF record. The pass only collects names and number formats as raw records.
 * They are decoded after it, when the code page is known. Errors in the stream's structure end the
 * read with a SheetError, while a bad FORMAT record is tolerated.
 */
#include "sheet/xlsglobals.h"

#include "sheet/biffcodepage.h"
#include "sheet/biffstrings.h"
#include "sheet/numberformat.h"

#include <QHash>

namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;
// BOUNDSHEET sheet types (dt).
constexpr std::uint8_t kSheetWorksheet = 0x00;

SheetError Damaged(const QString &why)
{
    return SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(why));
}

SheetError OldFormat()
{
    return SheetError::Make(SheetError::Code::Unsupported,
                            QStringLiteral("The workbook is in the Excel 2.x-4.0 format, which cannot be read; "
                                           "save it as a newer workbook."));
}

// Text of a BIFF string that starts at a given offset of one record.
QString RecordString(const BiffRecord &record, std::size_t at, int countBytes, XlsGlobals &globals, bool &ok)
{
    QString text;
    ok = false;
    // Checked first, because record.size - at would wrap around for an offset beyond the record's
    // end.
    if (!record.Has(at, 0))
        return text;
    BiffFragmentReader reader(record.data + at, record.size - at);
    ok = globals.biffVersion == 8 ? ReadBiff8String(reader, countBytes, text)
                                  : ReadBiff5String(reader, countBytes, globals.decoder, text);
    return text;
}

} // namespace

Expected<XlsGlobals, SheetError> ReadXlsGlobals(const unsigned char *stream, std::size_t size, bool fromBookStream)
{
    BiffRecordCursor cursor(stream, size);
    BiffRecord record;
    if (!cursor.Next(record))
        return Damaged(QStringLiteral("its workbook stream is empty or cut short"));
    if (record.id == BiffId::Bof2 || record.id == BiffId::Bof3 || record.id == BiffId::Bof4)
        return OldFormat();
    if (record.id != BiffId::Bof)
        return Damaged(QStringLiteral("its workbook stream does not start with a BOF record"));

    XlsGlobals globals;
    const std::uint16_t version = record.U16(0);
    // An unfamiliar version number is not an error: the kind of stream the workbook came from then
    // decides between 5 and 8.
    if (version == kBiff8)
        globals.biffVersion = 8;
    else if (version == kBiff5)
        globals.biffVersion = 5;
    else
        globals.biffVersion = fromBookStream ? 5 : 8;

    if (record.U16(2) != BiffSubstream::Globals) {
        // A stream holding a lone sheet without globals: that sheet is the first.
        globals.firstSheetOffset = 0;
        // The non-empty name also keeps this stream from being rejected as listing no sheets after
        // the loop.
        globals.firstSheetName = QStringLiteral("Sheet1");
    }

    // Stays in force when the globals hold no CODEPAGE record.
    int codePage = 1252;
    std::vector<std::uint16_t> xfFormats;
    // Kept undecoded, since a code page record may still follow and BIFF5 text depends on it.
    std::vector<BiffRecord> formatRecords;
    BiffRecord firstSheet;
    bool haveFirstSheet = false;
    while (cursor.Next(record)) {
        if (record.id == BiffId::Eof)
            break;
        switch (record.id) {
        case BiffId::FilePass:
            return SheetError::Make(SheetError::Code::Encrypted, QStringLiteral("The workbook is protected by a password."));
        case BiffId::CodePage:
            codePage = record.U16(0);
            break;
        case BiffId::DateMode:
            globals.date1904 = record.U16(0) == 1;
            break;
        case BiffId::Xf:
            xfFormats.push_back(record.U16(2));
            break;
        case BiffId::Format:
            formatRecords.push_back(record);
            break;
        case BiffId::BoundSheet:
            // Only the first BOUNDSHEET counts; later ones are passed over.
            if (!haveFirstSheet) {
                firstSheet = record;
                haveFirstSheet = true;
            }
            break;
        case BiffId::Sst: {
            // The SST and its CONTINUE records stay separate, in stream order. A second SST would
            // replace the first one's records.
            globals.sstRecords.assign(1, record);
            BiffRecord continued;
            while (cursor.NextContinue(continued))
                globals.sstRecords.push_back(continued);
            break;
        }
        default:
            break;
        }
    }
    // The loop also ends when Next fails, so a cut-off record has to be told apart from a regular
    // end here.
    if (cursor.Truncated())
        return Damaged(QStringLiteral("a record of the workbook globals runs past the end of the stream"));

    // Must come before the RecordString calls below, which read BIFF5 text through
    // globals.decoder.
    globals.decoder = DecoderForCodePage(codePage);

    if (haveFirstSheet) {
        globals.firstSheetOffset = firstSheet.U32(0);
        // The record holds the sheet's offset in its first four bytes, the sheet type in byte 5,
        // and from byte 6 the name behind a one-byte length.
        globals.firstSheetHasNoCells = firstSheet.U8(5) != kSheetWorksheet;
        bool ok = false;
        globals.firstSheetName = RecordString(firstSheet, 6, 1, globals, ok);
        if (!ok)
            return Damaged(QStringLiteral("the name of its first sheet is cut short"));
    } else if (globals.firstSheetName.isEmpty()) {
        return Damaged(QStringLiteral("it lists no sheets"));
    }
    if (globals.firstSheetOffset >= size)
        return Damaged(QStringLiteral("its first sheet lies past the end of the workbook stream"));

    QHash<std::uint16_t, QString> formatCodes;
    for (const BiffRecord &format : formatRecords) {
        bool ok = false;
        // The code follows the two-byte format id; its length takes two bytes in BIFF8 and one in
        // BIFF5.
        const QString code = RecordString(format, 2, globals.biffVersion == 8 ? 2 : 1, globals, ok);
        // A malformed FORMAT record only costs that format its date-ness.
        if (ok)
            formatCodes.insert(format.U16(0), code);
    }
    // Remembers the verdict per format id: XF records with formats 0, 14, 0 give three flags but
    // only two IsDateTimeFormat calls.
    QHash<std::uint16_t, bool> dateFormats;
    globals.dateXfs.reserve(xfFormats.size());
    for (const std::uint16_t formatId : xfFormats) {
        auto known = dateFormats.constFind(formatId);
        if (known == dateFormats.cend())
            known = dateFormats.insert(formatId, IsDateTimeFormat(formatId, formatCodes.value(formatId)));
        // One entry per XF record, in record order, so that an XF index leads straight to its
        // flag.
        globals.dateXfs.push_back(*known ? 1 : 0);
    }
    return globals;
}
