/*
 * Collects what the rest of the .xls reader needs from the records at the front of a BIFF stream.
 * One pass gathers raw records first, and only then are names, formats and offsets worked out,
 * because decoding them depends on the BIFF version and on a CODEPAGE record that may come after
 * the text it applies to. The kept records point into the stream's bytes, so the stream must
 * outlive the shared-string records handed back in the result.
 */
#include "sheet/xls/xlsglobals.h"

#include "sheet/numberformat.h"
#include "sheet/xls/biffcodepage.h"
#include "sheet/xls/biffstrings.h"

#include <QHash>

#include <optional>

namespace {

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;
// BOUNDSHEET sheet types (dt).
constexpr std::uint8_t kSheetWorksheet = 0x00;
// BOUNDSHEET visibility (hsState): 1 hidden, 2 very hidden.
constexpr std::uint8_t kSheetVisible = 0x00;

// The reason is a clause without a capital or full stop: "it lists no sheets" becomes "The
// workbook is damaged: it lists no sheets."
SheetError Damaged(const QString &why)
{
    return SheetError::Make(SheetError::Code::Corrupt, QStringLiteral("The workbook is damaged: %1.").arg(why));
}

SheetError OldFormat()
{
    return SheetError::Make(SheetError::Code::Unsupported,
                            QStringLiteral("The workbook is in an old Excel format (version 2 to 4) that is not "
                                           "supported. Save it as .xlsx and try again."));
}

// The globals records the rest is worked out from, as they appear.
struct GlobalsRecords {
    int codePage = 1252;
    // One entry per XF record in stream order, because cells name their XF by its position.
    std::vector<std::uint16_t> xfFormats;
    // Kept raw because their text can be decoded only once the scan has settled the code page.
    std::vector<BiffRecord> formats;
    std::vector<BiffRecord> sheets; // BOUNDSHEET records, in tab order
};

// Text of a BIFF string that starts at a given offset of one record.
bool RecordString(const BiffRecord &record, std::size_t at, int countBytes, XlsGlobals &globals, QString &text)
{
    // An offset equal to the size passes and leaves an empty reader. A larger one must stop here,
    // or the unsigned subtraction below would wrap round to a huge size.
    if (!record.Has(at, 0))
        return false;
    BiffFragmentReader reader(record.data + at, record.size - at);
    return globals.biffVersion == 8 ? ReadBiff8String(reader, countBytes, text)
                                    : ReadBiff5String(reader, countBytes, globals.decoder, text);
}

int BiffVersion(const BiffRecord &bof, bool fromBookStream)
{
    // A BOF too short to hold a version reads as 0 and so takes the default branch too.
    switch (bof.U16(0)) {
    case kBiff8:
        return 8;
    case kBiff5:
        return 5;
    default:
        // Some writers leave the version out; the stream's name tells.
        return fromBookStream ? 5 : 8;
    }
}

// Reads up to the globals' EOF. Fails on FILEPASS and on a truncated record.
std::optional<SheetError> ScanGlobals(BiffRecordCursor &cursor, XlsGlobals &globals, GlobalsRecords &found)
{
    BiffRecord record;
    // A stream that ends without an EOF record also leaves the loop and is accepted; only a
    // truncated record is an error, which the check after the loop tells apart.
    while (cursor.Next(record) && record.id != BiffId::Eof) {
        switch (record.id) {
        case BiffId::FilePass:
            return SheetError::Make(SheetError::Code::Encrypted,
                                    QStringLiteral("The workbook is protected by a password."));
        case BiffId::CodePage:
            found.codePage = record.U16(0);
            break;
        case BiffId::DateMode:
            // Any value but 1, including the 0 of a too short record, means the 1900 date system.
            globals.date1904 = record.U16(0) == 1;
            break;
        case BiffId::Xf:
            // Even a too short XF adds an entry (format 0), since leaving one out would shift the
            // formats of the XFs after it.
            found.xfFormats.push_back(record.U16(2));
            break;
        case BiffId::Format:
            found.formats.push_back(record);
            break;
        case BiffId::BoundSheet:
            found.sheets.push_back(record);
            break;
        case BiffId::Sst: {
            // The CONTINUE records must be taken right here: NextContinue looks only at the very
            // next record, and the outer loop would drop them as unknown. A second SST replaces
            // the first.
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
    if (cursor.Truncated())
        return Damaged(QStringLiteral("a record of the workbook globals runs past the end of the stream"));
    return std::nullopt;
}

// Whether each XF's number format shows a date or a time.
std::vector<unsigned char> DateXfs(const GlobalsRecords &found, XlsGlobals &globals)
{
    QHash<std::uint16_t, QString> codes;
    for (const BiffRecord &format : found.formats) {
        QString code;
        // A malformed FORMAT record only costs that format its date-ness.
        if (RecordString(format, 2, globals.biffVersion == 8 ? 2 : 1, globals, code))
            codes.insert(format.U16(0), code);
    }
    // Many XFs tend to share a few formats, so the answer is worked out once per format id. An id
    // without a FORMAT record is judged with an empty code, which leaves only the id to go by.
    QHash<std::uint16_t, bool> known;
    std::vector<unsigned char> dateXfs;
    dateXfs.reserve(found.xfFormats.size());
    for (const std::uint16_t formatId : found.xfFormats) {
        auto it = known.constFind(formatId);
        if (it == known.cend())
            it = known.insert(formatId, IsDateTimeFormat(formatId, codes.value(formatId)));
        dateXfs.push_back(*it ? 1 : 0);
    }
    return dateXfs;
}

} // namespace

Expected<XlsGlobals, SheetError> ReadXlsGlobals(const unsigned char *stream, std::size_t size, bool fromBookStream,
                                                const QString &sheetChoice)
{
    BiffRecordCursor cursor(stream, size);
    BiffRecord bof;
    if (!cursor.Next(bof))
        return Damaged(QStringLiteral("its workbook stream is empty or cut short"));
    // Tested before the general BOF check so that an old workbook is reported as unsupported, not
    // as damaged.
    if (bof.id == BiffId::Bof2 || bof.id == BiffId::Bof3 || bof.id == BiffId::Bof4)
        return OldFormat();
    if (bof.id != BiffId::Bof)
        return Damaged(QStringLiteral("its workbook stream does not start with a BOF record"));

    XlsGlobals globals;
    globals.biffVersion = BiffVersion(bof, fromBookStream);
    GlobalsRecords found;
    if (auto error = ScanGlobals(cursor, globals, found))
        return *error;
    // Must come before the first RecordString call, since BIFF5 sheet names and format codes go
    // through this decoder.
    globals.decoder = DecoderForCodePage(found.codePage);

    // A BOUNDSHEET holds the stream offset at 0, visibility at 4, type at 5 and the name at 6.
    // Each record adds exactly one entry, hidden or not, so an index into the sheet list also fits
    // found.sheets.
    for (const BiffRecord &sheet : found.sheets) {
        SheetEntry entry;
        // The first sheet's name is needed to read it; a later one's cut-off
        // name costs only its name.
        if (!RecordString(sheet, 6, 1, globals, entry.name)) {
            if (globals.sheets.isEmpty())
                return Damaged(QStringLiteral("the name of its first sheet is cut short"));
            entry.name = QStringLiteral("Sheet%1").arg(globals.sheets.size() + 1);
        }
        entry.hidden = (sheet.U8(4) & 0x03) != kSheetVisible;
        globals.sheets.append(std::move(entry));
    }
    if (found.sheets.empty()) {
        if (bof.U16(2) == BiffSubstream::Globals)
            return Damaged(QStringLiteral("it lists no sheets"));
        // A stream holding a lone sheet without globals.
        globals.sheets.append({QStringLiteral("Sheet1"), false});
    }
    const Expected<qsizetype, SheetError> chosen = ChooseSheet(globals.sheets, sheetChoice);
    if (!chosen)
        return chosen.Error();
    globals.sheetIndex = chosen.Value();
    if (!found.sheets.empty()) {
        const BiffRecord &sheet = found.sheets[std::size_t(globals.sheetIndex)];
        globals.sheetOffset = sheet.U32(0);
        globals.sheetHasNoCells = sheet.U8(5) != kSheetWorksheet;
        // Tab order need not be stream order, so the search takes the smallest offset above the
        // chosen one. With offsets 5000, 900 and 3000 and the sheet at 900 chosen, it goes from 0
        // to 5000 to 3000.
        for (const BiffRecord &other : found.sheets) {
            const std::size_t offset = other.U32(0);
            if (offset > globals.sheetOffset && (globals.nextSheetOffset == 0 || offset < globals.nextSheetOffset))
                globals.nextSheetOffset = offset;
        }
    }
    if (globals.sheetOffset >= size)
        return Damaged(QStringLiteral("its sheet \"%1\" lies past the end of the workbook stream")
                           .arg(globals.sheets[globals.sheetIndex].name));
    globals.dateXfs = DateXfs(found, globals);
    return globals;
}
