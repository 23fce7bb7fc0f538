/*
 * Drives the wizard's export page through its own widgets and checks what a conversion leaves
 * behind: the vCard files, the closing message, the counters, the buttons and the log. init starts
 * a fresh wizard and output folder, and a typical test then calls Prepare to scan a workbook, pair
 * its columns and reach the export page, Choose to set the options, and ConvertAndWait to run.
 * Questions are answered by a script, so an answer has to be queued before the click that asks for
 * it. Messages pile up until they are cleared, which lets a test compare the full list and notice
 * one too many.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "contact/fieldtable.h"
#include "convert/clock.h"
#include "convert/conversionmessages.h"
#include "fileopencounter.h"
#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/pagetexts.h"
#include "pages/phoneregionchoice.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"
#include "sheet/workbook.h"

namespace {
// Ending cuts its argument at the first line break to insert the counts, so this sentence has to
// stay on one line with any extra text appended after it.
const QString kCompleted = QStringLiteral("Conversion process completed for the selected excel file.");
// What the summary adds when a case leaves columns of its sheet that hold
// data unpaired: contacts.xlsx paired by its first two or three columns.
const QString kThreeLeftOut = QStringLiteral("\nNot written or changed:\n3 columns with data were not mapped\n"
                                             "not mapped: \"Mobile Phone\", \"Company\", \"City\"");
// For runs that pair only columns 0 and 1 of contacts: the mail column then joins the list, so
// both the number and the names differ from kThreeLeftOut.
const QString kFourLeftOut = QStringLiteral("\nNot written or changed:\n4 columns with data were not mapped\n"
                                            "not mapped: \"E-mail Address\", \"Mobile Phone\", \"Company\", \"City\"");
// For four_blank_rows.xlsx when only its first column is paired.
const QString kMailLeftOut =
    QStringLiteral("\nNot written or changed:\n1 column with data was not mapped\nnot mapped: \"Mail\"");
// For contacts.xlsx with columns 0, 1, 2, 3 and 5 paired, which leaves only column 4 over.
const QString kCompanyLeftOut =
    QStringLiteral("\nNot written or changed:\n1 column with data was not mapped\nnot mapped: \"Company\"");

// The options one run is made with. Choose applies the three of them on every call, so a member
// left at its default also resets a control changed earlier.
struct Choices {
    bool singleFile = false;
    bool saveBlank = false;
    // The object name of the version button to click, not a version number. The pointer is only
    // borrowed, so a caller passing constData() must keep the QByteArray alive through the call.
    const char *version = "version21";
};

// Returns plain files only, sorted by name. Folders are left out, which
// contactThatCannotBeSavedShouldBeCountedAndTold needs for its count, and the fixed order lets two
// folders be compared as lists.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Expects exactly one log in the folder. Other cases come back as a short text such as "2 logs"
// instead of an error, so a check for log content fails and qPrintable shows why.
QString LogText(const QString &folder)
{
    const QStringList logs = FilesIn(folder);
    if (logs.size() != 1)
        return QStringLiteral("%1 logs").arg(logs.size());
    QFile file(QDir(folder).filePath(logs.constFirst()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable log");
    const QByteArray bytes = file.readAll();
    // The log is UTF-16, so the length passed is in two-byte units: 200 bytes are 100 units.
    // Reading it as UTF-8 would break the searches for plain phrases.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}
} // namespace

// Keeps what one test shares with its helpers. Qt Test calls a slot once for each row of the slot
// with the same name plus _data, with init and cleanup around every row, so nothing carries over
// from one row to the next. The page pointer stays null until Prepare, or a test that replaces it,
// has opened the export page.
class tst_ExportRun : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void summaryShouldCountTheRowsTheScanLeftOut();
    void summaryShouldNameTheSheetsNotRead();

    void runShouldConvertEveryRecord_data();
    void runShouldConvertEveryRecord();
    void blankRows_data();
    void blankRows();
    void workbookGoneSinceTheScanShouldEndTheRunNotThePage();
    void convertShouldTakeTheScannedWorkbookAndProcessFileReadItAgain_data();
    void convertShouldTakeTheScannedWorkbookAndProcessFileReadItAgain();
    void convertShouldReadAWorkbookSavedSinceTheScan();
    void contactThatCannotBeSavedShouldBeCountedAndTold();
    void datesLeftOutShouldBeSummedUpWithTheirLogLines();
    void phoneRegionShouldStartAtTheLocalesRegion();
    void phoneRegionChosenShouldReadTheNumbers_data();
    void phoneRegionChosenShouldReadTheNumbers();
    void theDateOrderChosenShouldReadDatesThatFitEitherOrder();
    void logThatCannotBeCreatedShouldRefuseConvert();
    void secondRunShouldKeepTheCountersUntilItWritesThem();
    void whileARunRunsThePageShouldWaitAndChoicesApplyFromTheNextRow();
    void stopShouldLeaveOnlyCompleteFilesAndSayWhereItStopped();
    void openFolderShouldOpenTheOutputFolderOrSayWhereItIs_data();
    void openFolderShouldOpenTheOutputFolderOrSayWhereItIs();
    void pageAndCommandLineShouldWriteTheSameFiles();
    void groupLabelAndOtherColumnsShouldReachTheCards();
    void previewShouldBeTheFirstCardTheRunWrites_data();
    void previewShouldBeTheFirstCardTheRunWrites();

private:
    // Looks the widget up by object name on the current page at each call, so it is usable only
    // once m_page is set. A name changed on the page has to be changed in these tests too.
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }
    void Click(const char *name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    // Scans the fixture, maps the pairs, opens the export page, picks the output folder.
    void Prepare(const QString &workbook, const QList<QPair<int, int>> &pairs);
    // Needs the export page, so it comes after Prepare and before the run.
    void Choose(const Choices &choices);
    // Presses Convert and waits for the message the run ends with.
    [[nodiscard]] bool ConvertAndWait();

    // The ending told after a run into the output folder: the run's own
    // message with the counts line after its first sentence and the folder last.
    [[nodiscard]] QString Ending(const QString &runMessage, const QString &counts) const
    {
        // With the message "A\nB" and the counts "c" the result is "A", "c", "B" and the folder on
        // four lines. Without a line break indexOf gives -1, the rest is empty and the counts
        // simply follow the message.
        const qsizetype end = runMessage.indexOf(u'\n');
        const QString rest = end < 0 ? QString() : runMessage.mid(end);
        return runMessage.left(end < 0 ? runMessage.size() : end) + u'\n' + counts + rest +
               QStringLiteral("\nThe vCard files are in ") + m_outDir->path();
    }
    // Replaced in init, not in cleanup, so the folder and its files outlast the end of the wizard
    // and are removed when the next test starts or the object goes.
    std::unique_ptr<QTemporaryDir> m_outDir;
    // Borrowed from the wizard. Valid between init and cleanup only.
    SourcePage *m_source = nullptr;
    // A QPointer turns null by itself when the page is deleted, which is how cleanup can tell that
    // the page is gone.
    QPointer<ExportPage> m_page;
};

void tst_ExportRun::init()
{
    m_outDir = std::make_unique<QTemporaryDir>();
    captureRuns();
    QVERIFY(startWizard());
    m_source = wizard().Source();
}

void tst_ExportRun::cleanup()
{
    // Dropped before the wizard ends, so no plain pointer to one of its pages is left over.
    m_source = nullptr;
    const QString left = endWizard();
    // Ending the wizard must have deleted the export page. The check also holds for a test that
    // failed before it got as far as opening one.
    QVERIFY(!m_page);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// Each pair is a sheet column and an index into the field catalogue, both counted from 0. The
// indexes used here are 0 first name, 1 last name, 3 full name, 8 email address, 22 home city, 39
// mobile number and 57 birthday, so {2, 8} reads the third column as the email address. Inserting
// a field into the catalogue would shift these numbers.
void tst_ExportRun::Prepare(const QString &workbook, const QList<QPair<int, int>> &pairs)
{
    MappingPage *mapping = OpenMappingPage(wizard(), prompts(), workbook);
    QVERIFY(mapping);
    for (const auto &[column, field] : pairs)
        AddPair(mapping, column, field);
    // Queued before the click, because a question raised by Next would be asked while the click is
    // still being handled.
    prompts().AnswerNext(Prompts::Answer::Yes);
    ControlOf<QPushButton>(mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    // Waits for the page to be drawn before the mouse clicks that follow.
    QVERIFY(WaitUntilDrawn(m_page));
    // Shows that the pairs reached the export page, so a later wrong card is not down to a pair
    // lost on the way.
    QCOMPARE(m_page->m_mappings.size(), pairs.size());
    // Takes away what the scan and the mapping page told, since the tests compare the message list
    // from its start. The folder is queued only afterwards, so clearing cannot drop it.
    prompts().Clear();
    prompts().ChooseNextFolder(m_outDir->path());
    Click("browseFolder");
}

void tst_ExportRun::Choose(const Choices &choices)
{
    // setChecked gives the wanted state whatever the box showed before. A click would only toggle
    // it.
    Control<QCheckBox>("singleFile")->setChecked(choices.singleFile);
    Control<QCheckBox>("saveBlank")->setChecked(choices.saveBlank);
    Click(choices.version);
}

bool tst_ExportRun::ConvertAndWait()
{
    // Counted before the click, so a message told while the click is still being handled is not
    // missed, and a second run works with the first run's message still in the list.
    const qsizetype before = prompts().Messages().size();
    Click("convert");
    // qWaitFor keeps the event loop turning so the page can take in the run's progress. It returns
    // false after 20 seconds, which the caller has to check.
    return QTest::qWaitFor([&] { return prompts().Messages().size() > before; }, 20000);
}

// The version column holds the object name of the button to click, the versionLine column the text
// expected in the card.
void tst_ExportRun::runShouldConvertEveryRecord_data()
{
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("versionLine");
    QTest::newRow("a file per contact, 2.1") << false << QByteArray("version21") << QByteArray("VERSION:2.1");
    QTest::newRow("a file per contact, 4.0") << false << QByteArray("version40") << QByteArray("VERSION:4.0");
    QTest::newRow("one file, 3.0") << true << QByteArray("version30") << QByteArray("VERSION:3.0");
}

void tst_ExportRun::runShouldConvertEveryRecord()
{
    QFETCH(bool, singleFile);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, versionLine);
    // First Name, Last Name, E-mail Address.
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}, {1, 1}, {2, 8}});
    // A failed QVERIFY inside Prepare returns from Prepare only, not from the test. Without this
    // check the test would go on with a page pointer that may be null.
    if (QTest::currentTestFailed())
        return;
    Choose({singleFile, false, version.constData()});
    QVERIFY(ConvertAndWait());

    // Comparing the whole list also proves that the run told nothing else.
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kThreeLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped."))});
    QCOMPARE(prompts().Messages().constFirst().owner, m_page.data());
    QCOMPARE(Control<QLineEdit>("processedCount")->text(), QStringLiteral("12/12"));
    // Told at the end even when none was found.
    QCOMPARE(Control<QLineEdit>("blankCount")->text(), QStringLiteral("0"));
    // The bar is hidden when the run ends but keeps its range, so the number of records can still
    // be read from it.
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());
    QCOMPARE(Control<QProgressBar>("progress")->maximum(), 12);
    // Back stays disabled after a run that went through, even one with contacts that failed to
    // save. A run that could not read its workbook enables it again.
    QVERIFY(!Control<QPushButton>("back")->isEnabled());
    QVERIFY(Control<QPushButton>("home")->isEnabled());
    QVERIFY(!state().m_bBusy);

    const QStringList files = FilesIn(m_outDir->path());
    if (singleFile) {
        // The whole list is compared, so a per-contact file beside the single one would fail the
        // test.
        QCOMPARE(files, QStringList{QStringLiteral("All Contacts.vcf")});
    } else {
        QCOMPARE(files.size(), 12);
        // File names join first and last name without a space and keep the hyphen.
        QVERIFY(files.contains(QStringLiteral("AdaLovelace.vcf")));
        QVERIFY(files.contains(QStringLiteral("Chien-ShiungWu.vcf")));
    }
    // Works for both modes: it is the one shared file or the first of twelve.
    QFile first(QDir(m_outDir->path()).filePath(files.constFirst()));
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray card = first.readAll();
    QVERIFY(card.contains(versionLine));
    // Counts the cards, not the files: twelve in the shared file, one in a file of its own.
    QCOMPARE(card.count("BEGIN:VCARD"), singleFile ? 12 : 1);

    const QString log = LogText(logFolder());
    QVERIFY2(log.contains(QStringLiteral("Total Contacts Found:\t12")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("contact 12 saved")));
    QVERIFY(log.contains(QStringLiteral("Work Completed!!!!")));
    // The expected date is fixed, so the log has to be named by the clock the tests control and
    // not by the system's.
    QVERIFY(FilesIn(logFolder()).constFirst().startsWith(QStringLiteral("Lumora_log_4-3-2026")));

    // A completed run leaves Home as the way back.
    Click("home");
    QVERIFY(m_source->isVisible());
}

void tst_ExportRun::blankRows_data()
{
    QTest::addColumn<bool>("saveBlank");
    QTest::addColumn<QStringList>("files");
    // Contacts, not rows: blank rows left out are no contacts processed.
    QTest::addColumn<QString>("processed");
    QTest::addColumn<QString>("counts");
    // The four blank rows lower the total as well as the written count: 6 records less 4 blank
    // ones gives 2/2.
    QTest::newRow("skipped") << false << QStringList{"Ann.vcf", "Bob.vcf"} << "2/2"
                             << "2 contacts written, 4 blank rows skipped.";
    // A blank row has no name to build a file name from, so its record number is used. Ann is
    // record 1 and Bob record 6, which leaves 2 to 5 for the blank rows.
    QTest::newRow("saved") << true << QStringList{"2.vcf", "3.vcf", "4.vcf", "5.vcf", "Ann.vcf", "Bob.vcf"} << "6/6"
                           << "6 contacts written, 0 blank rows skipped.";
}

void tst_ExportRun::blankRows()
{
    QFETCH(bool, saveBlank);
    QFETCH(QStringList, files);
    QFETCH(QString, processed);
    QFETCH(QString, counts);
    // Ann, four blank rows, Bob: six records.
    Prepare(QStringLiteral("four_blank_rows.xlsx"), {{0, 0}, {1, 8}});
    if (QTest::currentTestFailed())
        return;
    Choose({false, saveBlank, "version21"});
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(), QStringList{Ending(kCompleted, counts)});
    // This counter tells blank rows found, so it shows 4 in both cases, while the counts line of
    // the message tells those skipped: 4 in one case, 0 in the other.
    QCOMPARE(Control<QLineEdit>("blankCount")->text(), QStringLiteral("4"));
    QCOMPARE(Control<QLineEdit>("processedCount")->text(), processed);
    QCOMPARE(FilesIn(m_outDir->path()), files);
    // Record 3 lies inside the blank stretch of records 2 to 5, and it is logged as blank whether
    // it is written or skipped.
    QVERIFY(LogText(logFolder()).contains(QStringLiteral("contact 3 is Blank")));
}

void tst_ExportRun::workbookGoneSinceTheScanShouldEndTheRunNotThePage()
{
    // The test deletes its workbook, so it works on a copy and leaves the shared fixture alone.
    QTemporaryDir copyDir;
    const QString copy = QDir(copyDir.path()).filePath(QStringLiteral("contacts.xlsx"));
    QVERIFY(QFile::copy(FixturePath(QStringLiteral("contacts.xlsx")), copy));
    Prepare(copy, {{0, 0}});
    if (QTest::currentTestFailed())
        return;
    // Removed only after Prepare, so the scan has succeeded and the run is the first to find the
    // file missing.
    QVERIFY(QFile::remove(copy));

    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().Messages().size(), 1);
    // Only the start is compared, because more text may follow the fixed sentence.
    QVERIFY2(prompts().MessageTexts().constFirst().startsWith(ConversionMessages::kCannotRead),
             qPrintable(prompts().MessageTexts().constFirst()));
    QVERIFY(!prompts().MessageTexts().contains(kCompleted));
    QVERIFY(Control<QPushButton>("back")->isEnabled());
    QVERIFY(Control<QPushButton>("home")->isEnabled());
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());
    QVERIFY(!state().m_bBusy);
    // A run that fails to read its workbook must not leave a card behind, not even a partial one.
    QVERIFY(FilesIn(m_outDir->path()).isEmpty());
    QVERIFY(!LogText(logFolder()).contains(QStringLiteral("Work Completed!!!!")));

    // The page is usable again: Back goes to the mapping page.
    Click("back");
    QVERIFY(!m_page->isVisible());
}

void tst_ExportRun::convertShouldTakeTheScannedWorkbookAndProcessFileReadItAgain_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("xlsx") << QStringLiteral("contacts.xlsx");
    QTest::newRow("csv") << QStringLiteral("contacts.csv");
}

void tst_ExportRun::convertShouldTakeTheScannedWorkbookAndProcessFileReadItAgain()
{
    QFETCH(QString, fixture);
    // A copy of its own, so that no other test's opens are counted.
    QTemporaryDir copyDir;
    const QString copy = QDir(copyDir.path()).filePath(fixture);
    QVERIFY(QFile::copy(FixturePath(fixture), copy));
    Prepare(copy, {{0, 0}, {1, 1}});
    if (QTest::currentTestFailed())
        return;
    // A weak pointer watches the scanned workbook without keeping it alive. A shared one held here
    // would make the expired() checks below fail.
    const std::weak_ptr<const Workbook> scanned = m_source->scannedWorkbook();
    QVERIFY(!scanned.expired());
    // Set up after Prepare, so the scan's own reading is not counted. From here the count should
    // go 0 after Convert, 1 after the second scan and 2 after Process File.
    FileOpenCounter opens(copy);
    QVERIFY(opens.IsWatching());

    QVERIFY(ConvertAndWait());
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kFourLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped."))});
    QCOMPARE(FilesIn(m_outDir->path()).size(), 12);
    // No open at all: the run used the workbook that the scan had left in memory.
    QCOMPARE(opens.Opens(), 0);

    // Home lets the scanned workbook go; the next scan reads the file.
    Click("home");
    // Objects handed to deleteLater go only when their event is delivered. Sending those events
    // now makes the check on the next line independent of when the loop would get to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(scanned.expired());
    prompts().Clear();
    // Goes through the same wizard again from the source page, and replaces m_page with the newly
    // opened export page.
    Prepare(copy, {{0, 0}, {1, 1}});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(opens.Opens(), 1);

    // Back to the source page: Process File reads it again, and the export
    // page opened after it takes that scan.
    const std::weak_ptr<const Workbook> second = m_source->scannedWorkbook();
    Click("back");
    auto *mapping = wizard().Mapping();
    // Back returns to the mapping page, which has to be drawn before its own Back button is used
    // to reach the source page.
    QVERIFY(mapping && WaitUntilDrawn(mapping));
    ControlOf<QPushButton>(mapping, "back")->click();
    QVERIFY(m_source->isVisible());
    ControlOf<QPushButton>(m_source, "processFile")->click();
    // Prepare cleared the messages, so a message here comes from the new scan. Waiting for the
    // busy flag as well makes sure the scan has ended before its workbook is looked at.
    QVERIFY(QTest::qWaitFor([&] { return !prompts().Messages().isEmpty() && !state().m_bBusy; }, 10000));
    QCOMPARE(opens.Opens(), 2);
    // The new scan must have made another workbook object. lock() holds the old one just for this
    // comparison, so it does not delay its release below.
    QVERIFY(m_source->scannedWorkbook() && m_source->scannedWorkbook() != second.lock());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.expired());
}

// The sheet was saved again after its scan, at the same size and with the
// old modification time: Convert reads the file as it is now.
void tst_ExportRun::convertShouldReadAWorkbookSavedSinceTheScan()
{
    QTemporaryDir copyDir;
    const QString copy = QDir(copyDir.path()).filePath(QStringLiteral("contacts.csv"));
    QVERIFY(QFile::copy(FixturePath(QStringLiteral("contacts.csv")), copy));
    Prepare(copy, {{0, 0}, {1, 1}});
    if (QTest::currentTestFailed())
        return;
    // The modification time to the nanosecond, as cp -p would keep it.
    const QByteArray native = QFile::encodeName(copy);
    // The struct keyword is needed because a function named stat exists too.
    struct stat scannedState {};
    QCOMPARE(::stat(native.constData(), &scannedState), 0);
    QFile file(copy);
    // ReadWrite without Truncate keeps the content, so the file can be read, rewound and
    // overwritten in place.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("\nAda;"));
    // The new name is as long as the old one, which keeps the file size unchanged.
    bytes.replace("\nAda;", "\nEve;");
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing flushes the buffered bytes. Were they written after the times are set, the
    // modification time would move again.
    file.close();
    // utimensat expects the access time first and the modification time second.
    const timespec times[2] = {scannedState.st_atim, scannedState.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    struct stat savedState {};
    QCOMPARE(::stat(native.constData(), &savedState), 0);
    // These checks guard the test's own setup. With size and modification time equal to the
    // scanned state, neither of them can be what makes Convert read the file again.
    QCOMPARE(savedState.st_size, scannedState.st_size);
    QCOMPARE(savedState.st_mtim.tv_nsec, scannedState.st_mtim.tv_nsec);
    // Set up after the edit, so the test's own opening of the file is not counted.
    FileOpenCounter opens(copy);
    QVERIFY(opens.IsWatching());

    QVERIFY(ConvertAndWait());
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{Ending(kCompleted + kFourLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped."))});
    // One open, where the unchanged workbook of the test before needed none.
    QCOMPARE(opens.Opens(), 1);
    const QStringList files = FilesIn(m_outDir->path());
    QVERIFY2(files.contains(QStringLiteral("EveLovelace.vcf")), qPrintable(files.join(u' ')));
    QVERIFY(!files.contains(QStringLiteral("AdaLovelace.vcf")));
}

void tst_ExportRun::contactThatCannotBeSavedShouldBeCountedAndTold()
{
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}, {1, 1}});
    if (QTest::currentTestFailed())
        return;
    // Folders stand at both names record 1 could take, so its file cannot be written.
    QDir output(m_outDir->path());
    QVERIFY(output.mkdir(QStringLiteral("AdaLovelace.vcf")) && output.mkdir(QStringLiteral("AdaLovelace1.vcf")));
    QVERIFY(ConvertAndWait());

    // The 1 passed to Completed is the number of contacts not saved. The counts line has the other
    // 11, and the two together make the 12 records.
    QCOMPARE(prompts().MessageTexts(),
             QStringList{Ending(ConversionMessages::Completed(1) + kFourLeftOut,
                                QStringLiteral("11 contacts written, 0 blank rows skipped."))});
    QVERIFY(prompts().MessageTexts().constFirst().contains(QStringLiteral("1 contact could not be saved")));
    // A contact that fails still counts as processed, so the counter reaches its total. The folder
    // then holds 11 files, as the two blocking folders are not listed by FilesIn.
    QCOMPARE(Control<QLineEdit>("processedCount")->text(), QStringLiteral("12/12"));
    QCOMPARE(FilesIn(m_outDir->path()).size(), 11);
    const QString log = LogText(logFolder());
    QVERIFY2(log.contains(QStringLiteral("contact 1 could not be saved: ")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("Contacts not saved:\t1")));
    QVERIFY(!Control<QPushButton>("back")->isEnabled());
    QVERIFY(Control<QPushButton>("home")->isEnabled());
}

void tst_ExportRun::datesLeftOutShouldBeSummedUpWithTheirLogLines()
{
    QTemporaryDir sheetDir;
    const QString sheet = sheetDir.filePath(QStringLiteral("dates.csv"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Name,Birthday\nAnn,soon\nBob,1985-03-14\n");
    // Closed before the scan, so the rows are on disk when the page reads them.
    file.close();
    // Name as the first name, Birthday.
    Prepare(sheet, {{0, 0}, {1, 57}});
    if (QTest::currentTestFailed())
        return;
    Choose({false, false, "version30"});
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().Messages().size(), 1);
    const Prompts::Message &told = prompts().Messages().constFirst();
    // The unreadable date costs Ann her birthday but not her card: both contacts are written, and
    // the note is a line of the summary below the counts.
    QCOMPARE(told.text, Ending(kCompleted + QStringLiteral("\nNot written or changed:\n"
                                                           "1 date could not be read and was not written"),
                               QStringLiteral("2 contacts written, 0 blank rows skipped.")));
    // The details name the record and quote the cell as it stands, so the user can find it in the
    // sheet.
    QCOMPARE(told.details,
             QStringList{QStringLiteral("contact 1: birthday \"soon\" is not a date and was not written")});
}

void tst_ExportRun::phoneRegionShouldStartAtTheLocalesRegion()
{
    const QByteArray names[] = {"LC_ALL", "LC_TELEPHONE"};
    const QByteArray saved[] = {qgetenv(names[0]), qgetenv(names[1])};
    // LC_ALL outranks LC_TELEPHONE, so it has to be out of the way for the first choice to see the
    // Swiss locale. Setting it again for the second choice hides LC_TELEPHONE, which is still set.
    qunsetenv(names[0]);
    qputenv(names[1], "de_CH.UTF-8");
    const PhoneRegionChoice fromLocale;
    qputenv(names[0], "C.UTF-8");
    const PhoneRegionChoice none;
    // The environment is put back before the checks, because a failed QCOMPARE returns at once and
    // would leave the changed values to the tests that follow.
    for (int i = 0; i < 2; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(fromLocale.region(), QStringLiteral("CH"));
    QCOMPARE(fromLocale.currentText(), QStringLiteral("Switzerland (CH)"));
    QCOMPARE(none.region(), QString());
    QVERIFY(fromLocale.count() > 200); // every region the metadata knows, and none
}

void tst_ExportRun::phoneRegionChosenShouldReadTheNumbers_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QByteArray>("mobile");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("detail");
    // A German mobile number cell that lost its +: for Germany it is also a
    // national number and stays; for no region only the + reading is one.
    // The two German numbers after a "/" are numbers only for Germany.
    QTest::newRow("Germany") << "DE" << QByteArray("TEL;TYPE=cell,voice:491701234567\r\n")
                             << "3 phone numbers were changed"
                             << "Mobile Number \"0171 2345678 / 0172 3456789\" written as \"0171 2345678\", "
                                "\"0172 3456789\" (2 numbers in one cell)";
    // With no region the bare digits are no national number, so the cell is changed and reported.
    // With Germany chosen the same digits are kept as they stand.
    QTest::newRow("none") << "" << QByteArray("TEL;TYPE=cell,voice:+491701234567\r\n") << "2 phone numbers were changed"
                          << "Mobile Number \"491701234567\" written as \"+491701234567\" (lost \"+\" put back)";
}

void tst_ExportRun::phoneRegionChosenShouldReadTheNumbers()
{
    QFETCH(QString, region);
    QFETCH(QByteArray, mobile);
    QFETCH(QString, summary);
    QFETCH(QString, detail);
    // Name as the full name, Mobil as the mobile number.
    Prepare(QStringLiteral(LUMORA_SOURCE_DIR "/tests/convert/fixtures/people.xlsx"), {{0, 3}, {2, 39}});
    if (QTest::currentTestFailed())
        return;
    Choose({true, false, "version30"});
    auto *choice = Control<QComboBox>("phoneRegion");
    // Looked up by the region code stored with the entry, not by its shown text. findData gives -1
    // for an unknown code, which the next check catches before it is used as an index.
    const int index = choice->findData(region);
    QVERIFY(index >= 0);
    choice->setCurrentIndex(index);
    // Asks the same widget through its own class, to show that setting the index really changed
    // the region it reports.
    QCOMPARE(Control<PhoneRegionChoice>("phoneRegion")->region(), region);
    QVERIFY(ConvertAndWait());

    QFile file(QDir(m_outDir->path()).filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray cards = file.readAll();
    QVERIFY2(cards.contains(mobile), cards.constData());
    // The sheet has the whole name in one column, and the card has it split with the family name
    // first.
    QVERIFY(cards.contains("N:Lindqvist;Anna;;;\r\n"));
    const Prompts::Message &told = prompts().Messages().constFirst();
    QVERIFY2(told.text.contains(summary), qPrintable(told.text));
    // filter keeps the lines that contain the text, so this demands that the change is told
    // exactly once.
    QVERIFY2(told.details.filter(detail).size() == 1, qPrintable(told.details.join(u'\n')));
}

namespace {
// A file that cannot be opened gives an empty array, so a contains() check on the result fails
// without a check of its own here.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void tst_ExportRun::theDateOrderChosenShouldReadDatesThatFitEitherOrder()
{
    // Nothing in the column decides; the tests run in the C locale, month-first.
    const QString sheet = QStringLiteral(LUMORA_SOURCE_DIR "/tests/convert/fixtures/dates/undecidable.xlsx");
    Prepare(sheet, {{0, 3}, {1, 57}});
    if (QTest::currentTestFailed())
        return;
    Choose({true, false, "version30"});
    auto *order = Control<QComboBox>("dateOrder");
    // The first entry is the one selected when the page opens. The first run uses it, so the order
    // comes from the column or the locale.
    QCOMPARE(order->currentIndex(), 0);
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(),
             QStringList{
                 Ending(kCompleted + QStringLiteral("\nNot written or changed:\nBirthday: 3 dates read as month-first; "
                                                    "choose \"Day first\" as the date order if they are day-first"),
                        QStringLiteral("4 contacts written, 0 blank rows skipped."))});
    // Details: the column's note, then each date read so; 03/03 reads the same either way.
    QCOMPARE(prompts().Messages().constFirst().details,
             QStringList({QStringLiteral("Birthday: 3 dates read as month-first; choose \"Day first\" as the date "
                                         "order if they are day-first"),
                          QStringLiteral("contact 1: Birthday \"04/06/1964\" read as 1964-04-06 (month-first)"),
                          QStringLiteral("contact 2: Birthday \"05/07/1970\" read as 1970-05-07 (month-first)"),
                          QStringLiteral("contact 3: Birthday \"10/11/1982\" read as 1982-10-11 (month-first)")}));
    // Both runs write to this path, so the file is read again after each one.
    const QString single = m_outDir->filePath(QStringLiteral("All Contacts.vcf"));
    // 04/06/1964 read month-first is 6 April, hence 0406. The day-first run below turns the same
    // cell into 4 June, hence 0604.
    QVERIFY(ReadFile(single).contains("FN:Noah Wilson\r\nBDAY:19640406\r\n"));

    prompts().Clear();
    // Only the date order changes between the two runs; the mapping and the other choices stay as
    // they were.
    order->setCurrentIndex(order->findText(QStringLiteral("Day first")));
    QVERIFY(ConvertAndWait());
    // Chosen: read so, and nothing to tell.
    QCOMPARE(prompts().MessageTexts(),
             QStringList{Ending(kCompleted, QStringLiteral("4 contacts written, 0 blank rows skipped."))});
    QVERIFY(ReadFile(single).contains("FN:Noah Wilson\r\nBDAY:19640604\r\n"));
    QVERIFY(ReadFile(single).contains("FN:Zoe Hall\r\nBDAY:19900303\r\n"));
}

void tst_ExportRun::logThatCannotBeCreatedShouldRefuseConvert()
{
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}});
    if (QTest::currentTestFailed())
        return;
    // A file stands where the log's folder would have to be.
    const QString blocker = QDir(logFolder()).filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ExportPage::SetLogFolderForTesting(QDir(blocker).filePath(QStringLiteral("logs")));

    Click("convert");
    // Checked without waiting: the refusal has to be told while the click is being handled, before
    // a run begins.
    QCOMPARE(prompts().Messages().size(), 1);
    QVERIFY2(prompts().MessageTexts().constFirst().contains(blocker), qPrintable(prompts().MessageTexts().join(' ')));
    QVERIFY(!state().m_bBusy);
    // Gives the event loop a moment, so that a run started in spite of the refusal would show
    // itself by a second message or a file.
    QTest::qWait(100);
    QCOMPARE(prompts().Messages().size(), 1);
    QVERIFY(FilesIn(m_outDir->path()).isEmpty());
    QVERIFY(Control<QPushButton>("back")->isEnabled());
    // The counters are still empty, as no run got far enough to write them.
    QVERIFY(Control<QLineEdit>("processedCount")->text().isEmpty());
}

void tst_ExportRun::secondRunShouldKeepTheCountersUntilItWritesThem()
{
    Prepare(QStringLiteral("four_blank_rows.xlsx"), {{0, 0}});
    if (QTest::currentTestFailed())
        return;
    QVERIFY(ConvertAndWait());
    QCOMPARE(Control<QLineEdit>("blankCount")->text(), QStringLiteral("4"));
    // Moves the clock on between the presses. Two logs started at the same time would compete for
    // one name.
    runClock().Advance(5);
    // Toggles the box, which is still off after the first run, so the second run writes one shared
    // file beside the two from the first.
    Click("singleFile");
    QVERIFY(ConvertAndWait());
    const QString ending =
        Ending(kCompleted + kMailLeftOut, QStringLiteral("2 contacts written, 4 blank rows skipped."));
    // The list is not cleared between the runs, so both endings are in it. They are the same
    // because the way files are split does not change the counts.
    QCOMPARE(prompts().MessageTexts(), (QStringList{ending, ending}));
    QCOMPARE(Control<QLineEdit>("blankCount")->text(), QStringLiteral("4"));
    QCOMPARE(Control<QLineEdit>("processedCount")->text(), QStringLiteral("2/2"));
    QVERIFY(FilesIn(m_outDir->path()).contains(QStringLiteral("All Contacts.vcf")));
    // One log per press, each in its own second.
    QCOMPARE(FilesIn(logFolder()).size(), 2);
}

void tst_ExportRun::whileARunRunsThePageShouldWaitAndChoicesApplyFromTheNextRow()
{
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}, {1, 1}});
    if (QTest::currentTestFailed())
        return;
    // Two semaphores work in opposite directions: held tells the test that the run has stopped
    // after a record, release lets the run go on. They are shared because the callback holds its
    // own copies and may still be in use when this function has returned.
    auto held = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    // Whatever happens below, the run is let go, so the page can be joined.
    const std::shared_ptr<void> letGo(nullptr, [release](void *) { release->release(1000); });
    m_page->SetRunHoldForTesting({1, [held, release] {
                                      held->release();
                                      release->acquire();
                                  }});
    Click("convert");
    // This blocks the page's own thread without handling events, so the page may not yet have
    // noticed the start. That is why the next check retries while the button is checked directly
    // in other tests.
    QVERIFY(held->tryAcquire(1, 10000));
    QTRY_VERIFY(!Control<QPushButton>("home")->isEnabled());
    QVERIFY(Control<QProgressBar>("progress")->isVisible());
    QVERIFY(state().m_bBusy);

    prompts().AnswerNext(Prompts::Answer::Yes);
    Click("back");
    Click("exit");
    // close() returns false when the page refuses its close event.
    QVERIFY(!m_page->close());
    // Three messages, one each for Back, Exit and the attempt to close. The queued Yes did not let
    // any of them through.
    QCOMPARE(prompts().MessageTexts(), QStringList(3, PageTexts::kWaitMessage));
    QVERIFY(m_page->isVisible());
    QVERIFY(prompts().OpenedUrls().isEmpty());

    // Record 1 is written; the version chosen now is read for record 2 on.
    Click("version40");
    release->release();
    // The fourth message is the run's ending, after the three requests to wait.
    QVERIFY(QTest::qWaitFor([&] { return prompts().Messages().size() == 4; }, 20000));
    QCOMPARE(prompts().MessageTexts().constLast(),
             Ending(kCompleted + kFourLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped.")));
    const auto versionOf = [&](const QString &name) {
        QFile card(QDir(m_outDir->path()).filePath(name));
        // Splitting at the carriage return puts the version line second, with the line feed still
        // in front of it, which trimmed() removes. value(1) gives an empty array when the card has
        // no second line.
        return card.open(QIODevice::ReadOnly) ? card.readAll().split('\r').value(1).trimmed() : QByteArray();
    };
    // Ada's card was finished before the version was changed. The second and a later card show
    // that the new choice was used from the next record on.
    QCOMPARE(versionOf(QStringLiteral("AdaLovelace.vcf")), QByteArray("VERSION:2.1"));
    QCOMPARE(versionOf(QStringLiteral("GraceHopper.vcf")), QByteArray("VERSION:4.0"));
    QCOMPARE(versionOf(QStringLiteral("Chien-ShiungWu.vcf")), QByteArray("VERSION:4.0"));
    QVERIFY(Control<QPushButton>("home")->isEnabled());
    QVERIFY(!state().m_bBusy);
}

void tst_ExportRun::pageAndCommandLineShouldWriteTheSameFiles()
{
    // A varied sheet: names, a mail address, a phone number and a city.
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}, {1, 1}, {2, 8}, {3, 39}, {5, 22}});
    if (QTest::currentTestFailed())
        return;
    // Must match the command line below: a file per contact, blank rows saved, version 3.0.
    Choose({false, true, "version30"});
    QVERIFY(ConvertAndWait());
    QCOMPARE(prompts().MessageTexts(),
             QStringList{
                 Ending(kCompleted + kCompanyLeftOut, QStringLiteral("12 contacts written, 0 blank rows skipped."))});

    QTemporaryDir cliOut;
    QProcess cli;
    // The command line names the fields where the page uses indexes, and the five pairs are the
    // same as in Prepare: City=Home City stands for {5, 22}, for example.
    cli.start(QStringLiteral(LUMORA_CONVERT_PATH),
              {QStringLiteral("convert"), FixturePath(QStringLiteral("contacts.xlsx")), QStringLiteral("--output"),
               cliOut.path(), QStringLiteral("--map"), QStringLiteral("First Name=FirstName"), QStringLiteral("--map"),
               QStringLiteral("Last Name=Last Name"), QStringLiteral("--map"),
               QStringLiteral("E-mail Address=Email Address"), QStringLiteral("--map"),
               QStringLiteral("Mobile Phone=Mobile Number"), QStringLiteral("--map"), QStringLiteral("City=Home City"),
               QStringLiteral("--vcard"), QStringLiteral("3.0"), QStringLiteral("--save-blank"),
               QStringLiteral("--quiet")});
    // False after 30 seconds or if the program did not start, so the exit code below is read only
    // from a process that has ended.
    QVERIFY(cli.waitForFinished(30000));
    // The exit status comes first, because the code means nothing for a process that crashed.
    QVERIFY2(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0, cli.readAllStandardError().constData());

    const QStringList files = FilesIn(m_outDir->path());
    // Both lists are sorted by name, so equal lists mean the same file names and the loop can open
    // each name in both folders.
    QCOMPARE(FilesIn(cliOut.path()), files);
    QCOMPARE(files.size(), 12);
    for (const QString &name : files) {
        QFile fromPage(QDir(m_outDir->path()).filePath(name));
        QFile fromCli(QDir(cliOut.path()).filePath(name));
        QVERIFY(fromPage.open(QIODevice::ReadOnly) && fromCli.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a difference in line ends or in the order of properties fails
        // as well.
        QVERIFY2(fromPage.readAll() == fromCli.readAll(), qPrintable(name));
    }
}

void tst_ExportRun::summaryShouldCountTheRowsTheScanLeftOut()
{
    // Name as the full name, the mail as the email address; twelve colleagues below a gap.
    Prepare(QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/sheets/friends_gap.xlsx"), {{0, 3}, {2, 8}});
    if (QTest::currentTestFailed())
        return;
    Choose({true, false, "version30"});
    QVERIFY(ConvertAndWait());
    const Prompts::Message &told = prompts().Messages().constFirst();
    // Rows 18 to 29 are 12 rows, counting both ends.
    QVERIFY2(told.text.contains(QStringLiteral("12 rows were not read")), qPrintable(told.text));
    QVERIFY2(told.details.contains(QStringLiteral("Rows 18 to 29, below a gap of 6 empty rows, were not read.")),
             qPrintable(told.details.join(u'\n')));
}

// The page's Group: box, a Custom field's label typed before Add, and the
// tick box that keeps the other columns as note lines.
void tst_ExportRun::groupLabelAndOtherColumnsShouldReachTheCards()
{
    QTemporaryDir sheetDir;
    const QString sheet = sheetDir.filePath(QStringLiteral("members.csv"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The last column has a heading but no data. It must not show up as left out in the message.
    file.write("First,WhatsApp,Customer No.,Empty\nAnn,+1 202 555 0199,C-1,\n");
    file.close();
    // Does by hand what Prepare does, because the label and the tick box have to be set on the
    // mapping page before Next is pressed.
    MappingPage *mapping = OpenMappingPage(wizard(), prompts(), sheet);
    QVERIFY(mapping);
    AddPair(mapping, 0, CatalogueIndexOf(Field::FirstName));
    // Typed before the pair is added, as Add takes the label from the box.
    ControlOf<QLineEdit>(mapping, "label")->setText(QStringLiteral("Chat"));
    AddPair(mapping, 1, CatalogueIndexOf(Field::CustomPhone));
    QVERIFY(ControlOf<QLineEdit>(mapping, "label")->text().isEmpty()); // used up by Add
    QCOMPARE(ControlOf<QTableWidget>(mapping, "pairs")->item(1, 1)->text(), QStringLiteral("Custom Phone: Chat"));
    // Chosen alone, the row shows its label; what is typed in the box changes it.
    auto *label = ControlOf<QLineEdit>(mapping, "label");
    ControlOf<QTableWidget>(mapping, "pairs")->selectRow(1);
    QCOMPARE(label->text(), QStringLiteral("Chat"));
    // The cursor stands at the end of the label, so the key turns Chat into Chats. The card checks
    // below look for the changed label.
    QTest::keyClick(label, Qt::Key_S);
    QCOMPARE(ControlOf<QTableWidget>(mapping, "pairs")->item(1, 1)->text(), QStringLiteral("Custom Phone: Chats"));
    // Typing in the box changes the selected row, so the selection is removed once the label is
    // done.
    ControlOf<QTableWidget>(mapping, "pairs")->clearSelection();
    ControlOf<QCheckBox>(mapping, "keepOtherColumns")->setChecked(true);
    ControlOf<QPushButton>(mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    QVERIFY(WaitUntilDrawn(m_page));
    prompts().Clear();
    prompts().ChooseNextFolder(m_outDir->path());
    Click("browseFolder");
    // The comma separates two groups. The space after it does not reach the card.
    Control<QLineEdit>("group")->setText(QStringLiteral("Members, Choir"));
    Choose({true, false, "version30"});
    QVERIFY(ConvertAndWait());
    // Every column with data went somewhere: nothing to tell.
    QCOMPARE(prompts().MessageTexts(),
             QStringList{Ending(kCompleted, QStringLiteral("1 contact written, 0 blank rows skipped."))});
    QFile cards(QDir(m_outDir->path()).filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(cards.open(QIODevice::ReadOnly));
    const QByteArray card = cards.readAll();
    // A custom label is written twice, as a type on the number and as a label line tied to it by
    // the item1 prefix.
    QVERIFY2(card.contains("\r\nitem1.TEL;TYPE=X-Chats:+1 202 555 0199\r\nitem1.X-ABLabel:Chats\r\n"),
             card.constData());
    // The column that was not paired is kept as a note with its heading in front of the value.
    QVERIFY2(card.contains("\r\nNOTE:Customer No.: C-1\r\n"), card.constData());
    QVERIFY2(card.contains("\r\nCATEGORIES:Members,Choir\r\n"), card.constData());
    // Files carry CATEGORIES only: no group cards beside them.
    QVERIFY(!QFile::exists(QDir(m_outDir->path()).filePath(QStringLiteral("Groups.vcf"))));
}

void tst_ExportRun::stopShouldLeaveOnlyCompleteFilesAndSayWhereItStopped()
{
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}, {1, 1}});
    if (QTest::currentTestFailed())
        return;
    // Stops the run after three records, so the Stop below meets a run with cards already written
    // and more to come.
    RunHold hold(m_page, 3);
    auto *convert = Control<QPushButton>("convert");
    Click("convert");
    QVERIFY(hold.WaitUntilHeld());
    // The button changes its text when the page handles the start of the run, so the check is
    // repeated until that has happened.
    QTRY_COMPARE(convert->text(), QStringLiteral("Stop"));

    // The same button now means Stop. It is pressed while the run is held, so the request is in
    // place before the run can write on.
    Click("convert");
    hold.Release();
    QVERIFY(QTest::qWaitFor([&] { return !prompts().Messages().isEmpty(); }, 20000));
    QVERIFY(!state().m_bBusy);
    QCOMPARE(convert->text(), QStringLiteral("Convert"));
    QVERIFY(convert->isEnabled());

    // Only whole cards: every file in the folder is a vCard that ends.
    const QStringList files = FilesIn(m_outDir->path());
    // How many cards follow after the release is not fixed, so the test takes the number from the
    // folder and asks only that it is at least 3 and less than 12.
    const auto written = std::uint32_t(files.size());
    QVERIFY2(written >= 3 && written < 12, qPrintable(files.join(u' ')));
    for (const QString &name : files) {
        QVERIFY2(name.endsWith(QLatin1String(".vcf")), qPrintable(name));
        QFile card(QDir(m_outDir->path()).filePath(name));
        QVERIFY(card.open(QIODevice::ReadOnly));
        const QByteArray text = card.readAll();
        // A card cut off in the middle would lack its last line, so checking both ends is enough
        // to tell a broken file.
        QVERIFY2(text.startsWith("BEGIN:VCARD\r\n") && text.endsWith("END:VCARD\r\n"), qPrintable(name));
    }
    // Built from the number of files found, so message, log and folder all have to agree on where
    // the run stopped.
    const QString stopped = ConversionMessages::Stopped(written, 12);
    QCOMPARE(prompts().MessageTexts(),
             QStringList{Ending(stopped + kFourLeftOut,
                                QStringLiteral("%1 contacts written, 0 blank rows skipped.").arg(written))});
    QVERIFY2(LogText(logFolder()).contains(stopped), qPrintable(LogText(logFolder())));
}

void tst_ExportRun::openFolderShouldOpenTheOutputFolderOrSayWhereItIs_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("the desktop opens it") << true;
    QTest::newRow("nothing can open it") << false;
}

void tst_ExportRun::openFolderShouldOpenTheOutputFolderOrSayWhereItIs()
{
    QFETCH(bool, opens);
    Prepare(QStringLiteral("contacts.xlsx"), {{0, 0}});
    if (QTest::currentTestFailed())
        return;
    // Both settings are made before the run, since its closing message offers to open the folder
    // and takes the queued answer at once.
    prompts().SetBrowserAvailable(opens);
    prompts().AnswerNext(Prompts::Answer::OpenFolder);
    QVERIFY(ConvertAndWait());
    const QList<Prompts::Message> told = prompts().Messages();
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.constFirst().buttons, Prompts::Buttons::OkOpenFolder);
    if (opens) {
        // The folder is opened as a local file URL, and no second message follows when that works.
        QCOMPARE(prompts().OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(m_outDir->path())});
        QCOMPARE(told.size(), 1);
    } else {
        QVERIFY(prompts().OpenedUrls().isEmpty());
        // If it cannot be opened, a second message gives the path, so the user can still find the
        // files.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.constLast().text,
                 QStringLiteral("The folder could not be opened. The vCard files are in:\n") + m_outDir->path());
        QCOMPARE(told.constLast().owner, m_page.data());
    }
}

void tst_ExportRun::summaryShouldNameTheSheetsNotRead()
{
    // The cover page read as it stands, its one column as the full name.
    Prepare(QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/sheets/club_members.ods"), {{0, 3}});
    if (QTest::currentTestFailed())
        return;
    // The names of the unread sheets are looked for in the message text itself, not in its
    // details.
    Choose({true, false, "version30"});
    QVERIFY(ConvertAndWait());
    const Prompts::Message &told = prompts().Messages().constFirst();
    QVERIFY2(told.text.contains(QStringLiteral("2 other sheets were not read: \"Members\", \"Old Members\"")),
             qPrintable(told.text));
}

void tst_ExportRun::previewShouldBeTheFirstCardTheRunWrites_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("2.1") << QByteArray("version21");
    QTest::newRow("3.0") << QByteArray("version30");
    QTest::newRow("4.0") << QByteArray("version40");
}

void tst_ExportRun::previewShouldBeTheFirstCardTheRunWrites()
{
    QFETCH(QByteArray, version);
    // Ann, four blank rows, Bob: the blank rows written as contacts would not be the first contact.
    Prepare(QStringLiteral("four_blank_rows.xlsx"), {{0, 0}, {1, 8}});
    if (QTest::currentTestFailed())
        return;
    auto *preview = Control<QPlainTextEdit>("cardPreview");
    QVERIFY(preview->isReadOnly());
    // Taken before the options change, so the preview can be shown to follow the chosen version.
    const QString before = preview->toPlainText();
    Choose({true, false, version.constData()});
    // Changed with the version (2.1 is the first page's own).
    if (version != "version21")
        QVERIFY(preview->toPlainText() != before);
    QVERIFY(ConvertAndWait());
    const QString written = QString::fromUtf8(ReadFile(m_outDir->filePath(QStringLiteral("All Contacts.vcf"))));
    // The added 9 is the length of END:VCARD, so the card ends with that line but without its line
    // break. If the line is missing, indexOf gives -1 and only 8 characters are left, which the
    // check for Ann catches.
    const QString firstCard = written.left(written.indexOf(QLatin1String("END:VCARD")) + 9);
    QVERIFY2(firstCard.contains(QLatin1String("Ann")), qPrintable(firstCard));
    // A text widget returns plain line feeds, so the file's line ends are turned into those first.
    // The replacement works on a copy, because firstCard is const.
    QCOMPARE(preview->toPlainText(), QString(firstCard).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below, after the class is complete.
LUMORA_GUI_TEST_MAIN(tst_ExportRun)
#include "tst_exportrun.moc"
