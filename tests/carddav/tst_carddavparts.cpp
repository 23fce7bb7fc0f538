// The address-book client's parts that need no server: addresses,
// cards, XML answers, retry delays, address-book choice, log lines.
#include "carddav/addressbook.h"
#include "carddav/cardupload.h"
#include "carddav/davsession.h"
#include "carddav/davxml.h"
#include "carddav/httpauth.h"
#include "carddav/serveraddress.h"
#include "carddav/uploadcard.h"
#include "contact/contactidentity.h"
#include "contact/contactrecord.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"

#include <QTest>

class CardDavPartsTest : public QObject {
    Q_OBJECT

private slots:
    // The worked example of RFC 7616 (3.9.1), in both its algorithms, and Basic.
    void credentialsAnswerTheChallenge_data()
    {
        QTest::addColumn<QByteArray>("challenge");
        QTest::addColumn<QByteArray>("response");
        const QByteArray digest = "Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", "
                                  "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
                                  "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
        QTest::newRow("Digest MD5") << QByteArray(digest + ", algorithm=MD5")
                                    << QByteArray("response=\"8ca523f5e9506fed4657c9700eebdbec\"");
        QTest::newRow("Digest SHA-256")
            << QByteArray(digest + ", algorithm=SHA-256")
            << QByteArray("response=\"753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1\"");
        QTest::newRow("Basic") << QByteArray("Basic realm=\"x\"")
                               << QByteArray("Basic " + QByteArray("Mufasa:Circle of Life").toBase64());
    }
    void credentialsAnswerTheChallenge()
    {
        QFETCH(QByteArray, challenge);
        QFETCH(QByteArray, response);
        HttpCredentials credentials = HttpCredentials::FromChallenge(challenge);
        QVERIFY(!credentials.IsNull());
        const QByteArray header = credentials.Header(QStringLiteral("Mufasa"), QStringLiteral("Circle of Life"), "GET",
                                                     "/dir/index.html", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ");
        QVERIFY2(header.contains(response), header.constData());
        if (challenge.startsWith("Digest")) {
            QVERIFY(header.contains("nc=00000001"));
            QVERIFY(header.contains("opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\""));
        }
        QVERIFY(HttpCredentials::FromChallenge("Negotiate abc").IsNull());
        QCOMPARE(HttpCredentials::FromChallenge(challenge + ", stale=TRUE").Stale(), challenge.startsWith("Digest"));
        QVERIFY(!credentials.Stale());
    }

    void serverAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("bare host means https") << "dav.example.org"
                                               << "https://dav.example.org/";
        QTest::newRow("host and port") << "dav.example.org:8443"
                                       << "https://dav.example.org:8443/";
        QTest::newRow("path kept") << "https://example.org/remote.php/dav"
                                   << "https://example.org/remote.php/dav";
        QTest::newRow("spaces trimmed") << "  https://example.org  "
                                        << "https://example.org/";
        QTest::newRow("scheme in capitals") << "HTTPS://example.org/"
                                            << "https://example.org/";
        QTest::newRow("plain http elsewhere") << "http://dav.example.org"
                                              << "";
        QTest::newRow("plain http to 127.0.0.1") << "http://127.0.0.1:5232"
                                                 << "http://127.0.0.1:5232/";
        QTest::newRow("plain http to 127.1.2.3") << "http://127.1.2.3"
                                                 << "http://127.1.2.3/";
        QTest::newRow("plain http to ::1") << "http://[::1]:5232/"
                                           << "http://[::1]:5232/";
        QTest::newRow("plain http to localhost") << "http://localhost:5232"
                                                 << "http://localhost:5232/";
        QTest::newRow("localhost lookalike") << "http://localhost.example.org"
                                             << "";
        QTest::newRow("other scheme") << "ftp://example.org"
                                      << "";
        QTest::newRow("credentials in the address") << "https://me:secret@example.org"
                                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void serverAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        const Expected<QUrl, QString> parsed = ParseServerAddress(typed);
        QCOMPARE(parsed.HasValue(), !url.isEmpty());
        if (parsed)
            QCOMPARE(parsed.Value().toString(), url);
        else
            QVERIFY(!parsed.Error().contains(QLatin1String("secret")));
    }

