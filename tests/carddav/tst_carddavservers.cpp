// Uploads to real servers started on loopback: Radicale (with passwords,
// once over TLS from a test CA) and Xandikos.
#include "carddav/addressbook.h"
#include "carddav/carduploader.h"
#include "carddav/davsession.h"
#include "carddav/davxml.h"
#include "carddav/workbookcards.h"
#include "cardreadback.h"
#include "commandrun.h"
#include "contact/fieldcatalogue.h"
#include "davtestserver.h"
#include "sheet/workbook.h"
#include "vcard/groupcards.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A failed run's status comes with what it printed, which says why.
#define COMPARE_EXIT(run, expected)                                                                                    \
    QVERIFY2((run).exitCode == (expected),                                                                             \
             qPrintable(QStringLiteral("exit %1\n%2%3")                                                                \
                            .arg((run).exitCode)                                                                       \
                            .arg(QString::fromUtf8((run).out), QString::fromUtf8((run).err))))

namespace {
// These header cells are matched by position, not by name, with kFields and with the cell order in
// WriteCsv. Moving or adding an entry means changing all three and Row together, or a value lands
// under another column's heading.
const QStringList kColumns = {QStringLiteral("First Name"),     QStringLiteral("Last Name"),
                              QStringLiteral("E-mail Address"), QStringLiteral("Mobile Phone"),
                              QStringLiteral("Company"),        QStringLiteral("Notes")};
// The catalogue's names for the columns above: entry i here is the field that column i feeds. A
// name the catalogue does not know would simply be left out by Mappings, and the cards the tests
// compute would then lack that field.
const QStringList kFields = {QStringLiteral("FirstName"),     QStringLiteral("Last Name"),
                             QStringLiteral("Email Address"), QStringLiteral("Mobile Number"),
                             QStringLiteral("Company"),       QStringLiteral("Notes")};

// One contact as the sheet spells it. Rows are built by position in braces, so the order of the
// members matters: first, last, email, phone, company, notes.
struct Row {
    QString first, last, email, phone, company, notes;
};

Row MakeRow(int r)
{
    // The accented names make encoding part of the test: they pass through the UTF-8 CSV, the card
    // and the server before they are compared again.
    static const QStringList first = {QStringLiteral("Renée"), QStringLiteral("José"), QStringLiteral("Mary"),
                                      QStringLiteral("Zoë"), QStringLiteral("Li")};
    // The last name, e-mail address and number all carry r, so no two rows are the same person
    // although first names repeat after five rows and companies after seven.
    Row row{first.at(r % first.size()),
            QStringLiteral("Müller-%1").arg(r),
            QStringLiteral("person%1@example.org").arg(r),
            QStringLiteral("+1 555 01%1").arg(r, 4, 10, QLatin1Char('0')),
            QStringLiteral("Company %1").arg(r % 7),
            {}};
    // Every fifth row gets a note with a semicolon, a comma and a line break. The CSV needs quotes
    // to hold it, and the vCard needs escapes for all three characters.
    if (r % 5 == 0)
        row.notes = QStringLiteral("Met at fair %1; likes tea, coffee\nsecond line").arg(r);
    return row;
}

// Writes one cell, quoting it only where a comma, a quote or a line feed would otherwise end or
// split it. The text say "hi", now becomes "say ""hi"", now".
QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    // replace works in place, so it is given a copy of the constant text.
    return u'"' + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
}

