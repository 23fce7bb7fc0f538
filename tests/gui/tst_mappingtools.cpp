/*
 * Drives the wizard's mapping page through its own buttons and checks how columns get paired with
 * contact fields: by name, by hand and from a saved mapping file. init opens a wizard on the same
 * export for each test, and cleanup ends it and fails if endWizard returns a text. The prompts
 * object hands out the file paths queued in advance and records the messages and choosers that the
 * page asks for. A test therefore queues its answer first, clicks, and then reads the table, the
 * prompts and the wizard state. InvariantsBroken compares the page's rows with that state.
 */
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "contact/fieldtable.h"
#include "guitestmain.h"
#include "mapping/mappingfile.h"
#include "pages/exportpage.h"
#include "pages/mappingmessages.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// The columns of address_book_export.csv: an address book's export style.
const QString kExport = QStringLiteral("address_book_export.csv");
// The phone's value and the column of its kind are one row.
const QStringList kMatchedRows{"Name>Full Name",
                               "Given Name>FirstName",
                               "Family Name>Last Name",
                               "Phone 1 - Value (kind from Phone 1 - Type)>Custom Phone",
                               "E-mail 1 - Value>Email Address",
                               "Notes>Notes"};
// Six rows but seven columns: the phone row uses both "Phone 1 - Value" and "Phone 1 - Type". The
// eighth column, "Custom Label", stays free.
const QString kMatchedMessage =
    QStringLiteral("Matched 7 columns by name. The other column is for you to pair with Add.");

// Joins the two cells of each row as "column>field", in table order, so a comparison also checks
// the order of the rows. The first cell includes the "(kind from ...)" note when the row has a
// kind column.
QStringList RowTexts(const QTableWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        rows.append(list->item(row, 0)->text() + QLatin1Char('>') + list->item(row, 1)->text());
    return rows;
}

// Keeps the order of the entries, so comparing the result checks the order offered as well as the
// names.
QStringList ChoiceTexts(const QComboBox *choices)
{
    QStringList texts;
    for (int i = 0; i < choices->count(); ++i)
        texts.append(choices->itemText(i));
    return texts;
}

// Has to return void, because QVERIFY and QCOMPARE leave the function with a plain return when
// they fail.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

// Match by Name, Save Mapping... and Load Mapping... on the mapping page.
class tst_MappingTools : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newButtonsShouldCarryNamesPicturesAndTips();
    void matchByNameShouldPairFreeColumnsAsAddWould();
    void matchByNameShouldLeaveTheUsersRowsAndFieldsAlone();
    void matchByNameWithNothingLeftShouldChangeNothing();
    void savedMappingShouldLoadOnAFreshPage();
    void loadShouldSayWhatDidNotFit();
    void damagedOrForeignFileShouldChangeNothing_data();
    void damagedOrForeignFileShouldChangeNothing();
    void saveWithoutRowsShouldAskForNoFile();
    void cancelledChoosersShouldDoNothing();
    void saveFailureShouldBeTold();
    void nextShouldFollowTheMatchedRows();
    void matchByNameShouldPairNothingAboveAPreamblesEnd();