    void uploadCardIsTheWritersEntryWithAUid_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("3.0") << int(VCardVersion::V30);
        QTest::newRow("4.0") << int(VCardVersion::V40);
    }
    void uploadCardIsTheWritersEntryWithAUid()
    {
        QFETCH(int, version);
        ContactRecord contact;
        contact.setValue(Field::FirstName, QStringLiteral("José"));
        contact.setValue(Field::LastName, QStringLiteral("Núñez"));
        contact.setValue(Field::HomePhone, QStringLiteral("+34 600 000 000"));
        const QString uid = ContactUid(contact);
        const QByteArray entry = ComposeVCard(contact, VCardVersion(version), AnsiEncoder::Utf8(), uid);
        const QByteArray card = ComposeUploadCard(contact, VCardVersion(version), uid);
        QCOMPARE(card, entry); // the file of a conversion and the card uploaded are one
        QVERIFY(card.contains("\r\nUID:" + uid.toLatin1() + "\r\n"));
        QVERIFY(card.contains("Jos\xc3\xa9")); // UTF-8 whatever the locale
        QCOMPARE(card.count("UID:"), 1);
    }

    void uploadVersion()
    {
        QCOMPARE(UploadVersion(VCardVersion::V21, true), VCardVersion::V30);
        QCOMPARE(UploadVersion(VCardVersion::V30, true), VCardVersion::V30);
        QCOMPARE(UploadVersion(VCardVersion::V40, true), VCardVersion::V40);
        QCOMPARE(UploadVersion(VCardVersion::V40, false), VCardVersion::V30);
    }

    void multistatusWithAnyPrefixes()
    {
        // Prefixes as servers choose them, a 404 propstat, a default namespace.
        const QByteArray body =
            "<?xml version=\"1.0\"?>\n"
            "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
            "<response><href>/dav/alice/book%20one/</href>"
            "<propstat><prop><resourcetype><collection/><C:addressbook/></resourcetype>"
            "<displayname> Family &amp; Friends </displayname>"
            "<C:supported-address-data><C:address-data-type content-type=\"text/vcard\" version=\"3.0\"/>"
            "<C:address-data-type content-type=\"text/vcard\" version=\"4.0\"/></C:supported-address-data>"
            "</prop><status>HTTP/1.1 200 OK</status></propstat>"
            "<propstat><prop><C:addressbook-description/></prop><status>HTTP/1.1 404 Not Found</status></propstat>"
            "</response>"
            "<x:response xmlns:x=\"DAV:\"><x:href>/dav/alice/</x:href><x:propstat><x:prop>"
            "<x:current-user-principal><x:href>/dav/principals/alice/</x:href></x:current-user-principal>"
            "</x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>"
            "</multistatus>";
        const DavXml::Multistatus parsed = DavXml::ParseMultistatus(body);
        QVERIFY(parsed.ok);
        QCOMPARE(parsed.responses.size(), 2);
        const DavXml::Response &book = parsed.responses.at(0);
        QCOMPARE(book.href, QStringLiteral("/dav/alice/book%20one/"));
        QVERIFY(book.properties.value(DavXml::Name(DavXml::kDav, "resourcetype"))
                    .Has(DavXml::Name(DavXml::kCardDav, "addressbook")));
        QCOMPARE(book.properties.value(DavXml::Name(DavXml::kDav, "displayname")).text,
                 QStringLiteral("Family & Friends"));
        QVERIFY(!book.properties.contains(DavXml::Name(DavXml::kCardDav, "addressbook-description")));
        const DavXml::Property supported =
            book.properties.value(DavXml::Name(DavXml::kCardDav, "supported-address-data"));
        QCOMPARE(supported.elements.size(), 2);
        QCOMPARE(supported.elements.at(1).attributes.value(QStringLiteral("version")), QStringLiteral("4.0"));
        QCOMPARE(parsed.responses.at(1).properties.value(DavXml::Name(DavXml::kDav, "current-user-principal")).hrefs,
                 QStringList{QStringLiteral("/dav/principals/alice/")});

        QVERIFY(!DavXml::ParseMultistatus("<html>Not a multistatus</html>").ok);
        QVERIFY(!DavXml::ParseMultistatus("<d:multistatus xmlns:d=\"DAV:\"><d:response>").ok);
    }

    void preconditionOfAnErrorBody()
    {
        QCOMPARE(DavXml::PreconditionOf("<?xml version=\"1.0\"?><D:error xmlns:D=\"DAV:\" "
                                        "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><C:no-uid-conflict>"
                                        "<D:href>/a/b.vcf</D:href></C:no-uid-conflict></D:error>"),
                 QStringLiteral("no-uid-conflict"));
        QCOMPARE(DavXml::PreconditionOf("Forbidden"), QString());
    }

    void describeFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("401") << 401 << QByteArray() << "the server refused the user name or password (401 Phrase)";
        QTest::newRow("403 with precondition")
            << 403
            << QByteArray(
                   "<error xmlns=\"DAV:\"><valid-address-data xmlns=\"urn:ietf:params:xml:ns:carddav\"/></error>")
            << "the server does not allow it (403 Phrase, valid-address-data)";
        QTest::newRow("404") << 404 << QByteArray() << "the address book was not found (404 Phrase)";
        QTest::newRow("412") << 412 << QByteArray() << "the card was changed on the server meanwhile (412 Phrase)";
        QTest::newRow("415") << 415 << QByteArray() << "the server does not take this kind of card (415 Phrase)";
        QTest::newRow("507") << 507 << QByteArray() << "the server has no room left (507 Phrase)";
        QTest::newRow("599") << 599 << QByteArray() << "the server failed (599 Phrase)";
    }
    void describeFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        DavReply reply;
        reply.status = status;
        reply.reasonPhrase = QStringLiteral("Phrase");
        reply.body = body;
        QCOMPARE(DescribeFailure(reply), reason);
        reply = DavReply{};
        reply.transportError = QStringLiteral("Connection refused");
        QCOMPARE(DescribeFailure(reply), QStringLiteral("Connection refused"));
    }

    void retryDelay_data()
    {
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("seconds") << QByteArray("3") << 1 << 3000;
        QTest::newRow("zero") << QByteArray("0") << 2 << 0;
        QTest::newRow("cut to the maximum") << QByteArray("86400") << 1 << 30000;
        QTest::newRow("date in the past") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << 1 << 0;
        QTest::newRow("no header, first") << QByteArray() << 1 << 500;
        QTest::newRow("no header, third") << QByteArray() << 3 << 2000;
        QTest::newRow("no header, many") << QByteArray() << 30 << 30000;
        QTest::newRow("nonsense") << QByteArray("soon") << 2 << 1000;
    }
    void retryDelay()
    {
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, attempt);
        QFETCH(int, delayMs);
        QCOMPARE(DavSession::RetryDelayMs(retryAfter, attempt, RetryPolicy{}), delayMs);
    }

    void retryDelayFromAFutureDate()
    {
        const QByteArray in90s = QLocale::c()
                                     .toString(QDateTime::currentDateTimeUtc().addSecs(90),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                     .toLatin1();
        RetryPolicy policy;
        policy.maxDelayMs = 600000;
        const int delay = DavSession::RetryDelayMs(in90s, 1, policy);
        QVERIFY2(delay > 80000 && delay <= 90000, qPrintable(QString::number(delay)));
    }

    void findAddressBook()
    {
        QList<AddressBook> books(3);
        books[0].url = QUrl(QStringLiteral("https://dav.example.org/alice/contacts/"));
        books[0].displayName = QStringLiteral("Family");
        books[1].url = QUrl(QStringLiteral("https://dav.example.org/alice/work/"));
        books[1].displayName = QStringLiteral("Work");
        books[2].url = QUrl(QStringLiteral("https://dav.example.org/alice/old/"));
        books[2].displayName = QStringLiteral("work");
        QCOMPARE(FindAddressBook(books, QStringLiteral("family")), &books[0]);
        QCOMPARE(FindAddressBook(books, QStringLiteral("contacts")), &books[0]);
        QCOMPARE(FindAddressBook(books, QStringLiteral("/alice/work")), &books[1]);
        QCOMPARE(FindAddressBook(books, QStringLiteral("https://dav.example.org/alice/old/")), &books[2]);
        QCOMPARE(FindAddressBook(books, QStringLiteral("https://other.example.org/alice/old/")), nullptr);
        QCOMPARE(FindAddressBook(books, QStringLiteral("WORK")), nullptr); // two fit
        QCOMPARE(FindAddressBook(books, QStringLiteral("nosuch")), nullptr);
        QCOMPARE(books[1].Label(), QStringLiteral("Work"));
        books[1].displayName.clear();
        QCOMPARE(books[1].Label(), QStringLiteral("work"));
    }

    void logLines()
    {
        using Outcome = CardUploadResult::Outcome;
        QCOMPARE(UploadLogLine({7, Outcome::Uploaded, {}, {}}), QStringLiteral("contact 7 uploaded"));
        QCOMPARE(UploadLogLine({8, Outcome::AlreadyThere, {}, {}}),
                 QStringLiteral("contact 8 already in the address book"));
        QCOMPARE(UploadLogLine({9, Outcome::NotUploaded, QStringLiteral("why"), {}}),
                 QStringLiteral("contact 9 could not be uploaded: why"));
        UploadCounts counts;
        counts.Count({1, Outcome::Uploaded, {}, {}});
        counts.Count({2, Outcome::NotUploaded, {}, {}});
        counts.Count({3, Outcome::AlreadyThere, {}, {}});
        counts.Count({4, Outcome::AlreadyThere, {}, {}});
        QCOMPARE(counts, (UploadCounts{1, 2, 1, 0}));
        QCOMPARE(counts.Done(), 4u);
        // A group card is told by its name and counted apart from the contacts,
        // unless it fails.
        QCOMPARE(UploadLogLine({12, Outcome::Uploaded, {}, QStringLiteral("Choir")}),
                 QStringLiteral("group card \"Choir\" uploaded"));
        counts.Count({12, Outcome::Uploaded, {}, QStringLiteral("Choir")});
        counts.Count({13, Outcome::NotUploaded, QStringLiteral("why"), QStringLiteral("Team")});
        QCOMPARE(counts, (UploadCounts{1, 2, 2, 1}));
    }
};

QTEST_GUILESS_MAIN(CardDavPartsTest)
#include "tst_carddavparts.moc"
