// Walks tests/sheet/fixtures/<format>/: each workbook beside its .expected
// file, made by a real writer. The expected file lists every non-empty cell
// as row<TAB>column<TAB>text, or holds one line error<TAB><code name> for a
// workbook that must be refused. A text file that does not declare its
// encoding may have <file>.encoding beside it, naming the one to read it in.
#include "sheettestsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

class TestFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryFixture_data();
    void readsEveryFixture();
};

void TestFixtures::readsEveryFixture_data()
{
    QTest::addColumn<QString>("workbookPath");
    const QString root = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures");
    QDirIterator it(root, {QStringLiteral("*.expected")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next().chopped(int(qstrlen(".expected")));
    paths.sort();
    if (paths.isEmpty())
        QSKIP("no fixtures yet");
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(root).relativeFilePath(path))) << path;
}

void TestFixtures::readsEveryFixture()
{
    QFETCH(QString, workbookPath);
    QFile expectedFile(workbookPath + QStringLiteral(".expected"));
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(expectedFile.readAll()).split(u'\n', Qt::SkipEmptyParts);

    WorkbookOpenOptions options;
    QFile encodingFile(workbookPath + QStringLiteral(".encoding"));
    if (encodingFile.open(QIODevice::ReadOnly))
        options.textEncoding = QString::fromLatin1(encodingFile.readAll().trimmed());
    const auto opened = Workbook::Open(workbookPath, options);
    if (!lines.isEmpty() && lines.first().startsWith(QStringLiteral("error\t"))) {
        QVERIFY2(!opened, "a workbook that must be refused was read");
        QCOMPARE(SheetErrorCodeName(opened.Error().code), lines.first().section(u'\t', 1));
        QVERIFY(!opened.Error().message.isEmpty());
        return;
    }
    QVERIFY2(opened, qPrintable(opened ? QString() : opened.Error().message));

    CellTexts expected;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        QVERIFY2(fields.size() == 3, qPrintable(QStringLiteral("bad expected line: ") + line));
        expected.insert({fields[0].toUInt(), fields[1].toUInt()}, UnescapeCellText(fields[2]));
    }
    const QStringList differences = DescribeDifferences(expected, ReadCellTexts(*opened.Value()));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestFixtures)
#include "tst_fixtures.moc"
