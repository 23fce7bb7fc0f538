/*
 * Lets the user pair sheet columns with contact fields, by hand, by name or from a saved file. The
 * table is the only store of the pairs: its cells carry the indexes and labels, and Mappings reads
 * them back. The bMapped marks in the shared WizardState say which columns and fields are in use,
 * and the two choice lists are refilled from them. New pairs go through AddRows and removed ones
 * through RemoveSelectedRows, which keep table, marks, choices and the Next button in step.
 */
#include "pages/mappingpage.h"

#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "contact/fieldtable.h"
#include "contact/rowassignment.h"
#include "core/appinfo.h"
#include "mapping/mappingfile.h"
#include "mapping/mappingfit.h"
#include "mapping/namematcher.h"
#include "pages/columnsamples.h"
#include "pages/controlids.h"
#include "pages/cutofftipdelegate.h"
#include "pages/homepage.h"
#include "pages/mappingmessages.h"
#include "pages/pagecontrols.h"
#include "pages/typeaheadcombobox.h"
#include "pages/userprompts.h"
#include "pages/wizardstate.h"

namespace {
consteval QLatin1StringView Named(std::string_view name)
{
    return ControlName(Dialog::Mapping, name);
}

constexpr int kListColumnWidth = 200;
// A field cell's label and label column, beside its catalogue index.
constexpr int kLabelRole = Qt::UserRole + 1;
// Negative when the pair has no kind column, which is what the code here tests for.
constexpr int kLabelColumnRole = Qt::UserRole + 2;
// How many of the chosen column's first values are shown beside it.
constexpr int kSampleCount = 5;
// The widest a column of the pairs grows to fit its names.
constexpr int kListColumnLimit = 360;

// Needed because the marks live in the wizard's state and may outlast the table rows they stood
// for.
void ClearMarks(FieldList &fields)
{
    for (FieldEntry &field : fields)
        field.bMapped = false;
}

// The entries not in use, in list order, each remembering its position.
void FillChoices(QComboBox *choices, const FieldList &fields)
{
    choices->clear();
    for (int i = 0; i < fields.size(); ++i) {
        // The item's data holds the index in the full list, because the position in the box shifts
        // once entries are skipped. With entry 1 of 0, 1, 2 in use, position 1 carries index 2.
        if (!fields[i].bMapped)
            choices->addItem(fields[i].strName, i);
    }
    // A box selects its first item when filled. Clearing that makes OnAdd wait for a real choice
    // instead of pairing whatever comes first.
    choices->setCurrentIndex(-1);
}

QComboBox *MakeChoiceList(QWidget *parent, const QString &name)
{
    auto *choices = new TypeAheadComboBox(parent);
    choices->setObjectName(name);
    // The width follows the minimum length set below, not the longest name, so a long column
    // header cannot stretch the page.
    choices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choices->setMinimumContentsLength(24);
    // A list of 60 fields drops down as a scrolling list of a few, not over the whole screen.
    choices->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    choices->setMaxVisibleItems(16);
    return choices;
}

// The index is a column's in the first and third cells of a row and a field's in the second.
// Leaving out the editable flag keeps the text in step with that index.
QTableWidgetItem *MakeCell(const QString &text, int index)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setData(Qt::UserRole, index);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}
} // namespace

// The order matters: OnInitDialog fills and sets up the widgets that BuildControls creates.
MappingPage::MappingPage(WizardState &state, QWidget *owner) : WizardDialog(owner, kPageLook), m_state(state)
{
    setObjectName(Named("mappingPage"));
    BuildControls();
    OnInitDialog();
}

MappingPage::~MappingPage() = default;

