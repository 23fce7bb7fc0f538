#include "vcard/ansiencoder.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <type_traits>

namespace {
struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

struct LocaleFreer {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using LocaleHandle = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFreer>;

const QByteArray kUtf8Name = QByteArrayLiteral("UTF-8");

bool IsUtf8Name(const QByteArray &charsetName)
{
    QByteArray folded = charsetName.toUpper();
    folded.replace('-', QByteArray()).replace('_', QByteArray());
    return folded == "UTF8";
}

// Length of the UTF-8 sequence a lead byte starts, so an unconvertible
// character is skipped whole.
qsizetype Utf8SequenceLength(unsigned char leadByte)
{
    if (leadByte >= 0xF0)
        return 4;
    if (leadByte >= 0xE0)
        return 3;
    if (leadByte >= 0xC0)
        return 2;
    return 1;
}

// Feeds the input through the converter into out from position used, growing
// out as needed; a null input flushes a stateful set's closing shift. Returns
// false with the input at the character that the set cannot hold.
bool Pump(iconv_t cd, char **input, std::size_t *inputLeft, QByteArray &out, qsizetype &used)
{
    for (;;) {
        char *output = out.data() + used;
        std::size_t outputLeft = static_cast<std::size_t>(out.size() - used);
        const std::size_t rc = iconv(cd, input, inputLeft, &output, &outputLeft);
        used = out.size() - static_cast<qsizetype>(outputLeft);
        if (rc != static_cast<std::size_t>(-1))
            return true;
        if (errno != E2BIG)
            return false;
        out.resize(out.size() * 2 + 16);
    }
}
} // namespace

struct AnsiEncoder::Converter {
    IconvHandle handle;
    // Plain ASCII text passes unchanged, which spares iconv for most numbers.
    bool asciiCompatible = false;
    // An iconv descriptor carries shift state: one conversion at a time.
    std::mutex mutex;
};

AnsiEncoder::AnsiEncoder(QByteArray charsetName, std::unique_ptr<Converter> converter)
    : m_charsetName(std::move(charsetName)), m_converter(std::move(converter))
{
}

AnsiEncoder::AnsiEncoder(AnsiEncoder &&other) noexcept = default;
AnsiEncoder &AnsiEncoder::operator=(AnsiEncoder &&other) noexcept = default;
AnsiEncoder::~AnsiEncoder() = default;

AnsiEncoder AnsiEncoder::Utf8()
{
    return AnsiEncoder(kUtf8Name, nullptr);
}

Expected<AnsiEncoder, QString> AnsiEncoder::ForCharset(const QByteArray &charsetName)
{
    if (IsUtf8Name(charsetName))
        return AnsiEncoder(charsetName, nullptr);
    IconvHandle handle(iconv_open(charsetName.constData(), "UTF-8"));
    if (handle.get() == reinterpret_cast<iconv_t>(-1)) {
        handle.release();
        return QStringLiteral("Unknown character set \"%1\"").arg(QString::fromLatin1(charsetName));
    }
    auto converter = std::make_unique<Converter>();
    converter->handle = std::move(handle);
    AnsiEncoder encoder(charsetName, std::move(converter));
    const QByteArray probe = QByteArrayLiteral("Az09 ?+-");
    const bool compatible = encoder.ToAnsi(QString::fromLatin1(probe)) == probe;
    encoder.m_converter->asciiCompatible = compatible;
    return encoder;
}

AnsiEncoder AnsiEncoder::FromLocale()
{
    // newlocale reads the environment as setlocale(LC_ALL, "") does, without
    // changing the process's locale under other threads.
    LocaleHandle locale(newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr)));
    if (!locale)
        return Utf8();
    const QByteArray charsetName(nl_langinfo_l(CODESET, locale.get()));
    // glibc names the "C" and "POSIX" character set ANSI_X3.4-1968.
    if (charsetName.isEmpty() || charsetName == "ANSI_X3.4-1968")
        return Utf8();
    Expected<AnsiEncoder, QString> encoder = ForCharset(charsetName);
    if (!encoder)
        return Utf8();
    return std::move(encoder).Value();
}

QByteArray AnsiEncoder::ToAnsi(const QString &text) const
{
    if (!m_converter)
        return text.toUtf8();
    if (m_converter->asciiCompatible) {
        bool ascii = true;
        for (QChar c : text) {
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (ascii)
            return text.toLatin1();
    }

    QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() + 16, Qt::Uninitialized);
    qsizetype used = 0;
    char *input = utf8.data();
    std::size_t inputLeft = static_cast<std::size_t>(utf8.size());

    const std::lock_guard<std::mutex> lock(m_converter->mutex);
    iconv_t cd = m_converter->handle.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (!Pump(cd, &input, &inputLeft, out, used)) {
        // The "?" goes through the converter too, so a stateful set gets the
        // shift it needs in front of it.
        char question = '?';
        char *questionInput = &question;
        std::size_t questionLeft = 1;
        if (!Pump(cd, &questionInput, &questionLeft, out, used)) {
            if (used == out.size())
                out.resize(out.size() + 16);
            out[used++] = '?';
        }
        const qsizetype skip = std::min<qsizetype>(Utf8SequenceLength(static_cast<unsigned char>(*input)),
                                                   static_cast<qsizetype>(inputLeft));
        input += skip;
        inputLeft -= static_cast<std::size_t>(skip);
    }
    Pump(cd, nullptr, nullptr, out, used);
    out.resize(used);
    return out;
}
