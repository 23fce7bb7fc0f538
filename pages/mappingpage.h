#pragma once

#include "contact/fieldmapping.h"
#include "pages/columnsamples.h"
#include "pages/wizarddialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QTableWidget;
struct WizardState;

// The second page: the user pairs sheet columns with catalogue fields, one
// pair a row. While the page is open, an entry of either wizard-state list
// is marked in use exactly while one row uses it. Where the wizard goes
// next is the controller's affair.
class MappingPage : public WizardDialog {
    Q_OBJECT

public:
    MappingPage(WizardState &state, QWidget *owner);
    ~MappingPage() override;

    // What the scanned records hold: the chosen column's first values beside
    // it, and each pair's first value in its row.
    void ShowSamplesFrom(ColumnSamples samples);
    // The pairs the user made before going Back, for the same sheet again,
    // and whether the other columns went into the notes.
    void KeepPairs(const FieldMappingList &pairs, bool keepOtherColumns);
    [[nodiscard]] bool KeepsOtherColumns() const;

    // The pairs of the rows, in row order.
    [[nodiscard]] FieldMappingList Mappings() const;
    // What a conversion pairs: the rows, and every other column as note
    // lines when "Keep the other columns in the notes" is ticked.
    [[nodiscard]] FieldMappingList ConversionMappings() const;

signals:
    // Next, once the user has accepted the name fields as they are.
    void nextRequested();
    void backRequested();
    // Exit confirmed, or the close command: the program ends.
    void endRequested();

public slots:
    void RefreshFieldChoices();
    void OnAdd();
    void OnRemove();
    void OnNext();
    void OnBack();
    void OnExit();
    // Pairs every free column whose name stands for a free field.
    void OnMatchByName();
    // Writes the rows, by name, to a file the user chooses.
    void OnSaveMapping();
    // Pairs what a saved mapping says, where it fits this sheet.
    void OnLoadMapping();

protected:
    bool OnCancelCommand() override;

private:
    void BuildControls();
    void OnInitDialog();
    // Removes every highlighted row, giving its column and field back;
    // the smallest row number removed, or -1 when none was highlighted.
    int RemoveSelectedRows();
    // Appends rows as Add does for each pair, then refreshes the choices.
    void AddRows(const FieldMappingList &pairs);
    void ShowColumnSamples();
    void AppendRow(const FieldMapping &pair);
    void OnDeleteKey();
    // A Custom field's row chosen alone shows its label in the Label: box,
    // and what is typed there becomes its label (the window keeps Enter).
    void ShowSelectedLabel();
    void OnLabelEdited();
    [[nodiscard]] int SelectedCustomRow() const;
    [[nodiscard]] QString FieldCellText(const FieldMapping &pair) const;

    WizardState &m_state;
    QComboBox *m_comboExcel = nullptr;
    QLabel *m_labelSamples = nullptr;
    ColumnSamples m_samples;
    QComboBox *m_comboVcard = nullptr;
    QLineEdit *m_editLabel = nullptr;
    QCheckBox *m_checkKeepOthers = nullptr;
    QTableWidget *m_listMap = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnRemove = nullptr;
    QPushButton *m_btnBack = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnMatch = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnLoad = nullptr;
};
