/*
 * Checks what happens when the wizard starts alone, beside a running copy, or with a file on its
 * command line. Some tests call InitInstance on the application object of this process and inspect
 * the page from a callback inside its modal loop; others launch the real program through Wizard
 * and judge it by exit code, process state and standard error. Both kinds meet at one named guard
 * whose name depends on the user and DISPLAY, so main sets the environment before anything else
 * and children inherit it.
 */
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

#include <unistd.h>

#include "app/cquillmoorapp.h"
#include "core/appinfo.h"
#include "core/singleinstanceguard.h"
#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// Compared whole with the recorded message and searched for as UTF-8 in the output of child
// processes, so it must match the program's wording exactly.
const QString kAnotherInstance = QStringLiteral("Another instance of application is already running");

// Whether another process holds the guard. Taking the name for a moment can
// itself turn away a wizard starting at that very moment, so this is only
// asked while no wizard is starting.
bool GuardTaken()
{
    // The probe gives the name up again on return, after the answer has been read from it.
    const SingleInstanceGuard probe(PerSessionName(AppInfo::kInstanceGuardName));
    return probe.AnotherInstanceRunning();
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
    // Runs after every test function and every data row, so a window left open is reported against
    // the row that left it.
    void cleanup();
    void initInstanceShouldRefuseASecondCopyWithoutAPage();
    void initInstanceShouldStartWithTheFileChosen_data();
    void initInstanceShouldStartWithTheFileChosen();
    void secondCopyShouldHandItsWorkbookToTheRunningOne();
    void guardShouldBelongToTheUserAndTheDisplay();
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
    // InitInstance also returns false after a wizard has run and closed, so the result alone does
    // not prove a refusal; the checks for a missing controller and page do.
    QVERIFY(!app->InitInstance(true));

    QCOMPARE(prompts.MessageTexts(), QStringList{kAnotherInstance});
    const Prompts::Message &message = prompts.Messages().constFirst();
    QCOMPARE(message.owner, nullptr);
    QCOMPARE(message.icon, Prompts::Icon::Information);
    QCOMPARE(message.buttons, Prompts::Buttons::Ok);
    QCOMPARE(QCoreApplication::organizationName(), AppInfo::kOrganisation);
    QCOMPARE(QCoreApplication::applicationName(), AppInfo::kSettingsKey);
    // No wizard was built.
    QVERIFY(app->Wizard() == nullptr);
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<SourcePage *>(window), "a source page was built");
}

void tst_Startup::initInstanceShouldStartWithTheFileChosen_data()
{
    QTest::addColumn<QString>("argument"); // relative to the fixture folder unless absolute
    QTest::addColumn<bool>("chosen");

    QTest::newRow("absolute path") << FixturePath(QStringLiteral("contacts.xlsx")) << true;
    QTest::newRow("relative path") << "contacts.xls" << true;
    QTest::newRow("missing file") << "no such workbook.xlsx" << false;
    QTest::newRow("a folder") << "." << false;
}

