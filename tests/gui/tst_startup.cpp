#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/appidentity.h"
#include "app/lumoraapplication.h"
#include "app/singleinstance.h"
#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pages/wizardwindow.h"
#include "pagetestsupport.h"

namespace {
// Compared whole with the recorded message and searched for as UTF-8 in the output of child
// processes, so it must match the program's wording exactly.
const QString kAnotherInstance = QStringLiteral("Another instance of application is already running");

// Whether a copy of the wizard listens in this test's session, or in the
// session of display when one is given.
bool CopyRuns(const QByteArray &display = {})
{
    const QByteArray own = qgetenv("DISPLAY");
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    const bool runs = SingleInstance().runningCopyAnswers();
    qputenv("DISPLAY", own);
    return runs;
}

// A private address, so a wizard running on this machine does not interfere.
InstanceAddress PrivateAddress(bool abstract, const QTemporaryDir &folder)
{
    const QString unique = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return {abstract ? AppIdentity::kInstanceName + unique : folder.filePath(unique), abstract};
}

// One real wizard process that lives as long as the object: leaving the scope, or resetting the
// pointer, ends it.
class Wizard {
public:
    explicit Wizard(const QStringList &arguments = {}, const QString &display = {})
    {
        // Starting from this process's environment puts the child in the session that main set up,
        // so it competes for the same guard unless a display is given.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        // No display server is contacted, so DISPLAY may hold an invented name and still tell
        // sessions apart.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Makes the child's messages readable through readAllStandardError, with no dialog waiting
        // for a click.
        env.insert(QStringLiteral("LUMORA_PROMPTS"), QStringLiteral("stderr"));
        m_process.setProcessEnvironment(env);
        // Returns before the program is up; callers wait for the start or the end themselves.
        m_process.start(QStringLiteral(LUMORA_WIZARD_PATH), arguments);
    }
    ~Wizard()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // Waiting after the kill matters: a test asks whether the guard is free right after
            // destroying a wizard.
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
    void runShouldRefuseASecondCopyWithoutAPage();
    void runShouldStartWithTheFileChosen_data();
    void runShouldStartWithTheFileChosen();
    void secondCopyShouldHandItsWorkbookToTheRunningOne();
    void instanceShouldBelongToTheUserAndTheDisplay();
    void addressShouldBeHeldUntilItsHolderEnds_data();
    void addressShouldBeHeldUntilItsHolderEnds();
    void socketFileLeftByACrashedCopyShouldBeTakenOver();
    void secondProcessShouldShowTheMessageAndEnd();
};

void tst_Startup::cleanup()
{
    const QStringList left = LeftOverWindows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String(", "))));
}

void tst_Startup::runShouldRefuseASecondCopyWithoutAPage()
{
    // The copy running in the session is this process's own listener.
    SingleInstance running;
    QCOMPARE(running.claim(), SingleInstance::Claim::Listening);
    ScriptedPrompts prompts;
    LumoraApplication *app = LumoraApplication::instance();
    QCOMPARE(app->run(QString()), 0);

    QCOMPARE(prompts.MessageTexts(), QStringList{kAnotherInstance});
    const Prompts::Message &message = prompts.Messages().constFirst();
    QCOMPARE(message.owner, nullptr);
    QCOMPARE(message.icon, Prompts::Icon::Information);
    QCOMPARE(message.buttons, Prompts::Buttons::Ok);
    QCOMPARE(QCoreApplication::organizationName(), AppIdentity::kOrganisation);
    QCOMPARE(QCoreApplication::applicationName(), AppIdentity::kSettingsKey);
    // No wizard was built.
    QVERIFY(app->wizard() == nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<SourcePage *>(window), "a source page was built");
}

void tst_Startup::runShouldStartWithTheFileChosen_data()
{
    QTest::addColumn<QString>("argument"); // relative to the fixture folder unless absolute
    QTest::addColumn<bool>("chosen");

    QTest::newRow("absolute path") << FixturePath(QStringLiteral("contacts.xlsx")) << true;
    QTest::newRow("relative path") << "contacts.xls" << true;
    QTest::newRow("missing file") << "no such workbook.xlsx" << false;
    QTest::newRow("a folder") << "." << false;
}

