#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// One address book as discovery finds it.
struct AddressBook {
    QUrl url; // the collection, ending in "/"
    QString displayName;
    QString description;
    bool takesV4 = false; // supported-address-data lists 4.0
    bool writable = true; // unless the privileges the server lists say otherwise

    // The display name, or the collection's last path segment without one,
    // safe to print: control characters escaped, length capped.
    [[nodiscard]] QString Label() const;
};

// The address book a user named: its URL or path (with or without the last
// "/"), its display name (any case) or its last path segment. Null when
// none fits or a name fits several.
[[nodiscard]] const AddressBook *FindAddressBook(const QList<AddressBook> &books, const QString &hrefOrName);
