// The address-book account in the desktop's secret store: first with no
// store on the session bus, then with a real GNOME Keyring daemon started on
// a private bus (run by dbus-run-session with tests/gui/private-session-bus.conf)
// with its keyrings in a temporary folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "davtestserver.h"
#include "guitestmain.h"
#include "pages/addressbookbox.h"
#include "pages/keyring.h"
#include "pages/scriptedprompts.h"

namespace {
// The accented letters, written as escapes so that the source encoding plays no part, make a
// password that is longer in UTF-8 than in characters. A round trip through the store that lost
// the encoding would fail the comparison with this value.
const RememberedAccount kAccount{QStringLiteral("https://dav.example.org"), QStringLiteral("grace"),
                                 QStringLiteral("pw-\u00e9t\u00e9-31415")};

// Whether any file under folder holds bytes.
bool AnyFileHolds(const QString &folder, const QByteArray &bytes)
{
    // Qt leaves dot files out of a listing unless QDir::Hidden is given, and a home folder is
    // where programs like to put them, so the flag belongs to the search as much as the descent
    // into subfolders does.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is passed over, so false means that no readable file holds
        // the bytes.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            return true;
    }
    return false;
}
} // namespace

// Qt Test runs the slots in the order they are declared, and this class depends on it: the first
// test needs a bus without a store, while each later one calls StartStore, which starts the daemon
// once and leaves it running for the rest. The tests therefore share one store, and what one
// leaves in it the next one finds.
class tst_Keyring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutAStoreNothingIsRecalledAndRememberingFails();
    void anAccountRememberedIsRecalledAndForgotten();
    void theBoxFillsInTheRememberedAccountAndForgetsItWhenUnticked();
    void theBoxRemembersAnAccountOnceTheServerTookIt();

private:
    // Returns true once the store answers, at once if an earlier call got that far. On false,
    // whyNot says what failed, and callers pass it to QVERIFY2 as the message.
    [[nodiscard]] bool StartStore(QString &whyNot);

    // Declared before m_store and so destroyed after it: the daemon's process object is gone
    // before the folder with its keyrings is deleted.
    QTemporaryDir m_home;
    QProcess m_store;
    // Set only after a lookup has gone through without an error, not when the process starts.
    bool m_storeStarted = false;
};

// A skip here skips all the tests of the class, so on a machine without the private bus or the
// daemon no test reaches Keyring at all.
void tst_Keyring::initTestCase()
{
    // Run by ctest only: on a desktop's own bus it would change the real keyring.
    if (qEnvironmentVariableIsEmpty("LUMORA_PRIVATE_SESSION_BUS") ||
        qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs the private session bus that ctest starts (dbus-run-session)");
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        QSKIP("gnome-keyring-daemon is not installed");
    QVERIFY(m_home.isValid());
}

// Asks the daemon to end, gives it five seconds, then kills it and waits again so that the process
// is reaped before the folder goes. When no test started the store, the state is NotRunning and
// there is nothing to do.
void tst_Keyring::cleanupTestCase()
{
    if (m_store.state() != QProcess::NotRunning) {
        m_store.terminate();
        if (!m_store.waitForFinished(5000))
            m_store.kill();
        m_store.waitForFinished(5000);
    }
}

bool tst_Keyring::StartStore(QString &whyNot)
{
    if (m_storeStarted)
        return true;
    // Its keyrings go to the temporary home, never to the tester's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // A runtime directory has to belong to its user alone, with access for nobody else, so the
    // permissions are set explicitly and do not depend on the umask mkpath worked under.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Without DISPLAY the daemon's environment names no X display on which a password dialog could
    // open and hold up the test.
    environment.remove(QStringLiteral("DISPLAY"));
    m_store.setProcessEnvironment(environment);
    m_store.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the foreground the daemon stays the child that m_store controls, so cleanupTestCase can
    // end it. The unlock option makes it read the password from standard input, which is why the
    // write below follows.
    m_store.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_store.waitForStarted(10000)) {
        whyNot = QStringLiteral("gnome-keyring-daemon did not start: %1").arg(m_store.errorString());
        return false;
    }
    // The login keyring is created with this password and left unlocked.
    m_store.write("test-keyring-password");
    // The daemon reads the password up to the end of the input, so the channel has to be closed
    // for it to go on.
    m_store.closeWriteChannel();
    // Ready once the store answers a lookup without an error.
    QString problem = QStringLiteral("no answer");
    // The non-empty starting text lets the loop run at least once. With 100 tries and a pause of
    // 100 ms after each failed one, the store gets about ten seconds, plus the time of the
    // lookups.
    for (int tries = 0; tries < 100 && !problem.isEmpty(); ++tries) {
        // Emptied before each lookup, so that the loop condition judges this try and not an error
        // left by the one before.
        problem.clear();
        (void)Keyring::Recall(problem);
        if (!problem.isEmpty())
            QTest::qWait(100);
    }
    if (!problem.isEmpty()) {
        whyNot = QStringLiteral("the secret store did not answer: %1").arg(problem);
        return false;
    }
    m_storeStarted = true;
    return true;
}

