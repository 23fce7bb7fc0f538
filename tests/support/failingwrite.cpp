/*
 * Wraps the real write in a byte budget that copies of the returned function share.
 */
#include "failingwrite.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>

RawWrite FailingAfter(qsizetype allowed, int error)
{
    auto left = std::make_shared<qsizetype>(allowed);
    return [left, error](int fd, const void *data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = error;
            return -1;
        }
        // With 3 bytes left, a 10-byte call writes at most 3: a short write, not an error.
        const ssize_t written = ::write(fd, data, std::min<std::size_t>(size, std::size_t(*left)));
        if (written > 0)
            *left -= written;
        return written;
    };
}
