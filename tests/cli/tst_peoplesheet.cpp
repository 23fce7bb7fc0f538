// A hand-made contact list with one "Name" column and numbers typed every
// way, converted as a user converts it: each card's N and numbers against
// what the list's own script says they must be.
#include "converttestsupport.h"

#include "commandrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// What the cards must hold comes from people-expected.json, not from this code, so a change to the
// list needs that file changed with it. Each test converts into the folder that init() makes anew.
class TestPeopleSheet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldSplitNamesAndReadNumbers();
    void shouldTakeTheRegionFromTheLocale();
    void shouldWriteValidNumbersInTheChosenForm_data();
    void shouldWriteValidNumbersInTheChosenForm();
    void shouldRefuseAnUnknownRegion_data();
    void shouldRefuseAnUnknownRegion();

private:
    // Serves as the output folder itself in most tests, so it must hold nothing else where a test
    // checks that it is empty.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const QString kSheet = kConvertFixtures + QStringLiteral("people.xlsx");

// Reads the file anew on each call. A file that is missing or is not a JSON object gives an empty
// object, which the first test checks for before it relies on the rest.
QJsonObject PeopleExpected()
{
    QFile file(kConvertFixtures + QStringLiteral("people-expected.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Builds a complete convert command for the list. The --map pairs come from the expected file's
// "mappings" object, with the column as key and the field as value, and the options of a single
// test go last.
QStringList Arguments(const QString &output, const QStringList &extra)
{
    QStringList arguments = {QStringLiteral("convert"),      kSheet,
                             QStringLiteral("--output"),     output,
                             QStringLiteral("--vcard"),      QStringLiteral("3.0"),
                             QStringLiteral("--single-file")};
    const QJsonObject mappings = PeopleExpected().value(QStringLiteral("mappings")).toObject();
    for (auto it = mappings.begin(); it != mappings.end(); ++it)
        arguments << QStringLiteral("--map") << it.key() + u'=' + it.value().toString();
    return arguments + extra;
}

// The environment entries have the form NAME=value and let a test set the locale that the
// converter sees; most tests pass none.
CommandRun Convert(const QStringList &arguments, const QStringList &environment = {})
{
    return RunConvertCommand(QStringLiteral(LUMORA_CONVERT), arguments, environment);
}

// A 3.0 text value as it reads: its escapes undone.
QString Unescaped(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            // Stepping past the backslash makes the next character count as escaped and nothing
            // more. Two backslashes and an n thus read as one backslash and an n, not as a
            // backslash and a line break.
            ++i;
            // Only a small n stands for a line break; after any other escape, such as \; or \, the
            // character stands for itself.
            text += value[i] == u'n' ? u'\n' : value[i];
        } else {
            text += value[i];
        }
    }
    return text;
}

// The value after the first ':' of each line that begins with the prefix.
QStringList Values(const QStringList &lines, const QString &prefix)
{
    QStringList values;
    for (const QString &line : lines) {
        // The prefix has to match from the start of the line, so "N:" does not pick up an "FN:"
        // line. The value is all that follows the first colon, later colons included.
        if (line.startsWith(prefix))
            values.append(Unescaped(line.section(u':', 1)));
    }
    return values;
}

// The keys are those used under "numbers" in the expected file. Each prefix runs up to the colon,
// which keeps a home voice number apart from a home fax. The order in which a QHash is walked does
// not matter, as each kind is checked by itself.
const QHash<QString, QString> kTelephonePrefixes = {
    {QStringLiteral("home"), QStringLiteral("TEL;TYPE=home,voice:")},
    {QStringLiteral("cell"), QStringLiteral("TEL;TYPE=cell,voice:")},
    {QStringLiteral("fax"), QStringLiteral("TEL;TYPE=home,fax:")},
};
} // namespace

