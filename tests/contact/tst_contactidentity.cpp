// The identity of a contact: the UID its cards carry, in files and on a server.
#include "contact/contactidentity.h"
#include "contact/contactrecord.h"

#include <QTest>
#include <QUuid>

class ContactIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void uidStaysForTheSamePersonAndChangesForAnother()
    {
        ContactRecord base;
        base.setValue(Field::FirstName, QStringLiteral("Renée"));
        base.setValue(Field::LastName, QStringLiteral("Müller"));
        base.setValue(Field::Email1, QStringLiteral("renee@example.org"));
        base.setValue(Field::Email2, QStringLiteral("rm@example.com"));
        base.setValue(Field::MobilePhone, QStringLiteral("+49 (30) 123-456"));
        base.setValue(Field::HomeStreet, QStringLiteral("Lindenstraße 1"));
        base.setValue(Field::Notes, QStringLiteral("a note"));
        const QString uid = ContactUid(base);
        QVERIFY(QUuid::fromString(uid).version() == QUuid::Sha1);
        QCOMPARE(uid, ContactUid(base)); // the same on every run

        // Edited where the sheet is edited most: numbers, addresses, notes,
        // further e-mail addresses. The same person, the same card.
        ContactRecord same = base;
        same.setValue(Field::FirstName, QStringLiteral("  RENÉE "));
        same.setValue(Field::Email1, QStringLiteral("Renee@Example.org"));
        same.setValue(Field::Email2, QStringLiteral("new@example.com"));
        same.setValue(Field::MobilePhone, QStringLiteral("+49 171 9999999"));
        same.setValue(Field::HomePhone, QStringLiteral("+4930123456"));
        same.setValue(Field::HomeStreet, QStringLiteral("Am Markt 7"));
        same.setValue(Field::Notes, QStringLiteral("another note"));
        same.setValue(Field::Company, QStringLiteral("Tessmark"));
        QCOMPARE(ContactUid(same), uid);

        // Another name or another first e-mail address: another person.
        ContactRecord otherMail = base;
        otherMail.setValue(Field::Email1, QStringLiteral("renee@example.net"));
        QVERIFY(ContactUid(otherMail) != uid);
        ContactRecord otherName = base;
        otherName.setValue(Field::MiddleName, QStringLiteral("Anna"));
        QVERIFY(ContactUid(otherName) != uid);
        // First and last name are not interchangeable.
        ContactRecord swapped = base;
        swapped.setValue(Field::FirstName, base.value(Field::LastName));
        swapped.setValue(Field::LastName, base.value(Field::FirstName));
        QVERIFY(ContactUid(swapped) != uid);
        // The first e-mail is the first one the contact has, whichever column holds it.
        ContactRecord laterColumn = base;
        laterColumn.setValue(Field::Email1, {});
        laterColumn.setValue(Field::Email2, QStringLiteral("renee@example.org\nrm@example.com"));
        QCOMPARE(ContactUid(laterColumn), uid);
        // A name alone identifies too; an e-mail alone too.
        ContactRecord nameOnly;
        nameOnly.setValue(Field::FullName, QStringLiteral("Renée Müller"));
        ContactRecord nameAndNumber = nameOnly;
        nameAndNumber.setValue(Field::MobilePhone, QStringLiteral("+49 30 123456"));
        QCOMPARE(ContactUid(nameAndNumber), ContactUid(nameOnly));
    }

    void withoutNameOrMailTheCompanyAndTheFirstNumberIdentify()
    {
        ContactRecord companyA;
        companyA.setValue(Field::Company, QStringLiteral("Alpha Ltd"));
        companyA.setValue(Field::BusinessPhone, QStringLiteral("+44 20 7946 0000"));
        ContactRecord companyB = companyA;
        companyB.setValue(Field::Company, QStringLiteral("Beta Ltd"));
        QVERIFY(ContactUid(companyA) != ContactUid(companyB));
        ContactRecord otherNumber = companyA;
        otherNumber.setValue(Field::BusinessPhone, QStringLiteral("+44 20 7946 0001"));
        QVERIFY(ContactUid(otherNumber) != ContactUid(companyA));
        // Only the first number counts: another added leaves the card as it is.
        ContactRecord secondNumber = companyA;
        secondNumber.setValue(Field::BusinessPhone, QStringLiteral("+44 20 7946 0000\n+44 20 7946 0002"));
        QCOMPARE(ContactUid(secondNumber), ContactUid(companyA));
        // The company alone: still not the same as another company's.
        ContactRecord onlyA;
        onlyA.setValue(Field::Company, QStringLiteral("Alpha Ltd"));
        ContactRecord onlyB;
        onlyB.setValue(Field::Company, QStringLiteral("Beta Ltd"));
        QVERIFY(ContactUid(onlyA) != ContactUid(onlyB));
        // Nothing of these: every field counts.
        ContactRecord cityA;
        cityA.setValue(Field::HomeCity, QStringLiteral("Leeds"));
        ContactRecord cityB;
        cityB.setValue(Field::HomeCity, QStringLiteral("York"));
        QVERIFY(ContactUid(cityA) != ContactUid(cityB));
    }

    void numbersOfTheRegionAreComparedAsNumbers()
    {
        ContactRecord national;
        national.setValue(Field::Company, QStringLiteral("Lindqvist AB"));
        national.setValue(Field::HomePhone, QStringLiteral("030 1234567"));
        ContactRecord international = national;
        international.setValue(Field::HomePhone, QStringLiteral("+49 30 123 45 67"));
        const QString germany = QStringLiteral("DE");
        QCOMPARE(ContactUid(national, germany), ContactUid(international, germany));
        // For Austria 030 is another number; without a region only the digits count.
        QVERIFY(ContactUid(national, QStringLiteral("AT")) != ContactUid(international, QStringLiteral("AT")));
        QVERIFY(ContactUid(national) != ContactUid(international));
    }
};

QTEST_GUILESS_MAIN(ContactIdentityTest)
#include "tst_contactidentity.moc"
