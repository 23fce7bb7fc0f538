#pragma once

#include <QString>

#include <optional>

#include "contact/fieldtable.h"

class ContactRecord;

// A label as an export writes it, without the "* " that marks the primary
// value in Google's exports.
[[nodiscard]] QString CleanLabel(const QString &label);

// The catalogue field of the custom field's kind that a label names (Mobile,
// Work, Home, Main, Work Fax, Home Fax, Pager, Other; Spouse, Manager,
// Assistant; Anniversary, Birthday), when that field is still empty in the
// contact; the next field of the kind when the first is taken (Work, then
// Business Number 2). None: the value stays under its label.
[[nodiscard]] std::optional<Field> FieldForLabel(Field customField, const QString &label, const ContactRecord &contact);

// The part of the home or work address a kind names (Home, Work, Business)
// for a part of the untyped address; any other kind keeps the part.
[[nodiscard]] Field AddressFieldForLabel(Field part, const QString &label);
