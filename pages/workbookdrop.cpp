/*
 * Reduces a drag's data to the absolute path of one existing local file with an accepted suffix,
 * or to an empty string as soon as a check fails.
 */
#include "pages/workbookdrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QString DroppedWorkbookPath(const QMimeData *data)
{
    static const QStringList kSuffixes{QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods"),
                                       QStringLiteral("csv"), QStringLiteral("tsv"),  QStringLiteral("txt")};
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QFileInfo file(url.toLocalFile());
    // isFile() turns away folders, even one named like a workbook.
    if (!file.isFile() || !kSuffixes.contains(file.suffix(), Qt::CaseInsensitive))
        return {};
    return file.absoluteFilePath();
}
