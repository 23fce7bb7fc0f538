// "Also send to an address book" on the export page, against a real
// Radicale started on loopback.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "carddav/davsession.h"
#include "carddav/serveraddress.h"
#include "cardreadback.h"
#include "convert/clock.h"
#include "davtestserver.h"
#include "fileopencounter.h"
#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// It holds no newline of its own, so Ending puts the counts right behind it, and ahead of the
// unmapped columns when kThreeLeftOut is appended.
const QString kCompleted = QStringLiteral("Conversion process completed for the selected excel file.");
// What the summary adds: the cases pair the first three columns of contacts.xlsx.
const QString kThreeLeftOut = QStringLiteral("\nNot written or changed:\n3 columns with data were not mapped\n"
                                             "not mapped: \"Mobile Phone\", \"Company\", \"City\"");
// Expected when Convert is pressed with the box ticked but no book chosen, whether no search has
// run yet or the books found were dropped again.
const QString kChooseABook = QStringLiteral(
    "Please press \"Find Address Books\" and choose an address book, or untick \"Also send to an address book\".");

// Trouble is returned as text, such as "2 logs", so a check for an expected line fails and
// QVERIFY2 can print why. A second run in the same case must leave a single log file as well, or
// its lines are not found.
QString LogText(const QString &folder)
{
    const QStringList logs = QDir(folder).entryList(QDir::Files);
    if (logs.size() != 1)
        return QStringLiteral("%1 logs").arg(logs.size());
    QFile file(QDir(folder).filePath(logs.constFirst()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable log");
    const QByteArray bytes = file.readAll();
    // The log is UTF-16, so the length in code units is half the length in bytes: 24 bytes give 12
    // units. A byte order mark is honoured when there is one; otherwise the host's byte order is
    // assumed.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}

// The values of one property ("EMAIL", "FN") in a set of cards, sorted.
QStringList ValuesOf(const QList<QByteArray> &cards, const QString &property)
{
    const QRegularExpression line(QStringLiteral("^%1(;[^:\\r\\n]*)?:(.*?)\\r?$").arg(property),
                                  QRegularExpression::MultilineOption);
    QStringList values;
    for (const QByteArray &card : cards) {
        auto match = line.globalMatch(QString::fromUtf8(card));
        while (match.hasNext())
            values.append(match.next().captured(2).trimmed());
    }
    // Sorting lets cards read from the server be compared with files from the folder although the
    // two come in different orders. Duplicates stay in, so the size still counts every value.
    values.sort();
    return values;
}

// A file that cannot be opened is left out, so it shows up as a count that is too small.
QList<QByteArray> FilesIn(const QString &folder)
{
    QList<QByteArray> contents;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            contents.append(file.readAll());
    }
    return contents;
}
} // namespace

// Drives the export page through its controls, found by object name, against a server that init
// starts afresh for each case. A case normally runs Prepare or MapAndGoOn, then signs in and finds
// the books, then calls ConvertAndWait and compares the prompts, the output folder and the
// server's own storage. A failed QVERIFY inside a void helper returns from that helper only, so
// callers ask QTest::currentTestFailed() before they go on.
class tst_ExportUpload : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void contactsGoToTheChosenAddressBookOnce();
    void theAddressBookAloneGetsTheContactsAndNoFileIsWritten();
    void withoutAnyDestinationNothingRuns();
    void convertWaitsForAnAddressBookAndAWrongPasswordIsTold();
    void changingTheAccountDropsTheBooksFound();
    void aServerGoneIsToldForFindAndForUpload();
    void withoutASecretStoreRememberingIsRefusedPlainly();
    void theBoxFitsBetweenTheOutputChoicesAndTheCounters();
    void theAccountStaysAsItIsWhileTheRunRuns();
    void theContactsSentAreTheRecordsConvertedBelowANote();
    void aReadOnlyAddressBookIsMarkedAndRefused();
    void aBooksNameIsShownWithItsControlsEscaped();
    void aCardEditedInTheBookIsUpdatedOnlyWhenTicked_data();
    void aCardEditedInTheBookIsUpdatedOnlyWhenTicked();

private:
    // Looks on the page that MapAndGoOn stored last, so it is of use only from then until that
    // page is deleted.
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }
    void Prepare();
    // Pairs (column, field) on the mapping page, then on to the export page
    // with an output folder chosen.
    void MapAndGoOn(MappingPage *mapping, const QList<QPair<int, int>> &pairs);
    void EnterAccount(const QString &password);
    // Ticks the box, enters the right account, finds the books and chooses
    // the one named; false when that is not offered.
    [[nodiscard]] bool SignInAndChoose(const QString &book);
    [[nodiscard]] bool FindBooks();
    [[nodiscard]] bool ConvertAndWait();
    // Whether the box's status line has room for all of its text.
    [[nodiscard]] bool StatusShownWhole() const
    {
        // The whole text is measured as a single line. The width is right only once the layout has
        // run after a change of text, which is why callers poll this instead of asking once.
        const auto *status = Control<QLabel>("addressBookStatus");
        return status->isVisible() &&
               status->contentsRect().width() >= status->fontMetrics().horizontalAdvance(status->text());
    }
    // Radicale keeps each card as a file of its own below this folder, so the tests can count what
    // was stored without going through the page. The argument is the collection's id, such as
    // "work", not the displayed name "Work".
    [[nodiscard]] QString BookFolder(const QString &book) const
    {
        return m_server->Folder() + QStringLiteral("/collections/collection-root/alice/") + book;
    }

    // Started in init and stopped in cleanup after the wizard has ended; the read-only case puts a
    // server with other rights in its place.
    std::unique_ptr<DavTestServer> m_server;
    // The ending told after a run into the output folder: the run's own
    // message with the counts line after its first sentence and the folder last.
    [[nodiscard]] QString Ending(const QString &runMessage, const QString &counts) const
    {
        // The message "A.\nB" with the counts "C" becomes "A.\nC\nB" and then the folder line.
        // Without a newline indexOf gives -1: the whole message is the first sentence and the rest
        // is empty.
        const qsizetype end = runMessage.indexOf(u'\n');
        const QString rest = end < 0 ? QString() : runMessage.mid(end);
        return runMessage.left(end < 0 ? runMessage.size() : end) + u'\n' + counts + rest +
               QStringLiteral("\nThe vCard files are in ") + m_outDir->path();
    }
    // Replaced in init, which deletes the previous folder, so no case finds the files of another.
    std::unique_ptr<QTemporaryDir> m_outDir;
    // The wizard deletes the page, not this class. The QPointer turns null when that happens,
    // which cleanup and the last case rely on to see that the page is really gone.
    QPointer<ExportPage> m_page;
};

