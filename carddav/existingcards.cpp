/*
 * Keeps the cards in one vector and finds them through two hashes of positions, by UID and by
 * name; a claim empties its slot but leaves it in place, so the stored positions stay valid.
 */
#include "carddav/existingcards.h"

#include <algorithm>

void ExistingCards::add(Card card)
{
    const std::size_t index = m_cards.size();
    if (!card.facts.uid.isEmpty())
        m_byUid.insert(card.facts.uid, index);
    if (!card.facts.name.isEmpty())
        m_byName.insert(card.facts.name, index);
    m_cards.push_back(std::move(card));
}

std::optional<ExistingCards::Card> ExistingCards::claim(const CardFacts &outgoing, bool groupCard)
{
    const auto take = [this](std::size_t index) {
        std::optional<Card> card = std::move(m_cards[index]);
        m_cards[index].reset();
        return card;
    };
    // A claimed slot counts as not found, and a contact that is no group then falls through to the
    // name search.
    if (const auto found = m_byUid.constFind(outgoing.uid); found != m_byUid.cend() && m_cards[*found])
        return take(*found);
    if (groupCard)
        return std::nullopt;
    // The oldest first: the order the server listed them in.
    std::vector<std::size_t> sameName;
    for (auto it = m_byName.constFind(outgoing.name); it != m_byName.cend() && it.key() == outgoing.name; ++it)
        sameName.push_back(*it);
    // QMultiHash gives no insertion order for equal keys, but the positions do.
    std::sort(sameName.begin(), sameName.end());
    for (const std::size_t index : sameName) {
        if (m_cards[index] && m_cards[index]->facts.SamePersonAs(outgoing))
            return take(index);
    }
    return std::nullopt;
}

bool ExistingCards::claimedAlready(const QString &uid) const
{
    const auto found = m_byUid.constFind(uid);
    return found != m_byUid.cend() && !m_cards[*found];
}
