/*
 * Runs the lumora-convert program on sheets with dates and checks the date lines in the vCards and
 * what standard error says of dates that were dropped or could be read two ways. init() gives each
 * test a new folder with an empty output folder in it, and Convert() starts the program, with a
 * chosen environment where the locale matters. SummaryLines() and DatesByName() then turn the
 * notices and the cards into lists to compare. The expected values are literals in the test or
 * come from tables beside the fixture sheets, whose dates Written() puts in the form of the vCard
 * version under test.
 */
#include "commandrun.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// What the command line says of the dates it reads, and of what it left out.
class TestDateCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldTellWhatWasNotWrittenOnStandardError();
    void shouldStayQuietWhenNothingWasLeftOut();
    void shouldReadEachSheetsDatesAsItsOwnerMeant_data();
    void shouldReadEachSheetsDatesAsItsOwnerMeant();
    void shouldRefuseAnUnknownDateOrder();
    void shouldFallBackOnTheLocalesOrder_data();
    void shouldFallBackOnTheLocalesOrder();
    void shouldReadAColumnWrittenBothWaysDateByDate();

private:
    [[nodiscard]] QString WriteCsv(const QByteArray &rows) const;
    [[nodiscard]] QString Output() const { return m_dir->filePath(QStringLiteral("out")); }

    // init() replaces it before each test row, which deletes the folder of the row before with all
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const QString kDateSheets = QStringLiteral(LUMORA_SOURCE_DIR "/tests/convert/fixtures/dates/");

// The tab-separated rows of a file of the date sheets, comments left out.
QList<QStringList> TableRows(const QString &name)
{
    // Blank lines are dropped but empty cells stay, so a contact without a birthday still has its
    // anniversary in column 4.
    QFile file(kDateSheets + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#'))
            rows.append(line.split(u'\t'));
    }
    return rows;
}

// A date as the version writes it: 19851205, and without the year --03-17
// (2.1, 3.0) or --0317 (4.0).
QString Written(const QString &iso, const QString &version)
{
    // "1985-12-05" loses all its dashes. A date without a year keeps its two leading ones, and for
    // 4.0 the dash at index 4 goes: "--03-17" becomes "--0317".
    if (iso.isEmpty() || !iso.startsWith(QLatin1String("--")))
        return QString(iso).remove(u'-');
    return version == QLatin1String("4.0") ? QString(iso).remove(4, 1) : iso;
}

// Each card's FN with its date lines ("BDAY:…", "X-MS-ANNIVERSARY:…"); 4.0's
// text for what is no date is the writer's tests' to check.
QMap<QString, QStringList> DatesByName(const QByteArray &file)
{
    // Dates are filed under the last FN seen, so a card has to give its name before its dates. Two
    // cards of the same name would share one list.
    QMap<QString, QStringList> cards;
    QString name;
    for (const QString &line : QString::fromUtf8(file).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1String("FN:")) || line.startsWith(QLatin1String("FN;")))
            name = line.section(u':', 1);
        else if ((line.startsWith(QLatin1String("BDAY")) && !line.startsWith(QLatin1String("BDAY;VALUE=text"))) ||
                 line.startsWith(QLatin1String("X-MS-ANNIVERSARY:")))
            cards[name].append(line);
        else if (line == QLatin1String("END:VCARD"))
            cards[name]; // a card without dates is listed too
    }
    return cards;
}

// The lines printed under the summary's heading.
QStringList SummaryLines(const QByteArray &err)
{
    // The heading opens the block, lines indented by two spaces are stored without the indent, and
    // the first other line closes it. Without a heading the list is empty, which stands for
    // nothing to report.
    QStringList lines;
    bool under = false;
    for (const QString &line : QString::fromUtf8(err).split(u'\n')) {
        if (line == QLatin1String("lumora-convert: not written or changed:"))
            under = true;
        else if (under && line.startsWith(QLatin1String("  ")))
            lines.append(line.mid(2));
        else
            under = false;
    }
    return lines;
}

CommandRun Convert(const QStringList &arguments, const QStringList &environment = {})
{
    return RunConvertCommand(QStringLiteral(LUMORA_CONVERT), QStringList{QStringLiteral("convert")} + arguments,
                             environment);
}
} // namespace

void TestDateCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // shouldRefuseAnUnknownDateOrder() relies on this folder starting out empty.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
}

