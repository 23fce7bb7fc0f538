/*
 * Checks how imported column headers are matched by name to contact fields, and the header table
 * behind that matching. Most cases are rows of data: a list of headers goes through ColumnsOf and
 * MatchByName against a fresh Catalogue, and the pairs come back as text through PairTexts to be
 * compared with the expected list. A header missing from the expected list is therefore a claim
 * too, namely that the column stays free. The remaining tests mark columns and fields as already
 * mapped, or load a HeaderNameTable from JSON and look at its problems and lookups. Fields are
 * addressed by catalogue position in places, so those numbers depend on the catalogue's order.
 */
#include "contact/fieldcatalogue.h"
#include "fieldlists.h"
#include "mapping/headernametable.h"
#include "mapping/namematcher.h"

#include <QTest>

namespace {
// "header=Field" for each pair, in the order the rows would be added.
QStringList PairTexts(const FieldMappingList &pairs, const FieldList &columns)
{
    // A pair holds positions, so the column list and FieldCatalogue::NameOf turn it into text that
    // a failing test can show. A label column of 0 or more adds its header after a slash, as in
    // "Phone 1 - Value=Custom Phone/Phone 1 - Type"; a negative one adds nothing.
    QStringList texts;
    for (const FieldMapping &pair : pairs)
        texts.append(columns.at(pair.nExcelField).strName + u'=' + FieldCatalogue::NameOf(pair.nVcardField) +
                     (pair.nLabelColumn >= 0 ? u'/' + columns.at(pair.nLabelColumn).strName : QString()));
    return texts;
}

// Turns one literal into a list, so a header with a comma in it cannot be written this way.
// Nothing is trimmed.
QStringList Split(const char *commaSeparated)
{
    // Empty parts are kept: "Screen Name," gives "Screen Name" and an empty header, which the
    // trailing delimiter case needs.
    return QString::fromUtf8(commaSeparated).split(u',');
}
} // namespace

// Qt Test calls the private slots in the order declared. A slot whose name is that of a test plus
// "_data" runs first and fills the table, and the test then runs once for each row, so both names
// must change together.
class TestNameMatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldPairHeaderRowsOfEachStyle_data();
    void shouldPairHeaderRowsOfEachStyle();
    void shouldLeaveNearMissesFree_data();
    void shouldLeaveNearMissesFree();
    // Has no data slot, because the mapped flags are set by hand on one pair of lists.
    void shouldPairOnlyFreeColumnsWithFreeFields();
    void builtinTableHasNoProblems();
    void tableShouldReportUnknownFieldsAndHeadersNamingTwoFields();
};

