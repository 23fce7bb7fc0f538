/*
 * Reads delimited text such as CSV into a CellStore in three plain steps. The bytes are decoded to
 * a QString, a delimiter is chosen from a "sep=" line, the file name or the first record, and
 * DelimitedTextParser then walks the text once and stores the filled fields by row and column.
 * ReadDelimitedTextPlainly runs these in order, and a failure in decoding or parsing comes back as
 * a SheetError instead of cells. The limits passed in cap the file, records, fields and cells.
 */
#include "csvtextreference.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// decode() returns a lazy object, and the conversion to QString on return does the work. The
// decoder's hasError() therefore speaks of this data once the call is over.
QString DecodeWith(QStringDecoder &decoder, const char *data, std::size_t size)
{
    return decoder.decode(QByteArrayView(data, qsizetype(size)));
}

bool StartsWith(const char *data, std::size_t size, const char *bom)
{
    // strlen is enough because none of the marks passed in contains a zero byte. The size is
    // tested first so that memcmp stays within short data.
    const std::size_t length = std::strlen(bom);
    return size >= length && std::memcmp(data, bom, length) == 0;
}

} // namespace

// Tries the sources of the encoding in order of certainty: a byte order mark, the caller's name,
// strict UTF-8, then Windows-1252. A mark wins even over a name that disagrees with it.
static Expected<QString, SheetError> DecodePlainly(const char *data, std::size_t size, const QString &encodingName)
{
    // The BOM is skipped here; a second one would be text.
    constexpr auto kKeepBom = QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    struct Bom {
        const char *bytes;
        QStringConverter::Encoding encoding;
    };
    // No mark is the beginning of another, so their order here does not matter.
    for (const Bom &bom : {Bom{"\xEF\xBB\xBF", QStringConverter::Utf8}, Bom{"\xFF\xFE", QStringConverter::Utf16LE},
                           Bom{"\xFE\xFF", QStringConverter::Utf16BE}}) {
        if (StartsWith(data, size, bom.bytes)) {
            const std::size_t skip = std::strlen(bom.bytes);
            QStringDecoder decoder(bom.encoding, kKeepBom);
            return DecodeWith(decoder, data + skip, size - skip);
        }
    }
    if (!encodingName.isEmpty()) {
        QStringDecoder decoder(encodingName.toLatin1().constData(), kKeepBom);
        // An unknown name is refused rather than replaced by a guess, since the caller asked for
        // it explicitly.
        if (!decoder.isValid())
            return SheetError::Make(SheetError::Code::Unsupported,
                                    QStringLiteral("The text encoding \"%1\" is not known.").arg(encodingName));
        return DecodeWith(decoder, data, size);
    }
    QStringDecoder utf8(QStringConverter::Utf8, kKeepBom);
    QString text = DecodeWith(utf8, data, size);
    // The stateless flag makes a sequence cut off at the end an error too. So "caf" followed by
    // the byte E9 fails here and is read as "café" below.
    if (!utf8.hasError())
        return text;
    // Qt's own table, not the reader's; it keeps Windows' C1 controls for
    // the five bytes that code page leaves unassigned.
    QStringDecoder windows1252("windows-1252", kKeepBom);
    // Encodings beyond Qt's built-in set depend on how Qt was built, hence the check.
    if (!windows1252.isValid())
        return SheetError::Make(SheetError::Code::Unsupported, QStringLiteral("Qt has no Windows-1252 decoder."));
    return DecodeWith(windows1252, data, size);
}

