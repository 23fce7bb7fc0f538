/*
 * Reads and writes single values in QSettings under a fixed key for each choice. Both functions
 * build the key through the same KeyOf(), so a value is found again only with the same choice and
 * kind.
 */
#include "pages/rememberedchoices.h"

#include <QSettings>
#include <QString>

namespace {
QString KeyOf(Choice choice)
{
    // These strings name the stored values: changing one makes the value saved under the old key
    // unreachable.
    switch (choice) {
    case Choice::SourceFolder:
        return QStringLiteral("source/folder");
    case Choice::OutputFolder:
        return QStringLiteral("export/folder");
    case Choice::Version:
        return QStringLiteral("export/version");
    case Choice::SingleFile:
        return QStringLiteral("export/singleFile");
    case Choice::AccountServer:
        return QStringLiteral("addressBook/server");
    case Choice::AccountUser:
        return QStringLiteral("addressBook/user");
    case Choice::UpdateCards:
        return QStringLiteral("addressBook/update");
    case Choice::TextEncoding:
        return QStringLiteral("source/encoding");
    case Choice::SheetName:
        return QStringLiteral("source/sheet");
    }
    return {};
}

QString KeyOf(Choice choice, const QString &kind)
{
    // TextEncoding with kind "csv" gives "source/encoding/csv"; an empty kind gives the bare key.
    return kind.isEmpty() ? KeyOf(choice) : KeyOf(choice) + u'/' + kind;
}
} // namespace

QVariant Recalled(Choice choice, const QVariant &fallback, const QString &kind)
{
    // A default-built QSettings takes its place from the application's organization and name, so
    // those must be set before the first call.
    return QSettings().value(KeyOf(choice, kind), fallback);
}

void Remember(Choice choice, const QVariant &value, const QString &kind)
{
    QSettings().setValue(KeyOf(choice, kind), value);
}
