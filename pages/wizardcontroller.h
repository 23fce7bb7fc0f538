#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "contact/fieldmapping.h"
#include "pages/wizardstate.h"

class ExportPage;
class MappingPage;
class SourcePage;
class WizardDialog;
class WizardWindow;

// The wizard: it owns the wizard state (with the busy flag) and the three
// pages, and it alone moves the user from page to page. The pages show the
// state and tell what the user asked for; none of them knows another.
//
// The pages change inside the wizard's one window; the window's close button
// asks the page on screen, as its Exit would.
class WizardController : public QObject {
    Q_OBJECT

public:
    explicit WizardController(QObject *parent = nullptr);
    ~WizardController() override;

    [[nodiscard]] WizardState &State() { return m_state; }
    [[nodiscard]] const WizardState &State() const { return m_state; }
    [[nodiscard]] SourcePage *Source() const { return m_source.get(); }
    // The mapping and the export page while they exist, else nullptr.
    [[nodiscard]] MappingPage *Mapping() const;
    [[nodiscard]] ExportPage *Export() const;
    [[nodiscard]] WizardWindow *Window() const { return m_window.get(); }

    // Shows the window with the source page, modal for the application, and
    // returns when the program ends (the source page has finished).
    void Run();

    // A workbook handed over by a second copy: the wizard comes to the
    // front and the source page takes it, as if chosen with "...". While a
    // worker runs the user is asked to wait; on a later page the user is
    // asked whether to start again with it.
    void OpenWorkbookFromOutside(const QString &path);

private:
    void OpenMappingPage();
    void BackToSource();
    void OpenExportPage();
    void BackToMapping();
    void GoHome();
    // Closes the later pages and finishes the source page: the program ends.
    void EndProgram();
    // Lets the mapping page (and the export page with it) go; the source
    // page is shown before.
    void CloseMappingPage();
    // The page on screen.
    [[nodiscard]] QWidget *CurrentPage() const;
    void OnCloseRequested();
    // What makes a scan the same sheet again: the file, the sheet, the
    // header row, the mode and the column names.
    [[nodiscard]] QString ScannedSheet() const;

    // Declared first, so it outlives the pages and their workers.
    WizardState m_state;
    std::unique_ptr<WizardWindow> m_window;
    std::unique_ptr<SourcePage> m_source;
    QPointer<MappingPage> m_mapping;
    QPointer<ExportPage> m_export;
    // The pairs of the mapping page left by Back, and the sheet they were made for.
    struct KeptPairs {
        FieldMappingList pairs;
        QString sheet;
        bool keepOtherColumns = false;
    } m_keptPairs;
};