void tst_ExportUpload::initTestCase()
{
    // No secret store is reachable from here: the test never touches the
    // keyring of whoever runs it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumora-test-bus");
    // An X display is another way for D-Bus clients to find or start a session bus, so it is taken
    // away as well.
    qunsetenv("DISPLAY");
}

void tst_ExportUpload::init()
{
    QString whyNot;
    m_server = DavTestServer::StartRadicale({}, whyNot);
    // Where Radicale cannot be started the case is skipped with the reason, not failed.
    if (!m_server)
        QSKIP(qPrintable(whyNot));
    // The first argument is the id used in the storage folder and in the URL, the second the name
    // the page lists.
    m_server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
    m_server->AddAddressBook(QStringLiteral("work"), QStringLiteral("Work"));
    m_outDir = std::make_unique<QTemporaryDir>();
    captureRuns();
    QVERIFY(startWizard());
}

void tst_ExportUpload::cleanup()
{
    // The result is kept until the server has been stopped, so that a failing check below cannot
    // cut the teardown short. The wizard goes first, while the server it may still be talking to
    // is there.
    const QString left = endWizard();
    m_server.reset();
    QVERIFY(!m_page);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// Leaves the other columns of the workbook unpaired on purpose: they are what kThreeLeftOut lists
// at the end of each run into the folder.
void tst_ExportUpload::Prepare()
{
    // First Name, Last Name, E-mail Address.
    MapAndGoOn(OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx")), {{0, 0}, {1, 1}, {2, 8}});
}

void tst_ExportUpload::MapAndGoOn(MappingPage *mapping, const QList<QPair<int, int>> &pairs)
{
    QVERIFY(mapping);
    for (const auto &[column, field] : pairs)
        AddPair(mapping, column, field);
    // Queued before the click, so that a question raised on leaving the mapping page finds its
    // answer waiting.
    prompts().AnswerNext(Prompts::Answer::Yes);
    ControlOf<QPushButton>(mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    // The page takes no input before it is drawn, as a user sees it first.
    QVERIFY(WaitUntilDrawn(m_page));
    // Drops what the earlier pages said, so that the cases can compare the whole list of messages
    // with what the export page says.
    prompts().Clear();
    prompts().ChooseNextFolder(m_outDir->path());
    QTest::mouseClick(Control<QPushButton>("browseFolder"), Qt::LeftButton);
}

// To be called once per page with the box still unticked, since the click toggles it. The key
// clicks add to what a field holds, so the fields must start out empty.
void tst_ExportUpload::EnterAccount(const QString &password)
{
    // The account's fields take nothing until the box is ticked.
    QVERIFY(!Control<QLineEdit>("server")->isEnabled());
    QTest::mouseClick(Control<QCheckBox>("sendToAddressBook"), Qt::LeftButton);
    QVERIFY(Control<QLineEdit>("server")->isEnabled());
    QTest::keyClicks(Control<QLineEdit>("server"), m_server->Url());
    QTest::keyClicks(Control<QLineEdit>("user"), m_server->User());
    QTest::keyClicks(Control<QLineEdit>("password"), password);
}

// A failed check in EnterAccount ends only that helper, hence the look at currentTestFailed before
// the search is started.
bool tst_ExportUpload::SignInAndChoose(const QString &book)
{
    EnterAccount(m_server->Password());
    if (QTest::currentTestFailed() || !FindBooks())
        return false;
    auto *books = Control<QComboBox>("addressBooks");
    // findText gives -1 for a name not in the list, which clears the selection, so the index
    // checked next is negative and the caller gets false.
    books->setCurrentIndex(books->findText(book));
    return books->currentIndex() >= 0;
}

// True means that the search has ended, not that it found anything: a refused password gives true
// as well. Callers look at the messages and at the number of books.
bool tst_ExportUpload::FindBooks()
{
    auto *find = Control<QPushButton>("findAddressBooks");
    const qsizetype before = prompts().Messages().size();
    QTest::mouseClick(find, Qt::LeftButton);
    // The button being enabled again marks the end of the search, so it must be disabled during
    // the click itself, or the wait would be over at once. If a message comes first, the button
    // gets five more seconds to come back.
    return QTest::qWaitFor([&] { return find->isEnabled() || prompts().Messages().size() > before; }, 60000) &&
           QTest::qWaitFor([&] { return find->isEnabled(); }, 5000);
}

// Waits for one message more than before the click, so a refusal ends the wait just as a finished
// run does. Older messages stay in the list; a case that compares the whole list after a second
// run clears it first.
bool tst_ExportUpload::ConvertAndWait()
{
    const qsizetype before = prompts().Messages().size();
    QTest::mouseClick(Control<QPushButton>("convert"), Qt::LeftButton);
    return QTest::qWaitFor([&] { return prompts().Messages().size() > before; }, 120000);
}

void tst_ExportUpload::theAddressBookAloneGetsTheContactsAndNoFileIsWritten()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    // The choice to write files is on by default, so this click turns it off.
    Control<QCheckBox>("writeFiles")->click();
    QVERIFY(SignInAndChoose(QStringLiteral("Contacts")));
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(),
             QStringList{QStringLiteral("Address book \"Contacts\": 12 uploaded, 0 already in the address book (12 "
                                        "added, 0 updated, 0 left alone).")});
    // Nothing in a folder to open.
    QCOMPARE(prompts().Messages().constFirst().buttons, Prompts::Buttons::Ok);
    QVERIFY(FilesIn(m_outDir->path()).isEmpty());
    // Counted in the server's storage, so the figure in the message is not taken at its word.
    QCOMPARE(QDir(BookFolder(QStringLiteral("contacts"))).entryList({QStringLiteral("*.vcf")}).size(), 12);
    // The message alone does not show that the run has let go: the wizard must be idle and the
    // page's buttons usable again.
    QVERIFY(!wizard().State().m_bBusy);
    QCOMPARE(Control<QPushButton>("convert")->text(), QStringLiteral("Convert"));
    QVERIFY(Control<QPushButton>("home")->isEnabled());
}

void tst_ExportUpload::withoutAnyDestinationNothingRuns()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    Control<QCheckBox>("writeFiles")->click();
    // There is no wait here: the refusal has to be in the list by the time the click returns,
    // before any run could start.
    Control<QPushButton>("convert")->click();
    QCOMPARE(prompts().MessageTexts(), QStringList{QStringLiteral("Choose where the contacts go: vCard files, an "
                                                                  "address book, or both.")});
    QVERIFY(!wizard().State().m_bBusy);
    QVERIFY(FilesIn(m_outDir->path()).isEmpty());
}

