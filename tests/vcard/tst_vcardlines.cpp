#include <QTest>

#include "recordtext.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"

// Exact lines of one entry, table by table. A case names the record in the
// golden record text form, a version, the start of the lines it looks at,
// and every line of the entry that starts so, in order (none: no such line).
class TestVCardLines : public QObject {
    Q_OBJECT

private slots:
    void shouldComposeNames_data();
    void shouldComposeNames() { CheckLines(); }
    void shouldComposeOrganisation_data();
    void shouldComposeOrganisation() { CheckLines(); }
    void shouldComposeAddressesAndLabels_data();
    void shouldComposeAddressesAndLabels() { CheckLines(); }
    void shouldWriteTelephones_data();
    void shouldWriteTelephones() { CheckLines(); }
    void shouldWriteDates_data();
    void shouldWriteDates() { CheckLines(); }
    void shouldEscapePerVersion_data();
    void shouldEscapePerVersion() { CheckLines(); }
    void shouldWriteTelephoneAndDateInLocaleCharset();
    void shouldKeepEveryValueOnItsLine_data();
    void shouldKeepEveryValueOnItsLine();

private:
    void CheckLines();
};

Q_DECLARE_METATYPE(VCardVersion)

namespace {
constexpr auto V21 = VCardVersion::V21;
constexpr auto V30 = VCardVersion::V30;
constexpr auto V40 = VCardVersion::V40;

QByteArrayList SplitAtCrLf(const QByteArray &entry)
{
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype end; (end = entry.indexOf("\r\n", start)) >= 0; start = end + 2)
        lines.append(entry.mid(start, end - start));
    if (start < entry.size())
        lines.append(entry.mid(start));
    return lines;
}

ContactRecord Record(const QString &text)
{
    Expected<ContactRecord, QString> record = ParseRecordText(text);
    if (!record)
        qFatal("bad record in a test table: %s", qPrintable(record.Error()));
    return record.Value();
}

void AddColumns()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<VCardVersion>("version");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArrayList>("expected");
}

void Row(const char *name, const char *record, VCardVersion version, const char *start, const QByteArrayList &expected)
{
    QTest::newRow(name) << QString::fromUtf8(record) << version << QByteArray(start) << expected;
}
} // namespace

void TestVCardLines::CheckLines()
{
    QFETCH(QString, record);
    QFETCH(VCardVersion, version);
    QFETCH(QByteArray, start);
    QFETCH(QByteArrayList, expected);

    const QByteArray entry = ComposeVCard(Record(record), version, AnsiEncoder::Utf8());
    QByteArrayList actual;
    for (const QByteArray &line : SplitAtCrLf(entry)) {
        if (line.startsWith(start))
            actual.append(line);
    }
    QByteArray shown =
        "\n   expected: " + expected.join("\n             ") + "\n   actual:   " + actual.join("\n             ");
    QVERIFY2(actual == expected, shown.replace('\r', "\\r").constData());
}

