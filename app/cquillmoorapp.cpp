#include "app/cquillmoorapp.h"

#include <QIcon>

#include "core/appinfo.h"
#include "pages/sourcepage.h"
#include "pages/userprompts.h"

CquillmoorApp::CquillmoorApp(int &argc, char **argv) : QApplication(argc, argv) {}

CquillmoorApp *CquillmoorApp::instance()
{
    return static_cast<CquillmoorApp *>(QCoreApplication::instance());
}

bool CquillmoorApp::InitInstance(bool anotherInstanceRunning)
{
    // The settings key names the program's settings; nothing of ours is stored.
    setOrganizationName(AppInfo::kOrganisation);
    setApplicationName(AppInfo::kSettingsKey);
    setApplicationDisplayName(AppInfo::kAppTitle);
    setDesktopFileName(QStringLiteral("tessmark-lumora"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessmark-lumora.svg")));

    if (anotherInstanceRunning) {
        Prompts::ShowMessage(nullptr, QStringLiteral("Another instance of application is already running"));
        return false;
    }

    CquillmoorDlg page;
    page.exec();
    return false;
}
