#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "contact/fieldmapping.h"
#include "contact/phonecell.h"
#include "convert/conversionlog.h"
#include "convert/conversionoptions.h"
#include "convert/conversionsink.h"
#include "convert/datecolumns.h"
#include "convert/dateorderoption.h"
#include "core/jobrunner.h"
#include "pages/conversionhold.h"
#include "pages/wizarddialog.h"

class AddressBookBox;
class Clock;
class PhoneRegionChoice;
class ConversionReporter;
struct ConversionJob;
struct CardUploadResult;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPlainTextEdit;
class QRadioButton;
class Workbook;
struct WizardState;

// The third page: the output choices, Convert, and the run's counters.
// Where the wizard goes next is the controller's affair.
class ExportPage : public WizardDialog {
    Q_OBJECT

public:
    // mappings: the mapping page's pairs, in row order, as they are now;
    // workbook: the one the scan read (may be null), which the runs take
    // instead of reading the file again while the file is unchanged.
    ExportPage(WizardState &state, FieldMappingList mappings, std::shared_ptr<const Workbook> workbook, QWidget *owner);
    ~ExportPage() override;

    // The choices as the controls show them, readable from a worker.
    [[nodiscard]] const ConversionOptionsSource &Options() const { return m_liveOptions; }

    // Test seams for the pages created afterwards: the clock of their runs
    // and logs (nullptr: the machine's), and the folder of their logs
    // (empty: the desktop).
    static void SetClockForTesting(const Clock *clock);
    static void SetLogFolderForTesting(const QString &folder);
    // Test seam: where this page's runs stop until the test lets them go.
    void SetRunHoldForTesting(ConvertHold hold) { m_runHold = std::move(hold); }

    // The pairs of the mapping list, in row order, as they were when the page opened.
    FieldMappingList m_mappings;
    // The log of the latest Convert, open until the next Convert or the page's end.
    ConversionLog m_logFile;

signals:
    // Each only while no conversion runs.
    void backRequested();
    void homeRequested();
    // Exit confirmed, or the close command: the program ends.
    void endRequested();

public slots:
    void OnVersion21();
    void OnVersion30();
    void OnVersion40();
    void OnBrowseFolder();
    void OnConvert();
    void OnBack();
    void OnHome();
    void OnExit();

protected:
    bool OnCancelCommand() override;

private:
    void BuildControls();
    void OnInitDialog();
    void SelectVersion(QRadioButton *chosen);
    // Mirrors the controls into m_liveOptions; runs after every change of them.
    void UpdateLiveOptions();
    // The version, one file or many, and the folder, for the next page and run.
    void RememberChoices();
    [[nodiscard]] bool RefuseWhileBusy();
    // The records a Convert walks, and the upload after it.
    [[nodiscard]] std::uint32_t RunFirstRecordRow() const;
    [[nodiscard]] std::uint32_t RunRecordCount() const;
    // How the run reads and writes telephone numbers.
    [[nodiscard]] PhoneOptions RunPhoneOptions() const;
    // The scanned sheet's column names, which the run's summary names.
    [[nodiscard]] QStringList ColumnNames() const;
    // The date order chosen.
    [[nodiscard]] DateReadingOptions RunDateReading() const;
    // The scanned workbook while its file is unchanged, else null: a run
    // then reads the file as it is now.
    [[nodiscard]] std::shared_ptr<const Workbook> currentWorkbook() const;

    // The run's reports, on this page's thread.
    void OnRunStarted();
    void OnRecordsFound(quint32 recordCount);
    void OnRecordDone(const ConversionCounts &counts);
    void OnRunFinished(const ConversionOutcome &outcome);
    // The address-book upload that follows a completed conversion.
    void StartUpload();
    void OnCardUploaded(const CardUploadResult &result);
    void OnUploadEnded(const QString &summary);
    // The run (and its upload) has ended: the page takes input again and
    // the ending is told, with "Open Folder".
    void EndRun(const ConversionOutcome &outcome, const QString &uploadSummary);
    // Convert pressed while the run goes on: it ends after the contact being
    // written, the upload after the cards under way.
    void OnStop();
    // Convert is Stop while the run goes on; and back.
    void ShowRunUnderWay();
    void ShowRunEnded();
    // The job a run over the workbook is: the pairs, the page's choices, the scan's rows.
    [[nodiscard]] ConversionJob RunJob(std::shared_ptr<const Workbook> workbook) const;
    // The first contact as the chosen version writes it, in the preview.
    void ShowCardPreview();
    // Reads the preview's dates for the date order (index in its box) on a
    // worker, then shows the card.
    void ReadPreviewDates(const ConversionJob &job, const std::shared_ptr<const Workbook> &workbook, int order);

    WizardState &m_state;
    const std::shared_ptr<const Workbook> m_workbook;
    // What the run under way converts and then uploads; null when it reads the file itself.
    std::shared_ptr<const Workbook> m_runWorkbook;
    QCheckBox *m_checkWriteFiles = nullptr;
    QPlainTextEdit *m_cardPreview = nullptr;
    // The preview's date columns, read once for the date order chosen (index
    // in its box): reading every date again at each change would stall the page.
    std::optional<DateColumns> m_previewDates;
    int m_previewDatesOrder = -1;
    // The date order whose dates a worker reads for the preview, or -1.
    int m_previewDatesWanted = -1;
    QCheckBox *m_checkSaveBlank = nullptr;
    QComboBox *m_comboDateOrder = nullptr;
    QLineEdit *m_editGroup = nullptr;
    QStringList m_runGroups; // the groups of the conversion that ran last
    QCheckBox *m_checkSingleFile = nullptr;
    QRadioButton *m_radioV21 = nullptr;
    QRadioButton *m_radioV30 = nullptr;
    QRadioButton *m_radioV40 = nullptr;
    QLineEdit *m_editFolder = nullptr;
    PhoneRegionChoice *m_phoneRegion = nullptr;
    QPushButton *m_btnBrowseFolder = nullptr;
    QLineEdit *m_editBlankCount = nullptr;
    QLineEdit *m_editProcessed = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnHome = nullptr;
    QPushButton *m_btnBack = nullptr;
    QPushButton *m_btnConvert = nullptr;
    QPushButton *m_btnExit = nullptr;
    AddressBookBox *m_addressBook = nullptr;
    // Whether the run under way goes on to the address book.
    bool m_uploadAfterRun = false;
    // This page's run or its upload goes on: Convert is Stop.
    bool m_runUnderWay = false;
    // The contacts go to the address book only: no conversion, no files.
    bool m_uploadOnly = false;
    // Read by the run's threads.
    std::atomic<bool> m_stopAsked{false};
    // The conversion's end, told once the upload after it has ended too.
    ConversionOutcome m_convertedOutcome;
    LiveConversionOptions m_liveOptions;
    ConversionReporter *m_reporter = nullptr;
    ConvertHold m_runHold;
    // A long sheet's dates for the preview, read off the page's thread.
    JobRunner m_previewDatesReader;
    // Declared last, so destroyed first: nothing the run uses goes before it ends.
    JobRunner m_runs;
};