void MappingPage::BuildControls()
{
    // The two choice lists with Add and Remove beside them.
    auto *group = new QGroupBox(QStringLiteral("Map Coloumns from excel to VCard Fields:"), this);
    auto *excelLabel = new QLabel(QStringLiteral("Excel Fields:"), group);
    m_comboExcel = MakeChoiceList(group, Named("columns"));
    excelLabel->setBuddy(m_comboExcel);
    // What the chosen column holds, so "Column 3" or "Telefon" need not be guessed.
    m_labelSamples = new QLabel(group);
    m_labelSamples->setObjectName(Named("columnSamples"));
    // Ignoring its own width keeps long sample values from widening the page. The label gets what
    // the stretch of grid column 2 leaves over.
    m_labelSamples->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette samplesPalette = m_labelSamples->palette();
    samplesPalette.setColor(QPalette::WindowText, samplesPalette.color(QPalette::PlaceholderText));
    m_labelSamples->setPalette(samplesPalette);
    auto *vcardLabel = new QLabel(QStringLiteral("VCard Fields:"), group);
    m_comboVcard = MakeChoiceList(group, Named("fields"));
    vcardLabel->setBuddy(m_comboVcard);
    // Alt+A and Alt+R, underlined on the buttons: keyboard users map many
    // columns in a row.
    m_btnAdd = MakePictureButton(group, Named("add"), QStringLiteral("&Add"), QStringLiteral(":/pictures/add.svg"),
                                 QStringLiteral("Add the fields"));
    m_btnRemove = MakePictureButton(group, Named("remove"), QStringLiteral("&Remove"),
                                    QStringLiteral(":/pictures/remove.svg"), QStringLiteral("Remove the fields"));
    // A Custom field's values go under a label: the column's name unless
    // another is typed here before Add.
    auto *labelLabel = new QLabel(QStringLiteral("&Label:"), group);
    m_editLabel = new QLineEdit(group);
    m_editLabel->setObjectName(Named("label"));
    m_editLabel->setPlaceholderText(QStringLiteral("the column's name"));
    m_editLabel->setToolTip(QStringLiteral("The label a Custom field's values are written under"));
    labelLabel->setBuddy(m_editLabel);
    m_checkKeepOthers = new QCheckBox(QStringLiteral("Keep the other columns in the notes"), group);
    m_checkKeepOthers->setObjectName(Named("keepOtherColumns"));
    m_checkKeepOthers->setToolTip(QStringLiteral("Write each unpaired column's cell as a \"Header: value\" line of "
                                                 "the note, so nothing is left out"));

    auto *groupLayout = new QGridLayout(group);
    groupLayout->setContentsMargins(14, 10, 14, 10);
    groupLayout->setHorizontalSpacing(12);
    groupLayout->setVerticalSpacing(8);
    groupLayout->addWidget(excelLabel, 0, 0);
    groupLayout->addWidget(m_comboExcel, 0, 1);
    groupLayout->addWidget(m_labelSamples, 0, 2);
    groupLayout->addWidget(m_btnAdd, 0, 3);
    groupLayout->addWidget(vcardLabel, 1, 0);
    groupLayout->addWidget(m_comboVcard, 1, 1);
    groupLayout->addWidget(m_btnRemove, 1, 3);
    groupLayout->addWidget(labelLabel, 2, 0);
    groupLayout->addWidget(m_editLabel, 2, 1);
    groupLayout->addWidget(m_checkKeepOthers, 3, 0, 1, 4);
    groupLayout->setColumnStretch(2, 1);

    // Pairing many columns at once: by their names, or as saved before.
    m_btnMatch = MakePictureButton(group, Named("matchByName"), QStringLiteral("Match by Name"),
                                   QStringLiteral(":/pictures/match.svg"),
                                   QStringLiteral("Pair the free columns with fields by their names"));
    m_btnLoad = MakePictureButton(group, Named("loadMapping"), QStringLiteral("Load Mapping\u2026"),
                                  QStringLiteral(":/pictures/load-mapping.svg"),
                                  QStringLiteral("Pair the columns as a saved mapping says"));
    m_btnSave = MakePictureButton(group, Named("saveMapping"), QStringLiteral("Save Mapping\u2026"),
                                  QStringLiteral(":/pictures/save-mapping.svg"),
                                  QStringLiteral("Save the pairs for the next sheet of this kind"));
    auto *toolRow = new QHBoxLayout;
    toolRow->setSpacing(8);
    toolRow->addWidget(m_btnMatch);
    toolRow->addStretch();
    toolRow->addWidget(m_btnLoad);
    toolRow->addWidget(m_btnSave);
    groupLayout->addLayout(toolRow, 4, 0, 1, 4);

    // The mapping list.
    m_listMap = new QTableWidget(0, 3, this);
    m_listMap->setObjectName(Named("pairs"));
    m_listMap->setAccessibleName(QStringLiteral("Mapped fields"));
    m_listMap->setHorizontalHeaderLabels(
        {QStringLiteral("Excel Fields"), QStringLiteral("Vcard Fields"), QStringLiteral("First Value")});
    m_listMap->setItemDelegate(new CutOffTipDelegate(m_listMap));
    // The widget context limits the key to when the table itself has the focus, so Delete in the
    // label box still edits text.
    auto *deleteKey =
        new QShortcut(QKeySequence::Delete, m_listMap, this, &MappingPage::OnDeleteKey, Qt::WidgetShortcut);
    Q_UNUSED(deleteKey);

    // Help, Back, Next and Exit.
    m_btnHelp = MakeHelpButton(Named("help"));
    m_btnBack = MakePictureButton(this, Named("back"), QStringLiteral("Back"), QStringLiteral(":/pictures/back.svg"),
                                  QStringLiteral("Go to previous page"));
    m_btnNext = MakePictureButton(this, Named("next"), QStringLiteral("Next"), QStringLiteral(":/pictures/next.svg"),
                                  QStringLiteral("Next"));
    m_btnExit = MakePictureButton(this, Named("exit"), QStringLiteral("Exit"), QStringLiteral(":/pictures/exit.svg"),
                                  QStringLiteral("Close the application"));
    QPushButton *cancel = MakeHiddenOkCancel(this, Named("ok"), Named("cancel"));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_btnHelp);
    buttonRow->addStretch();
    buttonRow->addWidget(m_btnBack);
    buttonRow->addWidget(m_btnNext);
    buttonRow->addWidget(m_btnExit);

    QVBoxLayout *body = BodyLayout();
    body->addWidget(group);
    // Only the table has a stretch factor, so it takes the extra height when the page grows.
    body->addWidget(m_listMap, 1);
    body->addLayout(buttonRow);

    connect(m_btnAdd, &QPushButton::clicked, this, &MappingPage::OnAdd);
    // This also fires while FillChoices empties and refills the box, so the samples clear
    // themselves when the choice is reset.
    connect(m_comboExcel, &QComboBox::currentIndexChanged, this, &MappingPage::ShowColumnSamples);
    connect(m_btnRemove, &QPushButton::clicked, this, &MappingPage::OnRemove);
    connect(m_listMap, &QTableWidget::itemSelectionChanged, this, &MappingPage::ShowSelectedLabel);
    // textEdited comes only from the user's typing. With textChanged, the setText in
    // ShowSelectedLabel and the clear in OnAdd would be taken for edits of the selected row.
    connect(m_editLabel, &QLineEdit::textEdited, this, &MappingPage::OnLabelEdited);
    connect(m_btnMatch, &QPushButton::clicked, this, &MappingPage::OnMatchByName);
    connect(m_btnSave, &QPushButton::clicked, this, &MappingPage::OnSaveMapping);
    connect(m_btnLoad, &QPushButton::clicked, this, &MappingPage::OnLoadMapping);
    connect(m_btnBack, &QPushButton::clicked, this, &MappingPage::OnBack);
    connect(m_btnNext, &QPushButton::clicked, this, &MappingPage::OnNext);
    connect(m_btnExit, &QPushButton::clicked, this, &MappingPage::OnExit);
    connect(cancel, &QPushButton::clicked, this, &MappingPage::reject);
}