// Overwrites the file with a header line and one CRLF-ended record per row. It returns void
// because QVERIFY leaves the function it stands in with a bare return. On a failed open the test
// is marked as failed, but the caller runs on.
void WriteCsv(const QString &path, const QList<Row> &rows)
{
    QString text = kColumns.join(u',') + QStringLiteral("\r\n");
    for (const Row &row : rows) {
        text += QStringList{CsvField(row.first), CsvField(row.last),    CsvField(row.email),
                            CsvField(row.phone), CsvField(row.company), CsvField(row.notes)}
                    .join(u',') +
                QStringLiteral("\r\n");
    }
    // The file is a local, so its destructor flushes and closes it before the caller starts the
    // program that reads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Rows are numbered from 1 but the list is indexed from 0, so rows[3] is MakeRow(4) and the
// program calls it contact 4. The tests that edit a row rely on this offset.
QList<Row> MakeRows(int count)
{
    QList<Row> rows;
    for (int r = 1; r <= count; ++r)
        rows.append(MakeRow(r));
    return rows;
}

// The mapping as the command line takes it, one --map per column, for example --map "First
// Name=FirstName". Mappings gives the engine the same pairs, and the two must agree or the cards
// computed in the test differ from those uploaded.
QStringList MapArguments()
{
    QStringList arguments;
    for (qsizetype i = 0; i < kColumns.size(); ++i)
        arguments << QStringLiteral("--map") << kColumns.at(i) + u'=' + kFields.at(i);
    return arguments;
}

// The same mapping for the engine: column i of the sheet is paired with the catalogue index of
// kFields.at(i).
FieldMappingList Mappings()
{
    FieldMappingList mappings;
    for (qsizetype i = 0; i < kFields.size(); ++i) {
        // The catalogue is searched by name, so the tests depend on the names in kFields and not
        // on where the catalogue keeps a field.
        for (int index = 0; index < FieldCatalogue::kFieldCount; ++index) {
            if (FieldCatalogue::NameOf(index) == kFields.at(i))
                mappings.append(FieldMapping{std::int32_t(i), index});
        }
    }
    return mappings;
}

// The cards the engine makes of a CSV, in record order.
QList<OutgoingCard> CardsOf(const QString &csvPath, std::uint32_t records, VCardVersion version = VCardVersion::V30)
{
    // If the file cannot be opened the list is empty, with no message of its own.
    auto opened = Workbook::Open(csvPath, {});
    if (!opened)
        return {};
    // The workbook is handed over as an rvalue, so opened must not be read after this line.
    WorkbookCards cards(std::move(opened).Value(), 2, records, Mappings(), version);
    // Next is asked until it returns nothing, and the order is kept. The tests therefore take
    // all.at(i) as the card of rows.at(i).
    QList<OutgoingCard> all;
    while (std::optional<OutgoingCard> card = cards.Next())
        all.append(*card);
    return all;
}

// The path has to begin with a slash, since the server's address comes without one at its end. It
// should also end with a slash, because PutCard appends the file name directly to the book's URL.
QUrl BookUrl(const DavTestServer &server, const QString &path)
{
    return QUrl(server.Url() + path);
}

// Opens a session as the server's own user. An empty password means the server's real one, so an
// empty password itself cannot be tried through this function. A test of a refused login passes a
// wrong one.
std::unique_ptr<DavSession> SessionFor(const DavTestServer &server, const QString &password = {})
{
    DavAccount account{
        QUrl(server.Url() + u'/'), server.User(), password.isEmpty() ? server.Password() : password, {}, {}};
    QList<QSslCertificate> cas;
    // The test CA is unknown to the system, so over HTTPS the session must be given it. Over plain
    // HTTP the list stays empty.
    if (server.Url().startsWith(QLatin1String("https")))
        cas = DavSession::ReadCaFile(server.CaFile()).Value();
    return std::make_unique<DavSession>(account, cas);
}

// What one run of UploadCards left behind. While the run is still going, as a callback sees it,
// results is filled so far, but counts and finished still hold their initial values: both are set
// after the wait.
struct UploadRun {
    QList<CardUploadResult> results;
    UploadCounts counts;
    bool finished = false;
};

// The engine's uploader over the cards; onResult may act on the run.
UploadRun UploadCards(DavSession &session, const QUrl &book, const QList<OutgoingCard> &cards, bool update = false,
                      const std::function<void(const UploadRun &)> &onResult = {})
{
    // run and next are declared before the uploader because its callbacks refer to both. Locals
    // are destroyed in reverse order, so the uploader goes first and cannot reach a dead variable.
    UploadRun run;
    qsizetype next = 0;
    CardUploader uploader(
        session, book,
        [&]() -> std::optional<OutgoingCard> {
            // An empty optional tells the uploader that there are no more cards.
            if (next >= cards.size())
                return std::nullopt;
            // The uploader pulls cards when it wants them, and the increment hands each one out
            // once. A card it sends again has to be one it kept, as this function never goes back.
            return cards.at(next++);
        },
        UploaderSettings{update, 6, {}});
    // The result is appended before onResult is called, so a callback that looks at results.size()
    // already counts the card just finished.
    QObject::connect(&uploader, &CardUploader::CardDone, [&](const CardUploadResult &result) {
        run.results.append(result);
        if (onResult)
            onResult(run);
    });
    // The spy is connected before Start, so a signal sent at any time after that is recorded.
    QSignalSpy finished(&uploader, &CardUploader::Finished);
    uploader.Start();
    // wait runs an event loop, which is what lets the network requests proceed. It gives up after
    // 300000 ms, five minutes, and finished is then false, so callers check it before they trust
    // the counts.
    run.finished = finished.wait(300000);
    run.counts = uploader.Counts();
    return run;
}

// Puts a card another program made into the book as NAME.vcf.
bool PutCard(DavSession &session, const QUrl &book, const QString &name, const QByteArray &card)
{
    // If-None-Match: * makes the server refuse the request when the name is already taken, so a
    // foreign card cannot silently replace another. Both 201 and 204 count as success, since
    // servers may answer a successful PUT with either.
    const DavReply reply =
        SendAndWait(session, DavRequest{"PUT",
                                        QUrl(book.toString() + name + QStringLiteral(".vcf")),
                                        card,
                                        {{"Content-Type", "text/vcard; charset=utf-8"}, {"If-None-Match", "*"}}});
    return reply.status == 201 || reply.status == 204;
}

// How many cards the book holds: the members a PROPFIND lists.
int CardCount(DavSession &session, const QUrl &book)
{
    // Depth 1 asks for the collection and its direct members. Only the etag is requested, because
    // the hrefs alone are counted and the smallest answer will do.
    const DavReply reply =
        SendAndWait(session, DavRequest{"PROPFIND",
                                        book,
                                        DavXml::PropfindBody({DavXml::Name(DavXml::kDav, "getetag")}),
                                        {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
                                        kListingAnswerBytes});
    // The warning puts the server's reason in the test log, since the caller sees no more than a
    // count that does not fit.
    if (reply.status != 207)
        qWarning("PROPFIND: %d %s", reply.status, qPrintable(DescribeFailure(reply)));
    int cards = 0;
    for (const DavXml::Response &response : DavXml::ParseMultistatus(reply.body).responses) {
        // The book itself is listed among its members, with an href that ends in a slash. Counting
        // only names that end in .vcf leaves it out.
        if (response.href.endsWith(QLatin1String(".vcf")))
            ++cards;
    }
    // A failed listing gives -1 and not 0, so it cannot pass for an empty book.
    return reply.status == 207 ? cards : -1;
}

// Skipping empty parts drops the one after the last line feed, so the size of the list is the
// number of lines printed.
QStringList Lines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

// Each test starts a server of its own and is skipped, with the reason, where that server cannot
// be started. The tests share no address book and no session, only the directory m_dir, so they
// can run alone or in any order. Most of them run the command-line program and then check the book
// through the engine's own session.
class CardDavServersTest : public QObject {
    Q_OBJECT

private:
    // LUMORA_CONVERT has to be defined by the build as a string literal, because QStringLiteral
    // accepts nothing else. It is the path of the program under test.
    QString UploadProgram() const { return QStringLiteral(LUMORA_CONVERT); }

    // Runs the upload command with the column mapping used throughout and puts extra last. The
    // password goes through the environment and not the arguments. As in SessionFor, an empty
    // password stands for the server's own. No address book is named here, so with several books
    // on the server extra must choose one.
    CommandRun Upload(const DavTestServer &server, const QString &csv, const QStringList &extra,
                      const QString &password = {})
    {
        return RunConvertCommand(
            UploadProgram(),
            QStringList{QStringLiteral("upload"), csv, QStringLiteral("--server"), server.Url(),
                        QStringLiteral("--user"), server.User()} +
                MapArguments() + extra,
            {QStringLiteral("LUMORA_PASSWORD=") + (password.isEmpty() ? server.Password() : password)}, 600000);
    }

    // Two address books, so that an upload must be told which.
    static std::unique_ptr<DavTestServer> RadicaleWithTwoBooks(QString &whyNot)
    {
        // The result is null when the server did not start, and whyNot then holds the reason for
        // the caller's QSKIP.
        auto server = DavTestServer::StartRadicale({}, whyNot);
        if (server) {
            // The ampersand makes the name one that has to be escaped in the server's XML and
            // unescaped again for the listing.
            server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Family & Friends"));
            server->AddAddressBook(QStringLiteral("work"), QStringLiteral("Work"));
        }
        return server;
    }

    // The scenario both servers go through. It needs an empty book that is the only one on the
    // server, because its uploads name no book and its counts start from zero. The checks return
    // from this function alone, so it should be the last thing a test does.
    void EditAndUploadAgain(const DavTestServer &server, const QString &bookPath)
    {
        const auto session = SessionFor(server);
        const QUrl book = BookUrl(server, bookPath);
        // The user's name is part of the file name, so the runs against different servers do not
        // share a file.
        const QString csv = m_dir.filePath(QStringLiteral("edited-%1.csv").arg(server.User()));
        QList<Row> rows = MakeRows(12);
        WriteCsv(csv, rows);
        const CommandRun first = Upload(server, csv, {});
        COMPARE_EXIT(first, 0);
        QVERIFY2(first.out.contains("12 records: 12 uploaded, 0 already") && first.out.contains("(12 added, 0 updated"),
                 first.out.constData());
        // Taken now because the file is overwritten further down. These are the UIDs as they were
        // before the edits.
        const QList<OutgoingCard> sent = CardsOf(csv, 12);
        // A card of a thirteenth person, made elsewhere: another UID, no N.
        QVERIFY(PutCard(*session, book, QStringLiteral("ada-elsewhere"),
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ada-elsewhere\r\nFN:Ada Lovelace\r\n"
                        "EMAIL;TYPE=INTERNET:Ada@Example.org\r\nTEL:+44 20 7946 0000\r\nEND:VCARD\r\n"));
        // The 12 uploaded cards and the foreign one.
        QCOMPARE(CardCount(*session, book), 13);

        // Two edits that test two ways to find a card. Record 4 gets a new number, which leaves
        // its UID as it was. Record 7 gets a new e-mail address, which changes the computed UID,
        // so its card has to be found by what stayed the same, the name and the number.
        rows[3].phone = QStringLiteral("+1 555 0199");
        rows[6].email = QStringLiteral("new.address@example.org");
        rows.append(Row{QStringLiteral("Ada"),
                        QStringLiteral("Lovelace"),
                        QStringLiteral("ada@example.org"),
                        QStringLiteral("+44 20 7946 0999"),
                        QStringLiteral("Analytical"),
                        {}});
        WriteCsv(csv, rows);
        const QList<OutgoingCard> edited = CardsOf(csv, 13);
        // Both expectations are checked here, before the upload, so that a change in how UIDs are
        // made shows up as such and not as a wrong count later.
        QCOMPARE(edited.at(3).uid, sent.at(3).uid);  // a new number keeps the UID
        QVERIFY(edited.at(6).uid != sent.at(6).uid); // a new first e-mail address does not
        const CommandRun again = Upload(server, csv, {});
        COMPARE_EXIT(again, 0);
        // The three are records 4, 7 and 13, the other ten are unchanged. Nothing may be added:
        // Ada's row is new in the sheet, but her card is already in the book.
        QVERIFY2(again.out.contains("13 records: 3 uploaded, 10 already in the address book") &&
                     again.out.contains("(0 added, 3 updated, 10 left alone)"),
                 again.out.constData());
        QCOMPARE(CardCount(*session, book), 13);
        // Record 7 is asked for by its old UID. The card should have kept it, although the sheet
        // now yields another one.
        const QHash<QString, QByteArray> after =
            ReadBack(*session, book, {sent.at(3).uid, sent.at(6).uid, QStringLiteral("ada-elsewhere")});
        QVERIFY2(after.value(sent.at(3).uid).contains("+1 555 0199"), after.value(sent.at(3).uid).constData());
        // The card found by its name and number keeps its place and its UID.
        const QByteArray moved = after.value(sent.at(6).uid);
        QVERIFY2(moved.contains("new.address@example.org") && moved.contains(sent.at(6).uid.toUtf8()),
                 moved.constData());
        const QByteArray ada = after.value(QStringLiteral("ada-elsewhere"));
        // The foreign card has taken the sheet's number and company but kept its own UID.
        QVERIFY2(ada.contains("+44 20 7946 0999") && ada.contains("UID:ada-elsewhere") && ada.contains("Analytical"),
                 ada.constData());

        // Nothing changed: nothing is sent.
        const CommandRun same = Upload(server, csv, {});
        // This also covers the two cards whose UIDs differ from what the sheet yields, records 7
        // and 13. They must be recognised as unchanged again, or each run would send them anew.
        COMPARE_EXIT(same, 0);
        QVERIFY2(same.out.contains("13 records: 0 uploaded, 13 already"), same.out.constData());

        // Asked not to update, an edited note stays out of the book.
        rows[3].notes = QStringLiteral("changed note");
        WriteCsv(csv, rows);
        // The note differs from the stored card, so without the option record 4 would count as
        // uploaded. With it the record counts as already there.
        const CommandRun kept = Upload(server, csv, {QStringLiteral("--no-update")});
        COMPARE_EXIT(kept, 0);
        QVERIFY2(kept.out.contains("13 records: 0 uploaded, 13 already"), kept.out.constData());
        // The count alone would not show a card written by mistake, so the card itself is read as
        // well.
        QVERIFY(!ReadBack(*session, book, {sent.at(3).uid}).value(sent.at(3).uid).contains("changed note"));
        QCOMPARE(CardCount(*session, book), 13);
    }

    // Lives as long as the test object and is deleted with it. Tests that write here use file
    // names of their own, or truncate the file before they fill it.
    QTemporaryDir m_dir;

private slots:
    // The whole path against Radicale: list the books, refuse to guess between two, upload by
    // name, read every card back, then upload again by path and find nothing to do.
    void radicaleTakesEveryContactOnce()
    {
        QString whyNot;
        const auto server = RadicaleWithTwoBooks(whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        const QString csv = m_dir.filePath(QStringLiteral("radicale.csv"));
        QList<Row> rows = MakeRows(240);
        WriteCsv(csv, rows);

        // The list, from the address the user types.
        const CommandRun listed = RunConvertCommand(UploadProgram(),
                                                    {QStringLiteral("address-books"), QStringLiteral("--server"),
                                                     server->Url(), QStringLiteral("--user"), server->User()},
                                                    {QStringLiteral("LUMORA_PASSWORD=") + server->Password()});
        COMPARE_EXIT(listed, 0);
        const QStringList books = Lines(listed.out);
        // The books are looked up with contains, since their order in the listing is not part of
        // the test. The size check rules out extra lines.
        QCOMPARE(books.size(), 2);
        QVERIFY(books.contains(QStringLiteral("Family & Friends\t%1/alice/contacts/\t3.0").arg(server->Url())));
        QVERIFY(books.contains(QStringLiteral("Work\t%1/alice/work/\t3.0").arg(server->Url())));

        // Several address books: one must be chosen.
        const CommandRun unchosen = Upload(*server, csv, {});
        // Nothing may be sent when the choice is open. The next run confirms it: it finds 0 cards
        // already in the book.
        COMPARE_EXIT(unchosen, 1);
        QVERIFY(unchosen.err.contains("choose one with --address-book"));

        const QString log = m_dir.filePath(QStringLiteral("radicale-upload.log"));
        // The book is called "Family & Friends", so this also tests that names are matched without
        // regard to case.
        const CommandRun first = Upload(
            *server, csv,
            {QStringLiteral("--address-book"), QStringLiteral("family & friends"), QStringLiteral("--log"), log});
        COMPARE_EXIT(first, 0);
        QVERIFY2(
            first.out.contains("240 records: 240 uploaded, 0 already in the address book, 0 blank, 0 not uploaded"),
            first.out.constData());
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QByteArray logBytes = logFile.readAll();
        // The log is UTF-16, two bytes to a character, so the length is halved. fromUtf16 copies
        // the text, and a byte order mark at the start does no harm because the checks below use
        // contains.
        const QString logText =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(logBytes.constData()), logBytes.size() / 2);
        // The two lines have to stand next to each other, which checks the order of the records as
        // well as the wording.
        QVERIFY(logText.contains(QStringLiteral("contact 1 uploaded\r\ncontact 2 uploaded\r\n")));
        QVERIFY(logText.contains(QStringLiteral("contact 240 uploaded\r\n")));
        // No secret in what the run printed or wrote.
        const QByteArray password = server->Password().toUtf8();
        QVERIFY(!first.out.contains(password) && !first.err.contains(password) && !logBytes.contains(password));
        // The byte search above would miss a password written as UTF-16, so the decoded text is
        // searched too.
        QVERIFY(!logText.contains(server->Password()));

        // Read back value for value: what the server keeps is what was sent.
        const QList<OutgoingCard> sent = CardsOf(csv, 240);
        // Guards the loops below: if CardsOf had failed, an empty list would let them pass without
        // comparing anything.
        QCOMPARE(sent.size(), 240);
        const auto session = SessionFor(*server);
        const QUrl book = BookUrl(*server, QStringLiteral("/alice/contacts/"));
        QStringList uids;
        for (const OutgoingCard &card : sent)
            uids.append(card.uid);
        // A set drops duplicates, so 240 here means that no two rows got the same UID. Otherwise
        // two contacts would share one card.
        QCOMPARE(QSet<QString>(uids.cbegin(), uids.cend()).size(), 240);
        const QHash<QString, QByteArray> kept = ReadBack(*session, book, uids);
        QCOMPARE(kept.size(), 240);
        for (qsizetype i = 0; i < sent.size(); ++i) {
            const QByteArray card = kept.value(sent.at(i).uid);
            // The properties are compared and not the raw bytes, since a server may store a card
            // with its lines folded or ordered in another way.
            QCOMPARE(CardProperties(card), CardProperties(sent.at(i).data));
            QVERIFY(card.contains(rows.at(i).email.toUtf8()));
            QVERIFY(card.contains(("UID:" + sent.at(i).uid).toUtf8()));
        }
        // Index 4 is record 5, the first row with a note.
        const QByteArray noted = kept.value(sent.at(4).uid);
        // In the vCard the semicolon and the comma are preceded by a backslash and the line break
        // is written as \n. The backslashes are doubled here only for the C++ literal.
        QVERIFY2(noted.contains(":Met at fair 5\\; likes tea\\, coffee\\nsecond line"), noted.constData());

        // A second run duplicates nothing.
        const CommandRun again =
            Upload(*server, csv, {QStringLiteral("--address-book"), QStringLiteral("/alice/contacts/")});
        COMPARE_EXIT(again, 0);
        // "240 uploaded" ends in "0 uploaded", so the second search alone could also match a run
        // that sent everything. The first condition rules that out.
        QVERIFY2(again.out.contains("240 uploaded") == false &&
                     again.out.contains("0 uploaded, 240 already in the address book"),
                 again.out.constData());
    }

    // Nextcloud's books read CATEGORIES, Apple's the group cards: an upload
    // sends both, and each group card lists the UIDs of its members' cards.
    // The same person with her number spelled another way is the card
    // already in the book: numbers are compared as numbers of the region.
    void radicaleKnowsANumberSpelledAnotherWay()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        // Writes the rows under a fixed header and uploads them for the given region. Each call
        // overwrites the same file. If it cannot be written, the empty CommandRun has no output
        // and the checks on the printed counts fail.
        const auto upload = [&](const QByteArray &rows, const QString &region) {
            const QString csv = m_dir.filePath(QStringLiteral("numbers.csv"));
            QFile file(csv);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return CommandRun{};
            // No name and no e-mail: the company and the first number are who it is.
            file.write("Firma,Telefon\r\n" + rows);
            // Closed explicitly because the program reads the file while this object still exists.
            // Unflushed rows would be missing from the upload.
            file.close();
            return RunConvertCommand(UploadProgram(),
                                     {QStringLiteral("upload"), csv, QStringLiteral("--server"), server->Url(),
                                      QStringLiteral("--user"), server->User(), QStringLiteral("--map"),
                                      QStringLiteral("Firma=Company"), QStringLiteral("--map"),
                                      QStringLiteral("Telefon=Home Number"), QStringLiteral("--phone-region"), region},
                                     {QStringLiteral("LUMORA_PASSWORD=") + server->Password()}, 600000);
        };
        // Erik AB's cell holds two numbers separated by a slash. The first one is part of his
        // identity, which is what the second upload turns on.
        const CommandRun first = upload("Lindqvist AB,030 1234567\r\nErik AB,0171 2345678 / 0172 3456789\r\n", "DE");
        COMPARE_EXIT(first, 0);
        QVERIFY2(first.out.contains("2 records: 2 uploaded, 0 already"), first.out.constData());
        QVERIFY2(first.err.contains("2 phone numbers were changed"), first.err.constData());
        // The first row is the old number in its international form. The second has Erik AB's two
        // numbers in reverse order, quoted because of the comma. The third has only his original
        // first number.
        const CommandRun again =
            upload("Lindqvist AB,+49 30 123 45 67\r\nErik AB,\"+491723456789, +49 171 2345678\"\r\n"
                   "Erik AB,0171 2345678\r\n",
                   "DE");
        COMPARE_EXIT(again, 0);
        // Lindqvist AB's number spelled another way is the same number: its
        // card is rewritten as the sheet now spells it. Erik AB with another
        // first number is another identity, whose card is found by its name
        // and the number in common; the row with Erik AB's old identity then
        // gets a card of its own, so no card is written twice.
        QVERIFY2(again.out.contains("3 records: 3 uploaded, 0 already") &&
                     again.out.contains("(1 added, 2 updated, 0 left alone)"),
                 again.out.constData());
        // Two cards from the first run and one added by the second.
        QCOMPARE(CardCount(*SessionFor(*server), BookUrl(*server, QStringLiteral("/alice/contacts/"))), 3);
        // For Austria 030 is another number: Anna is somebody else there.
        const CommandRun austria = upload("Lindqvist AB,030 1234567\r\n", "AT");
        COMPARE_EXIT(austria, 0);
        QVERIFY2(austria.out.contains("1 records: 1 uploaded, 0 already"), austria.out.constData());
    }

    // A card another program made of the same person (the name, and the
    // number spelled another way) is the card the contact replaces, where it
    // is and with its UID: numbers are compared as numbers of the region.
    void radicaleUpdatesAForeignCardOfTheSameNumber()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const auto session = SessionFor(*server);
        const QUrl book = BookUrl(*server, QStringLiteral("/alice/contacts/"));
        // Both foreign cards have the same number, so the number alone cannot tell them apart and
        // the name has to match as well. Anna is used for the German region and Erik for the
        // Austrian one.
        for (const QString &name : {QStringLiteral("Anna"), QStringLiteral("Erik")}) {
            QVERIFY(PutCard(*session, book, name + QStringLiteral("-elsewhere"),
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + name.toUtf8() + "-elsewhere\r\nFN:" + name.toUtf8() +
                                " Lindqvist\r\nTEL;TYPE=HOME:030 1234567\r\nEND:VCARD\r\n"));
        }
        // As in the test before, but with a name and a note. The note is how the checks below tell
        // whether a card was rewritten.
        const auto upload = [&](const QByteArray &row, const QString &region) {
            const QString csv = m_dir.filePath(QStringLiteral("numbers.csv"));
            QFile file(csv);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return CommandRun{};
            file.write("Name,Telefon,Notes\r\n" + row);
            file.close();
            return RunConvertCommand(UploadProgram(),
                                     {QStringLiteral("upload"), csv, QStringLiteral("--server"), server->Url(),
                                      QStringLiteral("--user"), server->User(), QStringLiteral("--map"),
                                      QStringLiteral("Name=Full Name"), QStringLiteral("--map"),
                                      QStringLiteral("Telefon=Home Number"), QStringLiteral("--map"),
                                      QStringLiteral("Notes=Notes"), QStringLiteral("--phone-region"), region},
                                     {QStringLiteral("LUMORA_PASSWORD=") + server->Password()}, 600000);
        };
        // In Germany 030 1234567 and +49 30 123 45 67 are one number, so Anna's foreign card is
        // found although the spellings differ.
        const CommandRun germany = upload("Anna Lindqvist,+49 30 123 45 67,from Berlin\r\n", "DE");
        COMPARE_EXIT(germany, 0);
        QVERIFY2(germany.out.contains("1 records: 1 uploaded, 0 already") &&
                     germany.out.contains("(0 added, 1 updated"),
                 germany.out.constData());
        // Still the two foreign cards: Anna's was replaced and not joined by a second.
        QCOMPARE(CardCount(*session, book), 2);
        const QByteArray anna =
            ReadBack(*session, book, {QStringLiteral("Anna-elsewhere")}).value(QStringLiteral("Anna-elsewhere"));
        QVERIFY2(anna.contains("from Berlin") && anna.contains("UID:Anna-elsewhere"), anna.constData());

        // For Austria 030 is another number: Erik there is somebody else.
        const CommandRun austria = upload("Erik Lindqvist,+49 30 123 45 67,from Vienna\r\n", "AT");
        COMPARE_EXIT(austria, 0);
        QVERIFY2(austria.out.contains("1 records: 1 uploaded, 0 already") &&
                     austria.out.contains("(1 added, 0 updated"),
                 austria.out.constData());
        QCOMPARE(CardCount(*session, book), 3);
        // Erik's foreign card must be untouched, which the count of 3 alone would not prove.
        QVERIFY(!ReadBack(*session, book, {QStringLiteral("Erik-elsewhere")})
                     .value(QStringLiteral("Erik-elsewhere"))
                     .contains("from Vienna"));

        // Two people of one name without an e-mail address are two cards, a
        // row repeated word for word is one, and so in every run.
        const QByteArray namesakes = "Ola Berg,030 1111111,\r\nOla Berg,030 2222222,\r\nOla Berg,030 1111111,\r\n";
        // The third row repeats the first, so it is counted as already there within the same run:
        // 3 records, 2 uploaded, 1 already.
        const CommandRun first = upload(namesakes, "DE");
        COMPARE_EXIT(first, 0);
        QVERIFY2(first.out.contains("3 records: 2 uploaded, 1 already") && first.out.contains("(2 added, 0 updated"),
                 first.out.constData());
        // Three cards from before and the two namesakes.
        QCOMPARE(CardCount(*session, book), 5);
        const CommandRun again = upload(namesakes, "DE");
        COMPARE_EXIT(again, 0);
        QVERIFY2(again.out.contains("3 records: 0 uploaded, 3 already"), again.out.constData());
        QCOMPARE(CardCount(*session, book), 5);
    }

    // Uploads contacts with categories and checks both forms a group takes in the book: the
    // CATEGORIES line of each contact and a card per group that lists its members.
    void radicaleKeepsGroupsAsCategoriesAndCards()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QString csv = m_dir.filePath(QStringLiteral("groups.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Ann is in two groups, Bob in one that is spelled in lower case, and Cem in none. The
        // quotes keep "Choir, Team" in one cell.
        file.write("First Name,Last Name,Categories\r\nAnn,Lee,\"Choir, Team\"\r\nBob,Roe,choir\r\n"
                   "Cem,Ak,\r\n");
        file.close();
        // --group puts every contact into Imported, so even Cem has a group.
        const QStringList arguments{QStringLiteral("--map"), QStringLiteral("auto"), QStringLiteral("--group"),
                                    QStringLiteral("Imported")};
        const auto upload = [&](const QStringList &extra) {
            return RunConvertCommand(UploadProgram(),
                                     QStringList{QStringLiteral("upload"), csv, QStringLiteral("--server"),
                                                 server->Url(), QStringLiteral("--user"), server->User()} +
                                         arguments + extra,
                                     {QStringLiteral("LUMORA_PASSWORD=") + server->Password()}, 600000);
        };
        const CommandRun first = upload({});
        COMPARE_EXIT(first, 0);
        // The three group cards are Choir, Team and Imported. Bob's "choir" joins Ann's "Choir"
        // and does not make a fourth. Group cards are counted apart from the three records.
        QVERIFY2(first.out.contains("3 records: 3 uploaded, 0 already in the address book, 0 blank, 0 not uploaded, "
                                    "3 group cards"),
                 first.out.constData());

        const auto session = SessionFor(*server);
        const QUrl book = BookUrl(*server, QStringLiteral("/alice/contacts/"));
        auto opened = Workbook::Open(csv, {});
        QVERIFY(opened);
        FieldMappingList pairs{{0, CatalogueIndexOf(Field::FirstName)},
                               {1, CatalogueIndexOf(Field::LastName)},
                               {2, CatalogueIndexOf(Field::Categories)}};
        // The cards are made again here with the same extra group, because their UIDs are needed
        // to ask the server for them.
        WorkbookCards cards(std::move(opened).Value(), 2, 3, pairs, VCardVersion::V30, {QStringLiteral("Imported")});
        QStringList contactUids;
        while (std::optional<OutgoingCard> card = cards.Next()) {
            // Next returns the group cards as well. An empty group marks a contact, and only those
            // belong in this list.
            if (card->group.isEmpty())
                contactUids.append(card->uid);
        }
        const QStringList groupNames{QStringLiteral("Choir"), QStringLiteral("Team"), QStringLiteral("Imported")};
        QStringList groupUids;
        // A group card's UID follows from the group's name, so it can be computed here without
        // asking the server.
        for (const QString &name : groupNames)
            groupUids.append(GroupUid(name));
        const QHash<QString, QByteArray> kept = ReadBack(*session, book, contactUids + groupUids);
        // Three contacts and three groups.
        QCOMPARE(kept.size(), 6);
        QVERIFY(CardProperties(kept.value(contactUids[0])).contains(QStringLiteral("CATEGORIES:Choir,Team,Imported")));
        // Bob's own card keeps the spelling from his row, although the group card is called Choir.
        QVERIFY(CardProperties(kept.value(contactUids[1])).contains(QStringLiteral("CATEGORIES:choir,Imported")));
        // In the order of groupNames: Choir has Ann and Bob, Team has Ann, Imported has all three.
        const QList<QStringList> members{{contactUids[0], contactUids[1]}, {contactUids[0]}, contactUids};
        for (qsizetype i = 0; i < groupNames.size(); ++i) {
            const QStringList properties = CardProperties(kept.value(groupUids[i]));
            QVERIFY(properties.contains(QStringLiteral("X-ADDRESSBOOKSERVER-KIND:group")));
            QVERIFY(properties.contains(QStringLiteral("FN:") + groupNames[i]));
            QStringList listed = properties.filter(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:"));
            QStringList expected;
            for (const QString &uid : members[i])
                expected.append(QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:") + uid);
            // The order of the members within a group card is not part of the test, so both lists
            // are sorted first.
            listed.sort();
            expected.sort();
            QCOMPARE(listed, expected);
        }

        // Again: every card, the group cards too, is there already.
        const CommandRun again = upload({});
        COMPARE_EXIT(again, 0);
        // The group cards are still reported, but the contacts show that nothing was uploaded.
        QVERIFY2(
            again.out.contains("0 uploaded, 3 already in the address book, 0 blank, 0 not uploaded, 3 group cards"),
            again.out.constData());
        // Categories only: no group card is sent.
        const CommandRun categories = upload({QStringLiteral("--groups-as"), QStringLiteral("categories")});
        COMPARE_EXIT(categories, 0);
        QVERIFY2(!categories.out.contains("group cards"), categories.out.constData());
    }

    // The upload reads dates as a conversion does: the order chosen, the
    // year-less date, the spreadsheet's empty date, and the summary.
    void radicaleTakesDatesAsTheSheetMeansThem()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QString csv = m_dir.filePath(QStringLiteral("dates.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Five date cells, each a different case: 04/06/1964 fits both orders, 0.0.00 is an empty
        // date, --03-17 has no year, 5.12.1990 is written with dots, and "soon" is no date at all.
        file.write("First Name,Last Name,Birthday,Anniversary\r\nAnn,Lee,04/06/1964,0.0.00\r\n"
                   "Bob,Roe,--03-17,5.12.1990\r\nCem,Ak,soon,\r\n");
        file.close();
        // LC_ALL is fixed so that the machine's own locale cannot change how dates are read or
        // what the messages say.
        const auto upload = [&](const QStringList &extra) {
            return RunConvertCommand(
                UploadProgram(),
                QStringList{QStringLiteral("upload"), csv, QStringLiteral("--server"), server->Url(),
                            QStringLiteral("--user"), server->User(), QStringLiteral("--map"), QStringLiteral("auto")} +
                    extra,
                {QStringLiteral("LUMORA_PASSWORD=") + server->Password(), QStringLiteral("LC_ALL=C.UTF-8")}, 600000);
        };
        const CommandRun first = upload({QStringLiteral("--date-order"), QStringLiteral("DMY")});
        COMPARE_EXIT(first, 0);
        // The one date is "soon". The empty date 0.0.00 must not be counted, since nothing was
        // lost by leaving it out.
        QVERIFY2(first.err.contains("lumora-convert: not written or changed:\n"
                                    "  1 date could not be read and was not written\n"),
                 first.err.constData());

        auto opened = Workbook::Open(csv, {});
        QVERIFY(opened);
        FieldMappingList pairs{{0, CatalogueIndexOf(Field::FirstName)},
                               {1, CatalogueIndexOf(Field::LastName)},
                               {2, CatalogueIndexOf(Field::Birthday)},
                               {3, CatalogueIndexOf(Field::Anniversary)}};
        WorkbookCards cards(std::move(opened).Value(), 2, 3, pairs, VCardVersion::V30);
        QStringList uids;
        while (std::optional<OutgoingCard> card = cards.Next())
            uids.append(card->uid);
        QCOMPARE(uids.size(), 3);
        const auto session = SessionFor(*server);
        const QHash<QString, QByteArray> kept =
            ReadBack(*session, BookUrl(*server, QStringLiteral("/alice/contacts/")), uids);
        QCOMPARE(kept.size(), 3);
        const QStringList ann = CardProperties(kept.value(uids[0]));
        // With the day first, 04/06/1964 is 4 June, so the month 06 comes before the day 04 in the
        // card.
        QVERIFY2(ann.contains(QStringLiteral("BDAY:19640604")), qPrintable(ann.join(u'|')));
        // The sheet's empty date leaves no property behind. The filter finds the word inside
        // X-MS-ANNIVERSARY as well.
        QVERIFY(ann.filter(QStringLiteral("ANNIVERSARY")).isEmpty());
        const QStringList bob = CardProperties(kept.value(uids[1]));
        QVERIFY2(bob.contains(QStringLiteral("BDAY:--03-17")), qPrintable(bob.join(u'|')));
        QVERIFY(bob.contains(QStringLiteral("X-MS-ANNIVERSARY:19901205")));
        QVERIFY(CardProperties(kept.value(uids[2])).filter(QStringLiteral("BDAY")).isEmpty());

        // Without the order the column is named, and nothing is sent again.
        const CommandRun again = upload({});
        COMPARE_EXIT(again, 0);
        // Without a given order 04/06/1964 could be either 4 June or April 6. The program takes
        // the month first and has to name the column and the option that changes it.
        QVERIFY2(again.err.contains("  Birthday: 1 date read as month-first; give --date-order DMY if they are "
                                    "day-first\n"),
                 again.err.constData());
    }

    // Upload, edit one contact's number and another's e-mail address in the
    // sheet, upload again: the book holds as many cards as before, the two
    // edited in place; a card another program made of the same name and
    // address is updated, not duplicated; --no-update leaves cards alone.
    void radicaleUpdatesEditedContactsInPlace()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        EditAndUploadAgain(*server, QStringLiteral("/alice/contacts/"));
    }

    void xandikosUpdatesEditedContactsInPlace()
    {
        QString whyNot;
        const auto server = DavTestServer::StartXandikos(whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        // No book is created here: this server already has one at that path, and the uploads find
        // it without being told.
        EditAndUploadAgain(*server, QStringLiteral("/user/contacts/addressbook/"));
    }

    // A number and a company edited in the sheet: the same people, so an
    // upload again with --update replaces their cards and adds none.
    void editedNumberAndCompanyShouldUpdateTheCardsNotAddOthers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("Radicale") << "radicale";
        QTest::newRow("Xandikos") << "xandikos";
    }

    void editedNumberAndCompanyShouldUpdateTheCardsNotAddOthers()
    {
        // server is the name from the data row, not a server object. The running server is dav.
        QFETCH(QString, server);
        QString whyNot;
        const bool radicale = server == QLatin1String("radicale");
        const auto dav = radicale ? DavTestServer::StartRadicale({}, whyNot) : DavTestServer::StartXandikos(whyNot);
        if (!dav)
            QSKIP(qPrintable(whyNot));
        if (radicale)
            dav->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QUrl book = BookUrl(*dav, radicale ? QStringLiteral("/alice/contacts/")
                                                 : QStringLiteral("/user/contacts/addressbook/"));
        // The two data rows write different files, so neither reads the sheet the other left
        // behind.
        const QString csv = m_dir.filePath(server + QStringLiteral("-edited.csv"));
        QList<Row> rows = MakeRows(20);
        WriteCsv(csv, rows);
        const CommandRun first = Upload(*dav, csv, {});
        COMPARE_EXIT(first, 0);
        QVERIFY2(first.out.contains("20 records: 20 uploaded, 0 already"), first.out.constData());
        const QList<OutgoingCard> sent = CardsOf(csv, 20);

        // Record 4 gets a new number and record 8 a new company (it was Company 1, as 8 % 7 is 1).
        // Their names and e-mail addresses stay.
        rows[3].phone = QStringLiteral("+1 555 0199");
        rows[7].company = QStringLiteral("Another Company");
        WriteCsv(csv, rows);
        const QList<OutgoingCard> edited = CardsOf(csv, 20);
        QStringList uids;
        for (int i = 0; i < 20; ++i) {
            // Neither edit may change a UID. These contacts have an e-mail address, and their
            // number and company are not part of what identifies them.
            QCOMPARE(edited.at(i).uid, sent.at(i).uid);
            uids.append(sent.at(i).uid);
        }
        const CommandRun updated = Upload(*dav, csv, {QStringLiteral("--update")});
        COMPARE_EXIT(updated, 0);
        // Only the two edited cards are sent; the others are as the sheet says.
        QVERIFY2(updated.out.contains("20 records: 2 uploaded, 18 already") &&
                     updated.out.contains("(0 added, 2 updated, 18 left alone)"),
                 updated.out.constData());

        const auto session = SessionFor(*dav);
        const QHash<QString, QByteArray> after = ReadBack(*session, book, uids);
        // All 20 original UIDs are still found, so no card was replaced by one with another UID.
        QCOMPARE(after.size(), 20);
        QVERIFY2(after.value(uids[3]).contains("+1 555 0199"), after.value(uids[3]).constData());
        QVERIFY2(after.value(uids[7]).contains("Another Company"), after.value(uids[7]).constData());
        // Nothing was added beside them: every record is a card already there.
        const CommandRun again = Upload(*dav, csv, {});
        COMPARE_EXIT(again, 0);
        QVERIFY2(again.out.contains("20 records: 0 uploaded, 20 already"), again.out.constData());
    }

    // The same round trip as for Radicale, with one address book: upload, compare every card with
    // what was sent, and upload again with nothing to do.
    void xandikosTakesEveryContactOnce()
    {
        QString whyNot;
        const auto server = DavTestServer::StartXandikos(whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        const QString csv = m_dir.filePath(QStringLiteral("xandikos.csv"));
        WriteCsv(csv, MakeRows(200));
        const CommandRun first = Upload(*server, csv, {});
        COMPARE_EXIT(first, 0);
        QVERIFY2(first.out.contains("200 records: 200 uploaded, 0 already"), first.out.constData() + first.err);

        const QList<OutgoingCard> sent = CardsOf(csv, 200);
        const auto session = SessionFor(*server);
        QStringList uids;
        for (const OutgoingCard &card : sent)
            uids.append(card.uid);
        const QHash<QString, QByteArray> kept =
            ReadBack(*session, BookUrl(*server, QStringLiteral("/user/contacts/addressbook/")), uids);
        // The size is checked first because value returns an empty card for a UID that is missing,
        // and the comparison would then fail without saying why.
        QCOMPARE(kept.size(), 200);
        for (const OutgoingCard &card : sent)
            QCOMPARE(CardProperties(kept.value(card.uid)), CardProperties(card.data));

        const CommandRun again = Upload(*server, csv, {});
        COMPARE_EXIT(again, 0);
        QVERIFY2(again.out.contains("0 uploaded, 200 already in the address book"), again.out.constData());
    }

    void wrongPasswordIsRefusedAndNeverShown()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QString csv = m_dir.filePath(QStringLiteral("password.csv"));
        WriteCsv(csv, MakeRows(3));
        // A string that occurs nowhere else in the output, so finding it there can only mean that
        // the password was printed.
        const QString wrong = QStringLiteral("not-the-password-4711");
        const CommandRun refused = Upload(*server, csv, {}, wrong);
        COMPARE_EXIT(refused, 1);
        QVERIFY2(refused.err.contains("refused the user name or password"), refused.err.constData());
        QVERIFY(!refused.err.contains(wrong.toUtf8()) && !refused.out.contains(wrong.toUtf8()));

        // The right one from a file.
        const QString passwordFile = m_dir.filePath(QStringLiteral("password.txt"));
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The line feed is what an editor leaves at the end of a file. It is not part of the
        // password, so the login works only if the program drops it.
        file.write(server->Password().toUtf8() + "\n");
        file.close();
        // The environment still carries the wrong password, so success proves that the file takes
        // precedence.
        const CommandRun accepted =
            Upload(*server, csv, {QStringLiteral("--password-file"), passwordFile}, wrong /* ignored: the file wins */);
        COMPARE_EXIT(accepted, 0);
        QVERIFY(accepted.out.contains("3 uploaded"));

        // The engine: every contact accounted for with the server's reason.
        const auto session = SessionFor(*server, wrong);
        // Now without the command line, which stops at the refused login. The uploader is sent
        // straight to the book and has to report all three cards as not uploaded, with the status
        // in the reason.
        const UploadRun run =
            UploadCards(*session, BookUrl(*server, QStringLiteral("/alice/contacts/")), CardsOf(csv, 3));
        QVERIFY(run.finished);
        QCOMPARE(run.counts.notUploaded, 3u);
        for (const CardUploadResult &result : run.results)
            QVERIFY2(result.reason.contains(QLatin1String("401")), qPrintable(result.reason));
    }

    void readOnlyAndMissingAddressBooksTakeNothing()
    {
        QString whyNot;
        DavTestServer::RadicaleOptions options;
        // Radicale uses the first section that matches. The read-only rule must come first, as the
        // pattern of [own] covers alice/readonly too and would grant writing.
        options.rights = QStringLiteral("[readonly]\nuser: alice\ncollection: alice/readonly(/.*)?\npermissions: r\n"
                                        "[own]\nuser: .+\ncollection: {user}(/.*)?\npermissions: RrWw\n"
                                        "[root]\nuser: .+\ncollection:\npermissions: R\n");
        const auto server = DavTestServer::StartRadicale(options, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("readonly"), QStringLiteral("Shared"));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QString csv = m_dir.filePath(QStringLiteral("readonly.csv"));
        WriteCsv(csv, MakeRows(4));

        // The program sees that the book is read-only before it sends a card, so this is one
        // message for the run and not one for each contact.
        const CommandRun readOnly = Upload(*server, csv, {QStringLiteral("--address-book"), QStringLiteral("Shared")});
        COMPARE_EXIT(readOnly, 1);
        QVERIFY2(readOnly.err.contains("is read-only"), readOnly.err.constData());
        const CommandRun missing = Upload(*server, csv, {QStringLiteral("--address-book"), QStringLiteral("nosuch")});
        COMPARE_EXIT(missing, 1);
        QVERIFY2(missing.err.contains("no single address book 'nosuch'"), missing.err.constData());

        // Sent anyway, the server refuses each card and says why.
        const auto session = SessionFor(*server);
        const QList<OutgoingCard> cards = CardsOf(csv, 4);
        // UploadCards takes the URL as given and skips the program's choice of a book, so here it
        // is the server that refuses, with 403 for each card.
        const UploadRun refused = UploadCards(*session, BookUrl(*server, QStringLiteral("/alice/readonly/")), cards);
        QVERIFY(refused.finished);
        QCOMPARE(refused.counts.notUploaded, 4u);
        QVERIFY2(refused.results.first().reason.contains(QLatin1String("403")),
                 qPrintable(refused.results.first().reason));
        // The same for a collection that does not exist. The exact status is left open, but each
        // card needs a reason, and all four must get the same one.
        const UploadRun nowhere = UploadCards(*session, BookUrl(*server, QStringLiteral("/alice/nosuch/")), cards);
        QVERIFY(nowhere.finished);
        QCOMPARE(nowhere.counts.notUploaded, 4u);
        QCOMPARE(nowhere.results.size(), 4);
        for (const CardUploadResult &result : nowhere.results)
            QVERIFY2(!result.reason.isEmpty() && result.reason == nowhere.results.first().reason,
                     qPrintable(result.reason));
    }

    void oneCardTooLargeTheRestGoThrough()
    {
        QString whyNot;
        DavTestServer::RadicaleOptions options;
        // Large enough for an ordinary card of MakeRows and too small for the 6000-character note
        // below.
        options.maxContentLength = 4000;
        const auto server = DavTestServer::StartRadicale(options, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        QList<Row> rows = MakeRows(20);
        // Index 11 is record 12, the contact named in the expected message. It lies in the middle,
        // so there are cards both before and after the failure.
        rows[11].notes = QString(6000, u'x');
        const QString csv = m_dir.filePath(QStringLiteral("large.csv"));
        WriteCsv(csv, rows);
        const CommandRun run = Upload(*server, csv, {});
        // One contact that was not uploaded is enough for exit code 1, even though the other 19
        // are in the book.
        COMPARE_EXIT(run, 1);
        QVERIFY2(run.out.contains("20 records: 19 uploaded, 0 already in the address book, 0 blank, 1 not uploaded"),
                 run.out.constData());
        QVERIFY2(run.err.contains("contact 12 could not be uploaded: the card is too large for the server (413"),
                 run.err.constData());
    }

    void serverStoppedMidRunAccountsForEveryContact()
    {
        QString whyNot;
        const auto server = DavTestServer::StartRadicale({}, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QString csv = m_dir.filePath(QStringLiteral("stopped.csv"));
        WriteCsv(csv, MakeRows(150));
        const QList<OutgoingCard> cards = CardsOf(csv, 150);
        const auto session = SessionFor(*server);
        // Must be set before the upload starts. The run has to give up on the dead server within
        // the time UploadCards waits, or finished stays false.
        session->SetRetryPolicy(RetryPolicy{4, 2, 100, 1000});
        bool killed = false;
        const UploadRun run = UploadCards(*session, BookUrl(*server, QStringLiteral("/alice/contacts/")), cards, false,
                                          [&](const UploadRun &sofar) {
                                              // The server is killed from inside the run, when the
                                              // twentieth result has just arrived. The flag makes
                                              // sure it happens once.
                                              if (!killed && sofar.results.size() == 20) {
                                                  server->Kill();
                                                  killed = true;
                                              }
                                          });
        QVERIFY(run.finished);
        QCOMPARE(run.results.size(), 150);
        // At least 20 and not exactly 20, because cards already on their way when the server is
        // killed may still have been stored.
        QVERIFY(run.counts.uploaded >= 20);
        QVERIFY(run.counts.notUploaded > 0);
        // Uploaded or not, each of the 150 cards has to be counted, including those that never
        // reached the server.
        QCOMPARE(run.counts.Done(), 150u);
        for (qsizetype i = 0; i < run.results.size(); ++i) {
            // Requests may finish in any order, but results are reported by record, so index i
            // must hold record i + 1.
            QCOMPARE(run.results.at(i).record, std::uint32_t(i + 1)); // in record order
            if (run.results.at(i).outcome == CardUploadResult::Outcome::NotUploaded)
                QVERIFY(!run.results.at(i).reason.isEmpty());
        }
    }

    void unknownCertificateRefusedThenTrustedWithCaFile()
    {
        QString whyNot;
        DavTestServer::RadicaleOptions options;
        options.tls = true;
        const auto server = DavTestServer::StartRadicale(options, whyNot);
        if (!server)
            QSKIP(qPrintable(whyNot));
        server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
        const QString csv = m_dir.filePath(QStringLiteral("tls.csv"));
        WriteCsv(csv, MakeRows(10));
        // The bare address means HTTPS.
        const QStringList bare = {QStringLiteral("upload"),   csv,
                                  QStringLiteral("--server"), server->HostAndPort(),
                                  QStringLiteral("--user"),   server->User()};
        const QStringList environment = {QStringLiteral("LUMORA_PASSWORD=") + server->Password()};
        const CommandRun refused = RunConvertCommand(UploadProgram(), bare + MapArguments(), environment);
        COMPARE_EXIT(refused, 1);
        // The wording comes from the TLS library and differs between them, so either word will do.
        QVERIFY2(refused.err.contains("SSL") || refused.err.contains("certificate"), refused.err.constData());
        const CommandRun trusted = RunConvertCommand(
            UploadProgram(), bare + MapArguments() + QStringList{QStringLiteral("--ca-file"), server->CaFile()},
            environment, 300000);
        COMPARE_EXIT(trusted, 0);
        // Ten uploaded also shows that the refused run before it had stored nothing.
        QVERIFY2(trusted.out.contains("10 records: 10 uploaded"), trusted.out.constData() + trusted.err);
    }
};

// A QCoreApplication is enough: the network code needs an event loop but no display, so the tests
// also run on a machine without one.
QTEST_GUILESS_MAIN(CardDavServersTest)
#include "tst_carddavservers.moc"
