#pragma once

#include "convert/conversionsink.h"

#include <QElapsedTimer>

// What the command line shows of a run: a progress bar with the rate on
// standard error while it runs (only when that is a terminal), and every
// contact that could not be saved.
class TerminalProgress final : public ConversionSink {
public:
    explicit TerminalProgress(bool showBar) : m_showBar(showBar) {}

    void OnRecordsFound(std::uint32_t recordCount) override;
    void OnRecordDone(const ConversionCounts &counts) override;
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override;
    void OnFinished(const ConversionOutcome &outcome) override;
    // A line on standard error ("lumora-convert: ..."), the bar cleared first.
    void Report(const QString &message);

private:
    void Draw(const ConversionCounts &counts);
    void Clear();

    const bool m_showBar;
    bool m_drawn = false;
    QElapsedTimer m_clock;
    qint64 m_lastDrawMs = -1;
    ConversionCounts m_last;
};
