#include "sheet/csv/csvdecoding.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// Windows-1252 differs from ISO-8859-1 only in 0x80-0x9F; its five unassigned
// bytes there stay the C1 controls of the same value, as Windows maps them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeWindows1252(const char *data, std::size_t size)
{
    QString text(qsizetype(size), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out[i] = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte);
    }
    return text;
}

QString DecodeWith(QStringDecoder &decoder, const char *data, std::size_t size)
{
    return decoder.decode(QByteArrayView(data, qsizetype(size)));
}

bool StartsWith(const char *data, std::size_t size, const char *bom)
{
    const std::size_t length = std::strlen(bom);
    return size >= length && std::memcmp(data, bom, length) == 0;
}

} // namespace

Expected<QString, SheetError> DecodeDelimitedText(const char *data, std::size_t size, const QString &encodingName)
{
    // The BOM is skipped here; a second one would be text.
    constexpr auto kKeepBom = QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    struct Bom {
        const char *bytes;
        QStringConverter::Encoding encoding;
    };
    for (const Bom &bom : {Bom{"\xEF\xBB\xBF", QStringConverter::Utf8}, Bom{"\xFF\xFE", QStringConverter::Utf16LE},
                           Bom{"\xFE\xFF", QStringConverter::Utf16BE}}) {
        if (StartsWith(data, size, bom.bytes)) {
            const std::size_t skip = std::strlen(bom.bytes);
            QStringDecoder decoder(bom.encoding, kKeepBom);
            return DecodeWith(decoder, data + skip, size - skip);
        }
    }
    if (!encodingName.isEmpty()) {
        QStringDecoder decoder(encodingName.toLatin1().constData(), kKeepBom);
        if (!decoder.isValid())
            return SheetError::Make(SheetError::Code::Unsupported,
                                    QStringLiteral("The text encoding \"%1\" is not known.").arg(encodingName));
        return DecodeWith(decoder, data, size);
    }
    QStringDecoder utf8(QStringConverter::Utf8, kKeepBom);
    QString text = DecodeWith(utf8, data, size);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(data, size);
}

bool IsKnownTextEncoding(const QString &name)
{
    return !name.isEmpty() && QStringDecoder(name.toLatin1().constData()).isValid();
}
