/*
 * Drives the wizard's source page through its controls and checks the page, its preview and the
 * shared wizard state after each step. Each test gets a fresh wizard from init(), and cleanup()
 * ends it and fails the test if something is left over. Answers to file choosers and questions are
 * queued in the scripted prompts before the action that asks for them, and the messages shown are
 * recorded there. A scan ends with one message, so the tests wait for the message count to rise
 * before they read any result.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "contact/fieldcatalogue.h"
#include "core/appinfo.h"
#include "guitestmain.h"
#include "pages/aboutbox.h"
#include "pages/elidingheaderview.h"
#include "pages/exportpage.h"
#include "pages/helpfile.h"
#include "pages/mappingpage.h"
#include "pages/pagetexts.h"
#include "pages/previewmodel.h"
#include "pages/productsettings.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/textencodingchoice.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// These texts are spelled out here instead of being taken from the page, so that a change of
// wording shows up as a failed comparison.
const QString kScanDone = QStringLiteral("Scanning for selected excel file completed successfully.");
// Closes a scan that found no column, as opposed to one that found columns but no records.
const QString kScanEmpty = QStringLiteral("Select another mode to continue the conversion process.");
const QString kStatusSelect = QStringLiteral("Select excel file to continue the process.");
const QString kStatusProcess = QStringLiteral("Click Process File to see the preview of the selected excel file.");
const QString kStatusNext = QStringLiteral("Click next to continue the process.");
// Only the start of the message: the reason follows after the line break and differs from one bad
// file to another.
const QString kCannotRead = QStringLiteral("The selected excel file cannot be read.\n");

// Keeps the order of the fields, so the result can be compared directly with the preview's column
// list.
QStringList Names(const FieldList &fields)
{
    QStringList names;
    for (const FieldEntry &field : fields)
        names.append(field.strName);
    return names;
}

// Joins the cells of one preview row with bars. An empty cell leaves nothing between its bars, so
// a blank row of two columns reads "|" and one of six columns "|||||".
QString RowText(const PreviewModel &model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells.append(model.index(row, column).data().toString());
    return cells.join(QLatin1Char('|'));
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init() and cleanup() run around every row, not just around every test.
class tst_SourcePage : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedPathShouldBeTakenOrNamedInAMessage_data();
    void typedPathShouldBeTakenOrNamedInAMessage();
    void statusLineShouldTellWhereThePageStands();
    void textFileShouldBeReadInTheEncodingChosen();
    void headerRowShouldBeChosenByNumber();

    void shouldOpenAsTheControlsTableSays();
    void modeButtonsShouldSwitchTheOptionsAndTheState();
    void browseShouldTakeTheChosenWorkbook();
    void cancelledBrowseShouldDisableProcessFileAndKeepThePath();
    void scan_data();
    void scan();
    void scanShouldReplaceThePreviousScan();
    void changedChoiceShouldDropTheScan_data();
    void changedChoiceShouldDropTheScan();
    void sameWorkbookChosenAgainShouldKeepTheScan();
    void unreadableWorkbookShouldEndTheScanCleanly_data();
    void unreadableWorkbookShouldEndTheScanCleanly();
    void columnCountRefusals_data();
    void columnCountRefusals();
    void columnCountBoxShouldTakeDigitsOnly();
    void handlersShouldRefuseWhileAScanRuns();
    void quickSecondPressShouldBeRefused();
    void optionsShouldWaitWhileAScanRuns();
    void nextRefusals_data();
    void nextRefusals();
    void previewHeadersShouldBeCutWithAnEllipsis();
    void helpWithoutABrowserShouldTellWhereTheGuideIs_data();
    void helpWithoutABrowserShouldTellWhereTheGuideIs();
    void inputBeforeThePageIsDrawnShouldDoNothing_data();
    void inputBeforeThePageIsDrawnShouldDoNothing();
    void enterAndEscapeShouldDoNothing_data();
    void enterAndEscapeShouldDoNothing();
    void closeRequestShouldKeepThePageAndRefillTheCatalogue();
    void exit_data();
    void exit();
    void helpMenu_data();
    void helpMenu();
    void aboutBoxShouldOpenAnyNumberOfTimes();
    void aboutBoxShouldIgnoreEnterAndEscapeAndCloseByItsCloseBox();
    void pressOnAFreePointShouldDragThePage();
    void tabShouldLeaveThePreview_data();
    void tabShouldLeaveThePreview();
    void tabShouldVisitEveryUsableControlInTurn();
    void rowAfterAPreambleShouldBeOfferedNotTaken();

private:
    template <typename T>
    T *Control(const char *name) const
    {
        // The type narrows the search but may be a base class: asking for a QWidget named "next"
        // finds the button too.
        T *control = m_page->findChild<T *>(QLatin1String(name));
        // A missing control ends the whole program with its name, so callers use the result
        // without a null check.
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    void Click(const char *name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    void Choose(const QString &path);
    bool WaitForMessages(int count);
    void ScanFixture(const QString &name);

    // Borrowed from the wizard and valid from init() to cleanup().
    SourcePage *m_page = nullptr;
};

void tst_SourcePage::init()
{
    QVERIFY(startWizard());
    m_page = wizard().Source();
}

void tst_SourcePage::cleanup()
{
    // Dropped first, because the page belongs to the wizard that is ended on the next line.
    m_page = nullptr;
    const QString left = endWizard();
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// Opens the chooser and answers it with the path. An empty path plays a chooser that was
// cancelled.
void tst_SourcePage::Choose(const QString &path)
{
    prompts().ChooseNextFile(path);
    Click("browse");
}

// Waits for a total, not for a number of new messages: the count runs from the start of the test
// or the last Clear(). A test that clears the prompts waits for 1, one that does not must add to
// the earlier count.
bool tst_SourcePage::WaitForMessages(int count)
{
    // The count is compared again after the wait, so one message too many also gives false:
    // waiting for 2 and finding 3 is a failure.
    return QTest::qWaitFor([&] { return prompts().Messages().size() >= count; }, 10000) &&
           prompts().Messages().size() == count;
}

// Chooses a fixture, scans it and returns once the scan has reported. A failed check in here
// leaves only this helper; the test is marked as failed, but its remaining lines still run.
void tst_SourcePage::ScanFixture(const QString &name)
{
    Choose(FixturePath(name));
    // Counted after the file is chosen and before the press, so that the one message waited for is
    // the scan's.
    const qsizetype before = prompts().Messages().size();
    Click("processFile");
    QVERIFY(WaitForMessages(int(before) + 1));
}

void tst_SourcePage::shouldOpenAsTheControlsTableSays()
{
    QCOMPARE(m_page->windowTitle(), AppInfo::kAppTitle);
    // The helper answers with a description of what is wrong, and an empty string when nothing is.
    QCOMPARE(PageWindowFault(m_page, wizard()), QString());

    // Process File and Next start disabled, because there is neither a workbook to scan nor a scan
    // to go on with.
    const struct {
        const char *name;
        const char *text;
        bool enabled;
    } buttons[] = {
        {"browse", "...", true}, {"processFile", "Process File", false},
        {"help", "Help", true},  {"next", "Next", false},
        {"exit", "Exit", true},
    };
    for (const auto &button : buttons) {
        QCOMPARE(Control<QPushButton>(button.name)->text(), QLatin1String(button.text));
        QCOMPARE(Control<QPushButton>(button.name)->isEnabled(), button.enabled);
    }
    QCOMPARE(Control<QPushButton>("processFile")->toolTip(),
             QStringLiteral("Click process to see preview for selected sheet."));
    QCOMPARE(Control<QPushButton>("exit")->toolTip(), QStringLiteral("Close the application"));
    // Exit is the default button, yet Enter must not press it; enterAndEscapeShouldDoNothing()
    // holds the page to that.
    QVERIFY(Control<QPushButton>("exit")->isDefault());
    QVERIFY(!Control<QPushButton>("cancel")->isVisible());

    // A path may be typed or pasted.
    QVERIFY(!Control<QLineEdit>("sourcePath")->isReadOnly());
    QVERIFY(Control<QLineEdit>("sourcePath")->text().isEmpty());
    QVERIFY(Control<QRadioButton>("standardMode")->isChecked());
    QVERIFY(!Control<QRadioButton>("advanceMode")->isChecked());
    // The box holds a count even while Standard Mode keeps it disabled. Tests that type a count
    // therefore have to clear it first.
    QCOMPARE(Control<QLineEdit>("columnCount")->text(), QStringLiteral("1"));
    QVERIFY(!Control<QLineEdit>("columnCount")->isEnabled());
    QCOMPARE(Control<QCheckBox>("firstRowNames")->text(),
             QStringLiteral("First row contain Outlook Contact Field Names"));
    QVERIFY(!Control<QCheckBox>("firstRowNames")->isChecked());
    QVERIFY(!Control<QCheckBox>("firstRowNames")->isEnabled());
    QCOMPARE(Control<QLabel>("recordsLabel")->text(), QStringLiteral("Number of Records Found :"));
    QVERIFY(Control<QLineEdit>("recordCount")->text().isEmpty());
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());
    QCOMPARE(Control<QLineEdit>("status")->text(), kStatusSelect);
    QCOMPARE(m_page->Preview().columnCount(), 0);
    QCOMPARE(m_page->Preview().rowCount(), 0);

    // The names at both ends and at places 59 and 65 pin the order as well as the size: an entry
    // swapped or moved across one of these places would go unnoticed by the count alone.
    QCOMPARE(state().m_vcardFields.size(), FieldCatalogue::kFieldCount);
    QCOMPARE(state().m_vcardFields.constFirst().strName, QStringLiteral("FirstName"));
    QCOMPARE(state().m_vcardFields.at(59).strName, QStringLiteral("Notes"));
    QCOMPARE(state().m_vcardFields.at(65).strName, QStringLiteral("Anniversary Day"));
    QCOMPARE(state().m_vcardFields.constLast().strName, QStringLiteral("Custom Text"));
    QVERIFY(state().m_excelFields.isEmpty());
    QCOMPARE(state().m_bAdvanceMode, false);
    QVERIFY(!state().m_bBusy);
    // There is no mapping page until Next has succeeded, which is why the refusal tests use this
    // same check.
    QVERIFY(wizard().Mapping() == nullptr);
    QVERIFY(prompts().Messages().isEmpty());
}

// Goes to Advance Mode and back. The column count and the names box can be used in Advance Mode
// only, and the state has to follow each click at once, without a scan.
void tst_SourcePage::modeButtonsShouldSwitchTheOptionsAndTheState()
{
    Click("advanceMode");
    QVERIFY(Control<QRadioButton>("advanceMode")->isChecked());
    QVERIFY(!Control<QRadioButton>("standardMode")->isChecked());
    QVERIFY(Control<QLineEdit>("columnCount")->isEnabled());
    QVERIFY(Control<QCheckBox>("firstRowNames")->isEnabled());
    QCOMPARE(state().m_bAdvanceMode, true);

    // A second click on the selected mode keeps it selected.
    Click("advanceMode");
    QVERIFY(Control<QRadioButton>("advanceMode")->isChecked());

    // Clicked twice to see the state follow in both directions, and to leave the box as it was
    // found.
    Click("firstRowNames");
    QCOMPARE(state().m_bFirstRowHasNames, true);
    Click("firstRowNames");
    QCOMPARE(state().m_bFirstRowHasNames, false);

    Click("standardMode");
    QVERIFY(Control<QRadioButton>("standardMode")->isChecked());
    QVERIFY(!Control<QRadioButton>("advanceMode")->isChecked());
    QVERIFY(!Control<QLineEdit>("columnCount")->isEnabled());
    QVERIFY(!Control<QCheckBox>("firstRowNames")->isEnabled());
    QCOMPARE(state().m_bAdvanceMode, false);
}

void tst_SourcePage::browseShouldTakeTheChosenWorkbook()
{
    const QString path = FixturePath(QStringLiteral("contacts.xlsx"));
    Choose(path);
    // One filter string is recorded for each chooser opened, so the size also shows that a single
    // click opened a single chooser.
    QCOMPARE(prompts().FileFilters().size(), 1);
    QCOMPARE(prompts().FileFilters().constFirst().split(QStringLiteral(";;")),
             (QStringList{"All supported files (*.xls *.xlsx *.ods *.csv *.tsv *.txt)", "Excel Files (*.xls *.xlsx)",
                          "OpenDocument Spreadsheets (*.ods)", "Text Files (*.csv *.tsv *.txt)"}));
    QCOMPARE(Control<QLineEdit>("sourcePath")->text(), path);
    QCOMPARE(state().m_strExcelPath, path);
    QVERIFY(Control<QPushButton>("processFile")->isEnabled());
    // A wait cursor set during the choice and not restored would stay over the whole application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// After a cancelled chooser the earlier path stays in the box and in the state, but Process File
// is disabled until a workbook is chosen again.
void tst_SourcePage::cancelledBrowseShouldDisableProcessFileAndKeepThePath()
{
    const QString path = FixturePath(QStringLiteral("contacts.xlsx"));
    Choose(path);
    Choose(QString());
    QVERIFY(!Control<QPushButton>("processFile")->isEnabled());
    QCOMPARE(Control<QLineEdit>("sourcePath")->text(), path);
    QCOMPARE(state().m_strExcelPath, path);
}

// Each row describes a workbook, the mode to scan it in and what must come out. The column count
// is typed in Advance Mode only, so Standard Mode rows leave it empty.
void tst_SourcePage::scan_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("advanceMode");
    QTest::addColumn<bool>("firstRowHasNames");
    QTest::addColumn<QString>("columnCount");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("message");

    const QStringList contactColumns{"First Name", "Last Name", "E-mail Address", "Mobile Phone", "Company", "City"};
    const QString ada = QStringLiteral("Ada|Lovelace|ada@example.org|+44 20 7946 0101|Analytical Engines|London");
    // Three formats of the same list share one expectation, so a reader that treats a cell
    // differently from the others fails its own row.
    QTest::newRow("standard, xlsx") << "contacts.xlsx" << false << false << "" << contactColumns << 12 << ada
                                    << kScanDone;
    QTest::newRow("standard, xls") << "contacts.xls" << false << false << "" << contactColumns << 12 << ada
                                   << kScanDone;
    QTest::newRow("standard, csv") << "contacts.csv" << false << false << "" << contactColumns << 12 << ada
                                   << kScanDone;
    // Standard Mode takes column names up to the first empty header cell. With the first cell
    // empty there is no column at all, and so no rows either.
    QTest::newRow("standard, empty first cell")
        << "empty_first_cell.xlsx" << false << false << "" << QStringList{} << 0 << QString() << kScanEmpty;
    // No record, yet the first preview row is "|": the blank rows that closed the list are kept in
    // the preview, and a blank row of two columns is a single bar.
    QTest::newRow("standard, header only")
        << "header_only.xlsx" << false << false << "" << QStringList{"Name", "Mail"} << 0 << "|" << kScanDone;
    // Four blank rows in succession do not end the list. The 6 records are those four and the two
    // filled rows around them.
    QTest::newRow("four blank rows are records")
        << "four_blank_rows.xlsx" << false << false << "" << QStringList{"Name", "Mail"} << 6 << "Ann|ann@example.org"
        << kScanDone;
    // One blank row more and the list ends before the gap, so only the record above it is counted.
    QTest::newRow("five blank rows end the records")
        << "five_blank_rows.xlsx" << false << false << "" << QStringList{"Name", "Mail"} << 1 << "Ann|ann@example.org"
        << kScanDone;
    // With a count of 3, reading goes on past the empty header cell, and that column is named
    // after its number, "col 2".
    QTest::newRow("advance with names") << "gap_in_header.xlsx" << true << true << "3"
                                        << QStringList{"Name", "col 2", "Mail"} << 2 << "Ann|x|ann@example.org"
                                        << kScanDone;
    // Without names the header row becomes a record: 3 instead of 2, with "Name" and an empty cell
    // as the first row. The columns are all named by number.
    QTest::newRow("advance without names")
        << "gap_in_header.xlsx" << true << false << "2" << QStringList{"col 1", "col 2"} << 3 << "Name|" << kScanDone;
    // A count of 0 is not refused as an empty box is; the scan runs and finds no column.
    QTest::newRow("advance, count 0") << "contacts.xlsx" << true << true << "0" << QStringList{} << 0 << QString()
                                      << kScanEmpty;
    // The text is taken as a number, so "003" must give the same result as "3" above.
    QTest::newRow("advance, leading zeros")
        << "gap_in_header.xlsx" << true << true << "003" << QStringList{"Name", "col 2", "Mail"} << 2
        << "Ann|x|ann@example.org" << kScanDone;
}

// Sets the options, scans, and then compares every place where the result appears: the message,
// the preview, the field list, the record count and the buttons.
void tst_SourcePage::scan()
{
    QFETCH(QString, fixture);
    QFETCH(bool, advanceMode);
    QFETCH(bool, firstRowHasNames);
    QFETCH(QString, columnCount);
    QFETCH(QStringList, columns);
    QFETCH(int, recordCount);
    QFETCH(QString, firstRow);
    QFETCH(QString, message);

    if (advanceMode) {
        Click("advanceMode");
        if (firstRowHasNames)
            Click("firstRowNames");
        QLineEdit *count = Control<QLineEdit>("columnCount");
        // The box already holds "1"; without clearing it, typing "3" would leave a count of two
        // digits.
        count->clear();
        QTest::keyClicks(count, columnCount);
    }
    ScanFixture(fixture);

    QCOMPARE(prompts().MessageTexts(), QStringList{message});
    QCOMPARE(prompts().Messages().constFirst().owner, m_page);
    const PreviewModel &preview = m_page->Preview();
    QCOMPARE(preview.Columns(), columns);
    // The field list is what the later pages work on, so it must name the same columns in the same
    // order as the preview.
    QCOMPARE(Names(state().m_excelFields), columns);
    QCOMPARE(state().m_nRecordCount, recordCount);
    QCOMPARE(Control<QLineEdit>("recordCount")->text(), QString::number(recordCount));
    // Every row read stays, the five closing blank ones included.
    QCOMPARE(preview.rowCount(), columns.isEmpty() ? 0 : recordCount + 5);
    // With no column the preview has no row, and the last row's index below would be -1.
    if (!columns.isEmpty()) {
        QCOMPARE(RowText(preview, 0), firstRow);
        // The last row is one of the closing blank ones. A blank row has one bar fewer than it has
        // columns, 5 bars for 6 columns.
        QCOMPARE(RowText(preview, preview.rowCount() - 1), QString(columns.size() - 1, QLatin1Char('|')));
    }
    // This holds for rows without a column too: Next is enabled after such a scan, and the refusal
    // comes when it is pressed, as nextRefusals() checks.
    QCOMPARE(Control<QLineEdit>("status")->text(), kStatusNext);
    QVERIFY(!state().m_bBusy);
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    QVERIFY(Control<QPushButton>("exit")->isEnabled());
    QVERIFY(Control<QPushButton>("browse")->isEnabled());
}

// The second workbook has 2 columns and no record, so 5 blank rows are expected. Results added to
// the old ones instead of replacing them would show 8 columns or 22 rows.
void tst_SourcePage::scanShouldReplaceThePreviousScan()
{
    ScanFixture(QStringLiteral("contacts.xlsx"));
    ScanFixture(QStringLiteral("header_only.xlsx"));
    QCOMPARE(m_page->Preview().Columns(), (QStringList{"Name", "Mail"}));
    QCOMPARE(Names(state().m_excelFields), (QStringList{"Name", "Mail"}));
    QCOMPARE(m_page->Preview().rowCount(), 5);
    QCOMPARE(state().m_nRecordCount, 0);
}

// The rows cover the ways in which the choices on the page can come to differ from those the scan
// was made with.
void tst_SourcePage::changedChoiceShouldDropTheScan_data()
{
    QTest::addColumn<bool>("advance"); // the scan is made in Advance Mode with names, 6 columns
    QTest::addColumn<QString>("change");

    QTest::newRow("another workbook") << false << "workbook";
    QTest::newRow("another workbook dropped") << false << "drop";
    QTest::newRow("Advance Mode") << false << "mode";
    QTest::newRow("Standard Mode") << true << "mode";
    QTest::newRow("column count typed") << true << "count";
    QTest::newRow("first row names cleared") << true << "names";
}

// Scans, changes one choice, and expects everything the scan produced to be gone. Afterwards a new
// scan must work with the changed choice.
void tst_SourcePage::changedChoiceShouldDropTheScan()
{
    QFETCH(bool, advance);
    QFETCH(QString, change);
    if (advance) {
        Click("advanceMode");
        Click("firstRowNames");
        // Set before the scan, so this change has no result to drop; the six columns are the whole
        // width of contacts.xlsx.
        Control<QLineEdit>("columnCount")->setText(QStringLiteral("6"));
    }
    ScanFixture(QStringLiteral("contacts.xlsx"));
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    QCOMPARE(state().m_nRecordCount, 12);
    // From here on the recorded messages are those that follow the change; the scan's own would
    // spoil the exact comparison below.
    prompts().Clear();

    const QString other = FixturePath(QStringLiteral("header_only.xlsx"));
    if (change == QLatin1String("workbook")) {
        Choose(other);
    } else if (change == QLatin1String("drop")) {
        QVERIFY(DropUrls(m_page, {QUrl::fromLocalFile(other)}));
    } else if (change == QLatin1String("mode")) {
        // Presses the mode the scan was not made in. The button already selected would change
        // nothing.
        Click(advance ? "standardMode" : "advanceMode");
    } else if (change == QLatin1String("count")) {
        QLineEdit *count = Control<QLineEdit>("columnCount");
        count->setFocus();
        // Typed as a user types, because setText() does not emit textEdited(). Backspace removes
        // the 6 and the 3 takes its place.
        QTest::keyClick(count, Qt::Key_Backspace);
        QTest::keyClicks(count, QStringLiteral("3"));
    } else {
        Click("firstRowNames");
    }

    // Nothing of the scan is left to map or convert.
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    QVERIFY(Control<QLineEdit>("recordCount")->text().isEmpty());
    QCOMPARE(m_page->Preview().rowCount(), 0);
    QVERIFY(state().m_excelFields.isEmpty());
    QCOMPARE(state().m_nRecordCount, 0);
    QCOMPARE(Control<QLineEdit>("status")->text(), kStatusProcess);
    // Called directly, since Next is disabled and a click would not reach the handler. The handler
    // has to refuse by itself as well.
    m_page->OnNext();
    QVERIFY(wizard().Mapping() == nullptr);
    QCOMPARE(
        prompts().MessageTexts(),
        QStringList{QStringLiteral("No data is present in list to continue the process\n please select another .")});

    // Process File makes a scan for the choices shown.
    prompts().Clear();
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    // Two of the changes bring another workbook; after the others the scan must still be reading
    // the first one.
    QCOMPARE(state().m_strExcelPath, change == QLatin1String("workbook") || change == QLatin1String("drop")
                                         ? other
                                         : FixturePath(QStringLiteral("contacts.xlsx")));
    QVERIFY(!Control<QLineEdit>("recordCount")->text().isEmpty());
}

// The counterpart of the test before: choosing what is already chosen must not cost the user the
// scan.
void tst_SourcePage::sameWorkbookChosenAgainShouldKeepTheScan()
{
    ScanFixture(QStringLiteral("contacts.xlsx"));
    Choose(FixturePath(QStringLiteral("contacts.xlsx")));
    // A mode button pressed again changes nothing either.
    Click("standardMode");
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    // The 12 records and the 5 blank rows that closed the list.
    QCOMPARE(m_page->Preview().rowCount(), 17);
    QCOMPARE(state().m_excelFields.size(), 6);
    QCOMPARE(state().m_nRecordCount, 12);
    QCOMPARE(Control<QLineEdit>("recordCount")->text(), QStringLiteral("12"));
    QCOMPARE(Control<QLineEdit>("status")->text(), kStatusNext);
}

// Each row is the content that replaces a good workbook. A null array and an empty one write the
// same nothing; they are told apart by isNull(), which makes the test remove the file for the
// first.
void tst_SourcePage::unreadableWorkbookShouldEndTheScanCleanly_data()
{
    QTest::addColumn<QByteArray>("content"); // null: the file is gone by the time of the scan
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a workbook") << QByteArray("Name,Mail\nAnn,ann@example.org\n");
    QTest::newRow("empty file") << QByteArray("");
    // The length is given because the bytes include zeros; built from the literal alone, the array
    // would end before the first of them.
    QTest::newRow("truncated zip") << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
    QFile encrypted(QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/xls/hostile_encrypted_package.xls"));
    QVERIFY(encrypted.open(QIODevice::ReadOnly));
    QTest::newRow("encrypted") << encrypted.readAll();
}

// Starts from a good scan, so that there are old results which the failed scan must clear away. An
// unreadable file must also leave the page ready for use, not busy.
void tst_SourcePage::unreadableWorkbookShouldEndTheScanCleanly()
{
    QFETCH(QByteArray, content);
    // The workbook goes bad after a good scan; Process File is pressed again.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.xlsx"));
    // A copy in a temporary folder, because the test overwrites or removes the workbook and the
    // fixture serves other tests.
    QVERIFY(QFile::copy(FixturePath(QStringLiteral("contacts.xlsx")), path));
    Choose(path);
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    QCOMPARE(prompts().MessageTexts().constFirst(), kScanDone);
    prompts().Clear();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (content.isNull())
        QVERIFY(QFile::remove(path));
    // Makes sure there is a count to clear; without it the checks for an empty box would prove
    // nothing.
    QVERIFY(!Control<QLineEdit>("recordCount")->text().isEmpty());
    // Starts with a text the box cannot hold, so that a callback that never ran is not mistaken
    // for an empty box.
    QString recordsWhileTold = QStringLiteral("not told");
    prompts().onMessage = [&](const Prompts::Message &) {
        recordsWhileTold = Control<QLineEdit>("recordCount")->text();
    };
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    // The callback refers to a local variable of this test, so it is taken out as soon as the scan
    // has reported.
    prompts().onMessage = nullptr;

    const QString text = prompts().MessageTexts().constFirst();
    // Some reason must follow the fixed first line, but its wording is left open because it
    // depends on how the file is bad.
    QVERIFY2(text.startsWith(kCannotRead) && text.size() > kCannotRead.size(), qPrintable(text));
    QVERIFY(!state().m_bBusy);
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());
    QVERIFY(Control<QPushButton>("browse")->isEnabled());
    QVERIFY(Control<QPushButton>("exit")->isEnabled());
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    // The path is still chosen, so the page asks for another press on Process File instead of
    // another workbook.
    QCOMPARE(Control<QLineEdit>("status")->text(), kStatusProcess);
    QCOMPARE(m_page->Preview().rowCount(), 0);
    QVERIFY(state().m_excelFields.isEmpty());
    // No count of the earlier scan beside the empty preview, not even while the message is open.
    QCOMPARE(recordsWhileTold, QString());
    QCOMPARE(Control<QLineEdit>("recordCount")->text(), QString());
    QCOMPARE(state().m_nRecordCount, 0);
}

// 16384 is the largest count allowed, so 16385 is the first one refused. The nine-digit row checks
// a number far beyond the limit.
void tst_SourcePage::columnCountRefusals_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Please enter total number of column in sheet";
    QTest::newRow("one past the widest sheet") << "16385"
                                               << "The number of columns cannot be more than 16384.";
    QTest::newRow("far past it") << "999999999"
                                 << "The number of columns cannot be more than 16384.";
}

// The count is checked when Process File is pressed, before any scan: the message is there without
// waiting and the page does not become busy.
void tst_SourcePage::columnCountRefusals()
{
    QFETCH(QString, count);
    QFETCH(QString, message);
    ScanFixture(QStringLiteral("contacts.xlsx"));
    prompts().Clear();

    Click("advanceMode");
    QLineEdit *box = Control<QLineEdit>("columnCount");
    // Needed for the empty row as well: without it the box would still hold its "1" and the press
    // would start a scan.
    box->clear();
    QTest::keyClicks(box, count);
    Click("processFile");
    QCOMPARE(prompts().MessageTexts(), QStringList{message});
    // No scan starts; the scan of the other mode went when the mode changed.
    QTest::qWait(100);
    QCOMPARE(prompts().Messages().size(), 1);
    QVERIFY(!state().m_bBusy);
    QCOMPARE(m_page->Preview().rowCount(), 0);
    QVERIFY(state().m_excelFields.isEmpty());
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
}

void tst_SourcePage::columnCountBoxShouldTakeDigitsOnly()
{
    Click("advanceMode");
    QLineEdit *box = Control<QLineEdit>("columnCount");
    box->clear();
    // The keys arrive one at a time, and the letter, the dash and the space are dropped while the
    // digits around them stay.
    QTest::keyClicks(box, QStringLiteral("1a2-3 4"));
    QCOMPARE(box->text(), QStringLiteral("1234"));
}

// Keeps a scan from finishing and tries every way to start something else meanwhile. Each attempt
// must be answered with the wait message, and the scan must then end as if nothing had happened.
void tst_SourcePage::handlersShouldRefuseWhileAScanRuns()
{
    ScanFixture(QStringLiteral("contacts.xlsx"));
    prompts().Clear();
    // Made before the press, so that the scan cannot slip through before it is held.
    ScanHold hold(m_page);
    Click("processFile");
    QVERIFY(hold.WaitUntilHeld());
    QTRY_VERIFY(Control<QProgressBar>("progress")->isVisible());
    QVERIFY(!Control<QPushButton>("browse")->isEnabled());
    QVERIFY(!Control<QPushButton>("exit")->isEnabled());

    // Two clicks and two direct calls make the four refusals expected. Browse and Exit are
    // disabled during a scan, so their handlers are called without the buttons.
    Click("processFile");
    Click("next");
    m_page->OnBrowse();
    m_page->OnExit();
    QCOMPARE(prompts().MessageTexts(), QStringList(4, PageTexts::kWaitMessage));
    QVERIFY(prompts().FileFilters().isEmpty());
    QVERIFY(m_page->isVisible());

    hold.Release();
    // The four refusals stay in the list, which makes the scan's closing message the fifth.
    QVERIFY(WaitForMessages(5));
    QCOMPARE(prompts().MessageTexts().constLast(), kScanDone);
    QCOMPARE(state().m_excelFields.size(), 6);
}

// The second press follows with no wait between, so the page has to count as busy from the first
// click on, not from the moment the scan gets going.
void tst_SourcePage::quickSecondPressShouldBeRefused()
{
    Choose(FixturePath(QStringLiteral("contacts.xlsx")));
    Click("processFile");
    Click("processFile");
    QVERIFY(WaitForMessages(2));
    // The order matters: the refusal comes while the scan is still under way, and one closing
    // message shows that a single scan ran.
    QCOMPARE(prompts().MessageTexts(), (QStringList{PageTexts::kWaitMessage, kScanDone}));
    QCOMPARE(state().m_excelFields.size(), 6);
}

void tst_SourcePage::optionsShouldWaitWhileAScanRuns()
{
    // In place before the scan starts, so the options can be tried while it is known to be
    // unfinished.
    ScanHold hold(m_page);
    Click("advanceMode");
    Choose(FixturePath(QStringLiteral("contacts.xlsx")));
    Control<QLineEdit>("columnCount")->setText(QStringLiteral("6"));
    Click("processFile");
    // Changed now, the choices would not be what the scan found.
    for (const char *name : {"standardMode", "advanceMode", "columnCount", "firstRowNames"})
        QVERIFY2(!Control<QWidget>(name)->isEnabled(), name);
    // Waited for only after the options were found disabled: the press itself disables them, not
    // the scan's later progress.
    QVERIFY(hold.WaitUntilHeld());
    // Clicks on disabled controls, which must change neither the state nor the scan.
    Click("standardMode");
    Click("firstRowNames");
    hold.Release();
    QVERIFY(WaitForMessages(1));
    QCOMPARE(state().m_bAdvanceMode, true);
    QCOMPARE(state().m_bFirstRowHasNames, false);
    QCOMPARE(m_page->Preview().columnCount(), 6);
    // Advance Mode without names counts the header row as a record: the 12 contacts and one more.
    QCOMPARE(state().m_nRecordCount, 13);
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    for (const char *name : {"standardMode", "advanceMode", "columnCount", "firstRowNames"})
        QVERIFY2(Control<QWidget>(name)->isEnabled(), name);
}

void tst_SourcePage::nextRefusals_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("deleteWorkbook");
    QTest::addColumn<QString>("message");
    // The scan is complete and shown, but Next looks for the file again and refuses when it is
    // gone.
    QTest::newRow("workbook gone since the scan")
        << "contacts.xlsx" << true << "Please select excel file path to continue the conversion process.";
    QTest::newRow("scan found no column")
        << "empty_first_cell.xlsx" << false
        << "No data is present in list to continue the process\n please select another .";
}

// Next is enabled in both cases, so it is the handler that has to refuse: it shows one message,
// stays on the page and creates no mapping page.
void tst_SourcePage::nextRefusals()
{
    QFETCH(QString, fixture);
    QFETCH(bool, deleteWorkbook);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(fixture);
    // Copied, since one of the rows deletes the workbook.
    QVERIFY(QFile::copy(FixturePath(fixture), path));
    Choose(path);
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    if (deleteWorkbook)
        QVERIFY(QFile::remove(path));
    prompts().Clear();

    Click("next");
    QCOMPARE(prompts().MessageTexts(), QStringList{message});
    QCOMPARE(prompts().Messages().constFirst().owner, m_page);
    QVERIFY(m_page->isVisible());
    QVERIFY(wizard().Mapping() == nullptr);
}

// The command exists on three pages, and each has to show the message over itself.
void tst_SourcePage::helpWithoutABrowserShouldTellWhereTheGuideIs_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("source page") << "source";
    QTest::newRow("mapping page") << "mapping";
    QTest::newRow("export page") << "export";
}

void tst_SourcePage::helpWithoutABrowserShouldTellWhereTheGuideIs()
{
    QFETCH(QString, page);
    QTemporaryDir appDir;
    // An empty path means the guide could not be put in place, and the comparison with the message
    // below would be meaningless.
    const QString guide = InstallHelpGuideForTest(appDir.path());
    QVERIFY(!guide.isEmpty());
    QWidget *shown = m_page;
    if (page != QLatin1String("source")) {
        shown = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
        QVERIFY(shown);
        if (page == QLatin1String("export")) {
            // The export page is reached by pairing the first column with the first field and
            // pressing Next on the mapping page.
            ControlOf<QComboBox>(shown, "columns")->setCurrentIndex(0);
            ControlOf<QComboBox>(shown, "fields")->setCurrentIndex(0);
            ControlOf<QPushButton>(shown, "add")->click();
            ControlOf<QPushButton>(shown, "next")->click();
            shown = wizard().Export();
            QVERIFY(shown);
        }
        // Getting to the other pages takes a scan, whose message must not be counted with the one
        // expected below.
        prompts().Clear();
    }
    prompts().SetBrowserAvailable(false);
    shown->findChild<QAction *>(QStringLiteral("showHelp"))->trigger();

    QVERIFY(prompts().OpenedUrls().isEmpty());
    QCOMPARE(prompts().MessageTexts().size(), 1);
    const Prompts::Message &told = prompts().Messages().constFirst();
    // The path has to stand alone on the last line, where it can be read and copied whole.
    QVERIFY2(told.text.endsWith(QLatin1Char('\n') + guide), qPrintable(told.text));
    QCOMPARE(told.owner, shown);
    QVERIFY(shown->isVisible());
}

void tst_SourcePage::previewHeadersShouldBeCutWithAnEllipsis()
{
    ScanFixture(QStringLiteral("contacts.xlsx"));
    // Null when the view has an ordinary header instead of the one that cuts names.
    auto *header = qobject_cast<ElidingHeaderView *>(Control<QTableView>("preview")->horizontalHeader());
    QVERIFY(header);
    // Looked up by name; a missing column gives -1, which the next line catches before it is used
    // as a section number.
    const int column = int(m_page->Preview().Columns().indexOf(QStringLiteral("E-mail Address")));
    QVERIFY(column >= 0);
    // Sized to the name, which then shows whole; narrowed by the user, the
    // name is cut where it would not fit, never a short one.
    QCOMPARE(header->ShownText(column), QStringLiteral("E-mail Address"));
    header->resizeSection(column, 50);
    const QString shown = header->ShownText(column);
    // 0x2026 is the ellipsis, and 14 is the length of "E-mail Address": the text shown has to be
    // shorter than the name even with the ellipsis counted.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < 14, qPrintable(shown));
    // Without its last character, the ellipsis, what is shown must be the beginning of the name.
    QVERIFY(QStringLiteral("E-mail Address").startsWith(shown.chopped(1)));
    // Measured in the header's own font, as being shorter in characters does not mean that the
    // text fits.
    QVERIFY(header->fontMetrics().horizontalAdvance(shown) <= header->sectionSize(column));
    header->resizeSection(column, 300);
    QCOMPARE(header->ShownText(column), QStringLiteral("E-mail Address"));
    QCOMPARE(m_page->Preview().headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("E-mail Address"));
}

void tst_SourcePage::inputBeforeThePageIsDrawnShouldDoNothing_data()
{
    QTest::addColumn<bool>("click"); // else the space bar on the focused "..."
    QTest::newRow("click") << true;
    QTest::newRow("key") << false;
}

void tst_SourcePage::inputBeforeThePageIsDrawnShouldDoNothing()
{
    QFETCH(bool, click);
    QPushButton *browse = Control<QPushButton>("browse");
    // One action for both rows, used before and after the page is drawn, so that the drawing is
    // the only difference between the two attempts.
    const auto press = [&] {
        if (click) {
            QTest::mouseClick(browse, Qt::LeftButton);
        } else {
            browse->setFocus();
            QTest::keyClick(browse, Qt::Key_Space);
        }
    };
    // Shown again, as Back or Home shows it, and not yet drawn.
    m_page->hide();
    m_page->show();
    // The first press must leave this answer unused; the second one takes it as a cancelled
    // chooser.
    prompts().ChooseNextFile(QString());
    press();
    QVERIFY(prompts().FileFilters().isEmpty());

    QVERIFY(WaitUntilDrawn(m_page));
    press();
    // Shows that the press itself works, so the empty list above was due to the page not yet being
    // drawn.
    QCOMPARE(prompts().FileFilters().size(), 1);
}

// The keys are tried on the default button, on another button and on the preview, as the widget
// with the focus sees a key before the dialog does.
void tst_SourcePage::enterAndEscapeShouldDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("focus");
    QTest::newRow("Return on Exit") << int(Qt::Key_Return) << QByteArray("exit");
    QTest::newRow("Enter on Exit") << int(Qt::Key_Enter) << QByteArray("exit");
    QTest::newRow("Return on ...") << int(Qt::Key_Return) << QByteArray("browse");
    QTest::newRow("Escape on Exit") << int(Qt::Key_Escape) << QByteArray("exit");
    QTest::newRow("Escape on the preview") << int(Qt::Key_Escape) << QByteArray("preview");
}

void tst_SourcePage::enterAndEscapeShouldDoNothing()
{
    QFETCH(int, key);
    QFETCH(QByteArray, focus);
    // A mark that a refilled catalogue would not have, read again at the end.
    state().m_vcardFields[0].bMapped = true;
    QWidget *target = Control<QWidget>(focus.constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    // Gives an action that was merely queued by the key time to run before the checks.
    QTest::qWait(20);
    QVERIFY(m_page->isVisible());
    QVERIFY(prompts().Messages().isEmpty());
    QVERIFY(prompts().FileFilters().isEmpty());
    // The cancel command did not run either: it would have refilled the catalogue.
    QCOMPARE(state().m_vcardFields[0].bMapped, true);
}

// A close request, such as one from the window manager, is refused but not ignored: it clears the
// marks of mapped fields by filling the catalogue anew.
void tst_SourcePage::closeRequestShouldKeepThePageAndRefillTheCatalogue()
{
    // Repeated, because the page must answer later requests as it did the first. The mark is set
    // again in each round so that there is something to clear.
    for (int i = 0; i < 3; ++i) {
        state().m_vcardFields[5].bMapped = true;
        QVERIFY(!m_page->close());
        QVERIFY(m_page->isVisible());
        QCOMPARE(state().m_vcardFields.size(), FieldCatalogue::kFieldCount);
        QCOMPARE(state().m_vcardFields[5].bMapped, false);
    }
    QVERIFY(prompts().Messages().isEmpty());
}

void tst_SourcePage::exit_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// Asks before leaving. No keeps the page and opens nothing; Yes closes the page with the Accepted
// result and opens the homepage if one is set.
void tst_SourcePage::exit()
{
    QFETCH(bool, yes);
    // Queued before the click, which does not return until the question has been answered.
    prompts().AnswerNext(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
    Click("exit");

    QCOMPARE(prompts().MessageTexts(), QStringList{QStringLiteral("Do you want to close the application?")});
    const Prompts::Message &question = prompts().Messages().constFirst();
    QCOMPARE(question.owner, m_page);
    QCOMPARE(question.icon, Prompts::Icon::Question);
    QCOMPARE(question.buttons, Prompts::Buttons::YesNo);
    QCOMPARE(m_page->isVisible(), !yes);
    if (!yes) {
        QVERIFY(prompts().OpenedUrls().isEmpty());
        return;
    }
    QCOMPARE(m_page->result(), int(QDialog::Accepted));
    const QString homepage = QString::fromUtf8(ProductSettings::kHomepageUrl);
    // The expectation is derived from the setting, so the test holds for a product with a homepage
    // and for one without.
    QCOMPARE(prompts().OpenedUrls(), homepage.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(homepage)});
}

// Pairs both commands with a guide that is there and one that is not, because the homepage command
// can end up at the guide.
void tst_SourcePage::helpMenu_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("helpFilePresent");
    QTest::newRow("Help, guide present") << "showHelp" << true;
    QTest::newRow("Help, guide missing") << "showHelp" << false;
    QTest::newRow("Software Homepage, guide present") << "showHomepage" << true;
    QTest::newRow("Software Homepage, guide missing") << "showHomepage" << false;
}

void tst_SourcePage::helpMenu()
{
    QFETCH(QString, command);
    QFETCH(bool, helpFilePresent);
    QTemporaryDir appDir;
    QTemporaryDir dataDir;
    // Two folders are searched and the guide is put into the second, so the search must go on
    // after finding nothing in the first. Folders of the test's own keep an installed guide out of
    // the result.
    SetHelpFileFoldersForTesting({appDir.path(), dataDir.path()});
    const QString guide = QDir(dataDir.path()).filePath(kHelpFileName);
    if (helpFilePresent)
        QVERIFY(QFile::copy(QStringLiteral(LUMORA_SOURCE_DIR "/res/help/Tessmark Lumora.html"), guide));

    QAction *action = m_page->findChild<QAction *>(command);
    QVERIFY(action);
    action->trigger();

    const QString homepage = QString::fromUtf8(ProductSettings::kHomepageUrl);
    // With a homepage set, the guide plays no part. Without one the command behaves like Help, so
    // the checks below serve for both.
    if (command == QLatin1String("showHomepage") && !homepage.isEmpty()) {
        QCOMPARE(prompts().OpenedUrls(), QList<QUrl>{QUrl(homepage)});
        return;
    }
    if (helpFilePresent) {
        QVERIFY(prompts().Messages().isEmpty());
        QCOMPARE(prompts().OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(guide)});
    } else {
        QVERIFY(prompts().OpenedUrls().isEmpty());
        QCOMPARE(prompts().MessageTexts(),
                 QStringList{QStringLiteral("Tessmark Lumora help file not found, please re-install the software.")});
        // This message is shown without an owner, unlike the others checked here, which belong to
        // the page.
        QCOMPARE(prompts().Messages().constFirst().owner, nullptr);
    }
}

void tst_SourcePage::aboutBoxShouldOpenAnyNumberOfTimes()
{
    QAction *about = m_page->findChild<QAction *>(QStringLiteral("showAbout"));
    QVERIFY(about);
    for (int i = 0; i < 2; ++i) {
        bool seen = false;
        // Set up before the trigger, which returns only when the box has closed; code after it
        // could not press OK.
        OnNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<AboutBox *>(modal);
            // Any other modal window leaves the flag false, and the check after the trigger fails.
            if (!box)
                return;
            seen = box->windowTitle() == AppInfo::kAppTitle &&
                   box->findChild<QLabel *>(QStringLiteral("title"))->text() == AppInfo::kAppTitle &&
                   box->size() == QSize(395, 270) && box->parentWidget() == m_page;
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
        });
        about->trigger();
        QVERIFY2(seen, qPrintable(QStringLiteral("showing %1").arg(i + 1)));
        // OK must really have closed the box; one left open would block the page.
        QVERIFY(!QApplication::activeModalWidget());
    }
    // Two showings leave one box among the page's children, so opening it again must not pile up
    // another.
    QCOMPARE(m_page->findChildren<AboutBox *>().size(), 1);
}

// Return and Escape go to the OK button and Enter to the box itself, covering keys that arrive at
// a control and those that arrive at the dialog.
void tst_SourcePage::aboutBoxShouldIgnoreEnterAndEscapeAndCloseByItsCloseBox()
{
    QAction *about = m_page->findChild<QAction *>(QStringLiteral("showAbout"));
    bool stayedOpen = false;
    OnNextModal([&](QWidget *modal) {
        QWidget *ok = modal->findChild<QPushButton *>(QStringLiteral("ok"));
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QTest::keyClick(ok, Qt::Key_Escape);
        QTest::keyClick(modal, Qt::Key_Enter);
        // Read before close(), so the flag tells what the keys did and not what the line after it
        // does.
        stayedOpen = modal->isVisible();
        modal->close();
    });
    about->trigger();
    QVERIFY(stayedOpen);
    QVERIFY(!QApplication::activeModalWidget());
}

// Tries the same gesture on a label, on a button and in the preview; of these only the label may
// move the window.
void tst_SourcePage::pressOnAFreePointShouldDragThePage()
{
    // Offscreen the window system cannot move windows, so the page moves its window
    // itself; a press on a control is the control's.
    const QPoint start = m_page->window()->pos();
    QWidget *label = Control<QLabel>("recordsLabel");
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // The pointer goes from (5, 5) to (45, 25), so the window has to move by 40 across and 20
    // down.
    QTest::mouseMove(label, QPoint(45, 25));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(45, 25));
    QTRY_COMPARE(m_page->window()->pos(), start + QPoint(40, 20));

    QWidget *browse = Control<QPushButton>("browse");
    // The press and release on the button open the chooser, which needs an answer; an empty path
    // cancels it.
    prompts().ChooseNextFile(QString());
    QTest::mousePress(browse, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(browse, QPoint(25, 15));
    QTest::mouseRelease(browse, Qt::LeftButton, {}, QPoint(25, 15));
    // Compared with the place after the first drag: the button took the gesture, so the window
    // stays, and the chooser opened once.
    QCOMPARE(m_page->window()->pos(), start + QPoint(40, 20));
    QCOMPARE(prompts().FileFilters().size(), 1);

    // A press in the preview list selects a row; it does not drag.
    ScanFixture(QStringLiteral("contacts.xlsx"));
    auto *list = Control<QTableView>("preview");
    // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
    // the table around it.
    const QRect cell = list->visualRect(m_page->Preview().index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(m_page->window()->pos(), start + QPoint(40, 20));
}

// Going back can arrive either as Tab with Shift or as a key of its own, Backtab, and both must
// leave the table.
void tst_SourcePage::tabShouldLeaveThePreview_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Backtab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// A table view by default uses Tab to go from cell to cell, which would trap a keyboard user in a
// long preview. Here the key has to move the focus on and leave the current cell alone.
void tst_SourcePage::tabShouldLeaveThePreview()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScanFixture(QStringLiteral("contacts.xlsx"));
    m_page->activateWindow();
    // Without an active window no widget has the focus, and the checks with hasFocus() could not
    // hold.
    QVERIFY(QTest::qWaitForWindowActive(m_page));
    auto *list = Control<QTableView>("preview");
    list->setFocus();
    // A cell with neighbours on both sides: a table that still took the key would go to column 2
    // or column 0 and keep the focus.
    list->setCurrentIndex(m_page->Preview().index(2, 1));
    QVERIFY(list->hasFocus());

    QTest::keyClick(list, key, modifiers);
    QVERIFY(!list->hasFocus());
    // The focus must go to another control of the same page, not get lost or end up in another
    // window.
    QVERIFY(QApplication::focusWidget() && DialogOf(QApplication::focusWidget()) == m_page);
    QCOMPARE(list->currentIndex(), m_page->Preview().index(2, 1));
}

void tst_SourcePage::tabShouldVisitEveryUsableControlInTurn()
{
    // Tab skips disabled controls, so a scan is made first to enable Next and to give the preview
    // its rows.
    ScanFixture(QStringLiteral("contacts.xlsx"));
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page));
    QWidget *start = Control<QWidget>("browse");
    start->setFocus();

    // Forward once round, then back the same way.
    QStringList forward;
    // The limit ends the loop if the focus never comes back to the start; the check after the loop
    // then fails instead of the test hanging.
    for (int step = 0; step < 30; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(QApplication::focusWidget()->objectName());
        if (QApplication::focusWidget() == start)
            break;
    }
    QCOMPARE(forward.constLast(), QStringLiteral("browse"));
    // Names those that must be reached, whatever else the round passes through; the message lists
    // the round actually taken.
    for (const char *name : {"standardMode", "advanceMode", "processFile", "preview", "help", "next", "exit"})
        QVERIFY2(forward.contains(QLatin1String(name)), qPrintable(forward.join(QLatin1Char(' '))));
    // A preview that passed Tab between its cells would appear several times in succession.
    QCOMPARE(forward.count(QStringLiteral("preview")), 1);

    QStringList backward;
    for (qsizetype step = 0; step < forward.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        // Put in front, so that the way back can be read in the same direction as the way forward.
        backward.prepend(QApplication::focusWidget()->objectName());
    }
    // If forward is a, b, c, browse, going back visits c, b, a, browse, which prepending turns
    // into browse, a, b, c. That is forward with its last entry moved to the front.
    QCOMPARE(backward, QStringList{"browse"} + forward.mid(0, forward.size() - 1));
}

// Follows the suggested header row through its whole life: offered after a scan, hidden where
// names are not read, taken, taken back, and forgotten with the next workbook.
void tst_SourcePage::rowAfterAPreambleShouldBeOfferedNotTaken()
{
    const QString connections = QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv");
    auto *note = Control<QLabel>("headerRowNote");
    auto *useRow = Control<QPushButton>("useHeaderRow");
    QVERIFY(!note->isVisible());
    QVERIFY(!useRow->isVisible());
    // A failed check inside the lambda leaves the lambda only, so the lines after the call still
    // run.
    const auto scanConnections = [&] {
        Choose(connections);
        const qsizetype before = prompts().Messages().size();
        Click("processFile");
        QVERIFY(WaitForMessages(int(before) + 1));
    };

    // Standard Mode still reads row 1: the note's first line is the one column.
    scanConnections();
    QCOMPARE(prompts().MessageTexts().constLast(), kScanDone);
    QCOMPARE(m_page->Preview().Columns(), QStringList{"Notes:"});
    // Rows are counted from 1, as the texts for the user do; 1 is the row read and 4 merely the
    // proposal.
    QCOMPARE(state().m_headerRow, 1u);
    QCOMPARE(state().m_suggestedHeaderRow, 4u);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("The rows above row 4 look like a note or a title, not column names."));
    QVERIFY(useRow->isVisible());
    QCOMPARE(useRow->text(), QStringLiteral("Use Row 4 as Header"));

    // Advance Mode without names reads no names: nothing to offer there.
    Click("advanceMode");
    // The offer is hidden, not withdrawn: switching the names on, or returning to Standard Mode,
    // brings it back without another scan.
    QVERIFY(!useRow->isVisible());
    Click("firstRowNames");
    QVERIFY(useRow->isVisible());
    Click("firstRowNames");
    Click("standardMode");
    QVERIFY(useRow->isVisible());
    scanConnections();

    // Taking the offer scans again from row 4.
    qsizetype before = prompts().Messages().size();
    // One press sets the row and scans, so Process File is not pressed again.
    Click("useHeaderRow");
    QVERIFY(WaitForMessages(int(before) + 1));
    QCOMPARE(prompts().MessageTexts().constLast(), kScanDone);
    const QStringList columns{"First Name", "Last Name", "URL", "Email Address", "Company", "Position", "Connected On"};
    QCOMPARE(m_page->Preview().Columns(), columns);
    QCOMPARE(Names(state().m_excelFields), columns);
    QCOMPARE(state().m_nRecordCount, 3);
    // The first two cells are enough to show that the records start right below the new header
    // row.
    QCOMPARE(RowText(m_page->Preview(), 0).section(QLatin1Char('|'), 0, 1), QStringLiteral("Anna|Berg"));
    QCOMPARE(state().m_headerRow, 4u);
    QCOMPARE(note->text(), QStringLiteral("Column names are read from row 4."));
    // The button now offers the way back, so a wrong suggestion can be undone with one press.
    QCOMPARE(useRow->text(), QStringLiteral("Use Row 1 as Header"));

    // And back: the offer stands until taken again.
    before = prompts().Messages().size();
    Click("useHeaderRow");
    QVERIFY(WaitForMessages(int(before) + 1));
    QCOMPARE(m_page->Preview().Columns(), QStringList{"Notes:"});
    QCOMPARE(state().m_headerRow, 1u);
    QCOMPARE(useRow->text(), QStringLiteral("Use Row 4 as Header"));

    // Another workbook starts from row 1 again, with nothing offered.
    before = prompts().Messages().size();
    // Taken once more so that row 4 is in force when the workbook changes; from row 1 the reset
    // below could not be seen.
    Click("useHeaderRow");
    QVERIFY(WaitForMessages(int(before) + 1));
    QCOMPARE(state().m_headerRow, 4u);
    Choose(FixturePath(QStringLiteral("contacts.xlsx")));
    // Already back at 1 before the new workbook is scanned, so choosing it does the reset.
    QCOMPARE(state().m_headerRow, 1u);
    QVERIFY(!note->isVisible());
    QVERIFY(!useRow->isVisible());
    ScanFixture(QStringLiteral("contacts.xlsx"));
    QVERIFY(!note->isVisible());
}

// A typed path is taken on Enter and on leaving the box. The two bad rows are a file that does not
// exist and a folder, which exists but cannot be read as a file.
void tst_SourcePage::typedPathShouldBeTakenOrNamedInAMessage_data()
{
    QTest::addColumn<QString>("typed"); // relative to the fixture folder unless absolute
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a workbook, Enter") << "contacts.xlsx" << true << true;
    QTest::newRow("a workbook, leaving the box") << "contacts.csv" << false << true;
    QTest::newRow("no such file") << "no such workbook.xlsx" << true << false;
    QTest::newRow("a folder") << "." << true << false;
}

void tst_SourcePage::typedPathShouldBeTakenOrNamedInAMessage()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(bool, taken);
    const QString fixtures = QFileInfo(FixturePath(QStringLiteral("contacts.xlsx"))).absolutePath();
    // Turns the typed text into a full path without leftovers such as "/.", so that it can be
    // compared with what the page stores and with what the message quotes.
    const QString path = QDir::cleanPath(QDir(fixtures).filePath(typed));
    QVERIFY(WaitUntilDrawn(m_page));
    m_page->activateWindow();
    // Leaving the box is noticed through the change of focus, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_page->window()));
    auto *box = Control<QLineEdit>("sourcePath");
    box->setFocus();
    QTest::keyClicks(box, path);
    // Return and the loss of focus both finish the editing of a line edit, so either must make the
    // page take the path.
    if (byEnter)
        QTest::keyClick(box, Qt::Key_Return);
    else
        Control<QPushButton>("browse")->setFocus();

    if (taken) {
        QCOMPARE(state().m_strExcelPath, path);
        QCOMPARE(box->text(), path);
        QVERIFY(Control<QPushButton>("processFile")->isEnabled());
        QCOMPARE(Control<QLineEdit>("status")->text(), kStatusProcess);
        // Enter went to the box only: no default button (Exit) was pressed.
        QVERIFY(prompts().Messages().isEmpty());
    } else {
        // A refused path is not kept: the box goes back to empty, as no workbook was chosen
        // before.
        QVERIFY(state().m_strExcelPath.isEmpty());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(prompts().MessageTexts(),
                 QStringList{QStringLiteral("\"%1\" is not a file that can be read.").arg(path)});
        QCOMPARE(prompts().Messages().constFirst().owner, m_page);
    }
}

// Walks through the ways a workbook arrives or goes, and checks that the line names the next step
// each time, including steps back to an earlier one.
void tst_SourcePage::statusLineShouldTellWhereThePageStands()
{
    auto *status = Control<QLineEdit>("status");
    QCOMPARE(status->text(), kStatusSelect);
    // Dropped: a workbook to scan.
    QVERIFY(DropUrls(m_page, {QUrl::fromLocalFile(FixturePath(QStringLiteral("contacts.xls")))}));
    QCOMPARE(status->text(), kStatusProcess);
    ScanFixture(QStringLiteral("contacts.xlsx"));
    QCOMPARE(status->text(), QStringLiteral("Click next to continue the process."));
    // Handed over by a second copy: another workbook to scan.
    wizard().OpenWorkbookFromOutside(FixturePath(QStringLiteral("contacts.csv")));
    // The workbook handed over replaces the scanned one, so the line returns from Next to Process
    // File.
    QCOMPARE(state().m_strExcelPath, FixturePath(QStringLiteral("contacts.csv")));
    QCOMPARE(status->text(), kStatusProcess);

    // Home from the export page: no workbook any more.
    ScanFixture(QStringLiteral("contacts.xlsx"));
    // Called directly; the mapping page exists as soon as the call returns.
    m_page->OnNext();
    QVERIFY(wizard().Mapping());
    AddPair(wizard().Mapping(), 0, 0);
    ControlOf<QPushButton>(wizard().Mapping(), "next")->click();
    QVERIFY(wizard().Export());
    ControlOf<QPushButton>(wizard().Export(), "home")->click();
    QVERIFY(m_page->isVisible());
    // Home starts the wizard afresh, so the line asks for a workbook again although one had been
    // scanned.
    QCOMPARE(status->text(), kStatusSelect);
}

// Scans the same file twice, first with the guessed encoding and then with the one chosen, and
// checks that the names can be read only the second time.
void tst_SourcePage::textFileShouldBeReadInTheEncodingChosen()
{
    // A Shift_JIS export without a byte-order mark: not UTF-8, so read as windows-1252 at first.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("names.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QStringEncoder shiftJis("Shift_JIS");
    // Qt's own converters do not cover this encoding; whether it is available depends on how Qt
    // was built.
    QVERIFY(shiftJis.isValid());
    file.write(shiftJis.encode(QStringLiteral("名前,メール\r\n山田太郎,yamada@example.jp\r\n")));
    file.close();

    auto *encoding = Control<QComboBox>("textEncoding");
    // Asks whether the box itself is hidden within the page, without depending on the page being
    // on the screen.
    QVERIFY(!encoding->isVisibleTo(m_page));
    Choose(path);
    QVERIFY(encoding->isVisibleTo(m_page));
    QCOMPARE(encoding->itemText(0), QStringLiteral("Detected"));
    QCOMPARE(TextEncodingChoice::DetectedEncoding(path), QStringLiteral("windows-1252"));
    encoding->showPopup();
    // The name of the guessed encoding is added when the list is opened; until then the entry
    // reads just "Detected".
    QCOMPARE(encoding->itemText(0), QStringLiteral("Detected (windows-1252)"));
    encoding->hidePopup();
    // Entry 0 is the detected encoding and -1 means not found, so a real choice has an index above
    // 0.
    for (const char *name : {"UTF-8", "UTF-16LE", "windows-1251", "ISO-8859-1", "Shift_JIS", "EUC-JP", "GB18030",
                             "Big5", "EUC-KR", "KOI8-R"})
        QVERIFY2(encoding->findData(QLatin1String(name)) > 0, name);
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    QVERIFY(m_page->Preview().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() != QStringLiteral("名前"));

    // Chosen: the scan goes, and the next one reads the names.
    encoding->setCurrentIndex(encoding->findData(QStringLiteral("Shift_JIS")));
    // Changing the index in code does not emit activated(), so the signal of a user's choice is
    // sent by hand.
    emit encoding->activated(encoding->currentIndex());
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    QCOMPARE(state().m_textEncoding, QStringLiteral("Shift_JIS"));
    prompts().Clear();
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    QCOMPARE(m_page->Preview().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("名前"));
    QCOMPARE(m_page->Preview().data(m_page->Preview().index(0, 0)).toString(), QStringLiteral("山田太郎"));

    // A workbook says its own encoding: no choice for it.
    Choose(FixturePath(QStringLiteral("contacts.xlsx")));
    QVERIFY(!encoding->isVisibleTo(m_page));
    // Choosing a workbook also clears the stored encoding, so the choice made for the text file
    // does not carry over.
    QVERIFY(state().m_textEncoding.isEmpty());
}

// The user can set the row without waiting for a suggestion: here it is chosen before the first
// scan, which then reads the names from row 4 straight away.
void tst_SourcePage::headerRowShouldBeChosenByNumber()
{
    // A connections export: a note, a blank row, then the column names in row 4.
    Choose(QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv"));
    auto *row = Control<QSpinBox>("headerRow");
    QCOMPARE(row->value(), 1);
    // Setting the value emits the box's change signal, so the state has the new row before the
    // next line reads it.
    row->setValue(4);
    QCOMPARE(state().m_headerRow, 4u);
    Click("processFile");
    QVERIFY(WaitForMessages(1));
    QCOMPARE(m_page->Preview().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("First Name"));
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    // Changed again: the scan goes; another workbook starts from row 1.
    row->setValue(3);
    // The preview's names came from row 4, so choosing row 3 makes the scan out of date and Next
    // must be disabled.
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    Choose(FixturePath(QStringLiteral("contacts.xlsx")));
    // The box and the state are reset together; if one of them stayed behind, the next scan would
    // not read the row shown.
    QCOMPARE(row->value(), 1);
    QCOMPARE(state().m_headerRow, 1u);
}

// The moc include that follows must stay in this file and below the class, because the class is
// declared here and not in a header.
LUMORA_GUI_TEST_MAIN(tst_SourcePage)
#include "tst_sourcepage.moc"
