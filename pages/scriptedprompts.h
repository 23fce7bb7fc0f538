#pragma once

#include <functional>

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

#include "pages/userprompts.h"

// Answers the wizard's prompts from a script and records them, for tests,
// benchmarks and screenshots. Installed while it lives.
class ScriptedPrompts final : public Prompts::Backend {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    // Answers for the next Yes/No questions, in order; an unscripted
    // question is answered No.
    void AnswerNext(Prompts::Answer answer) { m_answers.append(answer); }
    // The next open-file chooser returns this path; empty means cancel.
    void ChooseNextFile(const QString &path) { m_files.append(path); }
    void ChooseNextFolder(const QString &path) { m_folders.append(path); }
    // The next save-file chooser returns this path; empty means cancel.
    void ChooseNextSaveFile(const QString &path) { m_saveFiles.append(path); }
    // Whether addresses open from now on, as on a desktop without a browser.
    void SetBrowserAvailable(bool available) { m_browserAvailable = available; }

    [[nodiscard]] const QList<Prompts::Message> &Messages() const { return m_messages; }
    [[nodiscard]] QStringList MessageTexts() const;
    [[nodiscard]] const QStringList &FileFilters() const { return m_fileFilters; }
    // The folder each open-file chooser was to start in (empty: the default).
    [[nodiscard]] const QStringList &FileStartFolders() const { return m_fileStartFolders; }
    [[nodiscard]] const QStringList &SaveFileFilters() const { return m_saveFileFilters; }
    [[nodiscard]] const QList<QUrl> &OpenedUrls() const { return m_openedUrls; }
    // Title and start folder of every folder chooser shown, and its owner.
    [[nodiscard]] const QList<QPair<QString, QString>> &FolderRequests() const { return m_folderRequests; }
    [[nodiscard]] const QList<const QWidget *> &FolderOwners() const { return m_folderOwners; }
    void Clear();

    // Runs inside each message, before it is answered: what a user would see
    // while the box is open.
    std::function<void(const Prompts::Message &)> onMessage;

    Prompts::Answer ShowMessage(const Prompts::Message &message) override;
    QString ChooseOpenFile(QWidget *owner, const QString &filter, const QString &startFolder) override;
    QString ChooseSaveFile(QWidget *owner, const QString &filter, const QString &suffix) override;
    QString ChooseFolder(QWidget *owner, const QString &title, const QString &startFolder) override;
    bool OpenUrl(const QUrl &url) override;

private:
    QList<Prompts::Answer> m_answers;
    QStringList m_files;
    QStringList m_folders;
    QStringList m_saveFiles;
    QStringList m_saveFileFilters;
    QList<Prompts::Message> m_messages;
    QStringList m_fileFilters;
    QStringList m_fileStartFolders;
    QList<QUrl> m_openedUrls;
    bool m_browserAvailable = true;
    QList<QPair<QString, QString>> m_folderRequests;
    QList<const QWidget *> m_folderOwners;
};
