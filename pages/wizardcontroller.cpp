#include "pages/wizardcontroller.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/pageswitch.h"
#include "pages/pagetexts.h"
#include "pages/sourcepage.h"
#include "pages/userprompts.h"

WizardController::WizardController(QObject *parent) : QObject(parent), m_source(std::make_unique<SourcePage>(m_state))
{
    connect(m_source.get(), &SourcePage::nextRequested, this, &WizardController::OpenMappingPage);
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
    m_source->setWindowModality(Qt::ApplicationModal);
    QEventLoop modalRun;
    QObject::connect(m_source.get(), &QDialog::finished, &modalRun, &QEventLoop::quit);
    m_source->show();
    modalRun.exec(QEventLoop::DialogExec);
}

QWidget *WizardController::CurrentPage() const
{
    if (m_export)
        return m_export;
    if (m_mapping)
        return m_mapping;
    return m_source.get();
}

void WizardController::OpenWorkbookFromOutside(const QString &path)
{
    QWidget *page = CurrentPage();
    if (page->isMinimized())
        page->showNormal();
    page->raise();
    page->activateWindow();
    if (!QFileInfo(path).isFile())
        return;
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
        GoHome();
    }
    m_source->ChooseWorkbook(path);
}

void WizardController::OpenMappingPage()
{
    auto *page = new MappingPage(m_state, m_source.get());
    page->winId();
    if (!page->windowHandle()) {
        delete page;
        Prompts::ShowMessage(m_source.get(), QStringLiteral("Mapping dialog cannot be created"));
        return;
    }
    m_mapping = page;
    connect(page, &MappingPage::nextRequested, this, &WizardController::OpenExportPage);
    connect(page, &MappingPage::backRequested, this, &WizardController::BackToSource);
    connect(page, &MappingPage::endRequested, this, &WizardController::EndProgram);
    SwitchPage(m_source.get(), page);
}

void WizardController::BackToSource()
{
    SwitchPage(m_mapping, m_source.get());
    CloseMappingPage();
}

void WizardController::OpenExportPage()
{
    delete m_export;
    auto *page = new ExportPage(m_state, m_mapping->Mappings(), m_source->scannedWorkbook(), m_mapping);
    page->winId();
    if (!page->windowHandle()) {
        delete page;
        Prompts::ShowMessage(m_mapping, QStringLiteral("Export dialog cannot be created"));
        return;
    }
    m_export = page;
    connect(page, &ExportPage::backRequested, this, &WizardController::BackToMapping);
    connect(page, &ExportPage::homeRequested, this, &WizardController::GoHome);
    connect(page, &ExportPage::endRequested, this, &WizardController::EndProgram);
    SwitchPage(m_mapping, page);
}

void WizardController::BackToMapping()
{
    ExportPage *page = m_export;
    SwitchPage(page, m_mapping);
    m_export = nullptr;
    // Deferred: this runs inside one of the page's own handlers.
    page->deleteLater();
}

void WizardController::GoHome()
{
    // Closing the mapping page takes the export page down with it.
    SwitchPage(CurrentPage(), m_source.get());
    CloseMappingPage();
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
    if (m_export)
        m_export->hide();
    m_export = nullptr;
    if (!m_mapping)
        return;
    m_mapping->hide();
    // Deferred: this runs inside one of the page's own handlers.
    m_mapping->deleteLater();
    m_mapping = nullptr;
}