// Each row gives the headers in column order and then the pairs expected, also in column order.
// Headers left out of the second list must stay unpaired, so a newly recognised header can break a
// row here without being wrong in itself.
void TestNameMatcher::shouldPairHeaderRowsOfEachStyle_data()
{
    // QFETCH finds these columns by name and type, and each row has to stream its two lists in
    // this same order.
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("expected");

    // An address book's full CSV export header row, in its own order.
    QTest::newRow("outlook-style")
        << Split("Title,First Name,Middle Name,Last Name,Suffix,Company,Department,Job Title,Business Street,"
                 "Business Street 2,Business Street 3,Business City,Business State,Business Postal Code,"
                 "Business Country/Region,Home Street,Home Street 2,Home Street 3,Home City,Home State,"
                 "Home Postal Code,Home Country/Region,Other Street,Other Street 2,Other Street 3,Other City,"
                 "Other State,Other Postal Code,Other Country/Region,Assistant's Phone,Business Fax,Business Phone,"
                 "Business Phone 2,Callback,Car Phone,Company Main Phone,Home Fax,Home Phone,Home Phone 2,ISDN,"
                 "Mobile Phone,Other Fax,Other Phone,Pager,Primary Phone,Radio Phone,TTY/TDD Phone,Telex,Account,"
                 "Anniversary,Assistant's Name,Billing Information,Birthday,Business Address PO Box,Categories,"
                 "Children,Directory Server,E-mail Address,E-mail Type,E-mail Display Name,E-mail 2 Address,"
                 "E-mail 2 Type,E-mail 2 Display Name,E-mail 3 Address,E-mail 3 Type,E-mail 3 Display Name,Gender,"
                 "Government ID Number,Hobby,Home Address PO Box,Initials,Internet Free Busy,Keywords,Language,"
                 "Location,Manager's Name,Mileage,Notes,Office Location,Organizational ID Number,"
                 "Other Address PO Box,Priority,Private,Profession,Referred By,Sensitivity,Spouse,User 1,User 2,"
                 "User 3,User 4,Web Page")
        << Split("Title=Prefix,First Name=FirstName,Middle Name=Middle Name,Last Name=Last Name,Suffix=Suffix,"
                 "Company=Company,Department=Department,Job Title=Job Title,Business Street=Business Street,"
                 "Business City=Business City,Business State=Business State,"
                 "Business Postal Code=Business Postal Code,Business Country/Region=Business Country,"
                 "Home Street=Home Street,Home City=Home City,Home State=Home State,"
                 "Home Postal Code=Home Postal Code,Home Country/Region=Home Country,Other Street=Other Street,"
                 "Other City=Other City,Other State=Other State,Other Postal Code=Other Postal Code,"
                 "Other Country/Region=Other Country,Assistant's Phone=Assistant Number,"
                 "Business Fax=Business Fax,Business Phone=Business Number,Business Phone 2=Business Number 2,"
                 "Callback=CallBack Number,Car Phone=Car Number,Company Main Phone=Company Number,"
                 "Home Fax=Home Fax,Home Phone=Home Number,Home Phone 2=Home Number 2,ISDN=ISDN Number,"
                 "Mobile Phone=Mobile Number,Other Fax=Other Fax,Other Phone=Other Number,Pager=pager Number,"
                 "Primary Phone=Primary Number,Radio Phone=Radio Number,TTY/TDD Phone=TTY/TDD Number,"
                 "Telex=Telex Number,Anniversary=Anniversary,Assistant's Name=Assistant's Name,Birthday=Birthday,"
                 "Categories=Categories,E-mail Address=Email Address,E-mail 2 Address=Email Address2,E-mail 3 "
                 "Address=Email Address3,"
                 "Manager's Name=Manager's Name,Notes=Notes,Office Location=Office Address,"
                 "Profession=Profession,Spouse=Spouse/Partner Name,Web Page=WebPage Address");

    // Phones, e-mails, addresses, web pages, relations and events take their
    // kind from a type column beside them: each value with its kind column is
    // one source (the field after "/" is the kind's), whose rows' kinds decide.
    QTest::newRow("google-style")
        << Split("Name,Given Name,Additional Name,Family Name,Yomi Name,Given Name Yomi,Additional Name Yomi,"
                 "Family Name Yomi,Name Prefix,Name Suffix,Initials,Nickname,Short Name,Maiden Name,Birthday,"
                 "Gender,Location,Billing Information,Directory Server,Mileage,Occupation,Hobby,Sensitivity,"
                 "Priority,Subject,Notes,Language,Photo,Group Membership,E-mail 1 - Type,E-mail 1 - Value,"
                 "E-mail 2 - Type,E-mail 2 - Value,IM 1 - Type,IM 1 - Service,IM 1 - Value,Phone 1 - Type,"
                 "Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Address 1 - Type,Address 1 - Formatted,"
                 "Address 1 - Street,Address 1 - City,Address 1 - PO Box,Address 1 - Region,"
                 "Address 1 - Postal Code,Address 1 - Country,Address 1 - Extended Address,Organization 1 - Type,"
                 "Organization 1 - Name,Organization 1 - Yomi Name,Organization 1 - Title,"
                 "Organization 1 - Department,Organization 1 - Symbol,Organization 1 - Location,"
                 "Organization 1 - Job Description,Relation 1 - Type,Relation 1 - Value,Website 1 - Type,"
                 "Website 1 - Value,Event 1 - Type,Event 1 - Value")
        << Split("Name=Full Name,Given Name=FirstName,Additional Name=Middle Name,Family Name=Last Name,"
                 "Name Prefix=Prefix,Name Suffix=Suffix,Nickname=Nick Name,Birthday=Birthday,Occupation=Profession,"
                 "Notes=Notes,Group Membership=Categories,E-mail 1 - Value=Custom Email/E-mail 1 - Type,"
                 "E-mail 2 - Value=Custom Email/E-mail 2 - Type,IM 1 - Value=IMAddress,"
                 "Phone 1 - Value=Custom Phone/Phone 1 - Type,Phone 2 - Value=Custom Phone/Phone 2 - Type,"
                 "Address 1 - Formatted=Other Address/Address 1 - Type,"
                 "Address 1 - Street=Other Street/Address 1 - Type,Address 1 - City=Other City/Address 1 - Type,"
                 "Address 1 - Region=Other State/Address 1 - Type,"
                 "Address 1 - Postal Code=Other Postal Code/Address 1 - Type,"
                 "Address 1 - Country=Other Country/Address 1 - Type,Organization 1 - Name=Company,"
                 "Organization 1 - Title=Job Title,Organization 1 - Department=Department,"
                 "Relation 1 - Value=Custom Relation/Relation 1 - Type,"
                 "Website 1 - Value=Custom Web Page/Website 1 - Type,Event 1 - Value=Custom Date/Event 1 - Type");

    // Here the kind columns end in "Label" instead of "Type" and the organisation headers carry no
    // number. There is no whole name column, so the name parts are paired alone, while "File As",
    // "Photo" and the phonetic names stay free.
    QTest::newRow("google-style, newer")
        << Split("First Name,Middle Name,Last Name,Phonetic First Name,Phonetic Middle Name,Phonetic Last Name,"
                 "Name Prefix,Name Suffix,Nickname,File As,Organization Name,Organization Title,"
                 "Organization Department,Birthday,Notes,Photo,Labels,E-mail 1 - Label,E-mail 1 - Value,"
                 "E-mail 2 - Label,E-mail 2 - Value,E-mail 3 - Label,E-mail 3 - Value,Phone 1 - Label,"
                 "Phone 1 - Value,Address 1 - Label,Address 1 - Formatted,Address 1 - Street,Address 1 - City,"
                 "Website 1 - Label,Website 1 - Value,Event 1 - Label,Event 1 - Value")
        << Split("First Name=FirstName,Middle Name=Middle Name,Last Name=Last Name,Name Prefix=Prefix,"
                 "Name Suffix=Suffix,Nickname=Nick Name,Organization Name=Company,Organization Title=Job Title,"
                 "Organization Department=Department,Birthday=Birthday,Notes=Notes,Labels=Categories,"
                 "E-mail 1 - Value=Custom Email/E-mail 1 - Label,E-mail 2 - Value=Custom Email/E-mail 2 - Label,"
                 "E-mail 3 - Value=Custom Email/E-mail 3 - Label,Phone 1 - Value=Custom Phone/Phone 1 - Label,"
                 "Address 1 - Formatted=Other Address/Address 1 - Label,"
                 "Address 1 - Street=Other Street/Address 1 - Label,Address 1 - City=Other City/Address 1 - Label,"
                 "Website 1 - Value=Custom Web Page/Website 1 - Label,Event 1 - Value=Custom Date/Event 1 - Label");

    // The header row of the corpus's tb_export.csv. Its "Home Address" is the
    // first street line ("Home Address 2" is the second), not a whole address.
    QTest::newRow("thunderbird-style")
        << Split("First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Screen Name,Work Phone,"
                 "Home Phone,Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,"
                 "Home State,Home ZipCode,Home Country,Work Address,Work Address 2,Work City,Work State,"
                 "Work ZipCode,Work Country,Job Title,Department,Organization,Web Page 1,Web Page 2,Birth Year,"
                 "Birth Month,Birth Day,Custom 1,Custom 2,Custom 3,Custom 4,Notes")
        << Split("First Name=FirstName,Last Name=Last Name,Display Name=Full Name,Nickname=Nick Name,"
                 "Primary Email=Email Address,Secondary Email=Email Address2,Screen Name=IMAddress,"
                 "Work Phone=Business Number,Home Phone=Home Number,Fax Number=Other Fax,"
                 "Pager Number=pager Number,Mobile Number=Mobile Number,Home Address=Home Street,"
                 "Home City=Home City,Home State=Home State,Home ZipCode=Home Postal Code,"
                 "Home Country=Home Country,Work Address=Business Street,Work City=Business City,"
                 "Work State=Business State,Work ZipCode=Business Postal Code,Work Country=Business Country,"
                 "Job Title=Job Title,Department=Department,Organization=Company,Web Page 1=WebPage Address,"
                 "Birth Year=Birth Year,Birth Month=Birth Month,Birth Day=Birth Day,Notes=Notes");

    // basic_addressbook.csv: the row ends with a delimiter, so the last column has no name.
    QTest::newRow("thunderbird-style, trailing empty header")
        << Split("First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Work Phone,Notes,"
                 "Screen Name,")
        << Split("First Name=FirstName,Last Name=Last Name,Display Name=Full Name,Nickname=Nick Name,"
                 "Primary Email=Email Address,Secondary Email=Email Address2,Work Phone=Business Number,"
                 "Notes=Notes,Screen Name=IMAddress");

    // "Birth Day" is the day of the month, beside a year or a month column
    // or alone; "Birthday" written whole is the whole date.
    QTest::newRow("split birthday")
        << Split("Name,Birth Day,Birth Month,Birth Year,Birthday")
        << Split("Name=Full Name,Birth Day=Birth Day,Birth Month=Birth Month,Birth Year=Birth Year,Birthday=Birthday");
    // Without a month or year beside it the header still means the day, so a date parser is not
    // handed a bare number such as 14.
    QTest::newRow("lone birth day") << Split("Name,Birth Day") << Split("Name=Full Name,Birth Day=Birth Day");
    // The German word covers both meanings. With year and month columns beside it, "Geburtstag" is
    // the day of the month.
    QTest::newRow("split birthday, German")
        << Split("Vorname,Nachname,Geburtsjahr,Geburtsmonat,Geburtstag")
        << Split("Vorname=FirstName,Nachname=Last Name,Geburtsjahr=Birth Year,Geburtsmonat=Birth Month,"
                 "Geburtstag=Birth Day");
    // The same word with no year or month column is the whole date, unlike the English "Birth
    // Day", which stays a day when alone.
    QTest::newRow("German birthday alone")
        << Split("Vorname,Nachname,Geburtstag") << Split("Vorname=FirstName,Nachname=Last Name,Geburtstag=Birthday");

    // An address that says no kind is the untyped one, never home or work.
    QTest::newRow("plain")
        << Split("Name,Email,Phone,Mobile,Company,Address,City,ZIP,Country,Birthday")
        << Split("Name=Full Name,Email=Email Address,Phone=Primary Number,Mobile=Mobile Number,Company=Company,"
                 "Address=Other Street,City=Other City,ZIP=Other Postal Code,Country=Other Country,"
                 "Birthday=Birthday");
    // Synonyms lead to the same untyped fields as the plain spellings: "Postcode" ends where "ZIP"
    // does, and "Cell" where "Mobile" does.
    QTest::newRow("plain, other spellings")
        << Split("Surname,Forename,E-mail,Cell,Organisation,Street,Postcode,DOB,Website,Comments")
        << Split("Surname=Last Name,Forename=FirstName,E-mail=Email Address,Cell=Mobile Number,"
                 "Organisation=Company,Street=Other Street,Postcode=Other Postal Code,DOB=Birthday,"
                 "Website=WebPage Address,Comments=Notes");
    // "Home Address" is the street line beside a home city, else the whole address.
    QTest::newRow("home address beside its city")
        << Split("Full Name,Home Address,Home City")
        << Split("Full Name=Full Name,Home Address=Home Street,Home City=Home City");
    // A country does not split the address: "Home Address" stays the whole address here, though
    // "Home City" in its place makes it the street line.
    QTest::newRow("home address alone")
        << Split("Full Name,Home Address,Home Country")
        << Split("Full Name=Full Name,Home Address=Home Address,Home Country=Home Country");

    // Two headers for one field: the first column gets it, the other stays free.
    QTest::newRow("csvw_test003.csv") << Split("Surname,FamilyName") << Split("Surname=Last Name");
    // Further e-mail columns hold further addresses.
    QTest::newRow("three e-mail columns, three spellings")
        << Split("E-mail,Email Address,EMAIL,Notes,Mail")
        << Split("E-mail=Email Address,Email Address=Email Address2,EMAIL=Email Address3,Notes=Notes");

    // Name words read beside the other name columns.
    QTest::newRow("german name beside vorname is the surname")
        << Split("Name,Vorname") << Split("Name=Last Name,Vorname=FirstName");
    // "Vorname" stands first and takes FirstName, so "First Name" finds its field used and stays
    // free. The extra column must not change the reading of "Name" as the surname.
    QTest::newRow("german name beside vorname and first name")
        << Split("Name,Vorname,First Name") << Split("Name=Last Name,Vorname=FirstName");
    // With both parts present, "Name" cannot be either of them, which leaves the whole name.
    QTest::newRow("name beside both parts is the whole name")
        << Split("Name,Given Name,Family Name") << Split("Name=Full Name,Given Name=FirstName,Family Name=Last Name");
    // Beside a surname alone, "Name" might be the first name or the whole name, so it is left for
    // the user to pair.
    QTest::newRow("name beside a surname only says nothing") << Split("Name,Last Name") << Split("Last Name=Last Name");
    // Compare "Name,Vorname" above: the German partner settles "Name" as the surname, while the
    // English "Given Name" leaves it open and the column unpaired.
    QTest::newRow("english name beside a first name may be either")
        << Split("Name,Given Name,Email") << Split("Given Name=FirstName,Email=Email Address");
    // "Nom" is the surname once "Prénom" supplies the first name. The accented letters also show
    // that headers are matched as Unicode text.
    QTest::newRow("french nom beside prénom") << Split("Nom,Prénom") << Split("Nom=Last Name,Prénom=FirstName");
    // Spanish goes the other way from French: beside the surnames, "Nombre" is the first name.
    QTest::newRow("spanish nombre beside apellidos")
        << Split("Nombre,Apellidos") << Split("Nombre=FirstName,Apellidos=Last Name");
    // With no surname column to set it apart, "Nombre" holds the whole name.
    QTest::newRow("spanish nombre alone")
        << Split("Nombre,Teléfono") << Split("Nombre=Full Name,Teléfono=Primary Number");
    // "Nome" follows the Spanish pattern, not the French one, although it looks close to "Nom".
    QTest::newRow("italian nome beside cognome") << Split("Nome,Cognome") << Split("Nome=FirstName,Cognome=Last Name");

    // Title is a prefix only among the name parts of an Outlook-shaped row;
    // beside a salutation it is the job.
    QTest::newRow("title among outlook's name parts")
        << Split("Title,First Name,Middle Name,Last Name,Suffix,E-mail Address")
        << Split("Title=Prefix,First Name=FirstName,Middle Name=Middle Name,Last Name=Last Name,Suffix=Suffix,"
                 "E-mail Address=Email Address");
    // "Salutation" already fills Prefix, which frees "Title" to mean the job. "Account Name" is
    // the company here, whereas "Account" in the long Outlook row stays free.
    QTest::newRow("title beside a salutation")
        << Split("Salutation,First Name,Last Name,Title,Account Name")
        << Split("Salutation=Prefix,First Name=FirstName,Last Name=Last Name,Title=Job Title,Account Name=Company");
    // Neither an Outlook-like run of name parts nor a salutation is present, so "Title" stays free
    // rather than risk a wrong field.
    QTest::newRow("title in a plain sheet") << Split("Name,Title,Company") << Split("Name=Full Name,Company=Company");
    // "Anrede" stays free in this short row, while its English counterpart "Salutation" is taken
    // as the prefix even when it stands alone.
    QTest::newRow("anrede outside outlook's row")
        << Split("Anrede,Vorname,Nachname") << Split("Vorname=FirstName,Nachname=Last Name");

    // Address words and the parts that need another part beside them.
    QTest::newRow("region beside a city") << Split("City,Region") << Split("City=Other City,Region=Other State");
    // A country is not enough to make "Region" a state; the case before needed a city.
    QTest::newRow("region beside a country only") << Split("Country,Region") << Split("Country=Other Country");
    // Without a city or street column, "Address" goes to the whole address field. In the "plain"
    // row a "City" column turns the same header into the street line.
    QTest::newRow("address beside a postcode only is the whole address")
        << Split("Address,Postcode") << Split("Address=Other Address,Postcode=Other Postal Code");
    // The street field belongs to "Street", so "Address" must be the whole address even though a
    // city is present.
    QTest::newRow("address beside a street column is the whole address")
        << Split("Address,Street,City") << Split("Address=Other Address,Street=Other Street,City=Other City");
    // The city rule for "Home Address" holds for work addresses too, and "Work" leads to the
    // Business fields.
    QTest::newRow("work address beside a work city")
        << Split("Work Address,Work City") << Split("Work Address=Business Street,Work City=Business City");
    // "REGION" has no city beside it and "CC" is not taken for a country, so the address column is
    // the one pair in this row.
    QTest::newRow("mailchimp region and country code")
        << Split("Email Address,MEMBER_RATING,OPTIN_TIME,CC,REGION,TIMEZONE") << Split("Email Address=Email Address");
    // Equal headers are separate columns, not duplicates to drop: the second one gets the next
    // e-mail field.
    QTest::newRow("two plain email columns")
        << Split("Email,Email") << Split("Email=Email Address,Email=Email Address2");

    // These rows are built from the catalogue itself, so a field added there is covered without a
    // new line here.
    QStringList catalogueNames;
    QStringList cataloguePairs;
    // Every field appears at once, so the test also shows that no name is drawn to another field
    // by its neighbours, for example "Birth Day" beside "Birthday".
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
        catalogueNames.append(FieldCatalogue::NameOf(i));
        // Each name must lead back to its own field, at the same position in the row.
        cataloguePairs.append(FieldCatalogue::NameOf(i) + u'=' + FieldCatalogue::NameOf(i));
    }
    // A header that is exactly a field's display name has to win over any meaning the word has
    // elsewhere.
    QTest::newRow("the catalogue's own names") << catalogueNames << cataloguePairs;
    QStringList loudNames;
    // Only the headers are changed to capitals; the field names on the right of the pairs stay as
    // the catalogue writes them.
    for (const QString &name : catalogueNames)
        loudNames.append(name.toUpper());
    // Built by index so that the capital header at position i is set against field i.
    QStringList loudPairs;
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i)
        loudPairs.append(loudNames.at(i) + u'=' + FieldCatalogue::NameOf(i));
    // Matching must ignore case for the complete catalogue, including a name such as "pager
    // Number" that does not begin with a capital.
    QTest::newRow("the catalogue's names in capitals") << loudNames << loudPairs;
}

