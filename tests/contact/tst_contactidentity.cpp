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
        base.setValue(Field::Notes, QStringLiteral("a note"));
        const QString uid = ContactUid(base);
        QVERIFY(QUuid::fromString(uid).version() == QUuid::Sha1);
        QCOMPARE(uid, ContactUid(base)); // the same on every run

        ContactRecord same = base;
        same.setValue(Field::FirstName, QStringLiteral("  RENÉE "));
        same.setValue(Field::Email1, QStringLiteral("rm@example.com")); // the e-mails swapped round
        same.setValue(Field::Email2, QStringLiteral("Renee@Example.org"));
        same.setValue(Field::MobilePhone, {});
        same.setValue(Field::HomePhone, QStringLiteral("+4930123456")); // the number in another column
        same.setValue(Field::Notes, QStringLiteral("another note"));    // not part of the identity
        same.setValue(Field::Company, QStringLiteral("Tessmark"));
        QCOMPARE(ContactUid(same), uid);

        ContactRecord otherMail = base;
        otherMail.setValue(Field::Email2, QStringLiteral("new@example.com"));
        QVERIFY(ContactUid(otherMail) != uid);
        ContactRecord otherName = base;
        otherName.setValue(Field::MiddleName, QStringLiteral("Anna"));
        QVERIFY(ContactUid(otherName) != uid);
        // First and last name are not interchangeable.
        ContactRecord swapped = base;
        swapped.setValue(Field::FirstName, base.value(Field::LastName));
        swapped.setValue(Field::LastName, base.value(Field::FirstName));
        QVERIFY(ContactUid(swapped) != uid);

        // Nothing that names a person: every field counts, so two companies
        // are two cards, not one.
        ContactRecord companyA;
        companyA.setValue(Field::Company, QStringLiteral("Alpha Ltd"));
        ContactRecord companyB;
        companyB.setValue(Field::Company, QStringLiteral("Beta Ltd"));
        QVERIFY(ContactUid(companyA) != ContactUid(companyB));
        QCOMPARE(ContactUid(companyA), ContactUid(companyA));
    }

    void numbersOfTheRegionAreComparedAsNumbers()
    {
        ContactRecord national;
        national.setValue(Field::FullName, QStringLiteral("Anna Lindqvist"));
        national.setValue(Field::HomePhone, QStringLiteral("030 1234567"));
        ContactRecord international = national;
        international.setValue(Field::HomePhone, QStringLiteral("+49 30 123 45 67"));
        const QString germany = QStringLiteral("DE");
        QCOMPARE(ContactUid(national, germany), ContactUid(international, germany));
        // For Austria 030 is another number; without a region only the digits count.
        QVERIFY(ContactUid(national, QStringLiteral("AT")) != ContactUid(international, QStringLiteral("AT")));
        QVERIFY(ContactUid(national) != ContactUid(international));

        // A cell of two numbers is the two numbers, in any order.
        ContactRecord two = national;
        two.setValue(Field::HomePhone, QStringLiteral("030 1234567\n0171 2345678"));
        ContactRecord swapped = national;
        swapped.setValue(Field::HomePhone, QStringLiteral("+491712345678"));
        swapped.setValue(Field::MobilePhone, QStringLiteral("+49 30 1234567"));
        QCOMPARE(ContactUid(two, germany), ContactUid(swapped, germany));
    }
};

QTEST_GUILESS_MAIN(ContactIdentityTest)
#include "tst_contactidentity.moc"
