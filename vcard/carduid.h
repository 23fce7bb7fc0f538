#pragma once

#include <QByteArray>
#include <QString>

// The card with its UID line saying uid instead (added after VERSION when
// it has none).
[[nodiscard]] QByteArray WithCardUid(const QByteArray &card, const QString &uid);
