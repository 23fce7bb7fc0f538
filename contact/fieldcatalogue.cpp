#include "contact/fieldcatalogue.h"

#include <array>

namespace {
// clang-format off
constexpr std::array<const char *, FieldCatalogue::kFieldCount> kNames = {
    "FirstName",          "Last Name",          "Middle Name",          "Full Name",
    "Prefix",             "Suffix",             "Job Title",            "Company",
    "Email Address",      "Email Address2",     "Email Address3",       "WebPage Address",
    "IMAddress",          "Business Address",   "Business Street",      "Business State",
    "Business City",      "Business Postal Code", "Business Country",   "Home Address",
    "Home Street",        "Home State",         "Home City",            "Home Postal Code",
    "Home Country",       "Other Address",      "Other Street",         "Other State",
    "Other City",         "Other Postal Code",  "Other Country",        "Business Number",
    "Business Number 2",  "Business Fax",       "Home Number",          "Home Number 2",
    "Home Fax",           "Other Number",       "Other Fax",            "Mobile Number",
    "Primary Number",     "Company Number",     "Assistant Number",     "Radio Number",
    "Telex Number",       "TTY/TDD Number",     "pager Number",         "ISDN Number",
    "Car Number",         "CallBack Number",    "Department",           "Assistant's Name",
    "Manager's Name",     "Office Address",     "Profession",           "Nick Name",
    "Spouse/Partner Name", "Birthday",          "Anniversary",          "Notes",
};
// clang-format on
} // namespace

QString FieldCatalogue::NameOf(int index)
{
    if (index < 0 || index >= kFieldCount)
        return {};
    return QString::fromUtf8(kNames[static_cast<std::size_t>(index)]);
}

void FillCatalogue(FieldList &vcardFields)
{
    vcardFields.clear();
    vcardFields.reserve(FieldCatalogue::kFieldCount);
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i)
        vcardFields.append(FieldEntry{FieldCatalogue::NameOf(i), 0});
}
