#pragma once

#include <QVariant>

// The choices the wizard remembers from one run to the next, in the
// program's settings (QSettings: under the XDG config folder). A changed
// choice is simply remembered; a new page shows the last one, or its own
// default on the first run. Never a password: that stays in the keyring.
enum class Choice {
    SourceFolder,  // the folder of the last workbook chosen
    OutputFolder,  // where the vCards went
    Version,       // "2.1", "3.0" or "4.0"
    SingleFile,    // one file for all contacts, or one per contact
    AccountServer, // the address book's server of the last upload
    AccountUser,   // and its user name
    UpdateCards,   // whether an upload replaces a contact's card already in the address book
    TextEncoding,  // per file type (its suffix): the encoding last chosen, empty for the detected one
    SheetName,     // per file type (its suffix): the name of the sheet last chosen
};

// The remembered value, or fallback when nothing is remembered yet; kind
// tells choices kept per kind apart (the file type for TextEncoding).
[[nodiscard]] QVariant Recalled(Choice choice, const QVariant &fallback = {}, const QString &kind = {});
void Remember(Choice choice, const QVariant &value, const QString &kind = {});
