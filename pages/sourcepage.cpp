/*
 * Runs the wizard step that picks a contact workbook, scans it on a worker and previews its
 * columns and records. A path that is browsed, typed or dropped ends in ChooseWorkbook, and
 * OnProcessFile copies the choices held in WizardState into ScanParams for the worker. The worker
 * reports through ScanReporter, whose queued signals fill the preview model and the field list,
 * and onScanEnded then stores the result or the failure. A change to the file, mode, header row,
 * sheet or encoding goes through InvalidateScan first, so that Next stays off until a new scan
 * succeeds. The m_bBusy flag in the shared state guards one scan at a time.
 */
#include "pages/sourcepage.h"

#include <algorithm>
#include <cstdint>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "contact/fieldcatalogue.h"
#include "core/appinfo.h"
#include "mapping/sheetsuggestion.h"
#include "pages/controlids.h"
#include "pages/cutofftipdelegate.h"
#include "pages/elidingheaderview.h"
#include "pages/homepage.h"
#include "pages/leftoutnotes.h"
#include "pages/pagecontrols.h"
#include "pages/pagetexts.h"
#include "pages/previewmodel.h"
#include "pages/rememberedchoices.h"
#include "pages/scanreporter.h"
#include "pages/textencodingchoice.h"
#include "pages/userprompts.h"
#include "pages/wizardstate.h"
#include "pages/workbookdrop.h"

namespace {
// Being consteval, this runs while compiling, so the name must be a constant such as a literal; a
// name built at run time does not compile.
consteval QLatin1StringView Named(std::string_view name)
{
    return ControlName(Dialog::Source, name);
}

const QString kStatusSelectFile = QStringLiteral("Select excel file to continue the process.");
const QString kStatusProcessFile = QStringLiteral("Click Process File to see the preview of the selected excel file.");
const QString kStatusScanning = QStringLiteral("Scanning the selected excel file...");
const QString kStatusNext = QStringLiteral("Click next to continue the process.");
constexpr int kPreviewColumnWidth = 50;
// The widest a preview column grows to fit its name or values.
constexpr int kPreviewColumnLimit = 240;

// The type of a workbook file, as its settings are kept per type: its suffix.
QString FileKind(const QString &path)
{
    // Taken after the last dot and lowered, so "team.old.XLSX" and "list.xlsx" share the key
    // "xlsx". A path without a suffix gives an empty key.
    return QFileInfo(path).suffix().toLower();
}

// Scans the sheet named preferred, or the first sheet when the workbook has
// none of that name (a name of digits must not be taken as a number).
Expected<ScannedWorkbook, SheetError> ScanPreferringSheet(ScanParams &params, const QString &preferred,
                                                          SheetScanSink &sink, const std::atomic<bool> *stop)
{
    // An empty preference skips the first attempt, which leaves a sheet the caller has already put
    // into params.openOptions untouched.
    if (!preferred.isEmpty()) {
        params.openOptions.sheet = preferred;
        auto scanned = RunScan(params, sink, stop);
        // A scan that succeeded still counts as a miss when it read a sheet of another name. A
        // failure other than NoSuchSheet counts as found and is returned as it is, because reading
        // a different sheet would hide the real error.
        const bool found = scanned ? scanned.Value().workbook->SheetName() == preferred
                                   : scanned.Error().code != SheetError::Code::NoSuchSheet;
        if (found)
            return scanned;
        // The name must go before the second run, or that run would ask for the same missing sheet
        // again.
        params.openOptions.sheet.clear();
    }
    return RunScan(params, sink, stop);
}

// The leading digits of the column count box, saturated just past the limit.
std::uint32_t ColumnCountOf(const QString &text)
{
    // Text without a leading digit leaves the count at 0. "12" goes 1, then 1 * 10 + 2 = 12.
    std::uint32_t count = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Clamping at each digit keeps the next multiplication small, so a long number cannot wrap
        // round to a valid count. With the limit of 16384 that the page's message names, "99999"
        // goes 9, 99, 999, 9999 and then stops at 16385, which the caller still sees as too many.
        count = std::min<std::uint32_t>(count * 10 + std::uint32_t(c.unicode() - '0'), kMaxScanColumns + 1);
    }
    return count;
}
} // namespace

// The controls must exist before OnInitDialog sets them up, so BuildControls comes first.
SourcePage::SourcePage(WizardState &state, QWidget *owner)
    : WizardDialog(owner, kPageLook), m_state(state), m_preview(new PreviewModel(this)),
      m_scanReporter(new ScanReporter(this))
{
    setObjectName(Named("sourcePage"));
    setAcceptDrops(true);
    BuildControls();

    // The reporter is handed to the worker, while the slots change widgets and the model. A queued
    // connection runs them later from the event loop of the page's thread, in the order the
    // signals were emitted.
    connect(m_scanReporter, &ScanReporter::scanStarted, this, &SourcePage::OnScanStarted, Qt::QueuedConnection);
    connect(m_scanReporter, &ScanReporter::columnsFound, this, &SourcePage::OnScanColumns, Qt::QueuedConnection);
    connect(m_scanReporter, &ScanReporter::rowsRead, this, &SourcePage::OnScanRows, Qt::QueuedConnection);

    OnInitDialog();
}

SourcePage::~SourcePage() = default;

