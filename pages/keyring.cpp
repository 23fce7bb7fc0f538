/*
 * Stores, reads and clears one remembered account as a single secret in libsecret, written as
 * compact JSON. Remember, Recall and Forget name that secret by the same schema and application
 * attribute, so a change to either loses sight of what was stored before. Failures pass through
 * TakeError, which turns a GError into the text left in problem.
 */
#include "pages/keyring.h"

#include <QJsonDocument>
#include <QJsonObject>

// libsecret's headers use "signals" as a name, which Qt's keywords take.
#undef signals
#include <gio/gio.h>
#include <libsecret/secret.h>
#define signals Q_SIGNALS

namespace {
const SecretSchema *Schema()
{
    // With SECRET_SCHEMA_NONE the schema name takes part in the match. The nullptr entry ends the
    // attribute list.
    static const SecretSchema schema = {
        "com.tessmark.Lumora.AddressBook",
        SECRET_SCHEMA_NONE,
        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

constexpr char kApplication[] = "tessmark-lumora";

// Takes ownership: the error is freed here, so a caller must not touch it afterwards. A null error
// still gives a usable sentence.
QString TakeError(GError *error)
{
    if (!error)
        return QStringLiteral("the keyring refused");
    // No session bus, or nothing on it that keeps secrets: the library's own
    // words ("Failed to execute child process dbus-launch") would not tell a
    // user that.
    const bool noStore = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR || error->domain == G_SPAWN_ERROR;
    const QString message = noStore ? QStringLiteral("no keyring (secret service) is running on this desktop")
                                    : QStringLiteral("the keyring refused: %1").arg(QString::fromUtf8(error->message));
    g_error_free(error);
    return message;
}
} // namespace

namespace Keyring {
std::optional<RememberedAccount> Recall(QString &problem)
{
    GError *error = nullptr;
    gchar *secret = secret_password_lookup_sync(Schema(), nullptr, &error, "application", kApplication, nullptr);
    // Null without an error means nothing is stored; problem then stays as it was.
    if (!secret) {
        if (error)
            problem = TakeError(error);
        return std::nullopt;
    }
    // Text that is not a JSON object gives an empty object here, hence an empty server and nullopt
    // below.
    const QJsonObject stored = QJsonDocument::fromJson(QByteArray(secret)).object();
    secret_password_free(secret);
    RememberedAccount account{stored.value(QLatin1String("server")).toString(),
                              stored.value(QLatin1String("user")).toString(),
                              stored.value(QLatin1String("password")).toString()};
    if (account.server.isEmpty())
        return std::nullopt;
    return account;
}

bool Remember(const RememberedAccount &account, QString &problem)
{
    // Server and user go with the password: none of them is written anywhere else.
    const QByteArray secret = QJsonDocument(QJsonObject{{QStringLiteral("server"), account.server},
                                                        {QStringLiteral("user"), account.user},
                                                        {QStringLiteral("password"), account.password}})
                                  .toJson(QJsonDocument::Compact);
    GError *error = nullptr;
    const gboolean stored =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Tessmark Lumora address book",
                                   secret.constData(), nullptr, &error, "application", kApplication, nullptr);
    // Storing again under the same attributes replaces the earlier secret.
    if (!stored)
        problem = TakeError(error);
    return stored;
}

bool Forget(QString &problem)
{
    GError *error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "application", kApplication, nullptr);
    // The error decides, not the return value, which is also false when there was nothing to
    // clear.
    if (error) {
        problem = TakeError(error);
        return false;
    }
    return true;
}
} // namespace Keyring
