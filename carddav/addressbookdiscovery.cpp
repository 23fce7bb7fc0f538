#include "carddav/addressbookdiscovery.h"

#include "carddav/davsession.h"
#include "carddav/davxml.h"

namespace {
constexpr int kMaxRedirects = 5;

using DavXml::kCardDav;
using DavXml::kDav;
using DavXml::Name;

DavRequest Propfind(const QUrl &url, const char *depth, const QStringList &properties)
{
    return DavRequest{"PROPFIND",
                      url,
                      DavXml::PropfindBody(properties),
                      {{"Depth", depth}, {"Content-Type", "application/xml; charset=utf-8"}}};
}

QUrl WithTrailingSlash(QUrl url)
{
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

// A redirect may move to another path or host, never from HTTPS down to HTTP.
std::optional<QUrl> RedirectTarget(const QUrl &from, const QByteArray &location)
{
    const QUrl target = from.resolved(QUrl::fromEncoded(location));
    if (!target.isValid() || (from.scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https")))
        return std::nullopt;
    return target;
}

// The first response of a Depth 0 answer, when it carries the property.
const DavXml::Property *FirstProperty(const DavXml::Multistatus &answer, const QString &property)
{
    for (const DavXml::Response &response : answer.responses) {
        const auto found = response.properties.constFind(property);
        if (found != response.properties.cend())
            return &found.value();
    }
    return nullptr;
}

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
    m_contexts.append(server.resolved(QUrl(QStringLiteral("/.well-known/carddav"))));
    m_contexts.append(server.resolved(QUrl(QStringLiteral("/"))));
    TryNextContext();
}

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

bool AddressBookDiscovery::EndsDiscovery(const DavReply &reply)
{
    if (reply.status == 401) {
        Fail(QStringLiteral("The server refused the user name or password."));
        return true;
    }
    if (reply.status == 0) {
        Fail(QStringLiteral("The server cannot be reached: %1").arg(reply.transportError));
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
                       if (reply.Redirected() && redirects < kMaxRedirects) {
                           if (const std::optional<QUrl> target = RedirectTarget(url, reply.location)) {
                               AskPrincipal(*target, redirects + 1);
                               return;
                           }
                       }
                       const DavXml::Multistatus answer = DavXml::ParseMultistatus(reply.body);
                       const DavXml::Property *principal =
                           reply.status == 207 ? FirstProperty(answer, Name(kDav, "current-user-principal")) : nullptr;
                       if (!principal || principal->hrefs.isEmpty()) {
                           if (!reply.Succeeded())
                               m_lastProblem = DescribeFailure(reply);
                           TryNextContext();
                           return;
                       }
                       AskHomeSet(url.resolved(QUrl::fromEncoded(principal->hrefs.first().toUtf8())));
                   });
}

void AddressBookDiscovery::AskHomeSet(const QUrl &principal)
{
    m_session.Send(
        Propfind(principal, "0", {Name(kCardDav, "addressbook-home-set")}), [this, principal](const DavReply &reply) {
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
            for (const QString &href : homeSet->hrefs)
                m_homes.append(WithTrailingSlash(principal.resolved(QUrl::fromEncoded(href.toUtf8()))));
            ListHome();
        });
}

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
        const DavXml::Multistatus answer = DavXml::ParseMultistatus(reply.body);
        for (const DavXml::Response &response : answer.responses) {
            const auto type = response.properties.constFind(Name(kDav, "resourcetype"));
            if (type == response.properties.cend() || !type->Has(Name(kCardDav, "addressbook")))
                continue;
            AddressBook book;
            book.url = WithTrailingSlash(home.resolved(QUrl::fromEncoded(response.href.toUtf8())));
            book.displayName = response.properties.value(Name(kDav, "displayname")).text;
            book.description = response.properties.value(Name(kCardDav, "addressbook-description")).text;
            book.takesV4 = TakesV4(response.properties.value(Name(kCardDav, "supported-address-data")));
            book.writable = Writable(response);
            const bool known = std::any_of(m_books.cbegin(), m_books.cend(),
                                           [&](const AddressBook &known) { return known.url == book.url; });
            if (!known)
                m_books.append(book);
        }
        ListHome();
    });
}

void AddressBookDiscovery::Fail(const QString &message)
{
    m_result = message;
    emit Finished();
}

void AddressBookDiscovery::Succeed()
{
    m_result = m_books;
    emit Finished();
}
