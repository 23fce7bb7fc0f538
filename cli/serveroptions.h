#pragma once

#include "carddav/addressbook.h"
#include "cli/commandarguments.h"
#include "core/expected.h"

#include <memory>
#include <variant>

class DavSession;

// The environment variable the password may come from.
inline constexpr char kPasswordVariable[] = "LUMORA_PASSWORD";

// "--server URL", "--user NAME", "--password-file FILE", "--ca-file FILE":
// the account of the commands that talk to an address-book server.
[[nodiscard]] QList<OptionSpec> ServerOptions();
// The lines of a command's epilogue that tell where the password comes from.
[[nodiscard]] QString PasswordHelp();

// A session for the account the options name, the password read from the
// file, the environment or a prompt on the terminal (never an argument);
// or the exit status to end with, after reporting why.
[[nodiscard]] std::variant<std::unique_ptr<DavSession>, int> OpenSession(const CommandSpec &syntax,
                                                                         const ParsedArguments &args);

// Runs the discovery on the session to its end.
[[nodiscard]] Expected<QList<AddressBook>, QString> DiscoverAddressBooks(DavSession &session);
