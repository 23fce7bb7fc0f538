/*
 * Composes single contact entries from short record texts and compares the resulting lines byte
 * for byte across the three vCard versions. Most slots only supply rows: a `_data` slot fills a
 * table, and the shared `CheckLines` parses the record, composes the entry, cuts it at CR LF and
 * keeps the lines that begin with the row's start. The remaining slots check what such a table
 * cannot hold, such as another character set, UIDs, group cards, folded photos, date messages and
 * total line counts. Nothing is shared between rows, because each run builds its own record and
 * entry.
 */
#include <QTest>

#include "recordtext.h"
#include "vcard/ansiencoder.h"
#include "vcard/groupcards.h"
#include "vcard/vcardcomposer.h"
#include "vcard/vcardlines.h"

// Exact lines of one entry, table by table. A case names the record in the
// golden record text form, a version, the start of the lines it looks at,
// and every line of the entry that starts so, in order (none: no such line).
class TestVCardLines : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in `_data` first and then runs the slot of the same name once
    // for each row it added. A new table therefore needs both declarations, and the names must
    // match exactly.
    void shouldComposeNames_data();
    void shouldComposeNames() { CheckLines(); }
    void shouldComposeOrganisation_data();
    void shouldComposeOrganisation() { CheckLines(); }
    void shouldComposeAddressesAndLabels_data();
    void shouldComposeAddressesAndLabels() { CheckLines(); }
    void shouldWriteTelephones_data();
    void shouldWriteTelephones() { CheckLines(); }
    void shouldWriteAndroidTwins_data();
    void shouldWriteAndroidTwins() { CheckLines(); }
    void shouldWriteDates_data();
    void shouldWriteDates() { CheckLines(); }
    void shouldEscapePerVersion_data();
    void shouldEscapePerVersion() { CheckLines(); }
    void shouldWriteLabelledValues_data();
    void shouldWriteLabelledValues() { CheckLines(); }
    void shouldWriteCategoriesAndKeepTextInTheNote_data();
    void shouldWriteCategoriesAndKeepTextInTheNote() { CheckLines(); }
    void shouldComposeGroupCards();
    void shouldWritePhotosInEachVersionsForm_data();
    void shouldWritePhotosInEachVersionsForm();
    void shouldWriteTelephoneAndDateInLocaleCharset();
    void shouldWriteUidOnlyWhenGiven();
    void shouldNameDatesNotWritten_data();
    void shouldNameDatesNotWritten();
    void shouldKeepEveryValueOnItsLine_data();
    void shouldKeepEveryValueOnItsLine();

private:
    // Declared outside the slots section so that Qt Test does not run it as a test of its own. It
    // needs the four columns of `AddColumns` and a current row.
    void CheckLines();
};

// Table columns hold their values as meta types, so the enum is declared as one to be used in
// `addColumn` and `QFETCH`. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(VCardVersion)

namespace {
constexpr auto V21 = VCardVersion::V21;
constexpr auto V30 = VCardVersion::V30;
constexpr auto V40 = VCardVersion::V40;

// Cuts at the pair CR LF only, so a lone CR or LF stays inside its line where a test can find it.
// The break that ends the entry adds no empty line: "A\r\nB\r\n" gives A and B. Two breaks in a
// row do give an empty line between them, which the photo test relies on.
QByteArrayList SplitAtCrLf(const QByteArray &entry)
{
    QByteArrayList lines;
    qsizetype start = 0;
    // `end` is where the next CR LF begins; stepping to `end + 2` passes both of its bytes. The
    // loop stops when `indexOf` returns -1.
    for (qsizetype end; (end = entry.indexOf("\r\n", start)) >= 0; start = end + 2)
        lines.append(entry.mid(start, end - start));
    // Text after the last CR LF is kept as a line, so an entry that lacks its final break does not
    // lose its tail unnoticed.
    if (start < entry.size())
        lines.append(entry.mid(start));
    return lines;
}

// Parses the record text and ends the whole program if that fails, since a misspelt row is a
// mistake in the table and not a result. `QVERIFY` cannot be used here, because it returns without
// a value and this function has to return one.
ContactRecord Record(const QString &text)
{
    Expected<ContactRecord, QString> record = ParseRecordText(text);
    if (!record)
        qFatal("bad record in a test table: %s", qPrintable(record.Error()));
    return record.Value();
}

// Has to run before the first `Row` of a table, as Qt Test accepts rows only once the columns
// exist. The order here must match the order of the values streamed in `Row`.
void AddColumns()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<VCardVersion>("version");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArrayList>("expected");
}

// The record is read as UTF-8, while start and expected stay raw bytes. Backslashes in a record
// pass two layers: four in the source are two in the record text and one in the field. Expected
// lines pass only the C++ layer, so four in the source are two bytes of output. A real tab parts
// field and value and a real LF parts fields; `\\n` and `\\r` put a break inside the value.
void Row(const char *name, const char *record, VCardVersion version, const char *start, const QByteArrayList &expected)
{
    QTest::newRow(name) << QString::fromUtf8(record) << version << QByteArray(start) << expected;
}
} // namespace

// Compares the filtered lines as a list, so a missing line, an extra one or a changed order fails
// alike. A row that expects `{}` demands that no line begins with its start.
void TestVCardLines::CheckLines()
{
    QFETCH(QString, record);
    QFETCH(VCardVersion, version);
    QFETCH(QByteArray, start);
    QFETCH(QByteArrayList, expected);

    // With the UTF-8 encoder, telephones and dates come out in the same character set as the other
    // text, so a table needs only one form of its expected bytes.
    const QByteArray entry = ComposeVCard(Record(record), version, AnsiEncoder::Utf8());
    QByteArrayList actual;
    for (const QByteArray &line : SplitAtCrLf(entry)) {
        if (line.startsWith(start))
            actual.append(line);
    }
    // Built before the check so that a failure prints both lists below each other; a stray CR is
    // then shown as `\r`, since a terminal would otherwise overwrite the line with what follows.
    QByteArray shown =
        "\n   expected: " + expected.join("\n             ") + "\n   actual:   " + actual.join("\n             ");
    QVERIFY2(actual == expected, shown.replace('\r', "\\r").constData());
}

