// Naming a contact's own file: the base name and the length limit.
#include "contact/contactrecord.h"
#include "convert/contactfilename.h"

#include <QFile>
#include <QTest>

// Checks ContactBaseName() and FitFileName() through data tables: each _data() slot fills the rows
// that its namesake then runs one by one.
class TestContactFileName : public QObject {
    Q_OBJECT

private slots:
    void shouldChooseBaseName_data();
    void shouldChooseBaseName();
    void shouldFitNameInFileSystemLimit_data();
    void shouldFitNameInFileSystemLimit();
};

namespace {
ContactRecord Names(const QString &full, const QString &first, const QString &middle, const QString &last)
{
    ContactRecord contact;
    contact.setValue(Field::FullName, full);
    contact.setValue(Field::FirstName, first);
    contact.setValue(Field::MiddleName, middle);
    contact.setValue(Field::LastName, last);
    return contact;
}

} // namespace

void TestContactFileName::shouldChooseBaseName_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *full, const char *first, const char *middle, const char *last,
                        const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(full) << QString::fromUtf8(first) << QString::fromUtf8(middle)
                            << QString::fromUtf8(last) << QString::fromUtf8(expected);
    };
    // A full name wins over the parts: neither X nor Y shows up in the result.
    row("full name as it stands", "Ann Lee", "X", "", "Y", "Ann Lee");
    // Stripping is for names joined from parts; a full name keeps even its trailing spaces.
    row("full name keeps its spaces", " Ann  ", "", "", "", " Ann  ");
    row("parts joined without separator", "", "Ann", "", "Lee", "AnnLee");
    row("middle name between", "", "Ann", "B", "Lee", "AnnBLee");
    row("trailing space stripped", "", "Ann ", "", "", "Ann");
    row("trailing tab and no-break space stripped", "", "Ann\t\u00A0", "", "", "Ann");
    row("leading space kept", "", " Ann", "", "", " Ann");
    row("spaces alone: record number, never a hidden .vcf", "", "  ", "", "", "42");
    row("no name: record number", "", "", "", "", "42");
    row("slash", "Lee/Ann", "", "", "", "Lee_Ann");
    row("every forbidden character", "a\\b/c:d*e?f\"g<h>i|j", "", "", "", "a_b_c_d_e_f_g_h_i_j");
    // The literal is split because a hex escape takes in the hex digits that follow it: the c
    // would become part of \x01.
    row("control characters",
        "a\nb\x01"
        "c\x1F",
        "", "", "", "a_b_c_");
    row("dots and non-ASCII kept", "Zoë Ünal.jr", "", "", "", "Zoë Ünal.jr");
    // A leading dot would hide the file.
    row("leading dot", ".hidden", "", "", "", "_hidden");
    // On its own, ".." means the parent folder, so both dots have to go.
    row("two dots", "..", "", "", "", "__");
    row("three dots", "...", "", "", "", "___");
    row("dot before a name", ".Bob Smith", "", "", "", "_Bob Smith");
    // The dot comes in with the first name, so the rule must hold for the joined name too, not
    // just for a full name.
    row("dot from the parts", "", ".Bob", "", "Smith", "_BobSmith");
    // Only dots in front are replaced; those inside or at the end stay.
    row("inner dots kept", "", "", "", "A.B.", "A.B.");
}

void TestContactFileName::shouldChooseBaseName()
{
    QFETCH(QString, full);
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    // 42 is the record number; it is expected only in the rows where the name comes out empty.
    QCOMPARE(ContactBaseName(Names(full, first, middle, last), 42), expected);
}

void TestContactFileName::shouldFitNameInFileSystemLimit_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short name untouched") << "Ann"
                                          << "7"
                                          << "Ann";
    // 249 letters, 2 bytes of tail and 4 of ".vcf" make exactly 255.
    QTest::newRow("ASCII cut to 255 bytes with the tail") << QString(300, u'x') << "12" << QString(249, u'x');
    QTest::newRow("exact fit untouched") << QString(249, u'x') << "12" << QString(249, u'x');
    // 124 letters take 248 bytes, 254 with tail and extension; one more letter would make 256.
    QTest::newRow("two-byte letters cut whole") << QString(200, u'é') << "12" << QString(124, u'é');
    // U+1F600 is four bytes and two UTF-16 units: never split in half.
    QString emoji;
    for (int i = 0; i < 70; ++i)
        emoji += QString::fromUcs4(U"\U0001F600");
    // 62 emoji take 248 bytes, 253 with tail and extension; a 63rd would make 257. left() counts
    // UTF-16 units, hence two per emoji.
    QTest::newRow("surrogate pairs cut whole") << emoji << "1" << emoji.left(2 * 62);
}

void TestContactFileName::shouldFitNameInFileSystemLimit()
{
    QFETCH(QString, base);
    QFETCH(QString, tail);
    QFETCH(QString, expected);
    const QString fitted = FitFileName(base, tail);
    QCOMPARE(fitted, expected);
    // The limit counts bytes of the encoded name, not QString units, so the complete name is
    // measured after encoding.
    QVERIFY(QFile::encodeName(fitted + tail + QStringLiteral(".vcf")).size() <= kMaxFileNameBytes);
}

QTEST_GUILESS_MAIN(TestContactFileName)
#include "tst_contactfilename.moc"
