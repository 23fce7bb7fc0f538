#pragma once

#include "convert/runsummary.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The counters of a run, as the page shows them and the log totals them.
// saved + (blank rows not saved) + notSaved == processed, always.
struct ConversionCounts {
    std::uint32_t recordCount = 0; // N
    std::uint32_t processed = 0;   // the record number i last done
    std::uint32_t saved = 0;
    std::uint32_t blank = 0; // saved or not
    std::uint32_t notSaved = 0;

    bool operator==(const ConversionCounts &) const = default;
};

struct ConversionOutcome {
    enum class Status {
        Completed,          // every record was walked
        WorkbookUnreadable, // the workbook could not be opened; no record was walked
        Stopped,            // asked to stop; counts.processed is the last record done
    };

    Status status = Status::Completed;
    ConversionCounts counts;
    qint64 elapsedSeconds = 0;
    // Unreadable: why.
    QString reason;
    // The name the single file took ("All Contacts.vcf", or another when
    // that name was taken meanwhile); empty when the run wrote none.
    QString singleFileName;
    // Why the log is incomplete; empty when every line reached it.
    QString logFailure;
    // Why the group cards' file could not be saved; empty when it was, or
    // when the run wrote none.
    QString groupsFailure;
    // What the user must know beyond the counts: the single file's fate
    // when it is not the plain one, the log failure. Part of message.
    QStringList notes;
    // What was not written or was changed, the job's own items first. Its
    // text ends message.
    RunSummary summary;
    // What the user is told at the end.
    QString message;

    [[nodiscard]] bool AllSaved() const { return status == Status::Completed && counts.notSaved == 0; }
    // Everything saved and told: the contacts, their groups and the log.
    [[nodiscard]] bool Succeeded() const { return AllSaved() && logFailure.isEmpty() && groupsFailure.isEmpty(); }
};

// Hears a run as it goes, one call at a time and in order: the run's thread
// calls it, except for the per-record calls, which come from the thread that
// writes the run's files. A page forwards each call to its own thread;
// nothing here may touch a widget.
class ConversionSink {
public:
    virtual ~ConversionSink() = default;
    // First thing the run does: progress shown, Home disabled.
    virtual void OnStarted() {}
    // The workbook is open and N records will be walked: progress 0..N.
    virtual void OnRecordsFound(std::uint32_t /*recordCount*/) {}
    // A record is done; counts.processed is its number.
    virtual void OnRecordDone(const ConversionCounts & /*counts*/) {}
    // A contact could not be written; it is counted and the run goes on.
    virtual void OnContactNotSaved(std::uint32_t /*record*/, const QString & /*reason*/) {}
    // Last thing the run does. The workbook is closed by then.
    virtual void OnFinished(const ConversionOutcome & /*outcome*/) {}
};
