/*
 * Wraps the POSIX calls for writing, cutting and closing so that interruptions and short writes
 * are dealt with in one place.
 */
#include "core/posixfile.h"

#include <cerrno>
#include <unistd.h>

int WriteAll(int fd, const void *data, std::size_t size, const RawWrite &rawWrite, std::size_t *done)
{
    const char *const first = static_cast<const char *>(data);
    const char *next = first;
    const auto report = [&](int error) {
        if (done)
            *done = std::size_t(next - first);
        return error;
    };
    while (size > 0) {
        const ssize_t written = rawWrite ? rawWrite(fd, next, size) : ::write(fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return report(errno);
        // Going on after a write of zero bytes could loop for ever, so it ends as a full disk.
        if (written == 0)
            return report(ENOSPC);
        next += written;
        size -= std::size_t(written);
    }
    return report(0);
}

void TruncateTo(int fd, off_t length)
{
    while (::ftruncate(fd, length) != 0 && errno == EINTR) {
    }
}

UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept
{
    // Without this check, a self-move would close the descriptor and then keep its number.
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
    // Gives up ownership first, so the destructor cannot close the same number again after the
    // system has reused it.
    const int fd = Release();
    if (fd < 0)
        return 0;
    // Linux frees the descriptor even when close is interrupted.
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}
