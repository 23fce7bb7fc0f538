#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "app/cquillmoorapp.h"
#include "core/appinfo.h"
#include "core/singleinstanceguard.h"
#include "guitestmain.h"
#include "pages/scriptedprompts.h"
#include "pagetestsupport.h"

namespace {
const QString kAnotherInstance = QStringLiteral("Another instance of application is already running");

// Whether another process holds the guard. Taking the name for a moment can
// itself turn away a wizard starting at that very moment, so this is only
// asked while no wizard is starting.
bool GuardTaken()
{
    const SingleInstanceGuard probe(AppInfo::kInstanceGuardName);
    return probe.AnotherInstanceRunning();
}

class Wizard {
public:
    Wizard()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LUMORA_PROMPTS"), QStringLiteral("stderr"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(LUMORA_WIZARD_PATH), {});
    }
    ~Wizard()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QProcess m_process;
};
} // namespace

class tst_Startup : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void initInstanceShouldRefuseASecondCopyWithoutAPage();
    void secondProcessShouldShowTheMessageAndEnd();
};

void tst_Startup::cleanup()
{
    const QStringList left = LeftOverWindows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String(", "))));
}

void tst_Startup::initInstanceShouldRefuseASecondCopyWithoutAPage()
{
    ScriptedPrompts prompts;
    CquillmoorApp *app = CquillmoorApp::instance();
    QVERIFY(!app->InitInstance(true));

    QCOMPARE(prompts.MessageTexts(), QStringList{kAnotherInstance});
    const Prompts::Message &message = prompts.Messages().constFirst();
    QCOMPARE(message.owner, nullptr);
    QCOMPARE(message.icon, Prompts::Icon::Information);
    QCOMPARE(message.buttons, Prompts::Buttons::Ok);
    QCOMPARE(QCoreApplication::organizationName(), AppInfo::kOrganisation);
    QCOMPARE(QCoreApplication::applicationName(), AppInfo::kSettingsKey);
    // The page was never built: no catalogue fill happened.
    QVERIFY(app->m_vcardFields.isEmpty());
}

void tst_Startup::secondProcessShouldShowTheMessageAndEnd()
{
    if (GuardTaken())
        QSKIP("a wizard is already running on this machine");

    auto first = std::make_unique<Wizard>();
    QVERIFY(first->m_process.waitForStarted(10000));
    // The guard is taken before main(); a second is ample for the start-up.
    QTest::qWait(1500);
    QCOMPARE(first->m_process.state(), QProcess::Running);
    QVERIFY(GuardTaken());

    Wizard second;
    QVERIFY(second.m_process.waitForFinished(20000));
    QCOMPARE(second.m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.m_process.exitCode(), 0);
    QVERIFY2(second.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()), "no message");
    QCOMPARE(first->m_process.state(), QProcess::Running);
    QVERIFY(!first->m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));

    first.reset();
    QVERIFY(!GuardTaken());

    Wizard third;
    QVERIFY(third.m_process.waitForStarted(10000));
    QTest::qWait(1500);
    QCOMPARE(third.m_process.state(), QProcess::Running);
    QVERIFY(!third.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));
    QVERIFY(GuardTaken());
}

LUMORA_GUI_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
