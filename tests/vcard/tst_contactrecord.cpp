/*
 * Checks that the catalogue's field names, the integer indexes and the string members of a contact
 * record agree with each other. One test goes from a name through its index to the expected
 * member, another shows that the indexes and members pair off one to one, and the rest cover
 * indexes out of range and Reset. The tests compare addresses where the question is which member
 * was reached, and contents only where values were written first. Each test builds its own record,
 * so their order does not matter.
 */
#include <QSet>
#include <QTest>

#include "contact/contactrecord.h"
#include "contact/fieldcatalogue.h"

class TestContactRecord : public QObject {
    Q_OBJECT

private slots:
    void shouldReachMemberByCatalogueName_data();
    void shouldReachMemberByCatalogueName();
    void shouldGiveEveryIndexItsOwnMember();
    void shouldGiveNoMemberOutsideCatalogue_data();
    void shouldGiveNoMemberOutsideCatalogue();
    void shouldEmptyEveryMemberOnReset();
};

using Member = QString ContactRecord::*;
// A test table stores its cells by meta type, so without this the member pointer could not be a
// column or be read by QFETCH.
Q_DECLARE_METATYPE(Member)

void TestContactRecord::shouldReachMemberByCatalogueName_data()
{
    QTest::addColumn<QString>("catalogueName");
    QTest::addColumn<Member>("member");

    // Keyed by the catalogue's names, so a shifted catalogue or a swapped
    // row in the record's index table both show here.
    const std::pair<const char *, Member> pairs[] = {
        {"Email Address", &ContactRecord::m_strEmail1},
        {"Email Address2", &ContactRecord::m_strEmail2},
        {"Email Address3", &ContactRecord::m_strEmail3},
        {"Assistant's Name", &ContactRecord::m_strAssistantName},
        {"Assistant Number", &ContactRecord::m_strAssistantPhone},
        {"Birthday", &ContactRecord::m_strBirthday},
        {"Business Address", &ContactRecord::m_strBusinessAddress},
        {"Business City", &ContactRecord::m_strBusinessCity},
        {"Business Country", &ContactRecord::m_strBusinessCountry},
        {"Business Fax", &ContactRecord::m_strBusinessFax},
        {"WebPage Address", &ContactRecord::m_strWebPage},
        {"Business Number", &ContactRecord::m_strBusinessPhone},
        {"Business Number 2", &ContactRecord::m_strBusinessPhone2},
        {"Business Postal Code", &ContactRecord::m_strBusinessPostalCode},
        {"Business State", &ContactRecord::m_strBusinessState},
        {"Business Street", &ContactRecord::m_strBusinessStreet},
        {"CallBack Number", &ContactRecord::m_strCallbackPhone},
        {"Car Number", &ContactRecord::m_strCarPhone},
        {"Company Number", &ContactRecord::m_strCompanyPhone},
        {"Company", &ContactRecord::m_strCompany},
        {"Department", &ContactRecord::m_strDepartment},
        {"Prefix", &ContactRecord::m_strPrefix},
        {"FirstName", &ContactRecord::m_strFirstName},
        {"Full Name", &ContactRecord::m_strFullName},
        {"Home Address", &ContactRecord::m_strHomeAddress},
        {"Home City", &ContactRecord::m_strHomeCity},
        {"Home Country", &ContactRecord::m_strHomeCountry},
        {"Home Fax", &ContactRecord::m_strHomeFax},
        {"Home Number", &ContactRecord::m_strHomePhone},
        {"Home Number 2", &ContactRecord::m_strHomePhone2},
        {"Home Postal Code", &ContactRecord::m_strHomePostalCode},
        {"Home State", &ContactRecord::m_strHomeState},
        {"Home Street", &ContactRecord::m_strHomeStreet},
        {"ISDN Number", &ContactRecord::m_strIsdn},
        {"Job Title", &ContactRecord::m_strJobTitle},
        {"Manager's Name", &ContactRecord::m_strManagerName},
        {"Middle Name", &ContactRecord::m_strMiddleName},
        {"Mobile Number", &ContactRecord::m_strMobilePhone},
        {"Nick Name", &ContactRecord::m_strNickName},
        {"Office Address", &ContactRecord::m_strOfficeAddress},
        {"Other Address", &ContactRecord::m_strOtherAddress},
        {"Other City", &ContactRecord::m_strOtherCity},
        {"Other Country", &ContactRecord::m_strOtherCountry},
        {"Other Number", &ContactRecord::m_strOtherPhone},
        {"Other Fax", &ContactRecord::m_strOtherFax},
        {"Other Postal Code", &ContactRecord::m_strOtherPostalCode},
        {"Other State", &ContactRecord::m_strOtherState},
        {"Other Street", &ContactRecord::m_strOtherStreet},
        {"pager Number", &ContactRecord::m_strPager},
        {"Primary Number", &ContactRecord::m_strPrimaryPhone},
        {"Profession", &ContactRecord::m_strProfession},
        {"Radio Number", &ContactRecord::m_strRadioPhone},
        {"Spouse/Partner Name", &ContactRecord::m_strSpouse},
        {"Suffix", &ContactRecord::m_strSuffix},
        {"Last Name", &ContactRecord::m_strLastName},
        {"Telex Number", &ContactRecord::m_strTelex},
        {"TTY/TDD Number", &ContactRecord::m_strTtyTddPhone},
        {"IMAddress", &ContactRecord::m_strIMAddress},
        {"Anniversary", &ContactRecord::m_strAnniversary},
        {"Notes", &ContactRecord::m_strNotes},
    };
    for (const auto &[name, member] : pairs)
        QTest::newRow(name) << QString::fromUtf8(name) << member;
}

