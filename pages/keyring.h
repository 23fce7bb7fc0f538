#pragma once

#include <QString>

#include <optional>

// The address-book account the user asked the wizard to remember, kept in
// the desktop's secret store (libsecret: GNOME Keyring, KWallet's secret
// service), never in a file of ours. The calls wait on the store: run them
// off the page's thread.
struct RememberedAccount {
    QString server;
    QString user;
    QString password;

    bool operator==(const RememberedAccount &) const = default;
};

namespace Keyring {
// The account remembered, nullopt when none is or the store cannot be
// reached (problem says why then).
[[nodiscard]] std::optional<RememberedAccount> Recall(QString &problem);
[[nodiscard]] bool Remember(const RememberedAccount &account, QString &problem);
[[nodiscard]] bool Forget(QString &problem);
} // namespace Keyring
