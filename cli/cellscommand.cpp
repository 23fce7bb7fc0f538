/*
 * Prints a sheet's cells as tab-separated lines. The command checks its arguments and options,
 * opens the workbook, then walks the stored cells into a buffer that goes to the stream whenever
 * it reaches 64 KiB. Cells stored as plain ASCII are copied as they are, and the others are turned
 * into text and escaped where needed. A failed write is remembered, so the remaining cells are
 * passed over and the command ends with a failure.
 */
#include "cli/cellscommand.h"

#include "cli/commandarguments.h"
#include "cli/commandline.h"
#include "cli/encodingoption.h"
#include "cli/sheetoptions.h"
#include "cli/standardinput.h"
#include "convert/cellsoutside.h"
#include "sheet/celltextescape.h"
#include "sheet/varianttotext.h"
#include "sheet/workbook.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// The cells' lines gathered in UTF-8 and written to the stream in large
// pieces; a plain ASCII text goes in without any intermediate string.
class CellLines {
public:
    // The 4096 spare bytes take the line that crosses the flush mark, so lines of ordinary length
    // never make the buffer grow.
    explicit CellLines(std::FILE *stream) : m_stream(stream) { m_buffer.reserve(kFlushAt + 4096); }

    void Append(std::uint32_t row, std::uint32_t col, const QString &text)
    {
        AppendNumber(row);
        m_buffer += '\t';
        AppendNumber(col);
        m_buffer += '\t';
        AppendEscaped(text);
        m_buffer += '\n';
        if (m_buffer.size() >= kFlushAt)
            Flush();
    }

    // The line of a text whose UTF-8 bytes need no escape, straight from
    // them; false (and nothing added) when they need one.
    bool AppendPlain(std::uint32_t row, std::uint32_t col, std::string_view utf8)
    {
        // Bytes from 0x80 up fail whether char is signed or not: they are either negative, so
        // below 0x20, or above 0x7E. Text with accents therefore takes the general way.
        const bool plain =
            std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; });
        if (!plain)
            return false;
        AppendNumber(row);
        m_buffer += '\t';
        AppendNumber(col);
        m_buffer += '\t';
        m_buffer.append(utf8);
        m_buffer += '\n';
        if (m_buffer.size() >= kFlushAt)
            Flush();
        return true;
    }
    // False once a write has failed.
    bool Flush()
    {
        // After a failure nothing more is written, but the buffer is still emptied so that it
        // cannot pile up.
        if (m_written && !m_buffer.empty())
            m_written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_stream) == m_buffer.size();
        m_buffer.clear();
        return m_written;
    }

    [[nodiscard]] bool Written() const { return m_written; }

private:
    static constexpr std::size_t kFlushAt = std::size_t(1) << 16;

    void AppendNumber(std::uint32_t number)
    {
        // A 32-bit number has at most 10 digits, so the conversion always fits and its error code
        // needs no check.
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        m_buffer.append(digits, std::size_t(result.ptr - digits));
    }

    void AppendEscaped(const QString &text)
    {
        // Kept so that a character found late can undo the copy: for "ab" and then a tab, the two
        // letters are dropped and the whole text is escaped afresh.
        const std::size_t start = m_buffer.size();
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit >= 0x7F || unit < 0x20 || unit == u'\\') {
                // Anything else takes the general way.
                m_buffer.resize(start);
                const QByteArray bytes = EscapeCellText(text).toUtf8();
                m_buffer.append(bytes.constData(), std::size_t(bytes.size()));
                return;
            }
            m_buffer += char(unit);
        }
    }

    std::FILE *m_stream;
    std::string m_buffer;
    bool m_written = true;
};

} // namespace

namespace {
const CommandSpec &Syntax()
{
    static const CommandSpec syntax{
        QStringLiteral("cells"),
        QStringLiteral("WORKBOOK [--sheet NAME|N] [--encoding NAME]"),
        QStringLiteral("Prints a sheet's non-empty cells, one a line: row<TAB>column<TAB>text\n"
                       "(rows and columns from 1; backslash, tab, newline and carriage return in\n"
                       "the text written as \\\\, \\t, \\n and \\r, other control characters as \\xHH or\n"
                       "\\uHHHH). WORKBOOK \"-\" reads delimited text from standard input."),
        {EncodingOption(), SheetChoiceOption()},
        {},
        1,
        1,
    };
    return syntax;
}
} // namespace

int RunCellsCommand(const QStringList &arguments)
{
    const auto parsed = ParseCommandArguments(Syntax(), arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const ParsedArguments &args = std::get<ParsedArguments>(parsed);
    const std::optional<WorkbookOpenOptions> options = OpenOptionsFrom(Syntax(), args);
    if (!options)
        return ExitStatus::kUsage;
    const QString path = WorkbookFileOf(args.Positionals().first());
    if (path.isEmpty())
        return ExitStatus::kFailure;
    const auto opened = Workbook::Open(path, *options);
    if (!opened) {
        // Names the workbook as the user typed it, which for standard input is "-" and not the
        // path that was opened.
        ReportError(QStringLiteral("%1: %2").arg(args.Positionals().first(), opened.Error().message));
        // A sheet that does not exist is a wrong argument, so it ends with 2; other failures to
        // open end with 1.
        return opened.Error().code == SheetError::Code::NoSuchSheet ? ExitStatus::kUsage : ExitStatus::kFailure;
    }

    CellLines lines(stdout);
    opened.Value()->Sheet().ForEachCellAsStored(
        [&](std::uint32_t row, std::uint32_t col, std::string_view utf8, const auto &value) {
            // The value is asked for only when a cell has no stored bytes or they need the general
            // way, which spares plain cells the conversion.
            if (!lines.Written() || (!utf8.empty() && lines.AppendPlain(row, col, utf8)))
                return;
            const QString text = VariantToText(value());
            if (!text.isEmpty())
                lines.Append(row, col, text);
        });
    // Flush() hands the last piece to the stream, and fflush() empties the stream's own buffer,
    // where a full disk may first show.
    if (!lines.Flush() || std::fflush(stdout) != 0) {
        ReportError(QStringLiteral("cannot write the cells to standard output"));
        return ExitStatus::kFailure;
    }
    if (const QString outside = CellsOutsideText(opened.Value()->Sheet()); !outside.isEmpty())
        ReportError(QStringLiteral("note: ") + outside);
    return ExitStatus::kOk;
}
