/*
 * Drives the page that pairs worksheet columns with vCard fields through its real controls, with
 * mouse clicks and key presses, inside a running wizard. Before each test a fresh wizard is
 * started and taken to this page with contacts.xlsx; afterwards it is ended and checked for
 * leftovers. Most tests add pairs with Map, act on the page, and then compare the resulting pairs
 * and the scripted prompts with what is expected. InvariantsBroken ties the page to the wizard's
 * shared state: the marks on its columns and fields must agree with the rows and the choices on
 * offer. Tests that leave the page must let pending deletions run before they look for the old
 * page to be gone.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include "contact/fieldcatalogue.h"
#include "core/appinfo.h"
#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/helpfile.h"
#include "pages/mappingpage.h"
#include "pages/previewmodel.h"
#include "pages/productsettings.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// Both texts are compared letter for letter with what the page shows, so their capitals, spacing
// and punctuation are part of the expectation.
const QString kAddMessage = QStringLiteral("Please map excel fields to outlook fields.");
const QString kNameQuestion = QStringLiteral("you didn't map the Name Fields.Do you want to proceed?");
// The columns of contacts.xlsx, in sheet order.
const QStringList kColumns{QStringLiteral("First Name"),     QStringLiteral("Last Name"),
                           QStringLiteral("E-mail Address"), QStringLiteral("Mobile Phone"),
                           QStringLiteral("Company"),        QStringLiteral("City")};

using Pairs = QList<QPair<int, int>>;

QStringList ChoiceTexts(const QComboBox *choices)
{
    QStringList texts;
    for (int i = 0; i < choices->count(); ++i)
        texts.append(choices->itemText(i));
    return texts;
}

// Gives each row as column name, a greater-than sign and field name, such as "Mobile Phone>Home
// City". The first two cells of every row must hold an item, as they are read without a check for
// null.
QStringList RowTexts(const QTableWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row)
        rows.append(list->item(row, 0)->text() + QLatin1Char('>') + list->item(row, 1)->text());
    return rows;
}

// Reduces the mappings to their two index numbers, column first, so that tests can write expected
// rows as plain pairs and compare order as well as content.
Pairs AsPairs(const FieldMappingList &mappings)
{
    Pairs pairs;
    for (const FieldMapping &mapping : mappings)
        pairs.append({mapping.nExcelField, mapping.nVcardField});
    return pairs;
}

// The names of the entries not in use, in list order.
QStringList Unmapped(const FieldList &fields)
{
    QStringList names;
    for (const FieldEntry &field : fields) {
        if (!field.bMapped)
            names.append(field.strName);
    }
    return names;
}
} // namespace

// Qt Test calls init and cleanup around every test function and around every row of a data-driven
// one, so no pair, mark or prompt carries over from one row to the next.
class tst_MappingPage : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shouldOpenAsTheControlsTableSays();
    void openingShouldClearMarksLeftByAnEarlierPage();
    void mapAndRemove_data();
    void mapAndRemove();
    void removeShouldTakeEveryHighlightedRow();
    void removeWithoutASelectionShouldRemoveNothing();
    void addWithoutBothChoices_data();
    void addWithoutBothChoices();
    void allColumnsMapped();
    void nameQuestion_data();
    void nameQuestion();
    void backShouldShowTheSourcePageAndNextKeepThePairsForTheSameSheet();
    void samplesShouldShowWhatTheColumnsHold();
    void exit_data();
    void exit();
    void closeCommandShouldEndTheProgramWithoutAQuestion();
    void enterAndEscapeShouldDoNothing_data();
    void enterAndEscapeShouldDoNothing();
    void choiceListsShouldTakeTypeAhead();
    void keyboardShortcutsShouldAddAndRemove();
    void deleteKeyShouldRemoveTheCurrentRow();
    void helpMenuEntriesShouldDoAsOnEveryPage_data();
    void helpMenuEntriesShouldDoAsOnEveryPage();

private:
    // Looks the control up by object name in whatever page m_page points to now. After a test has
    // moved m_page to a newly opened page, the same names reach the new controls, but pointers
    // fetched earlier do not.
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }
    void Click(const char *name) { QTest::mouseClick(Control<QWidget>(name), Qt::LeftButton); }
    void Map(int column, int field);
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {});
    // Returns an empty string when all the rules hold, otherwise a description of the first one
    // found broken.
    QString InvariantsBroken() const;

    SourcePage *m_source = nullptr;
    // Becomes null by itself when the page is deleted, which is how the tests prove that a closed
    // page is really gone and not just hidden.
    QPointer<MappingPage> m_page;
};

void tst_MappingPage::init()
{
    QVERIFY(startWizard());
    m_source = wizard().Source();
    m_page = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.xlsx"));
    QVERIFY(m_page);
    // Mouse and key events are sent to the page straight after this, so its window has to be on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

// The wizard is ended before anything is checked, because a failed check returns at once and would
// otherwise leave the wizard running into the next test.
void tst_MappingPage::cleanup()
{
    m_source = nullptr;
    const QString left = endWizard();
    QVERIFY(!m_page);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// Chooses the column and the field by their positions in the full lists, as
// the user picks them by name, and presses Add.
void tst_MappingPage::Map(int column, int field)
{
    auto *columns = Control<QComboBox>("columns");
    auto *fields = Control<QComboBox>("fields");
    // The lists shrink as entries are used, so an entry's number and its position drift apart:
    // after column 0 is mapped, column 3 sits at position 2. Looking it up by item data keeps the
    // numbers valid for the whole test.
    columns->setCurrentIndex(columns->findData(column));
    fields->setCurrentIndex(fields->findData(field));
    // An entry already in use is no longer offered, so findData gives -1 and this check fails. It
    // returns from Map before Add is pressed, but the calling test goes on.
    QVERIFY(columns->currentIndex() >= 0 && fields->currentIndex() >= 0);
    Click("add");
}

void tst_MappingPage::ClickRow(int row, Qt::KeyboardModifiers modifiers)
{
    auto *list = Control<QTableWidget>("pairs");
    // The rectangle is in coordinates of the viewport, so the click has to go to the viewport too.
    // Sent to the table itself it would land off by the height of the header.
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The four rules that hold whatever the user has done: marks exactly on the
// entries the rows use, each entry used once, rows in the order added (the
// callers check the order), Next enabled exactly while there is a row; and
// the choices offer exactly the entries not in use, in list order.
QString tst_MappingPage::InvariantsBroken() const
{
    // The rows are the reference here; marks, buttons and choices are all judged against them.
    const Pairs pairs = AsPairs(m_page->Mappings());
    QList<int> columns;
    QList<int> fields;
    for (const auto &[column, field] : pairs) {
        // Catches a repeated column as well as a repeated field: with {0, 0} present, both {0, 3}
        // and {2, 0} would be reported.
        if (columns.contains(column) || fields.contains(field))
            return QStringLiteral("an entry is used by two rows");
        columns.append(column);
        fields.append(field);
    }
    for (int i = 0; i < state().m_excelFields.size(); ++i) {
        // Compared both ways, so a mark missing from a used column is found as well as one left on
        // a free column.
        if (state().m_excelFields[i].bMapped != columns.contains(i))
            return QStringLiteral("column mark %1 is wrong").arg(i);
    }
    for (int i = 0; i < state().m_vcardFields.size(); ++i) {
        if (state().m_vcardFields[i].bMapped != fields.contains(i))
            return QStringLiteral("field mark %1 is wrong").arg(i);
    }
    if (Control<QPushButton>("next")->isEnabled() != !pairs.isEmpty())
        return QStringLiteral("Next is enabled wrongly");
    // Compared as ordered lists, so an entry that came back at the end instead of at its old place
    // counts as a difference.
    if (ChoiceTexts(Control<QComboBox>("columns")) != Unmapped(state().m_excelFields))
        return QStringLiteral("column choices differ");
    if (ChoiceTexts(Control<QComboBox>("fields")) != Unmapped(state().m_vcardFields))
        return QStringLiteral("field choices differ");
    // Holds right after opening, adding or removing, when the page has cleared both choices.
    // Calling this while a test has a choice pending would report a fault.
    if (Control<QComboBox>("columns")->currentIndex() != -1 || Control<QComboBox>("fields")->currentIndex() != -1)
        return QStringLiteral("a choice is still selected");
    return {};
}

void tst_MappingPage::shouldOpenAsTheControlsTableSays()
{
    QCOMPARE(m_page->windowTitle(), AppInfo::kAppTitle);
    QCOMPARE(m_page->objectName(), QStringLiteral("mappingPage"));
    // The helper returns a description of what is wrong with the window, so an empty string is the
    // good result. Comparing instead of verifying puts that description in the failure output.
    QCOMPARE(PageWindowFault(m_page, wizard()), QString());
    QVERIFY(!m_source->isVisible());
    QCOMPARE(wizard().Mapping(), m_page.data());
    QVERIFY(wizard().Export() == nullptr);

    // Next is the one button expected to be disabled, since there is no row yet.
    const struct {
        const char *name;
        const char *text;
        const char *toolTip;
        bool enabled;
    } buttons[] = {
        // The words as they are, the Alt letter underlined.
        {"add", "&Add", "Add the fields", true},         {"remove", "&Remove", "Remove the fields", true},
        {"back", "Back", "Go to previous page", true},   {"next", "Next", "Next", false},
        {"exit", "Exit", "Close the application", true}, {"help", "Help", "Help", true},
    };
    for (const auto &button : buttons) {
        auto *control = Control<QPushButton>(button.name);
        QCOMPARE(control->text(), QLatin1String(button.text));
        QCOMPARE(control->toolTip(), QLatin1String(button.toolTip));
        QCOMPARE(control->isEnabled(), button.enabled);
        QVERIFY2(!control->icon().isNull(), button.name);
    }
    QVERIFY(Control<QPushButton>("help")->menu());
    // Both buttons exist on the page but stay hidden, so they are looked up and asked for their
    // visibility.
    QVERIFY(!Control<QPushButton>("ok")->isVisible());
    QVERIFY(!Control<QPushButton>("cancel")->isVisible());
    QVERIFY(m_page->findChildren<QGroupBox *>().constFirst()->title() ==
            QStringLiteral("Map Coloumns from excel to VCard Fields:"));

    QCOMPARE(ChoiceTexts(Control<QComboBox>("columns")), kColumns);
    // The item data carries the entry's number in the full list, which Map relies on. With nothing
    // mapped yet, number and position are still the same, here 5 for the last column.
    QCOMPARE(Control<QComboBox>("columns")->itemData(5).toInt(), 5);
    QCOMPARE(Control<QComboBox>("fields")->count(), FieldCatalogue::kFieldCount);
    QCOMPARE(Control<QComboBox>("fields")->itemText(59), QStringLiteral("Notes"));
    QCOMPARE(Control<QComboBox>("fields")->itemData(59).toInt(), 59);
    // A combo box normally selects the first item put into it, so having no choice at the start is
    // something the page has to bring about itself.
    QCOMPARE(Control<QComboBox>("columns")->currentIndex(), -1);
    QCOMPARE(Control<QComboBox>("fields")->currentIndex(), -1);

    auto *list = Control<QTableWidget>("pairs");
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(list->columnCount(), 3);
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("Excel Fields"));
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Vcard Fields"));
    QCOMPARE(list->horizontalHeaderItem(2)->text(), QStringLiteral("First Value"));
    QCOMPARE(list->columnWidth(0), 200);
    QCOMPARE(list->columnWidth(1), 200);
    QVERIFY(list->showGrid());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!list->isSortingEnabled());
    const QFont headerFont = list->horizontalHeader()->font();
    QCOMPARE(headerFont.weight(), QFont::Bold);
    // QFontInfo reports the family really used after font matching, while the font itself would
    // only repeat the family that was asked for.
    QCOMPARE(QFontInfo(headerFont).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(list->horizontalHeader()->defaultAlignment() & Qt::AlignLeft);

    QVERIFY(prompts().Messages().isEmpty());
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
}

void tst_MappingPage::openingShouldClearMarksLeftByAnEarlierPage()
{
    // Makes two marks that a later page finds in the shared state, then goes back and forward
    // again. Were the old marks not cleared, columns 0 and 3 would look used before their rows
    // were restored.
    Map(0, 0);
    Map(3, 39);
    Click("back");
    // Marks stay behind the closed page until the next one opens.
    QCOMPARE(state().m_vcardFields[39].bMapped, true);
    QVERIFY(WaitUntilDrawn(m_source));
    QTest::mouseClick(ControlOf<QPushButton>(m_source, "next"), Qt::LeftButton);
    // The old page is deleted later, not inside the click. Once the pending deletions have run,
    // m_page has to be null although the new page is already open, and only then is it pointed at
    // the new one.
    flushDeletes();
    QVERIFY(!m_page);
    m_page = wizard().Mapping();
    QVERIFY(m_page);
    // The same sheet: the pairs come back, and the marks are the new rows' only.
    QCOMPARE(AsPairs(m_page->Mappings()), (Pairs{{0, 0}, {3, 39}}));
    // Two of the six columns are in use, so four are left to choose from.
    QCOMPARE(Control<QComboBox>("columns")->count(), kColumns.size() - 2);
    QCOMPARE(Control<QComboBox>("fields")->count(), FieldCatalogue::kFieldCount - 2);
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
}

void tst_MappingPage::mapAndRemove_data()
{
    QTest::addColumn<Pairs>("added");
    QTest::addColumn<int>("removedRow");
    QTest::addColumn<Pairs>("left");

    // Each pair is a column number and a field number, and rows count from 0. Removing row 1 of
    // these three takes {2, 8} and leaves {0, 0} and {4, 7} in their order.
    const Pairs three{{0, 0}, {2, 8}, {4, 7}};
    QTest::newRow("middle row") << three << 1 << Pairs{{0, 0}, {4, 7}};
    QTest::newRow("first row") << three << 0 << Pairs{{2, 8}, {4, 7}};
    QTest::newRow("last row") << three << 2 << Pairs{{0, 0}, {2, 8}};
    QTest::newRow("the only row") << Pairs{{5, 59}} << 0 << Pairs{};
    // Neither columns nor fields rise here, so a page that sorted its rows would fail. Row 2 is
    // {3, 39}, and the other three keep the order in which they were added.
    QTest::newRow("added out of list order")
        << Pairs{{5, 22}, {1, 1}, {3, 39}, {0, 3}} << 2 << Pairs{{5, 22}, {1, 1}, {0, 3}};
}

void tst_MappingPage::mapAndRemove()
{
    QFETCH(Pairs, added);
    QFETCH(int, removedRow);
    QFETCH(Pairs, left);

    QStringList rows;
    for (const auto &[column, field] : added) {
        Map(column, field);
        // Builds the expected text from the two name lists and not from the page. The pair {5, 59}
        // gives "City>Notes".
        rows.append(kColumns[column] + QLatin1Char('>') + FieldCatalogue::NameOf(field));
        QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    }
    QCOMPARE(AsPairs(m_page->Mappings()), added);
    QCOMPARE(RowTexts(Control<QTableWidget>("pairs")), rows);
    QVERIFY(prompts().Messages().isEmpty());

    ClickRow(removedRow);
    Click("remove");
    QCOMPARE(AsPairs(m_page->Mappings()), left);
    // Taking the same row out of the expected texts checks that the visible rows and the stored
    // pairs lost the same entry.
    rows.removeAt(removedRow);
    QCOMPARE(RowTexts(Control<QTableWidget>("pairs")), rows);
    // The returned column and field are offered again at their places.
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    const auto [column, field] = added[removedRow];
    QVERIFY(Control<QComboBox>("columns")->findData(column) >= 0);
    QVERIFY(Control<QComboBox>("fields")->findData(field) >= 0);
    QVERIFY(prompts().Messages().isEmpty());
}

void tst_MappingPage::removeShouldTakeEveryHighlightedRow()
{
    // Rows 0 and 3 end up highlighted, clicked in the order 3, 0. Taking out row 0 moves row 3 up
    // to row 2, so the remaining pairs {1, 1} and {2, 8} also show that the shift did not make
    // Remove take the wrong row.
    Map(0, 0);
    Map(1, 1);
    Map(2, 8);
    Map(3, 39);
    auto *list = Control<QTableWidget>("pairs");
    ClickRow(3);
    ClickRow(0, Qt::ControlModifier);
    ClickRow(1, Qt::ControlModifier);
    // Clicked again, a row is no longer highlighted and stays.
    ClickRow(1, Qt::ControlModifier);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    Click("remove");
    QCOMPARE(AsPairs(m_page->Mappings()), (Pairs{{1, 1}, {2, 8}}));
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    // Nothing is left highlighted, so a second Remove has nothing to take.
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());
    Click("remove");
    QCOMPARE(m_page->Mappings().size(), 2);

    // Delete takes the highlighted rows too.
    ClickRow(0);
    // Shift extends the highlight from the row clicked before, so both remaining rows are selected
    // and one key press empties the list.
    ClickRow(1, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(m_page->Mappings().isEmpty());
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    QVERIFY(prompts().Messages().isEmpty());
}

void tst_MappingPage::removeWithoutASelectionShouldRemoveNothing()
{
    // First on an empty list, where Next has to stay disabled, and further down with rows present
    // but none highlighted, where it has to stay enabled.
    Click("remove");
    QVERIFY(!Control<QPushButton>("next")->isEnabled());
    Map(0, 0);
    Map(1, 1);
    // A choice made but not added is dropped: Remove refreshes both lists.
    Control<QComboBox>("columns")->setCurrentIndex(0);
    Click("remove");
    QCOMPARE(m_page->Mappings().size(), 2);
    QVERIFY(Control<QPushButton>("next")->isEnabled());
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    QVERIFY(prompts().Messages().isEmpty());
}

void tst_MappingPage::addWithoutBothChoices_data()
{
    // These numbers are positions in the lists as shown, with -1 for no choice, unlike the entry
    // numbers that Map takes.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("field");
    QTest::newRow("nothing chosen") << -1 << -1;
    QTest::newRow("only a column") << 2 << -1;
    QTest::newRow("only a field") << -1 << 2;
}

void tst_MappingPage::addWithoutBothChoices()
{
    QFETCH(int, column);
    QFETCH(int, field);
    // An existing pair makes it visible that a refused Add leaves the rows alone. It uses column
    // 4, so position 2 still means column 2.
    Map(4, 7);
    Control<QComboBox>("columns")->setCurrentIndex(column);
    Control<QComboBox>("fields")->setCurrentIndex(field);
    Click("add");
    QCOMPARE(prompts().MessageTexts(), QStringList{kAddMessage});
    QCOMPARE(prompts().Messages().constFirst().owner, m_page.data());
    QCOMPARE(prompts().Messages().constFirst().icon, Prompts::Icon::Information);
    QCOMPARE(AsPairs(m_page->Mappings()), (Pairs{{4, 7}}));
    // Unlike Remove, a refused Add does not refresh the lists: the half that was chosen stays, and
    // the user can add the missing one.
    QCOMPARE(Control<QComboBox>("columns")->currentIndex(), column);
}

void tst_MappingPage::allColumnsMapped()
{
    // Pairs columns 0 to 5 with fields 10 to 15, which uses up every column while most fields
    // remain.
    for (int column = 0; column < kColumns.size(); ++column)
        Map(column, 10 + column);
    QCOMPARE(Control<QComboBox>("columns")->count(), 0);
    QCOMPARE(Control<QComboBox>("fields")->count(), FieldCatalogue::kFieldCount - int(kColumns.size()));
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));

    // With no column left to offer, the column choice stays at -1, so Add has to answer with the
    // same message as when the user forgot to choose.
    Control<QComboBox>("fields")->setCurrentIndex(0);
    Click("add");
    QCOMPARE(prompts().MessageTexts(), QStringList{kAddMessage});
    QCOMPARE(m_page->Mappings().size(), kColumns.size());
}

void tst_MappingPage::nameQuestion_data()
{
    QTest::addColumn<Pairs>("added");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("exportOpens");
    // The rows with field 0, 4 or 5 go on without a question, and one such field is enough even
    // beside others. Field 6, Job Title, comes right after them and does ask, which pins the upper
    // end of the range.
    QTest::newRow("only Prefix") << Pairs{{0, 4}} << false << false << true;
    QTest::newRow("FirstName") << Pairs{{0, 0}, {2, 8}} << false << false << true;
    QTest::newRow("Suffix") << Pairs{{5, 5}} << false << false << true;
    QTest::newRow("no name field, No") << Pairs{{2, 8}, {4, 7}} << true << false << false;
    QTest::newRow("no name field, Yes") << Pairs{{2, 8}, {4, 7}} << true << true << true;
    QTest::newRow("Job Title only, Yes") << Pairs{{0, 6}} << true << true << true;
}

void tst_MappingPage::nameQuestion()
{
    QFETCH(Pairs, added);
    QFETCH(bool, asked);
    QFETCH(bool, answerYes);
    QFETCH(bool, exportOpens);

    for (const auto &[column, field] : added)
        Map(column, field);
    // The answer has to be waiting before the click, because the question comes up and is answered
    // while the click is being handled. In the rows where nothing is asked it goes unused.
    prompts().AnswerNext(answerYes ? Prompts::Answer::Yes : Prompts::Answer::No);
    Click("next");

    if (asked) {
        QCOMPARE(prompts().MessageTexts(), QStringList{kNameQuestion});
        const Prompts::Message &question = prompts().Messages().constFirst();
        QCOMPARE(question.owner, m_page.data());
        QCOMPARE(question.buttons, Prompts::Buttons::YesNo);
        QCOMPARE(question.icon, Prompts::Icon::Information);
    } else {
        QVERIFY(prompts().Messages().isEmpty());
    }
    // Answering No keeps the user on this page with no export page created. In the other cases the
    // export page opens and this one is hidden, yet it still exists and keeps its rows, as the
    // checks below require.
    QCOMPARE(wizard().Export() != nullptr, exportOpens);
    QCOMPARE(m_page->isVisible(), !exportOpens);
    if (exportOpens) {
        QVERIFY(wizard().Export()->isVisible());
        QCOMPARE(PageWindowFault(wizard().Export(), wizard()), QString());
        // The whole mappings are compared, not just the index pairs, so everything the export page
        // receives has to match.
        QCOMPARE(wizard().Export()->m_mappings, m_page->Mappings());
    }
    QCOMPARE(AsPairs(m_page->Mappings()), added);
    QVERIFY(!m_source->isVisible());
}

void tst_MappingPage::backShouldShowTheSourcePageAndNextKeepThePairsForTheSameSheet()
{
    // Noted before anything is mapped, to be compared after Back: the source page must keep its
    // loaded sheet and must not read as empty.
    const int previewRows = m_source->Preview().rowCount();
    QVERIFY(previewRows > 0);
    Map(0, 0);
    Map(2, 8);
    // What goes with the pairs: the other columns kept in the notes.
    ControlOf<QCheckBox>(m_page, "keepOtherColumns")->setChecked(true);
    // Taken before Back because the page, and with it these mappings, is gone afterwards. It
    // covers the pairs together with the effect of the ticked box.
    const FieldMappingList converted = m_page->ConversionMappings();
    Click("back");
    QVERIFY(m_source->isVisible());
    QVERIFY(!m_page->isVisible());
    // The wizard lets go of the page at once, but the page object lives until the pending
    // deletions run, hence the flush before m_page is checked.
    QVERIFY(wizard().Mapping() == nullptr);
    flushDeletes();
    QVERIFY(!m_page);
    // The source page is as it was left.
    QCOMPARE(m_source->Preview().rowCount(), previewRows);
    QCOMPARE(state().m_excelFields.size(), kColumns.size());
    QVERIFY(!ControlOf<QLineEdit>(m_source, "sourcePath")->text().isEmpty());
    QVERIFY(ControlOf<QPushButton>(m_source, "next")->isEnabled());

    QVERIFY(WaitUntilDrawn(m_source));
    QTest::mouseClick(ControlOf<QPushButton>(m_source, "next"), Qt::LeftButton);
    m_page = wizard().Mapping();
    QVERIFY(m_page);
    QVERIFY(WaitUntilDrawn(m_page));
    // The same sheet: the pairs made before Back.
    QCOMPARE(AsPairs(m_page->Mappings()), (Pairs{{0, 0}, {2, 8}}));
    QVERIFY(ControlOf<QCheckBox>(m_page, "keepOtherColumns")->isChecked());
    QCOMPARE(m_page->ConversionMappings(), converted);
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));

    // Another workbook: a fresh page.
    Click("back");
    flushDeletes();
    QVERIFY(!m_page);
    // The pairs are kept for the same sheet only. With contacts.csv both the rows and the ticked
    // box have to be back at their starting state.
    m_page = OpenMappingPage(wizard(), prompts(), QStringLiteral("contacts.csv"));
    QVERIFY(m_page);
    QVERIFY(m_page->Mappings().isEmpty());
    QVERIFY(!ControlOf<QCheckBox>(m_page, "keepOtherColumns")->isChecked());
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    // Name fields mapped on the earlier page no longer count.
    prompts().AnswerNext(Prompts::Answer::No);
    // The workbook before had {0, 0}, a name field. If that still counted, Next would go on
    // without asking, so the question is the proof that it was forgotten.
    Map(2, 8);
    Click("next");
    QCOMPARE(prompts().MessageTexts(), QStringList{kNameQuestion});
}

void tst_MappingPage::exit_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void tst_MappingPage::exit()
{
    QFETCH(bool, yes);
    Map(0, 0);
    bool ended = false;
    // The wizard ends by finishing the source page, even when the exit comes from this one, so
    // that signal stands for the end of the program.
    connect(m_source, &QDialog::finished, this, [&] { ended = true; });
    prompts().AnswerNext(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
    Click("exit");

    QVERIFY2(SawOnlyTheExitQuestion(prompts(), m_page), qPrintable(prompts().MessageTexts().join(' ')));
    QCOMPARE(ended, yes);
    // After No everything has to be as before: page visible, row kept, no web page opened.
    if (!yes) {
        QVERIFY(m_page->isVisible());
        QCOMPARE(m_page->Mappings().size(), 1);
        QVERIFY(prompts().OpenedUrls().isEmpty());
        return;
    }
    QCOMPARE(m_source->result(), int(QDialog::Accepted));
    QVERIFY(wizard().Mapping() == nullptr);
    QVERIFY(!m_page->isVisible());
    QVERIFY(!m_source->isVisible());
    flushDeletes();
    QVERIFY(!m_page);
    const QString homepage = QString::fromUtf8(ProductSettings::kHomepageUrl);
    // The expectation follows the product's setting: with no homepage set nothing may be opened,
    // otherwise exactly that one address.
    QCOMPARE(prompts().OpenedUrls(), homepage.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(homepage)});
}

// Closing the window differs from the Exit button in two ways: no question is asked although a
// pair would be lost, and the homepage is not opened. The wizard ends all the same.
void tst_MappingPage::closeCommandShouldEndTheProgramWithoutAQuestion()
{
    Map(0, 0);
    bool ended = false;
    connect(m_source, &QDialog::finished, this, [&] { ended = true; });
    QVERIFY(m_page->close());
    QVERIFY(ended);
    QVERIFY(prompts().Messages().isEmpty());
    QVERIFY(prompts().OpenedUrls().isEmpty());
    QVERIFY(!m_source->isVisible());
    QVERIFY(wizard().Mapping() == nullptr);
    flushDeletes();
    QVERIFY(!m_page);
}

void tst_MappingPage::enterAndEscapeShouldDoNothing_data()
{
    // Each row names the key and the control that has the focus, since a dialog may treat Return
    // differently on a button than on a list.
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("focus");
    QTest::newRow("Return on Add") << int(Qt::Key_Return) << QByteArray("add");
    QTest::newRow("Enter on Next") << int(Qt::Key_Enter) << QByteArray("next");
    QTest::newRow("Return on Exit") << int(Qt::Key_Return) << QByteArray("exit");
    QTest::newRow("Return on the list") << int(Qt::Key_Return) << QByteArray("pairs");
    QTest::newRow("Escape on the column choices") << int(Qt::Key_Escape) << QByteArray("columns");
    QTest::newRow("Escape on Back") << int(Qt::Key_Escape) << QByteArray("back");
}

void tst_MappingPage::enterAndEscapeShouldDoNothing()
{
    QFETCH(int, key);
    QFETCH(QByteArray, focus);
    Map(0, 0);
    // Both choices are made so that an Add set off by the key would succeed and show up as a
    // second row. With a choice missing, it would merely bring up a message.
    Control<QComboBox>("columns")->setCurrentIndex(1);
    Control<QComboBox>("fields")->setCurrentIndex(1);
    QWidget *target = Control<QWidget>(focus.constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    QVERIFY(m_page->isVisible());
    QVERIFY(wizard().Export() == nullptr);
    QCOMPARE(m_page->Mappings().size(), 1);
    QVERIFY(prompts().Messages().isEmpty());
    // Escape must not drop the pending choice either. Position 1 is column 2 by now, because
    // column 0 is in use.
    QCOMPARE(Control<QComboBox>("columns")->currentIndex(), 1);
}

void tst_MappingPage::choiceListsShouldTakeTypeAhead()
{
    auto *columns = Control<QComboBox>("columns");
    auto *fields = Control<QComboBox>("fields");
    columns->setFocus();
    // Two letters are enough, as no other column name starts with them.
    QTest::keyClicks(columns, QStringLiteral("Mo"));
    QCOMPARE(columns->currentText(), QStringLiteral("Mobile Phone"));
    fields->setFocus();
    // Several fields begin with "Home", so the search has to survive the space and reach the next
    // word before it settles on one field.
    QTest::keyClicks(fields, QStringLiteral("Home "));
    // Shift pressed on its own for the capital goes on with the search.
    QTest::keyPress(fields, Qt::Key_Shift);
    QTest::keyClick(fields, Qt::Key_C, Qt::ShiftModifier);
    QTest::keyRelease(fields, Qt::Key_Shift);
    QCOMPARE(fields->currentText(), QStringLiteral("Home City"));
    Click("add");
    QCOMPARE(RowTexts(Control<QTableWidget>("pairs")), QStringList{QStringLiteral("Mobile Phone>Home City")});
}

void tst_MappingPage::keyboardShortcutsShouldAddAndRemove()
{
    // The letters are underlined on the buttons.
    QCOMPARE(Control<QPushButton>("add")->text(), QStringLiteral("&Add"));
    QCOMPARE(Control<QPushButton>("remove")->text(), QStringLiteral("&Remove"));
    auto *columns = Control<QComboBox>("columns");
    // Nothing is mapped yet, so positions equal entry numbers and the expected pair is {1, 3}.
    Control<QComboBox>("fields")->setCurrentIndex(3);
    columns->setCurrentIndex(1);
    columns->setFocus();
    QTest::keyClick(columns, Qt::Key_A, Qt::AltModifier);
    // A button triggered by its Alt letter is shown pressed for a moment before it acts, so the
    // result is polled for and not read at once.
    QTRY_COMPARE(AsPairs(m_page->Mappings()), (Pairs{{1, 3}}));
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));

    ClickRow(0);
    QTest::keyClick(Control<QTableWidget>("pairs"), Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(m_page->Mappings().isEmpty());
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
}

void tst_MappingPage::deleteKeyShouldRemoveTheCurrentRow()
{
    Map(0, 0);
    Map(1, 1);
    // Three rows and four presses of Delete: after one click on row 1 the list goes from three
    // rows to two, one and none without another click, and the last press meets an empty list.
    Map(2, 2);
    auto *list = Control<QTableWidget>("pairs");
    ClickRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(AsPairs(m_page->Mappings()), (Pairs{{0, 0}, {2, 2}}));
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    // The row that took its place goes next.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(AsPairs(m_page->Mappings()), (Pairs{{0, 0}}));
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(m_page->Mappings().isEmpty());
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY2(InvariantsBroken().isEmpty(), qPrintable(InvariantsBroken()));
    QVERIFY(prompts().Messages().isEmpty());
}

void tst_MappingPage::helpMenuEntriesShouldDoAsOnEveryPage_data()
{
    // The rows are shared with the tests of the other pages. They have to supply the text column
    // "command" that the test fetches.
    AddHelpMenuRows();
}

void tst_MappingPage::helpMenuEntriesShouldDoAsOnEveryPage()
{
    QFETCH(QString, command);
    // The helper carries out the entry and returns a description of what went wrong, or an empty
    // string.
    const QString fault = HelpEntryFault(m_page, prompts(), command);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_MappingPage::samplesShouldShowWhatTheColumnsHold()
{
    auto *columns = Control<QComboBox>("columns");
    auto *samples = Control<QLabel>("columnSamples");
    // With no column chosen there is nothing to show samples of, so the label starts empty.
    QVERIFY(samples->text().isEmpty());
    columns->setCurrentIndex(columns->findText(QStringLiteral("E-mail Address")));
    QCOMPARE(samples->text(), QStringLiteral("e.g. ada@example.org, grace@example.org, alan@example.org, "
                                             "katherine@example.org, linus@example.org"));
    columns->setCurrentIndex(columns->findText(QStringLiteral("City")));
    QCOMPARE(samples->text(), QStringLiteral("e.g. London, New York, Manchester, Hampton, Pasadena"));

    Map(2, 8);
    Map(0, 0);
    // E-mail was mapped before First Name, so its value stands in row 0. The third cell follows
    // the row's own column, not the order of the columns in the sheet.
    auto *list = Control<QTableWidget>("pairs");
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("ada@example.org"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("Ada"));
}

LUMORA_GUI_TEST_MAIN(tst_MappingPage)
#include "tst_mappingpage.moc"