// Compares complete lists, so a missing pair, an extra pair, a wrong label column and a changed
// order all fail the row.
void TestNameMatcher::shouldPairHeaderRowsOfEachStyle()
{
    QFETCH(QStringList, headers);
    QFETCH(QStringList, expected);
    // Kept in a variable because the pairs refer to it by position and PairTexts needs the same
    // list to name them.
    const FieldList columns = ColumnsOf(headers);
    QCOMPARE(PairTexts(MatchByName(columns, Catalogue()), columns), expected);
}

// Each row is a single header with no neighbours, so these cases show what the words say by
// themselves. An empty second value means that no pair may be made.
void TestNameMatcher::shouldLeaveNearMissesFree_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("field"); // empty: stays free

    // A kind column is no source of its own; in the full rows it appears as the label of its value
    // column.
    QTest::newRow("type column") << "Phone 1 - Type"
                                 << "";
    // The kind column is missing here, so nothing tells home from work or mobile. With "Phone 1 -
    // Type" beside it the same header becomes Custom Phone.
    QTest::newRow("value of a typed phone") << "Phone 1 - Value"
                                            << "";
    // As for the phone: beside "Address 1 - Type" this is Other Street, and without it the column
    // stays free.
    QTest::newRow("street of a typed address") << "Address 1 - Street"
                                               << "";
    // Shares its first word with the e-mail address but holds a name, so it must not land in an
    // address field.
    QTest::newRow("e-mail display name") << "E-mail Display Name"
                                         << "";
    QTest::newRow("e-mail type") << "E-mail Type"
                                 << "";
    // The number does not lead to the first street field. Phones differ: "Business Phone 2" has a
    // field of its own and is paired in the Outlook row.
    QTest::newRow("second street line") << "Business Street 2"
                                        << "";
    // Must not be read as a second whole address, nor as the first street line.
    QTest::newRow("second home address line") << "Home Address 2"
                                              << "";
    QTest::newRow("second web page") << "Web Page 2"
                                     << "";
    // Numbered e-mail headers are expected to find a field up to 3, as in "E-mail 3 Address"; 4
    // must not fall back to an earlier one.
    QTest::newRow("fourth e-mail") << "E-mail 4 Address"
                                   << "";
    // A part of a split date is that part, never the whole date.
    QTest::newRow("year of the birthday only") << "Birth Year"
                                               << "Birth Year";
    // The single header gives the same result as the "lone birth day" row above.
    QTest::newRow("birth day on its own") << "Birth Day"
                                          << "Birth Day";
    // Headers are not reduced to a stem, so the plural is a different word.
    QTest::newRow("plural") << "Addresses"
                            << "";
    // The whole header has to match; containing "Company" is not enough.
    QTest::newRow("word inside another") << "Company Logo"
                                         << "";
    // Empty headers do occur, for instance after a trailing delimiter, and must not match some
    // empty entry.
    QTest::newRow("empty") << ""
                           << "";
    // Since punctuation may be left out of a header, one made of nothing else is close to empty
    // and has to be treated as such.
    QTest::newRow("punctuation only") << " - / "
                                      << "";
    // The neighbours decide this word: Prefix among Outlook's name parts, Job Title beside a
    // salutation, nothing here.
    QTest::newRow("title alone says neither prefix nor job") << "Title"
                                                             << "";
    QTest::newRow("salutation is the prefix") << "Salutation"
                                              << "Prefix";
    // The reading as a surname needs "Vorname" beside it.
    QTest::newRow("german name alone is the whole name") << "Name"
                                                         << "Full Name";
    // These are the wide forms of the letters in "Email", which have code points of their own and
    // must compare equal to the plain ones.
    QTest::newRow("full-width letters") << QString::fromUtf8("\uFF25\uFF4D\uFF41\uFF49\uFF4C") << "Email Address";
    // The accent is a separate combining character after the "e", so the text differs in code
    // points from "Prénom" typed with one letter.
    QTest::newRow("decomposed accent") << QString::fromUtf8("Pre\u0301nom") << "FirstName";
    QTest::newRow("region alone") << "Region"
                                  << "";
    // With no kind given, the untyped field is used rather than Home Fax or Business Fax.
    QTest::newRow("fax says no kind") << "Fax"
                                      << "Other Fax";
    QTest::newRow("city says no kind") << "City"
                                       << "Other City";
    QTest::newRow("job title") << "Job Title"
                               << "Job Title";
    // Unlike a bare "Title", the organisation in the header settles the meaning, and no type
    // column is needed as it is for phones.
    QTest::newRow("organisation title") << "Organization 1 - Title"
                                        << "Job Title";
    // Covers spaces at both ends and several in the middle, besides mixed case.
    QTest::newRow("case and spaces") << "  jOB   tItLe "
                                     << "Job Title";
    QTest::newRow("e-mail written apart") << "E Mail"
                                          << "Email Address";
    // Underscores separate words as spaces do, and the number at the end picks the second address
    // field.
    QTest::newRow("e_mail") << "e_mail_2"
                            << "Email Address2";
    // Names run together, with the number attached, still have to match.
    QTest::newRow("catalogue name without space") << "EmailAddress2"
                                                  << "Email Address2";
    // The apostrophe of "Assistant's" may be missing, as exports often drop it.
    QTest::newRow("apostrophe left out") << "Assistants Phone"
                                         << "Assistant Number";
    QTest::newRow("slash left out") << "TTY TDD Number"
                                    << "TTY/TDD Number";
    QTest::newRow("lower-case catalogue name") << "Pager Number"
                                               << "pager Number";
    // A non-breaking space looks like an ordinary one on screen but is another character, so it
    // needs its own case.
    QTest::newRow("non-breaking space") << QString::fromUtf8("Mobile\u00a0Phone") << "Mobile Number";
}