// Creates the widgets, lays them out and connects them; OnInitDialog then gives them their
// starting state. The connections come last because they need every control they name to exist.
void SourcePage::BuildControls()
{
    // The workbook, the mode and the Advance Mode options.
    auto *source = new QGroupBox(QStringLiteral("Select Excel file:"), this);
    m_editPath = new QLineEdit(source);
    m_editPath->setObjectName(Named("sourcePath"));
    m_editPath->setAccessibleName(QStringLiteral("Workbook path"));
    m_editPath->setPlaceholderText(QStringLiteral("Type or paste a workbook's path, or choose one with ..."));
    m_btnBrowse = new QPushButton(QStringLiteral("..."), source);
    m_btnBrowse->setObjectName(Named("browse"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // it while it has the focus.
    m_btnBrowse->setAutoDefault(false);
    m_btnBrowse->setFixedWidth(40);
    m_radioStandard = new QRadioButton(QStringLiteral("Standard Mode"), source);
    m_radioStandard->setObjectName(Named("standardMode"));
    m_radioAdvance = new QRadioButton(QStringLiteral("Advance Mode"), source);
    m_radioAdvance->setObjectName(Named("advanceMode"));
    // Each is a group of its own, so Tab visits both: the handlers keep them exclusive.
    m_radioStandard->setAutoExclusive(false);
    m_radioAdvance->setAutoExclusive(false);

    auto *options = new QGroupBox(source);
    auto *columnsLabel = new QLabel(QStringLiteral("Enter Number of Columns in sheet:"), options);
    m_editColumnCount = new QLineEdit(QStringLiteral("1"), options);
    m_editColumnCount->setObjectName(Named("columnCount"));
    // The pattern also accepts an empty box, so OnProcessFile has to check for that itself.
    m_editColumnCount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editColumnCount));
    m_editColumnCount->setMaxLength(9);
    m_editColumnCount->setFixedWidth(64);
    columnsLabel->setBuddy(m_editColumnCount);
    m_checkFirstRowNames = new QCheckBox(QStringLiteral("First row contain Outlook Contact Field Names"), options);
    m_checkFirstRowNames->setObjectName(Named("firstRowNames"));
    auto *note = new QLabel(QStringLiteral("* uncheck box if sheet does not contain contact field names"), options);
    QPalette notePalette = note->palette();
    // The hint is drawn in the palette's placeholder colour, which keeps it paler than the labels
    // without fixing a colour of its own.
    notePalette.setColor(QPalette::WindowText, notePalette.color(QPalette::PlaceholderText));
    note->setPalette(notePalette);

    auto *optionsLayout = new QGridLayout(options);
    optionsLayout->setContentsMargins(10, 6, 10, 6);
    optionsLayout->setVerticalSpacing(4);
    optionsLayout->addWidget(columnsLabel, 0, 0);
    optionsLayout->addWidget(m_editColumnCount, 0, 1);
    optionsLayout->setColumnStretch(2, 1);
    optionsLayout->addWidget(m_checkFirstRowNames, 1, 0, 1, 3);
    optionsLayout->addWidget(note, 2, 0, 1, 3);

    m_btnProcessFile = MakePictureButton(source, Named("processFile"), QStringLiteral("Process File"),
                                         QStringLiteral(":/pictures/process.svg"),
                                         QStringLiteral("Click process to see preview for selected sheet."));
    m_btnProcessFile->setMinimumWidth(120);

    // The row of the column names, as the command line's --header-row: the
    // records start on the row below, the rows above are passed over.
    auto *headerRowLabel = new QLabel(QStringLiteral("Header row:"), source);
    headerRowLabel->setObjectName(Named("headerRowLabel"));
    m_spinHeaderRow = new QSpinBox(source);
    m_spinHeaderRow->setObjectName(Named("headerRow"));
    // Rows count from 1 here. That leaves 0 free to mean "no row" in m_offeredHeaderRow and
    // m_suggestedHeaderRow.
    m_spinHeaderRow->setRange(1, int(kMaxHeaderRow));
    m_spinHeaderRow->setToolTip(QStringLiteral("The row that holds the column names; the records start below it."));
    headerRowLabel->setBuddy(m_spinHeaderRow);
    auto *headerRowChoice = new QHBoxLayout;
    headerRowChoice->setSpacing(6);
    headerRowChoice->addWidget(headerRowLabel);
    headerRowChoice->addWidget(m_spinHeaderRow);
    headerRowChoice->addStretch();

    auto *modes = new QVBoxLayout;
    modes->setSpacing(10);
    modes->addStretch();
    modes->addWidget(m_radioStandard);
    modes->addWidget(m_radioAdvance);
    modes->addLayout(headerRowChoice);
    modes->addStretch();

    auto *sourceLayout = new QGridLayout(source);
    sourceLayout->setContentsMargins(10, 8, 10, 8);
    sourceLayout->setHorizontalSpacing(12);
    sourceLayout->setVerticalSpacing(8);
    // The sheet choice, beside the path: shown once a scan found more than one.
    m_labelSheet = new QLabel(QStringLiteral("Sheet:"), source);
    m_labelSheet->setObjectName(Named("sheetLabel"));
    m_comboSheet = new QComboBox(source);
    m_comboSheet->setObjectName(Named("sheet"));
    m_comboSheet->setToolTip(QStringLiteral("The sheet of the workbook to read."));
    m_comboSheet->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelSheet->setBuddy(m_comboSheet);
    // Without a scan there are no sheet names to list; showSheetNotes decides from then on whether
    // the pair is seen.
    m_labelSheet->hide();
    m_comboSheet->hide();
    // Shown for delimited text only: a workbook says its own encoding.
    m_labelEncoding = new QLabel(QStringLiteral("Encoding:"), source);
    m_labelEncoding->setObjectName(Named("encodingLabel"));
    m_comboEncoding = new TextEncodingChoice(source);
    m_comboEncoding->setObjectName(Named("textEncoding"));
    m_comboEncoding->setToolTip(QStringLiteral("The encoding of a text file that does not say its own."));
    m_labelEncoding->setBuddy(m_comboEncoding);
    // ChooseWorkbook shows the pair again when the chosen path is delimited text.
    m_labelEncoding->hide();
    m_comboEncoding->hide();
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(6);
    pathRow->addWidget(m_editPath);
    pathRow->addWidget(m_btnBrowse);
    pathRow->addSpacing(6);
    pathRow->addWidget(m_labelEncoding);
    pathRow->addWidget(m_comboEncoding);
    pathRow->addSpacing(6);
    pathRow->addWidget(m_labelSheet);
    pathRow->addWidget(m_comboSheet);
    sourceLayout->addLayout(pathRow, 0, 0, 1, 3);
    sourceLayout->addLayout(modes, 1, 0);
    sourceLayout->addWidget(options, 1, 1);
    sourceLayout->addWidget(m_btnProcessFile, 1, 2, Qt::AlignBottom);
    sourceLayout->setColumnStretch(1, 1);

    // The preview list.
    m_listPreview = new QTableView(this);
    m_listPreview->setObjectName(Named("preview"));
    m_listPreview->setAccessibleName(QStringLiteral("Preview of the sheet"));
    m_listPreview->setHorizontalHeader(new ElidingHeaderView(Qt::Horizontal, m_listPreview));
    m_listPreview->setModel(m_preview);
    m_listPreview->setItemDelegate(new CutOffTipDelegate(m_listPreview));

    // What the scan found above the table: offered, never taken unasked.
    m_labelHeaderRow = new QLabel(this);
    m_labelHeaderRow->setObjectName(Named("headerRowNote"));
    m_labelHeaderRow->setWordWrap(true);
    m_btnHeaderRow = new QPushButton(this);
    m_btnHeaderRow->setObjectName(Named("useHeaderRow"));
    m_btnHeaderRow->setAutoDefault(false);
    auto *headerRowLine = new QHBoxLayout;
    headerRowLine->setSpacing(8);
    headerRowLine->addWidget(m_labelHeaderRow, 1);
    headerRowLine->addWidget(m_btnHeaderRow);
    // What the scan left out, offered the same way.
    QHBoxLayout *sheetLine = makeNoteLine(m_labelSuggestedSheet, m_btnSuggestedSheet, Named("suggestedSheetNote"),
                                          Named("useSuggestedSheet"), QString(), QString());
    QHBoxLayout *rowsLine = makeNoteLine(m_labelRowsNotRead, m_btnReadAllRows, Named("rowsNotReadNote"),
                                         Named("readAllRows"), QStringLiteral("Read Them Too"),
                                         QStringLiteral("Read the records down to the sheet's last row with text."));
    QHBoxLayout *columnsLine = makeNoteLine(
        m_labelColumnsNotRead, m_btnReadAllColumns, Named("columnsNotReadNote"), Named("readAllColumns"),
        QStringLiteral("Read Them Too"), QStringLiteral("Read the columns on to the sheet's last column with text."));

    // The record count and the scan's activity.
    auto *recordsLabel = new QLabel(QStringLiteral("Number of Records Found :"), this);
    recordsLabel->setObjectName(Named("recordsLabel"));
    m_editRecordCount = MakeTextBox(this, Named("recordCount"), false);
    m_editRecordCount->setAccessibleName(recordsLabel->text());
    m_editRecordCount->setFixedWidth(110);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(Named("progress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(240, 16);
    // A hidden widget normally gives up its room in a layout. Keeping the size stops the row from
    // shifting whenever a scan starts or ends.
    QSizePolicy keepPlace = m_progress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepPlace);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    countRow->addWidget(recordsLabel);
    countRow->addWidget(m_editRecordCount);
    countRow->addStretch();
    countRow->addWidget(m_progress);

    // Help, the status line, Next and Exit.
    m_btnHelp = MakeHelpButton(Named("help"));
    m_editStatus = MakeTextBox(this, Named("status"), false);
    m_editStatus->setAccessibleName(QStringLiteral("Status"));
    m_btnNext = MakePictureButton(this, Named("next"), QStringLiteral("Next"), QStringLiteral(":/pictures/next.svg"),
                                  QStringLiteral("Next"));
    m_btnExit = MakePictureButton(this, Named("exit"), QStringLiteral("Exit"), QStringLiteral(":/pictures/exit.svg"),
                                  QStringLiteral("Close the application"));
    m_btnExit->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(Named("cancel"));
    cancel->setAutoDefault(false);
    cancel->hide();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_btnHelp);
    buttonRow->addSpacing(6);
    buttonRow->addWidget(m_editStatus, 1);
    buttonRow->addWidget(m_btnNext);
    buttonRow->addWidget(m_btnExit);

    QVBoxLayout *body = BodyLayout();
    body->addWidget(source);
    body->addWidget(m_listPreview, 1);
    body->addLayout(sheetLine);
    body->addLayout(headerRowLine);
    body->addLayout(rowsLine);
    body->addLayout(columnsLine);
    body->addLayout(countRow);
    body->addLayout(buttonRow);

    connect(m_btnBrowse, &QPushButton::clicked, this, &SourcePage::OnBrowse);
    // The signal also comes while a number is being typed, so entering 12 can report 1 and then
    // 12. The comparison drops a value the state already holds, which would otherwise throw away a
    // good scan.
    connect(m_spinHeaderRow, &QSpinBox::valueChanged, this, [this](int row) {
        if (std::uint32_t(row) == m_state.m_headerRow)
            return;
        InvalidateScan();
        m_state.m_headerRow = std::uint32_t(row);
        ShowHeaderRowNote();
    });
    // The activated signal comes from the user's choice, not from setCurrentIndex, and it comes
    // even when the same entry is picked again; hence the comparison.
    connect(m_comboEncoding, &QComboBox::activated, this, [this] {
        if (m_comboEncoding->Chosen() == m_state.m_textEncoding)
            return;
        InvalidateScan();
        m_state.m_textEncoding = m_comboEncoding->Chosen();
        // Stored under the file's type, so a choice made for one kind of text file is not applied
        // to another kind by ChooseWorkbook.
        Remember(Choice::TextEncoding, m_state.m_textEncoding, FileKind(m_state.m_strExcelPath));
    });
    // Leaving the box takes what was typed; Enter does too (OnEnterKey).
    connect(m_editPath, &QLineEdit::editingFinished, this, &SourcePage::TakeTypedPath);
    // The clicked signal is used because setChecked does not emit it: the handlers set both
    // buttons themselves and would call each other through toggled.
    connect(m_radioStandard, &QRadioButton::clicked, this, &SourcePage::OnStandardMode);
    connect(m_radioAdvance, &QRadioButton::clicked, this, &SourcePage::OnAdvanceMode);
    connect(m_checkFirstRowNames, &QCheckBox::clicked, this, &SourcePage::OnFirstRowNames);
    // The textEdited signal ignores setText, so filling or clearing the box from code does not
    // discard a scan.
    connect(m_editColumnCount, &QLineEdit::textEdited, this, &SourcePage::InvalidateScan);
    connect(m_btnProcessFile, &QPushButton::clicked, this, &SourcePage::OnProcessFile);
    connect(m_btnHeaderRow, &QPushButton::clicked, this, &SourcePage::OnUseHeaderRow);
    connect(m_comboSheet, &QComboBox::activated, this, &SourcePage::onSheetChosen);
    connect(m_btnSuggestedSheet, &QPushButton::clicked, this, &SourcePage::onUseSuggestedSheet);
    connect(m_btnReadAllRows, &QPushButton::clicked, this, &SourcePage::onReadAllRows);
    connect(m_btnReadAllColumns, &QPushButton::clicked, this, &SourcePage::onReadAllColumns);
    connect(m_btnNext, &QPushButton::clicked, this, &SourcePage::OnNext);
    connect(m_btnExit, &QPushButton::clicked, this, &SourcePage::OnExit);
    connect(cancel, &QPushButton::clicked, this, &SourcePage::reject);
}

