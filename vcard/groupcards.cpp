/*
 * Gathers group membership one contact at a time and turns a finished group into a card of its
 * own. GroupBook::add merges names that differ only in case, and ComposeGroupCard lists the card's
 * lines in order before AppendLine writes them out as bytes.
 */
#include "vcard/groupcards.h"

#include "vcard/vcardencoding.h"
#include "vcard/vcardline.h"

#include <QUuid>

namespace {
// Group UIDs are derived from this value; changing it gives every group a new UID, so cards
// already uploaded would no longer be replaced.
const QUuid kGroupNamespace(QStringLiteral("{3de30fbd-947a-4894-a496-e78f38a54768}"));

VCardLine Line(const QByteArray &prefix, ValueKind kind, const QString &value)
{
    VCardLine line;
    line.prefix = prefix;
    line.kind = kind;
    // The name is text; a UID, a kind and a member reference are plain ASCII.
    line.charset = kind == ValueKind::Verbatim || prefix == "UID" ? ValueCharset::Ascii : ValueCharset::Utf8;
    line.components.append(value);
    return line;
}
} // namespace

void GroupBook::add(const QStringList &groups, const QString &memberUid)
{
    for (const QString &name : groups) {
        auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group &known) {
            return known.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (group == m_groups.end()) {
            m_groups.append(Group{name, {}});
            // Appending may move the list's storage and invalidate the iterator, so it is taken
            // again from the end.
            group = m_groups.end() - 1;
        }
        // A contact listed under both "Work" and "work" joins the group once.
        if (!group->memberUids.contains(memberUid))
            group->memberUids.append(memberUid);
    }
}

QString GroupUid(const QString &name)
{
    // Folding the case gives "Work" and "WORK" one UID, in keeping with the case-insensitive
    // lookup in GroupBook::add.
    return QUuid::createUuidV5(kGroupNamespace, name.toCaseFolded()).toString(QUuid::WithoutBraces);
}

QByteArray ComposeGroupCard(const GroupBook::Group &group, VCardVersion version, const AnsiEncoder &ansi)
{
    const bool v40 = version == VCardVersion::V40;
    QList<VCardLine> lines;
    lines.append(Line("BEGIN", ValueKind::Verbatim, QStringLiteral("VCARD")));
    lines.append(Line("VERSION", ValueKind::Verbatim,
                      QString::fromLatin1(version == VCardVersion::V21 ? "2.1"
                                          : v40                        ? "4.0"
                                                                       : "3.0")));
    lines.append(Line("UID", ValueKind::Text, GroupUid(group.name)));
    // N has five parts; the group's name fills the first and resize leaves the other four empty.
    VCardLine n = Line("N", ValueKind::Structured, group.name);
    n.components.resize(5);
    lines.append(std::move(n));
    lines.append(Line("FN", ValueKind::Text, group.name));
    lines.append(v40 ? Line("KIND", ValueKind::Verbatim, QStringLiteral("group"))
                     : Line("X-ADDRESSBOOKSERVER-KIND", ValueKind::Verbatim, QStringLiteral("group")));
    // The prefix goes in front of the UID as it stands, so members must be added as bare UUIDs,
    // without braces or a prefix.
    for (const QString &uid : group.memberUids) {
        lines.append(Line(v40 ? "MEMBER" : "X-ADDRESSBOOKSERVER-MEMBER", ValueKind::Verbatim,
                          QStringLiteral("urn:uuid:") + uid));
    }
    lines.append(Line("END", ValueKind::Verbatim, QStringLiteral("VCARD")));
    QByteArray card;
    for (const VCardLine &line : lines)
        AppendLine(card, line, version, ansi);
    return card;
}
