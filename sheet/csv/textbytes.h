#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// How the bytes a delimited text reader keeps are to be read as text.
enum class TextForm : unsigned char {
    // UTF-8, where lone UTF-16 surrogates of a transcoded file may stand as
    // their three-byte forms, so that nothing of the text is lost.
    Utf8,
    // One byte is one character, by the Windows-1252 table.
    Windows1252,
};

// Whether the bytes are UTF-8 by the rules Qt's decoder applies: no overlong
// forms, no encoded surrogates, nothing past U+10FFFF, no cut sequence.
[[nodiscard]] bool IsValidUtf8(const char *data, std::size_t size);

// The UTF-16 code units the bytes decode to, in the given form; the bytes are
// valid for it.
[[nodiscard]] std::size_t Utf16Units(const char *begin, const char *end, TextForm form);

// Appends the decoded bytes to `text`.
void AppendDecoded(QString &text, const char *begin, const char *end, TextForm form);

// The UTF-16 text as UTF-8, a lone surrogate in its three-byte form.
void AppendUtf8(QByteArray &bytes, QStringView text);