void MappingPage::OnInitDialog()
{
    // The page starts without rows, so nothing is in use.
    ClearMarks(m_state.m_excelFields);
    // Both lists must be unmarked before FillChoices runs, as it leaves out marked entries.
    ClearMarks(m_state.m_vcardFields);
    FillChoices(m_comboExcel, m_state.m_excelFields);
    FillChoices(m_comboVcard, m_state.m_vcardFields);

    m_listMap->setShowGrid(true);
    m_listMap->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listMap->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listMap->setWordWrap(false);
    // Row numbers serve as positions in the list that Mappings returns, so rows must stay in the
    // order they were added.
    m_listMap->setSortingEnabled(false);
    m_listMap->verticalHeader()->hide();
    m_listMap->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_listMap->verticalHeader()->setDefaultSectionSize(m_listMap->fontMetrics().height() + 6);
    QHeaderView *header = m_listMap->horizontalHeader();
    header->setFont(ArialFont(13, QFont::Bold));
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Widths are set by code alone: the defaults below at first, then FitColumnsToContent whenever
    // rows change.
    header->setSectionResizeMode(QHeaderView::Fixed);
    m_listMap->setColumnWidth(0, kListColumnWidth);
    m_listMap->setColumnWidth(1, kListColumnWidth);

    setWindowTitle(AppInfo::kAppTitle);
    // Next stays off until AddRows has put a row in the table, and RemoveSelectedRows turns it off
    // again when the last one goes.
    m_btnNext->setEnabled(false);
    m_comboExcel->setFocus();
}

