/*
 * Tells whether a name is already taken by a running instance. PerSessionName builds the name, and
 * the guard's constructor binds a socket to it and settles the answer once. The guard has to live
 * as long as the program claims the name, since its destructor closes the socket and so frees it.
 */
#include "core/singleinstanceguard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

QString PerSessionName(const QString &base)
{
    // A Wayland session names its display; under X the screen number is no
    // part of the display (":0.1" is ":0").
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        // The dot is sought after the last colon, so dots in a host name stay: "my.host:0.1"
        // becomes "my.host:0".
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = colon < 0 ? -1 : display.indexOf(QLatin1Char('.'), colon);
        if (dot > 0)
            display.truncate(dot);
    }
    return base + QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('/') + display;
}

SingleInstanceGuard::SingleInstanceGuard(const QString &name)
{
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    // sun_path[0] stays NUL: that selects the abstract namespace.
    const std::size_t length = std::min<std::size_t>(bytes.size(), sizeof(address.sun_path) - 1);
    std::memcpy(address.sun_path + 1, bytes.constData(), length);
    // An abstract name is not ended by a NUL; its length decides, so just the bytes in use are
    // counted.
    const auto addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);

    if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), addressLength) != 0) {
        // Read before close, which may overwrite errno.
        m_anotherRunning = (errno == EADDRINUSE);
        ::close(m_fd);
        m_fd = -1;
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
