#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// XML of the WebDAV and CardDAV exchanges: the request bodies we send and
// the multistatus answers we read. Element names are kept as
// "namespace|local", so a server's choice of prefixes does not matter.
namespace DavXml {
// Hrefs kept of one property; a server listing more is not believed further.
inline constexpr qsizetype kMaxHrefs = 1000;
// Elements kept of one property, for the same reason.
inline constexpr qsizetype kMaxElements = 1000;
inline constexpr char kDav[] = "DAV:";
inline constexpr char kCardDav[] = "urn:ietf:params:xml:ns:carddav";

[[nodiscard]] QString Name(const char *nameSpace, const char *local);

// One element inside a property, with its attributes ("namespace|local" or
// a bare local name for attributes without namespace).
struct Element {
    QString name;
    QHash<QString, QString> attributes;
};

// A property's value: its own text (trimmed), the hrefs inside it, and the
// elements nested in it, in document order (the first kMaxElements).
struct Property {
    QString text;
    QStringList hrefs; // the first kMaxHrefs of them
    qsizetype hrefCount = 0;
    QList<Element> elements;

    [[nodiscard]] bool Has(const QString &elementName) const;
};

// One <response> of a multistatus: its href (as sent, percent-encoded), the
// status of a response without properties, and the properties a 2xx
// propstat returned.
struct Response {
    QString href;
    int status = 0;
    QHash<QString, Property> properties;
};

// The responses, or an empty list with ok false when the body is not a
// well-formed multistatus. Past maxResponses the rest is not read and
// truncated says so.
struct Multistatus {
    bool ok = false;
    bool truncated = false;
    QList<Response> responses;
};
[[nodiscard]] Multistatus ParseMultistatus(const QByteArray &body, qsizetype maxResponses = 1000000);
// The same, handing each response over as it is read, so a long listing is
// never held whole; false when the body is not a well-formed multistatus
// (the responses before the fault were handed over).
bool ForEachResponse(const QByteArray &body, qsizetype maxResponses, const std::function<void(Response &&)> &take,
                     bool *truncated = nullptr);

// The precondition a 403 or 409 names in its <DAV:error> body
// ("no-uid-conflict", "valid-address-data", ...), or empty.
[[nodiscard]] QString PreconditionOf(const QByteArray &body);

// PROPFIND bodies: the named properties ("namespace|local").
[[nodiscard]] QByteArray PropfindBody(const QStringList &properties);
// addressbook-query for every card of the address book, asking for the etag
// and the card.
[[nodiscard]] QByteArray EveryCardQueryBody();
// addressbook-multiget for the hrefs, asking for the etag and the card.
[[nodiscard]] QByteArray MultigetBody(const QStringList &hrefs);
} // namespace DavXml
