#include "app/cquillmoorapp.h"

#include <cstdio>

#include <QFileInfo>
#include <QIcon>

#include "core/appinfo.h"
#include "pages/sourcepage.h"
#include "pages/userprompts.h"
#include "pages/wizardcontroller.h"

CquillmoorApp::CquillmoorApp(int &argc, char **argv) : QApplication(argc, argv) {}

CquillmoorApp *CquillmoorApp::instance()
{
    return static_cast<CquillmoorApp *>(QCoreApplication::instance());
}

bool CquillmoorApp::InitInstance(bool anotherInstanceRunning, const QString &startFile)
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

    WizardController wizard;
    if (!startFile.isEmpty()) {
        // The chooser offers existing files only; anything else is not taken.
        const QFileInfo file(startFile);
        if (file.isFile())
            wizard.Source()->ChooseWorkbook(file.absoluteFilePath());
        else
            std::fprintf(stderr, "tessmark-lumora: %s: no such file\n", qPrintable(startFile));
    }
    m_wizard = &wizard;
    wizard.Run();
    m_wizard = nullptr;
    return false;
}
