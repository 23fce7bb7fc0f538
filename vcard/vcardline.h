#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

// What a value is, which decides its character set and escaping.
enum class ValueForm {
    Text,      // UTF-8: the "CHARSET=utf-8" lines and the note
    Telephone, // locale character set, never escaped
    Date,      // locale character set, already digits or empty
};

struct VCardComponent {
    QString strText;
    // Streets, labels and notes turn line breaks into the version's break;
    // every other value is flattened onto its line.
    bool bKeepsLineBreaks = false;
};

// One property line as the record gives it, before any byte rule applies.
struct VCardLine {
    QByteArray prefix; // property name and parameters, through the ':'
    ValueForm form = ValueForm::Text;
    // N, ORG and ADR: the components are joined by bare ';'.
    bool bStructured = false;
    QVarLengthArray<VCardComponent, 7> components;
};
