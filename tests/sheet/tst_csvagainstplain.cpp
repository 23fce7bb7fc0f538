// The delimited text reader splits the file's own bytes and makes a cell's
// text only when it is read. Here it must give, for thousands of generated
// files full of quotes, line ends, delimiters, byte-order marks, "sep=" lines,
// UTF-8, stray high bytes and tight limits, exactly the cells (or the
// refusal) of a plain reading that decodes the whole file first.
#include "csvtextreference.h"

#include "sheet/csv/csvreader.h"
#include "sheet/csv/textbytes.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

namespace {

using CellList = QList<std::tuple<std::uint32_t, std::uint32_t, QString>>;

CellList CellsOf(const CellStore &cells)
{
    CellList list;
    cells.ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &value) {
        list.append({row, col, value.text});
    });
    return list;
}

// Pieces the generated files are made of: the characters the reader treats
// specially, plain text, multi-byte characters and bytes that are not UTF-8.
const QList<QByteArray> &Pieces()
{
    static const QList<QByteArray> pieces{
        "a",
        "bc",
        "Ren\xC3\xA9"
        "e",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        ",",
        ",",
        ";",
        "\t",
        "\"",
        "\"",
        "\"\"",
        "\n",
        "\r\n",
        "\r",
        " ",
        "|",
        "\xE9",
        "\x80",
        "\xC3",
        "\xED\xA0\x80",
        "\xEF\xBF\xBE",
        "sep=",
        "\xEF\xBB\xBF",
    };
    return pieces;
}

QByteArray Generated(QRandomGenerator &random)
{
    QByteArray bytes;
    const int start = random.bounded(12);
    if (start == 0)
        bytes = "\xEF\xBB\xBF";
    else if (start == 1)
        bytes = "sep=;\n";
    else if (start == 2)
        bytes = "SEP=\xE2\x82\xAC\r\n";
    else if (start == 3)
        bytes = "sep=\xE9\n";
    const int pieces = random.bounded(40);
    for (int i = 0; i < pieces; ++i)
        bytes += Pieces()[random.bounded(Pieces().size())];
    return bytes;
}

CsvLimits GeneratedLimits(QRandomGenerator &random)
{
    CsvLimits limits;
    switch (random.bounded(6)) {
    case 0:
        limits.fieldChars = random.bounded(1, 8);
        break;
    case 1:
        limits.recordChars = random.bounded(1, 16);
        break;
    case 2:
        limits.fieldsPerRecord = std::uint32_t(random.bounded(1, 5));
        limits.records = std::uint32_t(random.bounded(1, 5));
        break;
    case 3:
        limits.cells = std::size_t(random.bounded(1, 6));
        break;
    default:
        break;
    }
    return limits;
}

} // namespace

class TestCsvAgainstPlain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void givesThePlainReadingsCells();
    void tellsUtf8AsQtDoes();
};

void TestCsvAgainstPlain::givesThePlainReadingsCells()
{
    const QStringList names{"x.csv", "x.tsv"};
    const QStringList encodings{"", "", "", "UTF-8", "windows-1251", "UTF-16LE", "Shift_JIS"};
    QRandomGenerator random(20261216);
    for (int round = 0; round < 20000; ++round) {
        const QByteArray bytes = Generated(random);
        const QString name = names[random.bounded(names.size())];
        const QString encoding = encodings[random.bounded(encodings.size())];
        const CsvLimits limits = GeneratedLimits(random);
        const auto plain = ReadDelimitedTextPlainly(bytes, name, encoding, limits);
        const auto read = ReadDelimitedText(bytes, name, encoding, limits);
        const QByteArray what = "round " + QByteArray::number(round) + ": " + bytes.toPercentEncoding() + " as " +
                                name.toUtf8() + " in \"" + encoding.toUtf8() + "\"";
        QVERIFY2(bool(read) == bool(plain), what.constData());
        if (!plain) {
            QCOMPARE(read.Error().code, plain.Error().code);
            if (plain.Error().message != QStringLiteral("file"))
                QVERIFY2(read.Error().message == plain.Error().message, what.constData());
            continue;
        }
        const CellStore &cells = read.Value().cells;
        const CellStore &expected = plain.Value();
        QVERIFY2(CellsOf(cells) == CellsOf(expected), what.constData());
        QCOMPARE(cells.CellCount(), expected.CellCount());
        QCOMPARE(cells.LastRow(), expected.LastRow());
        QCOMPARE(cells.LastColumn(), expected.LastColumn());
        // Lookups by position, in and past the sheet, and the blank test.
        for (std::uint32_t row = 0; row <= expected.LastRow() + 1; ++row) {
            for (std::uint32_t col = 0; col <= expected.LastColumn() + 1; ++col) {
                const CellValue got = cells.Cell(row, col);
                const CellValue want = expected.Cell(row, col);
                QVERIFY2(got.kind == want.kind && got.text == want.text, what.constData());
            }
            for (std::uint32_t last = 0; last <= expected.LastColumn() + 1; ++last)
                QVERIFY2(cells.RowHasText(row, last) == expected.RowHasText(row, last), what.constData());
        }
    }
}

// Whether a file is UTF-8 or Windows-1252 turns on this check, so it must
// agree with the decoder the whole-file reading used on every sequence of up
// to three bytes that starts with a lead byte, and on four-byte ones around
// the edges of the valid ranges.
void TestCsvAgainstPlain::tellsUtf8AsQtDoes()
{
    const auto check = [](const QByteArray &bytes) {
        QStringDecoder qt(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = qt.decode(bytes);
        return IsValidUtf8(bytes.constData(), std::size_t(bytes.size())) == !qt.hasError();
    };
    QByteArray bytes("ab", 2);
    for (int first = 0; first < 256; ++first) {
        bytes[1] = char(first);
        QVERIFY2(check(bytes), bytes.toHex().constData());
    }
    bytes = QByteArray("abc", 3);
    for (int first = 0x80; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            bytes[1] = char(first);
            bytes[2] = char(second);
            QVERIFY2(check(bytes), bytes.toHex().constData());
            for (int third = 0; third < 256; ++third) {
                const QByteArray three = bytes + char(third);
                if (!check(three))
                    QFAIL(three.toHex().constData());
            }
        }
    }
    const QList<int> edges{0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (int lead = 0xF0; lead <= 0xF8; ++lead) {
        for (int second : edges) {
            for (int third : edges) {
                for (int fourth : edges) {
                    const QByteArray four{QByteArray() + char(lead) + char(second) + char(third) + char(fourth) + 'z'};
                    QVERIFY2(check(four), four.toHex().constData());
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestCsvAgainstPlain)
#include "tst_csvagainstplain.moc"