void TestVCardLines::shouldComposeNames_data()
{
    AddColumns();
    Row("first name only", "FirstName\tX", V21, "N;", {"N;CHARSET=utf-8:;X;;;"});
    Row("first name only: FN ends in a space", "FirstName\tX", V21, "FN;", {"FN;CHARSET=utf-8:X "});
    Row("all parts: N", "Prefix\tDr.\nFirstName\tJohn\nMiddle Name\tQ\nLast Name\tPublic\nSuffix\tIII", V40, "N;",
        {"N;CHARSET=utf-8:Public;John;Q;Dr.;III"});
    Row("all parts: FN, no space after the suffix",
        "Prefix\tDr.\nFirstName\tJohn\nMiddle Name\tQ\nLast Name\tPublic\nSuffix\tIII", V40, "FN;",
        {"FN;CHARSET=utf-8:Dr. John Q Public III"});
    Row("last name alone", "Last Name\tDoe", V30, "N;", {"N;CHARSET=utf-8:Doe;;;;"});
    Row("comma in the last name: bare separator in N", "Last Name\tSmith,Jones", V21, "N;",
        {"N;CHARSET=utf-8:Smith;Jones;;;;"});
    Row("comma in the last name: bare separator in N 3.0", "Last Name\tSmith,Jones", V30, "N;",
        {"N;CHARSET=utf-8:Smith;Jones;;;;"});
    Row("comma in the last name: kept in FN 2.1", "Last Name\tSmith,Jones", V21, "FN;",
        {"FN;CHARSET=utf-8:Smith,Jones "});
    Row("comma in the last name: escaped in FN 3.0", "Last Name\tSmith,Jones", V30, "FN;",
        {"FN;CHARSET=utf-8:Smith\\,Jones "});
    Row("semicolon in the last name escaped in N 2.1", "Last Name\tA;B", V21, "N;", {"N;CHARSET=utf-8:A\\;B;;;;"});
    Row("semicolon in the last name kept in FN 2.1", "Last Name\tA;B", V21, "FN;", {"FN;CHARSET=utf-8:A;B "});
    Row("semicolon in the first name escaped in N 4.0", "FirstName\tA;B", V40, "N;", {"N;CHARSET=utf-8:;A\\;B;;;"});
    Row("backslash doubled in N 2.1", "Last Name\tA\\\\B", V21, "N;", {"N;CHARSET=utf-8:A\\\\B;;;;"});
    Row("backslash ending a component 2.1 cannot hide the separator", "FirstName\tAnn\\\\\nLast Name\tLee", V21,
        "N;", {"N;CHARSET=utf-8:Lee;Ann\\\\;;;"});
    Row("backslash in a full name alone in N 2.1", "Full Name\tA\\\\B", V21, "N;", {"N;CHARSET=utf-8:A\\\\B "});
    Row("backslash kept in FN 2.1", "Last Name\tA\\\\B", V21, "FN;", {"FN;CHARSET=utf-8:A\\B "});
    Row("backslash doubled in N 3.0", "Last Name\tA\\\\B", V30, "N;", {"N;CHARSET=utf-8:A\\\\B;;;;"});
    Row("full name only: N", "Full Name\tMary Major", V21, "N;", {"N;CHARSET=utf-8:Mary Major "});
    Row("full name only: FN", "Full Name\tMary Major", V21, "FN;", {"FN;CHARSET=utf-8:Mary Major "});
    Row("full name with semicolon: N 2.1", "Full Name\tA;B,C", V21, "N;", {"N;CHARSET=utf-8:A\\;B,C "});
    Row("full name with semicolon: FN 2.1", "Full Name\tA;B,C", V21, "FN;", {"FN;CHARSET=utf-8:A;B,C "});
    Row("full name with semicolon: N 3.0", "Full Name\tA;B,C", V30, "N;", {"N;CHARSET=utf-8:A\\;B\\,C "});
    Row("full name ignored beside a first name", "FirstName\tAnn\nFull Name\tIgnored", V30, "FN;",
        {"FN;CHARSET=utf-8:Ann "});
    Row("prefix, middle name and suffix alone write nothing", "Prefix\tDr.\nMiddle Name\tQ\nSuffix\tJr.", V21, "N", {});
    Row("nothing at all writes no FN", "", V40, "FN", {});
    Row("spaces are a present first name", "FirstName\t  ", V21, "FN;", {"FN;CHARSET=utf-8:   "});
    Row("line break in a name 2.1: a space", "FirstName\tAnn\\r\\nMarie", V21, "N;", {"N;CHARSET=utf-8:;Ann Marie;;;"});
    Row("line break in a name 3.0: \\n", "FirstName\tAnn\\rMarie", V30, "FN;", {"FN;CHARSET=utf-8:Ann\\nMarie "});
}