namespace {

bool IsLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// Length of an Excel "sep=X" line with its line end, or 0 when the text does
// not begin with one.
qsizetype SepLineLength(QStringView text)
{
    // Five characters are the least that can work: "sep=" and the delimiter itself.
    if (text.size() < 5 || !text.first(4).startsWith(u"sep=", Qt::CaseInsensitive))
        return 0;
    // A quote or line end cannot separate fields, so such a line is left as ordinary data.
    const char16_t named = text[4].unicode();
    if (named == u'"' || IsLineEnd(named))
        return 0;
    // The text is nothing but the "sep=X" line, and no data follows.
    if (text.size() == 5)
        return 5;
    if (text.sliced(5).startsWith(u"\r\n"))
        return 7;
    // Any other character after the delimiter, as in "sep=;;", makes this an ordinary first
    // record.
    return IsLineEnd(text[5].unicode()) ? 6 : 0;
}

// The first record read by the usual quoting state machine, every candidate
// counted as a delimiter; the most frequent wins, a tie the earliest listed.
char16_t MostFrequentDelimiter(QStringView text)
{
    enum class State { FieldStart, InField, InQuotes, QuoteInQuotes };
    constexpr std::array<char16_t, 3> kCandidates = {u',', u';', u'\t'};
    std::array<qsizetype, 3> counts{};
    State state = State::FieldStart;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        // Delimiters and line ends inside quotes are text, so the record may run over several
        // lines here.
        if (state == State::InQuotes) {
            if (c == u'"')
                state = State::QuoteInQuotes;
            continue;
        }
        // A doubled quote is a literal one and the field goes on. Any other character means the
        // quote closed the field, and it is handled below.
        if (state == State::QuoteInQuotes && c == u'"') {
            state = State::InQuotes;
            continue;
        }
        if (IsLineEnd(c))
            break;
        const auto candidate = std::find(kCandidates.cbegin(), kCandidates.cend(), c);
        if (candidate != kCandidates.cend()) {
            ++counts[std::size_t(candidate - kCandidates.cbegin())];
            state = State::FieldStart;
        } else {
            // A quote opens a quoted field only as its first character; later ones are text.
            state = state == State::FieldStart && c == u'"' ? State::InQuotes : State::InField;
        }
    }
    // max_element returns the first of equal counts, so "a,b;c" gives the comma, as does a record
    // with no candidate at all.
    return kCandidates[std::size_t(std::max_element(counts.cbegin(), counts.cend()) - counts.cbegin())];
}

} // namespace

// The delimiter, and where the data begins in UTF-16 units once a "sep=" line is skipped.
struct PlainDialect {
    char16_t delimiter = u',';
    qsizetype dataStart = 0;
};

// A "sep=" line overrides the file name, and the name overrides counting.
static PlainDialect ChoosePlainly(QStringView text, bool tabSeparatedName)
{
    if (const qsizetype sepLine = SepLineLength(text))
        return PlainDialect{text[4].unicode(), sepLine};
    if (tabSeparatedName)
        return PlainDialect{u'\t', 0};
    return PlainDialect{MostFrequentDelimiter(text), 0};
}

namespace {

// Fixed to English so that the messages group digits the same way under any user locale.
QString Count(qsizetype number)
{
    return QLocale(QLocale::English).toString(number);
}

// Makes one pass over text it does not own; both the text and the limits must outlive it. Run()
// moves the cells out, so a parser serves for one run.
class DelimitedTextParser {
public:
    DelimitedTextParser(QStringView text, char16_t delimiter, const CsvLimits &limits)
        : m_at(text.utf16()), m_end(text.utf16() + text.size()), m_recordStart(m_at), m_delimiter(delimiter),
          m_limits(limits)
    {
        // Cells never hold more text than the file (mostly one byte a character).
        m_cells.ReserveTextBytes(std::size_t(text.size()));
    }

    Expected<CellStore, SheetError> Run()
    {
        // Each turn reads one field and then the character that ended it. An empty field does not
        // move m_at, but its delimiter or line end does, so the loop always advances.
        while (m_at < m_end) {
            if (auto refused = ReadField())
                return *refused;
            if (m_at == m_end)
                break;
            if (*m_at == m_delimiter) {
                ++m_at;
                // The column after the delimiter counts even when empty: with a limit of 3,
                // "a,b,c" passes and "a,b,c," is refused.
                if (++m_col > m_limits.fieldsPerRecord)
                    return TooLarge(QStringLiteral("Row %1 of the text file has more than %2 fields.")
                                        .arg(m_row)
                                        .arg(Count(m_limits.fieldsPerRecord)));
                continue;
            }
            // "\r\n" is one line end; a lone "\r" or "\n" is one as well.
            m_at += (*m_at == u'\r' && m_at + 1 < m_end && m_at[1] == u'\n') ? 2 : 1;
            m_recordStart = m_at;
            m_col = 1;
            // A row is counted when text follows, so a line end at the close of the file adds
            // none.
            if (m_at < m_end && ++m_row > m_limits.records)
                return TooLarge(QStringLiteral("The text file has more than %1 rows.").arg(Count(m_limits.records)));
        }
        m_cells.Finish();
        return std::move(m_cells);
    }

private:
    using Refusal = std::optional<SheetError>;

    static SheetError TooLarge(const QString &message) { return SheetError::Make(SheetError::Code::TooLarge, message); }

    [[nodiscard]] bool IsStop(char16_t c) const { return c == m_delimiter || c == u'\n' || c == u'\r'; }

    // The end of the unquoted text from `from`: the next delimiter or line end.
    [[nodiscard]] const char16_t *UnquotedEnd(const char16_t *from) const
    {
        while (from < m_end && !IsStop(*from))
            ++from;
        return from;
    }

