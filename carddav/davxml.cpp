/*
 * Reads WebDAV multistatus and error answers and writes the XML bodies of propfind and report
 * requests. ForEachResponse walks an answer once and hands each response to a callback, while
 * ReadResponse, ReadPropstat and ReadProperty each consume their own element from the one shared
 * reader; ParseMultistatus collects the responses in a list. Element names are single strings of
 * namespace, bar and local name, which Name and NameOf build and WriteNamed splits again.
 */
#include "carddav/davxml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <string_view>

namespace DavXml {
namespace {
// Gives the same form as Name, so elements compare by namespace and not by the prefix the server
// chose: d:href bound to DAV: becomes DAV:|href.
QString NameOf(const QXmlStreamReader &reader)
{
    return reader.namespaceUri().toString() + u'|' + reader.name().toString();
}

int StatusOf(const QString &statusLine)
{
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = statusLine.simplified().split(u' ');
    // A line without a number in second place gives 0, which ReadPropstat treats like a failure.
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

// Expects the reader on the property's start tag and leaves it on the matching end tag. Elements
// of every depth land in one flat list; text is kept only when it stands directly in the property
// or in an href. Malformed XML ends the loop early through atEnd.
Property ReadProperty(QXmlStreamReader &reader)
{
    Property property;
    int depth = 1;
    bool inHref = false;
    QString href;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            Element element{NameOf(reader), {}};
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                const QString ns = attribute.namespaceUri().toString();
                element.attributes.insert(ns.isEmpty() ? attribute.name().toString()
                                                       : ns + u'|' + attribute.name().toString(),
                                          attribute.value().toString());
            }
            inHref = element.name == Name(kDav, "href");
            href.clear();
            if (property.elements.size() < kMaxElements)
                property.elements.append(std::move(element));
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (inHref) {
                // Counted even past the limit, so an hrefCount above the size of hrefs shows that
                // some were left out.
                if (++property.hrefCount <= kMaxHrefs)
                    property.hrefs.append(href.trimmed());
                inHref = false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (inHref)
                href += reader.text();
            else if (depth == 1)
                property.text += reader.text();
            break;
        default:
            break;
        }
    }
    property.text = property.text.trimmed();
    return property;
}

// <propstat>: the properties, kept only when its status is 2xx.
void ReadPropstat(QXmlStreamReader &reader, Response &response)
{
    // Held back until the whole propstat is read, because the status usually follows the
    // properties it governs.
    QHash<QString, Property> properties;
    int status = 0;
    while (reader.readNextStartElement()) {
        const QString name = NameOf(reader);
        if (name == Name(kDav, "prop")) {
            while (reader.readNextStartElement()) {
                const QString propertyName = NameOf(reader);
                properties.insert(propertyName, ReadProperty(reader));
            }
        } else if (name == Name(kDav, "status")) {
            status = StatusOf(reader.readElementText());
        } else {
            reader.skipCurrentElement();
        }
    }
    if (status >= 200 && status < 300)
        response.properties.insert(properties);
}

Response ReadResponse(QXmlStreamReader &reader)
{
    Response response;
    while (reader.readNextStartElement()) {
        const QString name = NameOf(reader);
        if (name == Name(kDav, "href"))
            response.href = reader.readElementText().trimmed();
        else if (name == Name(kDav, "status"))
            response.status = StatusOf(reader.readElementText());
        else if (name == Name(kDav, "propstat"))
            ReadPropstat(reader, response);
        else
            reader.skipCurrentElement();
    }
    return response;
}
} // namespace

QString Name(const char *nameSpace, const char *local)
{
    return QLatin1String(nameSpace) + u'|' + QLatin1String(local);
}

bool Property::Has(const QString &elementName) const
{
    return std::any_of(elements.cbegin(), elements.cend(),
                       [&](const Element &element) { return element.name == elementName; });
}

