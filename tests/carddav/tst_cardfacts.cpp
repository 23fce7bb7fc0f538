// What an upload reads of the cards already in an address book, to find a
// contact's card there: cards as servers and other programs write them.
#include "carddav/cardfacts.h"
#include "carddav/existingcards.h"
#include "vcard/carduid.h"

#include <QTest>

// Checks how vCard text is reduced to comparable facts and how those facts find a contact among
// cards already stored. The table-driven tests feed raw cards through ReadCardFacts or
// ComparableCardText and compare the normalized results, so differences in case, folding and
// number format must vanish while real differences stay. The last test builds an ExistingCards
// from the same two functions and claims cards from it in a fixed order, since each claim changes
// what later ones can find.
class CardFactsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the _data suffix and runs the slot once per row, so
    // both names must change together.
    void shouldReadWhoACardIs_data();
    void shouldReadWhoACardIs();
    void shouldTellTheSamePerson_data();
    void shouldTellTheSamePerson();
    void shouldCompareCardsAsServersKeepThem_data();
    void shouldCompareCardsAsServersKeepThem();
    void shouldPutTheUidInPlace();
    void shouldHandEachCardOverOnce();
};

// Expected names and e-mails are in lower case and numbers in international form, because that is
// how the facts are compared. In the tel: row the dashes and the ;ext=12 part drop out, leaving
// +49301234567.
void CardFactsTest::shouldReadWhoACardIs_data()
{
    QTest::addColumn<QByteArray>("card");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QStringList>("phones");
    QTest::newRow("plain 3.0") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc\r\nFN:Ann Lee\r\n"
                                             "EMAIL;TYPE=INTERNET:Ann@Example.org\r\nTEL;TYPE=CELL:030 1234567\r\n"
                                             "END:VCARD\r\n")
                               << "abc"
                               << "ann lee" << QStringList{"ann@example.org"} << QStringList{"+49301234567"};
    // Apple's grouped lines, a folded name with an escaped comma, a quoted
    // parameter holding a colon, a 4.0 tel: URI and LF line ends.
    QTest::newRow("as other programs write them")
        << QByteArray("BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:1\nFN:Lee\\, \n Ann\n"
                      "item1.EMAIL;LABEL=\"a:b\":ann@example.org\nTEL;VALUE=uri:tel:+49-30-1234567;ext=12\n"
                      "END:VCARD\n")
        << "urn:uuid:1"
        << "lee, ann" << QStringList{"ann@example.org"} << QStringList{"+49301234567"};
    QTest::newRow("a number with no digits is no number")
        << QByteArray("BEGIN:VCARD\r\nFN:X\r\nTEL:unknown\r\nEND:VCARD\r\n") << ""
        << "x" << QStringList{} << QStringList{};
}

void CardFactsTest::shouldReadWhoACardIs()
{
    QFETCH(QByteArray, card);
    QFETCH(QString, uid);
    QFETCH(QString, name);
    QFETCH(QStringList, emails);
    QFETCH(QStringList, phones);
    // The region decides how a national number is read: with DE, 030 1234567 loses its leading 0
    // and becomes +49301234567.
    const CardFacts facts = ReadCardFacts(card, QStringLiteral("DE"));
    QCOMPARE(facts.uid, uid);
    QCOMPARE(facts.name, name);
    QCOMPARE(facts.emails, emails);
    QCOMPARE(facts.phones, phones);
}

// A match needs the name plus one shared e-mail or number; either half alone must fail.
void CardFactsTest::shouldTellTheSamePerson_data()
{
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("name and e-mail") << QByteArray("FN:ann LEE\r\nEMAIL:ANN@example.org\r\n") << true;
    // There is no e-mail here, so the number alone must back the name: +49 30 1234567 and the
    // other card's 030 1234567 both become +49301234567.
    QTest::newRow("name and number") << QByteArray("FN:Ann Lee\r\nTEL:+49 30 1234567\r\n") << true;
    QTest::newRow("name alone") << QByteArray("FN:Ann Lee\r\nEMAIL:other@example.org\r\n") << false;
    // "ann lee" is a prefix of "ann leeds", so this also fails if names are compared only by their
    // start.
    QTest::newRow("e-mail alone") << QByteArray("FN:Ann Leeds\r\nEMAIL:ann@example.org\r\n") << false;
    QTest::newRow("no name") << QByteArray("EMAIL:ann@example.org\r\n") << false;
}

void CardFactsTest::shouldTellTheSamePerson()
{
    QFETCH(QByteArray, other);
    QFETCH(bool, same);
    // This card has both an e-mail and a number, so that a row can match through either one.
    const CardFacts ann =
        ReadCardFacts("FN:Ann Lee\r\nEMAIL:ann@example.org\r\nTEL:030 1234567\r\n", QStringLiteral("DE"));
    QCOMPARE(ReadCardFacts(other, QStringLiteral("DE")).SamePersonAs(ann), same);
}

