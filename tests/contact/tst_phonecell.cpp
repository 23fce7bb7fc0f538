/*
 * Checks how telephone cells become numbers to write, for a region and a chosen format.
 * ReadPhoneCell returns the numbers with its lines on changes and unreadable text; the table test
 * then parses the numbers with the phone-number library and compares their identities on a fresh
 * thread. Other tests take the region from the locale variables, run ReadPhoneFields over a whole
 * contact, and compare different spellings of one number. The locale test alters the process
 * environment and has to put it back before it can fail.
 */
#include <QTest>

#include "contact/contactrecord.h"
#include "contact/phonecell.h"
#include "contact/phonefields.h"
#include "contact/phonenumberlibrary.h"
#include "contact/phoneregion.h"

#include <QRegularExpression>

#include <thread>

// Telephone cells as sheets hold them, read for a region. Each row also
// names the E.164 numbers the phone-number library itself gives the typed
// numbers, and every number written must still be those numbers to the
// library: rewriting may change the form, never the number dialled.
class TestPhoneCell : public QObject {
    Q_OBJECT

private slots:
    void shouldReadCell_data();
    void shouldReadCell();
    void shouldTakeRegionFromLocale_data();
    void shouldTakeRegionFromLocale();
    void shouldReadEveryTelephoneFieldButTelex();
    void shouldCompareNumbersOfOneRegion();
};

// Lets the enum be stored as a column of the test table, which keeps its values by metatype.
Q_DECLARE_METATYPE(PhoneFormat)

