/*
 * Moves the user between the source, mapping and export pages inside one window. The source page
 * lives as long as the controller, while the other two are made anew on the way forward and
 * deleted on the way back; their pointers, null when the page is gone, tell which page is in
 * front. The pages ask for a move by signals wired up here, and share their choices through
 * m_state. Run() blocks until the source page finishes, which EndProgram() brings about.
 */
#include "pages/wizardcontroller.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>

#include "sheet/sheetscan.h"

#include "pages/columnsamples.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/pagetexts.h"
#include "pages/sourcepage.h"
#include "pages/userprompts.h"
#include "pages/wizardwindow.h"

WizardController::WizardController(QObject *parent)
    : QObject(parent), m_window(std::make_unique<WizardWindow>()),
      m_source(std::make_unique<SourcePage>(m_state, m_window->PageHolder()))
{
    m_window->ShowPage(m_source.get());
    connect(m_source.get(), &SourcePage::nextRequested, this, &WizardController::OpenMappingPage);
    connect(m_window.get(), &WizardWindow::closeRequested, this, &WizardController::OnCloseRequested);
}

WizardController::~WizardController() = default;

MappingPage *WizardController::Mapping() const
{
    return m_mapping;
}

ExportPage *WizardController::Export() const
{
    return m_export;
}

void WizardController::Run()
{
    // The modal run lasts until the page ends, not merely until the page
    // hides behind a later page of the wizard (which would end exec()).
    m_window->setWindowModality(Qt::ApplicationModal);
    QEventLoop modalRun;
    QObject::connect(m_source.get(), &QDialog::finished, &modalRun, &QEventLoop::quit);
    m_window->ShowPage(m_source.get());
    m_source->show();
    m_window->show();
    modalRun.exec(QEventLoop::DialogExec);
    m_window->hide();
}

QWidget *WizardController::CurrentPage() const
{
    // The mapping page stays alive behind the export page, so with both pointers set the export
    // page must be tested first.
    if (m_export)
        return m_export;
    if (m_mapping)
        return m_mapping;
    return m_source.get();
}

void WizardController::OpenWorkbookFromOutside(const QString &path)
{
    QWidget *page = CurrentPage();
    m_window->BringToFront();
    if (!QFileInfo(path).isFile())
        return;
    // Busy is checked before the question, since a Yes would close the pages while work is going
    // on.
    if (m_state.m_bBusy) {
        Prompts::ShowMessage(page, PageTexts::kWaitMessage);
        return;
    }
    if (page != m_source.get()) {
        const QString question =
            QStringLiteral("Do you want to start again with the workbook\n%1?").arg(QDir::toNativeSeparators(path));
        if (Prompts::ShowMessage(page, question, Prompts::Icon::Question, Prompts::Buttons::YesNo) !=
            Prompts::Answer::Yes)
            return;
        // Going home resets the source page and the state, so it must come before
        // ChooseWorkbook(), or the new choice would be lost.
        GoHome();
    }
    m_source->ChooseWorkbook(path);
}

void WizardController::OpenMappingPage()
{
    auto *page = new MappingPage(m_state, m_window->PageHolder());
    m_mapping = page;
    // A record count below zero is taken as 0; cast straight to unsigned, -1 would become
    // 4294967295.
    page->ShowSamplesFrom(
        ColumnSamples(m_source->scannedWorkbook(),
                      FirstRecordRow(m_state.m_bAdvanceMode, m_state.m_bFirstRowHasNames, m_state.m_headerRow),
                      std::uint32_t(std::max(m_state.m_nRecordCount, 0))));
    // Back and Next over the same sheet keep the pairs; another file or sheet drops them.
    if (m_keptPairs.sheet == ScannedSheet())
        page->KeepPairs(m_keptPairs.pairs, m_keptPairs.keepOtherColumns);
    m_keptPairs = {};
    connect(page, &MappingPage::nextRequested, this, &WizardController::OpenExportPage);
    connect(page, &MappingPage::backRequested, this, &WizardController::BackToSource);
    connect(page, &MappingPage::endRequested, this, &WizardController::EndProgram);
    m_window->ShowPage(page);
}

void WizardController::BackToSource()
{
    // Read before the page is closed, because CloseMappingPage() sets m_mapping to null.
    m_keptPairs = {m_mapping->Mappings(), ScannedSheet(), m_mapping->KeepsOtherColumns()};
    CloseMappingPage();
}

// Builds one string that OpenMappingPage() compares to tell whether kept pairs still fit. A header
// row moved from 1 to 2 changes it even if the column names stay the same. The control characters
// keep the parts apart: columns "a" and "b" do not give the same text as a single column "a,b".
QString WizardController::ScannedSheet() const
{
    QStringList columns;
    for (const FieldEntry &column : m_state.m_excelFields)
        columns.append(column.strName);
    return QStringList{m_state.m_strExcelPath,
                       m_state.m_sheetName,
                       QString::number(m_state.m_headerRow),
                       QString::number(m_state.m_bAdvanceMode),
                       QString::number(m_state.m_bFirstRowHasNames),
                       columns.join(u'\x1f')}
        .join(u'\x1e');
}

void WizardController::OpenExportPage()
{
    // Each Next builds a new page from the pairs as they now stand; delete does nothing when there
    // was no earlier page.
    delete m_export;
    auto *page =
        new ExportPage(m_state, m_mapping->ConversionMappings(), m_source->scannedWorkbook(), m_window->PageHolder());
    m_export = page;
    connect(page, &ExportPage::backRequested, this, &WizardController::BackToMapping);
    connect(page, &ExportPage::homeRequested, this, &WizardController::GoHome);
    connect(page, &ExportPage::endRequested, this, &WizardController::EndProgram);
    m_window->ShowPage(page);
}

void WizardController::BackToMapping()
{
    ExportPage *page = m_export;
    m_window->ShowPage(m_mapping);
    // Cleared now, not when the deletion happens, so CurrentPage() and OnCloseRequested() turn to
    // the mapping page at once.
    m_export = nullptr;
    // Deferred: this runs inside one of the page's own handlers.
    page->deleteLater();
}

void WizardController::GoHome()
{
    CloseMappingPage();
    m_keptPairs = {};
    m_source->ResetForHome();
    m_state.ResetToStart();
}

void WizardController::EndProgram()
{
    CloseMappingPage();
    m_source->done(QDialog::Accepted);
}

void WizardController::CloseMappingPage()
{
    m_window->ShowPage(m_source.get());
    // Deferred: this runs inside one of the pages' own handlers.
    for (QWidget *page : {static_cast<QWidget *>(m_export), static_cast<QWidget *>(m_mapping)}) {
        if (!page)
            continue;
        // Hidden by hand, since the page lives on until control returns to the event loop.
        page->hide();
        page->deleteLater();
    }
    m_export = nullptr;
    m_mapping = nullptr;
}

void WizardController::OnCloseRequested()
{
    // Closing the window is handled by the OnExit() of the page in front, tested in the same order
    // as in CurrentPage().
    if (m_export)
        m_export->OnExit();
    else if (m_mapping)
        m_mapping->OnExit();
    else
        m_source->OnExit();
}