void CardFactsTest::shouldCompareCardsAsServersKeepThem_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<bool>("same");
    QTest::newRow("as sent") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nORG:Tessmark;\r\n"
                                           "TEL;TYPE=CELL,VOICE:+1\r\nEND:VCARD\r\n")
                             << true;
    // Radicale: lines in another order, folded, parameters in another case
    // and order, an organisation's empty unit dropped.
    QTest::newRow("rewritten") << QByteArray("BEGIN:VCARD\nFN:A\n nn\nVERSION:3.0\ntel;type=CELL,VOICE:+1\n"
                                             "ORG:Tessmark\nEND:VCARD\n")
                               << true;
    // Only the last digit of the number differs, which catches a normalization that throws away
    // too much.
    QTest::newRow("a value changed") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nORG:Tessmark;\r\n"
                                                   "TEL;TYPE=CELL,VOICE:+2\r\nEND:VCARD\r\n")
                                     << false;
    // Each line that was sent is still there, so a check that merely looks for the sent lines
    // would wrongly pass.
    QTest::newRow("a line more") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nORG:Tessmark;\r\n"
                                               "TEL;TYPE=CELL,VOICE:+1\r\nNOTE:x\r\nEND:VCARD\r\n")
                                 << false;
}

void CardFactsTest::shouldCompareCardsAsServersKeepThem()
{
    QFETCH(QByteArray, kept);
    QFETCH(bool, same);
    // The rows are variations of this text; a change here must be carried into them.
    const QByteArray sent = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nORG:Tessmark;\r\nTEL;TYPE=CELL,VOICE:+1\r\n"
                            "END:VCARD\r\n";
    // Both sides are normalized, so the test fixes which cards count as equal and not what the
    // comparable text looks like.
    QCOMPARE(ComparableCardText(kept) == ComparableCardText(sent), same);
}

void CardFactsTest::shouldPutTheUidInPlace()
{
    // An existing UID is replaced on its own line and the other lines keep their order.
    QCOMPARE(WithCardUid("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ours\r\nFN:Ann\r\nEND:VCARD\r\n", QStringLiteral("theirs")),
             QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:theirs\r\nFN:Ann\r\nEND:VCARD\r\n"));
    // Without a UID line, one is inserted directly after VERSION.
    QCOMPARE(WithCardUid("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nEND:VCARD\r\n", QStringLiteral("theirs")),
             QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:theirs\r\nFN:Ann\r\nEND:VCARD\r\n"));
}

void CardFactsTest::shouldHandEachCardOverOnce()
{
    ExistingCards cards;
    // The URL ends in the first eight bytes of the card, here "UID:ours" and "UID:fore", so a
    // further card must differ within those bytes to get its own URL.
    const auto card = [](const QByteArray &text) {
        return ExistingCards::Card{QUrl(QStringLiteral("https://dav.example/") + QString::fromUtf8(text.left(8))),
                                   "\"1\"", ComparableCardText(text), ReadCardFacts(text, {})};
    };
    cards.add(card("UID:ours\r\nFN:Ann Lee\r\nEMAIL:ann@example.org\r\n"));
    cards.add(card("UID:foreign\r\nFN:Bo Ray\r\nEMAIL:bo@example.org\r\n"));
    // With neither e-mail nor number, this one can be found only through its UID.
    const CardFacts ann = ReadCardFacts("UID:ours\r\nFN:Ann Lee\r\n", {});
    // The UID "new" matches no stored card, so the name and the e-mail, written in another case,
    // have to find it.
    const CardFacts bo = ReadCardFacts("UID:new\r\nFN:Bo Ray\r\nEMAIL:BO@example.org\r\n", {});
    QVERIFY(!cards.claimedAlready(QStringLiteral("ours")));
    QCOMPARE(cards.claim(ann, false)->facts.uid, QStringLiteral("ours"));
    QVERIFY(cards.claimedAlready(QStringLiteral("ours")));
    QVERIFY(!cards.claim(ann, false)); // found once
    // A group card is found by its UID alone.
    QVERIFY(!cards.claim(bo, true));
    // This must follow the refused group claim: it shows that the card was there to be found and
    // that a failed claim does not use it up. The result carries the stored card's UID, "foreign",
    // not the "new" that was asked with.
    QCOMPARE(cards.claim(bo, false)->facts.uid, QStringLiteral("foreign"));
    // A card found by name and e-mail is used up just like one found by UID.
    QVERIFY(!cards.claim(bo, false));
}

QTEST_GUILESS_MAIN(CardFactsTest)
#include "tst_cardfacts.moc"
