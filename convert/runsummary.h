#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

// One kind of thing a run left out or changed, as the summary counts it:
// the line for one and for many, "%1" standing for the count.
struct SummaryKind {
    const char *one;
    const char *many;
};

// The kinds the summary counts. A new kind is one line here.
namespace SummaryKinds {
inline constexpr SummaryKind kDatesNotRead{"%1 date could not be read and was not written",
                                           "%1 dates could not be read and were not written"};
inline constexpr SummaryKind kDatesAsText{"%1 date could not be read and was written as text",
                                          "%1 dates could not be read and were written as text"};
inline constexpr SummaryKind kPhonesChanged{"%1 phone number was changed", "%1 phone numbers were changed"};
inline constexpr SummaryKind kPhonesNotRead{"%1 phone number could not be read and was kept as typed",
                                            "%1 phone numbers could not be read and were kept as typed"};
inline constexpr SummaryKind kRowsNotRead{"%1 row was not read", "%1 rows were not read"};
inline constexpr SummaryKind kColumnsNotRead{"%1 column was not read", "%1 columns were not read"};
inline constexpr SummaryKind kColumnsNotMapped{"%1 column with data was not mapped",
                                               "%1 columns with data were not mapped"};
inline constexpr SummaryKind kPhotosLeftOut{"%1 photo was left out", "%1 photos were left out"};
} // namespace SummaryKinds

// What a run did not write or changed, told once at its end: counters by
// kind, notes named by a key (each key told once, e.g. one per column), and
// the log lines behind them for "Details…". Filled from any thread.
class RunSummary {
public:
    RunSummary() = default;
    RunSummary(const RunSummary &other);
    RunSummary &operator=(const RunSummary &other);

    // Counts `count` more of the kind.
    void add(const SummaryKind &kind, int count = 1);
    // A note told once: a later note with the same key replaces the text.
    void note(const QString &key, const QString &text);
    // A log line behind a count or a note, shown under "Details…".
    void detail(const QString &line);
    // Everything of the other summary, added to this one.
    void merge(const RunSummary &other);

    [[nodiscard]] int count(const SummaryKind &kind) const;
    [[nodiscard]] bool isEmpty() const;
    // The counts in the order their kinds first came, then the notes in
    // theirs; one line each.
    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] QStringList details() const;
    // The lines under a heading, for standard error and the completion
    // message; empty when there is nothing to tell.
    [[nodiscard]] QString text() const;

private:
    struct Counter {
        SummaryKind kind;
        int count = 0;
    };
    struct Note {
        QString key;
        QString text;
    };

    mutable std::mutex m_mutex;
    QList<Counter> m_counters;
    QList<Note> m_notes;
    QStringList m_details;
};