// Hands the new label and button back through the two references, both hidden and owned by the
// page. The returned layout has no parent yet; the caller must add it to the body, which then
// takes ownership.
QHBoxLayout *SourcePage::makeNoteLine(QLabel *&label, QPushButton *&button, QLatin1StringView labelName,
                                      QLatin1StringView buttonName, const QString &buttonText, const QString &tip)
{
    label = new QLabel(this);
    label->setObjectName(labelName);
    label->setWordWrap(true);
    button = new QPushButton(buttonText, this);
    button->setObjectName(buttonName);
    button->setAutoDefault(false);
    button->setToolTip(tip);
    label->hide();
    button->hide();
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(label, 1);
    line->addWidget(button);
    return line;
}

// Runs once at the end of construction, after BuildControls. OnStandardMode is called rather than
// only checking its button, so that the state's mode flag, the disabled options and the header row
// note all agree from the start.
void SourcePage::OnInitDialog()
{
    m_listPreview->setShowGrid(true);
    m_listPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listPreview->setWordWrap(false);
    m_listPreview->verticalHeader()->hide();
    // Uniform rows keep a million of them cheap to lay out.
    m_listPreview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 6 pixels: a font 16 pixels high gives rows of 22.
    m_listPreview->verticalHeader()->setDefaultSectionSize(m_listPreview->fontMetrics().height() + 6);
    QHeaderView *header = m_listPreview->horizontalHeader();
    header->setFont(ArialFont(13, QFont::Bold));
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setDefaultSectionSize(kPreviewColumnWidth);
    header->setMinimumSectionSize(10);
    header->setHighlightSections(false);

    // A range of 0 to 1 at value 0 is the bar at rest; OnScanStarted switches it to the endless
    // form.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->hide();

    setWindowTitle(AppInfo::kAppTitle);
    ShowStatus();
    m_btnProcessFile->setEnabled(false);
    m_btnNext->setEnabled(false);
    OnStandardMode();
    m_editColumnCount->setText(QStringLiteral("1"));
    FillCatalogue();
    // Choosing a workbook is the first thing to do.
    m_btnBrowse->setFocus();
}