namespace {
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The number before a pause, and the pause with what follows it.
std::pair<QString, QString> NumberAndPause(const QString &written)
{
    // The lazy first group stops at the first digit that has nothing but p and digits after it:
    // "201-555-0123p4pp2" gives "201-555-0123" and "p4pp2". A text without such a tail comes back
    // whole with an empty pause.
    static const QRegularExpression kPause(QStringLiteral("^(.*?\\d)(p[0-9p]*)$"));
    const QRegularExpressionMatch match = kPause.match(written);
    return match.hasMatch() ? std::pair{match.captured(1), match.captured(2)} : std::pair{written, QString()};
}

QString LibraryE164(const QString &number, const QString &region)
{
    PhoneNumber parsed;
    // "ZZ" is the library's code for an unknown region. Under it a national number does not parse,
    // and the function returns an empty string.
    const std::string code = region.isEmpty() ? "ZZ" : region.toStdString();
    if (PhoneNumbers().Parse(number.toStdString(), code, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return {};
    parsed.clear_extension();
    std::string e164;
    PhoneNumbers().Format(parsed, PhoneNumberUtil::E164, &e164);
    return QString::fromStdString(e164);
}
} // namespace

void TestPhoneCell::shouldReadCell_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<PhoneFormat>("format");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("numbers");
    // "" where the library reads no number.
    QTest::addColumn<QStringList>("e164");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("unreadable");

    // Numbers and e164 run in parallel and must be equally long. An empty e164 entry skips the
    // library check for the number at that position.
    const auto row = [](const char *name, const char *region, PhoneFormat format, const QString &cell,
                        const QStringList &numbers, const QStringList &e164, bool changed, bool unreadable = false) {
        QTest::newRow(name) << QString::fromLatin1(region) << format << cell << numbers << e164 << changed
                            << unreadable;
    };
    const PhoneFormat typed = PhoneFormat::AsTyped;
    row("extension after ext.: apart after a pause", "US", typed, "555.987.6543 ext. 12", {"555.987.6543p12"},
        {"+15559876543"}, true);
    row("extension after x", "US", typed, "(201) 555-0123 x305", {"(201) 555-0123p305"}, {"+12015550123"}, true);
    row("extension as ;ext=", "US", typed, "+1 201 555 0123;ext=7", {"+1 201 555 0123p7"}, {"+12015550123"}, true);
    row("comma pause: a p", "US", typed, "555-987-6543,305", {"555-987-6543p305"}, {"+15559876543"}, true);
    // A pause already written as p is the target form, so the cell counts as unchanged, unlike the
    // comma in the row above.
    row("p pause: as it stands", "US", typed, "555-987-6543p305", {"555-987-6543p305"}, {"+15559876543"}, false);
    // The extension becomes p4 and each comma a p of its own, so ",,2" ends as "pp2".
    row("extension and a pause after it", "US", typed, "201-555-0123 ext. 4,,2", {"201-555-0123p4pp2"},
        {"+12015550123"}, true);
    // A semicolon parts two numbers here, while the one in ";ext=7" above introduces an extension.
    row("two numbers after ;", "US", typed, "801-555-7712;801-555-9999", {"801-555-7712", "801-555-9999"},
        {"+18015557712", "+18015559999"}, true);
    row("Google's :::", "ES", typed, "+34 91 123 45 67 ::: +34 91 765 43 21", {"+34 91 123 45 67", "+34 91 765 43 21"},
        {"+34911234567", "+34917654321"}, true);
    row("line breaks", "GB", typed, "020 7946 0958\r\n07911 123456", {"020 7946 0958", "07911 123456"},
        {"+442079460958", "+447911123456"}, true);
    // One piece that is no number stops the split, so the cell keeps its semicolon and is reported
    // instead of losing the note.
    row("a note beside a number keeps the cell whole", "US", typed, "201-555-0123; ask for Ann",
        {"201-555-0123; ask for Ann"}, {""}, false, true);
    // The break becomes a space because a line break in a written value stands between two
    // numbers. This is reported as unreadable, not as a change.
    row("a note on a line of its own stays with the number, on its line", "DE", typed, "030 1234567\nnur abends",
        {"030 1234567 nur abends"}, {""}, false, true);
    row("slash between two valid numbers", "US", typed, "201-555-0123/201-555-0199", {"201-555-0123", "201-555-0199"},
        {"+12015550123", "+12015550199"}, true);
    // What follows the comma decides its meaning: "0171 2345678" is a valid number and makes a
    // list, "305" in the earlier row is not and makes a pause.
    row("comma between two valid numbers", "DE", typed, "030 1234567, 0171 2345678", {"030 1234567", "0171 2345678"},
        {"+49301234567", "+491712345678"}, true);
    // "030" is no number by itself, so the slash is part of one number and stays as typed.
    row("slash of an area code: one number", "DE", typed, "030/1234567", {"030/1234567"}, {"+49301234567"}, false);
    row("tel: dropped", "", typed, "tel:+972-3-555-1234", {"+972-3-555-1234"}, {"+97235551234"}, true);
    // The bracketed 0 is dialled only within the country; after +972 it has to go, or the number
    // would be a different one.
    row("trunk (0) of an international number dropped", "", typed, "+972 (0)54 123 4567", {"+972 54 123 4567"},
        {"+972541234567"}, true);
    row("Swiss trunk (0)", "CH", typed, "+41 (0)44 668 18 00", {"+41 44 668 18 00"}, {"+41446681800"}, true);
    // With no region there is no national reading, so a + in front is the one way these digits
    // make a number.
    row("number cell that lost its +", "", typed, "442079460958", {"+442079460958"}, {"+442079460958"}, true);
    // In Italy the 0 belongs to the number and stays in E.164 as +390612345678. Compare the
    // British row below, where the 0 is written but is absent from +447911123456.
    row("number cell that lost its 0", "IT", typed, "612345678", {"0612345678"}, {"+390612345678"}, true);
    // The library takes these digits for the national number itself, but
    // no phone of the region dials them without the 0 the sheet dropped.
    row("number cell that lost its trunk 0", "GB", typed, "7911123456", {"07911123456"}, {"+447911123456"}, true);
    row("French number cell that lost its 0", "FR", typed, "612345678", {"0612345678"}, {"+33612345678"}, true);
    row("German number cell that lost its 0", "DE", typed, "1701234567", {"01701234567"}, {"+491701234567"}, true);
    // Read as typed and with a + it is the same number: one reading, not two.
    row("number cell with the region's code that lost its +", "GB", typed, "447911123456", {"+447911123456"},
        {"+447911123456"}, true);
    // The library reads it as a national number of Germany; with a + it
    // would be a mobile number: nothing tells which, so it stays, and is told.
    row("valid as typed and with a +: kept", "DE", typed, "491712345678", {"491712345678"}, {"+49491712345678"}, false,
        true);
    // Writing E.164 would mean choosing between +49491712345678 and +491712345678, so the cell
    // stays as typed even though a format was asked for.
    row("valid both ways: not rewritten in the chosen form either", "DE", PhoneFormat::E164, "491712345678",
        {"491712345678"}, {"+49491712345678"}, false, true);
    // Digits that still begin with 0 get neither another 0 nor a + in front.
    row("a leading 0 is not lost", "US", typed, "04155550001", {"04155550001"}, {""}, false, true);
    // It looks like a number but cannot be proved one without a region, so it is neither changed
    // nor reported.
    row("national number without a region: kept, unremarked", "", typed, "030 1234567", {"030 1234567"}, {""}, false);
    // Read by no library without a region, but its extension still comes apart.
    row("extension without a region", "", typed, "555.987.6543 ext. 12", {"555.987.6543p12"}, {""}, true);
    row("x extension without a region", "", typed, "(201) 555-0123 x305", {"(201) 555-0123p305"}, {""}, true);
    row(";ext= without a region", "", typed, "201-555-0123;ext=7", {"201-555-0123p7"}, {""}, true);
    // An x counts as the start of an extension only after something that looks like a number,
    // which "Room 12" does not.
    row("words before an x without a region: not read", "", typed, "Room 12 x 4", {"Room 12 x 4"}, {""}, false, true);
    row("(0) after the 00 of a region's international prefix", "DE", typed, "0049 (0)30 1234-567", {"0049 30 1234-567"},
        {"+49301234567"}, true);
    // 00 means an international call only in regions that dial it so. Without a region the (0)
    // behind it must stay, and the cell is reported.
    row("00 without a region: not read, not rewritten", "", typed, "0049 (0)30 1234-567", {"0049 (0)30 1234-567"}, {""},
        false, true);
    row("comma after what is no number: kept", "", typed, "555,0116", {"555,0116"}, {""}, false);
    row("not a number for the region", "US", typed, "ask at reception", {"ask at reception"}, {""}, false, true);
    // These 20,003 characters end almost like a pause. The cell must come back whole and be
    // reported, not be cut or partly rewritten.
    row("a text far longer than a number", "DE", typed, QString(20000, u'1') + QStringLiteral("p1-"),
        {QString(20000, u'1') + QStringLiteral("p1-")}, {""}, false, true);
    row("letters without a region", "", typed, "n/a", {"n/a"}, {""}, false, true);
    row("international format", "DE", PhoneFormat::International, "030 1234567", {"+49 30 1234567"}, {"+49301234567"},
        true);
    // The format applies to the number and the pause is put back behind it. The expected E.164
    // text lacks p12 because the test cuts the pause off before parsing.
    row("E.164 with an extension", "DE", PhoneFormat::E164, "0171 2345678 x12", {"+491712345678p12"}, {"+491712345678"},
        true);
    row("E.164 of a (0) number", "DE", PhoneFormat::E164, "+49 (0)30 1234567", {"+49301234567"}, {"+49301234567"},
        true);
    row("international format of a Japanese number", "JP", PhoneFormat::International, "03-1234-5678",
        {"+81 3-1234-5678"}, {"+81312345678"}, true);
    // The library parses this to +15551234, but the US plan has no such number, so the chosen
    // format is not applied and nothing is reported.
    row("a number the plan does not have keeps its form", "US", PhoneFormat::International, "555-1234", {"555-1234"},
        {"+15551234"}, false);
    row("already in the chosen form", "DE", PhoneFormat::E164, "+49301234567", {"+49301234567"}, {"+49301234567"},
        false);
}

void TestPhoneCell::shouldReadCell()
{
    QFETCH(QString, region);
    QFETCH(PhoneFormat, format);
    QFETCH(QString, cell);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, e164);
    QFETCH(bool, changed);
    QFETCH(bool, unreadable);

