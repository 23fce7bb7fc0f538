/*
 * Fills a drop-down list with text encodings and guesses which one a file is in. ShowFor() builds
 * the list without touching the file and keeps its path; showPopup() later hands that path to
 * DetectedEncoding() to name the guess in the first item. That item's data stays empty throughout,
 * so the guess is shown but not returned by Chosen().
 */
#include "pages/textencodingchoice.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "sheet/csv/csvdecoding.h"

namespace {
// Enough of the file to tell UTF-8 from anything else.
constexpr qint64 kBytesLooked = 1 << 20;

const char *const kEncodings[] = {
    "UTF-8",        "UTF-16LE",     "UTF-16BE",     "windows-1252", "windows-1250", "windows-1251",
    "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
    "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-5",   "ISO-8859-7",   "ISO-8859-9",   "ISO-8859-15",
    "Shift_JIS",    "EUC-JP",       "GB18030",      "Big5",         "EUC-KR",       "KOI8-R",
};
} // namespace

TextEncodingChoice::TextEncodingChoice(QWidget *parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

bool TextEncodingChoice::IsDelimitedText(const QString &path)
{
    // Just the last suffix counts, in either case: "DATA.CSV" passes, "data.csv.gz" does not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("tsv") || suffix == QLatin1String("txt");
}

QString TextEncodingChoice::DetectedEncoding(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened is reported as UTF-8, not as an error.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("UTF-8");
    QByteArray bytes = file.read(kBytesLooked);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16BE");
    // A character cut at the end of what was read is no fault of the file.
    if (!file.atEnd())
        bytes.chop(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a proxy; turning it into a QString does the decoding and so sets the error
    // flag. The text itself is not used, but with auto here hasError() would stay false.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QStringLiteral("windows-1252") : QStringLiteral("UTF-8");
}

void TextEncodingChoice::ShowFor(const QString &path)
{
    clear();
    m_path = path;
    addItem(QStringLiteral("Detected"), QString());
    for (const char *name : kEncodings) {
        const QString encoding = QString::fromLatin1(name);
        if (IsKnownTextEncoding(encoding))
            addItem(encoding, encoding);
    }
    setCurrentIndex(0);
}

void TextEncodingChoice::showPopup()
{
    if (count() > 0 && !m_path.isEmpty())
        setItemText(0, QStringLiteral("Detected (%1)").arg(DetectedEncoding(m_path)));
    QComboBox::showPopup();
}
