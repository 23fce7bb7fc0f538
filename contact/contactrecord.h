#pragma once

#include <QString>

// The text values of one contact, one member per catalogue entry. The writer
// only reads it; the conversion run resets and refills it for every row.
struct ContactRecord {
    QString m_strEmail1;
    QString m_strEmail2;
    QString m_strEmail3;
    QString m_strAssistantName;
    QString m_strAssistantPhone;
    QString m_strBirthday;
    QString m_strBusinessAddress;
    QString m_strBusinessCity;
    QString m_strBusinessCountry;
    QString m_strBusinessFax;
    QString m_strWebPage;
    QString m_strBusinessPhone;
    QString m_strBusinessPhone2;
    QString m_strBusinessPostalCode;
    QString m_strBusinessState;
    QString m_strBusinessStreet;
    QString m_strCallbackPhone;
    QString m_strCarPhone;
    QString m_strCompanyPhone;
    QString m_strCompany;
    QString m_strDepartment;
    QString m_strPrefix;
    QString m_strFirstName;
    QString m_strFullName;
    QString m_strHomeAddress;
    QString m_strHomeCity;
    QString m_strHomeCountry;
    QString m_strHomeFax;
    QString m_strHomePhone;
    QString m_strHomePhone2;
    QString m_strHomePostalCode;
    QString m_strHomeState;
    QString m_strHomeStreet;
    QString m_strIsdn;
    QString m_strJobTitle;
    QString m_strManagerName;
    QString m_strMiddleName;
    QString m_strMobilePhone;
    QString m_strNickName;
    QString m_strOfficeAddress;
    QString m_strOtherAddress;
    QString m_strOtherCity;
    QString m_strOtherCountry;
    QString m_strOtherPhone;
    QString m_strOtherFax;
    QString m_strOtherPostalCode;
    QString m_strOtherState;
    QString m_strOtherStreet;
    QString m_strPager;
    QString m_strPrimaryPhone;
    QString m_strProfession;
    QString m_strRadioPhone;
    QString m_strSpouse;
    QString m_strSuffix;
    QString m_strLastName;
    QString m_strTelex;
    QString m_strTtyTddPhone;
    QString m_strIMAddress;
    QString m_strAnniversary;
    QString m_strNotes;

    // Empties every member.
    void Reset();

    // The member fed by a catalogue index, or nullptr outside 0..59.
    [[nodiscard]] QString *FieldForIndex(int catalogueIndex);
    [[nodiscard]] const QString *FieldForIndex(int catalogueIndex) const;
};