    // Needs m_at before the end, which Run() ensures. It leaves m_at on the delimiter or line end,
    // or at the end of the text.
    Refusal ReadField()
    {
        if (*m_at == u'"')
            return ReadQuotedField();
        const char16_t *end = UnquotedEnd(m_at);
        // Empty fields are not stored and do not count as cells; they just move the column on.
        if (end != m_at) {
            if (auto refused = CheckFieldLength(end - m_at))
                return refused;
            if (auto refused = Store(QStringView(m_at, end - m_at)))
                return refused;
        }
        m_at = end;
        return CheckRecordLength();
    }

    Refusal ReadQuotedField()
    {
        QString field;
        const char16_t *from = m_at + 1;
        // Each turn copies up to the next quote. For "a""b" in quotes, the first turn adds a and
        // one quote, the second adds b and leaves the loop.
        for (;;) {
            const char16_t *quote = from;
            while (quote < m_end && *quote != u'"')
                ++quote;
            // m_row has not moved since the field began, so the message names the row where it was
            // opened.
            if (quote == m_end)
                return SheetError::Make(
                    SheetError::Code::Corrupt,
                    QStringLiteral("A quoted field in row %1 of the text file is never closed.").arg(m_row));
            field.append(reinterpret_cast<const QChar *>(from), quote - from);
            if (auto refused = CheckFieldLength(field.size()))
                return refused;
            from = quote + 1;
            if (from < m_end && *from == u'"') {
                field.append(u'"');
                ++from;
                continue;
            }
            break;
        }
        // Text between the closing quote and the delimiter is kept as it is.
        const char16_t *end = UnquotedEnd(from);
        field.append(reinterpret_cast<const QChar *>(from), end - from);
        m_at = end;
        if (auto refused = CheckFieldLength(field.size()))
            return refused;
        // A quoted empty field is treated like an unquoted one and leaves no cell.
        if (!field.isEmpty()) {
            if (auto refused = Store(field))
                return refused;
        }
        return CheckRecordLength();
    }

    Refusal Store(QStringView text)
    {
        if (++m_cellCount > m_limits.cells)
            return TooLarge(QStringLiteral("The text file has more than %1 filled fields.").arg(Count(m_limits.cells)));
        m_cells.AddText(m_row, m_col, text);
        return {};
    }

    [[nodiscard]] Refusal CheckFieldLength(qsizetype length) const
    {
        if (length <= m_limits.fieldChars)
            return {};
        return TooLarge(QStringLiteral("Row %1 of the text file has a field longer than %2 characters.")
                            .arg(m_row)
                            .arg(Count(m_limits.fieldChars)));
    }

    // Measured from the start of the record to the end of the current field, so quotes, delimiters
    // and line breaks within quotes count, but the closing line end does not.
    [[nodiscard]] Refusal CheckRecordLength() const
    {
        if (m_at - m_recordStart <= m_limits.recordChars)
            return {};
        return TooLarge(QStringLiteral("Row %1 of the text file is longer than %2 characters.")
                            .arg(m_row)
                            .arg(Count(m_limits.recordChars)));
    }

    const char16_t *m_at;
    const char16_t *const m_end;
    // Declared after m_at because the constructor initialises it from there.
    const char16_t *m_recordStart;
    const char16_t m_delimiter;
    const CsvLimits &m_limits;
    CellStore m_cells;
    // Rows and columns are numbered from 1, in the cells and in the messages.
    std::uint32_t m_row = 1;
    std::uint32_t m_col = 1;
    std::size_t m_cellCount = 0;
};

} // namespace

static Expected<CellStore, SheetError> ParsePlainly(QStringView text, char16_t delimiter, const CsvLimits &limits)
{
    return DelimitedTextParser(text, delimiter, limits).Run();
}

Expected<CellStore, SheetError> ReadDelimitedTextPlainly(const QByteArray &bytes, const QString &fileName,
                                                         const QString &encodingName, const CsvLimits &limits)
{
    // Checked before decoding, so an oversized file costs no conversion.
    if (std::size_t(bytes.size()) > limits.fileBytes)
        return SheetError::Make(SheetError::Code::TooLarge, QStringLiteral("file"));
    auto decoded = DecodePlainly(bytes.constData(), std::size_t(bytes.size()), encodingName);
    if (!decoded)
        return decoded.Error();
    // The parser works on views of this string, so "decoded" has to live until parsing is done.
    const QString &text = decoded.Value();
    const PlainDialect dialect = ChoosePlainly(text, fileName.endsWith(QLatin1StringView(".tsv"), Qt::CaseInsensitive));
    // dataStart is at most the text's length, as slicing requires. Row 1 is the first record after
    // a "sep=" line.
    return ParsePlainly(QStringView(text).sliced(dialect.dataStart), dialect.delimiter, limits);
}
