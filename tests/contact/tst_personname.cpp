/*
 * Runs a table of texts through SplitPersonName and compares what comes back with five parts in a
 * fixed order. A row also says whether the text splits at all; where it does not, the result must
 * be an empty optional and the parts are not compared. Many rows come in near pairs that differ in
 * a dot, a comma or a space, and together they mark where one reading gives way to another.
 */
#include <QTest>

#include "contact/personname.h"

// Whole names as people write them, in several scripts, and the N parts
// they give; no parts where the text cannot be split sensibly.
class TestPersonName : public QObject {
    Q_OBJECT

private slots:
    void shouldSplitName_data();
    void shouldSplitName();
};

void TestPersonName::shouldSplitName_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<bool>("splits");
    // family, given, additional, prefix, suffix
    QTest::addColumn<QStringList>("parts");

    // Parts must hold five strings, with "" for an absent one, because the test compares them with
    // a list of five.
    const auto row = [](const char *name, const QString &whole, const QStringList &parts) {
        QTest::newRow(name) << whole << true << parts;
    };
    // The empty list is a filler: the test returns before it compares parts when there is no name.
    const auto whole = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << false << QStringList();
    };
    row("given and family", QStringLiteral("Anna Lindqvist"), {"Lindqvist", "Anna", "", "", ""});
    row("middle names", QStringLiteral("Anna Maria Sofia Lindqvist"), {"Lindqvist", "Anna", "Maria Sofia", "", ""});
    row("Last, First", QStringLiteral("Lindqvist, Anna"), {"Lindqvist", "Anna", "", "", ""});
    row("Last, First Middle with a title", QStringLiteral("Smith, Dr. John Q."), {"Smith", "John", "Q.", "Dr.", ""});
    row("prefix and suffix", QStringLiteral("Dr. Martin Luther King Jr."), {"King", "Martin", "Luther", "Dr.", "Jr."});
    // What follows the comma decides the order: "Anna" after it makes the first piece the family
    // name, while "PhD" leaves "John Smith" in its usual order.
    row("suffix after a comma", QStringLiteral("John Smith, PhD"), {"Smith", "John", "", "", "PhD"});
    row("Last, First, suffix", QStringLiteral("Smith, John, III"), {"Smith", "John", "", "", "III"});
    row("two titles", QStringLiteral("Prof. Dr. Hans-Peter Müller"), {"Müller", "Hans-Peter", "", "Prof. Dr.", ""});
    row("German doctor's title with its field", QStringLiteral("Dr. rer. nat. Eva Schulz"),
        {"Schulz", "Eva", "", "Dr. rer. nat.", ""});
    row("Austrian engineer's title", QStringLiteral("Dipl.-Ing. Franz Huber"),
        {"Huber", "Franz", "", "Dipl.-Ing.", ""});
    // "rer. nat." joins the prefix above because it follows "Dr."; a similar word at the start of
    // the text is the given name.
    row("a field word without a title is a name", QStringLiteral("Med Hassan"), {"Hassan", "Med", "", "", ""});
    // After a title a single word is the family name, whereas "Madonna" alone, further down, is a
    // given name.
    row("German title and family name only", QStringLiteral("Frau Schmidt"), {"Schmidt", "", "", "Frau", ""});
    row("French M.", QStringLiteral("M. Jean Dupont"), {"Dupont", "Jean", "", "M.", ""});
    row("French Mme", QStringLiteral("Mme Marie Curie"), {"Curie", "Marie", "", "Mme", ""});
    row("Spanish Sra.", QStringLiteral("Sra. Ana López"), {"López", "Ana", "", "Sra.", ""});
    // The dot makes the difference: "M." is a title, "M" an initial.
    row("initial M is a given name", QStringLiteral("M Dupont"), {"Dupont", "M", "", "", ""});
    row("particle", QStringLiteral("Ludwig van Beethoven"), {"van Beethoven", "Ludwig", "", "", ""});
    // The family name starts at the first particle of the run, so "van der" goes with "Berg" and
    // not into the additional names.
    row("run of particles", QStringLiteral("Jan van der Berg"), {"van der Berg", "Jan", "", "", ""});
    row("de la", QStringLiteral("María de la Cruz"), {"de la Cruz", "María", "", "", ""});
    row("von der with titles", QStringLiteral("Prof. Karl von der Heide"), {"von der Heide", "Karl", "", "Prof.", ""});
    row("bin", QStringLiteral("Ahmad bin Abdullah"), {"bin Abdullah", "Ahmad", "", "", ""});
    row("particle after a middle name", QStringLiteral("Anna Maria dos Santos"),
        {"dos Santos", "Anna", "Maria", "", ""});
    // A particle left behind the given name moves back in front of the family name: "Vries, Jan
    // de" gives "de Vries".
    row("particles closing Last, First", QStringLiteral("Vries, Jan de"), {"de Vries", "Jan", "", "", ""});
    row("family name with a suffix", QStringLiteral("Lee, Jr."), {"Lee", "", "", "", "Jr."});
    row("one word: a given name", QStringLiteral("Madonna"), {"", "Madonna", "", "", ""});
    row("Han: one-character family name", QStringLiteral("王小明"), {"王", "小明", "", "", ""});
    // Without a space the split depends on known family names: two characters for 欧阳, otherwise
    // one, as in 王 and 小明.
    row("Han: two-character family name", QStringLiteral("欧阳娜娜"), {"欧阳", "娜娜", "", "", ""});
    row("Han: traditional two-character family name", QStringLiteral("諸葛亮"), {"諸葛", "亮", "", "", ""});
    row("Han: two characters", QStringLiteral("李白"), {"李", "白", "", "", ""});
    row("Hangul", QStringLiteral("김민준"), {"김", "민준", "", "", ""});
    row("Hangul: two-syllable family name", QStringLiteral("남궁민수"), {"남궁", "민수", "", "", ""});
    // A space does not bring the Latin order with it here: the first word stays the family name.
    row("Japanese with a space: family first", QStringLiteral("山田 太郎"), {"山田", "太郎", "", "", ""});
    row("Japanese kana with a space", QStringLiteral("やまだ たろう"), {"やまだ", "たろう", "", "", ""});
    row("Korean with a space", QStringLiteral("김 민준"), {"김", "민준", "", "", ""});
    row("spacing is not the name", QStringLiteral("  Anna   Lindqvist "), {"Lindqvist", "Anna", "", "", ""});
    whole("a company", QStringLiteral("Smith & Sons"));
    whole("digits", QStringLiteral("Room 101"));
    whole("an e-mail address", QStringLiteral("anna@example.org"));
    whole("a title alone", QStringLiteral("Dr."));
    whole("one Han character", QStringLiteral("王"));
    whole("kana without a space", QStringLiteral("やまだたろう"));
    // Two commas are accepted in "Smith, John, III" because the last piece is a suffix; "Bo" is
    // not one.
    whole("a list of names", QStringLiteral("Lee, Ann, Bo"));
    whole("nothing", QStringLiteral("   "));
    // Runs of spaces are folded, but a line break or tab inside the text makes it no single name.
    whole("a line break inside", QStringLiteral("Anna\nLindqvist"));
    whole("a tab inside", QStringLiteral("Anna\tLindqvist"));
}

void TestPersonName::shouldSplitName()
{
    QFETCH(QString, whole);
    QFETCH(bool, splits);
    QFETCH(QStringList, parts);

    const std::optional<PersonName> name = SplitPersonName(whole);
    QCOMPARE(name.has_value(), splits);
    if (!name)
        return;
    // The order has to match the parts column. The outer parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    QCOMPARE((QStringList{name->family, name->given, name->additional, name->prefix, name->suffix}), parts);
}

QTEST_GUILESS_MAIN(TestPersonName)
#include "tst_personname.moc"
