/*
 * Describes the contact fields in a table fixed at compile time and answers questions about a
 * field from its row. An enumerator's value is also its row number, so InfoOf is a plain array
 * access, and the yes-or-no functions after it read the row's group and kind. FindField goes the
 * other way, from group, kind and part back to a field. NameField and kFieldsOf turn such lookups
 * into compile-time constants. A number from outside has to pass through FieldAt before it is used
 * as a Field.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The contact fields. An enumerator's value is the field's catalogue index,
// which saved mapping files and the command line's field numbers hold, so a
// new field goes at the end.
enum class Field : std::uint8_t {
    FirstName,
    LastName,
    MiddleName,
    FullName,
    Prefix,
    Suffix,
    JobTitle,
    Company,
    Email1,
    Email2,
    Email3,
    WebPage,
    IMAddress,
    // The business, home and other addresses have these six parts in common, which lets a part
    // move between them by a lookup with another kind: OtherCity is Other and Locality, and Home
    // with Locality is HomeCity. A part added to one address needs its counterparts in the other
    // two.
    BusinessAddress,
    BusinessStreet,
    BusinessState,
    BusinessCity,
    BusinessPostalCode,
    BusinessCountry,
    HomeAddress,
    HomeStreet,
    HomeState,
    HomeCity,
    HomePostalCode,
    HomeCountry,
    OtherAddress,
    OtherStreet,
    OtherState,
    OtherCity,
    OtherPostalCode,
    OtherCountry,
    BusinessPhone,
    BusinessPhone2,
    BusinessFax,
    HomePhone,
    HomePhone2,
    HomeFax,
    OtherPhone,
    OtherFax,
    MobilePhone,
    PrimaryPhone,
    CompanyPhone,
    AssistantPhone,
    RadioPhone,
    Telex,
    TtyTddPhone,
    Pager,
    Isdn,
    CarPhone,
    CallbackPhone,
    Department,
    AssistantName,
    ManagerName,
    // The one field with part Extended. It belongs to the work address although its index, 53, is
    // far from the others', and it has no home or other counterpart.
    OfficeAddress,
    Profession,
    NickName,
    Spouse,
    // A whole date has kind None; Birth and Wedding mark only the columns that hold a year, month
    // or day. Birthday and Anniversary are therefore alike to FindField, which gives Birthday.
    Birthday,
    Anniversary,
    Notes,
    BirthYear,
    BirthMonth,
    BirthDay,
    AnniversaryYear,
    AnniversaryMonth,
    AnniversaryDay,
    Categories,
    Photo,
    // The custom fields share group Custom, kind None and part Whole, so code that treats them
    // differently has to compare the Field itself, as the word table in labelledkind.cpp does.
    CustomPhone,
    CustomEmail,
    CustomWebPage,
    CustomDate,
    CustomRelation,
    CustomText,
};

// What a field holds; the writer gives each group its lines, the contact's
// identity is made of the names, e-mail addresses and telephone numbers.
enum class FieldGroup : std::uint8_t {
    Name,
    Title,
    Organisation,
    Email,
    Web,
    InstantMessaging,
    Address,
    Phone,
    Relation,
    Nickname,
    Date,
    Note,
    Category,
    Picture,
    // A labelled value of a kind the catalogue has no place for; several
    // columns may share one such field, each under its own label.
    Custom,
};

// Which one of its group a field is: the place of an address or a number,
// the person a relation names, the title or the role.
enum class FieldKind : std::uint8_t {
    // The default of a row that gives no kind. It is no wildcard in FindField: Phone with None and
    // Number finds nothing, since the phone rows all have a kind.
    None,
    Home,
    Work,
    // A kind in its own right, not a missing one. On an address it also means that a second column
    // may still settle the kind as home or work.
    Other,
    Mobile,
    Primary,
    Company,
    // Used in two groups, for AssistantPhone and AssistantName, so a kind identifies a field only
    // together with its group.
    Assistant,
    Manager,
    Spouse,
    Radio,
    Telex,
    TtyTdd,
    Pager,
    Isdn,
    Car,
    Callback,
    Job,
    Profession,
    // which date a part of a date belongs to
    Birth,
    Wedding,
};

// Which part of a composed value a field fills.
enum class FieldPart : std::uint8_t {
    Whole,
    // name
    Given,
    Family,
    Additional,
    Prefix,
    Suffix,
    Full,
    // organisation
    OrganisationName,
    OrganisationUnit,
    // address
    Label,
    Extended,
    Street,
    Locality,
    Region,
    PostalCode,
    Country,
    // telephone
    Number,
    // A fax is a part and not a kind, so that it can keep its place: BusinessFax is Work and Fax,
    // HomeFax is Home and Fax.
    Fax,
    // date, from columns of their own
    Year,
    Month,
    Day,
};

// An aggregate filled by position: a row that names a part must write its kind too, even None, as
// FirstName's does. A new member belongs at the end with a default, which leaves the existing rows
// as they are.
struct FieldInfo {
    Field field;
    const char *name; // shown to the user, the key of saved mappings
    FieldGroup group;
    FieldKind kind = FieldKind::None;
    FieldPart part = FieldPart::Whole;
};

// clang-format off
inline constexpr std::array kFieldTable = {
    FieldInfo{Field::FirstName,          "FirstName",            FieldGroup::Name,             FieldKind::None,       FieldPart::Given},
    FieldInfo{Field::LastName,           "Last Name",            FieldGroup::Name,             FieldKind::None,       FieldPart::Family},
    FieldInfo{Field::MiddleName,         "Middle Name",          FieldGroup::Name,             FieldKind::None,       FieldPart::Additional},
    FieldInfo{Field::FullName,           "Full Name",            FieldGroup::Name,             FieldKind::None,       FieldPart::Full},
    FieldInfo{Field::Prefix,             "Prefix",               FieldGroup::Name,             FieldKind::None,       FieldPart::Prefix},
    FieldInfo{Field::Suffix,             "Suffix",               FieldGroup::Name,             FieldKind::None,       FieldPart::Suffix},
    FieldInfo{Field::JobTitle,           "Job Title",            FieldGroup::Title,            FieldKind::Job},
    FieldInfo{Field::Company,            "Company",              FieldGroup::Organisation,     FieldKind::None,       FieldPart::OrganisationName},
    FieldInfo{Field::Email1,             "Email Address",        FieldGroup::Email},
    FieldInfo{Field::Email2,             "Email Address2",       FieldGroup::Email},
    FieldInfo{Field::Email3,             "Email Address3",       FieldGroup::Email},
    FieldInfo{Field::WebPage,            "WebPage Address",      FieldGroup::Web},
    FieldInfo{Field::IMAddress,          "IMAddress",            FieldGroup::InstantMessaging},
    FieldInfo{Field::BusinessAddress,    "Business Address",     FieldGroup::Address,          FieldKind::Work,       FieldPart::Label},
    FieldInfo{Field::BusinessStreet,     "Business Street",      FieldGroup::Address,          FieldKind::Work,       FieldPart::Street},
    FieldInfo{Field::BusinessState,      "Business State",       FieldGroup::Address,          FieldKind::Work,       FieldPart::Region},
    FieldInfo{Field::BusinessCity,       "Business City",        FieldGroup::Address,          FieldKind::Work,       FieldPart::Locality},
    FieldInfo{Field::BusinessPostalCode, "Business Postal Code", FieldGroup::Address,          FieldKind::Work,       FieldPart::PostalCode},
    FieldInfo{Field::BusinessCountry,    "Business Country",     FieldGroup::Address,          FieldKind::Work,       FieldPart::Country},
    FieldInfo{Field::HomeAddress,        "Home Address",         FieldGroup::Address,          FieldKind::Home,       FieldPart::Label},
    FieldInfo{Field::HomeStreet,         "Home Street",          FieldGroup::Address,          FieldKind::Home,       FieldPart::Street},
    FieldInfo{Field::HomeState,          "Home State",           FieldGroup::Address,          FieldKind::Home,       FieldPart::Region},
    FieldInfo{Field::HomeCity,           "Home City",            FieldGroup::Address,          FieldKind::Home,       FieldPart::Locality},
    FieldInfo{Field::HomePostalCode,     "Home Postal Code",     FieldGroup::Address,          FieldKind::Home,       FieldPart::PostalCode},
    FieldInfo{Field::HomeCountry,        "Home Country",         FieldGroup::Address,          FieldKind::Home,       FieldPart::Country},
    FieldInfo{Field::OtherAddress,       "Other Address",        FieldGroup::Address,          FieldKind::Other,      FieldPart::Label},
    FieldInfo{Field::OtherStreet,        "Other Street",         FieldGroup::Address,          FieldKind::Other,      FieldPart::Street},
    FieldInfo{Field::OtherState,         "Other State",          FieldGroup::Address,          FieldKind::Other,      FieldPart::Region},
    FieldInfo{Field::OtherCity,          "Other City",           FieldGroup::Address,          FieldKind::Other,      FieldPart::Locality},
    FieldInfo{Field::OtherPostalCode,    "Other Postal Code",    FieldGroup::Address,          FieldKind::Other,      FieldPart::PostalCode},
    FieldInfo{Field::OtherCountry,       "Other Country",        FieldGroup::Address,          FieldKind::Other,      FieldPart::Country},
    FieldInfo{Field::BusinessPhone,      "Business Number",      FieldGroup::Phone,            FieldKind::Work,       FieldPart::Number},
    FieldInfo{Field::BusinessPhone2,     "Business Number 2",    FieldGroup::Phone,            FieldKind::Work,       FieldPart::Number},
    FieldInfo{Field::BusinessFax,        "Business Fax",         FieldGroup::Phone,            FieldKind::Work,       FieldPart::Fax},
    FieldInfo{Field::HomePhone,          "Home Number",          FieldGroup::Phone,            FieldKind::Home,       FieldPart::Number},
    FieldInfo{Field::HomePhone2,         "Home Number 2",        FieldGroup::Phone,            FieldKind::Home,       FieldPart::Number},
    FieldInfo{Field::HomeFax,            "Home Fax",             FieldGroup::Phone,            FieldKind::Home,       FieldPart::Fax},
    FieldInfo{Field::OtherPhone,         "Other Number",         FieldGroup::Phone,            FieldKind::Other,      FieldPart::Number},
    FieldInfo{Field::OtherFax,           "Other Fax",            FieldGroup::Phone,            FieldKind::Other,      FieldPart::Fax},
    FieldInfo{Field::MobilePhone,        "Mobile Number",        FieldGroup::Phone,            FieldKind::Mobile,     FieldPart::Number},
    FieldInfo{Field::PrimaryPhone,       "Primary Number",       FieldGroup::Phone,            FieldKind::Primary,    FieldPart::Number},
    FieldInfo{Field::CompanyPhone,       "Company Number",       FieldGroup::Phone,            FieldKind::Company,    FieldPart::Number},
    FieldInfo{Field::AssistantPhone,     "Assistant Number",     FieldGroup::Phone,            FieldKind::Assistant,  FieldPart::Number},
    FieldInfo{Field::RadioPhone,         "Radio Number",         FieldGroup::Phone,            FieldKind::Radio,      FieldPart::Number},
    FieldInfo{Field::Telex,              "Telex Number",         FieldGroup::Phone,            FieldKind::Telex,      FieldPart::Number},
    FieldInfo{Field::TtyTddPhone,        "TTY/TDD Number",       FieldGroup::Phone,            FieldKind::TtyTdd,     FieldPart::Number},
    FieldInfo{Field::Pager,              "pager Number",         FieldGroup::Phone,            FieldKind::Pager,      FieldPart::Number},
    FieldInfo{Field::Isdn,               "ISDN Number",          FieldGroup::Phone,            FieldKind::Isdn,       FieldPart::Number},
    FieldInfo{Field::CarPhone,           "Car Number",           FieldGroup::Phone,            FieldKind::Car,        FieldPart::Number},
    FieldInfo{Field::CallbackPhone,      "CallBack Number",      FieldGroup::Phone,            FieldKind::Callback,   FieldPart::Number},
    FieldInfo{Field::Department,         "Department",           FieldGroup::Organisation,     FieldKind::None,       FieldPart::OrganisationUnit},
    FieldInfo{Field::AssistantName,      "Assistant's Name",     FieldGroup::Relation,         FieldKind::Assistant},
    FieldInfo{Field::ManagerName,        "Manager's Name",       FieldGroup::Relation,         FieldKind::Manager},
    FieldInfo{Field::OfficeAddress,      "Office Address",       FieldGroup::Address,          FieldKind::Work,       FieldPart::Extended},
    FieldInfo{Field::Profession,         "Profession",           FieldGroup::Title,            FieldKind::Profession},
    FieldInfo{Field::NickName,           "Nick Name",            FieldGroup::Nickname},
    FieldInfo{Field::Spouse,             "Spouse/Partner Name",  FieldGroup::Relation,         FieldKind::Spouse},
    FieldInfo{Field::Birthday,           "Birthday",             FieldGroup::Date},
    FieldInfo{Field::Anniversary,        "Anniversary",          FieldGroup::Date},
    FieldInfo{Field::Notes,              "Notes",                FieldGroup::Note},
    FieldInfo{Field::BirthYear,          "Birth Year",           FieldGroup::Date,             FieldKind::Birth,      FieldPart::Year},
    FieldInfo{Field::BirthMonth,         "Birth Month",          FieldGroup::Date,             FieldKind::Birth,      FieldPart::Month},
    FieldInfo{Field::BirthDay,           "Birth Day",            FieldGroup::Date,             FieldKind::Birth,      FieldPart::Day},
    FieldInfo{Field::AnniversaryYear,    "Anniversary Year",     FieldGroup::Date,             FieldKind::Wedding,    FieldPart::Year},
    FieldInfo{Field::AnniversaryMonth,   "Anniversary Month",    FieldGroup::Date,             FieldKind::Wedding,    FieldPart::Month},
    FieldInfo{Field::AnniversaryDay,     "Anniversary Day",      FieldGroup::Date,             FieldKind::Wedding,    FieldPart::Day},
    FieldInfo{Field::Categories,         "Categories",           FieldGroup::Category},
    FieldInfo{Field::Photo,              "Photo",                FieldGroup::Picture},
    FieldInfo{Field::CustomPhone,        "Custom Phone",         FieldGroup::Custom},
    FieldInfo{Field::CustomEmail,        "Custom Email",         FieldGroup::Custom},
    FieldInfo{Field::CustomWebPage,      "Custom Web Page",      FieldGroup::Custom},
    FieldInfo{Field::CustomDate,         "Custom Date",          FieldGroup::Custom},
    FieldInfo{Field::CustomRelation,     "Custom Relation",      FieldGroup::Custom},
    FieldInfo{Field::CustomText,         "Custom Text",          FieldGroup::Custom},
};
// clang-format on

inline constexpr int kFieldCount = int(kFieldTable.size());

// Compares each row with its own index during compilation, so swapped rows, or one left out before
// the last, stop the build instead of giving InfoOf the wrong description. Without Email2's row,
// position 9 would hold Email3 and the test would fail there. The array takes its size from the
// rows, so a new enumerator and its row are added together.
static_assert(
    [] {
        for (std::size_t i = 0; i < kFieldTable.size(); ++i) {
            if (kFieldTable[i].field != Field(i))
                return false;
        }
        return true;
    }(),
    "a row's position is its field's catalogue index");

// There is no range check at run time, so the field must be a real enumerator and not the cast of
// an unchecked number. The reference points into the constant table and stays valid for the whole
// run.
[[nodiscard]] constexpr const FieldInfo &InfoOf(Field field)
{
    return kFieldTable[std::size_t(field)];
}

[[nodiscard]] constexpr int CatalogueIndexOf(Field field)
{
    return int(field);
}

// The field of a catalogue index that comes from outside (a saved mapping,
// the command line), or none outside the table.
[[nodiscard]] constexpr std::optional<Field> FieldAt(int catalogueIndex)
{
    // Tested on the int, before the cast: Field has eight bits, so 256 would become 0 and pass for
    // FirstName, and -1 would become 255, far past the last row, 73.
    if (catalogueIndex < 0 || catalogueIndex >= kFieldCount)
        return std::nullopt;
    return Field(catalogueIndex);
}

// Prefix, Suffix and FullName count as names too; NickName has a group of its own and does not.
[[nodiscard]] constexpr bool IsNameField(Field field)
{
    return InfoOf(field).group == FieldGroup::Name;
}

// Several columns may be paired with it: their cells add up instead of the
// last one winning.
[[nodiscard]] constexpr bool TakesSeveralColumns(Field field)
{
    // Decided by group, so a field added to Custom or Category gets this behaviour without a
    // change here.
    return InfoOf(field).group == FieldGroup::Custom || InfoOf(field).group == FieldGroup::Category;
}

// A pair of it may take each row's kind from a column of its own: a custom
// field, or a part of the untyped address (moved to home or work).
[[nodiscard]] constexpr bool TakesKindColumn(Field field)
{
    // The kind is tested together with the group because OtherPhone and OtherFax have kind Other
    // as well and must not qualify. OtherStreet does; HomeStreet, whose kind is settled, does not.
    return InfoOf(field).group == FieldGroup::Custom ||
           (InfoOf(field).group == FieldGroup::Address && InfoOf(field).kind == FieldKind::Other);
}

// The field of this group, kind and part, or none.
[[nodiscard]] constexpr std::optional<Field> FindField(FieldGroup group, FieldKind kind,
                                                       FieldPart part = FieldPart::Whole)
{
    // The first row that agrees in all three wins, so table order decides among equal rows: Work
    // and Number gives BusinessPhone and not BusinessPhone2, and Email gives Email1.
    for (const FieldInfo &info : kFieldTable) {
        if (info.group == group && info.kind == kind && info.part == part)
            return info.field;
    }
    return std::nullopt;
}

// The name field of a part; a part without a field does not compile.
[[nodiscard]] consteval Field NameField(FieldPart part)
{
    // Calling value() on an empty optional throws, which a constant expression may not do, so the
    // compiler rejects the call: Family gives LastName, while Street does not build.
    return FindField(FieldGroup::Name, FieldKind::None, part).value();
}

// The fields of a group, in catalogue order.
template <FieldGroup group>
inline constexpr auto kFieldsOf = [] {
    // Counted in a pass of its own because the array's size must be a constant. The filling loop
    // has to use the same test: with fewer matches, the entries left over would stay 0 and look
    // like FirstName.
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const FieldInfo &info : kFieldTable)
            n += info.group == group ? 1 : 0;
        return n;
    }();
    std::array<Field, count> fields{};
    std::size_t n = 0;
    for (const FieldInfo &info : kFieldTable) {
        // Catalogue order does not keep a kind together: for Address the array runs from
        // BusinessAddress to OtherCountry, and OfficeAddress, a work part, comes last.
        if (info.group == group)
            fields[n++] = info.field;
    }
    return fields;
}();
