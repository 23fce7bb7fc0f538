/*
 * Converts one CSV fixture into a temporary folder and reads the written vCard files back to check
 * how groups come out. GroupsJob builds the job from a scan of the fixture, Run carries it out,
 * and the free functions take the files apart into entries and property values. The main test
 * works out from the contacts' CATEGORIES lines which UIDs each group should hold, then compares
 * them with the member lines of the group cards. A test that converts twice into its folder
 * removes the first run's files in between.
 */
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "converttestsupport.h"
#include "failingwrite.h"

#include <cerrno>

// The groups of a conversion: CATEGORIES on each contact, group cards in a
// file of their own whose members are the UIDs of the contacts' files.
class TestGroupCards : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldListEachSavedMemberInItsGroupCard_data();
    void shouldListEachSavedMemberInItsGroupCard();
    void shouldWriteNoGroupCardsForCategories();
    void shouldNotReportGroupCardsSavedWhenTheirFileFails();

private:
    [[nodiscard]] ConversionJob GroupsJob(GroupsAs form) const;
    [[nodiscard]] ConversionOutcome Run(const ConversionJob &job, bool singleFile,
                                        VCardVersion version = VCardVersion::V30) const;

    // Owns the output folder; replacing or destroying it deletes the folder with its files.
    std::unique_ptr<QTemporaryDir> m_out;
};

Q_DECLARE_METATYPE(VCardVersion)

namespace {
// "UID" and the value of every line of that name, entry by entry.
QMultiHash<QString, QString> UidsByCategory(const QList<QByteArray> &entries)
{
    // One group holds many UIDs: an entry with UID a and the categories Team,Choir adds team to a
    // and choir to a.
    QMultiHash<QString, QString> members;
    for (const QByteArray &entry : entries) {
        const QString text = QString::fromUtf8(entry);
        // The leading line break ties the match to the start of a line, and the value ends before
        // the carriage return.
        const QString uid = QRegularExpression(QStringLiteral("\r\nUID:([^\r]*)")).match(text).captured(1);
        // Parameters may stand between the name and the colon. An entry without the line gives an
        // empty string, which splits into no groups.
        const QString categories =
            QRegularExpression(QStringLiteral("\r\nCATEGORIES[^:]*:([^\r]*)")).match(text).captured(1);
        for (const QString &group : categories.split(u',', Qt::SkipEmptyParts))
            members.insert(group.toCaseFolded(), uid); // one group whatever the case
    }
    return members;
}

QList<QByteArray> Entries(const QByteArray &file)
{
    // An entry runs from one BEGIN:VCARD line to the next, and anything before the first is
    // dropped. A file ending in a line break splits into a last empty part, so its last entry gets
    // one extra line break.
    QList<QByteArray> entries;
    for (const QByteArray &part : file.split('\n')) {
        if (part.startsWith("BEGIN:VCARD"))
            entries.append(QByteArray());
        if (!entries.isEmpty())
            entries.last() += part + '\n';
    }
    return entries;
}

QStringList Values(const QByteArray &entry, const QByteArray &name)
{
    QStringList values;
    // The name must be followed by a colon or a semicolon, so a longer name with the same start
    // does not match. The value begins after the first colon: MEMBER:urn:uuid:x gives urn:uuid:x.
    // Trimming removes the carriage return left by the split.
    for (const QByteArray &line : entry.split('\n')) {
        if (line.startsWith(name + ':') || line.startsWith(name + ';'))
            values.append(QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed()));
    }
    return values;
}
} // namespace

// Runs before each test function and each data row, so each starts with an empty folder.
void TestGroupCards::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
}

ConversionJob TestGroupCards::GroupsJob(GroupsAs form) const
{
    const QString path = kConvertFixtures + QStringLiteral("groups.csv");
    const ScannedFixture scanned = ScanWorkbook(path);
    // QVERIFY returns without a value and cannot be used in a function that returns a job.
    if (!scanned.wasRead)
        qFatal("groups.csv not readable");
    ConversionJob job;
    job.excelPath = path;
    job.firstRecordRow = scanned.firstRecordRow;
    job.recordCount = scanned.recordCount;
    job.mappings =
        MapByName(scanned.columns, {QStringLiteral("First=FirstName"), QStringLiteral("Last=Last Name"),
                                    QStringLiteral("Email=Email Address"), QStringLiteral("Groups=Categories")});
    // This group applies to every contact, on top of those in the contact's own Categories column.
    job.groups = {QStringLiteral("Imported")};
    job.groupsAs = form;
    return job;
}

ConversionOutcome TestGroupCards::Run(const ConversionJob &job, bool singleFile, VCardVersion version) const
{
    ScriptedOptions options(ConversionOptions{m_out->path(), singleFile, false, version});
    RecordingSink sink;
    return RunConversion(job, options, nullptr, sink);
}