void TestNameMatcher::shouldLeaveNearMissesFree()
{
    QFETCH(QString, header);
    QFETCH(QString, field);
    const FieldList columns = ColumnsOf({header});
    const FieldMappingList pairs = MatchByName(columns, Catalogue());
    // No pair gives a null QString, which compares equal to the empty text in the data, so one
    // comparison serves both kinds of row. Only the first pair is looked at, since there is one
    // column.
    QCOMPARE(pairs.isEmpty() ? QString() : FieldCatalogue::NameOf(pairs.constFirst().nVcardField), field);
}

void TestNameMatcher::shouldPairOnlyFreeColumnsWithFreeFields()
{
    // Two e-mail spellings are included to show that the numbering of the address fields still
    // works when other columns are skipped.
    FieldList columns = ColumnsOf(Split("First Name,Email,Mobile,E-mail,Last Name"));
    FieldList fields = Catalogue();
    columns[0].bMapped = true; // paired with "Company" by the user
    // Position 7 is the "Company" field named above. Both ends of the user's pair are marked, as
    // they would be in use.
    fields[7].bMapped = true;
    // The column "Mobile" is free but its field is not, so the column has to stay unpaired and
    // must not be given a neighbouring phone field.
    fields[39].bMapped = true; // "Mobile Number" paired with some other column

    const FieldMappingList pairs = MatchByName(columns, fields);
    // "First Name" is absent because its column is taken, "Mobile" because its field is. The
    // remaining three keep their column order.
    QCOMPARE(PairTexts(pairs, columns), Split("Email=Email Address,E-mail=Email Address2,Last Name=Last Name"));
    // The lists themselves are the caller's to mark.
    QCOMPARE(columns.at(1).bMapped, false);
    // The matcher reports pairs and leaves the flags alone, so whoever adds the rows has to set
    // them before matching again.
    QCOMPARE(fields.at(8).bMapped, false);
}

