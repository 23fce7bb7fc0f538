#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

// How a value is written, which decides its escaping.
enum class ValueKind {
    Text,          // one text value
    Structured,    // N, ORG, ADR: components joined by a bare ';'
    AndroidCustom, // X-ANDROID-CUSTOM: a ';' list that the reader splits after unescaping the value
    Verbatim,      // date digits and URIs: written as they stand
};

enum class ValueCharset {
    Utf8,   // every text line
    Locale, // telephone and date values: the locale's character set
};

// One property line as the record gives it, before any byte rule applies.
struct VCardLine {
    QByteArray prefix; // property name and parameters, without the ':'
    ValueKind kind = ValueKind::Text;
    ValueCharset charset = ValueCharset::Utf8;
    // 2.1 lines whose prefix always declares ENCODING=QUOTED-PRINTABLE;
    // other 2.1 lines declare it only when their value needs it.
    bool declaresQuotedPrintable = false;
    QVarLengthArray<QString, 7> components;
};