    const PhoneCell read = ReadPhoneCell(cell, PhoneOptions{region, format});
    QCOMPARE(read.numbers, numbers);
    // One line stands for the whole cell: "801-555-7712;801-555-9999" gives two numbers but a
    // single change.
    QCOMPARE(read.changes.size(), changed ? 1 : 0);
    if (changed) {
        // The log line names the cell as typed and every number written.
        const QString shown =
            QString(cell).replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("\\n"));
        // Breaks appear in the line as a backslash and an n, which keeps it on one line. The
        // pattern tries \r\n first, so the pair shows up once and not twice.
        QVERIFY2(read.changes.first().contains(u'"' + shown + u'"'), qPrintable(read.changes.first()));
        for (const QString &number : numbers)
            QVERIFY2(read.changes.first().contains(number), qPrintable(read.changes.first()));
    }
    QCOMPARE(read.unreadable.size(), unreadable ? 1 : 0);
    // Guards the shared index below: a row with lists of unequal length fails here instead of
    // reading past the end of e164.
    QCOMPARE(e164.size(), numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (e164[i].isEmpty())
            continue;
        QCOMPARE(LibraryE164(NumberAndPause(numbers[i]).first, region), e164[i]);
    }
    // The identity compares each written number as a thread that never read
    // the cell would: the numbers remembered from reading it change nothing.
    for (const QString &number : numbers) {
        QString fresh;
        // Joining at once means fresh is written before it is read, and the references the lambda
        // captures are still alive.
        std::thread([&] { fresh = ComparablePhoneNumber(number, region); }).join();
        QCOMPARE(ComparablePhoneNumber(number, region), fresh);
    }
}

