// Reads every workbook of the shared corpus of real files from other
// projects' test suites. A file with an expected dump (made by independent
// readers) must be read with the same cell texts under our cell text rule;
// a file without one (encrypted, corrupt, bombs, not a workbook) may only be
// refused with a reason. None may crash or hang.
#include "sheettestsupport.h"

#include "sheet/varianttotext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {
const QString kCorpus = QStringLiteral(LUMORA_CORPUS_DIR);
// The corpus folders walked, and the file name endings (any letter case)
// whose files are read; a file of another ending is left out.
const QStringList kFolders = {QStringLiteral("files"), QStringLiteral("files-ods-csv")};
const QStringList kCoveredSuffixes = {QStringLiteral(".xls"), QStringLiteral(".xlsx"), QStringLiteral(".ods"),
                                      QStringLiteral(".csv"), QStringLiteral(".tsv"),  QStringLiteral(".txt")};

bool IsCovered(const QString &name)
{
    return std::any_of(kCoveredSuffixes.begin(), kCoveredSuffixes.end(),
                       [&](const QString &suffix) { return name.endsWith(suffix, Qt::CaseInsensitive); });
}

// Files we refuse on purpose although a dump exists, and why.
const QMap<QString, QString> kRefusalAllowed = {
    {QStringLiteral("CRLFX5_2.XLS"), QStringLiteral("bare BIFF4 stream: an old format we do not read")},
    {QStringLiteral("testEXCEL_4.xls"), QStringLiteral("bare BIFF4 stream: an old format we do not read")},
};

// Text files whose cells depend on what the file does not say: the encoding a
// user names for a file that declares none, and where the corpus keeps more
// than one reading, the one we make (Excel's sep= line is not data).
const QMap<QString, QString> kGivenEncoding = {
    {QStringLiteral("shiftjis_addressbook.csv"), QStringLiteral("Shift_JIS")},
};
const QMap<QString, QString> kChosenReading = {
    {QStringLiteral("sep.csv"), QStringLiteral("/expected/alt/sep.csv.excel-sep-line.tsv")},
};

struct IndexRow {
    QString cls;
    bool truncated = false;
};

QMap<QString, IndexRow> ReadIndex()
{
    QMap<QString, IndexRow> rows;
    QFile file(kCorpus + QStringLiteral("/expected/INDEX.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(u'\t');
        if (f.size() >= 8)
            rows.insert(f[0], IndexRow{f[1], f[7] == QStringLiteral("True")});
    }
    return rows;
}

// The serial day number in the 1900 system that the spreadsheet shows as
// this date (ISO 8601, or a bare time of day).
double SerialOf(const QString &iso)
{
    if (!iso.contains(u'-')) {
        const QTime time = QTime::fromString(iso.left(8), QStringLiteral("HH:mm:ss"));
        return (time.msecsSinceStartOfDay() + iso.mid(9).leftJustified(3, u'0').left(3).toInt()) / 86400000.0;
    }
    const QDateTime dateTime = iso.contains(u'T') ? QDateTime::fromString(iso, Qt::ISODateWithMs)
                                                  : QDateTime(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    double serial = epoch.msecsTo(dateTime) / 86400000.0;
    if (serial < 61)
        serial -= 1; // the spreadsheet's phantom 29 February 1900
    return serial;
}

// The text our rule gives for one dumped cell (type and value as dumped).
QString ExpectedText(QString type, const QString &value)
{
    type.remove(QStringLiteral("formula-cached-as-"));
    if (type == QStringLiteral("number"))
        return VariantToText(CellValue{CellValue::Kind::Number, value.toDouble(), {}});
    if (type == QStringLiteral("date"))
        return VariantToText(CellValue{CellValue::Kind::DateTime, SerialOf(value), {}});
    return UnescapeCellText(value);
}

CellTexts ReadDump(const QString &path, bool truncated)
{
    CellTexts cells;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cells;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 4 || (truncated && f[0].toUInt() > 200))
            continue;
        const QString text = ExpectedText(f[2], f.mid(3).join(u'\t'));
        if (!text.isEmpty())
            cells.insert({f[0].toUInt(), f[1].toUInt()}, text);
    }
    return cells;
}
} // namespace

class TestCorpus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsOrRefusesEveryFile_data();
    void readsOrRefusesEveryFile();
};

void TestCorpus::readsOrRefusesEveryFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("truncated");
    const QMap<QString, IndexRow> index = ReadIndex();
    if (index.isEmpty())
        QSKIP("the shared corpus is not beside the project");
    for (const QString &folder : kFolders) {
        const QStringList files = QDir(kCorpus + u'/' + folder).entryList(QDir::Files, QDir::Name);
        for (const QString &name : files) {
            if (!IsCovered(name))
                continue;
            const IndexRow row = index.value(name, IndexRow{QStringLiteral("hostile"), false});
            QTest::newRow(qPrintable(name)) << folder << name << row.cls << row.truncated;
        }
    }
}

void TestCorpus::readsOrRefusesEveryFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(bool, truncated);

    const auto opened = Workbook::Open(kCorpus + u'/' + folder + u'/' + name, {kGivenEncoding.value(name), {}});
    const QString dumpPath =
        kCorpus + kChosenReading.value(name, QStringLiteral("/expected/") + name + QStringLiteral(".tsv"));
    const bool hasDump = QFile::exists(dumpPath);

    if (!opened) {
        const SheetError &error = opened.Error();
        QVERIFY2(!error.message.isEmpty(), "refused without a reason");
        if (hasDump && !kRefusalAllowed.contains(name))
            QFAIL(qPrintable(QStringLiteral("readable %1 file refused: %2").arg(cls, error.message)));
        return;
    }
    if (!hasDump)
        return; // a hostile file that still reads is harmless; nothing to compare

    const CellTexts expected = ReadDump(dumpPath, truncated);
    CellTexts actual = ReadCellTexts(*opened.Value());
    if (truncated)
        actual.removeIf([](const auto &it) { return it.key().first > 200; });

    QStringList differences = DescribeDifferences(expected, actual);
    if (!differences.isEmpty()) {
        // Where the two reference readers disagree, either one may be right.
        CellTexts alternative;
        for (const QString &reader : {QStringLiteral(".xlrd.tsv"), QStringLiteral(".lo.tsv")})
            alternative.insert(ReadDump(kCorpus + QStringLiteral("/expected/alt/") + name + reader, truncated));
        if (!alternative.isEmpty()) {
            CellTexts merged = expected;
            for (auto it = alternative.begin(); it != alternative.end(); ++it) {
                if (actual.value(it.key()) == it.value())
                    merged.insert(it.key(), it.value());
            }
            differences = DescribeDifferences(merged, actual);
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestCorpus)
#include "tst_corpus.moc"
