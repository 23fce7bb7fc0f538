/*
 * Turns the label beside a value into the catalogue field the value belongs in. Both lookups clean
 * the label first and then compare it as a whole word, without case. FieldForLabel searches the
 * word table and checks the contact for a free field, while AddressFieldForLabel changes only the
 * kind of an address part.
 */
#include "contact/labelledkind.h"

#include "contact/contactrecord.h"

#include <initializer_list>

namespace {
struct KindWord {
    Field custom;
    const char *word; // compared without case
    // Tried in this order. The list does not own its elements; they live as long as the table
    // because the table's own braces create them.
    std::initializer_list<Field> fields;
};

const KindWord kKindWords[] = {
    {Field::CustomPhone, "mobile", {Field::MobilePhone}},
    {Field::CustomPhone, "cell", {Field::MobilePhone}},
    {Field::CustomPhone, "work", {Field::BusinessPhone, Field::BusinessPhone2}},
    {Field::CustomPhone, "business", {Field::BusinessPhone, Field::BusinessPhone2}},
    {Field::CustomPhone, "home", {Field::HomePhone, Field::HomePhone2}},
    {Field::CustomPhone, "main", {Field::PrimaryPhone}},
    {Field::CustomPhone, "primary", {Field::PrimaryPhone}},
    {Field::CustomPhone, "work fax", {Field::BusinessFax}},
    {Field::CustomPhone, "business fax", {Field::BusinessFax}},
    {Field::CustomPhone, "home fax", {Field::HomeFax}},
    {Field::CustomPhone, "fax", {Field::OtherFax}},
    {Field::CustomPhone, "other fax", {Field::OtherFax}},
    {Field::CustomPhone, "pager", {Field::Pager}},
    {Field::CustomPhone, "other", {Field::OtherPhone}},
    {Field::CustomPhone, "car", {Field::CarPhone}},
    {Field::CustomPhone, "company main", {Field::CompanyPhone}},
    {Field::CustomPhone, "assistant", {Field::AssistantPhone}},
    {Field::CustomPhone, "callback", {Field::CallbackPhone}},
    {Field::CustomPhone, "radio", {Field::RadioPhone}},
    {Field::CustomPhone, "telex", {Field::Telex}},
    {Field::CustomPhone, "isdn", {Field::Isdn}},
    {Field::CustomPhone, "tty/tdd", {Field::TtyTddPhone}},
    {Field::CustomEmail, "", {Field::Email1, Field::Email2, Field::Email3}},
    {Field::CustomEmail, "other", {Field::Email1, Field::Email2, Field::Email3}},
    {Field::CustomWebPage, "", {Field::WebPage}},
    {Field::CustomRelation, "spouse", {Field::Spouse}},
    {Field::CustomRelation, "partner", {Field::Spouse}},
    {Field::CustomRelation, "manager", {Field::ManagerName}},
    {Field::CustomRelation, "assistant", {Field::AssistantName}},
    {Field::CustomDate, "anniversary", {Field::Anniversary}},
    {Field::CustomDate, "birthday", {Field::Birthday}},
};
} // namespace

QString CleanLabel(const QString &label)
{
    QString clean = label.trimmed();
    // Takes off one star, and the second trim removes the space after it: "* Work" becomes "Work".
    if (clean.startsWith(u'*'))
        clean = clean.mid(1).trimmed();
    return clean;
}

Field AddressFieldForLabel(Field part, const QString &label)
{
    const QString word = CleanLabel(label);
    FieldKind kind = InfoOf(part).kind;
    if (word.compare(QLatin1String("home"), Qt::CaseInsensitive) == 0)
        kind = FieldKind::Home;
    else if (word.compare(QLatin1String("work"), Qt::CaseInsensitive) == 0 ||
             word.compare(QLatin1String("business"), Qt::CaseInsensitive) == 0)
        kind = FieldKind::Work;
    // The fallback serves a part without a counterpart: OfficeAddress labelled "home" stays
    // OfficeAddress.
    return FindField(FieldGroup::Address, kind, InfoOf(part).part).value_or(part);
}

// Only reads the contact, so the caller must store a value before asking about the next one. Of
// three "Work" numbers, the first gets BusinessPhone, the second BusinessPhone2, the third none.
std::optional<Field> FieldForLabel(Field customField, const QString &label, const ContactRecord &contact)
{
    const QString word = CleanLabel(label);
    for (const KindWord &kind : kKindWords) {
        if (kind.custom != customField || word.compare(QLatin1String(kind.word), Qt::CaseInsensitive) != 0)
            continue;
        for (const Field field : kind.fields) {
            if (contact.value(field).isEmpty())
                return field;
        }
        // The word is known but its fields are all taken; nothing is overwritten.
        return std::nullopt;
    }
    return std::nullopt;
}
