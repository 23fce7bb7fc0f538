/*
 * Builds the log's fixed lines and its date and duration texts. The file name and the start stamp
 * share one day-first form and differ in what joins date and time: a hyphen in the name, two
 * colons in the log.
 */
#include "convert/conversionlogtext.h"

namespace ConversionLogText {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const QString &OpeningLine()
{
    static const QString line = QString(149, u'*') + QStringLiteral("\r\n");
    return line;
}

const QString &Separator()
{
    static const QString separator = QStringLiteral("\r\n") + QString(90, u'/') + QStringLiteral("\r\n\r\n");
    return separator;
}

namespace {
// Day, month, year, then hour, minute, second, each without leading zeros.
QString DayFirstStamp(const QDateTime &moment, const QString &dateTimeSeparator)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return QStringLiteral("%1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year()) + dateTimeSeparator +
           QStringLiteral("%1-%2-%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}
} // namespace

QString FileName(const QDateTime &pressed)
{
    return QStringLiteral("Lumora_log_") + DayFirstStamp(pressed, QStringLiteral("-")) + QStringLiteral(".txt");
}

QString StartStamp(const QDateTime &started)
{
    return DayFirstStamp(started, QStringLiteral("::"));
}

QString ElapsedText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0; // a clock set back during the run
    // 90061 seconds are 25 hours, 1 minute and 1 second, and give "1:1:1".
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600 % 24).arg(seconds / 60 % 60).arg(seconds % 60);
}

} // namespace ConversionLogText
