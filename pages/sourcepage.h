#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "core/jobrunner.h"
#include "pages/wizarddialog.h"
#include "sheet/scanrun.h"

class PreviewBatch;
class PreviewModel;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTableView;
class ScanReporter;
class TextEncodingChoice;
struct WizardState;

// The first page and the program's main window: the user picks a workbook,
// chooses the mode, scans the sheet into the preview and asks to go on.
// Where the wizard goes next is the controller's affair.
class SourcePage : public WizardDialog {
    Q_OBJECT

public:
    // The chooser's file types as Qt name filters joined by ";;"; the first,
    // every type the wizard reads, is the one shown at first.
    inline static const QString kWorkbookFilters =
        QStringLiteral("All supported files (*.xls *.xlsx *.ods *.csv *.tsv *.txt);;Excel Files (*.xls *.xlsx);;"
                       "OpenDocument Spreadsheets (*.ods);;Text Files (*.csv *.tsv *.txt)");

    explicit SourcePage(WizardState &state, QWidget *owner = nullptr);
    ~SourcePage() override;

    // The catalogue fill: 60 unmapped entries in m_vcardFields.
    void FillCatalogue();
    // Takes the workbook as a choice made with "..." does: the path box,
    // m_strExcelPath, Process File enabled; a workbook other than the one
    // shown drops the last scan. Also for a file handed over on the command
    // line or by a second copy, or dropped on the page.
    void ChooseWorkbook(const QString &path);

    [[nodiscard]] const PreviewModel &Preview() const { return *m_preview; }
    // The workbook the last usable scan read, held for the conversion and
    // the upload so that they need not read it again; null without one.
    [[nodiscard]] std::shared_ptr<const Workbook> scannedWorkbook() const { return m_scannedWorkbook; }

    // Home on the export page: the controls as before any workbook was chosen.
    void ResetForHome();

    // Test seam: runs on the scan worker after the scan has reported its
    // start and before it opens the workbook, so a test can hold it there.
    void SetScanHoldForTesting(std::function<void()> hold) { m_scanHold = std::move(hold); }

signals:
    // Next, once the page has checked that there is something to map.
    void nextRequested();

public slots:
    void OnBrowse();
    void OnStandardMode();
    void OnAdvanceMode();
    void OnFirstRowNames();
    void OnProcessFile();
    void OnNext();
    void OnExit();
    // The button under the preview: reads the column names from the row it
    // offers (the one found after a preamble, or row 1 again) and scans again.
    void OnUseHeaderRow();
    // The sheet choice: another sheet drops the scan, as another workbook does.
    void onSheetChosen(int index);
    // The buttons of the notes under the preview: the sheet the contacts
    // seem to be on, every row, every column; each scans again.
    void onUseSuggestedSheet();
    void onReadAllRows();
    void onReadAllColumns();

protected:
    bool OnCancelCommand() override;
    // A workbook dropped on the page is chosen, unless a scan runs.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildControls();
    void OnInitDialog();
    void StopProgress();
    // Another workbook, mode, column count or first-row choice: the last
    // scan no longer describes the sheet, so it goes and Next waits for
    // Process File.
    void InvalidateScan();
    // The status line for where the page stands: no workbook, a workbook to
    // scan, a scan under way, a scan to go on with.
    void ShowStatus();
    // The path typed or pasted into the box, once Enter is pressed or the
    // box is left: taken as "..." takes a chosen file, or refused by a message.
    void TakeTypedPath();
    void OnEnterKey(QWidget *control) override;
    // The mode buttons, the column count and the first-row check box.
    void EnableOptions(bool enable);

    // The scan's reports, on this page's thread.
    void OnScanStarted();
    void OnScanColumns(const QStringList &names);
    void OnScanRows(const PreviewBatch &rows, int rowsReadSoFar);
    void onScanEnded(const Expected<ScannedWorkbook, SheetError> &result);
    void OnScanFinished(const ScannedWorkbook &scanned);
    // The note under the preview: what the scan found above the table, and
    // the row the button offers; hidden when there is nothing to offer.
    void ShowHeaderRowNote();
    // The sheet choice (shown for more than one sheet) and the notes of
    // what the last scan left out, each hidden when it has nothing to say.
    void showSheetNotes();
    // A note and its button under the preview, hidden at first.
    QHBoxLayout *makeNoteLine(QLabel *&label, QPushButton *&button, QLatin1StringView labelName,
                              QLatin1StringView buttonName, const QString &buttonText, const QString &tip);
    // Scans again with a choice a note's button made.
    void scanAgain();
    // Another workbook, or Home: no sheet chosen or found.
    void forgetSheets();
    void OnScanFailed(const QString &reason);

    WizardState &m_state;
    QLineEdit *m_editPath = nullptr;
    QSpinBox *m_spinHeaderRow = nullptr;
    QLabel *m_labelEncoding = nullptr;
    TextEncodingChoice *m_comboEncoding = nullptr;
    QPushButton *m_btnBrowse = nullptr;
    QRadioButton *m_radioStandard = nullptr;
    QRadioButton *m_radioAdvance = nullptr;
    QLineEdit *m_editColumnCount = nullptr;
    QCheckBox *m_checkFirstRowNames = nullptr;
    QPushButton *m_btnProcessFile = nullptr;
    QTableView *m_listPreview = nullptr;
    QLabel *m_labelHeaderRow = nullptr;
    QPushButton *m_btnHeaderRow = nullptr;
    QLabel *m_labelSheet = nullptr;
    QComboBox *m_comboSheet = nullptr;
    QLabel *m_labelSuggestedSheet = nullptr;
    QPushButton *m_btnSuggestedSheet = nullptr;
    QLabel *m_labelRowsNotRead = nullptr;
    QPushButton *m_btnReadAllRows = nullptr;
    QLabel *m_labelColumnsNotRead = nullptr;
    QPushButton *m_btnReadAllColumns = nullptr;
    std::uint32_t m_offeredHeaderRow = 0; // the row the button takes
    QLineEdit *m_editRecordCount = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QLineEdit *m_editStatus = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnExit = nullptr;
    PreviewModel *m_preview = nullptr;

    // A scan for the choices shown has ended well: Next may go on with it.
    bool m_scanUsable = false;
    std::shared_ptr<const Workbook> m_scannedWorkbook;
    ScanReporter *m_scanReporter = nullptr;
    std::function<void()> m_scanHold;
    // Declared last, so destroyed first: the scan ends before anything it
    // reports to goes.
    JobRunner m_scans;
};