void tst_ExportUpload::contactsGoToTheChosenAddressBookOnce()
{
    // A copy of its own, so that no other test's opens are counted.
    QTemporaryDir copyDir;
    const QString copy = QDir(copyDir.path()).filePath(QStringLiteral("contacts.xlsx"));
    QVERIFY(QFile::copy(FixturePath(QStringLiteral("contacts.xlsx")), copy));
    MapAndGoOn(OpenMappingPage(wizard(), prompts(), copy), {{0, 0}, {1, 1}, {2, 8}});
    if (QTest::currentTestFailed())
        return;
    // The conversions and the uploads take the workbook the scan read.
    FileOpenCounter opens(copy);
    // Without a working watch the zero opens expected at the end would prove nothing.
    QVERIFY(opens.IsWatching());
    EnterAccount(m_server->Password());
    auto *books = Control<QComboBox>("addressBooks");
    QVERIFY(FindBooks());
    // A search that succeeds raises no message; its result appears in the status line alone.
    QCOMPARE(prompts().MessageTexts(), QStringList());
    QCOMPARE(books->count(), 2);
    QCOMPARE(Control<QLabel>("addressBookStatus")->text(), QStringLiteral("2 address books found."));
    QVERIFY(QTest::qWaitFor([&] { return StatusShownWhole(); }, 2000)); // once laid out
    books->setCurrentIndex(books->findText(QStringLiteral("Work")));

    QVERIFY(ConvertAndWait());
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kThreeLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped.")) +
                    QStringLiteral("\n\nAddress book \"Work\": 12 uploaded, 0 already in the "
                                   "address book (12 added, 0 updated, 0 left alone).")});
    QCOMPARE(Control<QLabel>("addressBookStatus")->text(), QStringLiteral("12 uploaded, 0 already there"));
    QVERIFY(QTest::qWaitFor([&] { return StatusShownWhole(); }, 2000)); // once laid out
    QVERIFY(Control<QProgressBar>("uploadProgress")->isHidden());
    QVERIFY(!wizard().State().m_bBusy);
    QVERIFY(Control<QPushButton>("home")->isEnabled());
    const QString log = LogText(logFolder());
    // Two neighbouring lines are checked as one string, which also fixes their order and the CRLF
    // line ends.
    QVERIFY2(log.contains(QStringLiteral("contact 1 uploaded\r\ncontact 2 uploaded\r\n")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("contact 12 uploaded\r\n")));
    QVERIFY(log.contains(QStringLiteral(
        "Address book \"Work\": 12 uploaded, 0 already in the address book (12 added, 0 updated, 0 left alone).\r\n")));
    // The log names contacts by number and the book by name; the user name must stay out of it
    // just like the password.
    QVERIFY(!log.contains(m_server->Password()) && !log.contains(m_server->User()));
    // The server and the user are remembered for the next run; never the password.
    QSettings settings;
    // Pending changes are written out so that the file itself can be read below. Searching its raw
    // bytes covers every key, not only the ones a reader would think of.
    settings.sync();
    QFile settingsFile(settings.fileName());
    QVERIFY(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray remembered = settingsFile.readAll();
    QVERIFY2(remembered.contains(m_server->User().toUtf8()), remembered.constData());
    QVERIFY(!remembered.contains(m_server->Password().toUtf8()));

    // The server holds the contacts the files hold, and only in the book chosen.
    const QStringList stored = QDir(BookFolder(QStringLiteral("work"))).entryList({QStringLiteral("*.vcf")});
    QCOMPARE(stored.size(), 12);
    QVERIFY(QDir(BookFolder(QStringLiteral("contacts"))).entryList({QStringLiteral("*.vcf")}).isEmpty());
    QStringList uids;
    // Cuts off ".vcf", four characters, as the cards are stored under their UID: "abc.vcf" gives
    // "abc".
    for (const QString &name : stored)
        uids.append(name.chopped(4));
    // A session separate from the page's own, so the cards are read back over the protocol with
    // nothing carried over from the upload.
    DavSession reader(
        DavAccount{ParseServerAddress(m_server->Url()).Value(), m_server->User(), m_server->Password(), {}, {}}, {});
    const QHash<QString, QByteArray> cards =
        ReadBack(reader, QUrl(m_server->Url() + QStringLiteral("/alice/work/")), uids);
    QCOMPARE(cards.size(), 12);
    const QList<QByteArray> files = FilesIn(m_outDir->path());
    QCOMPARE(files.size(), 12); // the files as before
    QCOMPARE(ValuesOf(cards.values(), QStringLiteral("EMAIL")), ValuesOf(files, QStringLiteral("EMAIL")));
    // With twelve values on the server's side, the equality above cannot hold merely because both
    // lists are empty.
    QCOMPARE(ValuesOf(cards.values(), QStringLiteral("EMAIL")).size(), 12);
    // The page shows 2.1, which no address book takes: the server gets 3.0.
    QCOMPARE(ValuesOf(cards.values(), QStringLiteral("VERSION")), QStringList(12, QStringLiteral("3.0")));

    // Again: nothing is duplicated.
    prompts().Clear();
    // The account, the book and the mapping are untouched, so each of the 12 contacts meets its
    // own card from the first run.
    QVERIFY(ConvertAndWait());
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kThreeLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped.")) +
                    QStringLiteral("\n\nAddress book \"Work\": 0 uploaded, 12 already in the "
                                   "address book (0 added, 0 updated, 12 left alone).")});
    QVERIFY(LogText(logFolder()).contains(QStringLiteral("contact 7 already in the address book\r\n")));
    // The same names as before: no card was added, dropped or stored under another name.
    QCOMPARE(QDir(BookFolder(QStringLiteral("work"))).entryList({QStringLiteral("*.vcf")}), stored);
    // Covers everything since the watch began: the search and both runs, each with its conversion
    // and its upload.
    QCOMPARE(opens.Opens(), 0);
}

