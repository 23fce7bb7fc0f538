#pragma once

#include "convert/conversionsink.h"

#include <QElapsedTimer>

// Passes a run's reports on, but the per-record counts at most once per
// interval (and always the last ones before the end), so whoever shows them
// is never flooded. Everything else passes at once.
class ThrottledConversionSink final : public ConversionSink {
public:
    ThrottledConversionSink(ConversionSink &target, qint64 intervalMs);

    void OnStarted() override;
    void OnRecordsFound(std::uint32_t recordCount) override;
    void OnRecordDone(const ConversionCounts &counts) override;
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override;
    void OnFinished(const ConversionOutcome &outcome) override;

private:
    void Flush();

    ConversionSink &m_target;
    const qint64 m_intervalMs;
    QElapsedTimer m_clock;
    ConversionCounts m_pending;
    bool m_reportPending = false;
};