// Rebuilds the pairs from the cells on each call, so an edit to a cell's data shows up at once.
// ShowSelectedLabel and OnLabelEdited index the result by table row, so it has to keep one pair
// per row, in row order.
FieldMappingList MappingPage::Mappings() const
{
    FieldMappingList pairs;
    pairs.reserve(m_listMap->rowCount());
    for (int row = 0; row < m_listMap->rowCount(); ++row) {
        const QTableWidgetItem *field = m_listMap->item(row, 1);
        pairs.append(FieldMapping{m_listMap->item(row, 0)->data(Qt::UserRole).toInt(),
                                  field->data(Qt::UserRole).toInt(), field->data(kLabelRole).toString(),
                                  field->data(kLabelColumnRole).toInt()});
    }
    // The names cover all columns, in use or not, so that a column index can be used on this list
    // directly.
    QStringList columns;
    for (const FieldEntry &column : m_state.m_excelFields)
        columns.append(column.strName);
    return WithHeaderLabels(pairs, columns);
}

// A custom field's row shows the label its values go under.
QString MappingPage::FieldCellText(const FieldMapping &pair) const
{
    // Both indexes of the pair must lie within the state's lists; nothing here checks them.
    const QString &field = m_state.m_vcardFields[pair.nVcardField].strName;
    // With a kind column the label varies from contact to contact, so there is no fixed label to
    // show.
    if (InfoOf(Field(pair.nVcardField)).group != FieldGroup::Custom || pair.nLabelColumn >= 0)
        return field;
    // An empty label falls back to the trimmed column name. A column " Size " paired with a field
    // named "Custom" shows "Custom: Size", and a typed label "Shoe" makes it "Custom: Shoe".
    const QString label = pair.label.isEmpty() ? m_state.m_excelFields[pair.nExcelField].strName.trimmed() : pair.label;
    return QStringLiteral("%1: %2").arg(field, label);
}

// Gives the one row whose label the box may edit, or -1. That takes exactly one selected row, a
// field of the Custom group and no kind column.
int MappingPage::SelectedCustomRow() const
{
    const QModelIndexList rows = m_listMap->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return -1;
    const QTableWidgetItem *field = m_listMap->item(rows.first().row(), 1);
    const bool custom = InfoOf(Field(field->data(Qt::UserRole).toInt())).group == FieldGroup::Custom &&
                        field->data(kLabelColumnRole).toInt() < 0;
    return custom ? rows.first().row() : -1;
}