void TestVCardLines::shouldComposeOrganisation_data()
{
    AddColumns();
    Row("company alone keeps its separator", "Company\tAcme", V21, "ORG;", {"ORG;CHARSET=utf-8:Acme;"});
    Row("company and department", "Company\tAcme\nDepartment\tSales", V40, "ORG;", {"ORG;CHARSET=utf-8:Acme;Sales"});
    Row("department without company", "Department\tSales", V21, "ORG", {});
    Row("2.1: semicolon escaped, comma and equals kept", "Company\tA;B, C=D\nDepartment\tE;F", V21, "ORG;",
        {"ORG;CHARSET=utf-8:A\\;B, C=D;E\\;F"});
    Row("3.0: comma, semicolon and backslash escaped", "Company\tA;B, C\\\\D\nDepartment\tE,F", V30, "ORG;",
        {"ORG;CHARSET=utf-8:A\\;B\\, C\\\\D;E\\,F"});
    Row("line break in the company 2.1", "Company\tA\\nB", V21, "ORG;", {"ORG;CHARSET=utf-8:A B;"});
    Row("2.1: backslash doubled", "Company\tA\\\\\nDepartment\tB\\\\C", V21, "ORG;",
        {"ORG;CHARSET=utf-8:A\\\\;B\\\\C"});
}

