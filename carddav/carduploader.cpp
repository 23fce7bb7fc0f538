#include "carddav/carduploader.h"

#include "carddav/davsession.h"
#include "carddav/davxml.h"
#include "contact/contactidentity.h"
#include "vcard/carduid.h"

namespace {
// Refusals that hold for the whole address book, whichever card is sent.
bool HoldsForEveryCard(const DavReply &reply)
{
    if (reply.status == 401 || reply.status == 404)
        return true;
    // 409 without a precondition: the collection is not there.
    return reply.status == 409 && DavXml::PreconditionOf(reply.body).isEmpty();
}

constexpr int kUnreachableAfter = 3; // cards in a row that found no server

// Stored, as the server says it: created (201), replaced (204), or 200 with
// the new version's ETag. Anything else, a multi-status or a redirect
// included, did not store the card there.
bool Stored(const DavReply &reply)
{
    return reply.status == 201 || reply.status == 204 || (reply.status == 200 && !reply.etag.isEmpty());
}

// Why an answer that looks like success is not one.
QString WhyNotStored(const DavReply &reply)
{
    if (reply.status == 207) {
        // The statuses inside say what went wrong with the card.
        const DavXml::Multistatus inner = DavXml::ParseMultistatus(reply.body, 16);
        QStringList statuses;
        for (const DavXml::Response &response : inner.responses) {
            if (response.status != 0)
                statuses.append(QString::number(response.status));
        }
        return QStringLiteral("the server answered for several resources instead of storing the card (207%1)")
            .arg(statuses.isEmpty() ? QString() : QStringLiteral(", inside: ") + statuses.join(QStringLiteral(", ")));
    }
    if (reply.status >= 300 && reply.status < 400)
        return QStringLiteral("the server sent the card elsewhere (%1); it was not stored").arg(reply.status);
    if (reply.Succeeded())
        return QStringLiteral("the server did not say the card was stored (%1)").arg(reply.status);
    return DescribeFailure(reply);
}

constexpr char kStoppedReason[] = "the upload was stopped before the server answered; a rerun settles it";
} // namespace

CardUploader::CardUploader(DavSession &session, QUrl addressBook, CardSource source, UploaderSettings settings,
                           QObject *parent)
    : QObject(parent), m_session(session), m_addressBook(std::move(addressBook)), m_source(std::move(source)),
      m_settings(settings)
{
    // resolved() replaces whatever follows the last slash: without this, /books/main and a.vcf
    // would give /books/a.vcf.
    if (!m_addressBook.path().endsWith(u'/'))
        m_addressBook.setPath(m_addressBook.path() + u'/');
    // With a limit of 0, Pump() would draw no card after a good first reply and the run would not
    // end by itself.
    m_settings.maxInFlight = std::max(1, m_settings.maxInFlight);
}

void CardUploader::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_probing = true;
    // A small request first: it checks the account and the address book
    // once, and the credentials it settles go with every card after it, so
    // no card body is sent only to be refused for want of them.
    m_session.Send(DavRequest{"PROPFIND",
                              m_addressBook,
                              DavXml::PropfindBody({DavXml::Name(DavXml::kDav, "resourcetype")}),
                              {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}}},
                   [this](const DavReply &reply) {
                       if (!reply.Succeeded()) {
                           m_probing = false;
                           GiveUp(reply.stopped ? QString::fromLatin1(kStoppedReason) : DescribeFailure(reply));
                           Pump();
                           return;
                       }
                       ReadExistingCards();
                   });
}