// Runs on each change of selection. When no single custom row is selected the box keeps its text,
// so a label typed for the next Add is not lost.
void MappingPage::ShowSelectedLabel()
{
    const int row = SelectedCustomRow();
    if (row >= 0)
        m_editLabel->setText(Mappings().at(row).label);
}

// Without a single custom row selected, the typing is meant for the next Add and changes nothing
// in the table.
void MappingPage::OnLabelEdited()
{
    const int row = SelectedCustomRow();
    if (row < 0)
        return;
    QTableWidgetItem *field = m_listMap->item(row, 1);
    // The data must be set before the text, because Mappings reads the new label back from this
    // cell for FieldCellText.
    field->setData(kLabelRole, m_editLabel->text().trimmed());
    field->setText(FieldCellText(Mappings().at(row)));
}

// The pairs to convert with, which may hold more than the table shows: with the box checked,
// WithUnmappedAsNotes gets the pairs and every column name. OnSaveMapping uses Mappings instead,
// so these additions do not go into a mapping file.
FieldMappingList MappingPage::ConversionMappings() const
{
    if (!m_checkKeepOthers->isChecked())
        return Mappings();
    QStringList columns;
    for (const FieldEntry &column : m_state.m_excelFields)
        columns.append(column.strName);
    return WithUnmappedAsNotes(Mappings(), columns);
}

// To be called after the marks have changed. It also drops the current choice in both boxes.
void MappingPage::RefreshFieldChoices()
{
    FillChoices(m_comboExcel, m_state.m_excelFields);
    FillChoices(m_comboVcard, m_state.m_vcardFields);
}

void MappingPage::OnAdd()
{
    // Both boxes start without a choice and lose it after every Add, so each pair needs two fresh
    // choices.
    if (m_comboExcel->currentIndex() < 0 || m_comboVcard->currentIndex() < 0) {
        Prompts::ShowMessage(this, QStringLiteral("Please map excel fields to outlook fields."));
        return;
    }
    const int field = m_comboVcard->currentData().toInt();
    // Text in the label box is dropped for a field that takes a single column, so a leftover label
    // cannot end up on such a pair.
    const QString label = TakesSeveralColumns(Field(field)) ? m_editLabel->text().trimmed() : QString();
    // The new row is not the one the box edits.
    m_listMap->clearSelection();
    // The pair is complete before AddRows runs, which matters because AddRows refills the boxes
    // the indexes came from.
    AddRows({FieldMapping{m_comboExcel->currentData().toInt(), field, label}});
    m_editLabel->clear();
}

// Samples may come when the table already has rows, so the third cell of each row is made anew.
// The member is set first, as both the label and the loop read from it.
void MappingPage::ShowSamplesFrom(ColumnSamples samples)
{
    m_samples = std::move(samples);
    ShowColumnSamples();
    for (int row = 0; row < m_listMap->rowCount(); ++row) {
        const int column = m_listMap->item(row, 0)->data(Qt::UserRole).toInt();
        // setItem deletes the cell it replaces, so no pointer to the old one may be kept.
        m_listMap->setItem(row, 2, MakeCell(m_samples.FirstValue(column), column));
    }
    FitColumnsToContent(m_listMap, kListColumnWidth, kListColumnLimit);
}

// Adds to the rows already there and does not clear them. An empty list changes only the check box
// and leaves Next off.
void MappingPage::KeepPairs(const FieldMappingList &pairs, bool keepOtherColumns)
{
    m_checkKeepOthers->setChecked(keepOtherColumns);
    AddRows(pairs);
}

bool MappingPage::KeepsOtherColumns() const
{
    return m_checkKeepOthers->isChecked();
}

