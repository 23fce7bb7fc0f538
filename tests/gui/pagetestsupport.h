#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class ExportPage;
class ManualClock;
class MappingPage;
class QSemaphore;
class QTemporaryDir;
class QWidget;
class ScriptedPrompts;
class SourcePage;
class WizardController;
struct WizardState;

// What every page test starts from: the prompts answered by a script (or the
// real ones, where the test watches real boxes) and a wizard with its source
// page shown. At the end the wizard goes with all its pages, the test seams
// are put back, and no window of it may be left. A test class derives from
// it next to QObject.
class WizardFixture {
public:
    enum class Prompting { Scripted, Real };
    // What the last wizard remembered: forgotten (a first run), or kept (the next run).
    enum class Remembering { Forget, Keep };

    WizardFixture();
    ~WizardFixture();
    WizardFixture(const WizardFixture &) = delete;
    WizardFixture &operator=(const WizardFixture &) = delete;

protected:
    // Conversions from now on log into a folder of the fixture's own, at the
    // time of a clock the test sets; call before startWizard().
    void captureRuns();
    // For init(): false when the source page never showed within the time.
    [[nodiscard]] bool startWizard(Prompting prompting = Prompting::Scripted, int showTimeoutMs = 5000,
                                   Remembering remembering = Remembering::Forget);
    // For cleanup(): ends the wizard and what startWizard() and captureRuns()
    // set up; the windows of the wizard left over, empty when none.
    [[nodiscard]] QString endWizard();
    // Deletes what was handed to deleteLater(), as the event loop would.
    static void flushDeletes();

    [[nodiscard]] WizardController &wizard() const { return *m_wizard; }
    [[nodiscard]] WizardState &state() const;
    [[nodiscard]] ScriptedPrompts &prompts() const { return *m_prompts; }
    [[nodiscard]] ManualClock &runClock() const { return *m_clock; }
    [[nodiscard]] QString logFolder() const;

private:
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_logDir;
    std::unique_ptr<WizardController> m_wizard;
};

// A fixture workbook of tests/gui/fixtures.
[[nodiscard]] QString FixturePath(const QString &name);

// The page or box a widget is part of: the nearest of the wizard's dialogs
// around it, else its window.
[[nodiscard]] const QWidget *DialogOf(const QWidget *widget);

// What is wrong with how the page stands: shown inside the wizard's one
// window, which has the window manager's frame and the application title,
// can grow and be maximised, is never smaller than the pages' first size,
// and which the page fills. Empty when nothing is.
[[nodiscard]] QString PageWindowFault(const QWidget *page, const WizardController &wizard);

// A control of a page by its object name, not one of a box that the page
// owns; the test stops when it is missing.
template <typename T>
T *ControlOf(const QWidget *page, const char *name)
{
    for (T *control : page->findChildren<T *>(QLatin1String(name))) {
        if (DialogOf(control) == page)
            return control;
    }
    qFatal("no control %s", name);
}

// Chooses the fixture (or the workbook at an absolute path) on the source
// page, scans it and presses Next, as a user would; the mapping page that
// opens, or nullptr. The prompts seen on the way are cleared.
[[nodiscard]] MappingPage *OpenMappingPage(WizardController &wizard, ScriptedPrompts &prompts, const QString &fixture);

// Chooses the column and the field by their positions in the full lists and
// presses Add, as a user pairs them on the mapping page.
void AddPair(const MappingPage *mapping, int column, int field);

// Waits until the wizard's page (a WizardDialog) has been drawn and so
// takes clicks and keys, as a user waits to see it; false after five seconds.
[[nodiscard]] bool WaitUntilDrawn(QWidget *page);

// Drags urls onto the page's centre and drops them there, as a file
// manager does; whether the page took the drop.
bool DropUrls(QWidget *page, const QList<QUrl> &urls);

// Puts a copy of the help guide into folder and makes the pages look for it
// there only; returns the copy's path, or empty when it cannot be copied.
[[nodiscard]] QString InstallHelpGuideForTest(const QString &folder);

// The rows of a data-driven test over the help menu: column "command", the
// entry's object name.
void AddHelpMenuRows();

// Chooses the entry command of the page's help menu with the guide in place;
// empty when it did what it does on every page (Help: the guide; Software
// Homepage: the product's page, or the guide when none was set; About: the
// page's About box) and nothing else, else what went wrong.
[[nodiscard]] QString HelpEntryFault(QWidget *page, const ScriptedPrompts &prompts, const QString &command);

// Whether the prompts saw just the exit question, owned by owner, with the
// question icon and Yes and No.
[[nodiscard]] bool SawOnlyTheExitQuestion(const ScriptedPrompts &prompts, const QWidget *owner);

// Runs check on the next modal dialog once it is open (and drawn, for a
// dialog of the wizard), then lets the dialog go on. Nothing runs if none opens within five seconds.
void OnNextModal(std::function<void(QWidget *modal)> check);

// Whether a top-level window of the wizard is still shown or still exists.
[[nodiscard]] QStringList LeftOverWindows();

// Holds a page's worker where a test seam calls Hook() until released;
// whatever happens in the test, it lets the worker go when it is destroyed,
// so the page can be joined.
class WorkerHold {
public:
    WorkerHold();
    ~WorkerHold();
    WorkerHold(const WorkerHold &) = delete;
    WorkerHold &operator=(const WorkerHold &) = delete;

    [[nodiscard]] bool WaitUntilHeld();
    void Release();

protected:
    [[nodiscard]] std::function<void()> Hook() const;

private:
    std::shared_ptr<QSemaphore> m_entered;
    std::shared_ptr<QSemaphore> m_release;
};

// The page's scans, at their start.
class ScanHold : public WorkerHold {
public:
    explicit ScanHold(SourcePage *page);
};

// The page's run, once it has reported record afterRecord done.
class RunHold : public WorkerHold {
public:
    RunHold(ExportPage *page, std::uint32_t afterRecord);
};