void tst_Startup::runShouldStartWithTheFileChosen()
{
    QFETCH(QString, argument);
    QFETCH(bool, chosen);
    const QString fixtures = QFileInfo(FixturePath(QStringLiteral("contacts.xlsx"))).absolutePath();
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(fixtures);
    LumoraApplication *app = LumoraApplication::instance();
    ScriptedPrompts prompts;

    QString shownPath;
    QString statePath;
    bool processFileEnabled = false;
    bool previewEmpty = false;
    OnNextModal([&](QWidget *modal) {
        auto *window = qobject_cast<WizardWindow *>(modal);
        QVERIFY(window);
        auto *page = qobject_cast<SourcePage *>(window->CurrentPage());
        QVERIFY(page);
        QVERIFY(app->wizard());
        QCOMPARE(app->wizard()->Source(), page);
        shownPath = page->findChild<QLineEdit *>(QStringLiteral("sourcePath"))->text();
        processFileEnabled = page->findChild<QPushButton *>(QStringLiteral("processFile"))->isEnabled();
        previewEmpty = page->Preview().rowCount() == 0 && page->Preview().columnCount() == 0;
        statePath = app->wizard()->State().m_strExcelPath;
        prompts.AnswerNext(Prompts::Answer::Yes);
        page->OnExit();
    });
    QCOMPARE(app->run(argument), 0);
    QDir::setCurrent(previousFolder);

    const QString expected = chosen ? QDir(fixtures).absoluteFilePath(argument) : QString();
    QCOMPARE(shownPath, expected);
    QCOMPARE(statePath, expected);
    QCOMPARE(processFileEnabled, chosen);
    QVERIFY(previewEmpty);
    // Nothing but the Exit question: a file from the command line asks nothing.
    QCOMPARE(prompts.MessageTexts(), QStringList{QStringLiteral("Do you want to close the application?")});
}

void tst_Startup::secondProcessShouldShowTheMessageAndEnd()
{
    if (CopyRuns())
        QSKIP("a wizard is already running on this machine");

    auto first = std::make_unique<Wizard>();
    QVERIFY(first->m_process.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(CopyRuns(), 20000);
    QCOMPARE(first->m_process.state(), QProcess::Running);

    Wizard second;
    QVERIFY(second.m_process.waitForFinished(20000));
    QCOMPARE(second.m_process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.m_process.exitCode(), 0);
    QVERIFY2(second.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()), "no message");
    QCOMPARE(first->m_process.state(), QProcess::Running);
    QVERIFY(!first->m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));

    // Handed a file, as a file manager's "Open With" does, it hands the file
    // to the first and ends without a word.
    Wizard secondWithFile({FixturePath(QStringLiteral("contacts.xlsx"))});
    QVERIFY(secondWithFile.m_process.waitForFinished(20000));
    QCOMPARE(secondWithFile.m_process.exitCode(), 0);
    QVERIFY2(!secondWithFile.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()), "a message");
    QCOMPARE(first->m_process.state(), QProcess::Running);

    // The same user on another display has a wizard of its own.
    const QByteArray otherDisplayName = qgetenv("DISPLAY") + "-other";
    Wizard otherDisplay({}, QString::fromLocal8Bit(otherDisplayName));
    QVERIFY(otherDisplay.m_process.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(CopyRuns(otherDisplayName), 20000);
    QCOMPARE(otherDisplay.m_process.state(), QProcess::Running);
    QVERIFY(!otherDisplay.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));

    // Killed, as a crash ends it: the name is free at once.
    first.reset();
    QVERIFY(!CopyRuns());

    Wizard third;
    QVERIFY(third.m_process.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(CopyRuns(), 20000);
    QCOMPARE(third.m_process.state(), QProcess::Running);
    QVERIFY(!third.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));
}