void tst_Startup::initInstanceShouldStartWithTheFileChosen()
{
    QFETCH(QString, argument);
    QFETCH(bool, chosen);
    // The relative rows only resolve from inside the fixture folder, so the current folder is
    // moved there until InitInstance has returned.
    const QString fixtures = QFileInfo(FixturePath(QStringLiteral("contacts.xlsx"))).absolutePath();
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(fixtures);
    CquillmoorApp *app = CquillmoorApp::instance();
    ScriptedPrompts prompts;

    // Filled while the page is open and compared once it has closed. previewEmpty starts false, so
    // a callback that never ran fails every row.
    QString shownPath;
    QString statePath;
    bool processFileEnabled = false;
    bool previewEmpty = false;
    // Must be registered before InitInstance, which does not return until the modal page has
    // closed.
    OnNextModal([&](QWidget *modal) {
        auto *page = qobject_cast<SourcePage *>(modal);
        QVERIFY(page);
        QVERIFY(app->Wizard());
        QCOMPARE(app->Wizard()->Source(), page);
        shownPath = page->findChild<QLineEdit *>(QStringLiteral("1009"))->text();
        processFileEnabled = page->findChild<QPushButton *>(QStringLiteral("1021"))->isEnabled();
        // Choosing a file must not read it yet: the preview stays empty even in the rows where the
        // file is taken.
        previewEmpty = page->Preview().rowCount() == 0 && page->Preview().columnCount() == 0;
        statePath = app->Wizard()->State().m_strExcelPath;
        // The answer is queued first because OnExit asks its question at once.
        prompts.AnswerNext(Prompts::Answer::Yes);
        page->OnExit();
    });
    QVERIFY(!app->InitInstance(false, argument));
    // Restored before the comparisons, since a failing one leaves the function immediately.
    QDir::setCurrent(previousFolder);

    // absoluteFilePath leaves an absolute argument alone and prefixes a relative one: with
    // fixtures at /f, "contacts.xls" becomes /f/contacts.xls. Rejected arguments must leave both
    // paths empty.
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
    if (GuardTaken())
        QSKIP("a wizard is already running on this machine");

    // Held by pointer so that it can be ended in the middle of the test while the other wizards
    // live on.
    auto first = std::make_unique<Wizard>();
    QVERIFY(first->m_process.waitForStarted(10000));
    // The guard is taken before main(); a second is ample for the start-up.
    QTest::qWait(1500);
    // A copy that had been turned away would have ended by now.
    QCOMPARE(first->m_process.state(), QProcess::Running);
    QVERIFY(GuardTaken());

    Wizard second;
    QVERIFY(second.m_process.waitForFinished(20000));
    QCOMPARE(second.m_process.exitStatus(), QProcess::NormalExit);
    // Being turned away counts as a normal end, not as an error.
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
    Wizard otherDisplay({}, qEnvironmentVariable("DISPLAY") + QStringLiteral("-other"));
    QVERIFY(otherDisplay.m_process.waitForStarted(10000));
    QTest::qWait(1500);
    QCOMPARE(otherDisplay.m_process.state(), QProcess::Running);
    QVERIFY(!otherDisplay.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));

    // Ends the first wizard by force while the one on the other display still runs. A free guard
    // afterwards shows both that a killed owner does not leave it taken and that the other display
    // uses a different name.
    first.reset();
    QVERIFY(!GuardTaken());

    Wizard third;
    QVERIFY(third.m_process.waitForStarted(10000));
    QTest::qWait(1500);
    QCOMPARE(third.m_process.state(), QProcess::Running);
    QVERIFY(!third.m_process.readAllStandardError().contains(kAnotherInstance.toUtf8()));
    QVERIFY(GuardTaken());
}