void TestNameMatcher::builtinTableHasNoProblems()
{
    // Guards edits to the shipped table: a misspelt field or a header listed under two fields
    // shows up here. Comparing lists prints the problem texts on failure.
    QCOMPARE(HeaderNameTable::Builtin().Problems(), QStringList());
}

void TestNameMatcher::tableShouldReportUnknownFieldsAndHeadersNamingTwoFields()
{
    // The input holds one mistake of each kind: "Cell" under two fields, "Fax Machine" that is no
    // field, "Last Name" claimed by Home Fax although it is a field's own name, and a second table
    // with no source.
    const HeaderNameTable table = HeaderNameTable::FromJson(R"({
        "plain": [{
            "language": "en",
            "source": "a test",
            "fields": {
                "Mobile Number": ["Handset", "Cell"],
                "Car Number": ["Cell"],
                "Fax Machine": ["Telefax"],
                "Home Fax": ["Last Name"]
            }
        }, {
            "language": "xx",
            "fields": {}
        }]
    })");
    // Mistakes are collected, not fatal: loading goes on, and the good entries are checked below.
    QCOMPARE(table.Problems().size(), 4); // and the table without a source
    // A header keeps one meaning; a display name keeps its own field.
    const int cell = table.FieldOf(QStringLiteral("Cell"));
    // 39 is Mobile Number and 48 is Car Number. Either is accepted, because the test fixes that
    // one meaning survives but not which.
    QVERIFY2(cell == 39 || cell == 48, qPrintable(QString::number(cell)));
    QCOMPARE(table.FieldOf(QStringLiteral("Handset")), 39);
    // Position 1 is the Last Name field itself, so the entry under Home Fax did not override it.
    QCOMPARE(table.FieldOf(QStringLiteral("Last Name")), 1);
    // The header of an unknown field leads nowhere, and -1 stands for no field.
    QCOMPARE(table.FieldOf(QStringLiteral("Telefax")), -1);

    // Without a usable table the display names still match.
    const HeaderNameTable broken = HeaderNameTable::FromJson("{ not json");
    // Unreadable JSON counts as a single problem and still yields a table that can be asked.
    QCOMPARE(broken.Problems().size(), 1);
    QCOMPARE(broken.FieldOf(QStringLiteral("Notes")), 59);
    // "Cell" is known through table entries and not as a display name. The result -1 also shows
    // that a broken table does not quietly fall back to the built-in one.
    QCOMPARE(broken.FieldOf(QStringLiteral("Cell")), -1);
}

// Runs with a QCoreApplication and no GUI, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNameMatcher)
#include "tst_namematcher.moc"