// Each of the three calls has to fail with the same text. The text is cleared in between, so that
// a call that set nothing could not pass on the message of the previous one.
void tst_Keyring::withoutAStoreNothingIsRecalledAndRememberingFails()
{
    // Runs first: nothing on the bus provides a secret store yet.
    const QString noStore = QStringLiteral("no keyring (secret service) is running on this desktop");
    QString problem;
    QVERIFY(!Keyring::Recall(problem).has_value());
    QCOMPARE(problem, noStore);
    problem.clear();
    QVERIFY(!Keyring::Remember(kAccount, problem));
    QCOMPARE(problem, noStore);
    problem.clear();
    QVERIFY(!Keyring::Forget(problem));
    QCOMPARE(problem, noStore);
}

void tst_Keyring::anAccountRememberedIsRecalledAndForgotten()
{
    QString whyNot;
    QVERIFY2(StartStore(whyNot), qPrintable(whyNot));
    QString problem;
    QVERIFY2(Keyring::Remember(kAccount, problem), qPrintable(problem));
    QCOMPARE(Keyring::Recall(problem), std::optional<RememberedAccount>(kAccount));
    QVERIFY(problem.isEmpty());
    // Another remembered account replaces the first.
    const RememberedAccount other{QStringLiteral("http://127.0.0.1:5232"), QStringLiteral("alice"),
                                  QStringLiteral("second")};
    QVERIFY2(Keyring::Remember(other, problem), qPrintable(problem));
    QCOMPARE(Keyring::Recall(problem), std::optional<RememberedAccount>(other));
    // The store keeps it encrypted: no file holds the password as it is.
    QVERIFY(!AnyFileHolds(m_home.path(), other.password.toUtf8()));
    // The first password is looked for after the second has replaced it, so a readable copy left
    // over from the replaced entry would be found as well.
    QVERIFY(!AnyFileHolds(m_home.path(), kAccount.password.toUtf8()));

    QVERIFY2(Keyring::Forget(problem), qPrintable(problem));
    // An empty store and a failed lookup both give no account. The empty problem text checked next
    // is what tells them apart.
    QVERIFY(!Keyring::Recall(problem).has_value());
    QVERIFY(problem.isEmpty());
}