// The leading :: in the body reaches the free function of the same name; without it the lookup
// would stop at this method.
void SourcePage::FillCatalogue()
{
    ::FillCatalogue(m_state.m_vcardFields);
}

bool SourcePage::OnCancelCommand()
{
    FillCatalogue();
    return false;
}

void SourcePage::OnBrowse()
{
    // The busy check comes before the file dialog, so that the file cannot be changed under a
    // running scan.
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    // Override cursors form a stack, so this call needs exactly one restore. Both branches below
    // run on to it, and a return added between them would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Opens in the folder ChooseWorkbook last stored; a cancelled dialog gives an empty path.
    const QString path = Prompts::ChooseOpenFile(this, kWorkbookFilters, Recalled(Choice::SourceFolder).toString());
    if (!path.isEmpty()) {
        ChooseWorkbook(path);
    } else {
        m_btnProcessFile->setEnabled(false);
    }
    QGuiApplication::restoreOverrideCursor();
}

// The order of the tests matters. A scan counts as running only while the browse button is
// disabled too, which is how OnScanFinished gets the "next" text although m_bBusy is still set: it
// enables the button before it calls this. A usable scan then outranks a chosen path.
void SourcePage::ShowStatus()
{
    // The one place that says what the page waits for.
    if (m_state.m_bBusy && !m_btnBrowse->isEnabled())
        m_editStatus->setText(kStatusScanning);
    else if (m_scanUsable)
        m_editStatus->setText(kStatusNext);
    else if (!m_state.m_strExcelPath.isEmpty())
        m_editStatus->setText(kStatusProcessFile);
    else
        m_editStatus->setText(kStatusSelectFile);
}

void SourcePage::OnEnterKey(QWidget *control)
{
    if (control == m_editPath)
        TakeTypedPath();
}