// N is a list of five components: family name, first name, middle name, prefix, suffix. FN is one
// plain text. The same input is therefore often checked twice, as the two lines escape it
// differently.
void TestVCardLines::shouldComposeNames_data()
{
    AddColumns();
    // The start is `N;` for 2.1, where a CHARSET parameter follows the name, and `N:` for 3.0 and
    // 4.0, which write none. Including that character also keeps NOTE and NICKNAME lines out of
    // the comparison.
    Row("first name only", "FirstName\tX", V21, "N;", {"N;CHARSET=utf-8:;X;;;"});
    Row("first name only: FN without a trailing space", "FirstName\tX", V21, "FN;", {"FN;CHARSET=utf-8:X"});
    Row("all parts: N", "Prefix\tDr.\nFirstName\tJohn\nMiddle Name\tQ\nLast Name\tPublic\nSuffix\tIII", V40,
        "N:", {"N:Public;John;Q;Dr.;III"});
    Row("all parts: FN of single spaces",
        "Prefix\tDr.\nFirstName\tJohn\nMiddle Name\tQ\nLast Name\tPublic\nSuffix\tIII", V40,
        "FN:", {"FN:Dr. John Q Public III"});
    Row("last name alone", "Last Name\tDoe", V30, "N:", {"N:Doe;;;;"});
    // A comma does not split off a suffix: "Lee, Jr." stays one component, and the last component
    // stays empty.
    Row("comma in the last name stays in the family name 2.1", "Last Name\tLee, Jr.\nFirstName\tAnn", V21, "N;",
        {"N;CHARSET=utf-8:Lee\\, Jr.;Ann;;;"});
    Row("comma in the last name stays in the family name 3.0", "Last Name\tLee, Jr.\nFirstName\tAnn", V30,
        "N:", {"N:Lee\\, Jr.;Ann;;;"});
    Row("comma in the last name: FN 2.1", "Last Name\tLee, Jr.\nFirstName\tAnn", V21, "FN;",
        {"FN;CHARSET=utf-8:Ann Lee, Jr."});
    Row("comma in the last name: FN 3.0", "Last Name\tLee, Jr.\nFirstName\tAnn", V30, "FN:", {"FN:Ann Lee\\, Jr."});
    Row("semicolon in the last name escaped in N 2.1", "Last Name\tA;B", V21, "N;", {"N;CHARSET=utf-8:A\\;B;;;;"});
    // Compare the row above: N escapes the semicolon with a backslash because it has to differ
    // from the separators, whereas FN has no components and codes it as =3B.
    Row("semicolon in FN 2.1: quoted-printable", "Last Name\tA;B", V21, "FN;",
        {"FN;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=3BB"});
    Row("semicolon in the first name escaped in N 4.0", "FirstName\tA;B", V40, "N:", {"N:;A\\;B;;;"});
    Row("backslash doubled in N 2.1", "Last Name\tA\\\\B", V21, "N;", {"N;CHARSET=utf-8:A\\\\B;;;;"});
    // Undoubled, the backslash at the end of "Ann" would stand right before the separator and read
    // as an escaped semicolon, pulling the next component into the first name.
    Row("backslash ending a component 2.1 cannot hide the separator", "FirstName\tAnn\\\\\nLast Name\tLee", V21, "N;",
        {"N;CHARSET=utf-8:Lee;Ann\\\\;;;"});
    Row("backslash in FN 2.1: quoted-printable", "Last Name\tA\\\\B", V21, "FN;",
        {"FN;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=5CB"});
    Row("backslash doubled in N 3.0", "Last Name\tA\\\\B", V30, "N:", {"N:A\\\\B;;;;"});
    // Only a full name standing alone is split, here into Major and Mary. As soon as a name part
    // is present, N is built from the parts and the full name goes to FN alone.
    Row("full name alone: split into N", "Full Name\tMary Major", V21, "N;", {"N;CHARSET=utf-8:Major;Mary;;;"});
    Row("full name alone: FN as it stands", "Full Name\tMary Major", V21, "FN;", {"FN;CHARSET=utf-8:Mary Major"});
    // A full name containing separators is not split. N is still written, with its five components
    // empty, and the text survives in FN.
    Row("full name alone that is no name: N empty", "Full Name\tA;B,C\\\\", V21, "N;", {"N;CHARSET=utf-8:;;;;"});
    Row("full name alone that is no name: FN as it stands", "Full Name\tA;B,C", V30, "FN:", {"FN:A\\;B\\,C"});
    Row("full name beside a first name: FN is the full name", "FirstName\tAnn\nFull Name\tDr Ann Lee", V30,
        "FN:", {"FN:Dr Ann Lee"});
    Row("full name beside a first name: N from the parts", "FirstName\tAnn\nFull Name\tDr Ann Lee", V30,
        "N:", {"N:;Ann;;;"});
    Row("prefix, middle name and suffix alone: N", "Prefix\tDr.\nMiddle Name\tQ\nSuffix\tJr.", V21, "N;",
        {"N;CHARSET=utf-8:;;Q;Dr.;Jr."});
    Row("prefix, middle name and suffix alone: FN", "Prefix\tDr.\nMiddle Name\tQ\nSuffix\tJr.", V21, "FN;",
        {"FN;CHARSET=utf-8:Dr. Q Jr."});
    Row("middle name beside a full name is kept in N", "Middle Name\tQ\nFull Name\tAnn Q Lee", V40, "N:", {"N:;;Q;;"});
    // N and FN are written even when there is nothing to put in them, so the smallest entry has
    // five lines.
    Row("nothing at all: empty N and FN", "", V40, "", {"BEGIN:VCARD", "VERSION:4.0", "N:;;;;", "FN:", "END:VCARD"});
    // With no name at all, the company stands in for FN and X-ABShowAs marks the entry as a
    // company. N stays empty, and a full name beside the company removes the mark.
    Row("company alone: FN is the company, shown as a company", "Company\tAcme; Co\nDepartment\tSales", V30, "",
        {"BEGIN:VCARD", "VERSION:3.0", "N:;;;;", "FN:Acme\\; Co", "ORG:Acme\\; Co;Sales", "X-ABShowAs:COMPANY",
         "END:VCARD"});
    Row("company alone 2.1", "Company\tAcme", V21, "X-AB", {"X-ABShowAs:COMPANY"});
    Row("a person beside the company is not shown as a company", "Company\tAcme\nFull Name\tAnn", V40, "X-AB", {});
    Row("a department alone names nothing", "Department\tSales", V40, "FN", {"FN:"});
    // Only an empty value counts as absent. Blanks are data and are written unchanged, which the
    // telephone table checks as well.
    Row("spaces are a present first name", "FirstName\t  ", V21, "FN;", {"FN;CHARSET=utf-8:  "});
    // CR LF, a lone CR and a lone LF each count as one line break. In 2.1 a break is written as
    // =0D=0A whichever form the cell held, and it turns the whole line into quoted-printable.
    Row("line break in a name 2.1: quoted-printable", "FirstName\tAnn\\r\\nMarie", V21, "N;",
        {"N;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;Ann=0D=0AMarie;;;"});
    Row("line break in FN 2.1: quoted-printable", "FirstName\tAnn\\rMarie", V21, "FN;",
        {"FN;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:Ann=0D=0AMarie"});
    Row("line break in a name 3.0: \\n", "FirstName\tAnn\\rMarie", V30, "FN:", {"FN:Ann\\nMarie"});
}

void TestVCardLines::shouldComposeOrganisation_data()
{
    AddColumns();
    // The separator stays although no department follows, and a department without a company keeps
    // its leading one, so each value can be told by its position.
    Row("company alone keeps its separator", "Company\tAcme", V21, "ORG;", {"ORG;CHARSET=utf-8:Acme;"});
    Row("company and department", "Company\tAcme\nDepartment\tSales", V40, "ORG:", {"ORG:Acme;Sales"});
    Row("department without company", "Department\tSales", V21, "ORG", {"ORG;CHARSET=utf-8:;Sales"});
    Row("2.1: separators escaped, equals kept", "Company\tA;B, C=D\nDepartment\tE;F", V21, "ORG;",
        {"ORG;CHARSET=utf-8:A\\;B\\, C=D;E\\;F"});
    Row("3.0: comma, semicolon and backslash escaped", "Company\tA;B, C\\\\D\nDepartment\tE,F", V30,
        "ORG:", {"ORG:A\\;B\\, C\\\\D;E\\,F"});
    // Once a break makes the line quoted-printable, the equals sign has to be coded too: "B=C"
    // becomes B=3DC. In the row with "C=D" above, the line is plain and the sign stays as it is.
    Row("line break in the company 2.1", "Company\tA\\nB=C", V21, "ORG;",
        {"ORG;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=0D=0AB=3DC;"});
    Row("2.1: backslash doubled", "Company\tA\\\\\nDepartment\tB\\\\C", V21, "ORG;",
        {"ORG;CHARSET=utf-8:A\\\\;B\\\\C"});
}

