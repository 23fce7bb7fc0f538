#pragma once

#include "carddav/cardfacts.h"

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QUrl>

#include <optional>
#include <vector>

// The cards an address book held when an upload began, so that a contact
// finds its card there: by its UID, or a card another program made by the
// same name with an e-mail address or a number in common. Each card is
// found once: two contacts of a run never replace the same card.
class ExistingCards {
public:
    struct Card {
        QUrl url;
        QByteArray etag;
        QByteArray comparableText; // ComparableCardText of the card as the server holds it
        CardFacts facts;
    };

    void add(Card card);
    // The card the contact's card replaces, taken out of the set; none when
    // the address book has no card of that person. A group card is found by
    // its UID only.
    [[nodiscard]] std::optional<Card> claim(const CardFacts &outgoing, bool groupCard);
    [[nodiscard]] qsizetype size() const { return qsizetype(m_cards.size()); }
    // Whether the card of this UID was there and another contact of the run
    // has claimed it already.
    [[nodiscard]] bool claimedAlready(const QString &uid) const;

private:
    std::vector<std::optional<Card>> m_cards;
    QHash<QString, std::size_t> m_byUid;
    QMultiHash<QString, std::size_t> m_byName;
};