void tst_ExportUpload::convertWaitsForAnAddressBookAndAWrongPasswordIsTold()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    EnterAccount(QStringLiteral("wrong-password"));
    // No search has been made, so the password has not been tried yet and the refusal is about the
    // missing book.
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(), QStringList{kChooseABook});
    // Writing files is still ticked, yet none is written: the missing book stops the whole run,
    // not just the upload.
    QVERIFY(QDir(m_outDir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(!wizard().State().m_bBusy);

    prompts().Clear();
    QVERIFY(FindBooks());
    QCOMPARE(prompts().MessageTexts(), QStringList{QStringLiteral("The server refused the user name or password.")});
    QCOMPARE(Control<QComboBox>("addressBooks")->count(), 0);
    QVERIFY(!Control<QComboBox>("addressBooks")->isEnabled());

    // Unticked, Convert writes the files alone.
    prompts().Clear();
    // EnterAccount ticked the box, so this second click takes the tick away again.
    QTest::mouseClick(Control<QCheckBox>("sendToAddressBook"), Qt::LeftButton);
    QVERIFY(ConvertAndWait());
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kThreeLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped."))});
    QCOMPARE(QDir(m_outDir->path()).entryList(QDir::Files).size(), 12);
    QVERIFY(!LogText(logFolder()).contains(QLatin1String("uploaded")));
}

void tst_ExportUpload::changingTheAccountDropsTheBooksFound()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    EnterAccount(m_server->Password());
    QVERIFY(FindBooks());
    QCOMPARE(Control<QComboBox>("addressBooks")->count(), 2);

    // Books found for one user are not offered for another.
    QTest::keyClicks(Control<QLineEdit>("user"), QStringLiteral("x"));
    // One typed letter is enough, and there is no wait: the list must be emptied while the key is
    // being handled.
    QCOMPARE(Control<QComboBox>("addressBooks")->count(), 0);
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(), QStringList{kChooseABook});
    QVERIFY(QDir(m_outDir->path()).entryList(QDir::Files).isEmpty());
}