void CardUploader::ReadExistingCards()
{
    m_session.Send(DavRequest{"REPORT",
                              m_addressBook,
                              DavXml::EveryCardQueryBody(),
                              {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}},
                              kListingAnswerBytes},
                   [this](const DavReply &reply) {
                       m_probing = false;
                       if (reply.stopped) {
                           GiveUp(QString::fromLatin1(kStoppedReason));
                       } else if (reply.status == 207 && reply.cutOff.isEmpty()) {
                           ExistingCards existing;
                           const bool read =
                               DavXml::ForEachResponse(reply.body, 1000000, [&](DavXml::Response &&response) {
                                   const auto data =
                                       response.properties.constFind(DavXml::Name(DavXml::kCardDav, "address-data"));
                                   if (data == response.properties.cend() || data->text.isEmpty())
                                       return;
                                   const QByteArray card = data->text.toUtf8();
                                   existing.add(ExistingCards::Card{
                                       m_addressBook.resolved(QUrl::fromEncoded(response.href.toUtf8())),
                                       response.properties.value(DavXml::Name(DavXml::kDav, "getetag")).text.toUtf8(),
                                       ComparableCardText(card), ReadCardFacts(card, m_settings.phoneRegion)});
                               });
                           // Half a listing could hide a card: then none is believed.
                           if (read)
                               m_existing = std::move(existing);
                           else
                               m_unreadExisting = QStringLiteral("the server's list of them was not well-formed");
                       } else {
                           m_unreadExisting = reply.cutOff.isEmpty() ? DescribeFailure(reply) : reply.cutOff;
                       }
                       Pump();
                   });
}

void CardUploader::Stop()
{
    m_stopped = true;
    // The requests under way are cut off, not waited for: each is reported
    // as not uploaded, and a rerun finds out what reached the server.
    m_session.Stop();
    Pump();
}

QUrl CardUploader::ResourceUrl(const OutgoingCard &card) const
{
    if (!card.target.isEmpty())
        return card.target;
    return m_addressBook.resolved(QUrl(QUrl::toPercentEncoding(card.uid) + QStringLiteral(".vcf")));
}

CardUploader::Plan CardUploader::Settle(OutgoingCard &card, QByteArray &ifMatch)
{
    const QByteArray said = ComparableCardText(card.data);
    const auto sent = m_sentUids.constFind(card.uid);
    if (sent != m_sentUids.cend() && *sent == said)
        return Plan::LeaveAlone;
    // A second contact of the identity, or one whose card another contact
    // of the run found by its name: a card of its own, not that one again.
    if (sent != m_sentUids.cend() || m_existing.claimedAlready(card.uid)) {
        card.uid = RepeatedContactUid(card.uid, ++m_repeats[card.uid]);
        card.data = WithCardUid(card.data, card.uid);
    }
    m_sentUids.insert(card.uid, ComparableCardText(card.data));
    CardFacts facts = ReadCardFacts(card.data, m_settings.phoneRegion);
    facts.uid = card.uid;
    const std::optional<ExistingCards::Card> existing = m_existing.claim(facts, !card.group.isEmpty());
    if (!existing)
        return Plan::Create;
    // The card keeps the UID it has, which other programs know it by.
    if (!existing->facts.uid.isEmpty() && existing->facts.uid != card.uid)
        card.data = WithCardUid(card.data, existing->facts.uid);
    card.target = existing->url;
    if (!m_settings.update || existing->etag.isEmpty() || ComparableCardText(card.data) == existing->comparableText)
        return Plan::LeaveAlone;
    ifMatch = existing->etag;
    return Plan::Replace;
}

void CardUploader::Pump()
{
    // Before Start() and while the first request is out, Finished() waits for it.
    if (m_pumping || !m_started || m_probing)
        return;
    m_pumping = true;
    // Once given up, the rest are reported at once without being sent.
    while (!m_stopped && !m_sourceDone && (m_inFlight < m_settings.maxInFlight || !m_giveUpReason.isEmpty())) {
        std::optional<OutgoingCard> card = m_source();
        if (!card) {
            m_sourceDone = true;
            break;
        }
        m_window.push_back(Slot{card->record, std::nullopt});
        if (!m_giveUpReason.isEmpty()) {
            m_window.back().result =
                CardUploadResult{card->record, CardUploadResult::Outcome::NotUploaded, m_giveUpReason, card->group};
            continue;
        }
        ++m_inFlight;
        QByteArray ifMatch;
        switch (Settle(*card, ifMatch)) {
        case Plan::LeaveAlone:
            Report(*card, CardUploadResult::Outcome::AlreadyThere);
            continue;
        case Plan::Create:
        case Plan::Replace:
            break;
        }
        Put(*card, ifMatch, 0);
    }
    m_pumping = false;
    Flush();
    if (m_inFlight == 0 && m_window.empty() && (m_stopped || m_sourceDone) && !m_finished) {
        m_finished = true;
        emit Finished();
    }
}

