/*
 * Registers both run structs so that queued signals can carry them.
 */
#include "convert/conversionreporter.h"

ConversionReporter::ConversionReporter(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<ConversionCounts>();
    qRegisterMetaType<ConversionOutcome>();
}
