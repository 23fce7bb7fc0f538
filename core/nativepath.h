#pragma once

#include <QByteArray>
#include <QString>

// File names on Linux are bytes, not text. These two keep every byte: valid
// UTF-8 reads as text, and each byte that is not part of valid UTF-8 is held
// as one of the lone surrogates U+DC80..U+DCFF, which turn back into that
// byte. So a name the locale cannot decode still names its own file.
[[nodiscard]] QString PathFromNative(const QByteArray &bytes);
[[nodiscard]] QByteArray NativePath(const QString &path);
