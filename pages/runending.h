#pragma once

#include <QString>

#include <cstdint>

struct ConversionCounts;
struct ConversionOutcome;

// The contacts a run has walked so far, blank rows not written left out:
// the "Total Contacts Processed" counter's done and total.
struct ContactProgress {
    std::uint32_t done = 0;
    std::uint32_t total = 0;
};
[[nodiscard]] ContactProgress ContactProgressOf(const ConversionCounts &counts);

// The message at the end of a run: the run's first sentence, then how many
// contacts were written and how many blank rows were skipped, then the rest
// of the run's message (contacts not written, notes, the summary), then
// where the files are.
[[nodiscard]] QString RunEndingText(const ConversionOutcome &outcome, const QString &folder);
