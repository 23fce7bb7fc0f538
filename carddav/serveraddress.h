#pragma once

#include "core/expected.h"

#include <QString>
#include <QUrl>

// The address a user types, as the URL discovery starts from: a bare host
// ("dav.example.org", "example.org:8443/dav") means HTTPS; plain HTTP is
// taken only for a loopback host, where nothing crosses a network, unless
// plainHttp allows it elsewhere. The error is a message for the user.
[[nodiscard]] Expected<QUrl, QString> ParseServerAddress(const QString &text, bool plainHttp = false);

// Whether the host names this machine (localhost, 127.0.0.0/8, ::1).
[[nodiscard]] bool IsLoopbackHost(const QString &host);
