// The source page on lists whose contacts are not all on the first sheet,
// below five blank rows, or right of an empty header cell: the sheet
// choice, the suggested sheet and the notes of what was not read, each with
// its button.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "guitestmain.h"
#include "mapping/mappingfile.h"
#include "pages/mappingpage.h"
#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pages/wizardstate.h"
#include "pagetestsupport.h"

namespace {
// The trailing slash matters: Choose() joins a bare file name straight onto this string.
const QString kFolder = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/sheets/");
// ScanWith() compares the closing message with this whole text, so a scan that ends with any other
// message counts as failed.
const QString kScanDone = QStringLiteral("Scanning for selected excel file completed successfully.");
} // namespace

// QObject has to stay the first base, as moc requires. The private fixture base lends the wizard,
// its state and the scripted prompts to the tests.
class tst_SheetNotes : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void coverPageFirstShouldOfferTheSheetTheContactsAreOn_data();
    void coverPageFirstShouldOfferTheSheetTheContactsAreOn();
    void anotherSheetShouldDropTheScan();
    void oneSheetShouldShowNoChoice();
    void rowsBelowAGapShouldBeOfferedNotTaken_data();
    void rowsBelowAGapShouldBeOfferedNotTaken();
    void columnsPastAnEmptyNameShouldBeOfferedNotTaken();
    void anotherWorkbookShouldForgetTheSheetAndTheOffers();
    void savedMappingShouldNameItsSheet();

private:
    // Searches from m_page, so it serves the source page between init() and cleanup(). Controls of
    // the mapping page are fetched with ControlOf() and that page instead.
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }
    void Click(const char *name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    void Choose(const QString &file);
    // Presses the button and waits for the scan's closing message.
    bool ScanWith(const char *button);

    // Borrowed from the wizard that init() starts; not deleted here.
    SourcePage *m_page = nullptr;
};

void tst_SheetNotes::init()
{
    QVERIFY(startWizard());
    m_page = wizard().Source();
}

void tst_SheetNotes::cleanup()
{
    // Cleared before the wizard ends, so that no pointer to its page outlives it here.
    m_page = nullptr;
    // Any text returned fails the test that has just run and is printed as the reason.
    const QString left = endWizard();
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void tst_SheetNotes::Choose(const QString &file)
{
    // The answer is queued before the click, because the page asks for the file while it handles
    // that click.
    prompts().ChooseNextFile(kFolder + file);
    Click("browse");
}

// True when exactly one new message came and it reports success. With 1 message before, it waits
// for the 2nd; a 3rd, or a 2nd with another text, gives false.
bool tst_SheetNotes::ScanWith(const char *button)
{
    // Counted before the press: a message shown during the click itself would otherwise be taken
    // for an old one, and the wait would run out.
    const qsizetype before = prompts().Messages().size();
    Click(button);
    return QTest::qWaitFor([&] { return prompts().Messages().size() > before; }, 10000) &&
           prompts().Messages().size() == before + 1 && prompts().MessageTexts().constLast() == kScanDone;
}

void tst_SheetNotes::coverPageFirstShouldOfferTheSheetTheContactsAreOn_data()
{
    QTest::addColumn<QString>("file");
    // The same workbook in three formats must give the same answers; the row named ods, for
    // example, opens club_members.ods.
    for (const char *format : {"xlsx", "ods", "xls"})
        QTest::newRow(format) << QStringLiteral("club_members.%1").arg(QLatin1String(format));
}

// Scans twice: first the cover page, which yields a poor list and an offer, then the sheet
// offered. The second scan needs no press on Process File, since the offer's button both selects
// the sheet and scans it.
void tst_SheetNotes::coverPageFirstShouldOfferTheSheetTheContactsAreOn()
{
    QFETCH(QString, file);
    auto *sheet = Control<QComboBox>("sheet");
    auto *note = Control<QLabel>("suggestedSheetNote");
    auto *useSheet = Control<QPushButton>("useSuggestedSheet");
    QVERIFY(!sheet->isVisible());
    QVERIFY(!note->isVisible());

    Choose(file);
    QVERIFY(ScanWith("processFile"));
    // The cover page is read as asked, and the other sheets are offered.
    QCOMPARE(m_page->Preview().Columns(), QStringList{"Riverside Walking Club"});
    QVERIFY(sheet->isVisible());
    // The entries follow the workbook's order: 0 is the cover, 1 is Members, 2 the hidden sheet.
    // The text of entry 2 carries a suffix that is not part of the sheet's name, which the state
    // holds without it.
    QCOMPARE(sheet->count(), 3);
    QCOMPARE(sheet->itemText(0), QStringLiteral("Cover"));
    QCOMPARE(sheet->itemText(2), QStringLiteral("Old Members (hidden)"));
    QCOMPARE(sheet->currentIndex(), 0);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("The contacts seem to be on the sheet \"Members\"."));
    QVERIFY(useSheet->isVisible());
    QCOMPARE(useSheet->text(), QStringLiteral("Use Sheet \"Members\""));

    QVERIFY(ScanWith("useSuggestedSheet"));
    QCOMPARE(m_page->Preview().Columns(), (QStringList{"Name", "Mobile Phone", "E-mail Address"}));
    QCOMPARE(state().m_nRecordCount, 5);
    QCOMPARE(state().m_sheetName, QStringLiteral("Members"));
    QCOMPARE(sheet->currentIndex(), 1);
    QVERIFY(!note->isVisible());
    QVERIFY(!useSheet->isVisible());
}