void tst_ExportUpload::aServerGoneIsToldForFindAndForUpload()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(SignInAndChoose(QStringLiteral("Contacts")));
    QCOMPARE(Control<QComboBox>("addressBooks")->count(), 2);

    // The server goes away after the books were found: the files are still
    // written, and every contact is told as not uploaded, with the reason.
    m_server->Kill();
    QVERIFY(ConvertAndWait());
    const QStringList messages = prompts().MessageTexts();
    QCOMPARE(messages.size(), 1);
    const QString prefix =
        Ending(kCompleted + kThreeLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped.")) +
        QStringLiteral("\n\nAddress book \"Contacts\": 0 uploaded, 0 already in the address book (0 added, 0 "
                       "updated, 0 left alone), 12 could not be uploaded: ");
    QVERIFY2(messages.constFirst().startsWith(prefix), qPrintable(messages.constFirst()));
    // What follows the prefix is the reason and one closing character, which chopped(1) removes.
    // The bare reason is then looked for in the log, so message and log must give the same one.
    const QString reason = messages.constFirst().mid(prefix.size()).chopped(1);
    QVERIFY2(reason.contains(QLatin1String("refused"), Qt::CaseInsensitive), qPrintable(reason));
    QCOMPARE(QDir(m_outDir->path()).entryList(QDir::Files).size(), 12);
    const QString log = LogText(logFolder());
    // The first and the last contact: a run that gave up after the first failure would leave no
    // line for contact 12.
    for (int record : {1, 12})
        QVERIFY(log.contains(QStringLiteral("contact %1 could not be uploaded: %2\r\n").arg(record).arg(reason)));
    QVERIFY(!wizard().State().m_bBusy);
    QVERIFY(Control<QCheckBox>("sendToAddressBook")->isEnabled());

    // Find tells the same, and the page stays usable.
    prompts().Clear();
    QVERIFY(FindBooks());
    QCOMPARE(prompts().Messages().size(), 1);
    QVERIFY2(prompts().MessageTexts().constFirst().contains(QLatin1String("refused"), Qt::CaseInsensitive),
             qPrintable(prompts().MessageTexts().constFirst()));
    // The two books found earlier are gone as well: a failed search does not leave the old list
    // standing.
    QCOMPARE(Control<QComboBox>("addressBooks")->count(), 0);
}

void tst_ExportUpload::withoutASecretStoreRememberingIsRefusedPlainly()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    // Ticking the box asks the store for a remembered account: there is
    // none to be had, and nothing is said about it.
    EnterAccount(m_server->Password());
    // Gives a late answer from the store time to arrive, so that an unwanted message, or a change
    // to the address just typed, would show in the two checks below.
    QTest::qWait(200);
    QCOMPARE(prompts().MessageTexts(), QStringList());
    QCOMPARE(Control<QLineEdit>("server")->text(), m_server->Url());

    // Asked to remember before the account is known to work, it waits.
    auto *remember = Control<QCheckBox>("rememberAccount");
    // The account has been typed but not tried, so the tick must stay and nothing may be said yet.
    QTest::mouseClick(remember, Qt::LeftButton);
    QVERIFY(remember->isChecked());
    QCOMPARE(prompts().MessageTexts(), QStringList());
    // Once the books are found the account would be kept: the store cannot
    // be reached, which the user is told, and the tick goes.
    QVERIFY(FindBooks());
    QCOMPARE(Control<QComboBox>("addressBooks")->count(), 2);
    // The search and the attempt to store the account end separately, so the message may come
    // after FindBooks has returned.
    QVERIFY(QTest::qWaitFor([&] { return !prompts().Messages().isEmpty(); }, 30000));
    const QString told = prompts().MessageTexts().constFirst();
    QCOMPARE(told, QStringLiteral("The account could not be remembered: no keyring (secret service) is running on "
                                  "this desktop."));
    QVERIFY(!told.contains(m_server->Password()));
    // The tick must not promise what did not happen, but the box stays enabled so that the user
    // can try again.
    QVERIFY(!remember->isChecked());
    QVERIFY(remember->isEnabled());
}

