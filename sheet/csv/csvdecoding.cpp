/*
 * Brings a text file's bytes into one of the two forms the field splitter reads, UTF-8 or
 * Windows-1252. A byte-order mark is tried first, then the encoding the caller names, and last a
 * check for valid UTF-8. Bytes already in a usable form are moved through with an offset to their
 * text, while the rest go through a Qt decoder into a new UTF-8 buffer whose text starts at 0.
 */
#include "sheet/csv/csvdecoding.h"

#include <QStringDecoder>

#include <cstring>

namespace {

// The BOM is skipped by the caller; a second one would be text.
constexpr auto kKeepBom = QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;

bool StartsWith(const QByteArray &bytes, const char *bom)
{
    // The marks hold no zero byte, so strlen gives their full length.
    const std::size_t length = std::strlen(bom);
    return std::size_t(bytes.size()) >= length && std::memcmp(bytes.constData(), bom, length) == 0;
}

// Decodes with Qt's converter and keeps the text as UTF-8.
DelimitedBytes Transcoded(QStringDecoder &decoder, const QByteArray &bytes, std::size_t skip)
{
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(qsizetype(skip)));
    DelimitedBytes transcoded;
    // Room for one and a half bytes per UTF-16 unit; text with mostly three-byte characters makes
    // the buffer grow.
    transcoded.bytes.reserve(text.size() + text.size() / 2);
    AppendUtf8(transcoded.bytes, text);
    return transcoded;
}

// `skip` must not be past the end, as the remaining length is an unsigned difference.
bool RestIsUtf8(const QByteArray &bytes, std::size_t skip)
{
    return IsValidUtf8(bytes.constData() + skip, std::size_t(bytes.size()) - skip);
}

} // namespace

Expected<DelimitedBytes, SheetError> PrepareDelimitedBytes(QByteArray bytes, const QString &encodingName)
{
    struct Bom {
        const char *bytes;
        QStringConverter::Encoding encoding;
    };
    for (const Bom &bom : {Bom{"\xEF\xBB\xBF", QStringConverter::Utf8}, Bom{"\xFF\xFE", QStringConverter::Utf16LE},
                           Bom{"\xFE\xFF", QStringConverter::Utf16BE}}) {
        if (!StartsWith(bytes, bom.bytes))
            continue;
        const std::size_t skip = std::strlen(bom.bytes);
        // With a UTF-8 mark but malformed bytes after it, the text goes through the decoder below,
        // so that what the splitter gets is valid UTF-8.
        if (bom.encoding == QStringConverter::Utf8 && RestIsUtf8(bytes, skip))
            return DelimitedBytes{std::move(bytes), skip, TextForm::Utf8};
        QStringDecoder decoder(bom.encoding, kKeepBom);
        return Transcoded(decoder, bytes, skip);
    }
    if (!encodingName.isEmpty()) {
        QStringDecoder decoder(encodingName.toLatin1().constData(), kKeepBom);
        // Reached only without a byte-order mark: a file that has one is read by it even when the
        // name given is unknown.
        if (!decoder.isValid())
            return SheetError::Make(SheetError::Code::Unsupported,
                                    QStringLiteral("The text encoding \"%1\" is not known.").arg(encodingName));
        // Valid UTF-8 named as UTF-8 reads as it is.
        if (QStringConverter::encodingForName(encodingName.toLatin1().constData()) == QStringConverter::Utf8 &&
            RestIsUtf8(bytes, 0))
            return DelimitedBytes{std::move(bytes), 0, TextForm::Utf8};
        return Transcoded(decoder, bytes, 0);
    }
    const TextForm form = RestIsUtf8(bytes, 0) ? TextForm::Utf8 : TextForm::Windows1252;
    return DelimitedBytes{std::move(bytes), 0, form};
}

bool IsKnownTextEncoding(const QString &name)
{
    // An empty name is no encoding here, though PrepareDelimitedBytes takes it as a request to
    // detect one.
    return !name.isEmpty() && QStringDecoder(name.toLatin1().constData()).isValid();
}
