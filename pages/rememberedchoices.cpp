#include "pages/rememberedchoices.h"

#include <QSettings>
#include <QString>

namespace {
QString KeyOf(Choice choice)
{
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
    }
    return {};
}
} // namespace

QVariant Recalled(Choice choice, const QVariant &fallback)
{
    return QSettings().value(KeyOf(choice), fallback);
}

void Remember(Choice choice, const QVariant &value)
{
    QSettings().setValue(KeyOf(choice), value);
}