void MappingPage::ShowColumnSamples()
{
    // The box position is not the column index, so the column is read from the item's data; -1
    // stands for no choice.
    const int column = m_comboExcel->currentIndex() < 0 ? -1 : m_comboExcel->currentData().toInt();
    const QStringList values = m_samples.FirstValues(column, kSampleCount);
    // Values "Oslo" and "Rome" show as "e.g. Oslo, Rome", and the tooltip lists them one to a
    // line.
    const QString text = values.isEmpty() ? QString() : QStringLiteral("e.g. ") + values.join(QStringLiteral(", "));
    m_labelSamples->setText(text);
    m_labelSamples->setToolTip(values.join(u'\n'));
    m_labelSamples->setAccessibleName(text.isEmpty() ? QStringLiteral("No values in the column") : text);
}

// Writes one row and marks its sources as used, nothing more. Callers go through AddRows, which
// then refits the widths, refills the choices and turns on Next. The column and field indexes must
// be in range; only the kind column is checked.
void MappingPage::AppendRow(const FieldMapping &pair)
{
    FieldEntry &column = m_state.m_excelFields[pair.nExcelField];
    FieldEntry &field = m_state.m_vcardFields[pair.nVcardField];
    const int row = m_listMap->rowCount();
    m_listMap->insertRow(row);
    // A value and the column of its kind are one source, shown as one row.
    const bool kindColumn = pair.nLabelColumn >= 0 && pair.nLabelColumn < m_state.m_excelFields.size();
    // A column "Phone" whose kind stands in "Type" reads "Phone (kind from Type)". The cell's data
    // holds only the value column; the kind column is kept on the field cell.
    const QString source =
        kindColumn
            ? QStringLiteral("%1 (kind from %2)").arg(column.strName, m_state.m_excelFields[pair.nLabelColumn].strName)
            : column.strName;
    m_listMap->setItem(row, 0, MakeCell(source, pair.nExcelField));
    QTableWidgetItem *fieldCell = MakeCell(FieldCellText(pair), pair.nVcardField);
    // Label and kind column exist nowhere else, so without these two lines Mappings could not
    // return the pair as it was added.
    fieldCell->setData(kLabelRole, pair.label);
    fieldCell->setData(kLabelColumnRole, pair.nLabelColumn);
    m_listMap->setItem(row, 1, fieldCell);
    m_listMap->setItem(row, 2, MakeCell(m_samples.FirstValue(pair.nExcelField), pair.nExcelField));
    column.bMapped = true;
    // The kind column is used up by this pair too, so it leaves the choices and is not counted as
    // free.
    if (kindColumn)
        m_state.m_excelFields[pair.nLabelColumn].bMapped = true;
    // A field that takes several columns stays in the choices.
    field.bMapped = !TakesSeveralColumns(Field(pair.nVcardField));
}

// The rows go in first because they set the marks that the refill depends on. Widths and choices
// are updated once for the whole list rather than per pair.
void MappingPage::AddRows(const FieldMappingList &pairs)
{
    for (const FieldMapping &pair : pairs)
        AppendRow(pair);
    FitColumnsToContent(m_listMap, kListColumnWidth, kListColumnLimit);
    RefreshFieldChoices();
    m_btnNext->setEnabled(m_listMap->rowCount() > 0);
}