void tst_SheetNotes::anotherSheetShouldDropTheScan()
{
    Choose(QStringLiteral("club_members.xlsx"));
    QVERIFY(ScanWith("processFile"));
    auto *sheet = Control<QComboBox>("sheet");
    QVERIFY(Control<QPushButton>("next")->isEnabled());

    // Chosen as a user chooses: the list opened, an entry picked.
    sheet->setFocus();
    // On a closed combo box End goes to the last entry and emits activated(), the signal of a
    // user's choice. A plain setCurrentIndex() would not emit it.
    QTest::keyClick(sheet, Qt::Key_End);
    QCOMPARE(sheet->currentIndex(), 2);
    QCOMPARE(state().m_sheetName, QStringLiteral("Old Members"));
    // Preview, field list and the Next button have to be dropped together; a field left over from
    // the cover page could otherwise be mapped against the new sheet.
    QCOMPARE(m_page->Preview().rowCount(), 0);
    QVERIFY(state().m_excelFields.isEmpty());
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    // The offer was for the sheet shown before.
    QVERIFY(!Control<QLabel>("suggestedSheetNote")->isVisible());

    QVERIFY(ScanWith("processFile"));
    // The new scan reads the sheet picked above and leaves the selection on it, rather than going
    // back to the first sheet.
    QCOMPARE(state().m_nRecordCount, 1);
    QCOMPARE(m_page->Preview().index(0, 0).data().toString(), QStringLiteral("Erik Sandell"));
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->currentIndex(), 2);
}

void tst_SheetNotes::oneSheetShouldShowNoChoice()
{
    Choose(QStringLiteral("friends_gap.xlsx"));
    QVERIFY(ScanWith("processFile"));
    QVERIFY(!Control<QComboBox>("sheet")->isVisible());
    QVERIFY(!Control<QLabel>("sheetLabel")->isVisible());
    QVERIFY(!Control<QLabel>("suggestedSheetNote")->isVisible());
}

void tst_SheetNotes::rowsBelowAGapShouldBeOfferedNotTaken_data()
{
    QTest::addColumn<QString>("file");
    // Text files join the workbook formats here, as the rule about blank rows holds for them too.
    for (const char *format : {"xlsx", "ods", "xls", "csv"})
        QTest::newRow(format) << QStringLiteral("friends_gap.%1").arg(QLatin1String(format));
}

void tst_SheetNotes::rowsBelowAGapShouldBeOfferedNotTaken()
{
    QFETCH(QString, file);
    auto *note = Control<QLabel>("rowsNotReadNote");
    auto *readThem = Control<QPushButton>("readAllRows");
    Choose(file);
    QVERIFY(ScanWith("processFile"));
    // The header is row 1 and the 10 records are rows 2 to 11. Rows 12 to 17 are the gap of 6,
    // which leaves rows 18 to 29 for the note.
    QCOMPARE(state().m_nRecordCount, 10);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Rows 18 to 29, below a gap of 6 empty rows, were not read."));
    QVERIFY(readThem->isVisible());
    QCOMPARE(readThem->text(), QStringLiteral("Read Them Too"));
    QVERIFY(!Control<QLabel>("columnsNotReadNote")->isVisible());

    QVERIFY(ScanWith("readAllRows"));
    // The gap's rows are blank records, as blank rows inside a list are.
    QCOMPARE(state().m_nRecordCount, 28);
    // Preview row n shows sheet row n + 2, so 27 is row 29, the last one, and 12 is row 14, inside
    // the gap. The total of 28 is 10 records, 6 blank ones and 12 from below the gap.
    QCOMPARE(m_page->Preview().index(27, 0).data().toString(), QStringLiteral("Paul Krause"));
    QCOMPARE(m_page->Preview().index(12, 0).data().toString(), QString());
    QVERIFY(!note->isVisible());
    QVERIFY(!readThem->isVisible());
}

