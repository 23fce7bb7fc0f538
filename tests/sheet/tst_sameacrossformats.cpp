// One contact sheet saved by one writer as .ods, .xlsx and .xls: every
// format's reader must give the same cell texts, cell for cell.
#include "sheettestsupport.h"

#include <QTest>

class TestSameAcrossFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldGiveTheSameTexts_data();
    void shouldGiveTheSameTexts();
};

namespace {
const QString kFolder = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/same/");
}

void TestSameAcrossFormats::shouldGiveTheSameTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("contacts.xlsx");
    QTest::newRow("xls") << QStringLiteral("contacts.xls");
}

void TestSameAcrossFormats::shouldGiveTheSameTexts()
{
    QFETCH(QString, name);
    const auto ods = Workbook::Open(kFolder + QStringLiteral("contacts.ods"));
    QVERIFY2(ods, qPrintable(ods ? QString() : ods.Error().message));
    const auto other = Workbook::Open(kFolder + name);
    QVERIFY2(other, qPrintable(other ? QString() : other.Error().message));

    const CellTexts odsTexts = ReadCellTexts(*ods.Value());
    QVERIFY(!odsTexts.isEmpty()); // two empty readings would agree too
    const QStringList differences = DescribeDifferences(odsTexts, ReadCellTexts(*other.Value()));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestSameAcrossFormats)
#include "tst_sameacrossformats.moc"