void MappingPage::OnMatchByName()
{
    // The columns are a preamble's lines: pairing them would make every
    // contact out of a note.
    if (m_state.m_suggestedHeaderRow > m_state.m_headerRow) {
        Prompts::ShowMessage(this, PreambleMessage(m_state.m_suggestedHeaderRow));
        return;
    }
    const FieldMappingList pairs = MatchByName(m_state.m_excelFields, m_state.m_vcardFields);
    if (!pairs.isEmpty())
        AddRows(pairs);
    // Counted after AddRows, which marks the new pairs' columns; counted earlier, they would be
    // reported as still free.
    const auto stillFree = std::count_if(m_state.m_excelFields.cbegin(), m_state.m_excelFields.cend(),
                                         [](const FieldEntry &column) { return !column.bMapped; });
    // A value and the column of its kind are two columns matched.
    QSet<int> kindColumns;
    // A set, since several pairs can share a kind column. Four pairs of which two name column 7
    // make 4 + 1 = 5 matched columns.
    for (const FieldMapping &pair : pairs) {
        if (pair.nLabelColumn >= 0)
            kindColumns.insert(pair.nLabelColumn);
    }
    Prompts::ShowMessage(this, MatchByNameMessage(int(pairs.size() + kindColumns.size()), int(stillFree)));
}

void MappingPage::OnSaveMapping()
{
    if (m_listMap->rowCount() == 0) {
        Prompts::ShowMessage(this, QStringLiteral("There are no pairs to save yet."));
        return;
    }
    // An empty path ends the save without a message.
    const QString path = Prompts::ChooseSaveFile(this, MappingFile::kFileFilter, QStringLiteral("json"));
    if (path.isEmpty())
        return;
    // The sheet's name goes into the file so that OnLoadMapping can point to it later. An index
    // beyond the sheet list gives an empty name.
    const QString sheet =
        m_state.m_sheetIndex < m_state.m_sheets.size() ? m_state.m_sheets[m_state.m_sheetIndex].name : QString();
    // An empty text means the file was written; anything else is shown to the user as it is.
    const QString error = WriteMappingFile(path, SavedMappingOf(Mappings(), m_state.m_excelFields), sheet);
    if (!error.isEmpty())
        Prompts::ShowMessage(this, error);
}

void MappingPage::OnLoadMapping()
{
    const QString path = Prompts::ChooseOpenFile(this, MappingFile::kFileFilter);
    if (path.isEmpty())
        return;
    QString savedSheet;
    const Expected<SavedMapping, QString> saved = ReadMappingFile(path, &savedSheet);
    if (!saved) {
        Prompts::ShowMessage(this, saved.Error());
        return;
    }
    // The current marks go in with the fields, and the pairs that fit join the rows already in the
    // table instead of replacing them.
    const MappingFit fit = FitMapping(saved.Value(), m_state.m_excelFields, m_state.m_vcardFields);
    if (!fit.pairs.isEmpty())
        AddRows(fit.pairs);
    // The total is the size of the saved mapping, so pairs that did not fit still count in "Loaded
    // 3 of the 5 pairs".
    QString message = LoadMappingMessage(fit, int(saved.Value().size()));
    // Made on another sheet of this workbook: say which, so the user can go back and read it.
    const QString readSheet =
        m_state.m_sheetIndex < m_state.m_sheets.size() ? m_state.m_sheets[m_state.m_sheetIndex].name : QString();
    // The hint needs a sheet of that name in this workbook, or there would be nothing to choose. A
    // mapping saved for "Members" and loaded while "Sheet1" is read brings it up only if "Members"
    // is in the list.
    const bool otherSheetHere = std::any_of(m_state.m_sheets.cbegin(), m_state.m_sheets.cend(),
                                            [&](const SheetEntry &sheet) { return sheet.name == savedSheet; });
    if (!savedSheet.isEmpty() && savedSheet != readSheet && otherSheetHere)
        message += QStringLiteral("\n\nThe mapping was saved for the sheet \"%1\"; choose it on the first page to "
                                  "read that sheet.")
                       .arg(savedSheet);
    Prompts::ShowMessage(this, message);
}

void MappingPage::OnRemove()
{
    RemoveSelectedRows();
}

