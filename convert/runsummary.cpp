/*
 * Collects counts, notes and detail lines under one mutex and turns them into text. add, note and
 * detail may be called from several threads, and the readers return copies made under the lock.
 * Counters and notes sit in lists searched from the start, which keeps the order in which they
 * first came. The mutex is not recursive, so a method holding it must not call another that locks.
 */
#include "convert/runsummary.h"

#include <cstring>

namespace {
// The log keeps every line; the summary keeps enough to show in a window.
constexpr qsizetype kMostDetails = 5000;

// Kinds are matched by the text of their singular line, not by address, so two kinds sharing that
// line would be counted together.
bool SameKind(const SummaryKind &a, const SummaryKind &b)
{
    return std::strcmp(a.one, b.one) == 0;
}
} // namespace

RunSummary::RunSummary(const RunSummary &other)
{
    const std::lock_guard lock(other.m_mutex);
    m_counters = other.m_counters;
    m_notes = other.m_notes;
    m_details = other.m_details;
}

RunSummary &RunSummary::operator=(const RunSummary &other)
{
    // Locking the same mutex twice is undefined, hence the check. scoped_lock takes both without
    // deadlock even when two threads assign a to b and b to a.
    if (this != &other) {
        const std::scoped_lock lock(m_mutex, other.m_mutex);
        m_counters = other.m_counters;
        m_notes = other.m_notes;
        m_details = other.m_details;
    }
    return *this;
}

void RunSummary::add(const SummaryKind &kind, int count)
{
    // A zero count adds no counter, so isEmpty stays true and no "0 rows" line appears.
    if (count <= 0)
        return;
    const std::lock_guard lock(m_mutex);
    for (Counter &counter : m_counters) {
        if (SameKind(counter.kind, kind)) {
            counter.count += count;
            return;
        }
    }
    m_counters.append(Counter{kind, count});
}

void RunSummary::note(const QString &key, const QString &text)
{
    const std::lock_guard lock(m_mutex);
    for (Note &note : m_notes) {
        if (note.key == key) {
            note.text = text;
            return;
        }
    }
    m_notes.append(Note{key, text});
}

void RunSummary::detail(const QString &line)
{
    const std::lock_guard lock(m_mutex);
    if (m_details.size() < kMostDetails)
        m_details.append(line);
    else if (m_details.size() == kMostDetails)
        m_details.append(QStringLiteral("… the log holds the rest."));
}

void RunSummary::merge(const RunSummary &other)
{
    // The copy releases the other summary's lock before add takes this one's, so two summaries can
    // merge into each other without deadlock.
    const RunSummary copy(other);
    for (const Counter &counter : copy.m_counters)
        add(counter.kind, counter.count);
    for (const Note &note : copy.m_notes)
        this->note(note.key, note.text);
    for (const QString &line : copy.m_details)
        detail(line);
}

int RunSummary::count(const SummaryKind &kind) const
{
    const std::lock_guard lock(m_mutex);
    for (const Counter &counter : m_counters) {
        if (SameKind(counter.kind, kind))
            return counter.count;
    }
    return 0;
}

bool RunSummary::isEmpty() const
{
    const std::lock_guard lock(m_mutex);
    // Detail lines alone do not make a summary worth showing.
    return m_counters.isEmpty() && m_notes.isEmpty();
}

QStringList RunSummary::lines() const
{
    const std::lock_guard lock(m_mutex);
    QStringList lines;
    for (const Counter &counter : m_counters) {
        // A count of 1 gives "1 row was not read", 3 gives "3 rows were not read".
        lines.append(QString::fromUtf8(counter.count == 1 ? counter.kind.one : counter.kind.many).arg(counter.count));
    }
    for (const Note &note : m_notes)
        lines.append(note.text);
    return lines;
}

QStringList RunSummary::details() const
{
    const std::lock_guard lock(m_mutex);
    return m_details;
}

QString RunSummary::text() const
{
    const QStringList told = lines();
    if (told.isEmpty())
        return {};
    return QStringLiteral("Not written or changed:\n") + told.join(u'\n');
}
