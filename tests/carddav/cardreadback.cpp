#include "cardreadback.h"

#include "carddav/davsession.h"
#include "carddav/davxml.h"

#include <QEventLoop>

DavReply SendAndWait(DavSession &session, const DavRequest &request)
{
    DavReply answer;
    QEventLoop loop;
    session.Send(request, [&](const DavReply &reply) {
        answer = reply;
        loop.quit();
    });
    loop.exec();
    return answer;
}

QHash<QString, QByteArray> ReadBack(DavSession &session, const QUrl &addressBook, const QStringList &uids)
{
    // Settles the credentials with a small request before the large one.
    SendAndWait(session, DavRequest{"PROPFIND",
                                    addressBook,
                                    DavXml::PropfindBody({DavXml::Name(DavXml::kDav, "resourcetype")}),
                                    {{"Depth", "0"}}});
    QStringList hrefs;
    for (const QString &uid : uids)
        hrefs.append(addressBook.path() + uid + QStringLiteral(".vcf"));
    const DavReply reply =
        SendAndWait(session, DavRequest{"REPORT",
                                        addressBook,
                                        DavXml::MultigetBody(hrefs),
                                        {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
                                        MultigetAnswerBytes(hrefs.size())});
    QHash<QString, QByteArray> cards;
    if (reply.status != 207)
        qWarning("addressbook-multiget: %s", qPrintable(DescribeFailure(reply)));
    const DavXml::Multistatus answer = DavXml::ParseMultistatus(reply.body);
    for (const DavXml::Response &response : answer.responses) {
        const auto data = response.properties.constFind(DavXml::Name(DavXml::kCardDav, "address-data"));
        if (data == response.properties.cend())
            continue;
        const QString uid = QUrl::fromPercentEncoding(response.href.section(u'/', -1).toUtf8()).chopped(4);
        cards.insert(uid, data->text.toUtf8());
    }
    return cards;
}

QStringList CardProperties(const QByteArray &card)
{
    QString text = QString::fromUtf8(card);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n "), QString()).replace(QLatin1String("\n\t"), QString());
    QStringList properties;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        QStringList nameAndParameters = line.left(colon).toUpper().split(u';');
        const QString name = nameAndParameters.takeFirst();
        nameAndParameters.sort();
        QString value = line.mid(colon + 1);
        // Servers drop an organisation's empty trailing units ("Company;").
        if (name == QLatin1String("ORG")) {
            while (value.endsWith(u';') && !value.endsWith(QLatin1String("\\;")))
                value.chop(1);
        }
        nameAndParameters.prepend(name);
        properties.append(nameAndParameters.join(u';') + u':' + value);
    }
    properties.sort();
    return properties;
}
