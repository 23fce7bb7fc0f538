#include "convert/cardpreview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "convert/conversionrun.h"

namespace {
// Enough rows to get past a few blank ones at the top.
constexpr std::uint32_t kRowsLookedAt = 20;
} // namespace

QString FirstCardPreview(const ConversionJob &job, VCardVersion version)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    ConversionJob first = job;
    first.recordCount = std::min(job.recordCount, kRowsLookedAt);
    first.stopRequested = nullptr;
    ConversionOptions options;
    options.outputFolder = folder.path();
    options.singleFile = true;
    options.version = version;
    ConversionSink quiet;
    RunConversion(first, LiveConversionOptions(options), nullptr, quiet);
    QFile written(QDir(folder.path()).filePath(QStringLiteral("All Contacts.vcf")));
    if (!written.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(written.readAll());
    const qsizetype end = text.indexOf(QLatin1String("END:VCARD"));
    return end < 0 ? QString() : text.left(end + 9);
}
