/*
 * Wraps descriptor calls that can stop short or be interrupted. WriteAll and TruncateTo work on a
 * descriptor they do not own, while UniqueFd owns one and gives it up through Release, which
 * leaves -1 behind so that the destructor finds nothing more to close.
 */
#include "core/posixfile.h"

#include <cerrno>
#include <unistd.h>

int WriteAll(int fd, const void *data, std::size_t size, const RawWrite &rawWrite)
{
    const char *next = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t written = rawWrite ? rawWrite(fd, next, size) : ::write(fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // Without this a write that makes no progress would repeat for ever.
        if (written == 0)
            return ENOSPC;
        next += written;
        size -= std::size_t(written);
    }
    return 0;
}

void TruncateTo(int fd, off_t length)
{
    while (::ftruncate(fd, length) != 0 && errno == EINTR) {
    }
}

UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept
{
    // A self-move would otherwise close the descriptor it has to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int UniqueFd::Close()
{
    const int fd = Release();
    if (fd < 0)
        return 0;
    // Linux frees the descriptor even when close is interrupted.
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}
