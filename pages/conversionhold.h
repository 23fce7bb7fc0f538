#pragma once

#include <cstdint>
#include <functional>

#include "convert/conversionsink.h"

// Test seam: runs on the worker once the run has reported record
// afterRecord done (0: once it has reported its start), so that a test can
// hold the run there and act on the page meanwhile.
struct ConvertHold {
    std::uint32_t afterRecord = 0;
    std::function<void()> hold;
};

// Passes every report on, then holds where the test asked.
class HoldingSink final : public ConversionSink {
public:
    HoldingSink(ConversionSink &target, const ConvertHold &hold) : m_target(target), m_hold(hold) {}

    void OnStarted() override;
    void OnRecordsFound(std::uint32_t recordCount) override { m_target.OnRecordsFound(recordCount); }
    void OnRecordDone(const ConversionCounts &counts) override;
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override
    {
        m_target.OnContactNotSaved(record, reason);
    }
    void OnFinished(const ConversionOutcome &outcome) override { m_target.OnFinished(outcome); }

private:
    ConversionSink &m_target;
    const ConvertHold &m_hold;
};