void TestPeopleSheet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Checks one conversion from three sides: the cards, the counts on standard error and the log. All
// expected values except the log lines come from the expected file, the region included.
void TestPeopleSheet::shouldSplitNamesAndReadNumbers()
{
    const QJsonObject expected = PeopleExpected();
    // Without this a missing expected file would show up only later, as a puzzling mismatch.
    QVERIFY(!expected.isEmpty());
    const QString log = m_dir->filePath(QStringLiteral("run.log"));
    const CommandRun run = Convert(
        Arguments(m_dir->path(), {QStringLiteral("--phone-region"), expected.value(QStringLiteral("region")).toString(),
                                  QStringLiteral("--log"), log}));
    QCOMPARE(run.exitCode, 0);

    QFile file(QDir(m_dir->path()).filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file begins with the separator, so the first part would be empty; skipping it makes card
    // i belong to contact i.
    QStringList cards = QString::fromUtf8(file.readAll()).split(QStringLiteral("BEGIN:VCARD\r\n"), Qt::SkipEmptyParts);
    const QJsonArray contacts = expected.value(QStringLiteral("contacts")).toArray();
    // The loop indexes contacts by card number, so the two counts must agree first.
    QCOMPARE(cards.size(), contacts.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QJsonObject contact = contacts[i].toObject();
        const QStringList lines = cards[i].split(QStringLiteral("\r\n"));
        const QString fn = contact.value(QStringLiteral("fn")).toString();
        // Comparing whole lists means that a card must have exactly one FN line, not merely one
        // that fits.
        QCOMPARE(Values(lines, QStringLiteral("FN:")), QStringList{fn});
        // Empty parts count as well, since split() keeps them: a value such as Berg;Anna;;; gives
        // five parts, the last three empty.
        QStringList n;
        for (const QJsonValue part : contact.value(QStringLiteral("n")).toArray())
            n.append(part.toString());
        // N's components are parted by bare ';': none of these names holds one.
        QCOMPARE(Values(lines, QStringLiteral("N:")).value(0).split(u';'), n);
        const QJsonObject numbers = contact.value(QStringLiteral("numbers")).toObject();
        for (auto kind = kTelephonePrefixes.begin(); kind != kTelephonePrefixes.end(); ++kind) {
            // A kind that the contact lacks gives an empty list here, and the card must then have
            // no line of that kind. Several numbers must come in the listed order.
            QStringList want;
            for (const QJsonValue number : numbers.value(kind.key()).toArray())
                want.append(number.toString());
            QVERIFY2(Values(lines, kind.value()) == want, qPrintable(fn + u' ' + kind.key()));
        }
    }

    // The summary on standard error counts what the list's script counts.
    const QString err = QString::fromUtf8(run.err);
    // Both counts are put into the sentence before it is looked for, so number and wording are
    // checked together.
    QVERIFY2(err.contains(QStringLiteral("%1 phone numbers were changed")
                              .arg(expected.value(QStringLiteral("phonesChanged")).toInt())),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("%1 phone numbers could not be read")
                              .arg(expected.value(QStringLiteral("phonesNotRead")).toInt())),
             qPrintable(err));
    // The log names each change on a line of its own, a cell's line break shown as "\n".
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QByteArray raw = logFile.readAll();
    // The log is UTF-16, so half its byte count is the number of code units. fromUtf16() obeys a
    // byte order mark at the start and otherwise takes the host's byte order.
    const QString logText = QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
    QVERIFY(logText.contains(
        QStringLiteral("Home Number \"+33 1 23 45 67 89\\n+33 6 12 34 56 78\" written as \"+33 1 23 45 67 89\", "
                       "\"+33 6 12 34 56 78\" (2 numbers in one cell)\r\n")));
    QVERIFY(logText.contains(QStringLiteral(
        "Home Number \"bitte über die Zentrale\" is not a phone number for the region DE; written as typed\r\n")));
    // For DE, 491701234567 can be a national number, which gives +49 before all its digits, or an
    // international one that lost its plus sign, which gives +491701234567. Neither reading is
    // chosen, so the digits stay as typed.
    QVERIFY(logText.contains(QStringLiteral("Mobile Number \"491701234567\" reads as two numbers for the region DE, "
                                            "+49491701234567 or +491701234567; written as typed\r\n")));
}

