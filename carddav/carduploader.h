#pragma once

#include "carddav/cardupload.h"
#include "carddav/existingcards.h"

#include <QObject>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

class DavSession;
struct DavReply;

struct UploaderSettings {
    // Replace a contact's card already there that differs from the sheet's
    // (If-Match with its ETag) instead of leaving it alone.
    bool update = true;
    // Requests in flight at once, over the session's kept-alive connections.
    int maxInFlight = 6;
    // The region numbers without a country code are of, to compare them
    // with the numbers of the cards already there.
    QString phoneRegion;
};

// Sends cards to one address book, each as its own resource. The cards
// already there are read first: a contact whose card is there (the same UID,
// or the same name with an e-mail address or number in common) replaces it
// where it is, when asked to update and it differs, instead of becoming a
// second card; a card is never overwritten unseen. Pulls the next card from the
// source whenever a request finishes, so only the cards in flight are held.
// Runs on the session's event loop.
class CardUploader final : public QObject {
    Q_OBJECT
public:
    // Gives the next card, or nullopt when there are no more.
    using CardSource = std::function<std::optional<OutgoingCard>()>;

    CardUploader(DavSession &session, QUrl addressBook, CardSource source, UploaderSettings settings,
                 QObject *parent = nullptr);

    void Start();
    // Sends nothing more and cuts off the requests in flight (reported as
    // not uploaded), then Finished() follows. Cards not taken from the
    // source stay untouched.
    void Stop();
    [[nodiscard]] bool Stopped() const { return m_stopped; }
    [[nodiscard]] const UploadCounts &Counts() const { return m_counts; }
    // Why the address book's cards could not be read before the first card
    // went (then only a UID finds a contact's card), or empty.
    [[nodiscard]] const QString &UnreadExistingCards() const { return m_unreadExisting; }

signals:
    void CardDone(const CardUploadResult &result);
    void Finished();

private:
    // Reads the address book's cards; without them (a server that cannot
    // list them) only the UIDs find a contact's card.
    void ReadExistingCards();
    void Pump();
    enum class Plan { Create, Replace, LeaveAlone };
    // Where the card goes, with the version it replaces.
    Plan Settle(OutgoingCard &card, QByteArray &ifMatch);
    // conflicts: the 412s this card's replacement has met so far.
    void Put(const OutgoingCard &card, const QByteArray &ifMatch, int conflicts);
    void OnPutReply(const OutgoingCard &card, bool replacing, int conflicts, const DavReply &reply);
    void FetchETagAndReplace(const OutgoingCard &card, int conflicts);
    void Flush();
    void Report(const OutgoingCard &card, CardUploadResult::Outcome outcome, const QString &reason = {});
    // A failure no later card can escape (refused credentials, no address
    // book, server unreachable): the rest are reported with it, unsent.
    void GiveUp(const QString &reason);
    [[nodiscard]] QUrl ResourceUrl(const OutgoingCard &card) const;

    ExistingCards m_existing;
    QString m_unreadExisting;
    // The run's UIDs so far, with the card sent for each: a second contact
    // of the same identity is the same card when it says the same, else a
    // card of its own.
    QHash<QString, QByteArray> m_sentUids;
    QHash<QString, int> m_repeats;

    DavSession &m_session;
    QUrl m_addressBook;
    CardSource m_source;
    UploaderSettings m_settings;
    UploadCounts m_counts;
    // The cards taken from the source and not yet reported, in record order:
    // results are reported in that order whatever order the server answers in.
    struct Slot {
        std::uint32_t record = 0;
        std::optional<CardUploadResult> result;
    };
    std::deque<Slot> m_window;
    int m_inFlight = 0;
    int m_transportFailuresInRow = 0;
    bool m_pumping = false;
    bool m_probing = false;
    bool m_started = false;
    bool m_sourceDone = false;
    bool m_stopped = false;
    bool m_finished = false;
    QString m_giveUpReason;
};
