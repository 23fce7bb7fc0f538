#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What tells two cards of one person apart from others, read from the
// card's text: its UID, its name (FN, folded), its e-mail addresses
// (folded) and its telephone numbers, compared as numbers of the region.
struct CardFacts {
    QString uid;
    QString name;
    QStringList emails;
    QStringList phones;

    // The same name and at least one e-mail address or number in common.
    [[nodiscard]] bool SamePersonAs(const CardFacts &other) const;
};

[[nodiscard]] CardFacts ReadCardFacts(const QByteArray &card, const QString &phoneRegion);

// The card's content lines as they compare: unfolded, names and parameters
// in upper case, parameters and lines sorted, so a server's re-wrapping or
// re-ordering of an unchanged card does not count as a change.
[[nodiscard]] QByteArray ComparableCardText(const QByteArray &card);
