#pragma once

#include <QString>
#include <QStringList>

// How the numbers the phone-number library reads are written.
enum class PhoneFormat {
    AsTyped,       // as the sheet has them, but for what keeps them dialable
    International, // "+49 30 1234567"
    E164,          // "+49301234567"
};

struct PhoneOptions {
    QString region; // for numbers without a country code; empty: none
    PhoneFormat format = PhoneFormat::AsTyped;

    bool operator==(const PhoneOptions &) const = default;
};

// What became of one telephone cell: the numbers to write, in order, and
// for the log what was changed and what could not be read.
struct PhoneCell {
    QStringList numbers;
    QStringList changes;    // each "… written as …", with why
    QStringList unreadable; // each number the library could not read as a number
};

// Splits a cell that holds several numbers, drops what keeps a number from
// dialling ("tel:", the "(0)" of an international number), keeps an
// extension apart after a pause ("p", the one form every reader keeps
// apart), puts back the leading 0 or + a number cell lost, and writes the
// numbers in the chosen format.
[[nodiscard]] PhoneCell ReadPhoneCell(const QString &cell, const PhoneOptions &options);

// The form two numbers are compared in: E.164 when the library reads the
// number as valid for the region, else its digits (and a leading +).
[[nodiscard]] QString ComparablePhoneNumber(const QString &number, const QString &region);
