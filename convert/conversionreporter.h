#pragma once

#include "convert/conversionsink.h"

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(ConversionCounts)
Q_DECLARE_METATYPE(ConversionOutcome)

// Turns a run's reports into signals. It lives on the page's thread and the
// run emits from its worker, so every signal reaches the page queued, on the
// page's thread.
class ConversionReporter : public QObject, public ConversionSink {
    Q_OBJECT

public:
    explicit ConversionReporter(QObject *parent = nullptr);

    void OnStarted() override { emit started(); }
    void OnRecordsFound(std::uint32_t recordCount) override { emit recordsFound(recordCount); }
    void OnRecordDone(const ConversionCounts &counts) override { emit recordDone(counts); }
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override
    {
        emit contactNotSaved(record, reason);
    }
    void OnFinished(const ConversionOutcome &outcome) override { emit finished(outcome); }

signals:
    void started();
    void recordsFound(quint32 recordCount);
    void recordDone(const ConversionCounts &counts);
    void contactNotSaved(quint32 record, const QString &reason);
    void finished(const ConversionOutcome &outcome);
};