void TestGroupCards::shouldListEachSavedMemberInItsGroupCard_data()
{
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<VCardVersion>("version");
    QTest::addColumn<QByteArray>("memberLine");
    // Version 4.0 has a MEMBER property of its own; the other two versions use the extension name.
    QTest::newRow("files 3.0") << false << VCardVersion::V30 << QByteArray("X-ADDRESSBOOKSERVER-MEMBER");
    QTest::newRow("single file 4.0") << true << VCardVersion::V40 << QByteArray("MEMBER");
    QTest::newRow("files 2.1") << false << VCardVersion::V21 << QByteArray("X-ADDRESSBOOKSERVER-MEMBER");
}

void TestGroupCards::shouldListEachSavedMemberInItsGroupCard()
{
    QFETCH(bool, singleFile);
    QFETCH(VCardVersion, version);
    QFETCH(QByteArray, memberLine);
    // Both forms are needed: the categories tell what to expect, the cards are what is checked.
    const ConversionOutcome outcome = Run(GroupsJob(GroupsAs::Both), singleFile, version);
    QVERIFY(outcome.Succeeded());

    // The contact called "Groups" keeps its file; the cards take the next name.
    const QString cardsFile = singleFile ? QStringLiteral("Groups.vcf") : QStringLiteral("Groups (2).vcf");
    QList<QByteArray> contacts;
    for (const QString &name : VcfNames(m_out->path())) {
        if (name != cardsFile)
            contacts += Entries(ReadBytes(m_out->filePath(name)));
    }
    QCOMPARE(contacts.size(), 3); // the blank row is not saved
    QVERIFY2(singleFile || QFile::exists(m_out->filePath(QStringLiteral("Groups.vcf"))), "the contact's own file");
    const QList<QByteArray> cards = Entries(ReadBytes(m_out->filePath(cardsFile)));

    // Taking the expected members from the written contacts spares the test any fixed UIDs.
    const QMultiHash<QString, QString> members = UidsByCategory(contacts);
    QStringList names;
    for (const QByteArray &card : cards) {
        const QString name = Values(card, "FN").value(0);
        names.append(name);
        QStringList expected = members.values(name.toCaseFolded());
        // Only the member lines lose the prefix; the UIDs are compared as they stand in the
        // contacts.
        QStringList actual = Values(card, memberLine).replaceInStrings(QStringLiteral("urn:uuid:"), QString());
        // The hash gives its values in no useful order, so both lists are sorted and only
        // membership counts.
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }
    QCOMPARE(names, (QStringList{"Choir", "Team", "Imported"}));
    // Two empty lists would also compare equal above; this makes sure that members were found at
    // all.
    QCOMPARE(members.values(QStringLiteral("imported")).size(), 3);
}

void TestGroupCards::shouldWriteNoGroupCardsForCategories()
{
    QVERIFY(Run(GroupsJob(GroupsAs::Categories), true).Succeeded());
    QCOMPARE(VcfNames(m_out->path()), QStringList{QStringLiteral("All Contacts.vcf")});

    // Cards only: no CATEGORIES line beside them.
    QVERIFY(QFile::remove(m_out->filePath(QStringLiteral("All Contacts.vcf"))));
    // The earlier file is gone, so what is read below can only come from this run.
    QVERIFY(Run(GroupsJob(GroupsAs::Cards), true).Succeeded());
    QVERIFY(!ReadBytes(m_out->filePath(QStringLiteral("All Contacts.vcf"))).contains("CATEGORIES"));
    QVERIFY(ReadBytes(m_out->filePath(QStringLiteral("Groups.vcf"))).contains("FN:Choir"));
}

void TestGroupCards::shouldNotReportGroupCardsSavedWhenTheirFileFails()
{
    ConversionJob job = GroupsJob(GroupsAs::Cards);
    QVERIFY(Run(job, true).Succeeded());
    // The sizes from a first run place the failure in the second. With 900 bytes of contacts and
    // 400 of cards the limit is 900 + 400 / 2 = 1100, past the contacts and inside the cards. This
    // needs the contacts to be written first and both runs to write equally many bytes.
    const qsizetype contactBytes = ReadBytes(m_out->filePath(QStringLiteral("All Contacts.vcf"))).size();
    const qsizetype cardBytes = ReadBytes(m_out->filePath(QStringLiteral("Groups.vcf"))).size();
    QVERIFY(QFile::remove(m_out->filePath(QStringLiteral("All Contacts.vcf"))));
    QVERIFY(QFile::remove(m_out->filePath(QStringLiteral("Groups.vcf"))));

    // The disk fills up halfway through the group cards.
    job.outputWrite = FailingAfter(contactBytes + cardBytes / 2, ENOSPC);
    const ConversionOutcome outcome = Run(job, true);
    // The contacts were complete before the write failed, so they still count as saved although
    // the run does not succeed.
    QCOMPARE(outcome.counts.saved, 3u);
    QVERIFY(!outcome.Succeeded());
    QVERIFY(outcome.groupsFailure.startsWith(QStringLiteral("The group cards could not be saved: ")));
    QVERIFY(outcome.message.contains(outcome.groupsFailure));
    // Nothing half written under the name, no temporary file left behind.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("All Contacts.vcf")});
}

QTEST_GUILESS_MAIN(TestGroupCards)
#include "tst_groupcards.moc"
