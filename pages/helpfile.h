#pragma once

#include <QString>
#include <QStringList>

class QWidget;

inline const QString kHelpFileName = QStringLiteral("Tessmark Lumora.html");

// Where the help guide is looked for, in order: the executable's folder,
// then the installed data folder.
[[nodiscard]] QStringList HelpFileFolders();
// Test seam: look only in these folders; an empty list restores the default.
void SetHelpFileFoldersForTesting(const QStringList &folders);
// The first existing guide in those folders, or empty.
[[nodiscard]] QString FindHelpFile();
// Opens the guide in the browser, or tells the user that it is missing, or,
// when no browser can be started, where the guide is (a message owned by owner).
void OpenHelpFile(QWidget *owner);