void TestContactRecord::shouldReachMemberByCatalogueName()
{
    QFETCH(QString, catalogueName);
    QFETCH(Member, member);

    // Stays -1 when no name matches, and the check after the loop then reports the missing name
    // instead of a puzzling pointer mismatch. The loop runs to the end, so of two equal names the
    // later index would win.
    int index = -1;
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
        if (FieldCatalogue::NameOf(i) == catalogueName)
            index = i;
    }
    QVERIFY2(index >= 0, qPrintable(catalogueName + " is not in the catalogue"));

    ContactRecord record;
    // Compares addresses, not text: the strings of a fresh record hold nothing to tell them apart,
    // so a wrong member would pass a comparison of contents.
    QCOMPARE(record.FieldForIndex(index), &(record.*member));
    const ContactRecord &constRecord = record;
    // The const overload is separate code to the caller and must lead to the same member of the
    // same object.
    QCOMPARE(constRecord.FieldForIndex(index), &(record.*member));
}

void TestContactRecord::shouldGiveEveryIndexItsOwnMember()
{
    ContactRecord record;
    // A set keeps one copy of equal pointers, so two indexes that share a member leave it with 59
    // entries instead of 60.
    QSet<const QString *> members;
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
        const QString *member = record.FieldForIndex(i);
        // Checked before the insert, since a single null pointer would count as one more distinct
        // entry and hide the gap.
        QVERIFY2(member, qPrintable(QString::number(i)));
        members.insert(member);
    }
    // 60 distinct members of a record that has exactly 60: one-to-one.
    QCOMPARE(members.size(), FieldCatalogue::kFieldCount);
    // Backs the claim of exactly 60 by size. A QString member added without a catalogue entry
    // would make the record 61 strings large and fail here.
    QCOMPARE(sizeof(ContactRecord), FieldCatalogue::kFieldCount * sizeof(QString));
}

void TestContactRecord::shouldGiveNoMemberOutsideCatalogue_data()
{
    QTest::addColumn<int>("index");
    // -1 and 60 are the nearest neighbours of the valid range 0 to 59, and the two limits of int
    // catch a range check that goes wrong at the extremes. The 60 is written out, so it has to
    // change along with the field count.
    QTest::newRow("-1") << -1;
    QTest::newRow("60") << 60;
    QTest::newRow("int min") << std::numeric_limits<int>::min();
    QTest::newRow("int max") << std::numeric_limits<int>::max();
}

void TestContactRecord::shouldGiveNoMemberOutsideCatalogue()
{
    QFETCH(int, index);
    ContactRecord record;
    QCOMPARE(record.FieldForIndex(index), nullptr);
    QCOMPARE(std::as_const(record).FieldForIndex(index), nullptr);
}

void TestContactRecord::shouldEmptyEveryMemberOnReset()
{
    ContactRecord record;
    // Gives each index a different text, so that Reset has something to clear and mix-ups can be
    // seen.
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i)
        *record.FieldForIndex(i) = QStringLiteral("value %1").arg(i);
    // Reads back only after all the writes. If indexes 3 and 7 shared a member, index 3 would now
    // read "value 7".
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i)
        QCOMPARE(*record.FieldForIndex(i), QStringLiteral("value %1").arg(i));

    record.Reset();
    // Accepts null and empty strings alike, and names the field that kept its text.
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i)
        QVERIFY2(record.FieldForIndex(i)->isEmpty(), qPrintable(FieldCatalogue::NameOf(i)));
}

// Starts without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestContactRecord)
#include "tst_contactrecord.moc"
