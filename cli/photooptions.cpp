/*
 * Describes the options for the Photo column and gathers their values into a PhotoChoice.
 */
#include "cli/photooptions.h"

#include <QDir>

QList<OptionSpec> PhotoOptions()
{
    return {
        {QStringLiteral("photo-folder"), QStringLiteral("DIR"),
         QStringLiteral("where the relative paths of the Photo column start; default: the\n"
                        "workbook's folder")},
        {QStringLiteral("photo-urls"),
         {},
         QStringLiteral("write an http(s) address in the Photo column as a reference to the\n"
                        "image (it is never fetched); otherwise such a photo is left out")},
    };
}

PhotoChoice PhotoChoiceFrom(const ParsedArguments &args, const QString &defaultFolder)
{
    PhotoChoice choice;
    // A relative folder is taken from the current directory: "photos" given in /data becomes
    // /data/photos. Whether it exists is not checked here, and defaultFolder is passed on
    // unchanged.
    choice.folder = args.IsSet(QStringLiteral("photo-folder"))
                        ? QDir(args.Value(QStringLiteral("photo-folder"))).absolutePath()
                        : defaultFolder;
    choice.urls = args.IsSet(QStringLiteral("photo-urls"));
    return choice;
}