QString TestDateCommand::WriteCsv(const QByteArray &rows) const
{
    // The name is fixed, so a second call in the same test overwrites the first sheet.
    const QString path = m_dir->filePath(QStringLiteral("sheet.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestDateCommand::shouldTellWhatWasNotWrittenOnStandardError()
{
    const QString sheet = WriteCsv("Name,Birthday\nAnn Lee,soon\nBob Ray,1985-03-14\nCy Dee,later\n");
    const CommandRun run = Convert({sheet, "--output", Output(), "--map", "auto"});
    QCOMPARE(run.exitCode, 0);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(QStringLiteral("lumora-convert: not written or changed:\n"
                                         "  2 dates could not be read and were not written\n")),
             run.err.constData());
    // The counts line stays on standard output, alone.
    QVERIFY(!QString::fromUtf8(run.out).contains(QStringLiteral("not written")));
}

void TestDateCommand::shouldStayQuietWhenNothingWasLeftOut()
{
    const QString sheet = WriteCsv("Name,Birthday\nAnn Lee,1985-03-14\n");
    const CommandRun run = Convert({sheet, "--output", Output(), "--map", "auto"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("not written"), run.err.constData());
    // "soon" cannot be read as a date and would bring a notice, as in the test above; --quiet must
    // silence it and leave the exit code at 0.
    const CommandRun quiet =
        Convert({WriteCsv("Name,Birthday\nAnn Lee,soon\n"), "--output", Output(), "--map", "auto", "--quiet"});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.err, QByteArray());
}

void TestDateCommand::shouldReadEachSheetsDatesAsItsOwnerMeant_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("version");
    QMap<QString, QStringList> summaries;
    for (const QStringList &row : TableRows(QStringLiteral("summaries.tsv")))
        summaries.insert(row.first(), row.mid(1));
    // A sheet can have a row for each of its contacts, so its name is taken once, in the order of
    // the table.
    QStringList sheets;
    for (const QStringList &row : TableRows(QStringLiteral("expected.tsv"))) {
        if (!sheets.contains(row.first()))
            sheets.append(row.first());
    }
    // Guards against a table that has shrunk: nine sheets in three versions make at least 27 runs.
    QVERIFY(sheets.size() >= 9);
    for (const QString &sheet : sheets) {
        for (const char *version : {"2.1", "3.0", "4.0"})
            QTest::addRow("%s %s", qPrintable(sheet), version) << sheet << QString::fromLatin1(version);
    }
}

void TestDateCommand::shouldReadEachSheetsDatesAsItsOwnerMeant()
{
    QFETCH(QString, sheet);
    QFETCH(QString, version);
    QMap<QString, QStringList> expected;
    QString options;
    for (const QStringList &row : TableRows(QStringLiteral("expected.tsv"))) {
        if (row.first() != sheet)
            continue;
        options = row.at(1);
        // operator[] adds the contact even if both its dates are empty, to match DatesByName(),
        // which lists cards without dates too.
        QStringList &lines = expected[row.at(2)];
        // The lists are compared in order, so the birthday has to come before the anniversary
        // here, as it does in the cards.
        if (!row.at(3).isEmpty())
            lines.append(QStringLiteral("BDAY:") + Written(row.at(3), version));
        if (!row.at(4).isEmpty())
            lines.append(QStringLiteral("X-MS-ANNIVERSARY:") + Written(row.at(4), version));
    }
    QStringList summary;
    bool ownSummary = false;
    for (const QStringList &row : TableRows(QStringLiteral("summaries.tsv"))) {
        if (row.first() == sheet + u'@' + version) {
            summary = row.mid(1);
            ownSummary = true;
        } else if (row.first() == sheet && !ownSummary) {
            summary = row.mid(1);
        }
    }
    QStringList arguments{kDateSheets + sheet, "--output", Output(), "--map", "auto",
                          "--single-file",     "--vcard",  version};
    // Splitting an empty string gives a list with one empty string, which would reach the program
    // as an argument.
    if (!options.isEmpty())
        arguments += options.split(u' ');
    // The locale is fixed because it decides how dates that fit both orders are read; the results
    // would otherwise vary between machines.
    const CommandRun run = Convert(arguments, {QStringLiteral("LC_ALL=C.UTF-8")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(SummaryLines(run.err), summary);
    // A file that cannot be opened gives no bytes and so no cards, which shows as a mismatch
    // below.
    const QByteArray file = [&] {
        QFile single(QDir(Output()).filePath(QStringLiteral("All Contacts.vcf")));
        return single.open(QIODevice::ReadOnly) ? single.readAll() : QByteArray();
    }();
    QCOMPARE(DatesByName(file), expected);
}

void TestDateCommand::shouldRefuseAnUnknownDateOrder()
{
    const QString sheet = WriteCsv("Name,Birthday\nAnn Lee,04/06/1964\n");
    const CommandRun run = Convert({sheet, "--output", Output(), "--map", "auto", "--date-order", "DDMM"});
    // The bad value is refused before any card is written: exit code 2, and an output folder that
    // is still empty.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("--date-order takes DMY, MDY or YMD, not 'DDMM'"), run.err.constData());
    QVERIFY(QDir(Output()).isEmpty());
}

void TestDateCommand::shouldFallBackOnTheLocalesOrder_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("birthday");
    QTest::addColumn<QByteArray>("note");
    const QByteArray dayFirst = "Birthday: 3 dates read as day-first; give --date-order MDY if they are month-first";
    const QByteArray monthFirst = "Birthday: 3 dates read as month-first; give --date-order DMY if they are day-first";
    // 19640406 and 19640604 are one date read month-first and day-first; the note offers the order
    // that was not taken.
    QTest::newRow("C") << QStringList{"LC_ALL=C"} << QByteArray("BDAY:19640406") << monthFirst;
    QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << QByteArray("BDAY:19640406") << monthFirst;
    QTest::newRow("en_GB") << QStringList{"LC_ALL=en_GB.UTF-8"} << QByteArray("BDAY:19640604") << dayFirst;
    QTest::newRow("en_US") << QStringList{"LC_ALL=en_US.UTF-8"} << QByteArray("BDAY:19640406") << monthFirst;
    // LC_ALL comes before LC_TIME and LC_TIME before LANG, an empty value counting as unset. The
    // German day-first order must therefore win over the American LANG.
    QTest::newRow("LC_TIME de_DE, LANG en_US")
        << QStringList{"LC_ALL=", "LC_TIME=de_DE.UTF-8", "LANG=en_US.UTF-8"} << QByteArray("BDAY:19640604") << dayFirst;
    QTest::newRow("LANG only") << QStringList{"LC_ALL=", "LC_TIME=", "LANG=fr_FR.UTF-8"} << QByteArray("BDAY:19640604")
                               << dayFirst;
}

void TestDateCommand::shouldFallBackOnTheLocalesOrder()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, birthday);
    QFETCH(QByteArray, note);
    const CommandRun run = Convert({kDateSheets + QStringLiteral("undecidable.xlsx"), "--output", Output(), "--map",
                                    "auto", "--single-file", "--vcard", "3.0"},
                                   environment);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(note), run.err.constData());
    QFile single(QDir(Output()).filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(single.open(QIODevice::ReadOnly));
    // The birthday line must directly follow the name, which ties the date to this contact.
    QVERIFY(single.readAll().contains("FN:Noah Wilson\r\n" + birthday + "\r\n"));
}

