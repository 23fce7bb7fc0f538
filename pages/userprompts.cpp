/*
 * Passes each prompt to one backend object, picked at the time of the call. The functions in
 * Prompts ask CurrentBackend(), which prefers the one given to SetBackend() and otherwise falls
 * back on one of two built-in ones, Qt dialogs or standard error. Both of these return an empty
 * string from a chooser that yields nothing, so callers need just one test for it.
 */
#include "pages/userprompts.h"

#include <cstdio>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

#include "core/appinfo.h"
#include "pages/desktopopen.h"
#include "pages/logdetailsdialog.h"
#include "pages/openfiledialog.h"
#include "pages/windowplacement.h"

namespace {

// Centred over its owner; Qt's own placement guesses the frame's size.
class CentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // A spontaneous show comes from the window system, such as a minimised box coming back,
        // and must not move a box the user has placed.
        if (!event->spontaneous())
            CentreOverOwner(this);
    }
};

class DesktopBackend final : public Prompts::Backend {
public:
    Prompts::Answer ShowMessage(const Prompts::Message &message) override
    {
        CentredMessageBox box(
            message.icon == Prompts::Icon::Question ? QMessageBox::Question : QMessageBox::Information,
            AppInfo::kAppTitle, message.text,
            message.buttons == Prompts::Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
            message.owner);
        QPushButton *openFolder = nullptr;
        if (message.buttons == Prompts::Buttons::OkOpenFolder) {
            openFolder = box.addButton(QStringLiteral("Open Folder"), QMessageBox::ActionRole);
            openFolder->setObjectName(QStringLiteral("openFolderButton"));
        }
        // A YesNo message skips this branch even when it has details, so these get no button
        // there. A plain Ok message without details skips it too and needs just the single exec()
        // below.
        if (message.buttons != Prompts::Buttons::YesNo && (openFolder || !message.details.isEmpty())) {
            QPushButton *details = nullptr;
            if (!message.details.isEmpty()) {
                details = box.addButton(QStringLiteral("Details…"), QMessageBox::ActionRole);
                details->setObjectName(QStringLiteral("detailsButton"));
            }
            // The box closes on any of its buttons: Details opens the lines
            // over it and the box comes back until OK or Open Folder.
            for (;;) {
                box.exec();
                // clickedButton() may be null, and so may openFolder; without the first test two
                // nulls would match and answer OpenFolder.
                if (openFolder && box.clickedButton() == openFolder)
                    return Prompts::Answer::OpenFolder;
                if (!details || box.clickedButton() != details)
                    return Prompts::Answer::Ok;
                LogDetailsDialog(message.details, &box).exec();
            }
        }
        const int chosen = box.exec();
        // OkOpenFolder does not get this far, since its extra button sends it into the loop above.
        // For YesNo, any result but Yes counts as No, closing the box included.
        if (message.buttons == Prompts::Buttons::Ok)
            return Prompts::Answer::Ok;
        return chosen == QMessageBox::Yes ? Prompts::Answer::Yes : Prompts::Answer::No;
    }

    QString ChooseOpenFile(QWidget *owner, const QString &filter, const QString &startFolder) override
    {
        OpenFileDialog dialog(owner, filter);
        // A folder that does not exist is passed over and the dialog keeps its own starting
        // directory.
        if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
            dialog.setDirectory(startFolder);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QString ChooseSaveFile(QWidget *owner, const QString &filter, const QString &suffix) override
    {
        // The open-file chooser's look and placement, asking for a new name.
        OpenFileDialog dialog(owner, filter);
        // AnyFile lets the user name a file that does not exist yet. With the suffix "vcf", a
        // typed "contacts" comes back as "contacts.vcf".
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QString ChooseFolder(QWidget *owner, const QString &title, const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(owner, title, startFolder);
    }

    bool OpenUrl(const QUrl &url) override { return OpenOnDesktop(url); }
};

class StderrBackend final : public Prompts::Backend {
public:
    Prompts::Answer ShowMessage(const Prompts::Message &message) override
    {
        std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
        for (const QString &line : message.details)
            std::fprintf(stderr, "  %s\n", line.toLocal8Bit().constData());
        // Yes lets a run carry on through questions: in OpenWorkbookFromOutside() it leads
        // straight on to GoHome(). OkOpenFolder is answered with Ok, so the caller is not told to
        // open the folder.
        return message.buttons == Prompts::Buttons::YesNo ? Prompts::Answer::Yes : Prompts::Answer::Ok;
    }
    QString ChooseOpenFile(QWidget *, const QString &, const QString &) override { return {}; }
    QString ChooseSaveFile(QWidget *, const QString &, const QString &) override { return {}; }
    QString ChooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    bool OpenUrl(const QUrl &url) override
    {
        std::fprintf(stderr, "open %s\n", url.toString().toLocal8Bit().constData());
        return true;
    }
};

Prompts::Backend *g_backend = nullptr;

Prompts::Backend &CurrentBackend()
{
    if (g_backend)
        return *g_backend;
    static DesktopBackend desktop;
    static StderrBackend toStderr;
    // Read once, at the first call made with no backend set; changing the variable later in the
    // process has no effect.
    static const bool useStderr = qEnvironmentVariable("LUMORA_PROMPTS") == QLatin1String("stderr");
    return useStderr ? static_cast<Prompts::Backend &>(toStderr) : desktop;
}

} // namespace

Prompts::Answer Prompts::ShowMessage(QWidget *owner, const QString &text, Icon icon, Buttons buttons)
{
    return CurrentBackend().ShowMessage(Message{owner, text, icon, buttons, {}});
}

Prompts::Answer Prompts::ShowMessage(QWidget *owner, const QString &text, const QStringList &details)
{
    return ShowMessage(Message{owner, text, Icon::Information, Buttons::Ok, details});
}

Prompts::Answer Prompts::ShowMessage(const Message &message)
{
    return CurrentBackend().ShowMessage(message);
}

QString Prompts::ChooseOpenFile(QWidget *owner, const QString &filter, const QString &startFolder)
{
    return CurrentBackend().ChooseOpenFile(owner, filter, startFolder);
}

QString Prompts::ChooseSaveFile(QWidget *owner, const QString &filter, const QString &suffix)
{
    return CurrentBackend().ChooseSaveFile(owner, filter, suffix);
}

QString Prompts::ChooseFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    return CurrentBackend().ChooseFolder(owner, title, startFolder);
}

bool Prompts::OpenUrl(const QUrl &url)
{
    return CurrentBackend().OpenUrl(url);
}

// Counts from the next call on; a box already open stays with the backend that showed it. The
// backend must stay alive until it is replaced.
void Prompts::SetBackend(Backend *backend)
{
    g_backend = backend;
}
