/*
 * Looks for the help guide by name in an ordered list of folders and hands the first hit to the
 * browser as a local file URL. The list is built afresh at each call from the executable's
 * location, unless a test has replaced it through g_testFolders. The default list needs a
 * QCoreApplication to exist already, because applicationDirPath depends on it.
 */
#include "pages/helpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "pages/productsettings.h"
#include "pages/userprompts.h"

namespace {
QStringList g_testFolders;
} // namespace

QStringList HelpFileFolders()
{
    if (!g_testFolders.isEmpty())
        return g_testFolders;
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList folders{appDir, QString::fromUtf8(ProductSettings::kInstalledDataDir)};
    // A relocated installation: bin/ and share/ side by side.
    const QString relative = QDir::cleanPath(appDir + QStringLiteral("/../share/tessmark-lumora"));
    // cleanPath has resolved the "..", so /opt/app/bin gives /opt/app/share/tessmark-lumora. A
    // path equal to a folder already listed is not searched twice.
    if (!folders.contains(relative))
        folders.append(relative);
    return folders;
}

void SetHelpFileFoldersForTesting(const QStringList &folders)
{
    g_testFolders = folders;
}

QString FindHelpFile()
{
    for (const QString &folder : HelpFileFolders()) {
        const QString path = QDir(folder).filePath(kHelpFileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

void OpenHelpFile(QWidget *owner)
{
    const QString path = FindHelpFile();
    if (path.isEmpty()) {
        Prompts::ShowMessage(nullptr,
                             QStringLiteral("Tessmark Lumora help file not found, please re-install the software."));
        return;
    }
    if (!Prompts::OpenUrl(QUrl::fromLocalFile(path)))
        Prompts::ShowMessage(owner, QStringLiteral("No web browser could be started to show the help guide.\n"
                                                   "Open it in a browser of your choice:\n") +
                                        QDir::toNativeSeparators(path));
}
