#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

// How a value is written, which decides its escaping.
enum class ValueKind {
    Text,          // one text value
    Structured,    // N, ORG, ADR: components joined by a bare ';'
    List,          // CATEGORIES: values joined by a bare ','
    AndroidCustom, // X-ANDROID-CUSTOM: a ';' list that the reader splits after unescaping the value
    Verbatim,      // date digits, URIs and fixed words: written as they stand
};

enum class ValueCharset {
    Utf8,   // every text line; 2.1 declares it
    Ascii,  // UIDs and fixed words: UTF-8 too, but nothing to declare
    Locale, // telephone and date values: the locale's character set
};

// One property line as the record gives it, before any byte rule applies.
struct VCardLine {
    QByteArray prefix; // property name and parameters, without the ':'
    ValueKind kind = ValueKind::Text;
    ValueCharset charset = ValueCharset::Utf8;
    // 2.1 lines that are always quoted-printable; other 2.1 lines are only
    // when their value needs it.
    bool declaresQuotedPrintable = false;
    // A long ASCII value (a photo's base64): folded into lines of 75
    // octets, each continued by a space; in 2.1 a blank line ends it.
    bool folded = false;
    QVarLengthArray<QString, 7> components;
};
