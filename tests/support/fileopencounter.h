#pragma once

#include <QString>

// Counts the opens of one file from the moment it is made, by any code of
// any process: the kernel reports each open through inotify as it happens,
// so a count read after the work has ended misses none (only opens that
// overlap, open at once, may count as one).
class FileOpenCounter {
public:
    explicit FileOpenCounter(const QString &path);
    ~FileOpenCounter();
    FileOpenCounter(const FileOpenCounter &) = delete;
    FileOpenCounter &operator=(const FileOpenCounter &) = delete;

    [[nodiscard]] bool IsWatching() const { return m_watch >= 0; }
    // The opens so far.
    [[nodiscard]] int Opens();

private:
    int m_fd = -1;
    int m_watch = -1;
    int m_opens = 0;
};
