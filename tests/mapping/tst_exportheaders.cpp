#include "contact/fieldcatalogue.h"
#include "fieldlists.h"
#include "mapping/namematcher.h"
#include "sheet/preamble.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

// Real header rows of the exports people bring (and hand-made sheets), each a
// CSV file with two or three invented records, read through the workbook
// layer as the wizard reads them. Beside each, a .expected file: "# group:"
// (the style and language the figures are given for), "# header row:" when
// a preamble comes first, then one line per column, in order: the header, a
// tab, and the field Match by Name must pair it with, nothing when it must
// stay free, or "?" and the field an expert would pair with certainty but the
// matcher leaves free (counted against recall, never paired).
namespace {
const QString kExportsDir = QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports");

struct ExpectedColumn {
    QString header;
    QString field;       // empty: free
    bool missed = false; // an expert's certain pair that the matcher leaves free
};

struct Expectation {
    QString group;
    std::uint32_t headerRow = 1;
    QList<ExpectedColumn> columns;
};

Expectation ReadExpectation(const QString &path)
{
    Expectation expectation;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return expectation;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("# group: "))) {
            expectation.group = line.mid(9).trimmed();
        } else if (line.startsWith(QLatin1String("# header row: "))) {
            expectation.headerRow = line.mid(14).trimmed().toUInt();
        } else if (!line.startsWith(u'#')) {
            const qsizetype tab = line.lastIndexOf(u'\t');
            ExpectedColumn column{line.left(tab), tab < 0 ? QString() : line.mid(tab + 1)};
            column.missed = column.field.startsWith(u'?');
            if (column.missed)
                column.field.remove(0, 1);
            expectation.columns.append(column);
        }
    }
    return expectation;
}

struct Matched {
    QStringList columns;
    QStringList fields; // per column, empty when free
    std::uint32_t suggestedHeaderRow = 0;
};

Matched MatchFile(const QString &csvPath, std::uint32_t headerRow)
{
    Matched matched;
    auto opened = Workbook::Open(csvPath);
    if (!opened)
        return matched;
    matched.suggestedHeaderRow = HeaderRowAfterPreamble(*opened.Value());
    SheetScanParams params;
    params.headerRow = headerRow;
    matched.columns = ScanSheet(*opened.Value(), params).columns;
    matched.fields = QStringList(matched.columns.size(), QString());
    const FieldList columns = ColumnsOf(matched.columns);
    for (const FieldMapping &pair : MatchByName(columns, Catalogue()))
        matched.fields[pair.nExcelField] = FieldCatalogue::NameOf(pair.nVcardField);
    return matched;
}

QStringList ExportNames()
{
    QStringList names;
    for (const QString &file : QDir(kExportsDir).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        names.append(file.chopped(4));
    return names;
}

struct Figures {
    int files = 0;
    int columns = 0;
    int paired = 0;  // pairs the matcher made that the expert makes too
    int wrong = 0;   // pairs the matcher made that the expert does not
    int certain = 0; // pairs an expert makes with certainty
};
} // namespace

class TestExportHeaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldPairEveryColumnAsAnExpertWould_data();
    void shouldPairEveryColumnAsAnExpertWould();
    void shouldNeverPairWronglyAndPairNineInTenOfEachGroup();
};

void TestExportHeaders::shouldPairEveryColumnAsAnExpertWould_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = ExportNames();
    QVERIFY2(names.size() >= 40, qPrintable(kExportsDir));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestExportHeaders::shouldPairEveryColumnAsAnExpertWould()
{
    QFETCH(QString, name);
    const Expectation expectation = ReadExpectation(kExportsDir + u'/' + name + QStringLiteral(".expected"));
    QVERIFY2(!expectation.group.isEmpty(), "no expectation, or no group in it");
    const Matched matched = MatchFile(kExportsDir + u'/' + name + QStringLiteral(".csv"), expectation.headerRow);
    QCOMPARE(matched.suggestedHeaderRow, expectation.headerRow > 1 ? expectation.headerRow : 0u);

    // Compared as text, one line per column, so a failure shows the row.
    QStringList actual;
    QStringList expected;
    for (qsizetype i = 0; i < matched.columns.size(); ++i)
        actual.append(matched.columns.at(i) + u'\t' + matched.fields.at(i));
    for (const ExpectedColumn &column : expectation.columns)
        expected.append(column.header + u'\t' + (column.missed ? QString() : column.field));
    QCOMPARE(actual, expected);
}

void TestExportHeaders::shouldNeverPairWronglyAndPairNineInTenOfEachGroup()
{
    QMap<QString, Figures> groups;
    for (const QString &name : ExportNames()) {
        const Expectation expectation = ReadExpectation(kExportsDir + u'/' + name + QStringLiteral(".expected"));
        const Matched matched = MatchFile(kExportsDir + u'/' + name + QStringLiteral(".csv"), expectation.headerRow);
        QCOMPARE(matched.columns.size(), expectation.columns.size());
        Figures &figures = groups[expectation.group];
        ++figures.files;
        for (qsizetype i = 0; i < matched.columns.size(); ++i) {
            const ExpectedColumn &column = expectation.columns.at(i);
            const QString &field = matched.fields.at(i);
            ++figures.columns;
            figures.certain += column.field.isEmpty() ? 0 : 1;
            if (!field.isEmpty())
                (field == column.field && !column.missed ? figures.paired : figures.wrong) += 1;
        }
    }
    int allPaired = 0;
    int allCertain = 0;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const Figures &f = it.value();
        const double recall = f.certain == 0 ? 1.0 : double(f.paired) / f.certain;
        qInfo("%-18s %2d files %4d columns %4d certain %4d paired %2d wrong  recall %5.1f %%", qPrintable(it.key()),
              f.files, f.columns, f.certain, f.paired, f.wrong, recall * 100.0);
        QVERIFY2(f.wrong == 0, qPrintable(it.key()));
        QVERIFY2(recall >= 0.9, qPrintable(it.key()));
        allPaired += f.paired;
        allCertain += f.certain;
    }
    qInfo("all: %d of %d certain pairs made", allPaired, allCertain);
}

QTEST_GUILESS_MAIN(TestExportHeaders)
#include "tst_exportheaders.moc"
