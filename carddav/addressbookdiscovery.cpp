/*
 * Finds an account's address books through a chain of PROPFIND requests, each sent from the reply
 * handler of the one before. A queue of starting places is asked for the user's principal, the
 * principal for its home sets, and each home for its collections, which gather in m_books. Only
 * the search for the principal moves on to another place when an answer is of no use; later steps
 * end the run instead. Every run ends in Fail or Succeed, which set m_result and emit Finished.
 * Nothing is cleared between runs, so one object serves one Start.
 */
#include "carddav/addressbookdiscovery.h"

#include "carddav/davsession.h"
#include "carddav/davxml.h"

namespace {
constexpr int kMaxRedirects = 5;
// A home set names one home, or a few; a server naming more is not followed
// past these.
constexpr qsizetype kMaxHomes = 16;
// Address books taken from one account; the listing's size cap bounds them too.
constexpr qsizetype kMaxBooks = 100000;

using DavXml::kCardDav;
using DavXml::kDav;
using DavXml::Name;

// Depth "0" asks about the URL itself, "1" about its direct members as well.
DavRequest Propfind(const QUrl &url, const char *depth, const QStringList &properties)
{
    return DavRequest{"PROPFIND",
                      url,
                      DavXml::PropfindBody(properties),
                      {{"Depth", depth}, {"Content-Type", "application/xml; charset=utf-8"}},
                      kListingAnswerBytes};
}

// Resolving a relative href drops whatever follows the base's last slash: "work/" against
// "/home/ana" gives "/home/work/", but against "/home/ana/" it gives "/home/ana/work/".
QUrl WithTrailingSlash(QUrl url)
{
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

// A redirect may move to another path on the same server; to another host,
// port or scheme (https down to http above all) it is not followed, and the
// session refuses to send there.
QUrl RedirectTarget(const QUrl &from, const QByteArray &location)
{
    // The location may be relative: "/dav/" keeps the scheme, host and port of the URL that was
    // asked.
    return from.resolved(QUrl::fromEncoded(location));
}

// The first response of a Depth 0 answer, when it carries the property.
const DavXml::Property *FirstProperty(const DavXml::Multistatus &answer, const QString &property)
{
    // Responses without the property are passed over. The pointer returned leads into answer and
    // is valid only as long as answer is.
    for (const DavXml::Response &response : answer.responses) {
        const auto found = response.properties.constFind(property);
        if (found != response.properties.cend())
            return &found.value();
    }
    return nullptr;
}

// A property without elements, as the caller passes when the server sent none, gives false.
bool TakesV4(const DavXml::Property &supported)
{
    for (const DavXml::Element &element : supported.elements) {
        if (element.name == Name(kCardDav, "address-data-type") &&
            element.attributes.value(QStringLiteral("version")) == QLatin1String("4.0"))
            return true;
    }
    return false;
}

// Without the privilege list a collection counts as writable; the upload
// reports the server's refusal if it is not.
bool Writable(const DavXml::Response &response)
{
    const auto found = response.properties.constFind(Name(kDav, "current-user-privilege-set"));
    if (found == response.properties.cend())
        return true;
    // Any one of these is enough, as bind alone allows adding members to a collection. A list that
    // is present but names none of them makes the book read-only.
    for (const char *privilege : {"all", "write", "write-content", "bind"}) {
        if (found->Has(Name(kDav, privilege)))
            return true;
    }
    return false;
}
} // namespace

AddressBookDiscovery::AddressBookDiscovery(DavSession &session, QObject *parent) : QObject(parent), m_session(session)
{
}

void AddressBookDiscovery::Start()
{
    const QUrl server = m_session.Account().server;
    // A path the user typed is asked first; the well-known entry point, then
    // the server's root, stand in for a bare host.
    if (server.path() != QLatin1String("/"))
        m_contexts.append(server);
    // The leading slash replaces the whole path, so a server given with "/dav/" is asked at
    // "/dav/", "/.well-known/carddav" and "/", in that order.
    m_contexts.append(server.resolved(QUrl(QStringLiteral("/.well-known/carddav"))));
    m_contexts.append(server.resolved(QUrl(QStringLiteral("/"))));
    TryNextContext();
}

// Takes one place off the queue per call, with a fresh redirect count. Once the queue is empty the
// run fails with the last problem recorded, if there was one.
void AddressBookDiscovery::TryNextContext()
{
    if (m_contexts.isEmpty()) {
        Fail(m_lastProblem.isEmpty()
                 ? QStringLiteral("The server does not offer address books (CardDAV) there.")
                 : QStringLiteral("The server does not offer address books (CardDAV) there: %1").arg(m_lastProblem));
        return;
    }
    AskPrincipal(m_contexts.takeFirst(), 0);
}

// Each reply handler calls this first. True means Fail has already emitted Finished, so the
// handler must return without sending anything more. Other statuses, such as 404, are left to the
// caller.
bool AddressBookDiscovery::EndsDiscovery(const DavReply &reply)
{
    if (reply.status == 401) {
        Fail(QStringLiteral("The server refused the user name or password."));
        return true;
    }
    if (reply.status == 0) {
        m_refusedOrigin = reply.refusedOrigin;
        Fail(QStringLiteral("The server cannot be used: %1").arg(reply.transportError));
        return true;
    }
    // A listing cut short could pass for a complete one with fewer books, so it counts as a
    // failure.
    if (!reply.cutOff.isEmpty()) {
        Fail(QStringLiteral("The server's answer was not read whole: %1").arg(reply.cutOff));
        return true;
    }
    return false;
}

void AddressBookDiscovery::AskPrincipal(const QUrl &url, int redirects)
{
    m_session.Send(Propfind(url, "0", {Name(kDav, "current-user-principal")}),
                   [this, url, redirects](const DavReply &reply) {
                       if (EndsDiscovery(reply))
                           return;
                       // The count starts at 0, so five redirects are followed; a sixth is treated
                       // as an answer without a principal.
                       if (reply.Redirected() && redirects < kMaxRedirects) {
                           AskPrincipal(RedirectTarget(url, reply.location), redirects + 1);
                           return;
                       }
                       const DavXml::Multistatus answer = DavXml::ParseMultistatus(reply.body);
                       const DavXml::Property *principal =
                           reply.status == 207 ? FirstProperty(answer, Name(kDav, "current-user-principal")) : nullptr;
                       if (!principal || principal->hrefs.isEmpty()) {
                           // A successful answer that merely lacks the principal leaves an earlier
                           // problem in place for the final message.
                           if (!reply.Succeeded())
                               m_lastProblem = DescribeFailure(reply);
                           TryNextContext();
                           return;
                       }
                       // Resolved against the URL that answered, which after redirects is not the
                       // one first asked.
                       AskHomeSet(url.resolved(QUrl::fromEncoded(principal->hrefs.first().toUtf8())));
                   });
}

// Redirects are not followed here: anything but a 207 carrying at least one href ends the run.
void AddressBookDiscovery::AskHomeSet(const QUrl &principal)
{
    m_session.Send(Propfind(principal, "0", {Name(kCardDav, "addressbook-home-set")}), [this, principal](
                                                                                           const DavReply &reply) {
        if (EndsDiscovery(reply))
            return;
        // The property points into the parsed answer, so the answer must outlive it.
        const DavXml::Multistatus answer = DavXml::ParseMultistatus(reply.body);
        const DavXml::Property *homeSet =
            reply.status == 207 ? FirstProperty(answer, Name(kCardDav, "addressbook-home-set")) : nullptr;
        if (!homeSet || homeSet->hrefs.isEmpty()) {
            Fail(QStringLiteral("The server keeps no address books for this user."));
            return;
        }
        for (const QString &href : homeSet->hrefs.mid(0, kMaxHomes))
            m_homes.append(WithTrailingSlash(principal.resolved(QUrl::fromEncoded(href.toUtf8()))));
        // With 20 homes named, 16 are queued and the note gives both numbers.
        if (homeSet->hrefCount > kMaxHomes) {
            m_notes.append(QStringLiteral("the server named %1 address-book homes; only the first %2 were looked in")
                               .arg(homeSet->hrefCount)
                               .arg(kMaxHomes));
        }
        ListHome();
    });
}

// Lists one home per call and is called again from its own reply handler until the queue is empty.
// Finding no books at all is still a success, while one home that cannot be listed fails the whole
// run, including books already gathered.
void AddressBookDiscovery::ListHome()
{
    if (m_homes.isEmpty()) {
        Succeed();
        return;
    }
    const QUrl home = m_homes.takeFirst();
    const QStringList properties = {Name(kDav, "resourcetype"), Name(kDav, "displayname"),
                                    Name(kCardDav, "addressbook-description"), Name(kCardDav, "supported-address-data"),
                                    Name(kDav, "current-user-privilege-set")};
    m_session.Send(Propfind(home, "1", properties), [this, home](const DavReply &reply) {
        if (EndsDiscovery(reply))
            return;
        if (reply.status != 207) {
            Fail(QStringLiteral("The server did not list the address books: %1").arg(DescribeFailure(reply)));
            return;
        }
        // Each response becomes a book as it is read: a long listing is not held twice.
        bool full = false;
        (void)DavXml::ForEachResponse(reply.body, kMaxBooks + 1, [&](DavXml::Response &&response) {
            if (full)
                return;
            if (m_books.size() >= kMaxBooks) {
                m_notes.append(QStringLiteral("the server listed more than %1 address books; the rest were left out")
                                   .arg(kMaxBooks));
                // Keeps the note from being added again for each further response of this home.
                full = true;
                return;
            }
            // A Depth 1 answer also holds the home itself and perhaps other kinds of collection;
            // only address books pass.
            const auto type = response.properties.constFind(Name(kDav, "resourcetype"));
            if (type == response.properties.cend() || !type->Has(Name(kCardDav, "addressbook")))
                return;
            AddressBook book;
            book.url = WithTrailingSlash(home.resolved(QUrl::fromEncoded(response.href.toUtf8())));
            // A book listed twice (in two homes) counts once.
            if (m_bookUrls.contains(book.url))
                return;
            // An absent property reads as an empty one, so a book without a displayname gets its
            // label from the URL.
            book.displayName = response.properties.value(Name(kDav, "displayname")).text;
            book.description = response.properties.value(Name(kCardDav, "addressbook-description")).text;
            book.takesV4 = TakesV4(response.properties.value(Name(kCardDav, "supported-address-data")));
            book.writable = Writable(response);
            m_bookUrls.insert(book.url);
            m_books.append(book);
        });
        ListHome();
    });
}

void AddressBookDiscovery::Fail(const QString &message)
{
    // The result is set before the signal, because a directly connected slot runs inside the emit
    // and may read it there.
    m_result = message;
    emit Finished();
}

void AddressBookDiscovery::Succeed()
{
    m_result = m_books;
    emit Finished();
}