// take gets each response as it is read, before the rest is known to be well formed, so a false
// return can follow responses already delivered. truncated is only ever set to true; the caller
// clears it beforehand.
bool ForEachResponse(const QByteArray &body, qsizetype maxResponses, const std::function<void(Response &&)> &take,
                     bool *truncated)
{
    QXmlStreamReader reader(body);
    if (!reader.readNextStartElement() || NameOf(reader) != Name(kDav, "multistatus"))
        return false;
    qsizetype count = 0;
    while (reader.readNextStartElement()) {
        // Checked before an element is read: with a limit of 2 and three responses, take runs
        // twice and the third sets truncated. What follows is not parsed, so errors there do not
        // show.
        if (count >= maxResponses) {
            if (truncated)
                *truncated = true;
            return true;
        }
        if (NameOf(reader) == Name(kDav, "response")) {
            ++count;
            take(ReadResponse(reader));
        } else {
            reader.skipCurrentElement();
        }
    }
    return !reader.hasError();
}

Multistatus ParseMultistatus(const QByteArray &body, qsizetype maxResponses)
{
    Multistatus result;
    result.ok = ForEachResponse(
        body, maxResponses, [&](Response &&response) { result.responses.append(std::move(response)); },
        &result.truncated);
    // All or nothing: responses read before an XML error are discarded.
    if (!result.ok)
        result.responses.clear();
    return result;
}

// An HTML error page or an empty body gives an empty string. Only the first two start tags are
// read, so a body cut off after them still serves.
QString PreconditionOf(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    if (!reader.readNextStartElement() || NameOf(reader) != Name(kDav, "error"))
        return {};
    if (!reader.readNextStartElement())
        return {};
    return reader.name().toString();
}

namespace {
// Writes the prefixes we use for the two namespaces, and the rest on the fly.
void WriteNamed(QXmlStreamWriter &writer, const QString &qualifiedName)
{
    // The last bar is the divider, since a local name cannot contain one; the text must have the
    // form Name gives.
    const qsizetype bar = qualifiedName.lastIndexOf(u'|');
    writer.writeEmptyElement(qualifiedName.left(bar), qualifiedName.mid(bar + 1));
}

// Leaves the root element open for the caller to fill; writeEndDocument closes it.
QXmlStreamWriter &Start(QXmlStreamWriter &writer, const char *local)
{
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeNamespace(QLatin1String(kDav), QStringLiteral("d"));
    writer.writeNamespace(QLatin1String(kCardDav), QStringLiteral("card"));
    // The string_view makes this compare characters; two plain char pointers would compare
    // addresses.
    writer.writeStartElement(QLatin1String(local == std::string_view("propfind") ? kDav : kCardDav),
                             QLatin1String(local));
    return writer;
}
} // namespace

QByteArray PropfindBody(const QStringList &properties)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    Start(writer, "propfind");
    writer.writeStartElement(QLatin1String(kDav), QStringLiteral("prop"));
    for (const QString &property : properties)
        WriteNamed(writer, property);
    writer.writeEndElement();
    writer.writeEndDocument();
    return body;
}

namespace {
// The etag and the card, which a report asks of each card.
void WriteCardProperties(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QLatin1String(kDav), QStringLiteral("prop"));
    WriteNamed(writer, Name(kDav, "getetag"));
    WriteNamed(writer, Name(kCardDav, "address-data"));
    writer.writeEndElement();
}
} // namespace

QByteArray EveryCardQueryBody()
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    Start(writer, "addressbook-query");
    WriteCardProperties(writer);
    // A filter without tests matches every card.
    writer.writeEmptyElement(QLatin1String(kCardDav), QStringLiteral("filter"));
    writer.writeEndDocument();
    return body;
}

QByteArray MultigetBody(const QStringList &hrefs)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    Start(writer, "addressbook-multiget");
    WriteCardProperties(writer);
    // Written as text elements, so an ampersand in an href is escaped.
    for (const QString &href : hrefs)
        writer.writeTextElement(QLatin1String(kDav), QStringLiteral("href"), href);
    writer.writeEndDocument();
    return body;
}
} // namespace DavXml