void tst_SheetNotes::columnsPastAnEmptyNameShouldBeOfferedNotTaken()
{
    auto *note = Control<QLabel>("columnsNotReadNote");
    Choose(QStringLiteral("empty_header.ods"));
    QVERIFY(ScanWith("processFile"));
    // Reading stops at the empty third header cell. Once the rest is read as well, that column
    // gets a name made from its number, "col 3", and the list has five columns.
    QCOMPARE(m_page->Preview().Columns(), (QStringList{"Name", "Mobile Phone"}));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Columns 4 to 5, from an empty column name on, were not read."));

    QVERIFY(ScanWith("readAllColumns"));
    QCOMPARE(m_page->Preview().Columns(), (QStringList{"Name", "Mobile Phone", "col 3", "E-mail Address", "Birthday"}));
    QCOMPARE(state().m_excelFields.size(), 5);
    QVERIFY(!note->isVisible());
}

void tst_SheetNotes::anotherWorkbookShouldForgetTheSheetAndTheOffers()
{
    Choose(QStringLiteral("club_members.xlsx"));
    QVERIFY(ScanWith("processFile"));
    QVERIFY(ScanWith("useSuggestedSheet"));
    Choose(QStringLiteral("friends_gap.xlsx"));
    // Checked before the next scan: choosing the workbook is what forgets the sheet, so the old
    // name cannot be looked up in the new file.
    QVERIFY(state().m_sheetName.isEmpty());
    QVERIFY(!Control<QComboBox>("sheet")->isVisible());
    // An ordinary scan has to come first, because the button to read the remaining rows appears
    // with that scan's note.
    QVERIFY(ScanWith("processFile"));
    QVERIFY(ScanWith("readAllRows"));
    QVERIFY(state().m_allRows);
    // Another workbook reads to the first run of blank rows again.
    Choose(QStringLiteral("friends_gap.csv"));
    QVERIFY(!state().m_allRows);
    QVERIFY(ScanWith("processFile"));
    QCOMPARE(state().m_nRecordCount, 10);
    QVERIFY(Control<QLabel>("rowsNotReadNote")->isVisible());
}

void tst_SheetNotes::savedMappingShouldNameItsSheet()
{
    Choose(QStringLiteral("club_members.xlsx"));
    QVERIFY(ScanWith("processFile"));
    QVERIFY(ScanWith("useSuggestedSheet"));
    m_page->OnNext();
    MappingPage *mapping = wizard().Mapping();
    QVERIFY(mapping);
    // The click below waits for the first drawing, since a page can ignore input that arrives
    // before it.
    QVERIFY(WaitUntilDrawn(mapping));
    QTest::mouseClick(ControlOf<QWidget>(mapping, "matchByName"), Qt::LeftButton);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.json"));
    prompts().ChooseNextSaveFile(path);
    QTest::mouseClick(ControlOf<QWidget>(mapping, "saveMapping"), Qt::LeftButton);
    QString sheet;
    // The sheet name comes back through the second argument, beside the mapping that is the return
    // value.
    QVERIFY(ReadMappingFile(path, &sheet).HasValue());
    QCOMPARE(sheet, QStringLiteral("Members"));

    // Loaded on this sheet: nothing more to say. Made on another sheet of
    // the workbook: the message names it.
    const QString other = dir.filePath(QStringLiteral("old.json"));
    // The result is the error text, so an empty string means that the file was written.
    QCOMPARE(
        WriteMappingFile(other, {{QStringLiteral("Name"), QStringLiteral("Full Name")}}, QStringLiteral("Old Members")),
        QString());
    // The last check compares two truth values: for the first file the sentence must be absent,
    // for the second present. One loop thus covers both the silent and the warning case.
    for (const QString &file : {path, other}) {
        // Emptied in each round, so that the count of one message below belongs to this load
        // alone.
        prompts().Clear();
        prompts().ChooseNextFile(file);
        QTest::mouseClick(ControlOf<QWidget>(mapping, "loadMapping"), Qt::LeftButton);
        QCOMPARE(prompts().MessageTexts().size(), 1);
        QCOMPARE(prompts().MessageTexts().constFirst().contains(
                     QStringLiteral("The mapping was saved for the sheet \"Old Members\"")),
                 file == other);
    }
}

LUMORA_GUI_TEST_MAIN(tst_SheetNotes)
#include "tst_sheetnotes.moc"