void tst_ExportUpload::theBoxFitsBetweenTheOutputChoicesAndTheCounters()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(Control<QCheckBox>("sendToAddressBook"), Qt::LeftButton);
    const QRect page = m_page->rect();
    // The controls may sit in different parents, so each rectangle is mapped into the page's
    // coordinates before any two are compared.
    auto rectOf = [this](const QWidget *widget) { return QRect(widget->mapTo(m_page, QPoint(0, 0)), widget->size()); };
    const QRect output = rectOf(Control<QLineEdit>("outputFolder")->parentWidget());
    // United, the two fields have the top edge of the higher one, so a control above this
    // rectangle is above both.
    const QRect counters =
        rectOf(Control<QLineEdit>("blankCount")).united(rectOf(Control<QLineEdit>("processedCount")));
    const QList<const char *> boxControls{"sendToAddressBook", "server",           "user",
                                          "password",          "findAddressBooks", "addressBooks",
                                          "rememberAccount",   "updateCards",      "addressBookStatus"};
    QList<QRect> placed;
    for (const char *name : boxControls) {
        const QRect rect = rectOf(m_page->findChild<QWidget *>(QLatin1String(name)));
        QVERIFY2(page.contains(rect), name);
        // QRect's bottom is the last row inside it, so the strict comparison rules out a shared
        // row: with the output choices ending at row 199, a control may start at row 200 at the
        // earliest.
        QVERIFY2(rect.top() > output.bottom() && rect.bottom() < counters.top(), name);
        // Not squeezed below what it needs to be read.
        QVERIFY2(rect.height() >= m_page->findChild<QWidget *>(QLatin1String(name))->minimumSizeHint().height(), name);
        // Comparing each control with those already placed covers every pair once: 36 pairs for
        // the nine controls.
        for (const QRect &other : std::as_const(placed))
            QVERIFY2(!rect.intersects(other), name);
        placed.append(rect);
    }
    // The output choices above keep the room they need too.
    for (const char *name : {"version21", "version30", "version40", "outputFolder"}) {
        const auto *control = m_page->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(control->isVisible() && control->height() >= control->minimumSizeHint().height(), name);
    }
    // Each field is wide enough to show what it holds.
    for (const char *name : {"server", "user", "password", "addressBooks"})
        QVERIFY2(m_page->findChild<QWidget *>(QLatin1String(name))->width() >= 80, name);
}

void tst_ExportUpload::theAccountStaysAsItIsWhileTheRunRuns()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(SignInAndChoose(QStringLiteral("Contacts")));
    auto held = std::make_shared<QSemaphore>();
    // Both semaphores are shared with the hook, which the page keeps and may still be running when
    // this function has been left. The deleter of letGo runs even for its null pointer, and on
    // every way out, including a failed check.
    auto release = std::make_shared<QSemaphore>();
    // Whatever happens below, the run is let go, so the page can be joined.
    const std::shared_ptr<void> letGo(nullptr, [release](void *) { release->release(1000); });
    // The hook reports through held that the run has reached it, then blocks on release. It has to
    // run on another thread than this one, because the test blocks in tryAcquire while it waits
    // for that report.
    m_page->SetRunHoldForTesting({1, [held, release] {
                                      held->release();
                                      release->acquire();
                                  }});
    QTest::mouseClick(Control<QPushButton>("convert"), Qt::LeftButton);
    QVERIFY(held->tryAcquire(1, 10000));
    // Neither the tick nor the account nor the book can change under the run.
    for (const char *name : {"sendToAddressBook", "server", "user", "password", "findAddressBooks", "addressBooks",
                             "rememberAccount", "updateCards"})
        QVERIFY2(!m_page->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
    // A click on a disabled control does nothing, so the box keeps its tick.
    QTest::mouseClick(Control<QCheckBox>("sendToAddressBook"), Qt::LeftButton);
    QVERIFY(Control<QCheckBox>("sendToAddressBook")->isChecked());
    // Lets the held run go on; the wait below keeps the event loop turning so that the page can
    // finish it.
    release->release();
    QVERIFY(QTest::qWaitFor([&] { return !prompts().Messages().isEmpty(); }, 60000));
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kThreeLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped.")) +
                    QStringLiteral("\n\nAddress book \"Contacts\": 12 uploaded, 0 already in the "
                                   "address book (12 added, 0 updated, 0 left alone).")});
    // Afterwards the box is as it was: the account and its books usable.
    for (const char *name : {"sendToAddressBook", "server", "findAddressBooks", "addressBooks"})
        QVERIFY2(m_page->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
}

