/*
 * Drives the wizard the way a user would, through its buttons, lists, menu entries and drops, and
 * looks at what comes of it. A test may first fix the clock and log folder, then starts the wizard
 * with scripted or real prompts, and ends it in a set order that undoes the overrides and reports
 * windows left open. Checks that can fail in several ways return a text naming the fault, empty
 * when there is none. Waits have a time limit, and worker threads can be held at a chosen point by
 * a pair of semaphores.
 */
#include "pagetestsupport.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "convert/clock.h"
#include "core/appinfo.h"
#include "pages/aboutbox.h"
#include "pages/exportpage.h"
#include "pages/helpfile.h"
#include "pages/mappingpage.h"
#include "pages/productsettings.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pages/wizarddialog.h"
#include "pages/wizardwindow.h"

WizardFixture::WizardFixture() = default;

WizardFixture::~WizardFixture() = default;

void WizardFixture::captureRuns()
{
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    m_logDir = std::make_unique<QTemporaryDir>();
    // ExportPage gets a bare pointer: m_clock must live until endWizard() has set it back to null.
    ExportPage::SetClockForTesting(m_clock.get());
    ExportPage::SetLogFolderForTesting(m_logDir->path());
}

// Settings are cleared before the controller is made, so it cannot pick up values of an earlier
// run. False means the window was not exposed within the time given.
bool WizardFixture::startWizard(Prompting prompting, int showTimeoutMs, Remembering remembering)
{
    if (prompting == Prompting::Scripted)
        m_prompts = std::make_unique<ScriptedPrompts>();
    // A test starts as a first run unless it asks for the next run.
    if (remembering == Remembering::Forget)
        QSettings().clear();
    m_wizard = std::make_unique<WizardController>();
    m_wizard->Window()->show();
    return QTest::qWaitForWindowExposed(m_wizard->Window(), showTimeoutMs);
}

// The order matters: the wizard goes first, then the overrides it may use are taken back, and only
// then the clock, folder and prompts are freed. The text returned names the windows left and is
// empty when there are none.
QString WizardFixture::endWizard()
{
    m_wizard.reset();
    // Widgets given to deleteLater() would otherwise still exist and be reported as left over.
    flushDeletes();
    ExportPage::SetClockForTesting(nullptr);
    ExportPage::SetLogFolderForTesting({});
    m_clock.reset();
    m_logDir.reset();
    m_prompts.reset();
    SetHelpFileFoldersForTesting({});
    return LeftOverWindows().join(QLatin1String(", "));
}

void WizardFixture::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WizardState &WizardFixture::state() const
{
    return m_wizard->State();
}

QString WizardFixture::logFolder() const
{
    return m_logDir->path();
}

// Picks by the value stored with each entry, not by its row. A value not in the list gives -1,
// which clears the choice, and "add" is clicked all the same.
void AddPair(const MappingPage *mapping, int column, int field)
{
    auto *columns = ControlOf<QComboBox>(mapping, "columns");
    auto *fields = ControlOf<QComboBox>(mapping, "fields");
    columns->setCurrentIndex(columns->findData(column));
    fields->setCurrentIndex(fields->findData(field));
    ControlOf<QPushButton>(mapping, "add")->click();
}

QString FixturePath(const QString &name)
{
    return QStringLiteral(LUMORA_SOURCE_DIR "/tests/gui/fixtures/") + name;
}

// Takes the wizard from the source page to a drawn mapping page. Null when no message came within
// 10 seconds, when the scan is still busy after it, or when the page is missing or not drawn in
// time.
MappingPage *OpenMappingPage(WizardController &wizard, ScriptedPrompts &prompts, const QString &fixture)
{
    SourcePage *source = wizard.Source();
    prompts.ChooseNextFile(QDir::isAbsolutePath(fixture) ? fixture : FixturePath(fixture));
    ControlOf<QPushButton>(source, "browse")->click();
    ControlOf<QPushButton>(source, "processFile")->click();
    const bool scanned =
        QTest::qWaitFor([&] { return !prompts.Messages().isEmpty(); }, 10000) && !wizard.State().m_bBusy;
    prompts.Clear();
    if (!scanned)
        return nullptr;
    ControlOf<QPushButton>(source, "next")->click();
    MappingPage *page = wizard.Mapping();
    return page && WaitUntilDrawn(page) ? page : nullptr;
}

bool WaitUntilDrawn(QWidget *page)
{
    auto *dialog = qobject_cast<WizardDialog *>(page);
    return dialog && QTest::qWaitFor([dialog] { return dialog->IsDrawn(); }, 5000);
}

bool DropUrls(QWidget *page, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = page->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(page, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(page, &drop);
    return drop.isAccepted();
}

// QFile::copy() does not overwrite, so a guide already in the folder gives an empty string, as any
// failed copy does.
QString InstallHelpGuideForTest(const QString &folder)
{
    SetHelpFileFoldersForTesting({folder});
    const QString guide = QDir(folder).filePath(kHelpFileName);
    return QFile::copy(QStringLiteral(LUMORA_SOURCE_DIR "/res/help/Tessmark Lumora.html"), guide) ? guide : QString();
}

void AddHelpMenuRows()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Help") << "showHelp";
    QTest::newRow("Software Homepage") << "showHomepage";
    QTest::newRow("About") << "showAbout";
}

