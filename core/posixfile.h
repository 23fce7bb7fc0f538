#pragma once

#include <cstddef>
#include <functional>
#include <sys/types.h>

// Writes to an open descriptor with the contract of ::write; tests put
// failures in here. An empty function means ::write.
using RawWrite = std::function<ssize_t(int fd, const void *data, std::size_t size)>;

// Writes every byte, going on after short and interrupted writes. 0 when
// all were written, else the error (ENOSPC for a write that wrote nothing);
// `done`, when given, gets how many bytes did reach the file.
[[nodiscard]] int WriteAll(int fd, const void *data, std::size_t size, const RawWrite &rawWrite = {},
                           std::size_t *done = nullptr);

// Cuts the file back to `length`, going on after interruptions; best effort.
void TruncateTo(int fd, off_t length);

// Owns a descriptor and closes it once.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd &&other) noexcept : m_fd(other.Release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept;
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    ~UniqueFd();

    [[nodiscard]] int Get() const { return m_fd; }
    [[nodiscard]] bool IsValid() const { return m_fd >= 0; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now and reports the result, which a destructor would lose:
    // 0, or the error (a network file system may report a lost write here).
    [[nodiscard]] int Close();

private:
    int m_fd = -1;
};