void tst_ExportUpload::theContactsSentAreTheRecordsConvertedBelowANote()
{
    // A connections export: a note, a blank row, then the column names in row 4.
    SourcePage *source = wizard().Source();
    prompts().ChooseNextFile(QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv"));
    ControlOf<QPushButton>(source, "browse")->click();
    ControlOf<QPushButton>(source, "processFile")->click();
    // The messages are not cleared between the two steps, so the first is known by a count of one
    // and the second by a count of two.
    QVERIFY(QTest::qWaitFor([&] { return prompts().Messages().size() == 1 && !wizard().State().m_bBusy; }, 10000));
    ControlOf<QPushButton>(source, "useHeaderRow")->click(); // "Use Row 4 as Header"
    QVERIFY(QTest::qWaitFor([&] { return prompts().Messages().size() == 2 && !wizard().State().m_bBusy; }, 10000));
    // Rows are counted from one here, as in the button's text.
    QCOMPARE(wizard().State().m_headerRow, 4u);
    prompts().Clear();
    ControlOf<QPushButton>(source, "next")->click();
    MappingPage *mapping = wizard().Mapping();
    QVERIFY(mapping && WaitUntilDrawn(mapping));
    // The address stands in the fourth column of this file, so column 3 goes to field 8, the field
    // that column 2 takes in Prepare.
    MapAndGoOn(mapping, {{0, 0}, {1, 1}, {3, 8}});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(SignInAndChoose(QStringLiteral("Contacts")));
    QVERIFY(ConvertAndWait());
    // Every column with data is paired.
    QCOMPARE(prompts().MessageTexts(),
             QStringList{Ending(kCompleted, QStringLiteral("3 contacts written, 0 blank rows skipped.")) +
                         QStringLiteral("\n\nAddress book \"Contacts\": 3 uploaded, 0 already in the "
                                        "address book (3 added, 0 updated, 0 left alone).")});
    QStringList cards;
    for (const QString &name : QDir(BookFolder(QStringLiteral("contacts"))).entryList({QStringLiteral("*.vcf")})) {
        QFile card(BookFolder(QStringLiteral("contacts")) + u'/' + name);
        QVERIFY(card.open(QIODevice::ReadOnly));
        cards.append(QString::fromUtf8(card.readAll()));
    }
    QList<QByteArray> sent;
    for (const QString &card : std::as_const(cards))
        sent.append(card.toUtf8());
    // These are the people below the real header. Had the upload counted its records from the top
    // of the file, the note or the column names would turn up here, or somebody would be missing.
    QCOMPARE(ValuesOf(sent, QStringLiteral("EMAIL")),
             (QStringList{"anna.berg@example.org", "l.ortega@example.com", "mei.chen@example.net"}));
    QCOMPARE(ValuesOf(sent, QStringLiteral("EMAIL")), ValuesOf(FilesIn(m_outDir->path()), QStringLiteral("EMAIL")));
}

void tst_ExportUpload::aReadOnlyAddressBookIsMarkedAndRefused()
{
    QString whyNot;
    DavTestServer::RadicaleOptions options;
    // Radicale uses the first section that matches, so "readonly" must stand before "own":
    // alice/readonly matches both and gets reading only. The last section lets any user read the
    // root, where finding the books begins.
    options.rights = QStringLiteral("[readonly]\nuser: alice\ncollection: alice/readonly(/.*)?\npermissions: r\n"
                                    "[own]\nuser: .+\ncollection: {user}(/.*)?\npermissions: RrWw\n"
                                    "[root]\nuser: .+\ncollection:\npermissions: R\n");
    // Takes the place of the server from init. The wizard already running is not disturbed, as it
    // learns the address only in EnterAccount.
    m_server = DavTestServer::StartRadicale(options, whyNot);
    if (!m_server)
        QSKIP(qPrintable(whyNot));
    m_server->AddAddressBook(QStringLiteral("readonly"), QStringLiteral("Shared"));
    m_server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
    Prepare();
    if (QTest::currentTestFailed())
        return;
    EnterAccount(m_server->Password());
    QVERIFY(FindBooks());
    auto *books = Control<QComboBox>("addressBooks");
    // The mark is part of the listed text only; the refusal below names the book plainly as
    // "Shared".
    const int shared = books->findText(QStringLiteral("Shared (read-only)"));
    QVERIFY(shared >= 0);
    QVERIFY(books->findText(QStringLiteral("Contacts")) >= 0);
    // A read-only book can still be chosen; it is refused only when Convert is pressed.
    books->setCurrentIndex(shared);
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(),
             QStringList{QStringLiteral("The address book \"Shared\" is read-only for this user; please choose "
                                        "another.")});
    // Files were to be written too, but the refusal comes before any of the run's work.
    QVERIFY(QDir(m_outDir->path()).entryList(QDir::Files).isEmpty());
    QVERIFY(!wizard().State().m_bBusy);
}

