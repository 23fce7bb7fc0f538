#include "app/lumoraapplication.h"

#include <cstdio>

#include <QFileInfo>
#include <QIcon>

#include "app/appidentity.h"
#include "app/singleinstance.h"
#include "core/appinfo.h"
#include "pages/sourcepage.h"
#include "pages/userprompts.h"
#include "pages/wizardcontroller.h"

LumoraApplication::LumoraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The settings key names the program's settings; nothing of ours is stored.
    setOrganizationName(AppIdentity::kOrganisation);
    setApplicationName(AppIdentity::kSettingsKey);
    setApplicationDisplayName(AppInfo::kAppTitle);
    setDesktopFileName(QStringLiteral("tessmark-lumora"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessmark-lumora.svg")));
}

LumoraApplication *LumoraApplication::instance()
{
    return static_cast<LumoraApplication *>(QCoreApplication::instance());
}

int LumoraApplication::run()
{
    // Qt has taken its own options out already.
    return run(arguments().value(1));
}

int LumoraApplication::run(const QString &startFile)
{
    const QFileInfo file(startFile);
    SingleInstance instance;
    const SingleInstance::Claim claim = instance.claim();
    if (claim == SingleInstance::Claim::AnotherRuns) {
        // The copy running in this session takes the workbook and comes to the front.
        if (startFile.isEmpty() || !file.isFile() || !instance.handOver(file.absoluteFilePath()))
            Prompts::ShowMessage(nullptr, QStringLiteral("Another instance of application is already running"));
        return 0;
    }
    // Any other failure to take the address lets the program start.
    if (claim == SingleInstance::Claim::Failed)
        std::fprintf(stderr, "tessmark-lumora: a second copy cannot hand its workbook over: %s\n",
                     qPrintable(instance.address().name));

    WizardController wizard;
    QObject::connect(&instance, &SingleInstance::workbookHandedOver, &wizard,
                     &WizardController::OpenWorkbookFromOutside);
    if (!startFile.isEmpty()) {
        // The chooser offers existing files only; anything else is not taken.
        if (file.isFile())
            wizard.Source()->ChooseWorkbook(file.absoluteFilePath());
        else
            std::fprintf(stderr, "tessmark-lumora: %s: no such file\n", qPrintable(startFile));
    }
    m_wizard = &wizard;
    wizard.Run();
    m_wizard = nullptr;
    return 0;
}