// Takes the text of the path box as the workbook, or puts the previous path back if it cannot be
// used. Leaving the box without a change ends at the first comparison, since ChooseWorkbook writes
// the same path to the box and to the state.
void SourcePage::TakeTypedPath()
{
    const QString typed = m_editPath->text().trimmed();
    if (typed == m_state.m_strExcelPath)
        return;
    if (typed.isEmpty()) {
        // Emptied by the user: the workbook chosen stays until another is.
        m_editPath->setText(m_state.m_strExcelPath);
        return;
    }
    if (m_state.m_bBusy) {
        // Put back before the message opens. If the message takes the focus, the box can report
        // editingFinished again, and this method then finds the text equal to the state and
        // returns.
        m_editPath->setText(m_state.m_strExcelPath);
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    const QFileInfo file(QDir::fromNativeSeparators(typed));
    // A folder or a missing file fails isFile; a file without read permission fails isReadable.
    if (!file.isFile() || !file.isReadable()) {
        // Back to what was chosen before, so the box never shows a path the page does not use.
        m_editPath->setText(m_state.m_strExcelPath);
        Prompts::ShowMessage(this, QStringLiteral("\"%1\" is not a file that can be read.").arg(typed));
        return;
    }
    // A relative path is resolved against the current directory now, so the stored path still
    // means the same file if that directory changes later.
    ChooseWorkbook(file.absoluteFilePath());
}

// The common end of browsing, typing and dropping. Choosing the same path again keeps the scan,
// the sheet and the encoding. The callers have already checked that no scan is running.
void SourcePage::ChooseWorkbook(const QString &path)
{
    // The comparisons with the old path work only because m_strExcelPath is not replaced until
    // further down.
    if (path != m_state.m_strExcelPath) {
        InvalidateScan();
        // A row or sheet chosen for one workbook says nothing of another.
        forgetSheets();
    }
    if (path != m_state.m_strExcelPath) {
        // Another file: read as its own bytes say until the user says otherwise.
        m_state.m_textEncoding.clear();
        const bool delimited = TextEncodingChoice::IsDelimitedText(path);
        if (delimited) {
            // The list is being set up by code, so nothing connected to the box may take this for
            // a choice by the user.
            const QSignalBlocker quiet(m_comboEncoding);
            m_comboEncoding->ShowFor(path);
            // The encoding last chosen for this type of file, as the user left it.
            const QString remembered = Recalled(Choice::TextEncoding, {}, FileKind(path)).toString();
            // findData gives -1 when the remembered value is not in the list. Both that and entry
            // 0 leave m_textEncoding empty, as it was cleared above; from entry 1 on, the box and
            // the state take the remembered encoding together.
            if (const int index = m_comboEncoding->findData(remembered); index > 0) {
                m_comboEncoding->setCurrentIndex(index);
                m_state.m_textEncoding = remembered;
            }
        }
        m_labelEncoding->setVisible(delimited);
        m_comboEncoding->setVisible(delimited);
    }
    m_editPath->setText(path);
    m_state.m_strExcelPath = path;
    Remember(Choice::SourceFolder, QFileInfo(path).absolutePath());
    // Needs the new path in the state, because the status text is chosen from it.
    ShowStatus();
    m_btnProcessFile->setEnabled(true);
}

void SourcePage::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that is not accepted here gets no drop, so the pointer already shows that the page
    // will not take it.
    if (!m_state.m_bBusy && !DroppedWorkbookPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SourcePage::dropEvent(QDropEvent *event)
{
    const QString path = DroppedWorkbookPath(event->mimeData());
    // Checked again at the drop, since this event carries its own data and the page may have
    // become busy in the meantime.
    if (m_state.m_bBusy || path.isEmpty())
        return;
    ChooseWorkbook(path);
    event->acceptProposedAction();
}

void SourcePage::OnStandardMode()
{
    // Only a real change of mode discards the scan; pressing the mode already in use keeps it.
    if (m_state.m_bAdvanceMode)
        InvalidateScan();
    // Set even when this button was the one pressed: without auto-exclusion, clicking a checked
    // radio button unchecks it, and this checks it again.
    m_radioStandard->setChecked(true);
    m_radioAdvance->setChecked(false);
    m_editColumnCount->setEnabled(false);
    m_checkFirstRowNames->setEnabled(false);
    m_state.m_bAdvanceMode = false;
    // Comes after the mode flag is set, because the note depends on whether this mode reads column
    // names.
    ShowHeaderRowNote();
}

void SourcePage::OnAdvanceMode()
{
    // The mirror of OnStandardMode: the flag still holds the old mode here, so the test must come
    // before it is set.
    if (!m_state.m_bAdvanceMode)
        InvalidateScan();
    m_radioStandard->setChecked(false);
    m_radioAdvance->setChecked(true);
    m_editColumnCount->setEnabled(true);
    m_checkFirstRowNames->setEnabled(true);
    m_state.m_bAdvanceMode = true;
    ShowHeaderRowNote();
}

void SourcePage::OnFirstRowNames()
{
    // The box decides whether the first row is read as names or as a record, so a preview made
    // with the other setting no longer fits.
    InvalidateScan();
    m_state.m_bFirstRowHasNames = m_checkFirstRowNames->isChecked();
    ShowHeaderRowNote();
}

// Must run whenever a choice the scan depends on changes. It empties the preview, the field list
// and the count together, lets go of the workbook and turns Next off. The choices themselves are
// left alone, and no new scan is started. ShowStatus comes last because it reads m_scanUsable.
void SourcePage::InvalidateScan()
{
    // Nothing of a scan made for other choices may reach the mapping or a
    // conversion: its columns would be read from the wrong rows or file.
    m_preview->Clear();
    m_scannedWorkbook.reset();
    m_state.m_excelFields.clear();
    m_state.m_nRecordCount = 0;
    m_editRecordCount->clear();
    m_btnNext->setEnabled(false);
    m_scanUsable = false;
    ShowStatus();
}

void SourcePage::EnableOptions(bool enable)
{
    m_spinHeaderRow->setEnabled(enable);
    const bool advance = m_state.m_bAdvanceMode;
    m_radioStandard->setEnabled(enable);
    m_radioAdvance->setEnabled(enable);
    // The two Advance Mode options come back only if that mode is on; enabling them after a
    // Standard Mode scan would offer settings that mode keeps disabled.
    m_editColumnCount->setEnabled(enable && advance);
    m_checkFirstRowNames->setEnabled(enable && advance);
    m_btnHeaderRow->setEnabled(enable);
    m_comboSheet->setEnabled(enable);
    m_btnSuggestedSheet->setEnabled(enable);
    m_btnReadAllRows->setEnabled(enable);
    m_btnReadAllColumns->setEnabled(enable);
}

// Checks the choices, marks the page busy, copies the choices into ScanParams and starts the
// worker. It returns at once; the columns, the rows and the result arrive later through the slots
// and onScanEnded. An early return must stay above the line that sets m_bBusy, or the page would
// remain busy with no scan to end it.
void SourcePage::OnProcessFile()
{
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    m_state.m_excelFields.clear();
    if (m_state.m_bAdvanceMode) {
        const QString text = m_editColumnCount->text();
        if (text.isEmpty()) {
            Prompts::ShowMessage(this, QStringLiteral("Please enter total number of column in sheet"));
            return;
        }
        // A number beyond the limit comes back as the limit plus one, however long it is, so the
        // single comparison below is enough.
        const std::uint32_t count = ColumnCountOf(text);
        if (count > kMaxScanColumns) {
            Prompts::ShowMessage(this, QStringLiteral("The number of columns cannot be more than 16384."));
            return;
        }
        m_state.m_nColumnCount = count;
    }

    // Set here, not by the worker, so that a second press before the worker
    // has started is refused too.
    m_state.m_bBusy = true;
    // The scan reads these choices; changed meanwhile, they would not be what it found.
    EnableOptions(false);
    // The worker gets values of its own and does not read m_state, which the page's thread goes on
    // using.
    ScanParams params{m_state.m_strExcelPath,
                      {},
                      SheetScanParams{m_state.m_bAdvanceMode, m_state.m_bFirstRowHasNames, m_state.m_nColumnCount,
                                      m_state.m_headerRow, m_state.m_allRows, m_state.m_allColumns}};
    params.openOptions.sheet = m_state.m_sheetName;
    params.openOptions.textEncoding = m_state.m_textEncoding;
    // No sheet chosen for this workbook yet: the one last chosen for this
    // type of file, when the workbook has a sheet of that name.
    const QString preferred = m_state.m_sheetName.isEmpty()
                                  ? Recalled(Choice::SheetName, {}, FileKind(m_state.m_strExcelPath)).toString()
                                  : QString();
    // The first function is the worker's job and the second receives its result. The job is
    // mutable because ScanPreferringSheet changes the sheet name in the captured params. The stop
    // flag is passed by address, so the running scan sees it when it is raised.
    m_scans.run(
        [reporter = m_scanReporter, params = std::move(params), preferred, hold = m_scanHold,
         stop = &m_scans.stopFlag()]() mutable {
            PreviewScanSink sink(reporter, FirstRecordRow(params.layout), hold);
            auto scanned = ScanPreferringSheet(params, preferred, sink, stop);
            // Sends on the rows the sink is still holding, so that the last part of the sheet
            // reaches the preview too.
            sink.flush();
            // A cover page first: the other sheets are looked at here, off the page's thread.
            if (scanned)
                scanned.Value().suggestedSheet = SuggestedSheet(params, scanned.Value());
            return scanned;
        },
        [this](const Expected<ScannedWorkbook, SheetError> &result) { onScanEnded(result); });
}

// Opens the next step only when the page is idle, the file is there and the preview has records.
// The disk is asked again because the file may have been moved or deleted since the scan.
void SourcePage::OnNext()
{
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    if (!QFileInfo::exists(m_editPath->text())) {
        Prompts::ShowMessage(this, QStringLiteral("Please select excel file path to continue the conversion process."));
        return;
    }
    // Next is enabled after any successful scan, even one that found no records, so this is where
    // an empty sheet is stopped.
    if (m_preview->rowCount() == 0) {
        Prompts::ShowMessage(
            this, QStringLiteral("No data is present in list to continue the process\n please select another ."));
        return;
    }
    emit nextRequested();
}

void SourcePage::ResetForHome()
{
    m_preview->Clear();
    m_scannedWorkbook.reset();
    m_editPath->clear();
    m_editColumnCount->clear();
    m_editRecordCount->clear();
    m_btnProcessFile->setEnabled(false);
    m_btnNext->setEnabled(false);
    m_scanUsable = false;
    // Has to come before the status text is set below: leaving Advance Mode runs InvalidateScan,
    // whose ShowStatus would otherwise write over it.
    OnStandardMode();
    m_checkFirstRowNames->setChecked(false);
    forgetSheets();
    // Home starts again from no workbook, whatever the state still holds.
    m_editStatus->setText(kStatusSelectFile);
    m_labelEncoding->hide();
    m_comboEncoding->hide();
}

// Drops what belongs to one workbook: the sheet chosen, the list of sheets and the suggestion.
// With the list empty, showSheetNotes hides the sheet box. Both notes are refreshed after the
// state is cleared, since they are drawn from it.
void SourcePage::forgetSheets()
{
    m_state.ForgetSheetChoices();
    m_state.m_sheetName.clear();
    m_state.m_sheets.clear();
    m_state.m_sheetIndex = 0;
    m_state.m_suggestedSheet.clear();
    ShowHeaderRowNote();
    showSheetNotes();
}

void SourcePage::OnExit()
{
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    const Prompts::Answer answer = Prompts::ShowMessage(this, QStringLiteral("Do you want to close the application?"),
                                                        Prompts::Icon::Question, Prompts::Buttons::YesNo);
    // Any answer but Yes leaves the page as it was, so dismissing the question does not close the
    // application.
    if (answer != Prompts::Answer::Yes)
        return;
    OpenHomepageOnExit();
    accept();
}

void SourcePage::StopProgress()
{
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->hide();
}

void SourcePage::OnScanStarted()
{
    m_editStatus->setText(kStatusScanning);
    // Equal limits of 0 turn a Qt progress bar into an endless one, which suits a scan whose
    // length is not known beforehand.
    m_progress->setRange(0, 0);
    m_progress->show();
    // A scan may start again on another sheet (the remembered one was not there).
    m_state.m_excelFields.clear();
    m_preview->Clear();
    m_scannedWorkbook.reset();
    // Besides blocking a new choice, the disabled button is the sign by which ShowStatus
    // recognises a scan in progress.
    m_btnBrowse->setEnabled(false);
    m_btnExit->setEnabled(false);
}

// The names become both the preview's columns and the entries of m_excelFields, in the same order.
// The widths are fitted to the names first, and once more when the first rows come.
void SourcePage::OnScanColumns(const QStringList &names)
{
    m_preview->SetColumns(names);
    FitColumnsToContent(m_listPreview, kPreviewColumnWidth, kPreviewColumnLimit);
    FieldList &excelFields = m_state.m_excelFields;
    for (const QString &name : names)
        excelFields.append(FieldEntry{name, false});
}

void SourcePage::OnScanRows(const PreviewBatch &rows, int rowsReadSoFar)
{
    // Has to be read before the rows are appended; afterwards the count would not be 0 even for
    // the first batch.
    const bool firstRows = m_preview->rowCount() == 0;
    m_preview->AppendRows(rows);
    // Sized by what the first rows hold; later rows do not make the columns jump.
    if (firstRows)
        FitColumnsToContent(m_listPreview, kPreviewColumnWidth, kPreviewColumnLimit);
    // A running total that replaces the previous one; OnScanFinished writes the final count.
    m_editRecordCount->setText(QString::number(rowsReadSoFar));
}

// Takes the row named on the button, which may be the suggested row or a return to row 1, and
// scans again at once. The old scan is dropped first, as it was read with another header row.
void SourcePage::OnUseHeaderRow()
{
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    if (m_offeredHeaderRow == 0)
        return;
    InvalidateScan();
    m_state.m_headerRow = m_offeredHeaderRow;
    OnProcessFile();
}

// Chooses the row to offer, with 0 for none. At header row 1 with row 4 suggested, it offers row
// 4; once row 4 is in use and nothing lower down is suggested, it offers row 1 as the way back. At
// row 1 without a suggestion, the note and the button are hidden. Call it after a change to the
// header row, the suggestion, the mode or the names box.
void SourcePage::ShowHeaderRowNote()
{
    // Wherever the row was changed (the button, another workbook, Home), the box shows it.
    {
        // If the value had to be cut to kMaxHeaderRow, the box would differ from the state, and
        // its signal would be handled as a change by the user and discard the scan.
        const QSignalBlocker quiet(m_spinHeaderRow);
        m_spinHeaderRow->setValue(int(std::min<std::uint32_t>(m_state.m_headerRow, kMaxHeaderRow)));
    }
    const std::uint32_t headerRow = m_state.m_headerRow;
    const std::uint32_t suggested = m_state.m_suggestedHeaderRow;
    // Advance Mode without names reads no names: no row to offer.
    const bool readsNames = !m_state.m_bAdvanceMode || m_state.m_bFirstRowHasNames;
    if (!readsNames) {
        m_offeredHeaderRow = 0;
    } else if (suggested > headerRow) {
        m_labelHeaderRow->setText(
            QStringLiteral("The rows above row %1 look like a note or a title, not column names.").arg(suggested));
        m_offeredHeaderRow = suggested;
    } else if (headerRow > 1) {
        m_labelHeaderRow->setText(QStringLiteral("Column names are read from row %1.").arg(headerRow));
        m_offeredHeaderRow = 1;
    } else {
        m_offeredHeaderRow = 0;
    }
    const bool shown = m_offeredHeaderRow > 0;
    if (shown) {
        m_btnHeaderRow->setText(QStringLiteral("Use Row %1 as Header").arg(m_offeredHeaderRow));
        m_btnHeaderRow->setToolTip(
            QStringLiteral("Read the column names from row %1 and scan the sheet again.").arg(m_offeredHeaderRow));
    }
    m_labelHeaderRow->setVisible(shown);
    m_btnHeaderRow->setVisible(shown);
}

// Switches to another sheet but does not read it; the user presses Process File, or
// onUseSuggestedSheet goes on to do so. The index counts from 0 in m_sheets, the order in which
// showSheetNotes fills the box. Picking the current sheet again changes nothing.
void SourcePage::onSheetChosen(int index)
{
    if (m_state.m_bBusy || index < 0 || index >= m_state.m_sheets.size() || index == m_state.m_sheetIndex)
        return;
    InvalidateScan();
    m_state.ForgetSheetChoices();
    m_state.m_sheetName = m_state.m_sheets[index].name;
    m_state.m_sheetIndex = index;
    // Remembered per type of file, so that OnProcessFile can try the same name in the next
    // workbook of this type.
    Remember(Choice::SheetName, m_state.m_sheetName, FileKind(m_state.m_strExcelPath));
    m_state.m_suggestedSheet.clear();
    ShowHeaderRowNote();
    showSheetNotes();
}

void SourcePage::onUseSuggestedSheet()
{
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    // Copied before the loop because onSheetChosen clears the suggestion in the state.
    const QString sheet = m_state.m_suggestedSheet;
    for (qsizetype i = 0; i < m_state.m_sheets.size(); ++i) {
        // The suggestion is kept as a name, while onSheetChosen wants a position, so the list is
        // searched for it. If no sheet matches, nothing happens.
        if (m_state.m_sheets[i].name == sheet) {
            onSheetChosen(int(i));
            OnProcessFile();
            return;
        }
    }
}

void SourcePage::onReadAllRows()
{
    // Set before the new scan starts, because OnProcessFile copies it into the scan's parameters.
    m_state.m_allRows = true;
    scanAgain();
}

void SourcePage::onReadAllColumns()
{
    m_state.m_allColumns = true;
    scanAgain();
}

// Repeats the scan with the choices now in the state. The file, the sheet and the header row stay
// as they are.
void SourcePage::scanAgain()
{
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(this, PageTexts::kWaitMessage);
        return;
    }
    InvalidateScan();
    OnProcessFile();
}

// Redraws the sheet box and the three notes from the state, so the fields they show must be set
// before the call. An empty suggestion or note text means its label and button are hidden.
void SourcePage::showSheetNotes()
{
    const SheetList &sheets = m_state.m_sheets;
    // A workbook with a single sheet leaves nothing to choose, so the box appears from two sheets
    // on.
    const bool choice = sheets.size() > 1;
    if (choice) {
        // Rebuilding the box from code does not emit activated, so onSheetChosen is not called by
        // it.
        m_comboSheet->clear();
        for (const SheetEntry &sheet : sheets)
            m_comboSheet->addItem(LeftOutNotes::sheetChoiceText(sheet));
        // Selected after the box is filled, because clearing and refilling it loses the position.
        m_comboSheet->setCurrentIndex(int(m_state.m_sheetIndex));
    }
    m_labelSheet->setVisible(choice);
    m_comboSheet->setVisible(choice);

    const QString suggested = m_state.m_suggestedSheet;
    if (!suggested.isEmpty()) {
        m_labelSuggestedSheet->setText(LeftOutNotes::suggestedSheetNote(suggested));
        m_btnSuggestedSheet->setText(QStringLiteral("Use Sheet \"%1\"").arg(suggested));
        m_btnSuggestedSheet->setToolTip(QStringLiteral("Read the sheet \"%1\" and scan again.").arg(suggested));
    }
    m_labelSuggestedSheet->setVisible(!suggested.isEmpty());
    m_btnSuggestedSheet->setVisible(!suggested.isEmpty());

    const QString rows = LeftOutNotes::rowsNote(m_state);
    m_labelRowsNotRead->setText(rows);
    m_labelRowsNotRead->setVisible(!rows.isEmpty());
    m_btnReadAllRows->setVisible(!rows.isEmpty());
    const QString columns = LeftOutNotes::columnsNote(m_state);
    m_labelColumnsNotRead->setText(columns);
    m_labelColumnsNotRead->setVisible(!columns.isEmpty());
    m_btnReadAllColumns->setVisible(!columns.isEmpty());
}

void SourcePage::onScanEnded(const Expected<ScannedWorkbook, SheetError> &result)
{
    if (result)
        OnScanFinished(result.Value());
    else
        OnScanFailed(result.Error().message);
}

// Moves the result into the shared state, then opens the controls again and reports. The preview
// already holds the rows sent during the scan, so only the count, the sheet data and the notes are
// taken from here.
void SourcePage::OnScanFinished(const ScannedWorkbook &scanned)
{
    const int recordCount = scanned.scan.recordCount;
    m_scannedWorkbook = scanned.workbook;
    m_state.m_nRecordCount = recordCount;
    m_state.m_suggestedHeaderRow = scanned.suggestedHeaderRow;
    ShowHeaderRowNote();
    m_state.m_sheets = scanned.workbook->sheets();
    // When this position is above 0, the name of the sheet read is stored as well, and the next
    // scan asks for it directly instead of looking up the remembered one. At 0, the first sheet,
    // m_sheetName stays as it was.
    m_state.m_sheetIndex = scanned.workbook->sheetIndex();
    // A remembered sheet read is this workbook's sheet from now on.
    if (scanned.workbook->sheetIndex() > 0)
        m_state.m_sheetName = scanned.workbook->SheetName();
    m_state.m_suggestedSheet = scanned.suggestedSheet;
    // Names above a preamble's end are not the table's: its note comes first.
    const bool readsTable = !scanned.ReadsPreamble();
    // While a preamble is being read as the table, the rows and columns left out are reported as
    // none, so those notes stay hidden until the header row is put right.
    m_state.m_rowsNotRead = readsTable ? scanned.scan.rowsNotRead : LinesNotRead{};
    m_state.m_gapRows = scanned.scan.gapRows;
    m_state.m_columnsNotRead = readsTable ? scanned.scan.columnsNotRead : LinesNotRead{};
    showSheetNotes();
    m_editRecordCount->setText(QString::number(recordCount));
    m_btnNext->setEnabled(true);
    m_scanUsable = true;
    m_btnExit->setEnabled(true);
    // Enabled before ShowStatus runs; with m_bBusy still set, the status would otherwise go on
    // saying that a scan is running.
    m_btnBrowse->setEnabled(true);
    EnableOptions(true);
    StopProgress();
    ShowStatus();
    // Cleared before the message opens, so the page is already free for use when the user closes
    // it.
    m_state.m_bBusy = false;
    Prompts::ShowMessage(this, m_preview->rowCount() == 0
                                   ? QStringLiteral("Select another mode to continue the conversion process.")
                                   : QStringLiteral("Scanning for selected excel file completed successfully."));
}

// Leaves the page ready for another try: the path and the choices stay, while the results and the
// notes about them are cleared. The preview was emptied when the scan started.
void SourcePage::OnScanFailed(const QString &reason)
{
    // The previous scan's columns and rows are gone; its count goes with them.
    m_editRecordCount->clear();
    m_state.m_nRecordCount = 0;
    // Opens while m_bBusy is set and the options are disabled, so no new scan can start until the
    // user has answered it.
    Prompts::ShowMessage(this, QStringLiteral("The selected excel file cannot be read.\n") + reason);
    m_state.m_bBusy = false;
    StopProgress();
    m_btnBrowse->setEnabled(true);
    m_btnExit->setEnabled(true);
    EnableOptions(true);
    m_btnNext->setEnabled(false);
    m_scanUsable = false;
    ShowStatus();
    // Nothing was read: nothing found above a table either.
    m_state.m_suggestedHeaderRow = 0;
    ShowHeaderRowNote();
    m_state.m_suggestedSheet.clear();
    m_state.m_rowsNotRead = {};
    m_state.m_columnsNotRead = {};
    // The list of sheets is kept from the last scan that succeeded, so another sheet of the same
    // workbook can still be chosen after a failure.
    showSheetNotes();
}
