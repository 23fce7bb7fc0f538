#pragma once

#include <QStringList>

// lumora-convert address-books --server URL --user NAME: the address books
// the account can upload to, one per line.
int RunAddressBooksCommand(const QStringList &arguments);