void tst_Startup::secondCopyShouldHandItsWorkbookToTheRunningOne()
{
    // This process is the running copy: it runs the wizard; the second copy
    // is the real program.
    if (CopyRuns())
        QSKIP("a wizard is already running in this session");
    LumoraApplication *app = LumoraApplication::instance();
    ScriptedPrompts prompts;
    const QString workbook = FixturePath(QStringLiteral("contacts.xlsx"));

    QString shownPath;
    QString statePath;
    bool processFileEnabled = false;
    int secondExit = -1;
    QByteArray secondSaid = "not run";
    QByteArray withoutFileSaid;
    OnNextModal([&](QWidget *modal) {
        auto *window = qobject_cast<WizardWindow *>(modal);
        QVERIFY(window);
        auto *page = qobject_cast<SourcePage *>(window->CurrentPage());
        QVERIFY(page);
        Wizard second({workbook});
        if (!QTest::qWaitFor([&] { return second.m_process.state() == QProcess::NotRunning; }, 20000))
            return;
        secondExit = second.m_process.exitCode();
        secondSaid = second.m_process.readAllStandardError();
        // The running copy answered before it took the file; it takes it at
        // once. Whether it did is compared below, after the wizard has ended.
        static_cast<void>(QTest::qWaitFor([&] { return !app->wizard()->State().m_strExcelPath.isEmpty(); }, 5000));
        shownPath = page->findChild<QLineEdit *>(QStringLiteral("sourcePath"))->text();
        statePath = app->wizard()->State().m_strExcelPath;
        processFileEnabled = page->findChild<QPushButton *>(QStringLiteral("processFile"))->isEnabled();

        Wizard withoutFile;
        if (QTest::qWaitFor([&] { return withoutFile.m_process.state() == QProcess::NotRunning; }, 20000))
            withoutFileSaid = withoutFile.m_process.readAllStandardError();
        prompts.AnswerNext(Prompts::Answer::Yes);
        page->OnExit();
    });
    QCOMPARE(app->run(QString()), 0);

    QCOMPARE(secondExit, 0);
    QVERIFY2(!secondSaid.contains(kAnotherInstance.toUtf8()), secondSaid.constData());
    QCOMPARE(shownPath, workbook);
    QCOMPARE(statePath, workbook);
    QVERIFY(processFileEnabled);
    // Without a file there is nothing to hand over: the message as before.
    QVERIFY2(withoutFileSaid.contains(kAnotherInstance.toUtf8()), withoutFileSaid.constData());
    QCOMPARE(prompts.MessageTexts(), QStringList{QStringLiteral("Do you want to close the application?")});
}

void tst_Startup::instanceShouldBelongToTheUserAndTheDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QString name = PerSessionName(AppIdentity::kInstanceName);
    QVERIFY(name.startsWith(AppIdentity::kInstanceName));
    QVERIFY(name.contains(QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('/')));
    SingleInstance mine;
    QCOMPARE(mine.claim(), SingleInstance::Claim::Listening);
    // The screen of a display is no other session.
    qputenv("DISPLAY", display + ".1");
    QCOMPARE(PerSessionName(AppIdentity::kInstanceName), name);
    QCOMPARE(SingleInstance().claim(), SingleInstance::Claim::AnotherRuns);
    // Another display is.
    qputenv("DISPLAY", display + "9");
    QVERIFY(PerSessionName(AppIdentity::kInstanceName) != name);
    QCOMPARE(SingleInstance().claim(), SingleInstance::Claim::Listening);
    qputenv("DISPLAY", display);
}

void tst_Startup::addressShouldBeHeldUntilItsHolderEnds_data()
{
    QTest::addColumn<bool>("abstract");
    QTest::newRow("abstract name") << true;
    QTest::newRow("socket file") << false;
}

void tst_Startup::addressShouldBeHeldUntilItsHolderEnds()
{
    QFETCH(bool, abstract);
    const QTemporaryDir folder;
    const InstanceAddress address = PrivateAddress(abstract, folder);
    {
        SingleInstance first(address);
        QCOMPARE(first.claim(), SingleInstance::Claim::Listening);
        SingleInstance second(address);
        QCOMPARE(second.claim(), SingleInstance::Claim::AnotherRuns);
        // The refused claim left the first copy where it was.
        QVERIFY(SingleInstance(address).runningCopyAnswers());
    }
    QVERIFY(!SingleInstance(address).runningCopyAnswers());
    SingleInstance afterwards(address);
    QCOMPARE(afterwards.claim(), SingleInstance::Claim::Listening);
}

// A killed copy leaves its socket file behind, with nobody listening at it.
// (An abstract name goes with its holder: see the killed wizard above.)
void tst_Startup::socketFileLeftByACrashedCopyShouldBeTakenOver()
{
    const QTemporaryDir folder;
    const InstanceAddress address = PrivateAddress(false, folder);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un unixAddress{};
    unixAddress.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(address.name);
    QVERIFY(path.size() < qsizetype(sizeof unixAddress.sun_path));
    std::memcpy(unixAddress.sun_path, path.constData(), path.size());
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&unixAddress), sizeof unixAddress), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(address.name));

    SingleInstance next(address);
    QCOMPARE(next.claim(), SingleInstance::Claim::Listening);
    QVERIFY(SingleInstance(address).runningCopyAnswers());
}

// The application object is the wizard's own: run() is what is tested.
int main(int argc, char *argv[])
{
    // A session of its own: wizards started by other runs on this machine
    // neither block nor receive this test's.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // What the wizard remembers goes to a settings folder of the test's own.
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsHome.path()));
    qputenv("DISPLAY", ":lumora-startup-test-" + QByteArray::number(QCoreApplication::applicationPid()));
    qunsetenv("WAYLAND_DISPLAY");
    LumoraApplication app(argc, argv);
    tst_Startup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
