#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "vcard/vcardversion.h"

class AnsiEncoder;

// How a contact's groups are written: as its CATEGORIES line (what most
// address books read), as group cards that list their members by UID (what
// Apple's address books read instead), or both.
enum class GroupsAs { Categories, Cards, Both };

[[nodiscard]] constexpr bool WritesCategories(GroupsAs form)
{
    return form != GroupsAs::Cards;
}
[[nodiscard]] constexpr bool WritesGroupCards(GroupsAs form)
{
    return form != GroupsAs::Categories;
}

// The groups of a run and their members in the order they joined; a group
// is one whatever the case of its name, named as it was first written.
class GroupBook {
public:
    struct Group {
        QString name;
        QStringList memberUids;
    };

    void add(const QStringList &groups, const QString &memberUid);
    [[nodiscard]] const QList<Group> &groups() const { return m_groups; }

private:
    QList<Group> m_groups;
};

// The group card's UID: the same for the same name in every run, so a
// group uploaded again replaces itself.
[[nodiscard]] QString GroupUid(const QString &name);

// A group card: in 4.0 KIND:group and a MEMBER per member, in 3.0 and 2.1
// the X-ADDRESSBOOKSERVER-KIND and -MEMBER lines Apple's servers use; the
// members as urn:uuid: references to their cards' UIDs.
[[nodiscard]] QByteArray ComposeGroupCard(const GroupBook::Group &group, VCardVersion version, const AnsiEncoder &ansi);
