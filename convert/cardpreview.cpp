#include "convert/cardpreview.h"

#include <QStringDecoder>

#include "convert/conversionrun.h"
#include "convert/runcard.h"
#include "vcard/ansiencoder.h"

QString FirstCardPreview(const ConversionJob &job, const DateColumns &dates, VCardVersion version, bool saveBlank)
{
    if (!job.workbook)
        return {};
    // The run's own encoder: a 2.1 card's values are in the locale's character set.
    const AnsiEncoder ansi = AnsiEncoder::FromLocale();
    const QByteArray card = FirstRunCard(job, *job.workbook, dates, version, saveBlank, ansi);
    QString text;
    if (version == VCardVersion::V21 && ansi.CharsetName() != "UTF-8") {
        QStringDecoder decoder(ansi.CharsetName().constData());
        if (decoder.isValid())
            text = decoder.decode(card);
    }
    if (text.isEmpty())
        text = QString::fromUtf8(card);
    // As a text box shows it: the lines apart, not CRLF-ended.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}
