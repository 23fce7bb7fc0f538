#include "contact/contactrecord.h"

#include <array>

#include "contact/fieldcatalogue.h"

namespace {
using Member = QString ContactRecord::*;

// Position = catalogue index.
constexpr std::array<Member, FieldCatalogue::kFieldCount> kMemberByIndex = {
    &ContactRecord::m_strFirstName,          // 0 FirstName
    &ContactRecord::m_strLastName,           // 1 Last Name
    &ContactRecord::m_strMiddleName,         // 2 Middle Name
    &ContactRecord::m_strFullName,           // 3 Full Name
    &ContactRecord::m_strPrefix,             // 4 Prefix
    &ContactRecord::m_strSuffix,             // 5 Suffix
    &ContactRecord::m_strJobTitle,           // 6 Job Title
    &ContactRecord::m_strCompany,            // 7 Company
    &ContactRecord::m_strEmail1,             // 8 Email Address
    &ContactRecord::m_strEmail2,             // 9 Email Address2
    &ContactRecord::m_strEmail3,             // 10 Email Address3
    &ContactRecord::m_strWebPage,            // 11 WebPage Address
    &ContactRecord::m_strIMAddress,          // 12 IMAddress
    &ContactRecord::m_strBusinessAddress,    // 13 Business Address
    &ContactRecord::m_strBusinessStreet,     // 14 Business Street
    &ContactRecord::m_strBusinessState,      // 15 Business State
    &ContactRecord::m_strBusinessCity,       // 16 Business City
    &ContactRecord::m_strBusinessPostalCode, // 17 Business Postal Code
    &ContactRecord::m_strBusinessCountry,    // 18 Business Country
    &ContactRecord::m_strHomeAddress,        // 19 Home Address
    &ContactRecord::m_strHomeStreet,         // 20 Home Street
    &ContactRecord::m_strHomeState,          // 21 Home State
    &ContactRecord::m_strHomeCity,           // 22 Home City
    &ContactRecord::m_strHomePostalCode,     // 23 Home Postal Code
    &ContactRecord::m_strHomeCountry,        // 24 Home Country
    &ContactRecord::m_strOtherAddress,       // 25 Other Address
    &ContactRecord::m_strOtherStreet,        // 26 Other Street
    &ContactRecord::m_strOtherState,         // 27 Other State
    &ContactRecord::m_strOtherCity,          // 28 Other City
    &ContactRecord::m_strOtherPostalCode,    // 29 Other Postal Code
    &ContactRecord::m_strOtherCountry,       // 30 Other Country
    &ContactRecord::m_strBusinessPhone,      // 31 Business Number
    &ContactRecord::m_strBusinessPhone2,     // 32 Business Number 2
    &ContactRecord::m_strBusinessFax,        // 33 Business Fax
    &ContactRecord::m_strHomePhone,          // 34 Home Number
    &ContactRecord::m_strHomePhone2,         // 35 Home Number 2
    &ContactRecord::m_strHomeFax,            // 36 Home Fax
    &ContactRecord::m_strOtherPhone,         // 37 Other Number
    &ContactRecord::m_strOtherFax,           // 38 Other Fax
    &ContactRecord::m_strMobilePhone,        // 39 Mobile Number
    &ContactRecord::m_strPrimaryPhone,       // 40 Primary Number
    &ContactRecord::m_strCompanyPhone,       // 41 Company Number
    &ContactRecord::m_strAssistantPhone,     // 42 Assistant Number
    &ContactRecord::m_strRadioPhone,         // 43 Radio Number
    &ContactRecord::m_strTelex,              // 44 Telex Number
    &ContactRecord::m_strTtyTddPhone,        // 45 TTY/TDD Number
    &ContactRecord::m_strPager,              // 46 pager Number
    &ContactRecord::m_strIsdn,               // 47 ISDN Number
    &ContactRecord::m_strCarPhone,           // 48 Car Number
    &ContactRecord::m_strCallbackPhone,      // 49 CallBack Number
    &ContactRecord::m_strDepartment,         // 50 Department
    &ContactRecord::m_strAssistantName,      // 51 Assistant's Name
    &ContactRecord::m_strManagerName,        // 52 Manager's Name
    &ContactRecord::m_strOfficeAddress,      // 53 Office Address
    &ContactRecord::m_strProfession,         // 54 Profession
    &ContactRecord::m_strNickName,           // 55 Nick Name
    &ContactRecord::m_strSpouse,             // 56 Spouse/Partner Name
    &ContactRecord::m_strBirthday,           // 57 Birthday
    &ContactRecord::m_strAnniversary,        // 58 Anniversary
    &ContactRecord::m_strNotes,              // 59 Notes
};
} // namespace

void ContactRecord::Reset()
{
    for (Member member : kMemberByIndex)
        (this->*member).clear();
}

QString *ContactRecord::FieldForIndex(int catalogueIndex)
{
    if (catalogueIndex < 0 || catalogueIndex >= FieldCatalogue::kFieldCount)
        return nullptr;
    return &(this->*kMemberByIndex[static_cast<std::size_t>(catalogueIndex)]);
}

const QString *ContactRecord::FieldForIndex(int catalogueIndex) const
{
    return const_cast<ContactRecord *>(this)->FieldForIndex(catalogueIndex);
}
