#pragma once

#include <QString>
#include <QStringList>

class QUrl;
class QWidget;

// Every message, question, chooser and opened address of the wizard goes
// through here, so that tests can answer them and no real modal box ever
// blocks a test.
//
// Without a backend set, the desktop is used. LUMORA_PROMPTS=stderr in the
// environment makes a run non-interactive instead: each message is printed to
// standard error and answered with its default button (OK, or Yes), choosers
// return nothing and addresses are printed instead of opened.
namespace Prompts {

enum class Icon { Information, Question };
// OkOpenFolder: OK and "Open Folder", which answers OpenFolder.
enum class Buttons { Ok, YesNo, OkOpenFolder };
enum class Answer { Ok, Yes, No, OpenFolder };

struct Message {
    QWidget *owner = nullptr;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    // The log lines behind the text; when there are any, an OK message
    // gets a "Details…" button that shows them.
    QStringList details;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual Answer ShowMessage(const Message &message) = 0;
    // The chosen file's full path, or empty when the user cancelled. The
    // filter holds Qt name filters joined by ";;", the first one selected.
    virtual QString ChooseOpenFile(QWidget *owner, const QString &filter, const QString &startFolder) = 0;
    // The file to write, or empty when the user cancelled; the suffix is
    // added when the user typed a name without one.
    virtual QString ChooseSaveFile(QWidget *owner, const QString &filter, const QString &suffix) = 0;
    // The chosen folder, or empty when the user cancelled.
    virtual QString ChooseFolder(QWidget *owner, const QString &title, const QString &startFolder) = 0;
    // False when no program could be started to open it.
    virtual bool OpenUrl(const QUrl &url) = 0;
};

// The caption is always the application title.
Answer ShowMessage(QWidget *owner, const QString &text, Icon icon = Icon::Information, Buttons buttons = Buttons::Ok);
// An OK message with the log lines behind it under "Details…".
Answer ShowMessage(QWidget *owner, const QString &text, const QStringList &details);
Answer ShowMessage(const Message &message);
QString ChooseOpenFile(QWidget *owner, const QString &filter, const QString &startFolder = {});
QString ChooseSaveFile(QWidget *owner, const QString &filter, const QString &suffix);
QString ChooseFolder(QWidget *owner, const QString &title, const QString &startFolder);
// False when no program could be started to open it (no browser).
bool OpenUrl(const QUrl &url);

// Not owned; nullptr goes back to the default.
void SetBackend(Backend *backend);

} // namespace Prompts
