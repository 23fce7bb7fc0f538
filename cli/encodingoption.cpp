#include "cli/encodingoption.h"

#include "sheet/csv/csvdecoding.h"

QString TakeEncodingOption(QStringList &arguments, WorkbookOpenOptions &options)
{
    const QString option = QStringLiteral("--encoding");
    bool given = false;
    for (qsizetype i = 0; i < arguments.size();) {
        QString name;
        if (arguments[i] == option) {
            if (i + 1 == arguments.size())
                return QStringLiteral("--encoding needs an encoding name, such as windows-1252 or Shift_JIS");
            name = arguments.takeAt(i + 1);
        } else if (arguments[i].startsWith(option + u'=')) {
            name = arguments[i].mid(option.size() + 1);
        } else {
            ++i;
            continue;
        }
        arguments.removeAt(i);
        if (given)
            return QStringLiteral("--encoding is given more than once");
        if (!IsKnownTextEncoding(name))
            return QStringLiteral("unknown encoding '%1'; try a name such as UTF-8, windows-1252 or Shift_JIS")
                .arg(name);
        options.textEncoding = name;
        given = true;
    }
    return {};
}