// Converts the list three times, with the region given, taken from the locale and absent, and
// compares the files. No --phone-region is passed in the last two runs.
void TestPeopleSheet::shouldTakeTheRegionFromTheLocale()
{
    const QString chosen = m_dir->filePath(QStringLiteral("chosen"));
    const QString locale = m_dir->filePath(QStringLiteral("locale"));
    const QString none = m_dir->filePath(QStringLiteral("none"));
    for (const QString &folder : {chosen, locale, none})
        QVERIFY(QDir().mkpath(folder));
    // This run is the yardstick for the one that has to find DE by itself.
    QCOMPARE(Convert(Arguments(chosen, {QStringLiteral("--phone-region"), QStringLiteral("DE")})).exitCode, 0);
    // An empty LC_ALL counts as not set, so it cannot override the others. LC_TELEPHONE and LANG
    // name different countries, and only if LC_TELEPHONE wins can the file equal the one made for
    // DE.
    QCOMPARE(Convert(Arguments(locale, {}), {QStringLiteral("LC_ALL="), QStringLiteral("LC_TELEPHONE=de_DE.UTF-8"),
                                             QStringLiteral("LANG=en_US.UTF-8")})
                 .exitCode,
             0);
    // LC_ALL overrides LANG, and the C locale names no country, so the German LANG must have no
    // effect here.
    QCOMPARE(
        Convert(Arguments(none, {}), {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANG=de_DE.UTF-8")}).exitCode,
        0);
    const QString file = QStringLiteral("/All Contacts.vcf");
    // The files are compared byte for byte, so the region must act alike on every number in the
    // list.
    QCOMPARE(ReadBytes(locale + file), ReadBytes(chosen + file));
    // The German number cell that lost its +: for Germany it is also a
    // valid national number and stays; for no region only the + reading is
    // a number.
    QVERIFY(ReadBytes(chosen + file).contains("TEL;TYPE=cell,voice:491701234567\r\n"));
    QVERIFY(ReadBytes(none + file).contains("TEL;TYPE=cell,voice:+491701234567\r\n"));
    // A national number without a region stays as typed.
    QVERIFY(ReadBytes(none + file).contains("TEL;TYPE=home,voice:030 1234567\r\n"));
}

void TestPeopleSheet::shouldWriteValidNumbersInTheChosenForm_data()
{
    QTest::addColumn<QString>("format");
    // Each expected line ends in its line break. Without it, +49 30 1234567 would also be found in
    // the line that goes on with the extension p12.
    QTest::addColumn<QByteArrayList>("lines");
    // A national number, a German mobile number cell that lost its + (valid
    // as typed too, so left as typed), an extension, and a text that is no number.
    QTest::newRow("e164") << "e164"
                          << QByteArrayList{"TEL;TYPE=home,voice:+49301234567\r\n",
                                            "TEL;TYPE=cell,voice:491701234567\r\n",
                                            "TEL;TYPE=home,voice:+12015550123p305\r\n",
                                            "TEL;TYPE=home,voice:bitte über die Zentrale\r\n"};
    // The same numbers in grouped form: +49301234567 from the row above becomes +49 30 1234567.
    // The extension is still written after a p, and the text that is no number is the same in both
    // rows.
    QTest::newRow("international") << "international"
                                   << QByteArrayList{"TEL;TYPE=home,voice:+49 30 1234567\r\n",
                                                     "TEL;TYPE=home,voice:+1 201-555-0123p305\r\n",
                                                     "TEL;TYPE=home,voice:+49 30 1234567p12\r\n",
                                                     "TEL;TYPE=home,voice:bitte über die Zentrale\r\n"};
}

void TestPeopleSheet::shouldWriteValidNumbersInTheChosenForm()
{
    QFETCH(QString, format);
    QFETCH(QByteArrayList, lines);
    const CommandRun run = Convert(Arguments(m_dir->path(), {QStringLiteral("--phone-region"), QStringLiteral("DE"),
                                                             QStringLiteral("--phone-format"), format}));
    QCOMPARE(run.exitCode, 0);
    const QByteArray cards = ReadBytes(m_dir->filePath(QStringLiteral("All Contacts.vcf")));
    // Only the presence of each line is checked, not which card it is on.
    for (const QByteArray &line : lines)
        QVERIFY2(cards.contains(line), line.constData());
}

// The refused value must be the last option in each row, because the test looks for that one in
// the error text.
void TestPeopleSheet::shouldRefuseAnUnknownRegion_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("unknown region") << QStringList{"--phone-region", "XY"};
    // The region has to be a code such as DE; a country's name is not accepted in its place.
    QTest::newRow("a country's name") << QStringList{"--phone-region", "Germany"};
    QTest::newRow("unknown format") << QStringList{"--phone-format", "national"};
}

// Covers bad values of both phone options: each ends the run with code 2, a message that names the
// value, and no output.
void TestPeopleSheet::shouldRefuseAnUnknownRegion()
{
    QFETCH(QStringList, options);
    const CommandRun run = Convert(Arguments(m_dir->path(), options));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(options.last().toUtf8()), run.err.constData());
    // The output folder is the test's own fresh one, so any file in it would come from this run.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestPeopleSheet)
#include "tst_peoplesheet.moc"