QString HelpEntryFault(QWidget *page, const ScriptedPrompts &prompts, const QString &command)
{
    QTemporaryDir appDir;
    const QString guide = InstallHelpGuideForTest(appDir.path());
    if (guide.isEmpty())
        return QStringLiteral("the help guide could not be copied");
    QAction *action = page->findChild<QAction *>(command);
    if (!action)
        return QStringLiteral("no help menu entry ") + command;
    bool aboutShown = false;
    if (command == QLatin1String("showAbout")) {
        // Registered before the trigger, because a box that runs modally keeps trigger() from
        // returning until it is closed.
        OnNextModal([&](QWidget *modal) {
            aboutShown = qobject_cast<AboutBox *>(modal) && modal->parentWidget() == page;
            modal->close();
        });
    }
    action->trigger();
    const QString homepage = QString::fromUtf8(ProductSettings::kHomepageUrl);
    QList<QUrl> expected{QUrl::fromLocalFile(guide)};
    if (command == QLatin1String("showAbout"))
        expected.clear();
    else if (command == QLatin1String("showHomepage") && !homepage.isEmpty())
        expected = {QUrl(homepage)};
    if (prompts.OpenedUrls() != expected)
        return QStringLiteral("opened: ") + QUrl::toStringList(prompts.OpenedUrls()).join(QLatin1Char(' '));
    if (command == QLatin1String("showAbout") && !aboutShown)
        return QStringLiteral("the About box of the page did not open");
    if (!prompts.Messages().isEmpty())
        return QStringLiteral("a message was shown: ") + prompts.MessageTexts().join(QStringLiteral(" | "));
    if (!page->isVisible())
        return QStringLiteral("the page was hidden");
    return {};
}

bool SawOnlyTheExitQuestion(const ScriptedPrompts &prompts, const QWidget *owner)
{
    if (prompts.MessageTexts() != QStringList{QStringLiteral("Do you want to close the application?")})
        return false;
    const Prompts::Message &question = prompts.Messages().constFirst();
    return question.owner == owner && question.icon == Prompts::Icon::Question &&
           question.buttons == Prompts::Buttons::YesNo;
}

void OnNextModal(std::function<void(QWidget *modal)> check)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    // 500 ticks of 10 ms, about 5 seconds. After that a modal still not drawn is checked as it is;
    // with none at all, check is never called, so the caller needs a flag of its own to notice.
    auto remaining = std::make_shared<int>(500);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, remaining, check = std::move(check)] {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog of the wizard takes clicks and keys once it has been drawn,
        // as a user sees it; in the wizard's window, the page shown.
        const auto *window = qobject_cast<const WizardWindow *>(modal);
        const auto *dialog = qobject_cast<const WizardDialog *>(window ? window->CurrentPage() : modal);
        const bool ready = modal && (!dialog || dialog->IsDrawn());
        if (!ready && --*remaining > 0)
            return;
        // Stopped before check() runs, which may turn the event loop and would then be called
        // again by the next tick. The timer owns this function, hence deleteLater() and not
        // delete.
        poll->stop();
        poll->deleteLater();
        if (modal)
            check(modal);
    });
    poll->start();
}

// Climbs from the widget itself to the nearest wizard page or window. A page inside the wizard's
// window is no window of its own, so it needs the first test.
const QWidget *DialogOf(const QWidget *widget)
{
    for (const QWidget *around = widget; around; around = around->parentWidget()) {
        if (qobject_cast<const WizardDialog *>(around) || around->isWindow())
            return around;
    }
    return nullptr;
}

QString PageWindowFault(const QWidget *page, const WizardController &wizard)
{
    const WizardWindow *window = wizard.Window();
    QStringList faults;
    if (page->window() != window || window->CurrentPage() != page || !page->isVisible())
        faults << QStringLiteral("the page is not the one shown in the wizard's window");
    if (window->windowType() != Qt::Window || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        faults << QStringLiteral("the window has no frame of the window manager");
    if (window->windowTitle() != AppInfo::kAppTitle)
        faults << QStringLiteral("the window's title is ") + window->windowTitle();
    if (window->minimumSize() != QSize(770, 496))
        faults << QStringLiteral("the smallest window is %1x%2")
                      .arg(window->minimumSize().width())
                      .arg(window->minimumSize().height());
    if (window->maximumSize().width() < 4000 || window->maximumSize().height() < 4000)
        faults << QStringLiteral("the window cannot grow");
    if (page->size() != window->size())
        faults << QStringLiteral("the page does not fill the window");
    return faults.join(QLatin1String("; "));
}

QStringList LeftOverWindows()
{
    QStringList left;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Wizard dialogs and windows count even when hidden, since they should have been deleted;
        // other top-level widgets count only when visible.
        if (window->isVisible() || qobject_cast<WizardDialog *>(window) || qobject_cast<WizardWindow *>(window))
            left.append(QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ') +
                        window->objectName());
    }
    return left;
}

WorkerHold::WorkerHold() : m_entered(std::make_shared<QSemaphore>()), m_release(std::make_shared<QSemaphore>()) {}

WorkerHold::~WorkerHold()
{
    // Frees a worker still waiting, and later passes through the hook, so that a test that fails
    // early does not hang. The hook's own copies keep the semaphores alive after this.
    m_release->release(1000);
}

// Runs on the worker: reports its arrival, then blocks until Release() or the destructor lets it
// go.
std::function<void()> WorkerHold::Hook() const
{
    return [entered = m_entered, release = m_release] {
        entered->release();
        release->acquire();
    };
}

bool WorkerHold::WaitUntilHeld()
{
    return m_entered->tryAcquire(1, 10000);
}

void WorkerHold::Release()
{
    m_release->release();
}

ScanHold::ScanHold(SourcePage *page)
{
    page->SetScanHoldForTesting(Hook());
}

RunHold::RunHold(ExportPage *page, std::uint32_t afterRecord)
{
    page->SetRunHoldForTesting({afterRecord, Hook()});
}
