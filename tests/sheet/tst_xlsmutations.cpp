// Every single changed byte of a small .xls: the reader either reads the
// sheet (a changed value may move or blank a cell or two, never more) or
// refuses the file as damaged. A changed record length that sends the walk
// exactly onto another record boundary inside the sheet is the one damage
// the records cannot show; such silent partial reads are listed and must
// stay below one in a thousand changed files.
#include "sheet/cellstore.h"
#include "sheet/workbook.h"

#include <QFile>
#include <QTest>

class TestXlsMutations : public QObject {
    Q_OBJECT

private slots:
    void shouldReadWholeOrRefuseEveryChangedByte_data();
    void shouldReadWholeOrRefuseEveryChangedByte();
};

namespace {
// At most this many cells one changed byte may cost without the file being
// damaged: a cell moved onto another, or a cell record turned into another kind.
constexpr std::size_t kCellsOneByteMayCost = 2;

std::size_t CellCount(const QByteArray &bytes, bool &refused)
{
    const auto opened = Workbook::OpenBytes(bytes.constData(), std::size_t(bytes.size()), QStringLiteral("m.xls"));
    refused = !opened;
    return opened ? opened.Value()->Sheet().CellCount() : 0;
}
} // namespace

void TestXlsMutations::shouldReadWholeOrRefuseEveryChangedByte_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("written by the fixture script")
        << QStringLiteral(LUMORA_SOURCE_DIR "/tests/convert/fixtures/contacts.xls");
    QTest::newRow("BIFF5, code page 1252")
        << QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/xls/gnumeric_biff5.xls");
}

void TestXlsMutations::shouldReadWholeOrRefuseEveryChangedByte()
{
    QFETCH(QString, file);
    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray intact = input.readAll();
    bool refused = false;
    const std::size_t cells = CellCount(intact, refused);
    QVERIFY(!refused);
    QVERIFY(cells > 10);

    int refusals = 0;
    int silent = 0;
    const int mutations = int(intact.size()) * 4;
    for (qsizetype at = 0; at < intact.size(); ++at) {
        for (const unsigned char flip : {0x01, 0x10, 0x80, 0xFF}) {
            QByteArray mutated = intact;
            mutated[at] = char(mutated[at] ^ flip);
            const std::size_t read = CellCount(mutated, refused);
            refusals += refused;
            if (!refused && read + kCellsOneByteMayCost < cells && ++silent)
                qWarning("%s", qPrintable(QStringLiteral("byte %1 ^ 0x%2: %3 of %4 cells read without a word")
                                              .arg(at)
                                              .arg(flip, 2, 16, QChar(u'0'))
                                              .arg(read)
                                              .arg(cells)));
        }
    }
    qInfo("%d of %d changed files refused as damaged, %d read in part without a word", refusals, mutations, silent);
    QVERIFY2(silent * 1000 <= mutations, qPrintable(QStringLiteral("%1 silent partial reads").arg(silent)));
}

QTEST_GUILESS_MAIN(TestXlsMutations)
#include "tst_xlsmutations.moc"