// Undoes what AppendRow did for each selected row and returns the number of the topmost one
// removed, or -1 when none was selected. OnDeleteKey uses that number to place the selection
// again.
int MappingPage::RemoveSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex &selected : m_listMap->selectionModel()->selectedRows())
        rows.append(selected.row());
    // From the last, so the rows still to go keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        // Read before removeRow, which deletes the cells. The label stays empty because only the
        // indexes are needed to clear the marks.
        const FieldMapping pair{m_listMap->item(row, 0)->data(Qt::UserRole).toInt(),
                                m_listMap->item(row, 1)->data(Qt::UserRole).toInt(),
                                {},
                                m_listMap->item(row, 1)->data(kLabelColumnRole).toInt()};
        m_state.m_excelFields[pair.nExcelField].bMapped = false;
        m_state.m_vcardFields[pair.nVcardField].bMapped = false;
        m_listMap->removeRow(row);
        // The parts of one address share their kind column.
        const FieldMappingList left = Mappings();
        // This looks at the rows left after the removal, so the removed pair does not count
        // itself. With two rows sharing kind column 4, removing one keeps column 4 in use and
        // removing the other frees it.
        const bool kindStillUsed = std::any_of(left.cbegin(), left.cend(), [&](const FieldMapping &other) {
            return other.nLabelColumn == pair.nLabelColumn;
        });
        // Pairs without a kind column all carry a negative number and can match each other above,
        // so the range test is needed as well.
        if (pair.nLabelColumn >= 0 && pair.nLabelColumn < m_state.m_excelFields.size() && !kindStillUsed)
            m_state.m_excelFields[pair.nLabelColumn].bMapped = false;
    }
    m_listMap->clearSelection();
    FitColumnsToContent(m_listMap, kListColumnWidth, kListColumnLimit);
    // Only now are all marks cleared, so the freed columns and fields come back in list order in
    // one refill.
    RefreshFieldChoices();
    if (m_listMap->rowCount() == 0)
        m_btnNext->setEnabled(false);
    // The numbers were sorted downwards, so the last is the topmost: rows 2, 7 and 5 were removed
    // as 7, 5, 2 and give 2.
    return rows.isEmpty() ? -1 : rows.constLast();
}

void MappingPage::OnDeleteKey()
{
    // Of 10 rows, removing 3 and 5 selects row 3 again. Removing row 9, the last, selects min(9,
    // 8) = 8.
    const int first = RemoveSelectedRows();
    // The row that takes the place of the first one removed is the next one a repeated Delete removes.
    if (first >= 0 && m_listMap->rowCount() > 0)
        m_listMap->selectRow(std::min(first, m_listMap->rowCount() - 1));
}

void MappingPage::OnNext()
{
    const FieldList &vcardFields = m_state.m_vcardFields;
    bool nameMapped = false;
    for (qsizetype i = 0; i < vcardFields.size(); ++i) {
        // An index that is no field gives no value and is passed over.
        const std::optional<Field> field = FieldAt(int(i));
        nameMapped = nameMapped || (vcardFields[i].bMapped && field && IsNameField(*field));
    }
    // The question comes only when no marked name field was found. Any answer but Yes keeps the
    // user on the page with the pairs untouched.
    if (!nameMapped &&
        Prompts::ShowMessage(this, QStringLiteral("you didn't map the Name Fields.Do you want to proceed?"),
                             Prompts::Icon::Information, Prompts::Buttons::YesNo) != Prompts::Answer::Yes)
        return;
    emit nextRequested();
}

void MappingPage::OnBack()
{
    emit backRequested();
}

// Asks first, and opens the homepage before asking for the end. OnCancelCommand emits the same
// signal without the question or the homepage.
void MappingPage::OnExit()
{
    const Prompts::Answer answer = Prompts::ShowMessage(this, QStringLiteral("Do you want to close the application?"),
                                                        Prompts::Icon::Question, Prompts::Buttons::YesNo);
    if (answer != Prompts::Answer::Yes)
        return;
    OpenHomepageOnExit();
    emit endRequested();
}

bool MappingPage::OnCancelCommand()
{
    emit endRequested();
    return false;
}