void tst_Keyring::theBoxFillsInTheRememberedAccountAndForgetsItWhenUnticked()
{
    QString whyNot;
    QVERIFY2(StartStore(whyNot), qPrintable(whyNot));
    QString problem;
    QVERIFY2(Keyring::Remember(kAccount, problem), qPrintable(problem));

    // Constructed before the box, so it is still there while the box is destroyed. At the end it
    // shows that the box brought up no message.
    ScriptedPrompts prompts;
    AddressBookBox box(nullptr);
    box.show();
    auto *server = box.findChild<QLineEdit *>(QStringLiteral("server"));
    auto *remember = box.findChild<QCheckBox *>(QStringLiteral("rememberAccount"));
    // Nothing is asked of the store before the user wants an address book.
    QTest::qWait(200);
    QVERIFY(server->text().isEmpty());
    box.findChild<QCheckBox *>(QStringLiteral("sendToAddressBook"))->setChecked(true);
    // Only the server field is waited for. The user and password are read straight afterwards, so
    // the box has to have filled them in by the time the server shows.
    QVERIFY(QTest::qWaitFor([&] { return !server->text().isEmpty(); }, 10000));
    QCOMPARE(server->text(), kAccount.server);
    QCOMPARE(box.findChild<QLineEdit *>(QStringLiteral("user"))->text(), kAccount.user);
    QCOMPARE(box.findChild<QLineEdit *>(QStringLiteral("password"))->text(), kAccount.password);
    QVERIFY(remember->isChecked());

    remember->setChecked(false);
    // Unticking gives the test no result to look at, so the store itself is polled until the
    // account is gone, for at most ten seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QString ignored;
            return !Keyring::Recall(ignored).has_value();
        },
        10000));
    QCOMPARE(prompts.MessageTexts(), QStringList());
}

// Follows an account typed by the user: ticking the box alone stores nothing, and the account
// appears in the store after the search for address books has succeeded on a real server.
void tst_Keyring::theBoxRemembersAnAccountOnceTheServerTookIt()
{
    QString whyNot;
    QVERIFY2(StartStore(whyNot), qPrintable(whyNot));
    std::unique_ptr<DavTestServer> server = DavTestServer::StartRadicale({}, whyNot);
    if (!server)
        QSKIP(qPrintable(whyNot));
    server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
    QString problem;
    // Starts from an empty store whatever the earlier tests left there. Forget has to succeed even
    // when nothing is remembered.
    QVERIFY2(Keyring::Forget(problem), qPrintable(problem));

    ScriptedPrompts prompts;
    AddressBookBox box(nullptr);
    box.show();
    box.findChild<QCheckBox *>(QStringLiteral("sendToAddressBook"))->setChecked(true);
    QTest::qWait(200); // the store is asked and has nothing
    box.findChild<QLineEdit *>(QStringLiteral("server"))->setText(server->Url());
    box.findChild<QLineEdit *>(QStringLiteral("user"))->setText(server->User());
    box.findChild<QLineEdit *>(QStringLiteral("password"))->setText(server->Password());
    // Ticked before the account is known to work: nothing is kept yet.
    box.findChild<QCheckBox *>(QStringLiteral("rememberAccount"))->setChecked(true);
    QTest::qWait(200);
    QVERIFY(!Keyring::Recall(problem).has_value());

    box.findChild<QPushButton *>(QStringLiteral("findAddressBooks"))->click();
    auto *books = box.findChild<QComboBox *>(QStringLiteral("addressBooks"));
    // One address book was added to the server above, so a count of one means that the search came
    // back with the server's answer.
    QVERIFY(QTest::qWaitFor([&] { return books->count() == 1; }, 30000));
    const RememberedAccount expected{server->Url(), server->User(), server->Password()};
    // Lives outside the lambda so that the account that ended the wait is the very one compared
    // below, without another lookup.
    std::optional<RememberedAccount> kept;
    QVERIFY(QTest::qWaitFor(
        [&] {
            QString ignored;
            kept = Keyring::Recall(ignored);
            return kept.has_value();
        },
        10000));
    QCOMPARE(*kept, expected);
    QCOMPARE(prompts.MessageTexts(), QStringList());
}

LUMORA_GUI_TEST_MAIN(tst_Keyring)
#include "tst_keyring.moc"
