#pragma once

#include <QStringList>

// lumora-convert upload WORKBOOK --server URL --user NAME --map ...: the
// records as cards straight into an address book on a CardDAV server.
int RunUploadCommand(const QStringList &arguments);