// An address has seven components: post office box, extended address, street, city, state, postal
// code, country. An address with no filled part is left out, while its label is written
// independently of the parts.
void TestVCardLines::shouldComposeAddressesAndLabels_data()
{
    AddColumns();
    Row("empty record 2.1: no address", "", V21, "ADR", {});
    Row("empty parts 3.0: no address", "Home Street\t\nBusiness City\t", V30, "ADR", {});
    // Six empty components precede the country, so NZ follows six semicolons. One filled part is
    // enough to produce the line.
    Row("one part makes the address", "Other Country\tNZ", V40, "ADR", {"ADR;TYPE=other,postal:;;;;;;NZ"});
    Row("a label without parts: the label alone", "Business Address\tW", V30, "",
        {"BEGIN:VCARD", "VERSION:3.0", "N:;;;;", "FN:", "LABEL;TYPE=work:W", "END:VCARD"});
    Row("home components in order", "Home Street\tS\nHome City\tC\nHome State\tR\nHome Postal Code\tP\nHome Country\tN",
        V40, "ADR;TYPE=home", {"ADR;TYPE=home:;;S;C;R;P;N"});
    // The office address fills the second component, ahead of the street. The first component
    // stays empty in the home and other addresses as well.
    Row("work extended address from the office address",
        "Office Address\tO\nBusiness Street\tS\nBusiness City\tC\nBusiness State\tR\n"
        "Business Postal Code\tP\nBusiness Country\tN",
        V21, "ADR;TYPE=work", {"ADR;TYPE=work;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;O;S;C;R;P;N"});
    Row("postal from the other fields",
        "Other Street\tS\nOther City\tC\nOther State\tR\nOther Postal Code\tP\nOther Country\tN", V30, "ADR;TYPE=other",
        {"ADR;TYPE=other,postal:;;S;C;R;P;N"});
    // The break is coded as =0D=0A and the line simply goes on. A soft break, an equals sign at
    // the end of the line, would split the value over two physical lines.
    Row("street LF 2.1: quoted-printable break, no soft break", "Home Street\tA\\nB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;A=0D=0AB;;;;"});
    Row("street CR LF 2.1: one break", "Home Street\tA\\r\\nB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;A=0D=0AB;;;;"});
    Row("street lone CR 2.1: one break", "Home Street\tA\\rB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;A=0D=0AB;;;;"});
    Row("street CR LF 3.0: \\n", "Business Street\tA\\r\\nB", V30, "ADR;TYPE=work", {"ADR;TYPE=work:;;A\\nB;;;;"});
    // LF followed by CR is two breaks, unlike CR LF, which is one. Pairing the characters in
    // either order would lose an empty line here.
    Row("street two breaks 4.0", "Other Street\tA\\n\\rB", V40, "ADR;TYPE=other",
        {"ADR;TYPE=other,postal:;;A\\n\\nB;;;;"});
    Row("2.1: the other address's kinds each as a TYPE of its own", "Other City\tC", V21, "ADR",
        {"ADR;TYPE=other;TYPE=postal;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;;C;;;"});
    Row("city line break 2.1: kept as a break", "Home City\tA\\r\\nB", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;;A=0D=0AB;;;"});
    Row("city line break 3.0: \\n", "Home City\tA\\nB", V30, "ADR;TYPE=home", {"ADR;TYPE=home:;;;A\\nB;;;"});
    // Two codings meet in a 2.1 address: semicolon and comma get a backslash to set them apart
    // from the separators, and equals is coded as =3D. Left as it stands, the country "=41" would
    // decode to the letter A.
    Row("2.1: equals, semicolon and comma in components", "Home Street\tA=B;C,D\nHome Country\t=41", V21,
        "ADR;TYPE=home", {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;A=3DB\\;C\\,D;;;;=3D41"});
    Row("2.1: street ending in a backslash keeps the city apart", "Home Street\tFlat 3\\\\\nHome City\tLeeds", V21,
        "ADR;TYPE=home", {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;Flat 3\\\\;Leeds;;;"});
    Row("2.1: street ending in a break", "Home Street\tA\\n", V21, "ADR;TYPE=home",
        {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;A=0D=0A;;;;"});
    Row("3.0: text escaping, equals kept", "Home Street\tA=B;C,D\\\\E", V30, "ADR;TYPE=home",
        {"ADR;TYPE=home:;;A=B\\;C\\,D\\\\E;;;;"});
    // Fixes the order of the whole entry: home, work, other, each address directly before its
    // label. Work has a label but no parts, so its label stands alone in its place.
    Row("labels follow their address lines",
        "Home Address\tH\nHome City\tC\nBusiness Address\tW\nOther Address\tP\nOther City\tQ", V21, "",
        {"BEGIN:VCARD", "VERSION:2.1", "N;CHARSET=utf-8:;;;;",
         "FN;CHARSET=utf-8:", "ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;;C;;;",
         "LABEL;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:H",
         "LABEL;TYPE=work;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:W",
         "ADR;TYPE=other;TYPE=postal;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;;Q;;;",
         "LABEL;TYPE=other;TYPE=postal;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:P", "END:VCARD"});
    Row("label 2.1 ending in a break", "Home Address\tA\\r\\n", V21, "LABEL",
        {"LABEL;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=0D=0A"});
    Row("label 3.0 without quoted-printable", "Business Address\tW", V30, "LABEL", {"LABEL;TYPE=work:W"});
    Row("label line breaks 2.1", "Home Address\tA\\nB\\r\\nC\\rD", V21, "LABEL",
        {"LABEL;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=0D=0AB=0D=0AC=0D=0AD"});
    Row("label line breaks 4.0", "Other Address\tA\\nB\\r\\nC", V40, "LABEL", {"LABEL;TYPE=other,postal:A\\nB\\nC"});
    // A label is one value without components, so semicolon and backslash are quoted-printable
    // here (=3B, =5C) and the comma stays, unlike in the address line of the same record.
    Row("label 2.1: equals, semicolon and backslash encoded, comma kept", "Home Address\tA=B;C\\\\D,E", V21, "LABEL",
        {"LABEL;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=3DB=3BC=5CD,E"});
    Row("label 3.0: semicolon escaped", "Home Address\tA=B;C", V30, "LABEL", {"LABEL;TYPE=home:A=B\\;C"});
}

namespace {
// Every telephone field with the parameters Android files it by.
struct TelephoneCase {
    // The field's name as the record text spells it, including the lower case in "pager Number";
    // `Record` aborts the run on a text it cannot parse.
    const char *field;
    // The line up to and including its colon in 2.1, where each type is a parameter of its own.
    const char *prefix21;
    // The same for 3.0 and 4.0, where the types share one parameter, parted by commas in the order
    // of the 2.1 form.
    const char *prefix;
};

// Fields with equal parameters, such as the two business numbers, cannot be told apart by the
// prefix. Their order in the entry is checked by a row of its own below.
constexpr TelephoneCase kTelephoneCases[] = {
    {"Business Fax", "TEL;TYPE=work;TYPE=fax:", "TEL;TYPE=work,fax:"},
    {"Business Number", "TEL;TYPE=work;TYPE=voice:", "TEL;TYPE=work,voice:"},
    {"Business Number 2", "TEL;TYPE=work;TYPE=voice:", "TEL;TYPE=work,voice:"},
    {"Car Number", "TEL;TYPE=car;TYPE=voice:", "TEL;TYPE=car,voice:"},
    {"Home Fax", "TEL;TYPE=home;TYPE=fax:", "TEL;TYPE=home,fax:"},
    {"Home Number", "TEL;TYPE=home;TYPE=voice:", "TEL;TYPE=home,voice:"},
    {"Home Number 2", "TEL;TYPE=home;TYPE=voice:", "TEL;TYPE=home,voice:"},
    {"ISDN Number", "TEL;TYPE=isdn:", "TEL;TYPE=isdn:"},
    {"Mobile Number", "TEL;TYPE=cell;TYPE=voice:", "TEL;TYPE=cell,voice:"},
    {"Other Number", "TEL;TYPE=msg;TYPE=voice:", "TEL;TYPE=msg,voice:"},
    {"pager Number", "TEL;TYPE=pager:", "TEL;TYPE=pager:"},
    {"Other Fax", "TEL;TYPE=fax:", "TEL;TYPE=fax:"},
    {"Primary Number", "TEL;TYPE=pref:", "TEL;TYPE=pref:"},
    {"Radio Number", "TEL;TYPE=voice;TYPE=radio:", "TEL;TYPE=voice,radio:"},
    {"Telex Number", "TEL;TYPE=x-telex:", "TEL;TYPE=x-telex:"},
    {"TTY/TDD Number", "TEL;TYPE=tty-tdd:", "TEL;TYPE=tty-tdd:"},
    {"CallBack Number", "TEL;TYPE=voice;TYPE=callback:", "TEL;TYPE=voice,callback:"},
    {"Company Number", "TEL;TYPE=voice;TYPE=company-main:", "TEL;TYPE=voice,company-main:"},
    {"Assistant Number", "TEL;TYPE=voice;TYPE=assistant:", "TEL;TYPE=voice,assistant:"},
};
} // namespace

void TestVCardLines::shouldWriteTelephones_data()
{
    AddColumns();
    // Each of the nineteen fields gets three rows, one per version, and each record holds nothing
    // but the number 555.
    for (const TelephoneCase &telephone : kTelephoneCases) {
        const QByteArray record = QByteArray(telephone.field) + "\t555";
        // Takes the part before the first semicolon and adds the semicolon again, which gives
        // `TEL;` for each of the fields. The row thus sees all telephone lines, and a second one
        // under another type would fail it.
        const QByteArray start = QByteArray(telephone.prefix21).split(';').first() + ";";
        QTest::newRow(qPrintable(QStringLiteral("%1 2.1").arg(QLatin1String(telephone.field))))
            << QString::fromUtf8(record) << V21 << start << QByteArrayList{QByteArray(telephone.prefix21) + "555"};
        for (const VCardVersion version : {V30, V40}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                QLatin1String(telephone.field), version == V30 ? QStringLiteral("3.0") : QStringLiteral("4.0"))))
                << QString::fromUtf8(record) << version << start
                << QByteArrayList{QByteArray(telephone.prefix) + "555"};
        }
    }
    // A value that is a URI is marked with VALUE=uri, and its semicolon stays bare because it
    // belongs to the URI's syntax. In the next row "ext: 5, desk" counts as text, so the comma is
    // escaped and no VALUE is written.
    Row("4.0: a URI keeps its value type, unescaped", "Mobile Number\ttel:+1-555-0100;ext=5", V40, "TEL",
        {"TEL;TYPE=cell,voice;VALUE=uri:tel:+1-555-0100;ext=5"});
    Row("4.0: text that only starts like a URI is text", "Mobile Number\text: 5, desk", V40, "TEL",
        {"TEL;TYPE=cell,voice:ext: 5\\, desk"});
    // The second number comes first in the record, yet the lines follow a fixed field order.
    Row("two business numbers in order", "Business Number 2\t2\nBusiness Number\t1", V30, "TEL;TYPE=work,voice",
        {"TEL;TYPE=work,voice:1", "TEL;TYPE=work,voice:2"});
    Row("3.0: escaped as text", "Home Number\t+1 555 0100, ext. 5;x\\\\", V30, "TEL",
        {"TEL;TYPE=home,voice:+1 555 0100\\, ext. 5\\;x\\\\"});
    Row("4.0: escaped as text", "Home Number\t1,2;3\\\\4", V40, "TEL", {"TEL;TYPE=home,voice:1\\,2\\;3\\\\4"});
    Row("2.1: comma and equals as they stand", "pager Number\t1=2, 3", V21, "TEL", {"TEL;TYPE=pager:1=2, 3"});
    // A semicolon or backslash switches the 2.1 line to quoted-printable, and then the equals sign
    // is coded as well. Comma and equals alone do not cause the switch, as the row above shows.
    Row("2.1: semicolon and backslash quoted-printable", "pager Number\t1;2\\\\=", V21, "TEL",
        {"TEL;TYPE=pager;ENCODING=QUOTED-PRINTABLE:1=3B2=5C=3D"});
    // A break inside a telephone cell separates numbers, so it is not written as a coded break but
    // starts another line with the same parameters. `shouldKeepEveryValueOnItsLine` counts on
    // this.
    Row("line break 2.1: a line for each number", "Other Number\t1\\r\\n2", V21, "TEL",
        {"TEL;TYPE=msg;TYPE=voice:1", "TEL;TYPE=msg;TYPE=voice:2"});
    Row("line break 3.0: a line for each number", "Other Fax\t1\\r2", V30, "TEL", {"TEL;TYPE=fax:1", "TEL;TYPE=fax:2"});
    Row("spaces are a present number", "Car Number\t  ", V21, "TEL", {"TEL;TYPE=car;TYPE=voice:  "});
}

// Some fields are written twice, once as an ordinary property and once as an X-ANDROID-CUSTOM row:
// a content type, the value, a number for the kind, then further columns left empty.
void TestVCardLines::shouldWriteAndroidTwins_data()
{
    AddColumns();
    Row("telex: one telephone line, no Android row beside it", "Telex Number\t555-0114", V21, "",
        {"BEGIN:VCARD", "VERSION:2.1", "N;CHARSET=utf-8:;;;;", "FN;CHARSET=utf-8:", "TEL;TYPE=x-telex:555-0114",
         "END:VCARD"});
    // The kind numbers expected here are 1 for assistant, 7 for manager and 14 for spouse. Each
    // Android row comes directly after the X-MS line of the same person.
    Row("relations 3.0: Outlook's line, then Android's",
        "Assistant's Name\tMary\nManager's Name\tBoss\n"
        "Spouse/Partner Name\tJane",
        V30, "X-",
        {"X-MS-ASSISTANT:Mary", "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Mary;1;;;;;;;;;;;;;",
         "X-MS-MANAGER:Boss", "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Boss;7;;;;;;;;;;;;;",
         "X-MS-SPOUSE:Jane", "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Jane;14;;;;;;;;;;;;;"});
    // In 4.0 RELATED goes between the two lines. VALUE=text is needed because the value is a name,
    // whereas RELATED defaults to a URI.
    Row("relations 4.0 add RELATED", "Spouse/Partner Name\tJane, Lee", V40, "",
        {"BEGIN:VCARD", "VERSION:4.0", "N:;;;;", "FN:", "X-MS-SPOUSE:Jane\\, Lee",
         "RELATED;TYPE=spouse;VALUE=text:Jane\\, Lee",
         "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Jane\\, Lee;14;;;;;;;;;;;;;", "END:VCARD"});
    Row("manager and assistant in 4.0", "Assistant's Name\tMary\nManager's Name\tBoss", V40, "RELATED",
        {"RELATED;TYPE=x-assistant;VALUE=text:Mary", "RELATED;TYPE=x-manager;VALUE=text:Boss"});
    Row("instant messaging", "IMAddress\tann@im.example", V21, "X-",
        {"X-MS-IMADDRESS;CHARSET=utf-8:ann@im.example",
         "X-ANDROID-CUSTOM;CHARSET=utf-8:vnd.android.cursor.item/im;ann@im.example;3;;;-1;;;;;;;;;;"});
    Row("Android row 2.1: separators escaped once", "Spouse/Partner Name\tA;B\\\\,C", V21, "X-ANDROID",
        {"X-ANDROID-CUSTOM;CHARSET=utf-8:vnd.android.cursor.item/relation;A\\;B\\\\,C;14;;;;;;;;;;;;;"});
    Row("Android row 2.1: a line break makes it quoted-printable", "Spouse/Partner Name\tA=\\nB", V21, "X-ANDROID",
        {"X-ANDROID-CUSTOM;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:vnd.android.cursor.item/"
         "relation;A=3D=0D=0AB;14;;;;;;;;;;;;;"});
    // 3.0 escapes twice, first the separators of the list and then the whole value as text. The
    // semicolon becomes `\;` and then `\\\;`; the backslash becomes two and then four. The comma
    // and the break are touched only by the second pass, giving `\,` and `\n`. 2.1 stops after the
    // first pass.
    Row("Android row 3.0: escaped for the list, then as text", "Spouse/Partner Name\tA;B\\\\,C\\nD", V30, "X-ANDROID",
        {"X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;A\\\\\\;B\\\\\\\\\\,C\\nD;14;;;;;;;;;;;;;"});
}

// Android takes the label from TYPE=X-... on the line itself, Apple's and
// Google's books from the X-ABLabel the item group ties to it; dates and
// relations reach Android only as its own rows.
void TestVCardLines::shouldWriteLabelledValues_data()
{
    // Custom fields have three columns: field, label, value. The item number ties a value's line
    // to its X-ABLabel line, so the two have to carry the same number.
    AddColumns();
    Row("phone", "Custom Phone\tWhatsApp\t+49 170 1", V30, "item",
        {"item1.TEL;TYPE=X-WhatsApp:+49 170 1", "item1.X-ABLabel:WhatsApp"});
    Row("phone 2.1", "Custom Phone\tWhatsApp\t+49 170 1", V21, "item",
        {"item1.TEL;TYPE=X-WhatsApp:+49 170 1", "item1.X-ABLabel;CHARSET=utf-8:WhatsApp"});
    // The parameter drops semicolon, colon and quotes, leaving "Home 2nd old". The X-ABLabel line
    // keeps the label complete and only escapes its semicolon.
    Row("a label a parameter cannot hold", "Custom Phone\tHome; 2nd: \"old\"\t1", V40, "item",
        {"item1.TEL;TYPE=X-Home 2nd old:1", "item1.X-ABLabel:Home\\; 2nd: \"old\""});
    // "Work" is a known kind, so the number is written like a business number, with no item group
    // and no label line.
    Row("a label of a kind the catalogue has", "Custom Phone\tWork\t1", V30, "TEL", {"TEL;TYPE=work,voice:1"});
    // One counter serves all kinds of values: the mail address, web page and telephone take items
    // 1, 2 and 3. A counter for each kind would make groups collide.
    Row("items numbered in order",
        "Custom Email\tPrivate\tp@x.org\nCustom Web Page\tBlog\thttps://b.org\nCustom Phone\tSignal\t2", V30, "item",
        {"item1.EMAIL;TYPE=X-Private:p@x.org", "item1.X-ABLabel:Private", "item2.URL:https://b.org",
         "item2.X-ABLabel:Blog", "item3.TEL;TYPE=X-Signal:2", "item3.X-ABLabel:Signal"});
    Row("an address of a kind", "Custom Email\tHome\th@x.org", V30, "EMAIL", {"EMAIL;TYPE=home:h@x.org"});
    Row("an address beyond the slots", "Custom Email\t\tfourth@x.org", V30, "EMAIL", {"EMAIL:fourth@x.org"});
    // Read month first, 5/4/2019 is the 4th of May. The Android row below carries the same date
    // with kind 0 and puts the label in the column after it.
    Row("date", "Custom Date\tWedding\t5/4/2019", V30, "item",
        {"item1.X-ABDATE:2019-05-04", "item1.X-ABLabel:Wedding"});
    Row("date on android", "Custom Date\tWedding\t5/4/2019", V30, "X-ANDROID",
        {"X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;2019-05-04;0;Wedding;;;;;;;;;;;;"});
    Row("relation", "Custom Relation\tCoach\tBob", V40, "item",
        {"item1.X-ABRELATEDNAMES:Bob", "item1.X-ABLabel:Coach"});
    Row("relation on android", "Custom Relation\tCoach\tBob", V40, "X-ANDROID",
        {"X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Bob;0;Coach;;;;;;;;;;;;"});
    // The label is matched without its outer blanks and, as "parent" below shows, without regard
    // to case. A known kind is written in the `_$!<...>!$_` form, and its Android row has a number
    // (3 for child) in place of a label.
    Row("a relation of a kind Apple and Android have: their own labels", "Custom Relation\t Child \tTim", V30, "",
        {"BEGIN:VCARD", "VERSION:3.0", "N:;;;;", "FN:", "item1.X-ABRELATEDNAMES:Tim", "item1.X-ABLabel:_$!<Child>!$_",
         "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Tim;3;;;;;;;;;;;;;", "END:VCARD"});
    Row("a parent in 4.0: RELATED instead of Apple's line", "Custom Relation\tparent\tAnn", V40, "",
        {"BEGIN:VCARD", "VERSION:4.0", "N:;;;;", "FN:", "RELATED;TYPE=parent;VALUE=text:Ann",
         "X-ANDROID-CUSTOM:vnd.android.cursor.item/relation;Ann;9;;;;;;;;;;;;;", "END:VCARD"});
    // RELATED has a type for a parent but none for a mother, so the more exact label is kept in
    // the item lines instead of being widened to parent.
    Row("a mother in 4.0: no RELATED type of its own, Apple's line", "Custom Relation\tMother\tAnn", V40, "item",
        {"item1.X-ABRELATEDNAMES:Ann", "item1.X-ABLabel:_$!<Mother>!$_"});
    // The record names spouse, manager and assistant in that order; the items come out as
    // assistant, manager, spouse, so the field order decides and not the record's.
    Row("spouse, manager and assistant 3.0: Apple's labels after Outlook's lines",
        "Spouse/Partner Name\tJane\nManager's Name\tBoss\nAssistant's Name\tMary", V30, "item",
        {"item1.X-ABRELATEDNAMES:Mary", "item1.X-ABLabel:_$!<Assistant>!$_", "item2.X-ABRELATEDNAMES:Boss",
         "item2.X-ABLabel:_$!<Manager>!$_", "item3.X-ABRELATEDNAMES:Jane", "item3.X-ABLabel:_$!<Spouse>!$_"});
    Row("Apple's relations are 3.0's alone", "Spouse/Partner Name\tJane", V21, "item", {});
    Row("Apple's relations: 4.0 has RELATED", "Spouse/Partner Name\tJane", V40, "item", {});
    // The anniversary comes first in the record but takes item 2, as the relations are numbered
    // before it. Custom items continue the same count after both.
    Row("anniversary 3.0: Apple's labelled date, numbered after the relations",
        "Anniversary\t6/1/2010\nSpouse/Partner Name\tJane", V30, "item",
        {"item1.X-ABRELATEDNAMES:Jane", "item1.X-ABLabel:_$!<Spouse>!$_", "item2.X-ABDATE:2010-06-01",
         "item2.X-ABLabel:_$!<Anniversary>!$_"});
    Row("anniversary 4.0: ANNIVERSARY, no Apple line", "Anniversary\t6/1/2010", V40, "item", {});
    Row("custom items follow Apple's", "Anniversary\t6/1/2010\nCustom Date\tWedding\t5/4/2019", V30, "item2",
        {"item2.X-ABDATE:2019-05-04", "item2.X-ABLabel:Wedding"});
}

void TestVCardLines::shouldWriteCategoriesAndKeepTextInTheNote_data()
{
    AddColumns();
    // The cell is split at `:::` as well as at commas. The part beginning with an asterisk is a
    // system label and is dropped, and blanks around the names are removed. If nothing remains, no
    // line is written.
    Row("categories", "Categories\t* myContacts ::: Friends, Choir", V30, "CATEGORIES", {"CATEGORIES:Friends,Choir"});
    Row("categories 2.1", "Categories\tFriends", V21, "CATEGORIES", {"CATEGORIES;CHARSET=utf-8:Friends"});
    Row("only system labels", "Categories\t* myContacts", V40, "CATEGORIES", {});
    // Custom texts have no property of their own, so each is added to the note as "label: value"
    // on a new line, in the order of the record.
    Row("text after the note", "Notes\tmet in Rome\nCustom Text\tHobby\tChess\nCustom Text\tCustomer No.\tC-17", V30,
        "NOTE", {"NOTE:met in Rome\\nHobby: Chess\\nCustomer No.: C-17"});
    // A custom date that cannot be read is kept as text in the note; the row after it checks that
    // no dated item is written besides.
    Row("a custom date that is no date", "Custom Date\tWedding\tsoon", V30, "NOTE", {"NOTE:Wedding: soon"});
    Row("and no dated line", "Custom Date\tWedding\tsoon", V30, "item", {});
}

void TestVCardLines::shouldWriteDates_data()
{
    AddColumns();
    // Month first is tried before day first: 12/5/1985 is the 5th of December, whereas 14/03/1985
    // can only be read day first. 13/13/1985 fits neither order and is no date.
    Row("birthday month first", "Birthday\t3/14/1985", V21, "BDAY", {"BDAY:19850314"});
    Row("birthday padded", "Birthday\t12/5/1985", V30, "BDAY", {"BDAY:19851205"});
    Row("birthday day first", "Birthday\t14/03/1985", V40, "BDAY", {"BDAY:19850314"});
    Row("birthday not a date 2.1: no line", "Birthday\t1985", V21, "BDAY", {});
    Row("birthday impossible 3.0: no line", "Birthday\t13/13/1985", V30, "BDAY", {});
    // Only 4.0 can carry a birthday that is not a date, marked as text and escaped. In 2.1 and 3.0
    // the line is left out, and `DatesNotWritten` reports the value.
    Row("birthday not a date 4.0: text", "Birthday\tspring, 1985", V40, "BDAY", {"BDAY;VALUE=text:spring\\, 1985"});
    Row("no birthday: no line", "", V21, "BDAY", {});
    // A date without its year stays without one: 4.0's own form, and in
    // 2.1 and 3.0 the extended form more readers keep than the basic one.
    Row("birthday without year 2.1", "Birthday\t--03-17", V21, "BDAY", {"BDAY:--03-17"});
    Row("birthday without year 3.0", "Birthday\tMarch 17", V30, "BDAY", {"BDAY:--03-17"});
    Row("birthday without year 4.0", "Birthday\t--03-17", V40, "BDAY", {"BDAY:--0317"});
    // The month may be a name as well as a number. The parts count only when the birthday field
    // itself is empty, as the next row shows.
    Row("birthday from split parts", "Birth Year\t1985\nBirth Month\tDecember\nBirth Day\t5", V30, "BDAY",
        {"BDAY:19851205"});
    Row("the whole birthday wins over its parts",
        "Birthday\t1970-01-02\nBirth Year\t1985\nBirth Month\t12\nBirth Day\t5", V30, "BDAY", {"BDAY:19700102"});
    // This value is treated like an empty cell and not like unreadable text, otherwise 4.0 would
    // write it with VALUE=text.
    Row("spreadsheet's empty date: no line, even in 4.0", "Birthday\t0.0.00", V40, "BDAY", {});
    Row("anniversary without year 3.0", "Anniversary Month\t6\nAnniversary Day\t1", V30, "X-",
        {"X-MS-ANNIVERSARY:--06-01", "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;--06-01;1;;;;;;;;;;;;;"});
    // Two forms of one date: the X-MS line has it without hyphens, the Android event row with
    // them. 4.0 writes ANNIVERSARY in place of the event row.
    Row("anniversary 2.1: Outlook's line and Android's event", "Anniversary\t2010-06-01", V21, "X-",
        {"X-MS-ANNIVERSARY:20100601",
         "X-ANDROID-CUSTOM;CHARSET=utf-8:vnd.android.cursor.item/contact_event;2010-06-01;1;;;;;;;;;;;;;"});
    Row("anniversary 4.0: Outlook's line and ANNIVERSARY", "Anniversary\t6/1/2010", V40, "",
        {"BEGIN:VCARD", "VERSION:4.0", "N:;;;;", "FN:", "X-MS-ANNIVERSARY:20100601", "ANNIVERSARY:20100601",
         "END:VCARD"});
    Row("anniversary not a date 3.0: no line at all", "Anniversary\t  ", V30, "",
        {"BEGIN:VCARD", "VERSION:3.0", "N:;;;;", "FN:", "END:VCARD"});
    // The start matches only lines that begin with ANNIVERSARY, so this row does not look at the
    // X-MS line.
    Row("anniversary not a date 4.0: text", "Anniversary\tJune", V40, "ANNIVERSARY", {"ANNIVERSARY;VALUE=text:June"});
}

void TestVCardLines::shouldEscapePerVersion_data()
{
    AddColumns();
    // Left uncoded in a quoted-printable line, "=41" would decode to A. The equals at the end of
    // the next row's note would be taken for a soft break and swallow the following line.
    Row("note 2.1: equals encoded", "Notes\ta=41", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:a=3D41"});
    Row("note 2.1: final equals cannot join the next line", "Notes\tx=", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=3D"});
    Row("note 2.1: equals before a break", "Notes\tx=\\ny", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=3D=0D=0Ay"});
    Row("note 2.1 ending in two breaks", "Notes\tx\\n\\r\\n", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:x=0D=0A=0D=0A"});
    Row("note 2.1 of a break alone", "Notes\t\\n", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:=0D=0A"});
    // The value ends in a backslash and the letter n, not in a break, so the result is =5Cn.
    // Taking the pair for a break would give =0D=0A.
    Row("note 2.1: semicolon and backslash encoded, comma kept", "Notes\ta;b,c\\\\n", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:a=3Bb,c=5Cn"});
    Row("note 3.0: no quoted-printable, equals kept", "Notes\ta=41", V30, "NOTE", {"NOTE:a=41"});
    Row("note 3.0: text escaped", "Notes\ta;b,c\\\\d", V30, "NOTE", {"NOTE:a\\;b\\,c\\\\d"});
    // Backslashes are doubled before breaks are turned into `\n`. The other way round, the
    // backslash of the break itself would be doubled, and a reader would see a literal backslash
    // and n.
    Row("note 4.0: breaks as \\n after escaping", "Notes\ta\\\\\\nb\\r\\nc", V40, "NOTE", {"NOTE:a\\\\\\nb\\nc"});
    Row("title 2.1 plain: comma and equals as they stand", "Job Title\tVP, Sales=1", V21, "TITLE",
        {"TITLE;CHARSET=utf-8:VP, Sales=1"});
    Row("title 2.1 with a semicolon: quoted-printable", "Job Title\tVP, Sales; R=D\\\\X", V21, "TITLE",
        {"TITLE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:VP, Sales=3B R=3DD=5CX"});
    Row("title 3.0 escaped", "Job Title\tVP, Sales; R=D\\\\X", V30, "TITLE", {"TITLE:VP\\, Sales\\; R=D\\\\X"});
    Row("role 4.0 escaped", "Profession\ta,b", V40, "ROLE", {"ROLE:a\\,b"});
    Row("nickname 3.0 escaped", "Nick Name\ta;b", V30, "NICKNAME", {"NICKNAME:a\\;b"});
    Row("email 4.0 escaped", "Email Address\ta,b@x", V40, "EMAIL:", {"EMAIL:a\\,b@x"});
    Row("url 3.0: typed, escaped", "WebPage Address\thttp://x/?a=1,2;3", V30, "URL",
        {"URL;TYPE=work:http://x/?a=1\\,2\\;3"});
    Row("url 2.1 without separators as it stands", "WebPage Address\thttp://x/?a=1,2", V21, "URL",
        {"URL;TYPE=work;CHARSET=utf-8:http://x/?a=1,2"});
    Row("X-MS lines 3.0 escaped",
        "Assistant's Name\ta,b\nManager's Name\tc;d\nSpouse/Partner Name\te\\\\f\nIMAddress\tg,h", V30, "X-MS-",
        {"X-MS-ASSISTANT:a\\,b", "X-MS-MANAGER:c\\;d", "X-MS-SPOUSE:e\\\\f", "X-MS-IMADDRESS:g\\,h"});
    Row("FN 2.1: equals kept", "FirstName\tA=B", V21, "FN", {"FN;CHARSET=utf-8:A=B"});
    Row("non-ASCII text as UTF-8", "Job Title\tIngénieur 中", V30, "TITLE", {"TITLE:Ingénieur 中"});
    // The coding works on the encoded bytes and not on characters: é is the two bytes C3 A9, 中 the
    // three bytes E4 B8 AD.
    Row("non-ASCII as UTF-8 bytes coded in quoted-printable", "Job Title\tIngénieur;中", V21, "TITLE",
        {"TITLE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:Ing=C3=A9nieur=3B=E4=B8=AD"});
    Row("non-ASCII of a 2.1 line without quoted-printable as it stands", "Job Title\tIngénieur", V21, "TITLE",
        {"TITLE;CHARSET=utf-8:Ingénieur"});
    // Blanks at the end of a quoted-printable line may be dropped by a reader, so the final tab
    // becomes =09. The blank before the break stays, as the coded =0D=0A follows it on the same
    // line.
    Row("quoted-printable: a blank that ends the value is coded", "Notes\ta b \\nc\\t", V21, "NOTE",
        {"NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:a b =0D=0Ac=09"});
    // The end of the line matters here, not the end of a component: the blank after C is protected
    // by the semicolon behind it, while the one after NZ is last and becomes =20.
    Row("quoted-printable: a blank ends the address", "Home Street\tA;B \\nC \nHome Country\tNZ ", V21, "ADR",
        {"ADR;TYPE=home;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:;;A\\;B =0D=0AC ;;;;NZ=20"});
    Row("quoted-printable telephone in the locale's bytes", "Home Number\t1;é", V21, "TEL",
        {"TEL;TYPE=home;TYPE=voice;ENCODING=QUOTED-PRINTABLE:1=3B=C3=A9"});
    Row("a NUL is left out of a text value", "Job Title\tab\\0cd", V30, "TITLE", {"TITLE:abcd"});
    // The escape for NUL is a backslash and a single 0, so the digits 3 and 4 after it belong to
    // the number. Taken as an octal escape, they would be lost.
    Row("a NUL is left out of a telephone value", "Home Fax\t12\\034", V21, "TEL", {"TEL;TYPE=home;TYPE=fax:1234"});
    Row("a NUL is left out of a name", "FirstName\t\\0A\\0", V40, "N:", {"N:;A;;;"});
}

// Composes one entry with a Latin-1 encoder to show which lines use it. ë in N and FN is still the
// UTF-8 pair C3 AB, while é in the telephone and telex lines is the single byte E9.
void TestVCardLines::shouldWriteTelephoneAndDateInLocaleCharset()
{
    Expected<AnsiEncoder, QString> latin1 = AnsiEncoder::ForCharset("ISO-8859-1");
    QVERIFY(latin1);
    const ContactRecord record =
        Record(QString::fromUtf8("FirstName\tZoë\nMobile Number\t+49 ☎ Tél\nBirthday\t3/14/1985\nTelex Number\té"));
    const QByteArrayList lines = SplitAtCrLf(ComposeVCard(record, V40, latin1.Value()));
    QVERIFY(lines.contains("N:;Zo\xC3\xAB;;;"));
    QVERIFY(lines.contains("FN:Zo\xC3\xAB"));
    // The telephone sign has no place in Latin-1 and is replaced by a question mark; the rest of
    // the number is kept.
    QVERIFY(lines.contains("TEL;TYPE=cell,voice:+49 ? T\xE9l"));
    QVERIFY(lines.contains("TEL;TYPE=x-telex:\xE9"));
    QVERIFY(lines.contains("BDAY:19850314"));
}

// The UID is an optional last argument. It is escaped as text and placed directly after VERSION,
// and the line count at the end shows that it adds one line and no other.
void TestVCardLines::shouldWriteUidOnlyWhenGiven()
{
    const ContactRecord record = Record("FirstName\tAnn");
    const QByteArray plain = ComposeVCard(record, V30, AnsiEncoder::Utf8());
    QVERIFY(!plain.contains("UID"));
    const QByteArrayList lines = SplitAtCrLf(ComposeVCard(record, V30, AnsiEncoder::Utf8(), QStringLiteral("a,b;c")));
    QCOMPARE(lines.mid(0, 4), (QByteArrayList{"BEGIN:VCARD", "VERSION:3.0", "UID:a\\,b\\;c", "N:;Ann;;;"}));
    QCOMPARE(SplitAtCrLf(plain).size() + 1, lines.size());
}

// Checks the messages for dates the entry could not hold as dates. They have to follow the same
// decisions as the lines in `shouldWriteDates`, and the birthday is named before the anniversary.
void TestVCardLines::shouldNameDatesNotWritten_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<VCardVersion>("version");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("both not dates 2.1")
        << QStringLiteral("Birthday\tsoon\nAnniversary\t1985") << V21
        << QStringList{QStringLiteral("birthday \"soon\" is not a date and was not written"),
                       QStringLiteral("anniversary \"1985\" is not a date and was not written")};
    QTest::newRow("spaces 3.0") << QStringLiteral("Birthday\t  ") << V30
                                << QStringList{QStringLiteral("birthday \"  \" is not a date and was not written")};
    QTest::newRow("dates are written") << QStringLiteral("Birthday\t3/14/1985\nAnniversary\t2010-06-01") << V21
                                       << QStringList{};
    QTest::newRow("4.0 writes text")
        << QStringLiteral("Birthday\tsoon\nAnniversary\t1985") << V40
        << QStringList{QStringLiteral("birthday \"soon\" is not a date and was written as text"),
                       QStringLiteral("anniversary \"1985\" is not a date and was written as text")};
    // A date given in parts has no single text to quote, so all three parts are named, a missing
    // one as empty quotes.
    QTest::newRow("split date") << QStringLiteral("Birth Year\t1985\nBirth Day\t5") << V30
                                << QStringList{QStringLiteral("birthday of year \"1985\", month \"\", day \"5\" is "
                                                              "not a date and was not written")};
    // For a whole cell 4.0 says "written as text", but parts have no original text to write, so
    // the value is reported as not written even there.
    QTest::newRow("split date in 4.0, no text to keep")
        << QStringLiteral("Birth Month\tDecember") << V40
        << QStringList{QStringLiteral("birthday of year \"\", month \"December\", day \"\" is not a date and was "
                                      "not written")};
    // Both values stand for an empty cell, so they are neither written nor reported.
    QTest::newRow("spreadsheet's empty date")
        << QStringLiteral("Birthday\t0.0.00\nAnniversary\t1/0/00") << V30 << QStringList{};
    QTest::newRow("no dates") << QString() << V30 << QStringList{};
}

void TestVCardLines::shouldNameDatesNotWritten()
{
    QFETCH(QString, record);
    QFETCH(VCardVersion, version);
    QFETCH(QStringList, expected);
    QCOMPARE(DatesNotWritten(Record(record), version), expected);
}

// The counts are for a record with each catalogue field filled. They have to be adjusted when a
// field gets another line or the catalogue gains a field that is written.
void TestVCardLines::shouldKeepEveryValueOnItsLine_data()
{
    QTest::addColumn<VCardVersion>("version");
    QTest::addColumn<int>("lineCount");
    // Every optional line but the two dates (their value is not a date):
    // 2.1 and 3.0 leave them out, 4.0 writes them as text and adds RELATED.
    // The value's three line breaks part a telephone cell into four
    // numbers, a line each; telex is no telephone number and stays one line.
    const int telephones = int(kFieldsOf<FieldGroup::Phone>.size()) - 1;
    // The categories' line breaks part groups: one CATEGORIES line.
    QTest::newRow("2.1") << V21 << 48 + 3 * telephones;
    // 3.0 adds Apple's labelled line and its label for each of the three relations.
    QTest::newRow("3.0") << V30 << 48 + 3 * 2 + 3 * telephones;
    // Five more than in 2.1: a RELATED line for each of the three relations, and BDAY and
    // ANNIVERSARY as text. The base already includes one line for each telephone field, which is
    // why three breaks add three lines and not four. With 18 fields that split, this makes 53 + 54
    // = 107.
    QTest::newRow("4.0") << V40 << 53 + 3 * telephones;
}

void TestVCardLines::shouldKeepEveryValueOnItsLine()
{
    QFETCH(VCardVersion, version);
    QFETCH(int, lineCount);

    ContactRecord record;
    // The value contains each form of break and the characters that need escaping. The catalogue
    // index at the end makes it different in each field, so equal values cannot hide a missing
    // line.
    for (const FieldInfo &info : kFieldTable)
        record.setValue(info.field, QStringLiteral("a\r\nb\rc\nd=e;f,g\\h %1").arg(CatalogueIndexOf(info.field)));
    const QByteArray entry = ComposeVCard(record, version, AnsiEncoder::Utf8());
    const QByteArrayList lines = SplitAtCrLf(entry);

    QVERIFY(entry.endsWith("END:VCARD\r\n"));
    // A CR LF let through from a value would make an additional line here, which the two checks
    // for single CR and LF below could not see.
    QCOMPARE(lines.size(), lineCount);
    // A value that broke out of its line would begin a new one with its own text, such as "b" or
    // "d=e", which is not in this list. UID, PHOTO and X-ABDATE are not in it either, as this
    // record leads to none of them.
    const QByteArrayList names = {"BEGIN",
                                  "VERSION",
                                  "N",
                                  "FN",
                                  "ORG",
                                  "NICKNAME",
                                  "EMAIL",
                                  "ADR",
                                  "LABEL",
                                  "TEL",
                                  "TITLE",
                                  "ROLE",
                                  "URL",
                                  "X-MS-ASSISTANT",
                                  "X-MS-MANAGER",
                                  "X-MS-SPOUSE",
                                  "X-MS-IMADDRESS",
                                  "X-MS-ANNIVERSARY",
                                  "X-ANDROID-CUSTOM",
                                  "BDAY",
                                  "ANNIVERSARY",
                                  "RELATED",
                                  "NOTE",
                                  "CATEGORIES",
                                  "X-ABRELATEDNAMES",
                                  "X-ABLabel",
                                  "END"};
    for (const QByteArray &line : lines) {
        // `SplitAtCrLf` leaves lone breaks inside a line, so they have to be looked for
        // separately.
        QVERIFY2(!line.contains('\r'), line.constData());
        QVERIFY2(!line.contains('\n'), line.constData());
        // The property name ends at the first semicolon or colon, whichever comes first. A
        // character that is not found counts as the line's end, since -1 would otherwise win the
        // minimum.
        const qsizetype nameEnd = std::min(line.indexOf(';') < 0 ? line.size() : line.indexOf(';'),
                                           line.indexOf(':') < 0 ? line.size() : line.indexOf(':'));
        // Apple's labelled lines are tied together by a group: item1.X-ABLabel.
        static const QRegularExpression kGroup(QStringLiteral("^item[0-9]+\\."));
        QVERIFY2(names.contains(QString::fromUtf8(line.left(nameEnd)).remove(kGroup).toUtf8()), line.constData());
    }
}

// Checks the card of a group and the book that collects groups from the contacts' categories.
// Member lines refer to contacts by UID, so the values given to `add` have to be those written in
// the contacts' own cards.
void TestVCardLines::shouldComposeGroupCards()
{
    const GroupBook::Group group{QStringLiteral("Chör"), {QStringLiteral("u-1"), QStringLiteral("u-2")}};
    const QString uid = GroupUid(group.name);
    // The UID depends on the name without regard to case, beyond ASCII too: ö and Ö give the same
    // one. Spelling variants of a group thus lead to one card.
    QCOMPARE(GroupUid(QStringLiteral("CHÖR")), uid);
    QVERIFY(GroupUid(QStringLiteral("Team")) != uid);
    const QByteArray v30 = ComposeGroupCard(group, V30, AnsiEncoder::Utf8());
    QCOMPARE(SplitAtCrLf(v30),
             (QByteArrayList{"BEGIN:VCARD", "VERSION:3.0", "UID:" + uid.toLatin1(), "N:Chör;;;;", "FN:Chör",
                             "X-ADDRESSBOOKSERVER-KIND:group", "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:u-1",
                             "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:u-2", "END:VCARD"}));
    // 4.0 has KIND and MEMBER as properties of its own, so the X-ADDRESSBOOKSERVER forms of 3.0
    // must not appear.
    const QByteArrayList v40 = SplitAtCrLf(ComposeGroupCard(group, V40, AnsiEncoder::Utf8()));
    QVERIFY(v40.contains("KIND:group"));
    QVERIFY(v40.contains("MEMBER:urn:uuid:u-2"));
    QVERIFY(!v40.contains("X-ADDRESSBOOKSERVER-KIND:group"));

    GroupBook book;
    book.add({QStringLiteral("Choir"), QStringLiteral("Team")}, QStringLiteral("u-1"));
    // "choir" joins the existing "Choir", which keeps its first spelling, and adding u-2 once more
    // does not repeat it. Three calls thus leave two groups, the first with members u-1 and u-2.
    book.add({QStringLiteral("choir")}, QStringLiteral("u-2"));
    book.add({QStringLiteral("Choir")}, QStringLiteral("u-2"));
    QCOMPARE(book.groups().size(), 2);
    QCOMPARE(book.groups()[0].name, QStringLiteral("Choir"));
    QCOMPARE(book.groups()[0].memberUids, (QStringList{QStringLiteral("u-1"), QStringLiteral("u-2")}));
}

// The starts include the colon that ends the parameters, because the test cuts off exactly that
// length to get at the base64 data.
void TestVCardLines::shouldWritePhotosInEachVersionsForm_data()
{
    QTest::addColumn<VCardVersion>("version");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("2.1") << V21 << QByteArray("PHOTO;ENCODING=BASE64;TYPE=JPEG:");
    QTest::newRow("3.0") << V30 << QByteArray("PHOTO;ENCODING=b;TYPE=JPEG:");
    // RFC 6350's form: ez-vcard (DAVx5) reads it; see the report for the rest.
    QTest::newRow("4.0") << V40 << QByteArray("PHOTO:data:image/jpeg;base64,");
}

// Checks a photo given as bytes first and then one given only as an address. The bytes win when
// both are present.
void TestVCardLines::shouldWritePhotosInEachVersionsForm()
{
    QFETCH(VCardVersion, version);
    QFETCH(QByteArray, start);
    QByteArray jpeg(1000, '\0');
    // Steps of 7 run through all 256 byte values before they repeat, so NUL, CR and LF occur in
    // the data. Its 1000 bytes make 1336 base64 characters, which forces folding.
    for (qsizetype i = 0; i < jpeg.size(); ++i)
        jpeg[i] = char(i * 7);
    ContactRecord record = Record(QStringLiteral("FirstName\tAnn"));
    record.setPhoto(jpeg, QStringLiteral("https://ignored.example/x.jpg"));
    const QByteArray entry = ComposeVCard(record, version, AnsiEncoder::Utf8());
    const QByteArrayList lines = SplitAtCrLf(entry);
    // Index of the PHOTO line, or the number of lines if there is none; the check after it has to
    // come before `lines[first]` is used.
    const qsizetype first =
        std::find_if(lines.begin(), lines.end(), [](const QByteArray &line) { return line.startsWith("PHOTO"); }) -
        lines.begin();
    QVERIFY(first < lines.size());
    QVERIFY2(lines[first].startsWith(start), lines[first].constData());
    // Folded into lines of at most 75 octets, each continued by one space.
    QByteArray value = lines[first].mid(start.size());
    qsizetype next = first + 1;
    // Undoes the folding: each continuation loses its one leading blank. Afterwards `next` is the
    // line after the photo, and in 2.1 that has to be the blank one.
    for (; next < lines.size() && lines[next].startsWith(' '); ++next)
        value += lines[next].mid(1);
    for (qsizetype i = first; i < next; ++i)
        QVERIFY(lines[i].size() <= 75);
    QCOMPARE(QByteArray::fromBase64(value), jpeg);
    // 2.1 ends a base64 value with a blank line; the address is left out
    // when the photo itself is there.
    QCOMPARE(lines[next].isEmpty(), version == V21);
    QVERIFY(!entry.contains("ignored.example"));

    // Setting the photo again with no bytes leaves only the address, which is then written as a
    // reference in each version's own form. The expected text includes the CR LF, so nothing may
    // follow the address on its line.
    record.setPhoto({}, QStringLiteral("https://photos.example/ann.jpg"));
    const QByteArray referred = ComposeVCard(record, version, AnsiEncoder::Utf8());
    const QByteArray expected = version == V21   ? "PHOTO;VALUE=URL:https://photos.example/ann.jpg\r\n"
                                : version == V30 ? "PHOTO;VALUE=uri:https://photos.example/ann.jpg\r\n"
                                                 : "PHOTO:https://photos.example/ann.jpg\r\n";
    QVERIFY2(referred.contains(expected), referred.constData());
}

// Runs the slots with a core application only, so no display is needed. The moc output is included
// below because the class with `Q_OBJECT` is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestVCardLines)
#include "tst_vcardlines.moc"
