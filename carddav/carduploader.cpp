#include "carddav/carduploader.h"

#include "carddav/davsession.h"
#include "carddav/davxml.h"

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
} // namespace

CardUploader::CardUploader(DavSession &session, QUrl addressBook, CardSource source, UploaderSettings settings,
                           QObject *parent)
    : QObject(parent), m_session(session), m_addressBook(std::move(addressBook)), m_source(std::move(source)),
      m_settings(settings)
{
    if (!m_addressBook.path().endsWith(u'/'))
        m_addressBook.setPath(m_addressBook.path() + u'/');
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
                       m_probing = false;
                       if (!reply.Succeeded())
                           GiveUp(DescribeFailure(reply));
                       Pump();
                   });
}

void CardUploader::Stop()
{
    m_stopped = true;
    Pump();
}

QUrl CardUploader::ResourceUrl(const OutgoingCard &card) const
{
    return m_addressBook.resolved(QUrl(QUrl::toPercentEncoding(card.uid) + QStringLiteral(".vcf")));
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
        Put(*card, {});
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
    while (!m_window.empty() && m_window.front().result) {
        const CardUploadResult result = *m_window.front().result;
        m_window.pop_front();
        m_counts.Count(result);
        emit CardDone(result);
    }
}

void CardUploader::Put(const OutgoingCard &card, const QByteArray &ifMatch)
{
    DavRequest request{"PUT", ResourceUrl(card), card.data, {{"Content-Type", "text/vcard; charset=utf-8"}}};
    if (ifMatch.isEmpty())
        request.headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    else
        request.headers.append(qMakePair(QByteArray("If-Match"), ifMatch));
    const bool replacing = !ifMatch.isEmpty();
    m_session.Send(request, [this, card, replacing](const DavReply &reply) { OnPutReply(card, replacing, reply); });
}

void CardUploader::OnPutReply(const OutgoingCard &card, bool replacing, const DavReply &reply)
{
    if (reply.Succeeded()) {
        m_transportFailuresInRow = 0;
        Report(card, CardUploadResult::Outcome::Uploaded);
        return;
    }
    if (reply.status == 412 && !replacing) {
        m_transportFailuresInRow = 0;
        if (m_settings.update && m_giveUpReason.isEmpty())
            FetchETagAndReplace(card);
        else
            Report(card, CardUploadResult::Outcome::AlreadyThere);
        return;
    }
    const QString reason = DescribeFailure(reply);
    m_transportFailuresInRow = reply.status == 0 ? m_transportFailuresInRow + 1 : 0;
    if (HoldsForEveryCard(reply) || m_transportFailuresInRow >= kUnreachableAfter ||
        reply.transportError.contains(QLatin1String("SSL"), Qt::CaseInsensitive))
        GiveUp(reason);
    Report(card, CardUploadResult::Outcome::NotUploaded, reason);
}

void CardUploader::FetchETagAndReplace(const OutgoingCard &card)
{
    m_session.Send(DavRequest{"HEAD", ResourceUrl(card), {}, {}}, [this, card](const DavReply &reply) {
        if (reply.Succeeded() && !reply.etag.isEmpty()) {
            Put(card, reply.etag);
            return;
        }
        Report(card, CardUploadResult::Outcome::NotUploaded,
               reply.Succeeded() ? QStringLiteral("the server gave no version (ETag) of the card to replace")
                                 : DescribeFailure(reply));
    });
}

void CardUploader::GiveUp(const QString &reason)
{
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
