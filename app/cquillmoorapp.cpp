/*
 * Start-up forks on the guard's verdict: a second copy ends after a handover or a message box,
 * while the first runs the wizard to its end inside InitInstance. The wizard and the handover
 * server are locals there, so both live for just that run. Workbook paths arrive two ways, the
 * start file directly before the run and those of later copies through the server's signal.
 */
#include "app/cquillmoorapp.h"

#include <cstdio>

#include <QFileInfo>
#include <QIcon>

#include "app/workbookhandover.h"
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

    // A relative name depends on this process's working directory, so the running copy, whose
    // directory may differ, is sent the absolute path.
    const QFileInfo file(startFile);
    if (anotherInstanceRunning) {
        // The copy running in this session takes the workbook and comes to the front.
        if (startFile.isEmpty() || !file.isFile() || !HandWorkbookOver(HandoverSocketPath(), file.absoluteFilePath()))
            Prompts::ShowMessage(nullptr, QStringLiteral("Another instance of application is already running"));
        return false;
    }

    WizardController wizard;
    // Declared after the wizard and so destroyed before it: the signal's receiver outlives its
    // sender.
    WorkbookHandoverServer handover;
    if (!handover.Listen(HandoverSocketPath()))
        std::fprintf(stderr, "tessmark-lumora: a second copy cannot hand its workbook over: %s\n",
                     qPrintable(HandoverSocketPath()));
    QObject::connect(&handover, &WorkbookHandoverServer::workbookHandedOver, &wizard,
                     &WizardController::OpenWorkbookFromOutside);
    if (!startFile.isEmpty()) {
        // The chooser offers existing files only; anything else is not taken.
        if (file.isFile())
            wizard.Source()->ChooseWorkbook(file.absoluteFilePath());
        else
            std::fprintf(stderr, "tessmark-lumora: %s: no such file\n", qPrintable(startFile));
    }
    // Cleared before the local wizard is destroyed, so that Wizard() does not hand out a dangling
    // pointer.
    m_wizard = &wizard;
    wizard.Run();
    m_wizard = nullptr;
    return false;
}
