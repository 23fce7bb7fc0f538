#pragma once

#include <QString>

#include "contact/contactrecord.h"
#include "core/expected.h"

// A contact record written as text, the form of the golden records and of
// table cases: one field per line, "<catalogue index or name><TAB><value>",
// with \n \r \t \0 and \\ escapes in the value; a custom field's line is
// "<field><TAB><label><TAB><value>", as often as it has values. Blank lines
// and lines starting with "#" are skipped.
[[nodiscard]] Expected<ContactRecord, QString> ParseRecordText(const QString &text);