// A name the server gives with the eight-bit CSI and a right-to-left
// override: the list shows them as escapes, so the name cannot pass for
// another or reorder what follows it.
void tst_ExportUpload::aBooksNameIsShownWithItsControlsEscaped()
{
    m_server->AddAddressBook(QStringLiteral("odd"), QStringLiteral("Odd\u009b2J\u202Eevil"));
    Prepare();
    if (QTest::currentTestFailed())
        return;
    EnterAccount(m_server->Password());
    QVERIFY(FindBooks());
    auto *books = Control<QComboBox>("addressBooks");
    QVERIFY2(books->findText(QStringLiteral("Odd\\u009B2J\\u202Eevil")) >= 0, qPrintable(books->itemText(0)));
    for (int i = 0; i < books->count(); ++i) {
        // Goes through every character of every entry, so no control from 0x80 to 0x9F and no
        // override may be left anywhere, also not beside its escape.
        for (const QChar c : books->itemText(i))
            QVERIFY((c.unicode() < 0x80 || c.unicode() > 0x9F) && c != QChar(0x202E));
    }
}

LUMORA_GUI_TEST_MAIN(tst_ExportUpload)
void tst_ExportUpload::aCardEditedInTheBookIsUpdatedOnlyWhenTicked_data()
{
    // The column names and types must match those in the QFETCH lines of the test itself.
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("ending");
    // The edited card is the only difference between the runs: 1 updated and 11 left alone make
    // the 12 contacts. Updated cards count as uploaded, those left alone as already there.
    QTest::newRow("ticked") << true
                            << QStringLiteral("Address book \"Contacts\": 1 uploaded, 11 already in the address book "
                                              "(0 added, 1 updated, 11 left alone).");
    QTest::newRow("unticked") << false
                              << QStringLiteral("Address book \"Contacts\": 0 uploaded, 12 already in the address "
                                                "book (0 added, 0 updated, 12 left alone).");
}

void tst_ExportUpload::aCardEditedInTheBookIsUpdatedOnlyWhenTicked()
{
    QFETCH(bool, update);
    QFETCH(QString, ending);
    Prepare();
    if (QTest::currentTestFailed())
        return;
    // Without files the ending is the address book's line alone, which is what the data rows hold.
    Control<QCheckBox>("writeFiles")->click();
    // Ticked unless the user said otherwise.
    QVERIFY(Control<QCheckBox>("updateCards")->isChecked());
    QVERIFY(SignInAndChoose(QStringLiteral("Contacts")));
    QVERIFY(ConvertAndWait());
    const QDir book(BookFolder(QStringLiteral("contacts")));
    const QStringList stored = book.entryList({QStringLiteral("*.vcf")});
    QCOMPARE(stored.size(), 12);

    // Someone edits one card in the address book.
    QFile first(book.filePath(stored.constFirst()));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QByteArray edited = first.readAll();
    first.close();
    // The note goes in just before the closing line, so the card stays well formed and differs
    // from the contact by that one property.
    const qsizetype end = edited.indexOf("END:VCARD");
    QVERIFY(end > 0);
    edited.insert(end, "NOTE:edited elsewhere\r\n");
    // Stored under the name it already has, so it replaces the card and does not become a
    // thirteenth.
    m_server->AddCards(QStringLiteral("contacts"), {{stored.constFirst(), edited}});

    if (!update)
        QTest::mouseClick(Control<QCheckBox>("updateCards"), Qt::LeftButton);
    QCOMPARE(Control<QCheckBox>("updateCards")->isChecked(), update);
    prompts().Clear();
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(), QStringList{ending});
    // An update goes to the card already there: the names are the same in both rows.
    QCOMPARE(book.entryList({QStringLiteral("*.vcf")}), stored);
    QFile after(book.filePath(stored.constFirst()));
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Ticked, the contact from the workbook replaces the card and the note is gone; unticked, the
    // edit stays. So the note is found exactly when update is false.
    QCOMPARE(after.readAll().contains("edited elsewhere"), !update);

    // The choice is remembered: a page made afresh shows it.
    Control<QPushButton>("back")->click();
    // The page is deleted through the event loop, so pending deletions are carried out here. The
    // check that follows makes sure that the page looked at below is a new one.
    flushDeletes();
    QVERIFY(!m_page);
    auto *mapping = wizard().Mapping();
    QVERIFY(mapping);
    // Leaving the mapping page may ask its question again, as it did in MapAndGoOn.
    prompts().AnswerNext(Prompts::Answer::Yes);
    ControlOf<QPushButton>(mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    QCOMPARE(Control<QCheckBox>("updateCards")->isChecked(), update);
}

#include "tst_exportupload.moc"