void tst_Startup::secondCopyShouldHandItsWorkbookToTheRunningOne()
{
    // This process is the running copy: it holds the session's guard and
    // runs the wizard; the second copy is the real program.
    const SingleInstanceGuard guard(PerSessionName(AppInfo::kInstanceGuardName));
    // False here means that this object now holds the guard, and it keeps it until the test
    // returns.
    if (guard.AnotherInstanceRunning())
        QSKIP("a wizard is already running in this session");
    CquillmoorApp *app = CquillmoorApp::instance();
    ScriptedPrompts prompts;
    const QString workbook = FixturePath(QStringLiteral("contacts.xlsx"));

    QString shownPath;
    QString statePath;
    bool processFileEnabled = false;
    // Starting values no successful run produces, so a second copy that never finished fails the
    // checks below.
    int secondExit = -1;
    QByteArray secondSaid = "not run";
    QByteArray withoutFileSaid;
    OnNextModal([&](QWidget *modal) {
        auto *page = qobject_cast<SourcePage *>(modal);
        QVERIFY(page);
        Wizard second({workbook});
        // qWaitFor keeps this process's event loop turning, which the running copy needs to answer
        // the second one; waitForFinished would block it.
        if (!QTest::qWaitFor([&] { return second.m_process.state() == QProcess::NotRunning; }, 20000))
            return;
        secondExit = second.m_process.exitCode();
        secondSaid = second.m_process.readAllStandardError();
        // The running copy answered before it took the file; it takes it at once.
        QTest::qWaitFor([&] { return !app->Wizard()->State().m_strExcelPath.isEmpty(); }, 5000);
        shownPath = page->findChild<QLineEdit *>(QStringLiteral("1009"))->text();
        statePath = app->Wizard()->State().m_strExcelPath;
        processFileEnabled = page->findChild<QPushButton *>(QStringLiteral("1021"))->isEnabled();

        Wizard withoutFile;
        if (QTest::qWaitFor([&] { return withoutFile.m_process.state() == QProcess::NotRunning; }, 20000))
            withoutFileSaid = withoutFile.m_process.readAllStandardError();
        prompts.AnswerNext(Prompts::Answer::Yes);
        page->OnExit();
    });
    // False although the guard is taken, because its holder is this very process, playing the
    // first copy.
    QVERIFY(!app->InitInstance(false));

    QCOMPARE(secondExit, 0);
    QVERIFY2(!secondSaid.contains(kAnotherInstance.toUtf8()), secondSaid.constData());
    QCOMPARE(shownPath, workbook);
    QCOMPARE(statePath, workbook);
    QVERIFY(processFileEnabled);
    // Without a file there is nothing to hand over: the message as before.
    QVERIFY2(withoutFileSaid.contains(kAnotherInstance.toUtf8()), withoutFileSaid.constData());
    QCOMPARE(prompts.MessageTexts(), QStringList{QStringLiteral("Do you want to close the application?")});
}

void tst_Startup::guardShouldBelongToTheUserAndTheDisplay()
{
    // Kept both to derive the variants below and to put back at the end.
    const QByteArray display = qgetenv("DISPLAY");
    const QString name = PerSessionName(AppInfo::kInstanceGuardName);
    QVERIFY(name.startsWith(AppInfo::kInstanceGuardName));
    // The user id stands between slashes so that one id cannot match as part of a longer one, such
    // as 100 within 1000.
    QVERIFY(name.contains(QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('/')));
    const SingleInstanceGuard mine(name);
    QVERIFY(!mine.AnotherInstanceRunning());
    // The screen of a display is no other session.
    qputenv("DISPLAY", display + ".1");
    QCOMPARE(PerSessionName(AppInfo::kInstanceGuardName), name);
    // A second guard object is turned away even inside the process that holds the first, so no
    // child process is needed here.
    QVERIFY(SingleInstanceGuard(PerSessionName(AppInfo::kInstanceGuardName)).AnotherInstanceRunning());
    // Another display is.
    qputenv("DISPLAY", display + "9");
    // The suffix has no dot, so it changes the display itself: a name ending in 12 now ends in
    // 129.
    QVERIFY(PerSessionName(AppInfo::kInstanceGuardName) != name);
    QVERIFY(!SingleInstanceGuard(PerSessionName(AppInfo::kInstanceGuardName)).AnotherInstanceRunning());
    // Tests that run later start wizards from this environment and must find the original session
    // again.
    qputenv("DISPLAY", display);
}

// The application object is the wizard's own: InitInstance is what is tested.
int main(int argc, char *argv[])
{
    // A session of its own: wizards started by other runs on this machine
    // neither block nor receive this test's.
    QTemporaryDir runtime;
    // Set before the application object exists, so nothing it starts sees the old values. The
    // folder is declared first and therefore removed last, after the application is gone.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The process id keeps two simultaneous runs of this test apart.
    qputenv("DISPLAY", ":lumora-startup-test-" + QByteArray::number(QCoreApplication::applicationPid()));
    // An inherited value would otherwise reach this process and each wizard it starts.
    qunsetenv("WAYLAND_DISPLAY");
    CquillmoorApp app(argc, argv);
    tst_Startup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