void TestDateCommand::shouldReadAColumnWrittenBothWaysDateByDate()
{
    // Two sources in one column: each date that fits one order only is read
    // so; the one that fits either takes the locale's and is named.
    const QString sheet = WriteCsv("Name,Birthday\nAnn Lee,25/12/1970\nBob Ray,12/25/1971\nCy Dee,04/06/1964\n");
    const CommandRun run = Convert({sheet, "--output", Output(), "--map", "auto", "--single-file", "--vcard", "3.0"},
                                   {QStringLiteral("LC_ALL=C.UTF-8")});
    QCOMPARE(run.exitCode, 0);
    // 25/12 and 12/25 each fit one order, so the count is 1, for 04/06 alone. C.UTF-8 has that
    // read month-first, as 6 April, hence 19640406 below.
    QCOMPARE(SummaryLines(run.err),
             QStringList{
                 QStringLiteral("Birthday: 1 date read as month-first; give --date-order DMY if they are day-first")});
    QFile single(QDir(Output()).filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(single.open(QIODevice::ReadOnly));
    const QMap<QString, QStringList> dates = DatesByName(single.readAll());
    QCOMPARE(dates.value(QStringLiteral("Ann Lee")), QStringList{QStringLiteral("BDAY:19701225")});
    QCOMPARE(dates.value(QStringLiteral("Bob Ray")), QStringList{QStringLiteral("BDAY:19711225")});
    QCOMPARE(dates.value(QStringLiteral("Cy Dee")), QStringList{QStringLiteral("BDAY:19640406")});
}

QTEST_GUILESS_MAIN(TestDateCommand)
#include "tst_datecommand.moc"