private:
    // Looks the control up on the page that m_page holds at the moment. Tests that go back and
    // open another page must fetch their controls again, since the old ones go away with the old
    // page.
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }
    // Sends a mouse event instead of calling the page directly, so a disabled button does not
    // react, just as for a user.
    void Click(const char *name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    [[nodiscard]] QStringList Rows() const { return RowTexts(Control<QTableWidget>("pairs")); }
    // Marks exactly on the entries the rows use, each entry used once, Next
    // enabled exactly while there is a row, choices offering the rest.
    [[nodiscard]] QString InvariantsBroken() const;

    // Borrowed from the wizard: set in init and cleared in cleanup before the wizard ends.
    SourcePage *m_source = nullptr;
    // A QPointer turns null when the page is destroyed. Tests that go back wait for exactly that
    // before they open the next page.
    QPointer<MappingPage> m_page;
    // A new folder for each test, removed with its contents on reset, so no mapping file is left
    // for the next test to find.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_MappingTools::init()
{
    // Made before the wizard starts and released after it ends, so the folder outlives the pages
    // that read and write in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(startWizard());
    m_source = wizard().Source();
    m_page = OpenMappingPage(wizard(), prompts(), kExport);
    QVERIFY(m_page);
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void tst_MappingTools::cleanup()
{
    m_source = nullptr;
    const QString left = endWizard();
    m_dir.reset();
    // Checked last, because a failing QVERIFY2 returns at once and would skip the steps below it.
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// Returns a description of the first broken rule, or an empty string when all hold. Callers
// compare it with QString(), so a failing test prints which rule broke. The rows from Mappings()
// are taken as given, and the marks, the Next button and the choices are measured against them.
QString tst_MappingTools::InvariantsBroken() const
{
    const FieldMappingList pairs = m_page->Mappings();
    QList<int> columns;
    QList<int> fields;
    QList<int> kindColumns; // a value's kind column may serve the parts of one address
    for (const FieldMapping &pair : pairs) {
        // A column may be the value of one row only, and may not be a value in one row and a kind
        // in another. Two rows may share a kind column, so that case is not reported. A field may
        // repeat only if TakesSeveralColumns accepts it.
        if (columns.contains(pair.nExcelField) || kindColumns.contains(pair.nExcelField) ||
            columns.contains(pair.nLabelColumn) ||
            (fields.contains(pair.nVcardField) && !TakesSeveralColumns(Field(pair.nVcardField))))
            return QStringLiteral("an entry is used by two rows");
        columns.append(pair.nExcelField);
        // A negative nLabelColumn means that the row has no kind column.
        if (pair.nLabelColumn >= 0)
            kindColumns.append(pair.nLabelColumn);
        fields.append(pair.nVcardField);
    }
    QStringList freeColumns;
    for (int i = 0; i < state().m_excelFields.size(); ++i) {
        // A column is marked when a row uses it either way. With the phone row present, both
        // "Phone 1 - Value" and "Phone 1 - Type" must be marked; once it is removed, neither may
        // be.
        if (state().m_excelFields[i].bMapped != (columns.contains(i) || kindColumns.contains(i)))
            return QStringLiteral("column mark %1 is wrong").arg(i);
        if (!state().m_excelFields[i].bMapped)
            freeColumns.append(state().m_excelFields[i].strName);
    }
    QStringList freeFields;
    for (int i = 0; i < state().m_vcardFields.size(); ++i) {
        // A field that takes several columns must stay unmarked even while rows use it, so it also
        // stays among the offered fields for another column. Other fields are marked exactly while
        // a row uses them.
        if (state().m_vcardFields[i].bMapped != (fields.contains(i) && !TakesSeveralColumns(Field(i))))
            return QStringLiteral("field mark %1 is wrong").arg(i);
        if (!state().m_vcardFields[i].bMapped)
            freeFields.append(state().m_vcardFields[i].strName);
    }
    if (Control<QPushButton>("next")->isEnabled() != !pairs.isEmpty())
        return QStringLiteral("Next does not follow the rows");
    // The free names were gathered in the order of the state's lists, so the choices must keep
    // that order too.
    if (ChoiceTexts(Control<QComboBox>("columns")) != freeColumns ||
        ChoiceTexts(Control<QComboBox>("fields")) != freeFields)
        return QStringLiteral("the choices do not offer exactly the free entries");
    // An index of -1 means nothing is selected. A test that leaves a choice selected on purpose
    // cannot use this method.
    if (Control<QComboBox>("columns")->currentIndex() != -1 || Control<QComboBox>("fields")->currentIndex() != -1)
        return QStringLiteral("a choice is left selected");
    return {};
}

void tst_MappingTools::newButtonsShouldCarryNamesPicturesAndTips()
{
    const struct {
        const char *name;
        QString text;
        QString tip;
    } buttons[] = {
        {"matchByName", QStringLiteral("Match by Name"),
         QStringLiteral("Pair the free columns with fields by their names")},
        {"saveMapping", QStringLiteral("Save Mapping\u2026"),
         QStringLiteral("Save the pairs for the next sheet of this kind")},
        {"loadMapping", QStringLiteral("Load Mapping\u2026"),
         QStringLiteral("Pair the columns as a saved mapping says")},
    };
    for (const auto &button : buttons) {
        auto *control = Control<QPushButton>(button.name);
        QCOMPARE(control->text(), button.text);
        QCOMPARE(control->toolTip(), button.tip);
        QVERIFY(!control->icon().isNull());
        // Enabled although no row exists yet: a click on Save Mapping is then answered with a
        // message, as saveWithoutRowsShouldAskForNoFile checks.
        QVERIFY(control->isEnabled());
    }
}

void tst_MappingTools::matchByNameShouldPairFreeColumnsAsAddWould()
{
    Click("matchByName");
    QCOMPARE(Rows(), kMatchedRows);
    QCOMPARE(InvariantsBroken(), QString());
    QCOMPARE(prompts().MessageTexts(), QStringList{kMatchedMessage});
    // "Phone 1 - Type" is missing here too, although it has no row of its own, because the phone
    // row holds it as its kind column.
    QCOMPARE(ChoiceTexts(Control<QComboBox>("columns")), (QStringList{"Custom Label"}));

    // The rows are ordinary rows: Remove gives the entries back.
    Control<QTableWidget>("pairs")->selectRow(0);
    // Frees "Name" and "Full Name". The check of the invariants below proves that both marks are
    // cleared and both entries are offered again.
    Click("remove");
    QCOMPARE(Rows(), kMatchedRows.mid(1));
    QCOMPARE(InvariantsBroken(), QString());
}

void tst_MappingTools::matchByNameShouldLeaveTheUsersRowsAndFieldsAlone()
{
    // The user pairs "Given Name" with "Full Name" first; "Name" then finds
    // its field taken and stays free, and the user's row stays first.
    auto *columns = Control<QComboBox>("columns");
    auto *fields = Control<QComboBox>("fields");
    columns->setCurrentIndex(columns->findText(QStringLiteral("Given Name")));
    fields->setCurrentIndex(fields->findText(QStringLiteral("Full Name")));
    Click("add");
    // Drops whatever was recorded so far, so the comparison below sees only the message of Match
    // by Name.
    prompts().Clear();

    Click("matchByName");
    QCOMPARE(Rows(), (QStringList{"Given Name>Full Name", "Family Name>Last Name",
                                  "Phone 1 - Value (kind from Phone 1 - Type)>Custom Phone",
                                  "E-mail 1 - Value>Email Address", "Notes>Notes"}));
    QCOMPARE(InvariantsBroken(), QString());
    // Four new rows use five columns, the phone row taking two. "Name" and "Custom Label" are the
    // two left over; the user's own "Given Name" is counted in neither number.
    QCOMPARE(prompts().MessageTexts(),
             QStringList{"Matched 5 columns by name. The other 2 columns are for you to pair with Add."});
}

void tst_MappingTools::matchByNameWithNothingLeftShouldChangeNothing()
{
    Click("matchByName");
    prompts().Clear();
    auto *columns = Control<QComboBox>("columns");
    columns->setCurrentIndex(0); // the one column left
    QCOMPARE(columns->currentText(), QStringLiteral("Custom Label"));
    Click("matchByName");
    // InvariantsBroken is left out here, since it would report the choice that is still selected.
    QCOMPARE(Rows(), kMatchedRows);
    QCOMPARE(prompts().MessageTexts(),
             QStringList{"No column name matches a free contact field. Pair the columns yourself with Add."});
    // Nothing was added, so a choice the user made stays.
    QCOMPARE(columns->currentIndex(), 0);
}

void tst_MappingTools::savedMappingShouldLoadOnAFreshPage()
{
    Click("matchByName");
    const QString path = m_dir->filePath(QStringLiteral("export.json"));
    prompts().Clear();
    prompts().ChooseNextSaveFile(path);
    Click("saveMapping");
    // The filter is recorded when the chooser is asked for, so one entry shows that it was opened
    // once, with the mapping filter. A successful save gives no message.
    QCOMPARE(prompts().SaveFileFilters(), QStringList{MappingFile::kFileFilter});
    QVERIFY(prompts().MessageTexts().isEmpty());
    QString sheet;
    // Read back without the page, so an error in saving cannot be hidden by a matching error in
    // loading.
    const Expected<SavedMapping, QString> saved = ReadMappingFile(path, &sheet);
    QVERIFY(saved.HasValue());
    QCOMPARE(saved.Value().size(), 6);
    // A text file is one sheet, named as the file.
    QCOMPARE(sheet, QStringLiteral("address_book_export"));
    // The fourth row is the phone. The file names its kind column by the header, which lets
    // loading restore the pair of columns as one row.
    QCOMPARE(saved.Value().at(3),
             (SavedPair{"Phone 1 - Value", "Custom Phone", 0, QString(), QStringLiteral("Phone 1 - Type")}));
    QCOMPARE(saved.Value().constFirst(), (SavedPair{"Name", "Full Name"}));

    // Back, then Next: the same rows for the same sheet; removed, a page without rows.
    const QStringList rows = Rows();
    Click("back");
    // Carries out pending deleteLater calls now instead of waiting for the event loop, before the
    // source page is asked to go on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_source->OnNext();
    m_page = wizard().Mapping();
    QVERIFY(m_page);
    QVERIFY(WaitUntilDrawn(m_page));
    QCOMPARE(Rows(), rows);
    // Empties the page first, so the rows compared after loading can come only from the file.
    Control<QTableWidget>("pairs")->selectAll();
    Click("remove");
    QVERIFY(Rows().isEmpty());

    prompts().Clear();
    prompts().ChooseNextFile(path);
    Click("loadMapping");
    QCOMPARE(prompts().FileFilters(), QStringList{MappingFile::kFileFilter});
    QCOMPARE(Rows(), kMatchedRows);
    QCOMPARE(InvariantsBroken(), QString());
    QCOMPARE(prompts().MessageTexts(), QStringList{"Loaded all 6 pairs of the mapping."});
}

void tst_MappingTools::loadShouldSayWhatDidNotFit()
{
    // "Notes" is already paired by the user.
    auto *columns = Control<QComboBox>("columns");
    auto *fields = Control<QComboBox>("fields");
    columns->setCurrentIndex(columns->findText(QStringLiteral("Notes")));
    fields->setCurrentIndex(fields->findText(QStringLiteral("Profession")));
    Click("add");

    const QString path = m_dir->filePath(QStringLiteral("other.json"));
    // Each pair meets a different case. The phone and "Family Name" fit; "Fax" is not in the
    // sheet; the column "Notes" and the field "Profession" are both taken by the user's row. That
    // makes 2 of 5.
    QCOMPARE(WriteMappingFile(path, SavedMapping{{"Phone 1 - Value", "Mobile Number"},
                                                 {"Fax", "Business Fax"},
                                                 {"Notes", "Notes"},
                                                 {"Given Name", "Profession"},
                                                 {"Family Name", "Last Name"}}),
             QString());
    prompts().Clear();
    prompts().ChooseNextFile(path);
    Click("loadMapping");
    // Loading adds below the user's row and keeps the file's order. The phone row shows no kind
    // note, because its saved pair names no kind column.
    QCOMPARE(Rows(), (QStringList{"Notes>Profession", "Phone 1 - Value>Mobile Number", "Family Name>Last Name"}));
    QCOMPARE(InvariantsBroken(), QString());
    QCOMPARE(prompts().MessageTexts(),
             QStringList{"Loaded 2 of the 5 pairs of the mapping.\n\nThese did not fit this sheet:\n"
                         "\"Fax\" to \"Business Fax\": the sheet has no such column\n"
                         "\"Notes\" to \"Notes\": the column is already paired\n"
                         "\"Given Name\" to \"Profession\": the field is already paired"});
}

// The first case breaks off inside a key, so it is not valid JSON although it starts like a
// mapping file. The second is valid JSON but lacks the format entry. Each must give its own
// message.
void tst_MappingTools::damagedOrForeignFileShouldChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged") << QByteArray("{\"format\": \"Tessmark Lumora column mapping\", \"version\": 1, \"pa")
                             << "The mapping file is damaged";
    QTest::newRow("foreign") << QByteArray("{\"columns\": [\"Name\"]}")
                             << "The file is not a column mapping saved by this program.";
}

void tst_MappingTools::damagedOrForeignFileShouldChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Click("matchByName");
    // Removes the "E-mail 1 - Value" row, so the page holds used and free entries alike. A load
    // that cleared or set marks before rejecting the file would then show up in the comparisons
    // below.
    Control<QTableWidget>("pairs")->selectRow(4);
    Click("remove");
    const QStringList rowsBefore = Rows();
    // Copies of the whole lists, marks included, since the table alone would not show a changed
    // mark.
    const FieldList columnsBefore = state().m_excelFields;
    const FieldList fieldsBefore = state().m_vcardFields;

    const QString path = m_dir->filePath(QStringLiteral("bad.json"));
    WriteFile(path, bytes);
    prompts().Clear();
    prompts().ChooseNextFile(path);
    Click("loadMapping");
    QCOMPARE(prompts().MessageTexts().size(), 1);
    QVERIFY2(prompts().MessageTexts().constFirst().contains(message), qPrintable(prompts().MessageTexts().join("")));
    QVERIFY(prompts().MessageTexts().constFirst().contains(path));
    QCOMPARE(Rows(), rowsBefore);
    QCOMPARE(state().m_excelFields, columnsBefore);
    QCOMPARE(state().m_vcardFields, fieldsBefore);
    QCOMPARE(InvariantsBroken(), QString());
}

void tst_MappingTools::saveWithoutRowsShouldAskForNoFile()
{
    // A path is queued although no chooser should open. If the page asked for one after all, the
    // recorded filter and the written file would give it away.
    prompts().ChooseNextSaveFile(m_dir->filePath(QStringLiteral("empty.json")));
    Click("saveMapping");
    QVERIFY(prompts().SaveFileFilters().isEmpty());
    QCOMPARE(prompts().MessageTexts(), QStringList{"There are no pairs to save yet."});
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("empty.json"))));
}

