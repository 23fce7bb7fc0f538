#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "core/expected.h"

// Turns text into a legacy 8-bit or multibyte character set, the form of the
// telephone and date values. A character the set cannot hold becomes "?".
// One encoder may serve several threads.
class AnsiEncoder {
public:
    // The character set of the LC_CTYPE locale the environment selects, as
    // setlocale(LC_ALL, "") would; "C" and "POSIX" count as UTF-8, as does a
    // locale that is not installed or a set iconv does not know.
    [[nodiscard]] static AnsiEncoder FromLocale();
    // A set by its iconv name ("ISO-8859-1", "SHIFT_JIS", "UTF-8").
    [[nodiscard]] static Expected<AnsiEncoder, QString> ForCharset(const QByteArray &charsetName);
    [[nodiscard]] static AnsiEncoder Utf8();

    AnsiEncoder(AnsiEncoder &&other) noexcept;
    AnsiEncoder &operator=(AnsiEncoder &&other) noexcept;
    ~AnsiEncoder();

    [[nodiscard]] QByteArray CharsetName() const { return m_charsetName; }
    [[nodiscard]] QByteArray ToAnsi(const QString &text) const;

private:
    struct Converter;

    AnsiEncoder(QByteArray charsetName, std::unique_ptr<Converter> converter);

    QByteArray m_charsetName;
    // Null for UTF-8, which needs no converter.
    std::unique_ptr<Converter> m_converter;
};