void CardUploader::Flush()
{
    // Stops at the first unanswered card: if 2 and 3 are answered before 1, both wait, and 1, 2
    // and 3 are then emitted together.
    while (!m_window.empty() && m_window.front().result) {
        // Copied and popped before the signal, since a receiver that calls Stop() comes back here
        // through Pump().
        const CardUploadResult result = *m_window.front().result;
        m_window.pop_front();
        m_counts.Count(result);
        emit CardDone(result);
    }
}

void CardUploader::Put(const OutgoingCard &card, const QByteArray &ifMatch, int conflicts)
{
    DavRequest request{"PUT", ResourceUrl(card), card.data, {{"Content-Type", "text/vcard; charset=utf-8"}}};
    // A card is created only where none is (two runs into one book at once
    // create it once), and replaced only in the version just read.
    if (ifMatch.isEmpty())
        request.headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    else
        request.headers.append(qMakePair(QByteArray("If-Match"), ifMatch));
    const bool replacing = !ifMatch.isEmpty();
    m_session.Send(request, [this, card, replacing, conflicts](const DavReply &reply) {
        OnPutReply(card, replacing, conflicts, reply);
    });
}

void CardUploader::OnPutReply(const OutgoingCard &card, bool replacing, int conflicts, const DavReply &reply)
{
    if (Stored(reply)) {
        m_transportFailuresInRow = 0;
        Report(card, replacing ? CardUploadResult::Outcome::Updated : CardUploadResult::Outcome::Uploaded);
        return;
    }
    if (reply.stopped) {
        Report(card, CardUploadResult::Outcome::NotUploaded, QString::fromLatin1(kStoppedReason));
        return;
    }
    if (reply.status == 412 && !replacing) {
        m_transportFailuresInRow = 0;
        if (m_settings.update && m_giveUpReason.isEmpty())
            FetchETagAndReplace(card, 0);
        else
            Report(card, CardUploadResult::Outcome::AlreadyThere);
        return;
    }
    // Changed on the server between the read and the write: read it once
    // more and try again, once, so two writers do not loop.
    if (reply.status == 412 && conflicts == 0 && m_giveUpReason.isEmpty()) {
        FetchETagAndReplace(card, conflicts + 1);
        return;
    }
    const QString reason = WhyNotStored(reply);
    if (reply.retriesSpent)
        GiveUp(QStringLiteral("%1; the run's retries on a busy server are spent").arg(reason));
    m_transportFailuresInRow = reply.status == 0 ? m_transportFailuresInRow + 1 : 0;
    if (HoldsForEveryCard(reply) || m_transportFailuresInRow >= kUnreachableAfter ||
        reply.transportError.contains(QLatin1String("SSL"), Qt::CaseInsensitive))
        GiveUp(reason);
    Report(card, CardUploadResult::Outcome::NotUploaded, reason);
}

void CardUploader::FetchETagAndReplace(const OutgoingCard &card, int conflicts)
{
    m_session.Send(DavRequest{"HEAD", ResourceUrl(card), {}, {}}, [this, card, conflicts](const DavReply &reply) {
        if (reply.Succeeded() && !reply.etag.isEmpty()) {
            Put(card, reply.etag, conflicts);
            return;
        }
        Report(card, CardUploadResult::Outcome::NotUploaded,
               reply.stopped       ? QString::fromLatin1(kStoppedReason)
               : reply.Succeeded() ? QStringLiteral("the server gave no version (ETag) of the card to replace")
                                   : DescribeFailure(reply));
    });
}

void CardUploader::GiveUp(const QString &reason)
{
    // The first reason stays, so the cards drawn after it carry the same one.
    if (m_giveUpReason.isEmpty())
        m_giveUpReason = reason;
}

void CardUploader::Report(const OutgoingCard &card, CardUploadResult::Outcome outcome, const QString &reason)
{
    --m_inFlight;
    for (Slot &slot : m_window) {
        if (slot.record == card.record && !slot.result) {
            slot.result = CardUploadResult{card.record, outcome, reason, card.group};
            break;
        }
    }
    Pump();
}