void TestPhoneCell::shouldTakeRegionFromLocale_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcTelephone");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("region");
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << "DE";
    QTest::newRow("LC_TELEPHONE before LANG")
        << QByteArray() << QByteArray("en_GB.UTF-8") << QByteArray("de_DE.UTF-8") << "GB";
    // The territory has to be found between the underscore and the codeset, with the @ modifier
    // ignored: "fr_CH.UTF-8@euro" gives "CH".
    QTest::newRow("LC_ALL before both") << QByteArray("fr_CH.UTF-8@euro") << QByteArray("en_GB.UTF-8")
                                        << QByteArray("de_DE.UTF-8") << "CH";
    // A C locale is a set value, so it settles the matter without a region; only an unset variable
    // passes the question on.
    QTest::newRow("C: no region, LANG not asked")
        << QByteArray("C.UTF-8") << QByteArray() << QByteArray("de_DE.UTF-8") << "";
    QTest::newRow("no territory") << QByteArray() << QByteArray() << QByteArray("eo.UTF-8") << "";
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << "";
}

void TestPhoneCell::shouldTakeRegionFromLocale()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcTelephone);
    QFETCH(QByteArray, lang);
    QFETCH(QString, region);
    // The environment belongs to the whole process, so the old values are kept for restoring. An
    // empty array stands for an unset variable both here and in the rows.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_TELEPHONE"), qgetenv("LANG")};
    const char *names[] = {"LC_ALL", "LC_TELEPHONE", "LANG"};
    const QByteArray values[] = {lcAll, lcTelephone, lang};
    for (int i = 0; i < 3; ++i) {
        if (values[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], values[i]);
    }
    // The result is held until the variables are restored, because a failing QCOMPARE returns from
    // the function at once and would skip the loop below.
    const QString found = RegionFromEnvironment();
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
    QCOMPARE(found, region);
}

void TestPhoneCell::shouldReadEveryTelephoneFieldButTelex()
{
    ContactRecord contact;
    contact.setValue(Field::MobilePhone, QStringLiteral("0171 2345678;0172 3456789"));
    contact.setValue(Field::BusinessFax, QStringLiteral("tel:+49-30-1234567"));
    contact.setValue(Field::HomePhone, QStringLiteral("ring twice"));
    // The semicolon and the letters would get this value split or reported if it were read as a
    // telephone number; it has to come through untouched.
    contact.setValue(Field::Telex, QStringLiteral("841 12345;ABC"));
    const PhoneFieldsReport report = ReadPhoneFields(contact, PhoneOptions{QStringLiteral("DE"), PhoneFormat::AsTyped});

    // Several numbers from one cell are stored in the same field, parted by a line break.
    QCOMPARE(contact.value(Field::MobilePhone), QStringLiteral("0171 2345678\n0172 3456789"));
    QCOMPARE(contact.value(Field::BusinessFax), QStringLiteral("+49-30-1234567"));
    QCOMPARE(contact.value(Field::HomePhone), QStringLiteral("ring twice"));
    QCOMPARE(contact.value(Field::Telex), QStringLiteral("841 12345;ABC"));
    // Two numbers from the mobile cell and one from the fax make 3.
    QCOMPARE(report.changed, 3); // the numbers of the changed cells
    QCOMPARE(report.unreadable, 1);
    // Lines go by cell, not by number: one each for the mobile and the fax cell, and one for the
    // unreadable home number.
    QCOMPARE(report.lines.size(), 3);
    QVERIFY(report.lines.filter(QStringLiteral("Mobile Number \"0171 2345678;0172 3456789\" written as")).size() == 1);
    QVERIFY(report.lines.filter(QStringLiteral("Business Fax \"tel:+49-30-1234567\"")).size() == 1);
    QVERIFY(report.lines.filter(QStringLiteral("Home Number \"ring twice\" is not a phone number")).size() == 1);
}

void TestPhoneCell::shouldCompareNumbersOfOneRegion()
{
    const QString de = QStringLiteral("DE");
    // With a region, the national and the international spelling compare equal, whatever their
    // spaces, brackets and hyphens.
    QCOMPARE(ComparablePhoneNumber(QStringLiteral("030 1234567"), de),
             ComparablePhoneNumber(QStringLiteral("+49 (30) 123-4567"), de));
    QCOMPARE(ComparablePhoneNumber(QStringLiteral("0171 2345678p12"), de),
             ComparablePhoneNumber(QStringLiteral("+491712345678 ext. 12"), de));
    // The extension is part of the identity: the same line with and without p12 counts as two
    // numbers.
    QVERIFY(ComparablePhoneNumber(QStringLiteral("0171 2345678p12"), de) !=
            ComparablePhoneNumber(QStringLiteral("0171 2345678"), de));
    // Without a region a national number is only its digits.
    QVERIFY(ComparablePhoneNumber(QStringLiteral("030 1234567"), {}) !=
            ComparablePhoneNumber(QStringLiteral("+49 30 1234567"), {}));
}

QTEST_GUILESS_MAIN(TestPhoneCell)
#include "tst_phonecell.moc"