void tst_MappingTools::cancelledChoosersShouldDoNothing()
{
    Click("matchByName");
    prompts().Clear();
    // No path was queued in this test, which stands for a user who cancels. The counts below show
    // that both choosers did open, so the missing messages and the empty folder are the result of
    // cancelling.
    Click("saveMapping");
    Click("loadMapping");
    QCOMPARE(prompts().SaveFileFilters().size(), 1);
    QCOMPARE(prompts().FileFilters().size(), 1);
    QVERIFY(prompts().MessageTexts().isEmpty());
    QCOMPARE(Rows(), kMatchedRows);
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void tst_MappingTools::saveFailureShouldBeTold()
{
    Click("matchByName");
    prompts().Clear();
    // The folder in this path does not exist, so the file cannot be created there. The message has
    // to name the full path, and the rows must survive the failure.
    const QString path = m_dir->filePath(QStringLiteral("no such folder/export.json"));
    prompts().ChooseNextSaveFile(path);
    Click("saveMapping");
    QCOMPARE(prompts().MessageTexts().size(), 1);
    QVERIFY(prompts().MessageTexts().constFirst().startsWith(
        QStringLiteral("The mapping file \"%1\" cannot be written").arg(path)));
    QCOMPARE(Rows(), kMatchedRows);
}

void tst_MappingTools::nextShouldFollowTheMatchedRows()
{
    Click("matchByName");
    prompts().Clear();
    Click("next");
    // A name field is among the matched rows: no question.
    QVERIFY(prompts().MessageTexts().isEmpty());
    QVERIFY(wizard().Export());
    QTRY_VERIFY(wizard().Export()->isVisible());
    // The mapping page still exists behind the export page and keeps its six rows.
    QCOMPARE(m_page->Mappings().size(), kMatchedRows.size());
}

void tst_MappingTools::matchByNameShouldPairNothingAboveAPreamblesEnd()
{
    Click("back"); // Back, to scan LinkedIn's export with its note on top
    // Waits until the old page is really gone; only then can m_page be given the new one.
    QTRY_VERIFY(!m_page);
    m_page = OpenMappingPage(wizard(), prompts(),
                             QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv"));
    QVERIFY(m_page);
    QVERIFY(WaitUntilDrawn(m_page));
    Click("matchByName");
    QCOMPARE(Rows(), QStringList());
    // The argument is the row where the real header stands, the same 4 that is set as the header
    // row further down.
    QCOMPARE(prompts().MessageTexts(), QStringList{PreambleMessage(4)});
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    QCOMPARE(InvariantsBroken(), QString());

    // From the row the source page offers, the same sheet pairs as usual.
    Click("back");
    QTRY_VERIFY(!m_page);
    // Has to be set before OpenMappingPage, because the sheet is scanned again on the way to the
    // page and the column names come from that scan.
    state().m_headerRow = 4; // what "Use Row 4 as Header" sets before it scans again
    prompts().Clear();
    m_page = OpenMappingPage(wizard(), prompts(),
                             QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv"));
    QVERIFY(m_page);
    QVERIFY(WaitUntilDrawn(m_page));
    Click("matchByName");
    QCOMPARE(Rows(), (QStringList{"First Name>FirstName", "Last Name>Last Name", "URL>WebPage Address",
                                  "Email Address>Email Address", "Company>Company", "Position>Job Title"}));
    QCOMPARE(prompts().MessageTexts(),
             QStringList{"Matched 6 columns by name. The other column is for you to pair with Add."});
}

LUMORA_GUI_TEST_MAIN(tst_MappingTools)
#include "tst_mappingtools.moc"
