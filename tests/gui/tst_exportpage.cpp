/*
 * Drives the export page through its controls and checks what it shows, which options it holds and
 * where the wizard goes next. Before each test init() walks a wizard from the source page over a
 * mapping page with three pairs to the export page, and cleanup() ends it and checks that the
 * pages are gone. Message boxes, folder choosers and opened addresses go through the scripted
 * prompts, so a test queues its answer before the click that asks for it and reads the record
 * afterwards. Leaving a page hides it first and deletes it later, which is why tests call
 * flushDeletes() before they expect a page pointer to be null.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>

#include "contact/fieldcatalogue.h"
#include "core/appinfo.h"
#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/helpfile.h"
#include "pages/mappingpage.h"
#include "pages/pagetexts.h"
#include "pages/previewmodel.h"
#include "pages/productsettings.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
const QString kFolderMessage = QStringLiteral("Please select valid folder path to continue the conversion process.");

// Ties the object name of a version's radio button to the value the options must hold while that
// button is checked.
struct Version {
    const char *name;
    VCardVersion version;
};
const Version kVersions[] = {
    {"version21", VCardVersion::V21}, {"version30", VCardVersion::V30}, {"version40", VCardVersion::V40}};
} // namespace

Q_DECLARE_METATYPE(FieldMappingList)

class tst_ExportPage : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldOpenWithTheDefaults();
    void versionChoicesShouldBeExclusive_data();
    void versionChoicesShouldBeExclusive();
    void folderChooser();
    void folderChooserCancelledShouldKeepThePath();
    void optionsShouldBeReadableFromAWorker();
    void convertRefusals_data();
    void convertRefusals();
    void backAndNextShouldGiveAFreshPageOverTheRowsAsTheyAreNow();
    void busyPageShouldRefuseToGo_data();
    void busyPageShouldRefuseToGo();
    void homeShouldPutTheWizardBackToItsStart();
    void exit_data();
    void exit();
    void closeCommandShouldAskAsExitDoes_data();
    void closeCommandShouldAskAsExitDoes();
    void doubleClickOnBackShouldGoBackOnePage();
    void enterAndEscapeShouldDoNothing_data();
    void enterAndEscapeShouldDoNothing();
    void helpMenuEntriesShouldDoAsOnEveryPage_data();
    void helpMenuEntriesShouldDoAsOnEveryPage();

private:
    // Searches the page m_page points to at the moment of the call, so a control fetched before
    // OpenExportPage() gives a new page must not be used after it.
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }
    // Sends a mouse press and release to the middle of the control, so a disabled button does not
    // react, as it would not for a user.
    void Click(const char *name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    void Map(int column, int field);
    void OpenExportPage();
    [[nodiscard]] QString CheckedVersions() const;
    static void SendClick(QWidget *target, ulong time, bool secondOfDouble);

    // The source page is held by a plain pointer and lives until endWizard(). The other two are
    // QPointers, which turn null when their page is deleted; the tests use that to prove the
    // deletion.
    SourcePage *m_source = nullptr;
    QPointer<MappingPage> m_mapping;
    QPointer<ExportPage> m_page;
};

// Adds the pairs 4-7, 0-0 and 2-8 in an order that is sorted neither by column nor by field, so a
// page that sorted them would not pass for one that keeps the row order.
void tst_ExportPage::init()
{
    QVERIFY(startWizard());
    m_source = wizard().Source();
    m_mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(m_mapping);
    Map(4, 7);
    Map(0, 0);
    Map(2, 8);
    OpenExportPage();
}

// Runs after failed tests too, so it must cope with a wizard left in any state a test can stop in.
void tst_ExportPage::cleanup()
{
    // A busy page refuses to close, so a flag left over from a test would keep the wizard from
    // ending.
    state().m_bBusy = false;
    // Cleared before the wizard ends, so that no dangling pointer to the source page remains.
    m_source = nullptr;
    // The result is kept and checked last, because a failing QVERIFY leaves the function;
    // endWizard() has then run whichever check fails.
    const QString left = endWizard();
    QVERIFY(!m_page);
    QVERIFY(!m_mapping);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// Delivers one click with timestamps of the caller's choosing, the release 60 ms after the press.
// With secondOfDouble a double-click event follows the press, both at the same time, as for the
// second click of a pair.
void tst_ExportPage::SendClick(QWidget *target, ulong time, bool secondOfDouble)
{
    const QPoint at = target->rect().center();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, ulong when) {
        // The press names the left button as held, while the release passes NoButton, since by
        // then nothing is held any more.
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(when);
        // sendEvent() delivers at once, so the target's handlers have run when SendClick()
        // returns.
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, time);
    if (secondOfDouble)
        send(QEvent::MouseButtonDblClick, Qt::LeftButton, time);
    send(QEvent::MouseButtonRelease, Qt::NoButton, time + 60);
}

// Adds a pair on the mapping page, not on the export page, which gets its pairs when it is opened;
// a pair added later needs OpenExportPage() to be seen there.
void tst_ExportPage::Map(int column, int field)
{
    AddPair(m_mapping, column, field);
}

// Needs a mapping page that is open and has at least one pair. A failing QVERIFY here leaves only
// this function, so a test that calls it midway asks currentTestFailed() before it touches m_page.
void tst_ExportPage::OpenExportPage()
{
    ControlOf<QPushButton>(m_mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    // Waits for the page to be drawn, so that the mouse clicks that follow meet a window that is
    // really up.
    QVERIFY(WaitUntilDrawn(m_page));
}

// Lists the names of all checked version buttons, separated by blanks. Two checked at once would
// read "version21 version30" and none would read as empty, so comparing with a single name also
// proves that the choice is exclusive.
QString tst_ExportPage::CheckedVersions() const
{
    QString checked;
    for (const Version &version : kVersions) {
        if (Control<QRadioButton>(version.name)->isChecked())
            checked += QLatin1String(version.name) + QLatin1Char(' ');
    }
    // Each name is added with a blank behind it; trimming drops the last one.
    return checked.trimmed();
}

// Pins down the page as a user first meets it: texts, tool tips, what is enabled, hidden or empty,
// and the options behind the controls.
void tst_ExportPage::shouldOpenWithTheDefaults()
{
    QCOMPARE(m_page->windowTitle(), AppInfo::kAppTitle);
    QCOMPARE(m_page->objectName(), QStringLiteral("exportPage"));
    QCOMPARE(PageWindowFault(m_page, wizard()), QString());
    QVERIFY(!m_mapping->isVisible());
    QVERIFY(!m_source->isVisible());

    const struct {
        const char *name;
        const char *text;
        const char *toolTip;
    } buttons[] = {
        {"browseFolder", "...", ""},
        {"help", "Help", "Help"},
        {"home", "Home", "Click Home button to get on first page."},
        {"back", "Back", "Go to previous page"},
        {"convert", "Convert", "Click convert button to process conversion."},
        {"exit", "Exit", "Close the application"},
    };
    // An empty tool tip in the table is checked like the others, so the browse button must have
    // none.
    for (const auto &button : buttons) {
        auto *control = Control<QPushButton>(button.name);
        QCOMPARE(control->text(), QLatin1String(button.text));
        QCOMPARE(control->toolTip(), QLatin1String(button.toolTip));
        QVERIFY(control->isEnabled());
    }
    QVERIFY(Control<QPushButton>("help")->menu());
    // Both buttons exist on the page but stay hidden, so this checks visibility and not absence.
    QVERIFY(!Control<QPushButton>("ok")->isVisible());
    QVERIFY(!Control<QPushButton>("cancel")->isVisible());
    QStringList groups;
    // findChildren() follows the order of the object tree, so the comparison below fixes the order
    // of the two group boxes as well as their titles.
    for (const QGroupBox *group : m_page->findChildren<QGroupBox *>())
        groups.append(group->title());
    QCOMPARE(groups, (QStringList{QStringLiteral("Export Output file:"), QStringLiteral("Select Vcard version:")}));

    QCOMPARE(Control<QCheckBox>("saveBlank")->text(), QStringLiteral("Save Blank Contacts"));
    QCOMPARE(Control<QCheckBox>("singleFile")->text(), QStringLiteral("Create Single file for all Contacts"));
    QVERIFY(!Control<QCheckBox>("saveBlank")->isChecked());
    QVERIFY(!Control<QCheckBox>("singleFile")->isChecked());
    QCOMPARE(Control<QRadioButton>("version21")->text(), QStringLiteral("VCard Version 2.1"));
    QCOMPARE(Control<QRadioButton>("version30")->text(), QStringLiteral("VCard Version 3.0"));
    QCOMPARE(Control<QRadioButton>("version40")->text(), QStringLiteral("VCard Version 4.0"));
    QCOMPARE(CheckedVersions(), QStringLiteral("version21"));
    for (const char *name : {"outputFolder", "blankCount", "processedCount"}) {
        QVERIFY(Control<QLineEdit>(name)->isReadOnly());
        QVERIFY(Control<QLineEdit>(name)->text().isEmpty());
    }
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());

    // The pairs in row order, as the mapping page showed them.
    QCOMPARE(m_page->m_mappings, (FieldMappingList{{4, 7}, {0, 0}, {2, 8}}));
    // The options of an untouched page equal a default-constructed ConversionOptions, which ties
    // the defaults of the struct to those of the controls.
    QCOMPARE(m_page->Options().Current(), ConversionOptions{});
    QVERIFY(prompts().Messages().isEmpty());
}

// Each row gives the buttons to click in turn and the one that must be checked at the end, which
// is the last one clicked.
void tst_ExportPage::versionChoicesShouldBeExclusive_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("checked");
    QTest::newRow("3.0") << QStringList{"version30"} << "version30";
    QTest::newRow("4.0 then 2.1") << QStringList{"version40", "version21"} << "version21";
    // A second click on the checked button must leave it checked, as a check box would not.
    QTest::newRow("2.1 clicked again") << QStringList{"version21", "version21"} << "version21";
    QTest::newRow("4.0 twice") << QStringList{"version40", "version40"} << "version40";
    QTest::newRow("every one") << QStringList{"version30", "version40", "version21", "version30"} << "version30";
}

// Compares the buttons first and then the options, so a button that changes without its option is
// caught too.
void tst_ExportPage::versionChoicesShouldBeExclusive()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, checked);
    for (const QString &name : clicks)
        Click(name.toLatin1().constData());
    QCOMPARE(CheckedVersions(), checked);
    for (const Version &version : kVersions) {
        // Only the entry of the expected button is compared. For "4.0 then 2.1" that is version21,
        // so the options must hold V21 and no longer V40.
        if (checked == QLatin1String(version.name))
            QCOMPARE(m_page->Options().Current().version, version.version);
    }
}

// The chosen folder must reach both the line edit and the options, and the chooser must be asked
// once, with its title, the desktop as start folder and the page as owner.
void tst_ExportPage::folderChooser()
{
    QTemporaryDir output;
    // The reply is queued first, because the click below asks for the folder before it returns.
    prompts().ChooseNextFolder(output.path());
    Click("browseFolder");
    QCOMPARE(Control<QLineEdit>("outputFolder")->text(), output.path());
    QCOMPARE(m_page->Options().Current().outputFolder, output.path());
    QCOMPARE(prompts().FolderRequests().size(), 1);
    QCOMPARE(prompts().FolderRequests().constFirst().first, QStringLiteral("Select output Folder"));
    QCOMPARE(prompts().FolderRequests().constFirst().second,
             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // It opens over the wizard, not at a fixed place of the screen.
    QCOMPARE(prompts().FolderOwners(), QList<const QWidget *>{m_page.data()});

    // The path cannot be typed in.
    auto *path = Control<QLineEdit>("outputFolder");
    // With the focus in the field, both added text and a deletion are tried, as a read-only field
    // has to ignore either.
    path->setFocus();
    QTest::keyClicks(path, QStringLiteral("/etc"));
    QTest::keyClick(path, Qt::Key_Backspace);
    QCOMPARE(path->text(), output.path());
}

// Chooses a folder, then opens the chooser again and leaves it without a choice.
void tst_ExportPage::folderChooserCancelledShouldKeepThePath()
{
    QTemporaryDir first;
    prompts().ChooseNextFolder(first.path());
    Click("browseFolder");
    // An empty path is how the chooser reports that it was cancelled; taking it over would wipe
    // the first choice.
    prompts().ChooseNextFolder(QString());
    Click("browseFolder");
    // Two requests show that the second chooser really opened; otherwise the unchanged path would
    // prove nothing.
    QCOMPARE(prompts().FolderRequests().size(), 2);
    QCOMPARE(Control<QLineEdit>("outputFolder")->text(), first.path());
    QCOMPARE(m_page->Options().Current().outputFolder, first.path());
}

// Reads the options from another thread, which must see what the controls on the GUI thread were
// last set to.
void tst_ExportPage::optionsShouldBeReadableFromAWorker()
{
    QTemporaryDir output;
    prompts().ChooseNextFolder(output.path());
    Click("browseFolder");
    Click("singleFile");
    Click("version40");
    ConversionOptions seen;
    // The capture takes the address of the options on the GUI thread, so the worker touches no
    // widget and only calls Current().
    std::thread worker([&, source = &m_page->Options()] { seen = source->Current(); });
    // Joining before the comparison makes the worker's write to seen complete and visible here.
    worker.join();
    // The two flags are the single file and the blank contacts, in that order: so far only
    // singleFile was clicked, hence true, false.
    QCOMPARE(seen, (ConversionOptions{output.path(), true, false, VCardVersion::V40}));

    // Turns blank contacts on and, with a second click, the single file off, so both flags swap
    // and the next worker must read false, true and V30.
    Click("saveBlank");
    Click("singleFile");
    Click("version30");
    std::thread later([&, source = &m_page->Options()] { seen = source->Current(); });
    later.join();
    QCOMPARE(seen, (ConversionOptions{output.path(), false, true, VCardVersion::V30}));
}

// Convert must refuse with one message in each row. The last row meets both reasons at once and
// expects the wait message, so being busy is looked at before the folder.
void tst_ExportPage::convertRefusals_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("no folder chosen") << false << "" << kFolderMessage;
    QTest::newRow("folder removed since") << false << "removed" << kFolderMessage;
    QTest::newRow("busy") << true << "existing" << PageTexts::kWaitMessage;
    QTest::newRow("busy, no folder") << true << "" << PageTexts::kWaitMessage;
}

// Brings the page into the state of the row, clicks Convert and checks that one message came,
// owned by the page, and that nothing was started.
void tst_ExportPage::convertRefusals()
{
    QFETCH(bool, busy);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QTemporaryDir root;
    // An empty folder column skips the chooser, so the page keeps the empty path it opened with.
    if (!folder.isEmpty()) {
        const QString path = QDir(root.path()).filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(path));
        prompts().ChooseNextFolder(path);
        Click("browseFolder");
        // The folder exists when it is chosen and is gone before Convert, so the page can only
        // refuse if it looks at the disk again on the click.
        if (folder == QLatin1String("removed"))
            QVERIFY(QDir(path).removeRecursively());
    }
    // Set only now, so the folder above is chosen on an idle page.
    state().m_bBusy = busy;
    Click("convert");
    QCOMPARE(prompts().MessageTexts(), QStringList{message});
    const Prompts::Message &shown = prompts().Messages().constFirst();
    QCOMPARE(shown.owner, m_page.data());
    QCOMPARE(shown.icon, Prompts::Icon::Information);
    QCOMPARE(shown.buttons, Prompts::Buttons::Ok);
    QVERIFY(m_page->isVisible());
    QVERIFY(!Control<QProgressBar>("progress")->isVisible());
    QVERIFY(QDir(root.path()).entryList(QDir::Files).isEmpty());
}

// Goes back, edits the pairs and comes forward again: the new page must take the pairs from the
// mapping page as they stand, not from the page before it.
void tst_ExportPage::backAndNextShouldGiveAFreshPageOverTheRowsAsTheyAreNow()
{
    QTemporaryDir output;
    prompts().ChooseNextFolder(output.path());
    Click("browseFolder");
    Click("saveBlank");
    Click("version40");

    Click("back");
    QVERIFY(m_mapping->isVisible());
    QVERIFY(!m_page->isVisible());
    // The wizard forgets the page at once, while the object itself lives on until the pending
    // deletions are carried out below.
    QVERIFY(wizard().Export() == nullptr);
    flushDeletes();
    QVERIFY(!m_page);
    QCOMPARE(m_mapping->Mappings(), (FieldMappingList{{4, 7}, {0, 0}, {2, 8}}));

    // A change on the mapping page: the first row goes, a new one comes last.
    QVERIFY(WaitUntilDrawn(m_mapping));
    auto *list = ControlOf<QTableWidget>(m_mapping, "pairs");
    // visualRect() is in the coordinates of the viewport, so the click has to go to the viewport
    // and not to the table around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    ControlOf<QPushButton>(m_mapping, "remove")->click();
    // With 4-7 removed, this pair joins behind 0-0 and 2-8, so the new page must hold 0-0, 2-8,
    // 5-22.
    Map(5, 22);
    OpenExportPage();
    // OpenExportPage() may have failed without ending this test, and m_page would then be null
    // below.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_page->m_mappings, (FieldMappingList{{0, 0}, {2, 8}, {5, 22}}));
    // The version and the folder are remembered choices; Save Blank is not.
    QCOMPARE(CheckedVersions(), QStringLiteral("version40"));
    QVERIFY(!Control<QCheckBox>("saveBlank")->isChecked());
    QCOMPARE(Control<QLineEdit>("outputFolder")->text(), output.path());
    // Starts from the defaults and changes only the folder and the version, so the comparison also
    // proves that no other option was carried over.
    ConversionOptions remembered;
    remembered.outputFolder = output.path();
    remembered.version = VCardVersion::V40;
    QCOMPARE(m_page->Options().Current(), remembered);
}

// Three ways to leave the page; each has to be turned down while the wizard is busy.
void tst_ExportPage::busyPageShouldRefuseToGo_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Back") << "back";
    QTest::newRow("Exit") << "exit";
    QTest::newRow("close command") << "close";
}

void tst_ExportPage::busyPageShouldRefuseToGo()
{
    QFETCH(QString, action);
    bool ended = false;
    // The source page's finished signal marks the end of the wizard, so it must not come here.
    connect(m_source, &QDialog::finished, this, [&] { ended = true; });
    state().m_bBusy = true;
    // This Yes should stay unused. If the page asked its exit question in spite of being busy, the
    // Yes would let it go and the checks below would fail.
    prompts().AnswerNext(Prompts::Answer::Yes);
    // close() reports whether the widget was closed, so a refusal is false.
    if (action == QLatin1String("close"))
        QVERIFY(!m_page->close());
    else
        Click(action.toLatin1().constData());
    QCOMPARE(prompts().MessageTexts(), QStringList{PageTexts::kWaitMessage});
    QCOMPARE(prompts().Messages().constFirst().owner, m_page.data());
    // Carries out pending deletions, so a page that was hidden or given up by mistake shows as a
    // null pointer in the next check.
    flushDeletes();
    QVERIFY(m_page);
    QVERIFY(m_page->isVisible());
    QVERIFY(!m_mapping->isVisible());
    QCOMPARE(wizard().Export(), m_page.data());
    QVERIFY(!ended);
    QVERIFY(prompts().OpenedUrls().isEmpty());
}

// Moves the wizard away from its start on all three pages, clicks Home and compares state and
// controls with a fresh start, then walks forward again.
void tst_ExportPage::homeShouldPutTheWizardBackToItsStart()
{
    // A wizard far from its start: Advance Mode with names, a second scan,
    // an output folder and options on this page.
    Click("back");
    ControlOf<QPushButton>(m_mapping, "back")->click();
    QVERIFY(WaitUntilDrawn(m_source));
    QTest::mouseClick(ControlOf<QRadioButton>(m_source, "advanceMode"), Qt::LeftButton);
    QTest::mouseClick(ControlOf<QCheckBox>(m_source, "firstRowNames"), Qt::LeftButton);
    m_mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(m_mapping);
    QCOMPARE(state().m_bFirstRowHasNames, true);
    // Advance Mode with the column count left at 1: one column.
    QCOMPARE(state().m_excelFields.size(), 1);
    // Column 0 is the only one there is, as the scan above yielded a single column.
    Map(0, 1);
    OpenExportPage();
    if (QTest::currentTestFailed())
        return;
    Click("singleFile");
    // A pointer of its own to the page of this walk, which stays valid as a check whatever
    // m_mapping is set to later.
    QPointer<MappingPage> mapping = m_mapping;

    Click("home");
    QVERIFY(m_source->isVisible());
    QVERIFY(!m_page->isVisible());
    QVERIFY(!mapping->isVisible());
    // Home drops the mapping page as well, not only the export page; both are deleted just below.
    QVERIFY(wizard().Mapping() == nullptr);
    flushDeletes();
    QVERIFY(!m_page);
    QVERIFY(!mapping);

    // The wizard state as it is at start-up.
    WizardState start;
    // The expected values come from ResetToStart() itself, so they follow any change to the start
    // state. The field count is checked against the catalogue too, so an empty list on both sides
    // cannot pass.
    start.ResetToStart();
    QCOMPARE(state().m_strExcelPath, start.m_strExcelPath);
    QCOMPARE(state().m_bAdvanceMode, start.m_bAdvanceMode);
    QCOMPARE(state().m_bFirstRowHasNames, start.m_bFirstRowHasNames);
    QCOMPARE(state().m_nColumnCount, start.m_nColumnCount);
    QCOMPARE(state().m_excelFields, start.m_excelFields);
    QCOMPARE(state().m_vcardFields, start.m_vcardFields);
    QCOMPARE(state().m_vcardFields.size(), FieldCatalogue::kFieldCount);
    QCOMPARE(state().m_nRecordCount, start.m_nRecordCount);
    QVERIFY(!state().m_bBusy);

    // The source page's controls.
    QCOMPARE(m_source->Preview().rowCount(), 0);
    QCOMPARE(m_source->Preview().columnCount(), 0);
    for (const char *name : {"sourcePath", "columnCount", "recordCount"})
        QVERIFY2(ControlOf<QLineEdit>(m_source, name)->text().isEmpty(), name);
    // With no source path there is nothing to process and nothing to go on with, so both buttons
    // must be off again.
    QVERIFY(!ControlOf<QPushButton>(m_source, "processFile")->isEnabled());
    QVERIFY(!ControlOf<QPushButton>(m_source, "next")->isEnabled());
    QVERIFY(ControlOf<QRadioButton>(m_source, "standardMode")->isChecked());
    QVERIFY(!ControlOf<QRadioButton>(m_source, "advanceMode")->isChecked());
    QVERIFY(!ControlOf<QLineEdit>(m_source, "columnCount")->isEnabled());
    QVERIFY(!ControlOf<QCheckBox>(m_source, "firstRowNames")->isEnabled());
    QVERIFY(!ControlOf<QCheckBox>(m_source, "firstRowNames")->isChecked());
    QVERIFY(prompts().Messages().isEmpty());

    // And the wizard walks again from there.
    m_mapping = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(m_mapping);
    // The full count shows that the pair made before Home has left no gap in the fields on offer.
    QCOMPARE(ControlOf<QComboBox>(m_mapping, "fields")->count(), FieldCatalogue::kFieldCount);
}

// The answers to the exit question; the close command test uses the same rows.
void tst_ExportPage::exit_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

// No must leave the page as it was, while Yes ends the whole wizard and not just this page.
void tst_ExportPage::exit()
{
    QFETCH(bool, yes);
    bool ended = false;
    connect(m_source, &QDialog::finished, this, [&] { ended = true; });
    // Queued before the click, which asks the question and acts on the answer before it returns.
    prompts().AnswerNext(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
    Click("exit");

    QVERIFY2(SawOnlyTheExitQuestion(prompts(), m_page), qPrintable(prompts().MessageTexts().join(' ')));
    QCOMPARE(ended, yes);
    if (!yes) {
        QVERIFY(m_page->isVisible());
        QVERIFY(prompts().OpenedUrls().isEmpty());
        return;
    }
    // Leaving through Exit counts as a regular end, so the dialog result is Accepted and not
    // Rejected.
    QCOMPARE(m_source->result(), int(QDialog::Accepted));
    QVERIFY(wizard().Mapping() == nullptr);
    // Has to run before flushDeletes(): the pages are hidden by now but still exist, and
    // afterwards the first two pointers are null.
    for (QWidget *page : std::initializer_list<QWidget *>{m_page, m_mapping, m_source})
        QVERIFY(!page->isVisible());
    flushDeletes();
    QVERIFY(!m_page);
    QVERIFY(!m_mapping);
    const QString homepage = QString::fromUtf8(ProductSettings::kHomepageUrl);
    // Where the product names a homepage, exactly that address is opened on the way out; where it
    // names none, nothing may be opened.
    QCOMPARE(prompts().OpenedUrls(), homepage.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(homepage)});
}

void tst_ExportPage::closeCommandShouldAskAsExitDoes_data()
{
    exit_data();
}

// Closes the window as a window manager would, which must lead to the same question and the same
// two outcomes as the Exit button.
void tst_ExportPage::closeCommandShouldAskAsExitDoes()
{
    QFETCH(bool, yes);
    bool ended = false;
    connect(m_source, &QDialog::finished, this, [&] { ended = true; });
    prompts().AnswerNext(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
    // close() returns true only if the page accepted it, so its result equals the answer: true for
    // Yes, false for No.
    QCOMPARE(m_page->close(), yes);
    QVERIFY2(SawOnlyTheExitQuestion(prompts(), m_page), qPrintable(prompts().MessageTexts().join(' ')));
    QCOMPARE(ended, yes);
    if (!yes) {
        QVERIFY(m_page->isVisible());
        QCOMPARE(wizard().Export(), m_page.data());
        QVERIFY(prompts().OpenedUrls().isEmpty());
        return;
    }
    const QString homepage = QString::fromUtf8(ProductSettings::kHomepageUrl);
    QCOMPARE(prompts().OpenedUrls(), homepage.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(homepage)});
    QVERIFY(wizard().Mapping() == nullptr);
    for (QWidget *page : std::initializer_list<QWidget *>{m_page, m_mapping, m_source})
        QVERIFY(!page->isVisible());
    flushDeletes();
    QVERIFY(!m_page);
}

// The second half of a double-click on Back lands on the page shown by the first half. It must be
// swallowed there, or one double-click would go back two pages.
void tst_ExportPage::doubleClickOnBackShouldGoBackOnePage()
{
    QPushButton *exportBack = Control<QPushButton>("back");
    QPushButton *mappingBack = ControlOf<QPushButton>(m_mapping, "back");
    // The page that Back shows has its own Back under the pointer.
    QCOMPARE(m_mapping->mapFromGlobal(exportBack->mapToGlobal(exportBack->rect().center())),
             mappingBack->mapTo(m_mapping.data(), mappingBack->rect().center()));

    // As a window system delivers a double-click: press, release, then
    // press, double-click, release, the second click 150 ms after the first.
    const ulong start = ulong(QTest::lastMouseTimestamp) + 1000;
    // The times begin 1000 ms after the last mouse event QTest sent, so this click cannot be taken
    // for the second half of an earlier one.
    SendClick(exportBack, start, false);
    QVERIFY(m_mapping->isVisible());
    QVERIFY(WaitUntilDrawn(m_mapping));
    // Sent to the mapping page's button, since that page now lies under the pointer.
    SendClick(mappingBack, start + 150, true);
    QVERIFY(m_mapping->isVisible());
    QVERIFY(!m_source->isVisible());
    // The three pairs from init() are still there, so the swallowed click did not change the
    // mapping either.
    QCOMPARE(m_mapping->Mappings().size(), 3);
    QVERIFY(prompts().Messages().isEmpty());

    // A click of its own, later, goes back.
    SendClick(mappingBack, start + 150 + ulong(QApplication::doubleClickInterval()) + 100, false);
    // The last press came the double-click interval plus 100 ms after the one before. With an
    // interval of 400 ms that is start + 650, and as the earlier release was at start + 210, even
    // the gap from there, 440 ms, exceeds the interval.
    QVERIFY(m_source->isVisible());
    QVERIFY(wizard().Mapping() == nullptr);
    // Moves QTest's own clock past the times made up here, so that its next clicks do not lie
    // before them. With an interval of 400 ms the last release was at start + 710.
    QTest::lastMouseTimestamp = int(start + 2000);
}

// Pairs each key with a control that has the focus, including buttons whose action would be plain
// to see if the key set it off.
void tst_ExportPage::enterAndEscapeShouldDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("focus");
    QTest::newRow("Return on Convert") << int(Qt::Key_Return) << QByteArray("convert");
    QTest::newRow("Enter on Home") << int(Qt::Key_Enter) << QByteArray("home");
    QTest::newRow("Return on Exit") << int(Qt::Key_Return) << QByteArray("exit");
    QTest::newRow("Escape on Back") << int(Qt::Key_Escape) << QByteArray("back");
    QTest::newRow("Escape on the path") << int(Qt::Key_Escape) << QByteArray("outputFolder");
    QTest::newRow("Return on ...") << int(Qt::Key_Return) << QByteArray("browseFolder");
}

// By default a QDialog presses a button on Return or Enter and closes on Escape; this page must do
// neither.
void tst_ExportPage::enterAndEscapeShouldDoNothing()
{
    QFETCH(int, key);
    QFETCH(QByteArray, focus);
    QWidget *target = Control<QWidget>(focus.constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    // Home or Back set off by mistake would delete the page later, so the deletions are carried
    // out before m_page is checked.
    flushDeletes();
    QVERIFY(m_page);
    QVERIFY(m_page->isVisible());
    // Convert would complain about the missing folder and Exit would ask its question, so an empty
    // record rules out both; the next line does the same for the browse button.
    QVERIFY(prompts().Messages().isEmpty());
    QVERIFY(prompts().FolderRequests().isEmpty());
}

// The rows are shared, and they supply the "command" column that the test fetches.
void tst_ExportPage::helpMenuEntriesShouldDoAsOnEveryPage_data()
{
    AddHelpMenuRows();
}

void tst_ExportPage::helpMenuEntriesShouldDoAsOnEveryPage()
{
    QFETCH(QString, command);
    // The helper returns a description of what went wrong, empty when nothing did, so a failure
    // prints the reason.
    const QString fault = HelpEntryFault(m_page, prompts(), command);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

LUMORA_GUI_TEST_MAIN(tst_ExportPage)
#include "tst_exportpage.moc"
