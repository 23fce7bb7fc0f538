#include "pages/exportpage.h"

#include <algorithm>
#include <climits>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "contact/cellvalues.h"
#include "convert/cardpreview.h"
#include "convert/clock.h"
#include "convert/conversionreporter.h"
#include "convert/conversionrun.h"
#include "convert/runcard.h"
#include "convert/throttledsink.h"
#include "core/appinfo.h"
#include "pages/addressbookbox.h"
#include "pages/controlids.h"
#include "pages/homepage.h"
#include "pages/leftoutnotes.h"
#include "pages/pagecontrols.h"
#include "pages/pagetexts.h"
#include "pages/phoneregionchoice.h"
#include "pages/rememberedchoices.h"
#include "pages/runending.h"
#include "pages/userprompts.h"
#include "pages/wizardstate.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

namespace {
// Often enough for a smooth bar, rarely enough to cost the run nothing.
constexpr qint64 kReportIntervalMs = 40;
// Up to this many records the preview's dates are read at once (some 25 ms);
// a longer sheet's are read by a worker while the page stays responsive.
constexpr std::uint32_t kDatesReadOnThePage = 20000;

consteval QLatin1StringView Named(std::string_view name)
{
    return ControlName(Dialog::Export, name);
}

// Shared by the pages of the process and not owned, so a test's clock must outlive the pages that
// use it. The clock is read when a page is built, for its log, and at each Convert, for the job;
// the folder is read at each Convert.
const Clock *g_testClock = nullptr;
QString g_testLogFolder;

const Clock &RunClock()
{
    return g_testClock ? *g_testClock : SystemClock();
}

QRadioButton *MakeVersionChoice(QWidget *parent, const QString &name, const QString &text)
{
    auto *choice = new QRadioButton(text, parent);
    choice->setObjectName(name);
    // One group with its siblings: one choice, arrow keys move it, and a
    // screen reader hears radio buttons.
    choice->setAutoExclusive(true);
    return choice;
}

// Takes as much height as another widget asks for, and grows like a stretch.
class HeightTwin final : public QWidget {
public:
    HeightTwin(const QWidget *twin, QWidget *parent) : QWidget(parent), m_twin(twin)
    {
        // Vertically it can grow beyond its hint and shrink below it; horizontally it asks for
        // nothing.
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    }
    // Asked of the twin on each call, so a change in the twin's height is followed without a
    // stored copy.
    [[nodiscard]] QSize sizeHint() const override { return {0, m_twin->sizeHint().height()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

private:
    // Not owned; both widgets are children of the same page.
    const QWidget *m_twin;
};

QLabel *MakeCounterLabel(QWidget *parent, const QString &text, QLineEdit *box)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(box);
    return label;
}
} // namespace

ExportPage::ExportPage(WizardState &state, FieldMappingList mappings, std::shared_ptr<const Workbook> workbook,
                       QWidget *owner)
    : WizardDialog(owner, kPageLook), m_mappings(std::move(mappings)), m_logFile(RunClock()), m_state(state),
      m_workbook(std::move(workbook)), m_reporter(new ConversionReporter(this))
{
    setObjectName(Named("exportPage"));
    BuildControls();
    OnInitDialog();
    connect(m_reporter, &ConversionReporter::started, this, &ExportPage::OnRunStarted, Qt::QueuedConnection);
    connect(m_reporter, &ConversionReporter::recordsFound, this, &ExportPage::OnRecordsFound, Qt::QueuedConnection);
    connect(m_reporter, &ConversionReporter::recordDone, this, &ExportPage::OnRecordDone, Qt::QueuedConnection);
    connect(m_reporter, &ConversionReporter::finished, this, &ExportPage::OnRunFinished, Qt::QueuedConnection);
}

// Waits for a run still under way: the thread is joined here, and its function takes no stop
// token, so it goes on to its own end. The reporter is a child widget's object, deleted by the
// base class only after that join.
ExportPage::~ExportPage() = default;

void ExportPage::SetClockForTesting(const Clock *clock)
{
    g_testClock = clock;
}

void ExportPage::SetLogFolderForTesting(const QString &folder)
{
    g_testLogFolder = folder;
}

void ExportPage::BuildControls()
{
    auto *output = new QGroupBox(QStringLiteral("Export Output file:"), this);
    // The destination: files, the address book below, or both.
    m_checkWriteFiles = new QCheckBox(QStringLiteral("Write vCard files"), output);
    m_checkWriteFiles->setObjectName(Named("writeFiles"));
    m_checkWriteFiles->setChecked(true);
    m_checkWriteFiles->setToolTip(QStringLiteral("Untick to send the contacts to the address book only"));
    m_checkSaveBlank = new QCheckBox(QStringLiteral("Save Blank Contacts"), output);
    m_checkSaveBlank->setObjectName(Named("saveBlank"));
    m_checkSingleFile = new QCheckBox(QStringLiteral("Create Single file for all Contacts"), output);
    m_checkSingleFile->setObjectName(Named("singleFile"));

    auto *versions = new QGroupBox(QStringLiteral("Select Vcard version:"), output);
    m_radioV21 = MakeVersionChoice(versions, Named("version21"), QStringLiteral("VCard Version 2.1"));
    m_radioV30 = MakeVersionChoice(versions, Named("version30"), QStringLiteral("VCard Version 3.0"));
    m_radioV40 = MakeVersionChoice(versions, Named("version40"), QStringLiteral("VCard Version 4.0"));
    auto *versionsLayout = new QHBoxLayout(versions);
    versionsLayout->setContentsMargins(12, 6, 12, 8);
    versionsLayout->setSpacing(24);
    versionsLayout->addWidget(m_radioV21);
    versionsLayout->addWidget(m_radioV30);
    versionsLayout->addWidget(m_radioV40);
    versionsLayout->addStretch();

    auto *folderLabel = new QLabel(QStringLiteral("Select output path:"), output);
    m_editFolder = MakeTextBox(output, Named("outputFolder"), true);
    folderLabel->setBuddy(m_editFolder);
    m_btnBrowseFolder = new QPushButton(QStringLiteral("..."), output);
    m_btnBrowseFolder->setObjectName(Named("browseFolder"));
    m_btnBrowseFolder->setAutoDefault(false);
    m_btnBrowseFolder->setFixedWidth(40);

    auto *regionLabel = new QLabel(QStringLiteral("Phone numbers without a country code are from:"), output);
    m_phoneRegion = new PhoneRegionChoice(output);
    m_phoneRegion->setObjectName(Named("phoneRegion"));
    regionLabel->setBuddy(m_phoneRegion);
    auto *regionRow = new QHBoxLayout;
    regionRow->setSpacing(8);
    regionRow->addWidget(regionLabel);
    regionRow->addWidget(m_phoneRegion);
    regionRow->addStretch();
    // Dates such as 04/06/1964, whose first two numbers could each be the
    // month: read as each column's own values decide, else as chosen here.
    auto *dateOrderLabel = new QLabel(QStringLiteral("Date order:"), output);
    m_comboDateOrder = new QComboBox(output);
    m_comboDateOrder->setObjectName(Named("dateOrder"));
    m_comboDateOrder->addItem(QStringLiteral("As each column's dates show, else the system's"), -1);
    m_comboDateOrder->addItem(QStringLiteral("Day first"), int(DateOrder::DayFirst));
    m_comboDateOrder->addItem(QStringLiteral("Month first"), int(DateOrder::MonthFirst));
    m_comboDateOrder->addItem(QStringLiteral("Year first"), int(DateOrder::YearFirst));
    m_comboDateOrder->setToolTip(QStringLiteral("How to read dates such as 04/06/1964: 4 June when day first, "
                                                "6 April when month first"));
    dateOrderLabel->setBuddy(m_comboDateOrder);
    auto *dateOrderRow = new QHBoxLayout;
    dateOrderRow->setSpacing(8);
    dateOrderRow->addWidget(dateOrderLabel);
    dateOrderRow->addWidget(m_comboDateOrder);

    // Every contact of the run joins these groups too: as CATEGORIES in the
    // files, and also as group cards on an upload.
    auto *groupLabel = new QLabel(QStringLiteral("&Group:"), output);
    m_editGroup = new QLineEdit(output);
    m_editGroup->setObjectName(Named("group"));
    m_editGroup->setPlaceholderText(QStringLiteral("none; several apart with commas"));
    m_editGroup->setToolTip(QStringLiteral("Put every contact of this run into this group, beside the groups "
                                           "of its Categories column"));
    groupLabel->setBuddy(m_editGroup);
    // Beside the date order: the page has no height to spare.
    dateOrderRow->addSpacing(16);
    dateOrderRow->addWidget(groupLabel);
    dateOrderRow->addWidget(m_editGroup, 1);

    auto *outputLayout = new QGridLayout(output);
    outputLayout->setContentsMargins(12, 10, 12, 12);
    outputLayout->setHorizontalSpacing(8);
    outputLayout->setVerticalSpacing(4);
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(40);
    boxes->addWidget(m_checkWriteFiles);
    boxes->addWidget(m_checkSaveBlank);
    boxes->addWidget(m_checkSingleFile);
    boxes->addStretch();
    outputLayout->addLayout(boxes, 0, 0, 1, 3);
    outputLayout->addWidget(versions, 1, 0, 1, 3);
    outputLayout->addWidget(folderLabel, 2, 0);
    outputLayout->addWidget(m_editFolder, 2, 1);
    outputLayout->addWidget(m_btnBrowseFolder, 2, 2);
    outputLayout->addLayout(regionRow, 3, 0, 1, 3);
    outputLayout->addLayout(dateOrderRow, 4, 0, 1, 3);
    outputLayout->setColumnStretch(1, 1);

    // The run's counters and progress.
    m_editBlankCount = MakeTextBox(this, Named("blankCount"), false);
    m_editProcessed = MakeTextBox(this, Named("processedCount"), false);
    for (QLineEdit *counter : {m_editBlankCount, m_editProcessed})
        counter->setFixedWidth(140);
    auto *counters = new QHBoxLayout;
    counters->setSpacing(6);
    counters->addWidget(MakeCounterLabel(this, QStringLiteral("Blank Contacts Found:"), m_editBlankCount));
    counters->addWidget(m_editBlankCount);
    counters->addSpacing(24);
    counters->addWidget(MakeCounterLabel(this, QStringLiteral("Total Contacts Processed:"), m_editProcessed));
    counters->addWidget(m_editProcessed);
    counters->addStretch();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(Named("progress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(18);
    QSizePolicy keepPlace = m_progress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepPlace);

    // Help, Home, Back, Convert and Exit.
    m_btnHelp = MakeHelpButton(Named("help"));
    m_btnHome = MakePictureButton(this, Named("home"), QStringLiteral("Home"), QStringLiteral(":/pictures/home.svg"),
                                  QStringLiteral("Click Home button to get on first page."));
    m_btnBack = MakePictureButton(this, Named("back"), QStringLiteral("Back"), QStringLiteral(":/pictures/back.svg"),
                                  QStringLiteral("Go to previous page"));
    m_btnConvert =
        MakePictureButton(this, Named("convert"), QStringLiteral("Convert"), QStringLiteral(":/pictures/convert.svg"),
                          QStringLiteral("Click convert button to process conversion."));
    m_btnExit = MakePictureButton(this, Named("exit"), QStringLiteral("Exit"), QStringLiteral(":/pictures/exit.svg"),
                                  QStringLiteral("Close the application"));
    QPushButton *cancel = MakeHiddenOkCancel(this, Named("ok"), Named("cancel"));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_btnHelp);
    buttonRow->addStretch();
    buttonRow->addWidget(m_btnHome);
    buttonRow->addWidget(m_btnBack);
    buttonRow->addWidget(m_btnConvert);
    buttonRow->addWidget(m_btnExit);

    // The address-book box takes the top of the room above the counters; an
    // empty twin of its height below the progress bar balances it, so the
    // counters and the progress bar stay where they were before it came.
    m_addressBook = new AddressBookBox(this);
    auto *above = new QVBoxLayout;
    above->setContentsMargins(0, 0, 0, 0);
    above->addWidget(m_addressBook);
    above->addStretch();

    QVBoxLayout *body = BodyLayout();
    body->addWidget(output);
    body->addLayout(above);
    body->addLayout(counters);
    body->addWidget(m_progress);
    body->addWidget(new HeightTwin(m_addressBook, this));
    // The first contact as the chosen version writes it; it takes the room a
    // taller window gives, and none at the smallest size.
    m_cardPreview = new QPlainTextEdit(this);
    m_cardPreview->setObjectName(Named("cardPreview"));
    m_cardPreview->setReadOnly(true);
    m_cardPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_cardPreview->setAccessibleName(QStringLiteral("First contact as it will be written"));
    m_cardPreview->setToolTip(QStringLiteral("The first contact as the chosen version will write it"));
    m_cardPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_cardPreview->setMinimumHeight(0);
    m_cardPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    body->addWidget(m_cardPreview, 1);
    body->addLayout(buttonRow);

    connect(m_radioV21, &QRadioButton::clicked, this, &ExportPage::OnVersion21);
    connect(m_radioV30, &QRadioButton::clicked, this, &ExportPage::OnVersion30);
    connect(m_radioV40, &QRadioButton::clicked, this, &ExportPage::OnVersion40);
    for (QCheckBox *check : {m_checkSaveBlank, m_checkSingleFile})
        connect(check, &QCheckBox::toggled, this, &ExportPage::UpdateLiveOptions);
    connect(m_editFolder, &QLineEdit::textChanged, this, &ExportPage::UpdateLiveOptions);
    // Every choice that changes what a card holds shows the card again.
    connect(m_checkSaveBlank, &QCheckBox::toggled, this, &ExportPage::ShowCardPreview);
    connect(m_phoneRegion, &QComboBox::currentIndexChanged, this, &ExportPage::ShowCardPreview);
    connect(m_comboDateOrder, &QComboBox::currentIndexChanged, this, &ExportPage::ShowCardPreview);
    connect(m_editGroup, &QLineEdit::textChanged, this, &ExportPage::ShowCardPreview);
    connect(m_checkSingleFile, &QCheckBox::clicked, this, &ExportPage::RememberChoices);
    connect(m_btnBrowseFolder, &QPushButton::clicked, this, &ExportPage::OnBrowseFolder);
    connect(m_btnHome, &QPushButton::clicked, this, &ExportPage::OnHome);
    connect(m_btnBack, &QPushButton::clicked, this, &ExportPage::OnBack);
    connect(m_btnConvert, &QPushButton::clicked, this, &ExportPage::OnConvert);
    connect(m_btnExit, &QPushButton::clicked, this, &ExportPage::OnExit);
    connect(cancel, &QPushButton::clicked, this, &ExportPage::reject);
    connect(m_addressBook, &AddressBookBox::cardDone, this, &ExportPage::OnCardUploaded);
    connect(m_addressBook, &AddressBookBox::uploadEnded, this, &ExportPage::OnUploadEnded);
}

void ExportPage::OnInitDialog()
{
    // The last run's choices; the defaults on the first.
    const QString version = Recalled(Choice::Version).toString();
    SelectVersion(version == QLatin1String("3.0")   ? m_radioV30
                  : version == QLatin1String("4.0") ? m_radioV40
                                                    : m_radioV21);
    m_checkSingleFile->setChecked(Recalled(Choice::SingleFile, false).toBool());
    const QString folder = Recalled(Choice::OutputFolder).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_editFolder->setText(folder);
    m_progress->hide();
    setWindowTitle(AppInfo::kAppTitle);
    UpdateLiveOptions();
    ShowCardPreview();
    m_btnBrowseFolder->setFocus();
}

void ExportPage::SelectVersion(QRadioButton *chosen)
{
    for (QRadioButton *choice : {m_radioV21, m_radioV30, m_radioV40})
        choice->setChecked(choice == chosen);
    UpdateLiveOptions();
    if (m_cardPreview)
        ShowCardPreview();
}

void ExportPage::RememberChoices()
{
    const VCardVersion version = m_liveOptions.Current().version;
    Remember(Choice::Version, version == VCardVersion::V30   ? QStringLiteral("3.0")
                              : version == VCardVersion::V40 ? QStringLiteral("4.0")
                                                             : QStringLiteral("2.1"));
    Remember(Choice::SingleFile, m_checkSingleFile->isChecked());
    if (!m_editFolder->text().isEmpty())
        Remember(Choice::OutputFolder, m_editFolder->text());
}

void ExportPage::OnVersion21()
{
    SelectVersion(m_radioV21);
    RememberChoices();
}

void ExportPage::OnVersion30()
{
    SelectVersion(m_radioV30);
    RememberChoices();
}

void ExportPage::OnVersion40()
{
    SelectVersion(m_radioV40);
    RememberChoices();
}

void ExportPage::UpdateLiveOptions()
{
    ConversionOptions options;
    options.outputFolder = m_editFolder->text();
    options.singleFile = m_checkSingleFile->isChecked();
    options.saveBlank = m_checkSaveBlank->isChecked();
    // Version 4.0 is what remains when neither of the others is checked; the state between two
    // setChecked calls is not mirrored.
    options.version = m_radioV21->isChecked()   ? VCardVersion::V21
                      : m_radioV30->isChecked() ? VCardVersion::V30
                                                : VCardVersion::V40;
    m_liveOptions.Set(options);
}

void ExportPage::OnBrowseFolder()
{
    // A fresh account may have no desktop folder yet; the chooser starts in it all the same.
    const QString desktop = DesktopFolder();
    if (!desktop.isEmpty())
        QDir().mkpath(desktop);
    // Owned by the page, so it opens over the wizard like every other chooser.
    const QString folder = Prompts::ChooseFolder(this, QStringLiteral("Select output Folder"), desktop);
    if (!folder.isEmpty()) {
        m_editFolder->setText(folder);
        RememberChoices();
    }
}

bool ExportPage::RefuseWhileBusy()
{
    if (!m_state.m_bBusy)
        return false;
    Prompts::ShowMessage(this, PageTexts::kWaitMessage);
    return true;
}

void ExportPage::OnConvert()
{
    // While this page's own run or upload goes on, the button is Stop.
    if (m_runUnderWay) {
        OnStop();
        return;
    }
    if (RefuseWhileBusy())
        return;
    const bool writeFiles = m_checkWriteFiles->isChecked();
    if (!writeFiles && !m_addressBook->Wanted()) {
        Prompts::ShowMessage(this, QStringLiteral("Choose where the contacts go: vCard files, an address book, "
                                                  "or both."));
        return;
    }
    if (writeFiles && !QFileInfo::exists(m_editFolder->text())) {
        Prompts::ShowMessage(this,
                             QStringLiteral("Please select valid folder path to continue the conversion process."));
        return;
    }
    if (m_addressBook->Wanted()) {
        if (const QString reason = m_addressBook->NotReadyReason(); !reason.isEmpty()) {
            Prompts::ShowMessage(this, reason);
            return;
        }
    }
    const LogOpenResult opened = g_testLogFolder.isEmpty() ? m_logFile.Open() : m_logFile.OpenInFolder(g_testLogFolder);
    if (!opened) {
        Prompts::ShowMessage(this, opened.Error().Message());
        return;
    }

    if (!writeFiles) {
        // The address book only: the upload reads the records itself.
        m_runWorkbook = currentWorkbook();
        m_state.m_bBusy = true;
        m_uploadAfterRun = true;
        m_uploadOnly = true;
        m_addressBook->setEnabled(false);
        m_btnHome->setEnabled(false);
        ShowRunUnderWay();
        StartUpload();
        return;
    }
    m_uploadOnly = false;
    // The upload after the conversion sends the contacts into the same groups.
    m_runGroups = SplitCategories(m_editGroup->text());
    // The upload goes on with what the conversion read, even if the file is saved meanwhile.
    m_runWorkbook = currentWorkbook();
    ConversionJob job = RunJob(m_runWorkbook);
    m_stopAsked.store(false);
    job.stopRequested = &m_stopAsked;
    // Set here, not by the worker, so that a second press before the worker
    // has started is refused too.
    m_state.m_bBusy = true;
    // The account and the book chosen now are the ones the upload uses: the
    // box stays as it is until the run and its upload have ended.
    m_uploadAfterRun = m_addressBook->Wanted();
    m_addressBook->setEnabled(false);
    ShowRunUnderWay();
    m_runs.run(
        [job = std::move(job), options = &m_liveOptions, log = &m_logFile, reporter = m_reporter, hold = m_runHold] {
            // The per-record counts reach the page's thread no faster than it can draw them.
            ThrottledConversionSink throttled(*reporter, kReportIntervalMs);
            HoldingSink held(throttled, hold);
            RunConversion(job, *options, log, held);
        });
}

ConversionJob ExportPage::RunJob(std::shared_ptr<const Workbook> workbook) const
{
    ConversionJob job;
    job.excelPath = m_state.m_strExcelPath;
    job.firstRecordRow = RunFirstRecordRow();
    job.recordCount = RunRecordCount();
    job.mappings = m_mappings;
    job.columnNames = ColumnNames();
    job.groups = SplitCategories(m_editGroup->text());
    job.photoFolder = QFileInfo(m_state.m_strExcelPath).absolutePath();
    job.workbook = std::move(workbook);
    job.clock = &RunClock();
    job.phones = RunPhoneOptions();
    job.dateReading = RunDateReading();
    job.openOptions.sheet = m_state.m_sheetName;
    job.openOptions.textEncoding = m_state.m_textEncoding;
    // The rows, columns and sheets the scan left out go into the run's summary.
    job.summary = LeftOutNotes::summary(m_state);
    return job;
}

void ExportPage::ShowCardPreview()
{
    // Only over the workbook the scan read: a preview must not open a file on the page's thread.
    const std::shared_ptr<const Workbook> workbook = currentWorkbook();
    QString card;
    if (workbook) {
        const ConversionJob job = RunJob(workbook);
        const int order = m_comboDateOrder->currentIndex();
        if (!m_previewDates || m_previewDatesOrder != order) {
            if (job.recordCount > kDatesReadOnThePage) {
                ReadPreviewDates(job, workbook, order);
                return;
            }
            m_previewDates.emplace(RunDateColumns(job, *workbook));
            m_previewDatesOrder = order;
        }
        // A reading for another order under way is of no use any more.
        m_previewDatesWanted = -1;
        card = FirstCardPreview(job, *m_previewDates, m_liveOptions.Current().version, m_checkSaveBlank->isChecked());
    }
    m_cardPreview->setPlainText(card.isEmpty() ? QStringLiteral("(no contact to show)") : card);
}

void ExportPage::ReadPreviewDates(const ConversionJob &job, const std::shared_ptr<const Workbook> &workbook, int order)
{
    m_cardPreview->setPlainText(QStringLiteral("Reading the sheet's dates\u2026"));
    if (m_previewDatesWanted == order)
        return;
    m_previewDatesWanted = order;
    m_previewDatesReader.run([job, workbook] { return RunDateColumns(job, *workbook); },
                             [this, order](const DateColumns &dates) {
                                 // Another order was chosen meanwhile: its own reading follows.
                                 if (order != m_previewDatesWanted)
                                     return;
                                 m_previewDatesWanted = -1;
                                 m_previewDates.emplace(dates);
                                 m_previewDatesOrder = order;
                                 ShowCardPreview();
                             });
}

std::shared_ptr<const Workbook> ExportPage::currentWorkbook() const
{
    return m_workbook && m_workbook->IsUnchangedOnDisk(m_state.m_strExcelPath) ? m_workbook : nullptr;
}

void ExportPage::OnRunStarted()
{
    // An empty range makes the bar show activity without a share done, until the number of records
    // is known.
    m_progress->setRange(0, 0);
    m_progress->show();
    // Home stays disabled until EndRun, and so through an upload too.
    m_btnHome->setEnabled(false);
}

void ExportPage::OnRecordsFound(quint32 recordCount)
{
    // A count beyond the bar's range is drawn in proportion.
    m_progress->setRange(0, int(std::min<quint32>(recordCount, INT_MAX)));
    m_progress->setValue(0);
}

void ExportPage::OnStop()
{
    m_stopAsked.store(true);
    m_addressBook->StopUpload();
    m_btnConvert->setEnabled(false);
}

void ExportPage::OnRecordDone(const ConversionCounts &counts)
{
    m_progress->setValue(int(std::min<quint32>(counts.processed, INT_MAX)));
    // Contacts, not the blank rows left out.
    const ContactProgress contacts = ContactProgressOf(counts);
    m_editProcessed->setText(QStringLiteral("%1/%2").arg(contacts.done).arg(contacts.total));
    // Written only once this run has found a blank row: it keeps the earlier text till then.
    if (counts.blank > 0)
        m_editBlankCount->setText(QString::number(counts.blank));
}

void ExportPage::OnRunFinished(const ConversionOutcome &outcome)
{
    // After a completed run the way on is Home or another Convert; after a
    // run that could not even read the workbook, Back stays open too.
    m_btnBack->setEnabled(outcome.status != ConversionOutcome::Status::Completed);
    m_progress->hide();
    if (outcome.status != ConversionOutcome::Status::WorkbookUnreadable)
        m_editBlankCount->setText(QString::number(outcome.counts.blank));
    if (m_uploadAfterRun && outcome.status == ConversionOutcome::Status::Completed) {
        // Still busy: the contacts go on to the address book.
        m_convertedOutcome = outcome;
        StartUpload();
        return;
    }
    EndRun(outcome, {});
}

void ExportPage::ShowRunUnderWay()
{
    m_runUnderWay = true;
    m_btnConvert->setText(QStringLiteral("Stop"));
    m_btnConvert->setToolTip(QStringLiteral("Stop the conversion; the files written so far stay complete."));
}

void ExportPage::ShowRunEnded()
{
    m_btnHome->setEnabled(true);
    m_addressBook->setEnabled(true);
    m_state.m_bBusy = false;
    m_runUnderWay = false;
    m_btnConvert->setText(QStringLiteral("Convert"));
    m_btnConvert->setToolTip(QStringLiteral("Click convert button to process conversion."));
    m_btnConvert->setEnabled(true);
    m_runWorkbook.reset();
}

void ExportPage::EndRun(const ConversionOutcome &outcome, const QString &uploadSummary)
{
    ShowRunEnded();
    if (outcome.status == ConversionOutcome::Status::WorkbookUnreadable) {
        Prompts::ShowMessage(this, outcome.message);
        return;
    }
    const QString folder = m_liveOptions.Current().outputFolder;
    QString text = RunEndingText(outcome, folder);
    if (!uploadSummary.isEmpty())
        text += QStringLiteral("\n\n") + uploadSummary;
    const Prompts::Answer answer = Prompts::ShowMessage(Prompts::Message{
        this, text, Prompts::Icon::Information, Prompts::Buttons::OkOpenFolder, outcome.summary.details()});
    if (answer == Prompts::Answer::OpenFolder && !Prompts::OpenUrl(QUrl::fromLocalFile(folder)))
        Prompts::ShowMessage(this, QStringLiteral("The folder could not be opened. The vCard files are in:\n") +
                                       QDir::toNativeSeparators(folder));
}

std::uint32_t ExportPage::RunFirstRecordRow() const
{
    return FirstRecordRow(m_state.m_bAdvanceMode, m_state.m_bFirstRowHasNames, m_state.m_headerRow);
}

std::uint32_t ExportPage::RunRecordCount() const
{
    // A negative count becomes 0; cast directly, -1 would turn into 4294967295 records.
    return std::uint32_t(std::max(m_state.m_nRecordCount, 0));
}

DateReadingOptions ExportPage::RunDateReading() const
{
    DateReadingOptions reading;
    if (const int chosen = m_comboDateOrder->currentData().toInt(); chosen >= 0)
        reading.chosen = DateOrder(chosen);
    return reading;
}

QStringList ExportPage::ColumnNames() const
{
    QStringList names;
    for (const FieldEntry &column : m_state.m_excelFields)
        names.append(column.strName);
    return names;
}

PhoneOptions ExportPage::RunPhoneOptions() const
{
    return PhoneOptions{m_phoneRegion->region(), PhoneFormat::AsTyped};
}

void ExportPage::StartUpload()
{
    // The same records the conversion just walked.
    UploadParams params;
    params.workbook = m_runWorkbook;
    params.workbookPath = m_state.m_strExcelPath;
    params.openOptions.sheet = m_state.m_sheetName;
    params.openOptions.textEncoding = m_state.m_textEncoding;
    params.firstRecordRow = RunFirstRecordRow();
    params.recordCount = RunRecordCount();
    params.mappings = m_mappings;
    params.columnNames = ColumnNames();
    params.groups = m_runGroups;
    params.photoFolder = QFileInfo(m_state.m_strExcelPath).absolutePath();
    params.phones = RunPhoneOptions();
    params.dateReading = RunDateReading();
    m_addressBook->StartUpload(std::move(params), m_liveOptions.Current().version);
}

void ExportPage::OnCardUploaded(const CardUploadResult &result)
{
    // Goes into the log the conversion wrote to, which is still open, as one line for each card.
    m_logFile.Write(UploadLogLine(result) + QStringLiteral("\r\n"));
}

void ExportPage::OnUploadEnded(const QString &summary)
{
    m_logFile.Write(summary + QStringLiteral("\r\n"));
    if (!m_uploadOnly) {
        EndRun(m_convertedOutcome, summary);
        return;
    }
    // No files were written: the upload's own account is the ending.
    ShowRunEnded();
    Prompts::ShowMessage(this, summary);
}

void ExportPage::OnBack()
{
    if (RefuseWhileBusy())
        return;
    emit backRequested();
}

void ExportPage::OnHome()
{
    emit homeRequested();
}

void ExportPage::OnExit()
{
    if (RefuseWhileBusy())
        return;
    const Prompts::Answer answer = Prompts::ShowMessage(this, QStringLiteral("Do you want to close the application?"),
                                                        Prompts::Icon::Question, Prompts::Buttons::YesNo);
    if (answer != Prompts::Answer::Yes)
        return;
    // Done before the signal, since whoever receives that ends the program.
    OpenHomepageOnExit();
    emit endRequested();
}

bool ExportPage::OnCancelCommand()
{
    // Asked as Exit asks: the page is the last, and closing it ends the program.
    OnExit();
    // False whatever the answer was: a Yes has already gone out as endRequested, and after a No or
    // a refusal the page stays open.
    return false;
}
