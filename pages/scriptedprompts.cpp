/*
 * Stands in for the user: each prompt is recorded, then answered from the front of its own queue.
 * The object installs itself as the prompt backend when built and withdraws when destroyed.
 */
#include "pages/scriptedprompts.h"

ScriptedPrompts::ScriptedPrompts()
{
    Prompts::SetBackend(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Leaves no backend set, whichever was set before this object, so two of them should not
    // overlap.
    Prompts::SetBackend(nullptr);
}

QStringList ScriptedPrompts::MessageTexts() const
{
    QStringList texts;
    for (const Prompts::Message &message : m_messages)
        texts.append(message.text);
    return texts;
}

void ScriptedPrompts::Clear()
{
    // Drops unused answers as well as records; onMessage and the browser setting stay as they are.
    m_answers.clear();
    m_files.clear();
    m_folders.clear();
    m_saveFiles.clear();
    m_saveFileFilters.clear();
    m_messages.clear();
    m_fileFilters.clear();
    m_fileStartFolders.clear();
    m_openedUrls.clear();
    m_folderRequests.clear();
    m_folderOwners.clear();
}

Prompts::Answer ScriptedPrompts::ShowMessage(const Prompts::Message &message)
{
    // Recorded before the callback runs, so the callback already finds this message in Messages().
    m_messages.append(message);
    if (onMessage)
        onMessage(message);
    // A plain OK message takes nothing from the queue, so scripted answers stay in step with the
    // questions.
    if (message.buttons == Prompts::Buttons::Ok)
        return Prompts::Answer::Ok;
    // Unlike a question, this one falls back to Ok when no answer is queued.
    if (message.buttons == Prompts::Buttons::OkOpenFolder)
        return m_answers.isEmpty() ? Prompts::Answer::Ok : m_answers.takeFirst();
    return m_answers.isEmpty() ? Prompts::Answer::No : m_answers.takeFirst();
}

QString ScriptedPrompts::ChooseOpenFile(QWidget *, const QString &filter, const QString &startFolder)
{
    m_fileFilters.append(filter);
    m_fileStartFolders.append(startFolder);
    // An empty path, queued or for want of one, reads as cancel.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedPrompts::ChooseSaveFile(QWidget *, const QString &filter, const QString &)
{
    m_saveFileFilters.append(filter);
    return m_saveFiles.isEmpty() ? QString() : m_saveFiles.takeFirst();
}

QString ScriptedPrompts::ChooseFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    m_folderRequests.append({title, startFolder});
    m_folderOwners.append(owner);
    return m_folders.isEmpty() ? QString() : m_folders.takeFirst();
}

bool ScriptedPrompts::OpenUrl(const QUrl &url)
{
    // A refused address is not recorded, so OpenedUrls() holds just those reported as opened.
    if (!m_browserAvailable)
        return false;
    m_openedUrls.append(url);
    return true;
}