void TestVCardLines::shouldComposeAddressesAndLabels_data()
{
    AddColumns();
    Row("empty record 2.1: three addresses of six separators", "", V21, "ADR",
        {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;;;;",
         "ADR;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;;;;",
         "ADR;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;;;;"});
    Row("empty record 3.0: no quoted-printable", "", V30, "ADR",
        {"ADR;TYPE=home;CHARSET=utf-8:;;;;;;", "ADR;TYPE=work;CHARSET=utf-8:;;;;;;",
         "ADR;TYPE=postal;CHARSET=utf-8:;;;;;;"});
    Row("home components in order", "Home Street\tS\nHome City\tC\nHome State\tR\nHome Postal Code\tP\nHome Country\tN",
        V40, "ADR;TYPE=home", {"ADR;TYPE=home;CHARSET=utf-8:;;S;C;R;P;N"});
    Row("work extended address from the office address",
        "Office Address\tO\nBusiness Street\tS\nBusiness City\tC\nBusiness State\tR\n"
        "Business Postal Code\tP\nBusiness Country\tN",
        V21, "ADR;TYPE=work", {"ADR;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;O;S;C;R;P;N"});
    Row("postal from the other fields",
        "Other Street\tS\nOther City\tC\nOther State\tR\nOther Postal Code\tP\nOther Country\tN", V30,
        "ADR;TYPE=postal", {"ADR;TYPE=postal;CHARSET=utf-8:;;S;C;R;P;N"});
    Row("street LF 2.1: quoted-printable break", "Home Street\tA\\nB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;A=0D=0A=\nB;;;;"});
    Row("street CR LF 2.1: one break", "Home Street\tA\\r\\nB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;A=0D=0A=\nB;;;;"});
    Row("street lone CR 2.1: one break", "Home Street\tA\\rB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;A=0D=0A=\nB;;;;"});
    Row("street CR LF 3.0: \\n", "Business Street\tA\\r\\nB", V30, "ADR;TYPE=work",
        {"ADR;TYPE=work;CHARSET=utf-8:;;A\\nB;;;;"});
    Row("street two breaks 4.0", "Other Street\tA\\n\\rB", V40, "ADR;TYPE=postal",
        {"ADR;TYPE=postal;CHARSET=utf-8:;;A\\n\\nB;;;;"});
    Row("city line break 2.1: a space", "Home City\tA\\r\\nB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;A B;;;"});
    Row("city line break 3.0: \\n", "Home City\tA\\nB", V30, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8:;;;A\\nB;;;"});
    Row("2.1: equals and semicolon in components", "Home Street\tA=B;C\nHome Country\t=41", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;A=3DB\\;C;;;;=3D41"});
    Row("2.1: street ending in a backslash keeps the city apart", "Home Street\tFlat 3\\\\\nHome City\tLeeds", V21,
        "ADR;TYPE=home", {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;Flat 3\\\\;Leeds;;;"});
    Row("2.1: street ending in a break keeps its soft break before the next component", "Home Street\tA\\n", V21,
        "ADR;TYPE=home", {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;A=0D=0A=\n;;;;"});
    Row("3.0: text escaping, equals kept", "Home Street\tA=B;C,D\\\\E", V30, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8:;;A=B\\;C\\,D\\\\E;;;;"});
    Row("labels follow their address lines", "Home Address\tH\nBusiness Address\tW\nOther Address\tP", V21, "",
        {"BEGIN:VCARD", "VERSION:2.1", "ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;;;;",
         "LABEL;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:H",
         "ADR;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;;;;",
         "LABEL;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:W",
         "ADR;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:;;;;;;",
         "LABEL;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:P", "END:VCARD"});
    Row("label 2.1 ending in a break: no soft break before CR LF", "Home Address\tA\\r\\n", V21, "LABEL",
        {"LABEL;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:A=0D=0A"});
    Row("label 3.0 without quoted-printable", "Business Address\tW", V30, "LABEL", {"LABEL;TYPE=work;CHARSET=utf-8:W"});
    Row("label line breaks 2.1", "Home Address\tA\\nB\\r\\nC\\rD", V21, "LABEL",
        {"LABEL;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:A=0D=0A=\nB=0D=0A=\nC=0D=0A=\nD"});
    Row("label line breaks 4.0", "Other Address\tA\\nB\\r\\nC", V40, "LABEL",
        {"LABEL;TYPE=postal;CHARSET=utf-8:A\\nB\\nC"});
    Row("label 2.1: equals encoded, semicolon kept", "Home Address\tA=B;C", V21, "LABEL",
        {"LABEL;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:A=3DB;C"});
    Row("label 3.0: semicolon escaped", "Home Address\tA=B;C", V30, "LABEL", {"LABEL;TYPE=home;CHARSET=utf-8:A=B\\;C"});
}

void TestVCardLines::shouldWriteTelephones_data()
{
    AddColumns();
    Row("mobile 2.1", "Mobile Number\t+1 555 0100", V21, "TEL;TYPE=cell", {"TEL;TYPE=cell,voice:+1 555 0100"});
    Row("mobile 3.0", "Mobile Number\t+1 555 0100", V30, "TEL;TYPE=cell", {"TEL;TYPE=cell,voice:+1 555 0100"});
    Row("mobile 4.0: uri value type, no scheme", "Mobile Number\t+1 555 0100", V40, "TEL;TYPE=cell",
        {"TEL;TYPE=cell,voice;VALUE=uri:+1 555 0100"});
    Row("telex 2.1", "Telex Number\t555", V21, "EMAIL;TLX", {"EMAIL;TLX:555"});
    Row("telex 4.0", "Telex Number\t555", V40, "EMAIL;TLX", {"EMAIL;TLX;VALUE=uri:555"});
    Row("radio 4.0", "Radio Number\t5", V40, "TEL;VOICE;RADIO", {"TEL;VOICE;RADIO;VALUE=uri:5"});
    Row("two business numbers in order", "Business Number 2\t2\nBusiness Number\t1", V30, "TEL;TYPE=work,voice",
        {"TEL;TYPE=work,voice:1", "TEL;TYPE=work,voice:2"});
    Row("not text: comma, semicolon, backslash kept 3.0", "Home Number\t1,2;3\\\\4", V30, "TEL",
        {"TEL;TYPE=home,voice:1,2;3\\4"});
    Row("not quoted-printable: equals kept 2.1", "pager Number\t1=2", V21, "TEL", {"TEL;TYPE=pager:1=2"});
    Row("line break 2.1: a space", "Other Number\t1\\r\\n2", V21, "TEL", {"TEL;TYPE=msg:1 2"});
    Row("line break 3.0: \\n", "Other Fax\t1\\r2", V30, "TEL", {"TEL;TYPE=fax,pref:1\\n2"});
    Row("spaces are a present number", "Car Number\t  ", V21, "TEL", {"TEL;TYPE=car,voice:  "});
}

void TestVCardLines::shouldWriteDates_data()
{
    AddColumns();
    Row("birthday month first", "Birthday\t3/14/1985", V21, "BDAY", {"BDAY:19850314"});
    Row("birthday padded", "Birthday\t12/5/1985", V30, "BDAY", {"BDAY:19851205"});
    Row("birthday day first", "Birthday\t14/03/1985", V40, "BDAY", {"BDAY:19850314"});
    Row("birthday year alone: prefix only", "Birthday\t1985", V21, "BDAY", {"BDAY:"});
    Row("birthday impossible: prefix only", "Birthday\t13/13/1985", V30, "BDAY", {"BDAY:"});
    Row("no birthday: no line", "", V21, "BDAY", {});
    Row("anniversary ISO", "Anniversary\t2010-06-01", V40, "X-MS-ANNIVERSARY", {"X-MS-ANNIVERSARY:20100601"});
    Row("anniversary of spaces: present, empty value", "Anniversary\t  ", V21, "X-MS-ANNIVERSARY",
        {"X-MS-ANNIVERSARY:"});
}

void TestVCardLines::shouldEscapePerVersion_data()
{
    AddColumns();
    Row("note 2.1: equals encoded", "Notes\ta=41", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:a=3D41"});
    Row("note 2.1: final equals cannot join the next line", "Notes\tx=", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=3D"});
    Row("note 2.1: equals before a break", "Notes\tx=\\ny", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=3D=0D=0A=\ny"});
    Row("note 2.1 ending in a break: no soft break before CR LF", "Notes\tx\\n", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=0D=0A"});
    Row("note 2.1 ending in two breaks: only the last loses its soft break", "Notes\tx\\n\\r\\n", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=0D=0A=\n=0D=0A"});
    Row("note 2.1 of a break alone", "Notes\t\\n", V21, "NOTE", {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:=0D=0A"});
    Row("note 2.1: semicolon, comma and backslash kept", "Notes\ta;b,c\\\\d", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:a;b,c\\d"});
    Row("note 3.0: no quoted-printable, equals kept", "Notes\ta=41", V30, "NOTE", {"NOTE;CHARSET=utf-8:a=41"});
    Row("note 3.0: text escaped", "Notes\ta;b,c\\\\d", V30, "NOTE", {"NOTE;CHARSET=utf-8:a\\;b\\,c\\\\d"});
    Row("note 4.0: breaks as \\n after escaping", "Notes\ta\\\\\\nb\\r\\nc", V40, "NOTE",
        {"NOTE;CHARSET=utf-8:a\\\\\\nb\\nc"});
    Row("title 2.1 unescaped", "Job Title\tVP, Sales; R=D\\\\X", V21, "TITLE",
        {"TITLE;CHARSET=utf-8:VP, Sales; R=D\\X"});
    Row("title 3.0 escaped", "Job Title\tVP, Sales; R=D\\\\X", V30, "TITLE",
        {"TITLE;CHARSET=utf-8:VP\\, Sales\\; R=D\\\\X"});
    Row("role 4.0 escaped", "Profession\ta,b", V40, "ROLE", {"ROLE;CHARSET=utf-8:a\\,b"});
    Row("nickname 3.0 escaped", "Nick Name\ta;b", V30, "NICKNAME", {"NICKNAME;CHARSET=utf-8:a\\;b"});
    Row("email 4.0 escaped", "Email Address\ta,b@x", V40, "EMAIL;CHARSET", {"EMAIL;CHARSET=utf-8:a\\,b@x"});
    Row("url 3.0 escaped", "WebPage Address\thttp://x/?a=1,2;3", V30, "URL",
        {"URL;WORK;CHARSET=utf-8:http://x/?a=1\\,2\\;3"});
    Row("url 2.1 as it stands", "WebPage Address\thttp://x/?a=1,2;3", V21, "URL",
        {"URL;WORK;CHARSET=utf-8:http://x/?a=1,2;3"});
    Row("X-MS lines 3.0 escaped",
        "Assistant's Name\ta,b\nManager's Name\tc;d\nSpouse/Partner Name\te\\\\f\nIMAddress\tg,h", V30, "X-MS-",
        {"X-MS-ASSISTANT;CHARSET=utf-8:a\\,b", "X-MS-MANAGER;CHARSET=utf-8:c\\;d", "X-MS-SPOUSE;CHARSET=utf-8:e\\\\f",
         "X-MS-IMADDRESS;CHARSET=utf-8:g\\,h"});
    Row("FN 2.1: equals kept", "FirstName\tA=B", V21, "FN", {"FN;CHARSET=utf-8:A=B "});
    Row("non-ASCII text as UTF-8", "Job Title\tIngénieur 中", V30, "TITLE", {"TITLE;CHARSET=utf-8:Ingénieur 中"});
    Row("a NUL ends a text value", "Job Title\tab\\0cd", V30, "TITLE", {"TITLE;CHARSET=utf-8:ab"});
    Row("a NUL ends a telephone value", "Home Fax\t12\\034", V21, "TEL", {"TEL;TYPE=home,fax:12"});
}

void TestVCardLines::shouldWriteTelephoneAndDateInLocaleCharset()
{
    Expected<AnsiEncoder, QString> latin1 = AnsiEncoder::ForCharset("ISO-8859-1");
    QVERIFY(latin1);
    const ContactRecord record =
        Record(QString::fromUtf8("FirstName\tZoë\nMobile Number\t+49 ☎ Tél\nBirthday\t3/14/1985\nTelex Number\té"));
    const QByteArrayList lines = SplitAtCrLf(ComposeVCard(record, V40, latin1.Value()));
    QVERIFY(lines.contains("N;CHARSET=utf-8:;Zo\xC3\xAB;;;"));
    QVERIFY(lines.contains("FN;CHARSET=utf-8:Zo\xC3\xAB "));
    QVERIFY(lines.contains("TEL;TYPE=cell,voice;VALUE=uri:+49 ? T\xE9l"));
    QVERIFY(lines.contains("EMAIL;TLX;VALUE=uri:\xE9"));
    QVERIFY(lines.contains("BDAY:19850314"));
}

void TestVCardLines::shouldKeepEveryValueOnItsLine_data()
{
    QTest::addColumn<VCardVersion>("version");
    QTest::newRow("2.1") << V21;
    QTest::newRow("3.0") << V30;
    QTest::newRow("4.0") << V40;
}

void TestVCardLines::shouldKeepEveryValueOnItsLine()
{
    QFETCH(VCardVersion, version);

    ContactRecord record;
    for (int i = 0; i < 60; ++i)
        *record.FieldForIndex(i) = QStringLiteral("a\r\nb\rc\nd=e;f,g\\h %1").arg(i);
    const QByteArray entry = ComposeVCard(record, version, AnsiEncoder::Utf8());
    const QByteArrayList lines = SplitAtCrLf(entry);

    QVERIFY(entry.endsWith("END:VCARD\r\n"));
    // Every optional line is present: 45 lines, none cut by a value.
    QCOMPARE(lines.size(), 45);
    const QByteArray names[] = {"BEGIN:", "VERSION:", "N;",    "FN;",  "ORG;",  "NICKNAME;", "EMAIL;", "ADR;", "LABEL;",
                                "TEL;",   "TITLE;",   "ROLE;", "URL;", "X-MS-", "BDAY:",     "NOTE;",  "END:"};
    for (const QByteArray &line : lines) {
        QVERIFY2(!line.contains('\r'), line.constData());
        // Only 2.1's quoted-printable break may hold a bare line feed.
        QCOMPARE(line.count('\n'), line.count("=0D=0A=\n"));
        if (version != V21)
            QVERIFY2(!line.contains('\n'), line.constData());
        QVERIFY2(std::any_of(std::begin(names), std::end(names),
                             [&line](const QByteArray &name) { return line.startsWith(name); }),
                 line.constData());
    }
}

QTEST_GUILESS_MAIN(TestVCardLines)
#include "tst_vcardlines.moc"
